/*
 * Turns bitmap resources into device bitmaps and draws the idle animation. LoadAnimationFrames
 * fills the show's frames through LoadResourceBitmap, which checks a packed DIB's sizes and builds
 * it with its own colour table realised. AnimationTimerTick asks AnimationTick what to draw and
 * copies those frames relative to the primary monitor. DeleteAnimationFrames frees them.
 */
#include "saver/animation_win.h"

#include "saver/show_state.h"

namespace {

// A palette of the resource's colour table: each entry's red, green and blue
// from bytes 2, 1 and 0, flags 0.
HPALETTE CreateResourcePalette(const RGBQUAD* colours, int count) {
  // LOGPALETTE is two WORDs and one entry, 8 bytes, so count entries plus 8 holds them all; for
  // 256 colours that is 1032 bytes.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, count * sizeof(PALETTEENTRY) + 8);
  if (!memory) return nullptr;
  auto* palette = static_cast<LOGPALETTE*>(GlobalLock(memory));
  HPALETTE made = nullptr;
  if (palette) {
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
      palette->palPalEntry[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
    }
    made = CreatePalette(palette);
    GlobalUnlock(memory);
  }
  // The block is freed whether or not CreatePalette succeeded; the palette does not depend on it.
  GlobalFree(memory);
  return made;
}

}  // namespace

namespace {

// The bitmap of a packed DIB whose colour table has 2^bits entries (the
// colours-used field is not consulted), made on the window's context with the
// table's colours realised; null when the block is too short for what its
// header describes.
HBITMAP BitmapFromPackedDib(const BITMAPINFOHEADER* header, DWORD size, HWND window) {
  if (size < sizeof(BITMAPINFOHEADER) || header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > size) {
    return nullptr;
  }
  // Only depths up to 8 bits carry a table: 8 bits gives 256 entries, 24 bits none.
  const int colours = header->biBitCount <= 8 ? 1 << header->biBitCount : 0;
  const DWORD tableEnd = header->biSize + colours * sizeof(RGBQUAD);
  // Rows are padded to four bytes, in 64 bits so the product cannot wrap: a 10-pixel 4-bit row is
  // (40 + 31) / 32 * 4 = 8 bytes.
  const uint64_t stride = (static_cast<uint64_t>(header->biWidth < 0 ? 0 : header->biWidth) * header->biBitCount + 31) / 32 * 4;
  // A negative height marks a top-down DIB; only its magnitude counts the rows.
  const uint64_t rows = static_cast<uint64_t>(header->biHeight < 0 ? -static_cast<int64_t>(header->biHeight) : header->biHeight);
  // tableEnd > size is tested first, so size - tableEnd cannot wrap. Compressed bitmaps are
  // refused.
  if (header->biCompression != BI_RGB || tableEnd > size || stride * rows > size - tableEnd) return nullptr;

  HDC dc = GetDC(window);
  HPALETTE palette = nullptr, previous = nullptr;
  if (colours) {
    palette = CreateResourcePalette(
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(header) + header->biSize), colours);
    if (palette) {
      // The table's colours are realised on the window's context before the device bitmap is made,
      // so CreateDIBitmap maps the pixels onto them.
      previous = SelectPalette(dc, palette, FALSE);
      RealizePalette(dc);
    }
  }
  HBITMAP bitmap = CreateDIBitmap(dc, header, CBM_INIT, reinterpret_cast<const BYTE*>(header) + tableEnd,
                                  reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
  if (palette) {
    // The old palette goes back into the context before the temporary one is deleted.
    SelectPalette(dc, previous, FALSE);
    DeleteObject(palette);
  }
  ReleaseDC(window, dc);
  return bitmap;
}

}  // namespace

HBITMAP LoadResourceBitmap(HINSTANCE instance, int number, HWND window) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(number), MAKEINTRESOURCEA(2));  // RT_BITMAP
  if (!found) return nullptr;
  HGLOBAL resource = LoadResource(instance, found);
  if (!resource) return nullptr;
  const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(resource));
  HBITMAP bitmap = header ? BitmapFromPackedDib(header, SizeofResource(instance, found), window) : nullptr;
  FreeResource(resource);
  return bitmap;
}

void DrawBitmapAt(HWND window, HBITMAP bitmap, int32_t x, int32_t y) {
  if (!bitmap) return;
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BITMAP size = {};
  // The bitmap's own width and height are read, so the whole bitmap is copied.
  GetObjectA(bitmap, sizeof size, &size);
  BitBlt(dc, x, y, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(window, dc);
}

void LoadAnimationFrames(HINSTANCE instance, HWND window, int32_t count) {
  // Frame i comes from resource i + 1. A missing resource leaves a null frame, which DrawBitmapAt
  // skips.
  for (int32_t i = 0; i < count; ++i) Show.frames[i] = LoadResourceBitmap(instance, i + 1, window);
  Show.frameCount = count;
  Show.animation = AnimationState{};
}

void DeleteAnimationFrames() {
  for (int32_t i = 0; i < Show.frameCount; ++i) {
    if (Show.frames[i]) DeleteObject(Show.frames[i]);
    Show.frames[i] = nullptr;
  }
  Show.frameCount = 0;
}

void AnimationTimerTick() {
  const MonitorSlides& primary = Primary(Show);
  const AnimationStep step =
      AnimationTick(Show.animation, Show.mode == ShowMode::Preview, primary.width, primary.height);
  for (int32_t i = 0; i < step.count; ++i) {
    const AnimationDraw& draw = step.draws[i];
    // An element at or past frameCount was never loaded and is skipped. With ten frames loaded,
    // the caption element 10 is never drawn.
    if (draw.element < Show.frameCount) {
      DrawBitmapAt(Show.window, Show.frames[draw.element], primary.left + draw.x, primary.top + draw.y);
    }
  }
}
