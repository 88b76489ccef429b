// A structured exception guard for the host: a fault inside the guarded call
// is shown to the platform's unhandled-exception filter and then the call
// returns faultResult instead of taking the process down mid-way.
#pragma once

using GuardedCall = int (*)(const char* args);

int RunGuarded(GuardedCall call, const char* args, int faultResult, void (*afterFault)());
