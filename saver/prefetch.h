// The next slide prepared on a worker thread while the current one shows
// ("prefetch"): one worker for the show's lifetime, one job at a time. The
// worker opens, decodes, fits and makes the slide's DIB section (or
// quantizes, on palette displays) with a progress callback of its own, which
// stops it once the show ends; the window's thread takes the section (or
// makes the palette display's bitmap) and reveals it.
#pragma once
#include <windows.h>

#include "saver/prepare_slide.h"

// Posted to the target's window when a job has ended.
constexpr UINT kPrefetchDone = WM_APP + 1;

// Hands the path to the worker, starting the worker the first time (where
// none can be had, prepares it on this thread); kPrefetchDone follows either
// way. False when a job is under way.
bool StartPrefetch(const char* path, const SlideTarget& target);
// Whether a job has been started and its result not yet taken.
bool PrefetchBusy();
// After kPrefetchDone: the job's result, now the caller's (empty when the
// file failed).
SlideImage TakePrefetched();
// Stops the job under way, waits for the worker to end and releases what it
// holds. Safe when no worker was ever started.
void EndPrefetch();
