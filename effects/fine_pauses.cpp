/*
 * Requests, and later returns, a 1 ms system timer period.
 */
#include "effects/fine_pauses.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

constexpr UINT kPeriodMs = 1;

}  // namespace

bool BeginFinePauses() { return timeBeginPeriod(kPeriodMs) == TIMERR_NOERROR; }

void EndFinePauses() { timeEndPeriod(kPeriodMs); }
