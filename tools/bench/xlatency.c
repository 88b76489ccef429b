/* Benchmark helper on the X display: times what a user sees of the saver.
 *
 *   xlatency close WINDOW   presses a key (XTest) and prints the
 *                           milliseconds until WINDOW is unmapped
 *   xlatency move WINDOW X Y  the same for a pointer move from where it
 *                           is to X, Y of the root window
 *   xlatency lit            prints the milliseconds from its own start until
 *                           the middle of the screen is no longer black
 *
 * Built by the benchmarks that use it: cc xlatency.c -lX11 -lXtst */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Input to the window: a key, or with move set a pointer move to (x, y). */
static int Close(Display* display, Window window, int move, int x, int y) {
  XSelectInput(display, window, StructureNotifyMask);
  XSync(display, False);
  const KeyCode key = XKeysymToKeycode(display, XK_a);
  const double start = NowMs();
  if (move) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  } else {
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
  }
  XFlush(display);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if ((event.type == UnmapNotify && event.xunmap.window == window) ||
        (event.type == DestroyNotify && event.xdestroywindow.window == window)) {
      printf("%.1f\n", NowMs() - start);
      return 0;
    }
    if (NowMs() - start > 60000) {
      printf("timeout\n");
      return 1;
    }
  }
}

static int Lit(Display* display) {
  const double start = NowMs();
  Window root = DefaultRootWindow(display);
  const int x = DisplayWidth(display, DefaultScreen(display)) / 2;
  const int y = DisplayHeight(display, DefaultScreen(display)) / 2;
  while (NowMs() - start < 600000) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) : 0;
    if (image) XDestroyImage(image);
    if (pixel != BlackPixel(display, DefaultScreen(display))) {
      printf("%.1f\n", NowMs() - start);
      return 0;
    }
    usleep(2000);
  }
  printf("timeout\n");
  return 1;
}

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xlatency: no display\n");
    return 2;
  }
  int status = 2;
  if (argc == 3 && strcmp(argv[1], "close") == 0) {
    status = Close(display, (Window)strtoul(argv[2], NULL, 0), 0, 0, 0);
  } else if (argc == 5 && strcmp(argv[1], "move") == 0) {
    status = Close(display, (Window)strtoul(argv[2], NULL, 0), 1, atoi(argv[3]), atoi(argv[4]));
  } else if (argc == 2 && strcmp(argv[1], "lit") == 0) {
    status = Lit(display);
  } else {
    fprintf(stderr, "usage: xlatency close WINDOW | xlatency move WINDOW X Y | xlatency lit\n");
  }
  XCloseDisplay(display);
  return status;
}
