#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A client of a shared port for the tests, through pyserial's serial_for_url (rfc2217://...,
socket://...). Reads one command a line on standard input and prints one line for each:

    send HEX          writes the bytes                        -> "sent"
    read COUNT        reads COUNT bytes (10 s at most)        -> "read HEX"
    set NAME VALUE    sets baudrate, bytesize, stopbits...   -> "set" or "refused REASON"
    quit              closes the port and ends

It prints "open" once the port is open, or "failed REASON" and ends."""
import sys

import serial


def main():
    try:
        port = serial.serial_for_url(sys.argv[1], timeout=10)
    except (serial.SerialException, ValueError, OSError) as error:
        print("failed", error, flush=True)
        return 1
    print("open", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "send":
            port.write(bytes.fromhex(words[1]))
            port.flush()
            print("sent", flush=True)
        elif words[0] == "read":
            print("read", port.read(int(words[1])).hex(), flush=True)
        elif words[0] == "set":
            value = float(words[2]) if words[1] == "stopbits" else int(words[2])
            try:
                setattr(port, words[1], value)
                print("set", flush=True)
            except (serial.SerialException, ValueError) as error:
                print("refused", error, flush=True)
        elif words[0] == "quit":
            break
    port.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
