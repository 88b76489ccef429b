#include "host/exception_guard.h"

#include <windows.h>

#include <csetjmp>

namespace {

// An x86 exception registration record; GCC has no __try, so the guard links
// its own record into the thread's handler chain at fs:[0].
struct Registration {
  Registration* previous;
  void* handler;
};

jmp_buf gFaultReturn;
void (*gAfterFault)() = nullptr;

extern "C" EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* record, void*, CONTEXT* context, void*) {
  if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
  EXCEPTION_POINTERS pointers = {record, context};
  UnhandledExceptionFilter(&pointers);
  if (gAfterFault) gAfterFault();
  // longjmp unwinds the handler chain back to the guard's own record.
  longjmp(gFaultReturn, 1);
}

Registration* HeadOfChain() {
  Registration* head;
  __asm__ __volatile__("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetHeadOfChain(Registration* head) { __asm__ __volatile__("movl %0, %%fs:0" : : "r"(head) : "memory"); }

}  // namespace

int RunGuarded(GuardedCall call, const char* args, int faultResult, void (*afterFault)()) {
  Registration registration = {HeadOfChain(), reinterpret_cast<void*>(GuardHandler)};
  SetHeadOfChain(&registration);
  gAfterFault = afterFault;
  volatile int result = faultResult;
  if (setjmp(gFaultReturn) == 0) result = call(args);
  SetHeadOfChain(registration.previous);
  return result;
}
