// The shell's explorer as the saver starts it to show a picture in its
// folder: copied beside a saver as explorer.exe, it appends its command line
// to the file that PICTAVO_RECORD names in UTF-8 (as the system gave it in
// UTF-16 on Windows NT, in the code page on the Windows 95 family), and ends.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char log[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("PICTAVO_RECORD", log, sizeof log);
  if (length == 0 || length >= sizeof log) return 1;
  HANDLE file =
      CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  char command[32768];
  if (!WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, command, sizeof command, nullptr, nullptr)) {
    lstrcpynA(command, GetCommandLineA(), sizeof command);
  }
  DWORD written = 0;
  WriteFile(file, command, lstrlenA(command), &written, nullptr);
  WriteFile(file, "\r\n", 2, &written, nullptr);
  CloseHandle(file);
  return 0;
}
