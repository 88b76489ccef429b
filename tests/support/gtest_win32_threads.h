// GoogleTest on the win32 thread model, whose run-time has no std::mutex:
// GoogleTest's one class built on it, Notification (a thread it starts waits
// for the go-ahead), made of an atomic flag. Without <windows.h>, which the
// sources that include this must still be free to configure. Included before
// every source of GoogleTest and of the tests in the Windows tree.
#pragma once
#ifdef __cplusplus
#include <atomic>

// As <windows.h> declares it.
extern "C" __declspec(dllimport) void __stdcall Sleep(unsigned long milliseconds);

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_ = true; }
  void WaitForNotification() {
    while (!notified_) Sleep(0);
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace internal
}  // namespace testing

#define GTEST_HAS_NOTIFICATION_ 1
#endif
