// An accounting layer over the GDI calls that make and delete objects, for
// test programs that run the saver's code in their own process: Wine keeps
// no count of a process's GDI objects. Installing it points this program's
// import table at counting wrappers, so every call the saver, the engine and
// the image library make goes through them.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

struct GdiAccount {
  int64_t made;      // objects made since the layer was installed
  int64_t deleted;   // deletions of objects made here
  int64_t live;      // made and not yet deleted
  int64_t strange;   // deletions of unknown or already deleted objects, and failed deletions
};

// Installs the wrappers once; false when the import table cannot be patched.
bool InstallGdiAccounting();
GdiAccount GdiAccounting();
// A function called on the making thread just after each DIB section is
// made (null: none), to hold that thread there.
void SetDibSectionHook(void (*hook)());
// What the live objects are, for a message: "bitmap 2, palette 1".
std::string LiveGdiObjects();
