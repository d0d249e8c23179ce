#!/usr/bin/env python3
"""Lays a window of another program over a rectangle of the screen for a while and
takes it away again, as a person drags a window over another and off it: a window
filled with magenta (255, 0, 255), which the window manager neither frames nor moves
(override-redirect), is shown at the rectangle; "covered" is written once the X
server has drawn it; after the seconds it is taken away, and the program ends once
the server has done so. What was under it is then to be painted by its owner: what
its owner does not paint keeps the magenta. Only the X library is used (through
ctypes, as wm_ping.py binds it).

Usage: cover_window.py X Y WIDTH HEIGHT SECONDS   (the display is the one DISPLAY names)
"""
import ctypes
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wm_ping import open_display  # noqa: E402

CW_BACK_PIXEL = 1 << 1
CW_OVERRIDE_REDIRECT = 1 << 9
MAGENTA = 0xFF00FF  # as a pixel of a 24-bit true-colour screen


class SetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    x, y, width, height = (int(v) for v in sys.argv[1:5])
    seconds = float(sys.argv[5])
    x11, display = open_display("cover_window.py")
    x11.XCreateWindow.restype = ctypes.c_ulong
    x11.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p,
                                  ctypes.c_ulong, ctypes.POINTER(SetWindowAttributes)]
    x11.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XUnmapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    attributes = SetWindowAttributes()
    attributes.background_pixel = MAGENTA
    attributes.override_redirect = 1
    # Depth, class and visual copied from the root window (CopyFromParent: 0).
    window = x11.XCreateWindow(display, x11.XDefaultRootWindow(display), x, y, width, height, 0, 0, 0, None,
                               CW_BACK_PIXEL | CW_OVERRIDE_REDIRECT, ctypes.byref(attributes))
    x11.XMapRaised(display, window)
    x11.XSync(display, 0)
    # The server fills a newly shown window with its background before the next request.
    time.sleep(0.2)
    print("covered", flush=True)
    time.sleep(seconds)
    x11.XUnmapWindow(display, window)
    x11.XDestroyWindow(display, window)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
