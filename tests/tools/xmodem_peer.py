#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The far end of an XMODEM transfer through python3-xmodem, on its standard input and output
# (a pseudo-terminal's master): "send MODE FILE" or "recv MODE FILE", MODE xmodem or xmodem1k.
# Exits 0 when the transfer succeeded.
import os
import select
import sys

from xmodem import XMODEM

fd_in, fd_out = sys.stdin.fileno(), sys.stdout.fileno()
os.set_blocking(fd_in, True)


def getc(size, timeout=1):
    data = b""
    while len(data) < size:
        ready, _, _ = select.select([fd_in], [], [], timeout)
        if not ready:
            return data or None
        chunk = os.read(fd_in, size - len(data))
        if not chunk:
            return data or None
        data += chunk
    return data


def putc(data, timeout=1):
    os.write(fd_out, data)
    return len(data)


action, mode, path = sys.argv[1:4]
modem = XMODEM(getc, putc, mode=mode)
if action == "send":
    with open(path, "rb") as stream:
        ok = modem.send(stream, retry=10, timeout=10, quiet=True)
else:
    with open(path, "wb") as stream:
        ok = modem.recv(stream, crc_mode=1, retry=10, timeout=10, quiet=True) is not None
sys.exit(0 if ok else 1)
