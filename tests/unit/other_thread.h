// Runs a piece of a test on a thread of its own and waits for it: the
// per-thread state of the image library must not leak between threads. The
// Windows build has no std::thread (its run-time keeps to Win32 threads, so
// that the product imports nothing newer than Windows 95 has).
#pragma once
#include <functional>

void RunOnOtherThread(const std::function<void()>& work);
