// JPEG reader over libjpeg (6b interface): a data source bound to an ImgFile,
// an error manager that turns libjpeg's fatal errors into error codes, the
// row loop with progress, and the conversion of libjpeg's rows into RgbImage
// rows.
//
// libjpeg reports fatal errors by long-jumping back to the setjmp of the
// operation in progress. Every frame between the two is plain C (libjpeg's
// own and the callbacks below), and the functions that call setjmp keep their
// state in the decode context rather than in locals, which are undefined
// after the jump; nothing with a destructor lives in them.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "imagelib/exif_orientation.h"
#include "imagelib/img_file.h"
#include "imagelib/platform.h"
#include "imagelib/thread_state.h"

namespace {

constexpr size_t kInputBufferBytes = 4096;
// A real progressive file has a dozen scans; thousands of (empty) scans keep
// libjpeg reading for minutes, so beyond this many the data is corrupt.
constexpr int kMaxScans = 500;
// The blocks the scans of a multi-scan file may visit before its first row:
// a base that any photo's few dozen scans stay far below, and more for every
// byte the file has given (a real scan's blocks take bytes; hundreds of empty
// scans over a huge picture take almost none, yet cost seconds each).
constexpr uint64_t kBaseBlockVisits = 10000000;
constexpr uint64_t kBlockVisitsPerByte = 1024;
// libjpeg's working memory beyond the picture itself: the whole-image
// coefficient buffers of a progressive file. Claims above this fail at once
// in both builds, as the 32-bit one could not hold them anyway.
constexpr long kMaxLibjpegMemory = 1024L * 1024 * 1024;

struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// What a decode or a probe shares with its data source and progress
// monitor: the operation that reports, and how a stop ended it.
struct Reporting {
  const ImgOperation* operation;
  boolean aborted;  // the progress callback asked to stop
  boolean headerRead;  // the source stops reporting once the header is in
};

// The data source: libjpeg's standard stdio source, reading through the
// ImgFile instead of fread. While the header is read (markers can fill
// megabytes before the first scan) every buffer after the first reports.
struct FileSource {
  jpeg_source_mgr pub;
  ImgFile file;
  JOCTET* buffer;
  boolean startOfFile;
  uint64_t bytesRead;
  Reporting* reporting;
};

// Reports progress while jpeg_start_decompress reads every scan of a
// multi-scan (progressive) file into its coefficient buffers, which for a
// large photo takes seconds before the first row comes out.
struct ProgressMonitor {
  jpeg_progress_mgr pub;
  Reporting* reporting;
  boolean starting;  // only the input pass reports here; rows report themselves
  uint64_t blockVisits;  // by the scans read so far
};

// One ImgReadJpeg call.
struct DecodeContext {
  jpeg_decompress_struct cinfo;
  ErrorManager error;
  Reporting reporting;
  ProgressMonitor progress;
  boolean upright;      // the caller wants the camera's orientation applied
  int32_t orientation;  // from the Exif segment: 1 to 8
  ImgJpegScaleChooser chooser;  // null: full size
  void* chooserContext;
  uint8_t* row;  // one output scanline
  uint8_t* image;
  int32_t width;
  int32_t height;
  int32_t rowIndex;
};

void ErrorExit(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OutputMessage(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX + 1];
  (*cinfo->err->format_message)(cinfo, message);
  std::strcat(message, "\n");
  PlatformDebugOutput(message);
}

// Leaves libjpeg the way its fatal errors do, after a stop asked for by the
// progress callback.
[[noreturn]] void Abort(j_common_ptr cinfo, Reporting* reporting) {
  reporting->aborted = TRUE;
  longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// The blocks one call of libjpeg's input loop reads: an iMCU row of the scan
// under way, v_samp_factor block rows of each of its components.
uint64_t BlocksPerInputRow(j_decompress_ptr cinfo) {
  uint64_t blocks = 0;
  for (int c = 0; c < cinfo->comps_in_scan && c < MAX_COMPS_IN_SCAN; ++c) {
    const jpeg_component_info* component = cinfo->cur_comp_info[c];
    if (component) blocks += static_cast<uint64_t>(component->width_in_blocks) * component->v_samp_factor;
  }
  return blocks;
}

void MonitorProgress(j_common_ptr cinfo) {
  auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
  if (!monitor->starting) return;
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  monitor->blockVisits += BlocksPerInputRow(decompress);
  const uint64_t bytes = reinterpret_cast<FileSource*>(decompress->src)->bytesRead;
  if (decompress->input_scan_number > kMaxScans ||
      monitor->blockVisits > kBaseBlockVisits + kBlockVisitsPerByte * bytes) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
  }
  if (!monitor->reporting->operation->Continue(static_cast<int32_t>(monitor->pub.pass_counter),
                                               static_cast<int32_t>(monitor->pub.pass_limit))) {
    Abort(cinfo, monitor->reporting);
  }
}

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<FileSource*>(cinfo->src)->startOfFile = TRUE; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<FileSource*>(cinfo->src);
  Reporting* reporting = source->reporting;
  if (source->bytesRead > 0 && !reporting->headerRead && !reporting->operation->Continue(0, 1)) {
    Abort(reinterpret_cast<j_common_ptr>(cinfo), reporting);
  }
  size_t n = FileRead(source->file, source->buffer, kInputBufferBytes);
  source->bytesRead += n;
  if (n == 0) {
    if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // An inserted end-of-image marker lets a truncated file finish decoding.
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    n = 2;
  }
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = n;
  source->startOfFile = FALSE;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = cinfo->src;
  while (count > static_cast<long>(source->bytes_in_buffer)) {
    count -= static_cast<long>(source->bytes_in_buffer);
    (*source->fill_input_buffer)(cinfo);
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void BindSource(j_decompress_ptr cinfo, ImgFile file, Reporting* reporting) {
  if (!cinfo->src) {
    auto* source = static_cast<FileSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(FileSource)));
    source->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo),
                                                                      JPOOL_PERMANENT, kInputBufferBytes));
    cinfo->src = &source->pub;
  }
  auto* source = reinterpret_cast<FileSource*>(cinfo->src);
  source->pub.init_source = InitSource;
  source->pub.fill_input_buffer = FillInputBuffer;
  source->pub.skip_input_data = SkipInputData;
  source->pub.resync_to_restart = jpeg_resync_to_restart;
  source->pub.term_source = TermSource;
  source->pub.bytes_in_buffer = 0;
  source->pub.next_input_byte = nullptr;
  source->file = file;
  source->bytesRead = 0;
  source->reporting = reporting;
}

void SetUpErrors(jpeg_decompress_struct& cinfo, ErrorManager& error) {
  cinfo.err = jpeg_std_error(&error.pub);
  error.pub.error_exit = ErrorExit;
  error.pub.output_message = OutputMessage;
}

// Creates the decompressor with the library's memory cap and binds it to the
// file; both the decoder and the probe start here.
void CreateDecompressor(jpeg_decompress_struct* cinfo, ImgFile file, Reporting* reporting) {
  jpeg_CreateDecompress(cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
  cinfo->mem->max_memory_to_use = kMaxLibjpegMemory;
  BindSource(cinfo, file, reporting);
}

// Converts libjpeg's scanline into RGB. Four components come from CMYK or
// YCCK files, which libjpeg delivers as inverted CMYK; both are weighted by
// the black channel.
void ConvertScanline(const jpeg_decompress_struct& cinfo, const uint8_t* in, uint8_t* out) {
  ImgOperation operation;
  const JDIMENSION width = cinfo.output_width;
  if (cinfo.output_components == 3) {
    std::memcpy(out, in, 3 * static_cast<size_t>(width));
  } else if (cinfo.output_components == 1) {
    for (JDIMENSION x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = in[x];
  } else if (cinfo.output_components == 4 &&
             (cinfo.jpeg_color_space == JCS_YCCK || cinfo.jpeg_color_space == JCS_CMYK)) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
      const unsigned k = in[3];
      out[0] = static_cast<uint8_t>(in[0] * k / 255);
      out[1] = static_cast<uint8_t>(in[1] * k / 255);
      out[2] = static_cast<uint8_t>(in[2] * k / 255);
    }
  }
}

struct Decoded {
  uint8_t* pixels;
  int32_t error;
};

// Bytes of the whole-image coefficient buffers libjpeg makes for a file whose
// scans it must all read before the first row (a progressive file, or one
// whose first scan lacks a component): 64 coefficients of 2 bytes per block.
// 0 for a file decoded scan by scan. Computed in 64 bits before libjpeg
// computes it in a long, which has 32 bits on Windows and in 32-bit builds.
uint64_t WholeImageBytes(const jpeg_decompress_struct& cinfo) {
  if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components) return 0;
  uint64_t blocks = 0;
  for (int c = 0; c < cinfo.num_components; ++c) {
    blocks += static_cast<uint64_t>(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
  }
  return blocks * sizeof(JBLOCK);
}

// Reads the header and starts decompression; error 9 when libjpeg gives up
// before that point or the file's scans are too many or too much work for
// its size, 14 when the progress callback stops it.
int32_t StartDecompression(DecodeContext* context, ImgFile file, const ImgOperation& operation) {
  jpeg_decompress_struct* cinfo = &context->cinfo;
  SetUpErrors(*cinfo, context->error);
  context->reporting.operation = &operation;
  context->progress.pub.progress_monitor = MonitorProgress;
  context->progress.reporting = &context->reporting;
  if (setjmp(context->error.jump)) return context->reporting.aborted ? kImgErrAborted : kImgErrJpegHeader;
  CreateDecompressor(cinfo, file, &context->reporting);
  if (context->upright) jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(cinfo, TRUE);
  context->reporting.headerRead = TRUE;
  if (WholeImageBytes(*cinfo) > static_cast<uint64_t>(kMaxLibjpegMemory)) return kImgErrJpegHeader;
  context->orientation = 1;
  for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker; marker = marker->next) {
    const int32_t orientation = ExifOrientation(marker->data, marker->data_length);
    if (orientation != 1) context->orientation = orientation;
  }
  if (context->chooser) {
    int32_t w, h;
    OrientedSize(context->orientation, static_cast<int32_t>(cinfo->image_width),
                 static_cast<int32_t>(cinfo->image_height), &w, &h);
    const int32_t eighths = context->chooser(w, h, context->chooserContext);
    if (eighths >= 1 && eighths < 8) {
      cinfo->scale_num = static_cast<unsigned>(eighths);
      cinfo->scale_denom = 8;
    }
  }
  cinfo->progress = &context->progress.pub;
  context->progress.starting = TRUE;
  jpeg_start_decompress(cinfo);
  context->progress.starting = FALSE;
  return kImgOk;
}

// Reads the next scanline into the image; error 3 when libjpeg fails inside.
int32_t ReadNextRow(DecodeContext* context) {
  if (setjmp(context->error.jump)) return kImgErrRead;
  JSAMPROW row = context->row;
  jpeg_read_scanlines(&context->cinfo, &row, 1);
  ConvertScanline(context->cinfo, context->row,
                  context->image + 3 * static_cast<size_t>(context->width) * context->rowIndex);
  return kImgOk;
}

// Error 0, or 3 when libjpeg fails while finishing.
int32_t FinishDecompression(DecodeContext* context) {
  if (setjmp(context->error.jump)) return kImgErrRead;
  jpeg_finish_decompress(&context->cinfo);
  return kImgOk;
}

// Everything between starting and finishing the decompression; the caller
// owns the context and releases it whatever happens here.
Decoded Decode(DecodeContext* context, ImgFile file, int32_t* width, int32_t* height, const ImgOperation& operation) {
  if (int32_t error = StartDecompression(context, file, operation)) return {nullptr, error};
  const jpeg_decompress_struct& cinfo = context->cinfo;
  context->row = static_cast<uint8_t*>(
      PlatformAllocZeroed(static_cast<uint64_t>(cinfo.output_width) * cinfo.output_components));
  if (!context->row) return {nullptr, kImgErrNoMemory};
  // libjpeg limits sides to 65500, so these fit; the product is checked.
  context->width = static_cast<int32_t>(cinfo.output_width);
  context->height = static_cast<int32_t>(cinfo.output_height);
  *width = context->width;
  *height = context->height;
  context->image =
      static_cast<uint8_t*>(PlatformAllocZeroed(3 * static_cast<uint64_t>(context->width) * context->height));
  if (!context->image) return {nullptr, kImgErrNoMemory};
  for (context->rowIndex = 0; context->rowIndex < context->height; ++context->rowIndex) {
    if (ReadNextRow(context) != kImgOk) return {context->image, kImgErrRead};
    if (!operation.Continue(context->rowIndex, context->height)) return {context->image, kImgErrAborted};
  }
  return {context->image, FinishDecompression(context)};
}

// The decoded picture turned upright, a band of rows between progress
// reports; the decoded picture is released either way.
Decoded TurnUpright(const Decoded& decoded, int32_t orientation, int32_t* width, int32_t* height,
                    const ImgOperation& operation) {
  int32_t w, h;
  OrientedSize(orientation, *width, *height, &w, &h);
  auto* turned = static_cast<uint8_t*>(PlatformAllocZeroed(3 * static_cast<uint64_t>(w) * h));
  if (!turned) {
    PlatformFree(decoded.pixels);
    return {nullptr, kImgErrNoMemory};
  }
  int32_t error = kImgOk;
  const auto band = static_cast<int32_t>(RowsPerReport(static_cast<uint64_t>(w)));
  for (int32_t row = 0; row < h; row += band) {
    OrientRows(decoded.pixels, *width, *height, orientation, turned, row, row + band);
    if (!operation.Continue(row, h)) {
      error = kImgErrAborted;
      break;
    }
  }
  PlatformFree(decoded.pixels);
  *width = w;
  *height = h;
  return {turned, error};
}

// The picture as stored with its orientation in *orientation when that is
// given, else turned upright when asked.
Decoded ReadJpeg(ImgFile file, int32_t* width, int32_t* height, bool upright, ImgJpegScaleChooser chooser,
                 void* chooserContext, int32_t* orientation, const ImgOperation& operation) {
  if (!file || !width || !height) return {nullptr, kImgErrArgument};
  auto* context = static_cast<DecodeContext*>(PlatformAllocZeroed(sizeof(DecodeContext)));
  if (!context) return {nullptr, kImgErrNoMemory};
  context->upright = upright;
  context->chooser = chooser;
  context->chooserContext = chooserContext;
  Decoded decoded = Decode(context, file, width, height, operation);
  if (orientation) {
    *orientation = context->orientation ? context->orientation : 1;
  } else if (decoded.pixels && decoded.error == kImgOk && context->orientation != 1) {
    // Only a whole picture is turned; a partial one goes back as it came.
    decoded = TurnUpright(decoded, context->orientation, width, height, operation);
  }
  // Safe whatever state libjpeg was left in, and before it was ever created.
  jpeg_destroy_decompress(&context->cinfo);
  PlatformFree(context->row);
  PlatformFree(context);
  return decoded;
}

// The probe's libjpeg state lives in the caller's frame, not beside the
// setjmp that guards it.
struct ProbeContext {
  jpeg_decompress_struct cinfo;
  ErrorManager error;
  Reporting reporting;
};

int32_t ProbeJpeg(ProbeContext* probe, ImgFile file, int32_t* width, int32_t* height, int32_t* bitsPerPixel,
                  const ImgOperation& operation) {
  SetUpErrors(probe->cinfo, probe->error);
  probe->reporting.operation = &operation;
  if (setjmp(probe->error.jump)) {
    jpeg_destroy_decompress(&probe->cinfo);
    return probe->reporting.aborted ? kImgErrAborted : kImgErrJpegHeader;
  }
  CreateDecompressor(&probe->cinfo, file, &probe->reporting);
  jpeg_read_header(&probe->cinfo, TRUE);
  *width = static_cast<int32_t>(probe->cinfo.image_width);
  *height = static_cast<int32_t>(probe->cinfo.image_height);
  if (bitsPerPixel) *bitsPerPixel = 0;
  jpeg_destroy_decompress(&probe->cinfo);
  return kImgOk;
}

}  // namespace

uint8_t* ImgReadJpeg(ImgFile file, int32_t* width, int32_t* height) {
  ImgOperation operation;
  if (!operation.Ready()) return nullptr;
  Decoded decoded = ReadJpeg(file, width, height, false, nullptr, nullptr, nullptr, operation);
  ImgSetLastError(decoded.error);
  return decoded.pixels;
}

uint8_t* ImgReadJpegUpright(ImgFile file, int32_t* width, int32_t* height) {
  ImgOperation operation;
  if (!operation.Ready()) return nullptr;
  Decoded decoded = ReadJpeg(file, width, height, true, nullptr, nullptr, nullptr, operation);
  ImgSetLastError(decoded.error);
  return decoded.pixels;
}

uint8_t* ImgReadJpegScaled(ImgFile file, int32_t upright, ImgJpegScaleChooser chooser, void* context, int32_t* width,
                           int32_t* height) {
  ImgOperation operation;
  if (!operation.Ready()) return nullptr;
  Decoded decoded = ReadJpeg(file, width, height, upright != 0, chooser, context, nullptr, operation);
  ImgSetLastError(decoded.error);
  return decoded.pixels;
}

uint8_t* ImgReadJpegOriented(ImgFile file, int32_t upright, ImgJpegScaleChooser chooser, void* context,
                             int32_t* width, int32_t* height, int32_t* orientation) {
  ImgOperation operation;
  if (!operation.Ready()) return nullptr;
  int32_t found = 1;
  Decoded decoded = ReadJpeg(file, width, height, upright != 0, chooser, context, &found, operation);
  if (orientation) *orientation = found;
  ImgSetLastError(decoded.error);
  return decoded.pixels;
}

int32_t ImgGetJpegInfo(ImgFile file, int32_t* width, int32_t* height, int32_t* bitsPerPixel) {
  return RunProbe(file, width, height, bitsPerPixel,
                  [](ImgFile f, int32_t* w, int32_t* h, int32_t* bits, const ImgOperation& operation) {
                    ProbeContext probe = {};
                    return ProbeJpeg(&probe, f, w, h, bits, operation);
                  });
}
