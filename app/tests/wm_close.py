#!/usr/bin/env python3
"""Asks a top-level window to close as a window manager does when its title bar's close
button is pressed: the WM_PROTOCOLS client message with WM_DELETE_WINDOW is sent to
the window. Only the X library is used (through ctypes, as wm_ping.py binds it), so no
window manager runs.

Usage: wm_close.py WINDOW_ID   (the display is the one DISPLAY names)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wm_ping import open_display, send_protocol  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    window = int(sys.argv[1], 0)
    x11, display = open_display("wm_close.py")
    delete = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    # The second word is the time stamp: CurrentTime.
    if not send_protocol(x11, display, window, [delete, 0]):
        sys.exit("wm_close.py: the message could not be sent")
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
