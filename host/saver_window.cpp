/*
 * Runs the saver's window. RunSaverWindow sets the shared gHost fields (preview, AutoPlay
 * message), registers the class, creates the window and pumps messages until WM_DESTROY posts the
 * quit. SaverWindowProc filters each message and hands the rest to the saver's ScreenSaverProc,
 * which passes what it leaves to DefaultSaverProc. There the full-screen window posts WM_CLOSE on
 * input, on power events or when it loses activation. gHost.preview must be set before
 * CreateWindowExA, because WM_CREATE already reads it, and gHost.reference holds the pointer
 * position that later mouse moves are measured from.
 */
#include "host/saver_window.h"

#include "host/host_state.h"
#include "host/proc_address.h"
#include "host/password.h"
#include "host/saver_hooks.h"
#include "host/screen_layout.h"

namespace {

void HidePointerUnlessPreview() {
  if (!gHost.preview) SetCursor(nullptr);
}

// Only an IMM32 that is already loaded in the process is used; nothing is loaded here. The
// previous context is kept in gHost so that WM_DESTROY can give it back.
void DetachInputContext(HWND window) {
  HMODULE imm = GetModuleHandleA("IMM32.DLL");
  if (!imm) return;
  gHost.immAssociateContext = ProcAddress<ImmAssociateContextFn>(imm, "ImmAssociateContext");
  if (gHost.immAssociateContext) gHost.detachedContext = gHost.immAssociateContext(window, nullptr);
}

// Restores at most once per detach, because the stored context is cleared after it is given back.
void ReattachInputContext(HWND window) {
  if (gHost.immAssociateContext && gHost.detachedContext) {
    gHost.immAssociateContext(window, gHost.detachedContext);
    gHost.detachedContext = nullptr;
  }
}

// The system uses the low four bits of a WM_SYSCOMMAND code, so they are masked off before
// comparing.
bool IsSwallowedSysCommand(WPARAM command) {
  switch (command & 0xFFF0) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_SCREENSAVE:
      return true;
    default:
      return false;
  }
}

}  // namespace

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      DetachInputContext(window);
      // Sets the starting pointer position that DefaultSaverProc measures later mouse moves
      // against.
      GetCursorPos(&gHost.reference);
      HidePointerUnlessPreview();
      break;
    case WM_DESTROY:
      ReattachInputContext(window);
      PostQuitMessage(0);
      break;
    case WM_SETTEXT:
      // Refused, so the title stays as it was set at creation; RunSaverWindow's lookup of a
      // running saver matches on that title.
      return 0;
    case WM_PAINT:
      // While gHost.SaverShutdown is set, painting goes to DefWindowProcA and never reaches the
      // saver.
      if (gHost.SaverShutdown) return DefWindowProcA(window, message, wParam, lParam);
      HidePointerUnlessPreview();
      break;
    case WM_HELP:
    case WM_CONTEXTMENU:
      // In a preview, help and context-menu requests go to the parent window, with the parent's
      // own handle as wParam, and the saver never sees them.
      if (gHost.preview) {
        HWND parent = GetParent(window);
        if (parent) PostMessageA(parent, message, reinterpret_cast<WPARAM>(parent), lParam);
        return 1;
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // During shutdown, input bypasses both the saver and DefaultSaverProc, so it cannot post
      // another WM_CLOSE.
      if (gHost.SaverShutdown) return DefWindowProcA(window, message, wParam, lParam);
      break;
    case WM_SYSCOMMAND:
      // In full screen, task switching and a further screen-save request are dropped; a preview
      // lets them through.
      if (!gHost.preview && IsSwallowedSysCommand(wParam)) return 0;
      break;
    case WM_TIMER:
      if (gHost.SaverShutdown) return 0;
      // Gives up the rest of the time slice before the saver handles its timer.
      Sleep(0);
      break;
  }
  return ScreenSaverProc(window, message, wParam, lParam);
}

extern "C" LRESULT WINAPI DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto close = [window] { PostMessageA(window, WM_CLOSE, 0, 0); };

  // Closing on input applies only to the full-screen window, and not once shutdown has begun.
  if (!gHost.preview && !gHost.SaverShutdown) {
    // On the Windows 95 family a close is first put to VerifySaverClose. When it refuses, the
    // reference point is reset, so the pointer's present position does not count as movement
    // again.
    if (message == WM_CLOSE && gHost.windows95 && !VerifySaverClose(window)) {
      GetCursorPos(&gHost.reference);
      return 0;
    }
    // Without a verifier the answer is 1.
    if (message == SaverVerifyMessage && gHost.windows95) return gHost.verifier ? gHost.verifier(window) : 1;

    // While SaverVerifying is set, none of these messages close the window.
    if (!gHost.SaverVerifying) {
      switch (message) {
        case WM_SHOWWINDOW:
          if (wParam) SetCursor(nullptr);
          break;
        case WM_ACTIVATEAPP:
          if (!wParam) close();
          break;
        case WM_SETCURSOR:
          SetCursor(nullptr);
          return TRUE;
        case WM_POWER:
          if (wParam == PWR_CRITICALRESUME) close();
          break;
        case WM_POWERBROADCAST:
          close();
          break;
        case WM_MOUSEMOVE: {
          POINT now;
          GetCursorPos(&now);
          // A move closes the window only once PointerMovedFar accepts the distance from the
          // reference; smaller moves leave the reference where it was.
          if (PointerMovedFar(gHost.reference.x, gHost.reference.y, now.x, now.y)) {
            close();
            gHost.reference = now;
          }
          break;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
          close();
          break;
      }
    }
  }

  // The AutoPlay message is registered only on the Windows 95 family, so elsewhere it stays 0 and
  // this never matches. It is handled in a preview too.
  if (gHost.autoPlayMessage != 0 && message == gHost.autoPlayMessage) {
    close();
    // Cancels AutoPlay while a password is in force.
    return gHost.verifier ? 1 : 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool SaverInPreview() { return gHost.preview; }

bool RegisterSaverWindowClass() {
  WNDCLASSA windowClass = {};
  // CS_OWNDC gives each window a device context of its own, which keeps its settings between
  // paints.
  windowClass.style = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = SaverWindowProc;
  windowClass.hInstance = gHost.instance;
  windowClass.hIcon = LoadIconA(gHost.instance, MAKEINTRESOURCEA(100));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kSaverClassName;
  return RegisterClassA(&windowClass) != 0;
}

int RunSaverWindow(HWND parent) {
  RECT area;
  DWORD style;
  DWORD exStyle;
  const char* title;
  // A preview fills its parent's client area, so the rectangle then starts at 0, 0.
  if (parent) {
    GetClientRect(parent, &area);
    gHost.preview = true;
    style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    exStyle = 0;
    title = "Preview";
  } else {
    // Every monitor: the show keeps to the primary one, the rest stay black.
    const ScreenRect screen = ReadScreenLayout().window;
    SetRect(&area, screen.left, screen.top, screen.left + screen.width, screen.top + screen.height);
    // The window is found by class and title together, so a preview, which has another title, does
    // not count. This lookup comes before the password provider is loaded.
    HWND running = FindWindowA(kSaverClassName, "Screen Saver");
    if (running) {
      SetForegroundWindow(running);
      return 0;
    }
    LoadPasswordProvider();
    style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    exStyle = WS_EX_TOPMOST;
    title = "Screen Saver";
  }
  // Set before the window exists, so DefaultSaverProc can match it from the first message.
  gHost.autoPlayMessage = gHost.windows95 ? RegisterWindowMessageA("QueryCancelAutoPlay") : 0;

  if (RegisterSaverWindowClass()) {
    gHost.mainWindow = CreateWindowExA(exStyle, kSaverClassName, title, style, area.left, area.top,
                                       area.right - area.left, area.bottom - area.top, parent, nullptr,
                                       gHost.instance, nullptr);
  }
  int result = -1;
  if (gHost.mainWindow) {
    // The loop ends on WM_QUIT, whose wParam is the 0 posted at WM_DESTROY, or when GetMessageA
    // fails with -1.
    if (!gHost.preview) SetForegroundWindow(gHost.mainWindow);
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    result = static_cast<int>(message.wParam);
  }
  UnloadPasswordProvider();
  return result;
}
