#!/usr/bin/env python3
"""Pings a top-level window as a window manager does (the WM_PROTOCOLS client message
with _NET_WM_PING) and waits for its answer on the root window.

The program answers from its event loop, once what it was doing when the ping came
(a typed command, a click) has returned, and the answer travels on its connection
after every request it made before, which the X server carries out in order. So when
the answer is here, the server has done every drawing the program sent before it:
a screenshot taken now shows it. Only the X library is used (through ctypes), so no
window manager runs.

Usage: wm_ping.py WINDOW_ID [SECONDS]   (the display is the one DISPLAY names; at most
SECONDS, default 30, are waited; status 1 if no answer came)
"""
import ctypes
import ctypes.util
import os
import select
import sys
import time

CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

# The X library binding and the sending of a WM_PROTOCOLS message below serve
# wm_close.py too.


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    # An XEvent is 24 longs whatever it holds.
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def open_display(tool):
    """The X library, its routines typed, and the display DISPLAY names; the tool's
    name goes into the message when the display cannot be opened."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit(tool + ": cannot open the display")
    return x11, display


def send_protocol(x11, display, window, data):
    """Sends the window the WM_PROTOCOLS client message with the data words (the
    protocol's atom first) and flushes it; False when it could not be sent."""
    event = Event()
    event.client.type = CLIENT_MESSAGE
    event.client.send_event = 1
    event.client.display = display
    event.client.window = window
    event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    for k, word in enumerate(data):
        event.client.data[k] = word
    if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
        return False
    x11.XFlush(display)
    return True


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    window = int(sys.argv[1], 0)
    seconds = float(sys.argv[2]) if len(sys.argv) == 3 else 30.0
    x11, display = open_display("wm_ping.py")
    root = x11.XDefaultRootWindow(display)
    protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    ping = x11.XInternAtom(display, b"_NET_WM_PING", 0)
    # The answer is sent to the root window, to the clients that listen to its own
    # structure or its children's (toolkits choose the one or the other).
    x11.XSelectInput(display, root, STRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_NOTIFY_MASK)
    # The ping's time stamp tells this ping's answer from any other's.
    stamp = (os.getpid() << 12 ^ time.monotonic_ns() >> 20) & 0x7FFFFFFF
    if not send_protocol(x11, display, window, [ping, stamp, window]):
        sys.exit("wm_ping.py: the ping could not be sent")
    end = time.monotonic() + seconds
    answered = False
    while not answered:
        if x11.XPending(display) == 0:
            left = end - time.monotonic()
            if left <= 0:
                break
            select.select([x11.XConnectionNumber(display)], [], [], left)
            continue
        got = Event()
        x11.XNextEvent(display, ctypes.byref(got))
        c = got.client
        answered = (got.type == CLIENT_MESSAGE and c.message_type == protocols and c.data[0] == ping
                    and c.data[1] == stamp and c.data[2] == window)
    x11.XCloseDisplay(display)
    if not answered:
        print("wm_ping.py: window 0x%x did not answer the ping within %g seconds" % (window, seconds))
        sys.exit(1)


if __name__ == "__main__":
    main()
