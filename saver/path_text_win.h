// The Windows side of path texts (see path_text.h): conversions, the file
// functions a path needs, and drawing a path's text.
#pragma once
#include <windows.h>

#include <string>

#include "imagelib/imagelib.h"

// The exact ANSI form of a UTF-16 name, or false when the code page cannot
// hold it (a default character or a best-fit one would be needed) or it does
// not fit in size bytes.
bool ExactAnsiName(const wchar_t* name, char* out, size_t size);
// The same in the given code page. UTF-8 (which Windows 10 and 11 offer as
// the ANSI code page) holds every name that is valid UTF-16; the converter
// takes neither the best-fit flag nor the default-character test for it.
bool ExactNameInCodePage(UINT codePage, const wchar_t* name, char* out, size_t size);
// The path text of UTF-16 text: its exact ANSI form, else the mark and its
// UTF-8 form; false when it is not valid UTF-16 or does not fit.
bool PathTextOf(const wchar_t* text, char* out, size_t size);
// The path text of UTF-8 text (a line of a UTF-8 list file).
bool PathTextOfUtf8(const char* text, char* out, size_t size);

// The text in UTF-16 (from UTF-8 after the mark, else from the ANSI code
// page); empty when it does not convert.
std::wstring WideTextOf(const char* text);
// The text in UTF-8, for output that is UTF-8.
std::string Utf8TextOf(const char* text);

// "folder\name" as path text; name is UTF-8 when nameUtf8 holds, else ANSI.
// False when it does not fit in size bytes.
bool JoinPath(const char* folder, const char* name, bool nameUtf8, char* out, size_t size);

// Whether the path needs the wide-character file functions: on Windows NT a
// path in UTF-8, or one of MAX_PATH characters or more.
bool NeedsWideFunctions(const char* path);
// The path as the wide-character file functions take it: one of MAX_PATH
// characters or more made full and given the "\\?\" prefix ("\\?\UNC\"
// for a share's), which lifts their length limit.
std::wstring WideFilePath(const char* path);
// ImgOpenFile for a path text.
ImgFile OpenPicture(const char* path);
// CreateFile for an existing file or folder, through the wide-character
// function where the path needs it.
HANDLE OpenExistingPath(const char* path, DWORD access, DWORD share, DWORD flags);
// The full path of a path, as path text; false when it does not fit.
bool FullPathOf(const char* path, char* out, size_t size);
// The last write time of a file; false when it cannot be found.
bool LastWriteTimeOf(const char* path, FILETIME* written);

// DrawText and GetTextExtentPoint32 for path text (length in bytes, -1 for
// all of it).
int DrawPathText(HDC dc, const char* text, int length, RECT* rect, UINT format);
SIZE PathTextExtent(HDC dc, const char* text, int length);
void SetDialogPathText(HWND dialog, int control, const char* text);
