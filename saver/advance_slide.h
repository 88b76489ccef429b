// The slide change, shared by the slide timer, a key and a click, and the
// way back through the slides shown.
#pragma once

// Redoes the oldest change undone, if any; otherwise picks the next
// picture, prepares it, wipes the screen when asked to (not
// before the first slide) and reveals it. A picture that yields no bitmap
// changes nothing on screen. With "prefetch" the picture was picked and
// prepared on the worker after the last reveal: it is revealed at once, or
// as soon as the worker has it. True when the change has ended; false while
// it waits for the worker, which then arms the slide timer itself.
bool AdvanceSlide();

// Left or Page Up ("keys"): the change that brought on the newest slide in
// force is undone, its monitor showing again what it showed before (the
// picture prepared anew). Once changes are undone, AdvanceSlide redoes them
// before it picks new pictures.
void StepBackSlide();

// kPrefetchDone: takes the worker's slide and reveals it when a change waits
// for it; after a file that failed, hands the worker the next pick at once.
void PrefetchDone();

// Arms the slide timer for the next change, unless slides advance by input
// or the show has ended.
void ArmSlideTimer();
