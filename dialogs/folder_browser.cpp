/*
 * Runs the shell's folder picker and copies the chosen folder's file-system path into the caller's
 * buffer; on a cancel, or a folder without a path, the buffer is left as it was.
 */
#include "dialogs/folder_browser.h"

#include <shlobj.h>

void BrowseForImageFolder(HWND dialog, char (&folder)[260]) {
  IMalloc* allocator = nullptr;
  if (SHGetMalloc(&allocator) != S_OK || !allocator) return;
  auto* displayName = static_cast<char*>(allocator->Alloc(MAX_PATH));
  if (displayName) {
    BROWSEINFOA browse = {};
    browse.hwndOwner = dialog;
    browse.pszDisplayName = displayName;
    browse.lpszTitle = "Choose a Folder :";
    LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
    if (chosen) {
      char path[MAX_PATH] = "";
      if (SHGetPathFromIDListA(chosen, path) && path[0]) lstrcpynA(folder, path, sizeof folder);
      // The item list and the display-name buffer both came from the shell allocator and are
      // returned to it.
      allocator->Free(chosen);
    }
    allocator->Free(displayName);
  }
  allocator->Release();
}
