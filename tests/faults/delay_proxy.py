#!/usr/bin/env python3
"""A slow and jittery link on loopback: a TCP proxy that holds every chunk it reads for a random
time before passing it on, keeping the order of each direction.

    delay_proxy.py --target 127.0.0.1:PORT [--delay-ms 120] [--jitter-ms 80] [--seed N] [--stats FILE]

Prints "listening on 127.0.0.1:PORT" as its first line. Each chunk read from one side is due at
now + delay + a uniform draw in [-jitter, +jitter] (never below zero), and never before the chunk
read ahead of it in the same direction, so a chunk overtakes nothing. Half-closes are passed on
after the chunks before them. On SIGTERM or SIGINT it writes what it did to --stats (one JSON
object: connections, chunks, bytes, the least, mean and most delay each chunk was held) and
ends.
"""
import argparse
import asyncio
import json
import random
import signal
import sys


class Stats:
    def __init__(self):
        self.connections = 0
        self.chunks = 0
        self.bytes = 0
        self.held = []

    def write(self, path):
        held = sorted(self.held)
        figures = {
            "connections": self.connections,
            "chunks": self.chunks,
            "bytes": self.bytes,
            "held_ms_min": round(held[0] * 1000, 1) if held else 0,
            "held_ms_mean": round(sum(held) / len(held) * 1000, 1) if held else 0,
            "held_ms_max": round(held[-1] * 1000, 1) if held else 0,
        }
        with open(path, "w") as out:
            json.dump(figures, out)
            out.write("\n")


async def pipe(reader, writer, args, rng, stats):
    """Reads chunks from one side and writes each to the other when it is due, in order."""
    loop = asyncio.get_running_loop()
    due = asyncio.Queue()

    async def read_side():
        last = 0.0
        try:
            while True:
                chunk = await reader.read(65536)
                now = loop.time()
                hold = max(0.0, (args.delay_ms + rng.uniform(-args.jitter_ms, args.jitter_ms)) / 1000)
                last = max(now + hold, last)
                await due.put((last, now, chunk))
                if not chunk:
                    return
        except (ConnectionError, OSError):
            await due.put((loop.time(), loop.time(), b""))

    async def write_side():
        try:
            while True:
                when, read_at, chunk = await due.get()
                wait = when - loop.time()
                if wait > 0:
                    await asyncio.sleep(wait)
                if not chunk:
                    if writer.can_write_eof():
                        writer.write_eof()
                    return
                stats.chunks += 1
                stats.bytes += len(chunk)
                stats.held.append(loop.time() - read_at)
                writer.write(chunk)
                await writer.drain()
        except (ConnectionError, OSError):
            return

    await asyncio.gather(read_side(), write_side())


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--target", required=True)
    parser.add_argument("--delay-ms", type=float, default=120)
    parser.add_argument("--jitter-ms", type=float, default=80)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--stats", default="")
    args = parser.parse_args()
    host, port = args.target.rsplit(":", 1)
    rng = random.Random(args.seed)
    stats = Stats()

    async def serve(client_reader, client_writer):
        stats.connections += 1
        try:
            server_reader, server_writer = await asyncio.open_connection(host, int(port))
        except OSError:
            client_writer.close()
            return
        try:
            await asyncio.gather(pipe(client_reader, server_writer, args, rng, stats),
                                 pipe(server_reader, client_writer, args, rng, stats))
        finally:
            for w in (client_writer, server_writer):
                w.close()

    server = await asyncio.start_server(serve, "127.0.0.1", 0)
    print(f"listening on 127.0.0.1:{server.sockets[0].getsockname()[1]}", flush=True)
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)
    await stop.wait()
    server.close()
    if args.stats:
        stats.write(args.stats)


if __name__ == "__main__":
    asyncio.run(main())
    sys.exit(0)
