// The system's own reading of the programs' manifests: an activation context
// made from each program's manifest resource, asked what Windows would act
// on. A setting in the wrong namespace or place is well-formed XML yet
// ignored by the loader; this catches that.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00  // activation-context queries; the test runs on current systems only
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The programs are built beside the test's folder: build/win32/bin.
std::string BuiltProgram(const char* name) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  folder.resize(folder.find_last_of('\\'));                 // tests/bin
  folder.resize(folder.find_last_of('\\'));                 // tests
  return folder.substr(0, folder.find_last_of('\\')) + "\\bin\\" + name;
}

class Manifest {
 public:
  explicit Manifest(const std::string& program) {
    ACTCTXA actctx = {};
    actctx.cbSize = sizeof actctx;
    actctx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    actctx.lpSource = program.c_str();
    actctx.lpResourceName = MAKEINTRESOURCEA(1);
    context_ = CreateActCtxA(&actctx);
  }
  ~Manifest() {
    if (Valid()) ReleaseActCtx(context_);
  }
  Manifest(const Manifest&) = delete;
  Manifest& operator=(const Manifest&) = delete;

  bool Valid() const { return context_ != INVALID_HANDLE_VALUE; }

  // The value of a windowsSettings entry; "" when the manifest has none.
  std::wstring Setting(const wchar_t* space, const wchar_t* name) const {
    wchar_t value[64] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, context_, space, name, value, 64, &written)) return L"";
    return value;
  }

  ACTCTX_REQUESTED_RUN_LEVEL RunLevel() const {
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION info = {};
    if (!QueryActCtxW(0, context_, nullptr, RunlevelInformationInActivationContext, &info, sizeof info, nullptr)) {
      return ACTCTX_RUN_LEVEL_NUMBERS;
    }
    return info.RunLevel;
  }

 private:
  HANDLE context_ = INVALID_HANDLE_VALUE;
};

const wchar_t kSettings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
const wchar_t kSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

TEST(Manifests, TheSaverIsDpiAwareAndRequestsNoExecutionLevel) {
  Manifest saver(BuiltProgram("Pictavo.scr"));
  ASSERT_TRUE(saver.Valid()) << "error " << GetLastError();
  EXPECT_EQ(saver.Setting(kSettings2005, L"dpiAware"), L"true");
  // Per monitor where the system knows it, else the whole system's DPI.
  EXPECT_EQ(saver.Setting(kSettings2016, L"dpiAwareness"), L"PerMonitorV2, system");
  // Any level here would end the file virtualisation that its settings need.
  EXPECT_EQ(saver.RunLevel(), ACTCTX_RUN_LEVEL_UNSPECIFIED);
}

TEST(Manifests, TheInstallerRequiresAnAdministrator) {
  Manifest installer(BuiltProgram("installer.exe"));
  ASSERT_TRUE(installer.Valid()) << "error " << GetLastError();
  EXPECT_EQ(installer.RunLevel(), ACTCTX_RUN_LEVEL_REQUIRE_ADMIN);
  EXPECT_EQ(installer.Setting(kSettings2005, L"dpiAware"), L"");
}

}  // namespace
