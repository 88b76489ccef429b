// The system's codecs (Windows Imaging Component) behind the library's flat
// interface. windowscodecs.dll and ole32's COM entry points are looked up at
// run time: systems before Windows XP SP2 have no codecs, and the saver must
// start there. COM is initialised for each call on the calling thread and
// uninitialised on it again.
#include <windows.h>
#include <initguid.h>
#include <wincodec.h>

#include <cstring>
#include <string>

#include "imagelib/bgra_rows.h"
#include "imagelib/codec_stream_win.h"
#include "imagelib/imagelib.h"
#include "imagelib/imagelib_win.h"
#include "imagelib/platform.h"
#include "imagelib/thread_state.h"

namespace {

using CoInitializeExFunction = HRESULT(WINAPI*)(void*, DWORD);
using CoUninitializeFunction = void(WINAPI*)();
using CoCreateInstanceFunction = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using PropVariantClearFunction = HRESULT(WINAPI*)(PROPVARIANT*);

// COM on this thread and the codecs' factory, for one call.
struct Codecs {
  // Loaded for the call and freed by CloseCodecs.
  HMODULE ole32 = nullptr;
  // Set only when CoInitializeEx succeeded, so CloseCodecs ends only the COM that this call began.
  CoUninitializeFunction uninitialize = nullptr;
  // Needed by FrameOrientation to free each metadata value.
  PropVariantClearFunction clearValue = nullptr;
  IWICImagingFactory* factory = nullptr;
};

// Each failing step returns false with what it already got stored in codecs, so the caller still
// calls CloseCodecs, which frees ole32 and ends COM even when no factory was made.
bool OpenCodecs(Codecs& codecs) {
  codecs.ole32 = LoadLibraryA("ole32.dll");
  if (!codecs.ole32) return false;
  auto initialize =
      reinterpret_cast<CoInitializeExFunction>(reinterpret_cast<void*>(GetProcAddress(codecs.ole32, "CoInitializeEx")));
  auto uninitialize =
      reinterpret_cast<CoUninitializeFunction>(reinterpret_cast<void*>(GetProcAddress(codecs.ole32, "CoUninitialize")));
  auto create = reinterpret_cast<CoCreateInstanceFunction>(
      reinterpret_cast<void*>(GetProcAddress(codecs.ole32, "CoCreateInstance")));
  codecs.clearValue = reinterpret_cast<PropVariantClearFunction>(
      reinterpret_cast<void*>(GetProcAddress(codecs.ole32, "PropVariantClear")));
  // All four functions are needed; a missing one fails before COM is touched.
  if (!initialize || !uninitialize || !create || !codecs.clearValue) return false;
  // A thread that runs COM already in another model keeps it; it is not
  // this call's to end then.
  const HRESULT initialized = initialize(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE, meaning COM already runs in the same model on this thread, also counts as success and
  // needs its own CoUninitialize.
  if (SUCCEEDED(initialized)) codecs.uninitialize = uninitialize;
  void* factory = nullptr;
  if (FAILED(create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory), &factory))) {
    return false;
  }
  codecs.factory = static_cast<IWICImagingFactory*>(factory);
  return true;
}

// Undoes OpenCodecs in reverse order: factory, then COM, then the library. It resets the struct,
// so a second call does nothing.
void CloseCodecs(Codecs& codecs) {
  if (codecs.factory) codecs.factory->Release();
  if (codecs.uninitialize) codecs.uninitialize();
  if (codecs.ole32) FreeLibrary(codecs.ole32);
  codecs = Codecs{};
}

// Releases one reference and nulls the pointer, so a repeated call does nothing.
template <typename T>
void ReleaseAll(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// The Exif orientation the frame's metadata notes, as TIFF and HEIC keep it
// in their first directory and JPEG in its APP1 segment; 1 when it notes
// none.
int32_t FrameOrientation(const Codecs& codecs, IWICBitmapFrameDecode* frame) {
  IWICMetadataQueryReader* reader = nullptr;
  if (FAILED(frame->GetMetadataQueryReader(&reader)) || !reader) return 1;
  int32_t orientation = 1;
  // The first query that yields an orientation from 1 to 8 wins; values of another type or outside
  // that range are ignored.
  for (const wchar_t* query : {L"/ifd/{ushort=274}", L"/app1/ifd/{ushort=274}"}) {
    PROPVARIANT value;
    PropVariantInit(&value);
    const bool found = SUCCEEDED(reader->GetMetadataByName(query, &value)) && value.vt == VT_UI2 &&
                       value.uiVal >= 1 && value.uiVal <= 8;
    if (found) orientation = value.uiVal;
    // Every value is cleared, whether used or not.
    codecs.clearValue(&value);
    if (found) break;
  }
  reader->Release();
  return orientation;
}

// Holds references owned by one call; CloseFrame releases them in reverse order of opening.
struct Frame {
  CodecStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
};

// The first frame of the file and its size; an error code.
int32_t OpenFrame(Codecs& codecs, ImgFile file, const ImgOperation& operation, Frame& frame) {
  // On any failure, the partly opened Codecs and Frame are left for the caller's CloseFrame and
  // CloseCodecs.
  if (!OpenCodecs(codecs)) return kImgErrCodec;
  frame.stream = OpenCodecStream(file, operation);
  if (!frame.stream) return kImgErrRead;
  HRESULT result = codecs.factory->CreateDecoderFromStream(AsStream(frame.stream), nullptr,
                                                           WICDecodeMetadataCacheOnDemand, &frame.decoder);
  if (SUCCEEDED(result)) result = frame.decoder->GetFrame(0, &frame.frame);
  if (SUCCEEDED(result)) result = frame.frame->GetSize(&frame.width, &frame.height);
  // When Stopped reports that the stream was stopped, the result is an abort, whatever the codec
  // returned.
  if (Stopped(frame.stream)) return kImgErrAborted;
  if (FAILED(result)) return kImgErrCodec;
  // A frame without rows or columns counts as a codec failure.
  return frame.width == 0 || frame.height == 0 ? kImgErrCodec : kImgOk;
}

void CloseFrame(Frame& frame) {
  ReleaseAll(frame.frame);
  ReleaseAll(frame.decoder);
  if (frame.stream) {
    // Detached from the file before this call drops its reference to the stream.
    Detach(frame.stream);
    AsStream(frame.stream)->Release();
    frame.stream = nullptr;
  }
}

// The frame as RGB rows in bands of 32-bit rows from the codec's converter.
int32_t CopyRows(Codecs& codecs, Frame& frame, const ImgOperation& operation, uint8_t* rgb) {
  // Each band of RowsPerReport rows is converted, laid into its place in rgb and followed by a
  // progress report, except after the last band. Example: 100 rows in bands of 32 copy from rows
  // 0, 32, 64 and 96, the last band being 4 rows, and report 32, 64 and 96 of 100.
  IWICFormatConverter* converter = nullptr;
  if (FAILED(codecs.factory->CreateFormatConverter(&converter))) return kImgErrCodec;
  int32_t error = kImgOk;
  // Any source format is converted to straight-alpha BGRA, so one compositing routine serves every
  // codec.
  if (FAILED(converter->Initialize(frame.frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom))) {
    error = kImgErrCodec;
  }
  const uint32_t band = RowsPerReport(frame.width);
  const uint64_t bandBytes = 4 * static_cast<uint64_t>(frame.width) * band;
  // Only one band of 32-bit rows is held at a time, not the whole picture.
  auto* rows = error == kImgOk ? static_cast<uint8_t*>(PlatformAllocZeroed(bandBytes)) : nullptr;
  if (error == kImgOk && !rows) error = kImgErrNoMemory;
  for (uint32_t top = 0; error == kImgOk && top < frame.height; top += band) {
    const uint32_t count = frame.height - top < band ? frame.height - top : band;
    const WICRect area = {0, static_cast<INT>(top), static_cast<INT>(frame.width), static_cast<INT>(count)};
    if (FAILED(converter->CopyPixels(&area, 4 * frame.width, static_cast<UINT>(4 * frame.width * count), rows))) {
      // A failed copy on a stopped stream is reported as an abort, not as a codec error.
      error = Stopped(frame.stream) ? kImgErrAborted : kImgErrCodec;
      break;
    }
    CompositeBgraOnBlack(rows, frame.width * count, rgb + 3 * static_cast<uint64_t>(frame.width) * top);
    if (top + count < frame.height && !operation.Continue(static_cast<int32_t>(top + count),
                                                          static_cast<int32_t>(frame.height))) {
      error = kImgErrAborted;
    }
  }
  PlatformFree(rows);
  converter->Release();
  return error;
}

}  // namespace

uint8_t* ImgReadCodec(ImgFile file, int32_t upright, int32_t* width, int32_t* height, int32_t* orientation) {
  ImgOperation operation;
  if (!operation.Ready()) return nullptr;
  if (!file || !width || !height || !orientation) {
    ImgSetLastError(kImgErrArgument);
    return nullptr;
  }
  *width = *height = 0;
  *orientation = 1;
  Codecs codecs;
  Frame frame;
  uint8_t* rgb = nullptr;
  int32_t error = OpenFrame(codecs, file, operation, frame);
  // Checked before anything is allocated: a header may claim any size.
  if (error == kImgOk && 3 * static_cast<uint64_t>(frame.width) * frame.height > kMaxBufferBytes) {
    error = kImgErrNoMemory;
  }
  if (error == kImgOk) {
    // The same size as checked above, counted in 64 bits so width times height cannot wrap.
    rgb = static_cast<uint8_t*>(PlatformAllocZeroed(3 * static_cast<uint64_t>(frame.width) * frame.height));
    error = rgb ? CopyRows(codecs, frame, operation, rgb) : kImgErrNoMemory;
  }
  if (error == kImgOk) {
    *width = static_cast<int32_t>(frame.width);
    *height = static_cast<int32_t>(frame.height);
    // Orientation is read only after a full decode, and only when the caller asks; otherwise it
    // stays 1.
    if (upright) *orientation = FrameOrientation(codecs, frame.frame);
  } else {
    // On any error no picture is returned, and width and height stay 0.
    PlatformFree(rgb);
    rgb = nullptr;
  }
  // Both closes run on every path, including early failures in OpenFrame.
  CloseFrame(frame);
  CloseCodecs(codecs);
  ImgSetLastError(error);
  return rgb;
}

int32_t ImgGetCodecInfo(ImgFile file, int32_t* width, int32_t* height) {
  ImgOperation operation;
  if (!operation.Ready()) return 0;
  if (!file || !width || !height) {
    ImgSetLastError(kImgErrArgument);
    return 0;
  }
  *width = *height = 0;
  Codecs codecs;
  Frame frame;
  const int32_t error = OpenFrame(codecs, file, operation, frame);
  // Only sizes that fit an int32_t are written; otherwise the outputs stay 0.
  if (error == kImgOk && frame.width <= 0x7FFFFFFF && frame.height <= 0x7FFFFFFF) {
    *width = static_cast<int32_t>(frame.width);
    *height = static_cast<int32_t>(frame.height);
  }
  CloseFrame(frame);
  CloseCodecs(codecs);
  ImgSetLastError(error);
  // Returns 1 on success and 0 on failure, with the error code kept by ImgSetLastError.
  return error == kImgOk ? 1 : 0;
}

// Joins each installed decoder's extension list into text with ';'. Example: lists "x" and "y"
// give "x;y", which needs a size of at least 4. Too small a size leaves text empty and reports
// kImgErrNoMemory.
int32_t ImgGetCodecExtensions(char* text, int32_t size) {
  ImgOperation operation;
  if (!operation.Ready()) return 0;
  if (!text || size <= 0) {
    ImgSetLastError(kImgErrArgument);
    return 0;
  }
  // Stays empty on every failure path, because text is written again only on success.
  text[0] = '\0';
  Codecs codecs;
  IEnumUnknown* decoders = nullptr;
  int32_t error = OpenCodecs(codecs) &&
                          SUCCEEDED(codecs.factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault,
                                                                              &decoders))
                      ? kImgOk
                      : kImgErrCodec;
  std::string joined;
  IUnknown* component = nullptr;
  ULONG fetched = 0;
  // Next is reached only after the enumerator was made, because error is checked first.
  while (error == kImgOk && decoders->Next(1, &component, &fetched) == S_OK && fetched == 1) {
    IWICBitmapCodecInfo* info = nullptr;
    if (SUCCEEDED(component->QueryInterface(__uuidof(IWICBitmapCodecInfo), reinterpret_cast<void**>(&info)))) {
      UINT length = 0;
      // The first call only asks for the length; the second fills a buffer of that size.
      if (SUCCEEDED(info->GetFileExtensions(0, nullptr, &length)) && length > 0) {
        std::wstring wide(length, L'\0');
        if (SUCCEEDED(info->GetFileExtensions(length, &wide[0], &length))) {
          char narrow[512];
          // With -1 the terminator is converted too and counted in n, so n above 1 means a
          // non-empty list. A list too long for 512 bytes fails conversion, giving n of 0, and is
          // left out.
          const int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
          if (n > 1) joined += (joined.empty() ? "" : ";") + std::string(narrow);
        }
      }
      info->Release();
    }
    component->Release();
  }
  ReleaseAll(decoders);
  CloseCodecs(codecs);
  // The terminator needs room as well.
  if (error == kImgOk && joined.size() + 1 > static_cast<size_t>(size)) error = kImgErrNoMemory;
  if (error == kImgOk) std::memcpy(text, joined.c_str(), joined.size() + 1);
  ImgSetLastError(error);
  return error == kImgOk ? 1 : 0;
}
