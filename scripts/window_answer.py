#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures how fast a program's event loop answers on X11: the program must own the clipboard;
every interval this asks it for the clipboard's formats (TARGETS) and times the answer, which
only the program's event loop gives. Prints the worst answer of every period, then a summary.
Usage: window_answer.py SECONDS [INTERVAL_MS [PERIOD_S]]"""
import ctypes
import select
import sys
import time

SELECTION_NOTIFY = 31
NO_ANSWER_MS = 5000.0


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def xlib():
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XInternAtom.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XGetSelectionOwner.restype = ctypes.c_ulong
    for name in ("XDefaultRootWindow", "XConnectionNumber", "XPending", "XFlush"):
        getattr(x, name).argtypes = [ctypes.c_void_p]
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
        [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
    x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
    x.XDeleteProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    return x


def main():
    seconds = float(sys.argv[1])
    interval = (float(sys.argv[2]) if len(sys.argv) > 2 else 100) / 1000
    period = float(sys.argv[3]) if len(sys.argv) > 3 else 10

    x = xlib()
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("window_answer: cannot open the display")
    requestor = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    clipboard = x.XInternAtom(display, b"CLIPBOARD", 0)
    targets = x.XInternAtom(display, b"TARGETS", 0)
    answer = x.XInternAtom(display, b"WINDOW_ANSWER", 0)
    if not x.XGetSelectionOwner(display, clipboard):
        sys.exit("window_answer: nobody owns the clipboard")
    connection = x.XConnectionNumber(display)

    answers, period_worst, period_start = [], 0.0, time.monotonic()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        sent = time.monotonic()
        x.XConvertSelection(display, clipboard, targets, answer, requestor, 0)
        x.XFlush(display)
        answered = None
        while answered is None and (time.monotonic() - sent) * 1000 < NO_ANSWER_MS:
            if not x.XPending(display):
                select.select([connection], [], [], 0.05)
                continue
            event = Event()
            x.XNextEvent(display, ctypes.byref(event))
            if event.type == SELECTION_NOTIFY:
                answered = (time.monotonic() - sent) * 1000
        x.XDeleteProperty(display, requestor, answer)
        answers.append(answered if answered is not None else NO_ANSWER_MS)
        period_worst = max(period_worst, answers[-1])
        if time.monotonic() - period_start >= period:
            print(f"answer worst {period_worst:.1f} ms", flush=True)
            period_worst, period_start = 0.0, time.monotonic()
        time.sleep(interval)
    answers.sort()
    median = answers[len(answers) // 2] if answers else 0.0
    late = sum(a > 50 for a in answers)
    lost = sum(a >= NO_ANSWER_MS for a in answers)
    print(f"answers {len(answers)}, median {median:.1f} ms, worst {max(answers, default=0):.1f} ms, "
          f"over 50 ms {late}, none {lost}", flush=True)


if __name__ == "__main__":
    main()
