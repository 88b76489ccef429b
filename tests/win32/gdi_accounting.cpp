/*
 * Counts GDI objects by replacing this executable's gdi32 imports of the making and deleting calls
 * with wrappers. Each wrapper calls the real function, then records the result. Made adds each
 * non-null handle to a map of live handles labelled with a kind, and Deleted removes it after a
 * successful deletion of a known handle, otherwise counting the call as strange. A critical
 * section guards the counts and the map. Only calls that go through this executable's import table
 * are seen, and only after InstallGdiAccounting.
 */
#include "tests/win32/gdi_accounting.h"

#include <cstring>
#include <map>

namespace {

GdiAccount gAccount = {};
// Each handle made here and not yet deleted, with its kind; its size is the live count.
std::map<HGDIOBJ, const char*> gLive;
// Worker threads make and delete objects too.
CRITICAL_SECTION gLock;
void (*gDibSectionHook)() = nullptr;

// Enters gLock on construction and leaves it on destruction, including on an early return.
struct Locked {
  Locked() { EnterCriticalSection(&gLock); }
  ~Locked() { LeaveCriticalSection(&gLock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

using CreateCompatibleDCFn = HDC(WINAPI*)(HDC);
using CreateCompatibleBitmapFn = HBITMAP(WINAPI*)(HDC, int, int);
using CreateDIBitmapFn = HBITMAP(WINAPI*)(HDC, const BITMAPINFOHEADER*, DWORD, const void*, const BITMAPINFO*, UINT);
using CreateDIBSectionFn = HBITMAP(WINAPI*)(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD);
using CreatePaletteFn = HPALETTE(WINAPI*)(const LOGPALETTE*);
using DeleteDCFn = BOOL(WINAPI*)(HDC);
using DeleteObjectFn = BOOL(WINAPI*)(HGDIOBJ);

// Real gdi32 functions, taken from the import slots before they are replaced; the wrappers call
// through them.
CreateCompatibleDCFn gCreateCompatibleDC;
CreateCompatibleBitmapFn gCreateCompatibleBitmap;
CreateDIBitmapFn gCreateDIBitmap;
CreateDIBSectionFn gCreateDIBSection;
CreatePaletteFn gCreatePalette;
DeleteDCFn gDeleteDC;
DeleteObjectFn gDeleteObject;

// A failed creation, a null handle, passes through uncounted.
template <typename Handle>
Handle Made(Handle handle, const char* kind) {
  const Locked locked;
  if (handle) {
    ++gAccount.made;
    gLive[handle] = kind;
  }
  return handle;
}

// The real deletion has already run. It counts only when it succeeded and the handle was made
// here, so a second deletion, a handle made elsewhere or a failed call each add one to strange and
// leave the map unchanged.
BOOL Deleted(HGDIOBJ object, BOOL result) {
  const Locked locked;
  const auto found = gLive.find(object);
  if (found == gLive.end() || !result) {
    ++gAccount.strange;
  } else {
    ++gAccount.deleted;
    gLive.erase(found);
  }
  return result;
}

// Each wrapper has the real function's signature and calling convention, so it can sit in the
// import slot.
HDC WINAPI CountCreateCompatibleDC(HDC dc) { return Made(gCreateCompatibleDC(dc), "memory DC"); }
HBITMAP WINAPI CountCreateCompatibleBitmap(HDC dc, int w, int h) {
  return Made(gCreateCompatibleBitmap(dc, w, h), "bitmap");
}
HBITMAP WINAPI CountCreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                   const BITMAPINFO* info, UINT usage) {
  return Made(gCreateDIBitmap(dc, header, init, bits, info, usage), "bitmap");
}
HBITMAP WINAPI CountCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                     DWORD offset) {
  // The hook runs after the handle is recorded and outside the lock, so a hook that blocks holds
  // only the making thread.
  HBITMAP made = Made(gCreateDIBSection(dc, info, usage, bits, section, offset), "DIB section");
  if (made && gDibSectionHook) gDibSectionHook();
  return made;
}
HPALETTE WINAPI CountCreatePalette(const LOGPALETTE* palette) { return Made(gCreatePalette(palette), "palette"); }
BOOL WINAPI CountDeleteDC(HDC dc) { return Deleted(dc, gDeleteDC(dc)); }
BOOL WINAPI CountDeleteObject(HGDIOBJ object) { return Deleted(object, gDeleteObject(object)); }

// Points this program's import of `function` from `dll` at `replacement`;
// the original goes to *original.
bool PatchImport(const char* dll, const char* function, void* replacement, void** original) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       descriptor->Name; ++descriptor) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), dll) != 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (names->u1.Ordinal & IMAGE_ORDINAL_FLAG) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
      DWORD protection;
      // The slot may sit on a read-only page, so it is made writable for the swap and given back
      // its protection after.
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
      *original = reinterpret_cast<void*>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
      return true;
    }
  }
  return false;
}

template <typename Fn>
bool Patch(const char* function, Fn replacement, Fn* original) {
  return PatchImport("gdi32.dll", function, reinterpret_cast<void*>(replacement), reinterpret_cast<void**>(original));
}

}  // namespace

bool InstallGdiAccounting() {
  // The function-local static runs the lambda once, so later calls neither reinitialise the lock
  // nor patch again, which would record the wrappers as their own originals; they return the first
  // result. The && chain stops at the first failed patch and leaves earlier ones in place.
  static const bool installed = [] {
    InitializeCriticalSection(&gLock);
    return Patch("CreateCompatibleDC", CountCreateCompatibleDC, &gCreateCompatibleDC) &&
           Patch("CreateCompatibleBitmap", CountCreateCompatibleBitmap, &gCreateCompatibleBitmap) &&
           Patch("CreateDIBitmap", CountCreateDIBitmap, &gCreateDIBitmap) &&
           Patch("CreateDIBSection", CountCreateDIBSection, &gCreateDIBSection) &&
           Patch("CreatePalette", CountCreatePalette, &gCreatePalette) && Patch("DeleteDC", CountDeleteDC, &gDeleteDC) &&
           Patch("DeleteObject", CountDeleteObject, &gDeleteObject);
  }();
  return installed;
}

void SetDibSectionHook(void (*hook)()) { gDibSectionHook = hook; }

// Counts and live size are read under one lock, so all four numbers belong to the same moment.
GdiAccount GdiAccounting() {
  const Locked locked;
  GdiAccount account = gAccount;
  account.live = static_cast<int64_t>(gLive.size());
  return account;
}

// Groups live handles by kind in alphabetical order: two bitmaps and a palette give "bitmap 2,
// palette 1", no live objects give "none".
std::string LiveGdiObjects() {
  const Locked locked;
  std::map<std::string, int> kinds;
  for (const auto& object : gLive) ++kinds[object.second];
  std::string text;
  for (const auto& kind : kinds) text += (text.empty() ? "" : ", ") + kind.first + " " + std::to_string(kind.second);
  return text.empty() ? "none" : text;
}
