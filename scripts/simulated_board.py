#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A simulated board on a pseudo-terminal.

Holds the master side of a pseudo-terminal, prints a steady mix of ASCII and GB (code page
936) text lines at a chosen rate, or with --numbers sensor readings as name=value lines to
plot, and echoes every byte it receives. Velmora opens the slave side: start it with
VELMORA_COM1=<slave path>.
"""

import argparse
import itertools
import math
import os
import random
import select
import signal
import sys
import time
import tty

LINES = [
    "Temp=23.5C Hum=41% board ok",
    "温度 23.5 度, 湿度 41%",
    "ADC0=0x3FF ADC1=0x1A2 ADC2=0x000",
    "电机转速 1500 转/分, 状态正常",
    "tick {n}: all channels idle",
    "第 {n} 次采样完成",
]


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rate", type=float, default=2.0,
                        help="text lines per second (0: only echo)")
    parser.add_argument("--link", help="also make this symlink to the slave device")
    parser.add_argument("--numbers", action="store_true",
                        help="print readings to plot (temp, hum, pwm, setpoint) instead of text")
    return parser.parse_args()


def main():
    args = parse_args()
    master, slave = os.openpty()
    # Raw, so the line discipline neither echoes nor rewrites bytes before Velmora opens it.
    # The slave stays open here, so Velmora may close and reopen the port at will.
    tty.setraw(slave)
    os.set_blocking(master, False)
    path = os.ttyname(slave)
    if args.link:
        if os.path.islink(args.link):
            os.unlink(args.link)
        os.symlink(path, args.link)
        path = args.link
    print(f"VELMORA_COM1={path}", flush=True)

    def stop(*_):
        if args.link and os.path.islink(args.link):
            os.unlink(args.link)
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    period = 1.0 / args.rate if args.rate > 0 else None
    counter = itertools.count(1)
    templates = itertools.cycle(LINES)
    started = time.monotonic()
    noise = random.Random(7)

    def reading():
        t = time.monotonic() - started
        temp = 23.5 + 1.5 * math.sin(t / 3) + noise.gauss(0, 0.05)
        hum = 41 + 6 * math.sin(t / 7 + 1)
        pwm = int(50 + 40 * math.sin(t * 1.3))
        setpoint = 30 if (t % 8) < 4 else 20
        return f"temp={temp:.2f}C hum={hum:.1f}% pwm=0x{pwm:02X} setpoint={setpoint}"
    next_line = time.monotonic()
    pending = b""
    while True:
        timeout = None if period is None else max(0.0, next_line - time.monotonic())
        readable, writable, _ = select.select([master], [master] if pending else [], [],
                                              timeout)
        if readable:
            try:
                pending += os.read(master, 4096)  # echo what the program sends
            except BlockingIOError:
                pass
        if writable and pending:
            try:
                written = os.write(master, pending)
                pending = pending[written:]
            except BlockingIOError:
                pass
        if period is not None and time.monotonic() >= next_line:
            n = next(counter)
            text = reading() if args.numbers else next(templates).format(n=n)
            line = text + "\r\n"
            pending += line.encode("gbk")
            next_line += period


if __name__ == "__main__":
    main()
