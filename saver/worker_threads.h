// The saver's worker threads (the catalogue's and prefetch's), counted while
// they run. A show that ends lets go of a worker held up by a file that does
// not answer (a network share) after a short wait; the host then ends the
// process without its exit handlers, which could wait for ever on a lock
// that worker holds (a file's, the heap's).
#pragma once
#include <windows.h>

// Starts `body` on a worker thread of its own and counts it until the
// thread's end; false when no thread can be had.
bool StartWorkerThread(unsigned(__stdcall* body)(void*), void* parameter, HANDLE* thread);

// Whether a worker thread still runs.
bool SaverWorkersRunning();
