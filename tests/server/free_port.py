#!/usr/bin/env python3
"""Prints a loopback port that is free now, for a program that can only be told a port (not
asked to pick one): PostgreSQL, Redis, HAProxy.

The port comes from below the kernel's ephemeral range. A port from inside that range (what a
bind to port 0 hands out) is the one pool every server started on port 0 and every outgoing
connection draws from: on a loaded test machine it can be taken again between this check and
the program's own bind. Below the range only another caller of this script could take it.
"""
import random
import socket


def ephemeral_low():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return 32768


def free(port):
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            return False
        return True


def main():
    low, high = 10000, ephemeral_low()
    if high - low >= 1000:
        for _ in range(200):
            port = random.randrange(low, high)
            if free(port):
                print(port)
                return
    with socket.socket() as s:  # no room below the range: the kernel's pick
        s.bind(("127.0.0.1", 0))
        print(s.getsockname()[1])


if __name__ == "__main__":
    main()
