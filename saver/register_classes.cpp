// The host calls this hook before the configuration dialog; the saver's
// dialogs use only standard controls, so there is nothing to register.
#include "host/saver_hooks.h"

extern "C" BOOL WINAPI RegisterSaverClasses(HINSTANCE) { return TRUE; }
