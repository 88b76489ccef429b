/*
 * Converts path texts between the ANSI code page, UTF-16 and marked UTF-8, and sends opening,
 * full-path lookup, write-time lookup and drawing through the wide-character functions wherever
 * NeedsWideFunctions says a path needs them. Widened and Utf8Of first ask the converter for the
 * size, then fill a buffer of exactly that size. WideFilePath adds the long-path prefix only to
 * paths of MAX_PATH characters or more, so shorter paths reach the system unchanged.
 */
#include "saver/path_text_win.h"

#include <cstdio>
#include <cstring>

#include "host/windows_family.h"
#include "imagelib/imagelib_win.h"
#include "saver/path_text.h"

namespace {

// text (length bytes, -1 up to its NUL) in UTF-16; empty when it does not
// convert.
std::wstring Widened(UINT codePage, const char* text, int length) {
  // Called without a buffer, the converter returns the count needed; with length -1 that count
  // includes the NUL, which is dropped after converting, while a counted length gives no NUL to
  // drop.
  const int needed = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
  if (needed <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, 0, text, length, &wide[0], needed);
  if (length < 0) wide.pop_back();
  return wide;
}

std::string Utf8Of(const wchar_t* text) {
  const int needed = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return std::string();
  std::string narrow(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &narrow[0], needed, nullptr, nullptr);
  // The -1 length made the count include the NUL, which is removed here.
  narrow.pop_back();
  return narrow;
}

// A lone surrogate has no UTF-8 form: it would come back as U+FFFD, another
// name.
bool ValidUtf16(const wchar_t* text) {
  for (; *text; ++text) {
    // A low surrogate reached here has no high one before it; a high one must be followed by a low
    // one, and the pair is then stepped over as one character.
    if (*text >= 0xDC00 && *text <= 0xDFFF) return false;
    if (*text >= 0xD800 && *text <= 0xDBFF && !(text[1] >= 0xDC00 && text[1] <= 0xDFFF)) return false;
    if (*text >= 0xD800 && *text <= 0xDBFF) ++text;
  }
  return true;
}

bool CopyText(const std::string& text, char* out, size_t size) {
  // The text and its NUL must fit: a size of 5 holds at most 4 bytes.
  if (text.size() >= size) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

// The wide text of a path text's first length bytes (-1: all of it).
std::wstring WidePart(const char* text, int length) {
  if (!IsUtf8Text(text)) return Widened(CP_ACP, text, length);
  // The mark counts in length but is not converted, so a counted length loses one: 4 bytes of
  // marked text convert 3 UTF-8 bytes.
  return Widened(CP_UTF8, text + 1, length < 0 ? -1 : length - 1);
}

bool StartsWith(const std::wstring& text, const wchar_t* start) { return text.compare(0, wcslen(start), start) == 0; }

}  // namespace

bool ExactAnsiName(const wchar_t* name, char* out, size_t size) {
  return ExactNameInCodePage(GetACP(), name, out, size);
}

bool ExactNameInCodePage(UINT codePage, const wchar_t* name, char* out, size_t size) {
  // Every ANSI code page holds ASCII as it is: most names need no converter.
  size_t i = 0;
  // Copies the ASCII start while keeping room for the NUL; it stops at the name's end, at the
  // first non-ASCII character, or when out is full.
  for (; name[i] && name[i] < 0x80 && i + 1 < size; ++i) out[i] = static_cast<char>(name[i]);
  if (!name[i]) {
    out[i] = '\0';
    return true;
  }
  if (name[i] < 0x80) return false;  // longer than size
  const int room = static_cast<int>(size);
  if (codePage != CP_UTF8) {
    BOOL usedDefault = FALSE;
    // The converter writes over the ASCII start in out. usedDefault catches a character the code
    // page lacks, and WC_NO_BEST_FIT_CHARS keeps a lookalike from passing as exact; a result that
    // does not fit gives 0.
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, name, -1, out, room, nullptr, &usedDefault);
    return length > 0 && !usedDefault;
  }
  return ValidUtf16(name) && WideCharToMultiByte(CP_UTF8, 0, name, -1, out, room, nullptr, nullptr) > 0;
}

bool PathTextOf(const wchar_t* text, char* out, size_t size) {
  if (ExactAnsiName(text, out, size)) return true;
  // The mark and a NUL need two bytes at least; the UTF-8 form goes after the mark with one byte
  // less room.
  if (!ValidUtf16(text) || size < 2) return false;
  out[0] = kUtf8Mark;
  return WideCharToMultiByte(CP_UTF8, 0, text, -1, out + 1, static_cast<int>(size - 1), nullptr, nullptr) > 0;
}

bool PathTextOfUtf8(const char* text, char* out, size_t size) {
  const std::wstring wide = Widened(CP_UTF8, text, -1);
  // An empty wide text means the conversion failed, unless the input itself was empty.
  return (!wide.empty() || !text[0]) && PathTextOf(wide.c_str(), out, size);
}

std::wstring WideTextOf(const char* text) { return WidePart(text, -1); }

std::string Utf8TextOf(const char* text) {
  // Marked or ASCII-only text is used as it stands, without its mark; other ANSI text reaches
  // UTF-8 through UTF-16.
  return IsUtf8Already(text) ? std::string(TextBody(text)) : Utf8Of(Widened(CP_ACP, text, -1).c_str());
}

bool JoinPath(const char* folder, const char* name, bool nameUtf8, char* out, size_t size) {
  if (!IsUtf8Text(folder) && !nameUtf8) {
    // snprintf returns the whole length, so a result of size or more means the text was cut.
    const int length = std::snprintf(out, size, "%s\\%s", folder, name);
    return length >= 0 && static_cast<size_t>(length) < size;
  }
  // Once either part is UTF-8, the whole result is marked UTF-8, and an ANSI part is converted to
  // join it.
  return CopyText(kUtf8Mark + Utf8TextOf(folder) + "\\" + (nameUtf8 ? std::string(name) : Utf8TextOf(name)), out,
                  size);
}

bool NeedsWideFunctions(const char* path) {
  // On the Windows 95 family this is always false, so even marked or long paths go to the ANSI
  // functions.
  return (IsUtf8Text(path) || std::strlen(path) >= MAX_PATH) && !IsWindows95Family();
}

std::wstring WideFilePath(const char* path) {
  const std::wstring wide = WideTextOf(path);
  // Short paths and ones already prefixed pass as they are; a failed full-path lookup also falls
  // back to the plain wide text.
  if (wide.size() < MAX_PATH || StartsWith(wide, L"\\\\?\\")) return wide;
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return wide;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
  // A result not smaller than the buffer means the full path did not fit.
  if (length == 0 || length >= needed) return wide;
  full.resize(length);
  if (StartsWith(full, L"\\\\.\\")) return full;  // a device keeps its form
  // "\\server\share\x" becomes "\\?\UNC\server\share\x"; "C:\x" becomes "\\?\C:\x".
  return StartsWith(full, L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

ImgFile OpenPicture(const char* path) {
  return NeedsWideFunctions(path) ? ImgOpenFileW(WideFilePath(path).c_str()) : ImgOpenFile(path);
}

HANDLE OpenExistingPath(const char* path, DWORD access, DWORD share, DWORD flags) {
  if (!NeedsWideFunctions(path)) return CreateFileA(path, access, share, nullptr, OPEN_EXISTING, flags, nullptr);
  return CreateFileW(WideFilePath(path).c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
}

bool FullPathOf(const char* path, char* out, size_t size) {
  if (!NeedsWideFunctions(path)) {
    const DWORD length = GetFullPathNameA(path, static_cast<DWORD>(size), out, nullptr);
    // GetFullPathNameA returns the length without the NUL, or the size needed when out is too
    // small, so a value of size or more is a failure.
    return length > 0 && length < size;
  }
  const std::wstring wide = WideTextOf(path);
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return false;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
  // The full wide path goes back to path text: exact ANSI where it fits the code page, else marked
  // UTF-8.
  return length > 0 && length < needed && PathTextOf(full.c_str(), out, size);
}

bool LastWriteTimeOf(const char* path, FILETIME* written) {
  const bool wide = NeedsWideFunctions(path);
  WIN32_FIND_DATAW wideData;
  WIN32_FIND_DATAA ansiData;
  HANDLE found = wide ? FindFirstFileW(WideFilePath(path).c_str(), &wideData) : FindFirstFileA(path, &ansiData);
  if (found == INVALID_HANDLE_VALUE) return false;
  // Only the first match is needed, so the search is closed at once.
  FindClose(found);
  *written = wide ? wideData.ftLastWriteTime : ansiData.ftLastWriteTime;
  return true;
}

int DrawPathText(HDC dc, const char* text, int length, RECT* rect, UINT format) {
  if (!IsUtf8Text(text)) return DrawTextA(dc, text, length, rect, format);
  // Only the first length bytes are converted, mark included, so DrawTextW gets the length of the
  // converted text.
  std::wstring wide = WidePart(text, length);
  return DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), rect, format);
}

SIZE PathTextExtent(HDC dc, const char* text, int length) {
  SIZE extent = {};
  if (!IsUtf8Text(text)) {
    // The ANSI function takes no -1, so lstrlenA supplies the length.
    GetTextExtentPoint32A(dc, text, length < 0 ? lstrlenA(text) : length, &extent);
  } else {
    const std::wstring wide = WidePart(text, length);
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  }
  return extent;
}

void SetDialogPathText(HWND dialog, int control, const char* text) {
  if (IsUtf8Text(text)) {
    SetDlgItemTextW(dialog, control, WideTextOf(text).c_str());
  } else {
    SetDlgItemTextA(dialog, control, text);
  }
}
