/*
 * Lets the window tests act on and look at an X server from outside the engine. Each call opens a
 * connection of its own and closes it again, and throws if the server can't be reached. Xlib's
 * error handler belongs to the whole process, so it is replaced only for the length of a call and
 * then put back.
 */
#include "engine/window/x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace test {

void AskWindowToClose(const std::string& display, unsigned long window) {
  Display* server = XOpenDisplay(display.c_str());
  if (!server) throw std::runtime_error("cannot reach the display " + display);
  // The window may have closed since it was found, which Xlib would take for a fatal error.
  const XErrorHandler outer = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XEvent event{};
  event.xclient = {.type = ClientMessage,
                   .window = window,
                   .message_type = XInternAtom(server, "WM_PROTOCOLS", False),
                   .format = 32};
  // With WM_PROTOCOLS as the message type, the first data item names the protocol; this one asks
  // the program to close its own window, where XDestroyWindow would take it away unasked.
  event.xclient.data.l[0] = XInternAtom(server, "WM_DELETE_WINDOW", False);
  XSendEvent(server, window, False, NoEventMask, &event);
  // Closing sends the queued event and waits for the server's answers, so an error about a
  // vanished window still meets the quiet handler. Restore the outer one only afterwards.
  XCloseDisplay(server);
  XSetErrorHandler(outer);
}

std::optional<uint32_t> ReadPixel(const std::string& display, unsigned long window, int x, int y) {
  Display* server = XOpenDisplay(display.c_str());
  if (!server) throw std::runtime_error("cannot reach the display " + display);
  const XErrorHandler outer = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  std::optional<uint32_t> colour;
  // A failed request gives null once the handler has swallowed the error, and the result stays
  // empty.
  if (XImage* image = XGetImage(server, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
    colour = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
  }
  XCloseDisplay(server);
  XSetErrorHandler(outer);
  return colour;
}

std::optional<uint32_t> ReadScreenPixel(const std::string& display, int screen, int x, int y) {
  Display* server = XOpenDisplay(display.c_str());
  if (!server) throw std::runtime_error("cannot reach the display " + display);
  // A root window's id is the server's own and outlives this connection, so ReadPixel can use it
  // over another. 0 marks a screen the server does not have.
  const unsigned long root = screen < ScreenCount(server) ? RootWindow(server, screen) : 0;
  XCloseDisplay(server);
  if (!root) return std::nullopt;
  return ReadPixel(display, root, x, y);
}

}  // namespace test
