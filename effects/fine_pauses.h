// The effects pause with Sleep of 1 to 70 ms. On Windows NT and later the
// scheduler's tick is 15.6 ms unless a program asks for 1 ms timing, and a
// Sleep(1) would wait a whole tick; the saver's window and the effects
// dialog ask for it while they show effects and give it back when they end.
#pragma once

// Asks for 1 ms timing; true when granted. Each true is matched by one
// EndFinePauses.
bool BeginFinePauses();
void EndFinePauses();
