/*
 * Presents a picture file, read through the library's FileStream, as a read-only COM IStream that
 * the system's codecs pull bytes from. Read and Seek pass through to StreamRead and StreamSeek
 * only while an operation is attached. Each time the position has moved kReportEvery or more past
 * the last report, Read first asks the operation whether to go on; a refusal fails that read and
 * sets the stopped flag. The count starts at one for the creator, who calls Detach before the last
 * Release so that a codec still holding a reference gets errors instead of file reads.
 */
#include "imagelib/codec_stream_win.h"

#include <new>

namespace {

constexpr int64_t kReportEvery = 64 * 1024;

}  // namespace

// The one class here: a COM object is an interface table and its counter.
struct CodecStream : IStream {
  // Starts at one, the reference OpenCodecStream hands back; Release deletes the object when the
  // count reaches zero.
  volatile LONG references = 1;
  FileStream file = {};
  const ImgOperation* operation = nullptr;  // null once detached
  // Position at the last progress report; the next report comes once the position is kReportEvery
  // or more past it.
  int64_t reported = 0;
  bool stopped = false;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == __uuidof(IUnknown) || id == __uuidof(ISequentialStream) || id == __uuidof(IStream)) {
      *object = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG n, ULONG* done) override {
    if (done) *done = 0;
    if (!operation || !buffer) return STG_E_INVALIDPOINTER;
    // Checked before reading, so a report counts bytes already read; e.g. with reported 0 and
    // position 70000, it reports 68 KB of size >> 10 and sets reported to 70000.
    if (file.position - reported >= kReportEvery) {
      reported = file.position;
      if (!operation->Continue(static_cast<int32_t>(file.position >> 10), static_cast<int32_t>(file.size >> 10))) {
        stopped = true;
        return STG_E_READFAULT;
      }
    }
    size_t read = 0;
    if (!StreamRead(file, buffer, n, &read)) return STG_E_READFAULT;
    if (done) *done = static_cast<ULONG>(read);
    // A short read that still succeeded gives S_FALSE, with *done holding the count.
    return read == n ? S_OK : S_FALSE;
  }
  // Writing and resizing are refused, so codecs can only read.
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    int64_t now = 0;
    if (!operation || !StreamSeek(file, move.QuadPart, static_cast<int>(origin), &now)) return STG_E_INVALIDFUNCTION;
    if (position) position->QuadPart = static_cast<ULONGLONG>(now);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = static_cast<ULONGLONG>(file.size);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }
};

CodecStream* OpenCodecStream(ImgFile file, const ImgOperation& operation) {
  auto* stream = new (std::nothrow) CodecStream;
  if (!stream) return nullptr;
  if (!OpenFileStream(file, &stream->file)) {
    // The count is still one, so this deletes the half-built object.
    stream->Release();
    return nullptr;
  }
  stream->operation = &operation;
  return stream;
}

IStream* AsStream(CodecStream* stream) { return stream; }

bool Stopped(const CodecStream* stream) { return stream->stopped; }

void Detach(CodecStream* stream) { stream->operation = nullptr; }
