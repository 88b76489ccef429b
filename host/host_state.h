// Process-wide state of the screen-saver host. A saver process has one saver
// window, so the host keeps one instance of this.
#pragma once
#include <windows.h>
#include <imm.h>

#include "host/close_rules.h"

using VerifyScreenSavePwdFn = BOOL(WINAPI*)(HWND);
using ImmAssociateContextFn = HIMC(WINAPI*)(HWND, HIMC);

// The private message that asks the saver window to run the password verifier.
constexpr UINT SaverVerifyMessage = 0x8000;

constexpr char kSaverClassName[] = "WindowsScreenSaverClass";

struct HostState {
  HINSTANCE instance = nullptr;
  bool windows95 = false;  // password features exist only on the 95 family
  HWND mainWindow = nullptr;
  bool preview = false;
  bool SaverShutdown = false;   // closing: input goes to the platform default
  bool SaverVerifying = false;  // a password dialog is up
  POINT reference = {0, 0};     // pointer position the mouse rule measures from
  DWORD lastVerification = kNoVerification;
  HMODULE passwordModule = nullptr;
  VerifyScreenSavePwdFn verifier = nullptr;
  UINT autoPlayMessage = 0;
  ImmAssociateContextFn immAssociateContext = nullptr;
  HIMC detachedContext = nullptr;
};

extern HostState gHost;
