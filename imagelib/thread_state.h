// Per-thread state of the image library, and the bookkeeping every library
// operation shares: the nesting depth and progress reporting.
#pragma once
#include <cstdint>

#include "imagelib/imagelib.h"

struct ImgThreadState {
  ImgProgressCallback callback = nullptr;
  int32_t depth = 0;      // library operations running on this thread
  int32_t lastError = 0;
};

// The calling thread's state, created on first use; null when the
// thread-local slot cannot be had or set, or there is no memory for the
// state. Such a thread's operations fail at once, and its last error reads
// as kImgErrNoMemory: nothing is thrown through the flat interface.
ImgThreadState* CurrentState();

// Rows between progress reports in a pass over a picture's pixels: about
// 256K pixels, a few milliseconds of work, whatever the picture's width.
constexpr uint64_t kPixelsPerReport = 256 * 1024;
inline uint32_t RowsPerReport(uint64_t width) {
  return width >= kPixelsPerReport ? 1 : static_cast<uint32_t>(kPixelsPerReport / (width ? width : 1));
}
// Whether a pass that has just finished row `row` of `rows` reports now: at
// the end of each band, but not after the last row, where the pass's own
// step reports.
inline bool EndsBand(uint32_t row, uint32_t band, uint32_t rows) { return (row + 1) % band == 0 && row + 1 < rows; }

// One library operation, public or internal, for as long as it lives: it
// counts in the thread's nesting depth, and only the outermost operation
// reports progress.
class ImgOperation {
 public:
  ImgOperation() : state_(CurrentState()) {
    if (state_) ++state_->depth;
  }
  ~ImgOperation() {
    if (state_) --state_->depth;
  }
  ImgOperation(const ImgOperation&) = delete;
  ImgOperation& operator=(const ImgOperation&) = delete;

  // False on a thread without a state: the operation does nothing and
  // returns its failure.
  bool Ready() const { return state_ != nullptr; }

  // False when the installed callback asks to stop.
  bool Continue(int32_t done, int32_t total) const {
    return !state_ || state_->depth != 1 || !state_->callback || state_->callback(done, total) != 0;
  }

 private:
  ImgThreadState* state_;
};
