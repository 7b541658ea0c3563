#!/usr/bin/env python3
"""A fault-injecting TCP proxy for one client's game connection. It relays the client's frames to
the server and back and, at random moments (from --seed), does one of these to the link:

  delay  every chunk held 50-400 ms for 4-10 s (order kept: TCP never reorders)
  stall  nothing relayed either way for 1-8 s
  drop   both sides closed at once
  lose   the client's next frames swallowed for 1-3 s (its orders never reach the server, as when
         a link dies with data in flight), then both sides closed
  cut    the next server frame sent half, then both sides closed

Loss, reordering and duplication of packets below TCP reach the game only as delay; what the game
can see of a lost packet is a link that dies with data in flight, which `lose` and `cut` are.
Each fault and each return of the link (a new connection after a close, or the end of a stall or
delay) is logged, one JSON object a line, with the wall clock in milliseconds, so that a test can
measure how long the client takes to be live again.

usage: fault_proxy.py --listen PORT --target PORT --log FILE [--seed N] [--faults N]
                      [--first-after S] [--gap S] [--kinds drop,stall,...]
"""
import argparse
import asyncio
import json
import random
import time

KINDS = ["delay", "stall", "drop", "lose", "cut"]


def now_ms():
    return int(time.time() * 1000)


class Proxy:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.log = open(args.log, "a", buffering=1)
        self.links = []  # (client writer, server writer) of the live link
        self.flowing = asyncio.Event()
        self.flowing.set()
        self.delay = None  # (low, high) seconds per chunk while a delay fault runs
        self.cut_pending = False
        self.swallow = False
        self.down_since = None  # when a fault closed the link

    def note(self, **fields):
        fields["ms"] = now_ms()
        self.log.write(json.dumps(fields) + "\n")

    async def pump(self, reader, writer, from_server):
        pending = b""
        try:
            while True:
                data = await reader.read(65536)
                if not data:
                    break
                await self.flowing.wait()
                if self.delay:
                    await asyncio.sleep(self.rng.uniform(*self.delay))
                if not from_server and self.swallow:
                    continue
                if from_server and self.cut_pending:
                    pending += data
                    if len(pending) >= 8:
                        length = int.from_bytes(pending[:4], "little", signed=True)
                        if length > 4:
                            self.cut_pending = False
                            writer.write(pending[: 4 + length // 2])  # half a frame
                            await writer.drain()
                            self.note(fault="cut", bytes=4 + length // 2)
                            self.close_links()
                            return
                    continue
                if pending:
                    data, pending = pending + data, b""
                writer.write(data)
                await writer.drain()
        except (ConnectionError, asyncio.IncompleteReadError):
            pass
        finally:
            try:
                writer.close()
            except Exception:
                pass

    def close_links(self):
        for client, server in self.links:
            for w in (client, server):
                try:
                    w.transport.abort()
                except Exception:
                    pass
        self.links = []
        self.down_since = now_ms()

    async def handle(self, client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", self.args.target)
        except OSError:
            client_writer.close()
            return
        self.links.append((client_writer, server_writer))
        if self.down_since is not None:
            self.note(event="returned", after=now_ms() - self.down_since)
            self.down_since = None
        else:
            self.note(event="connected")
        await asyncio.gather(self.pump(client_reader, server_writer, False),
                             self.pump(server_reader, client_writer, True))

    async def faults(self):
        kinds = self.args.kinds.split(",")
        await asyncio.sleep(self.args.first_after + self.rng.uniform(0, self.args.gap))
        left = self.args.faults
        while left > 0:
            if not self.links:
                await asyncio.sleep(0.5)
                continue
            left -= 1
            kind = self.rng.choice(kinds)
            if kind == "drop":
                self.note(fault="drop")
                self.close_links()
            elif kind == "stall":
                seconds = self.rng.uniform(1, 8)
                self.note(fault="stall", seconds=round(seconds, 3))
                self.flowing.clear()
                await asyncio.sleep(seconds)
                self.flowing.set()
                self.note(event="returned", after=int(seconds * 1000))
            elif kind == "delay":
                seconds = self.rng.uniform(4, 10)
                self.note(fault="delay", seconds=round(seconds, 3))
                self.delay = (0.05, 0.4)
                await asyncio.sleep(seconds)
                self.delay = None
                self.note(event="returned", after=int(seconds * 1000))
            elif kind == "lose":
                seconds = self.rng.uniform(1, 3)
                self.note(fault="lose", seconds=round(seconds, 3))
                self.swallow = True
                await asyncio.sleep(seconds)
                self.swallow = False
                self.close_links()
            else:
                self.cut_pending = True
            await asyncio.sleep(self.args.gap * self.rng.uniform(0.5, 1.5))

    async def run(self):
        server = await asyncio.start_server(self.handle, "127.0.0.1", self.args.listen)
        async with server:
            await asyncio.gather(server.serve_forever(), self.faults())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", type=int, required=True)
    parser.add_argument("--target", type=int, required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--faults", type=int, default=0)
    parser.add_argument("--first-after", type=float, default=25.0)
    parser.add_argument("--gap", type=float, default=15.0)
    parser.add_argument("--kinds", default=",".join(KINDS))
    args = parser.parse_args()
    for kind in args.kinds.split(","):
        if kind not in KINDS:
            parser.error(f"unknown fault kind {kind}")
    try:
        asyncio.run(Proxy(args).run())
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
