#include "saver/picture_formats_win.h"

#include <windows.h>

#include "imagelib/imagelib.h"
#include "imagelib/imagelib_win.h"
#include "saver/picture_formats.h"

namespace {

// The formats are set once for the process: threads that scan and decode
// read them without a lock.
volatile LONG gLoaded = 0;

}  // namespace

void LoadPictureFormats(bool on) {
  if (!on || InterlockedExchange(&gLoaded, 1) != 0) return;
  // The extensions of every decoder the system has; none without the codecs.
  char text[8192];
  const bool listed = ImgGetCodecExtensions(text, sizeof text) != 0;
  SetExtraFormats(true, listed ? ParseExtensionList(text) : std::vector<std::string>{});
}
