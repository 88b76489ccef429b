// The two one-message pumps through which the decoder and the effects keep
// the saver window responsive, and the quit flag that they set.
#pragma once
#include <cstdint>

// 1 once a pump has found the quit message waiting; never cleared.
extern int32_t QuitFlag;
// QuitFlag as a stop check for slide preparation on the window's thread.
bool QuitSeen();

// For the effects: dispatches at most one waiting message. Returns 1, and
// sets QuitFlag, when the first waiting message is the quit message, which
// stays queued; 0 when the queue was empty or one message was dispatched.
int32_t PumpMessage();

// The effects' pause between their drawing steps. It ends early once input
// (a key or the mouse) or a close waits, so that the effect's next message
// check finds it at once; anything else waits for the pause to end.
void EffectPause(int32_t ms);

// For the image library's progress reports: the same pump with the opposite
// sense. 1 goes on; 0 stops the operation, when the quit message waits or
// when the message just dispatched destroyed the saver window.
int32_t DecodeProgress(int32_t done, int32_t total);
