// The picture file as the COM stream the system's codecs read: the file's
// bytes from the handle's position, read through the library's handle, with
// a progress report for every 64 KB the codec reads. A stopped report fails
// the read, which ends the codec's work; Stopped() then says so.
#pragma once
#include <windows.h>
#include <objidl.h>

#include "imagelib/file_stream.h"
#include "imagelib/thread_state.h"

// Null when the file's size cannot be had. The caller releases it, and
// detaches it first (Detach), so that a codec that kept a reference reads
// nothing after the handle has gone.
struct CodecStream;
CodecStream* OpenCodecStream(ImgFile file, const ImgOperation& operation);
IStream* AsStream(CodecStream* stream);
bool Stopped(const CodecStream* stream);
void Detach(CodecStream* stream);
