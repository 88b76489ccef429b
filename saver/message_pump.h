// The one-message pump through which the effects keep the window responsive,
// and the quit flag that it sets.
#pragma once
#include <cstdint>

// 1 once a pump has found the quit message waiting; never cleared.
extern int32_t QuitFlag;

// Dispatches at most one waiting message. Returns 1, and sets QuitFlag, when
// the first waiting message is the quit message, which stays queued; 0 when
// the queue was empty or one message was dispatched.
int32_t PumpMessage();
