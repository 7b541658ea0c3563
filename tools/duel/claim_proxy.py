#!/usr/bin/env python3
"""A relay for one client's game connection that lies about the battle in the client's name: --after
seconds after the server's first battle tick to the client, it sends the server a battle-end report
claiming a win with three crowns, as a client that alters its own report would. The battle has not
ended then, so the server's replay cannot confirm the claim. The client's own frames are relayed
whole, so the claim goes between two of them; everything else passes unchanged. The claim is logged
as one JSON object a line, with the wall clock in milliseconds.

usage: claim_proxy.py --listen PORT --target PORT --log FILE [--after S]
"""
import argparse
import asyncio
import json
import time

TIME_PACKET = 3
BATTLE_END = 10
CLAIM = {"result": 0, "gameMode": 0, "gainedCrowns": 3, "lostCrowns": 0}  # a win, online


def le32(value):
    return value.to_bytes(4, "little", signed=True)


def split_frames(buffer):
    """The whole frames at the front of buffer (each with its length), and what is left."""
    frames = []
    while len(buffer) >= 8:
        length = int.from_bytes(buffer[:4], "little", signed=True)
        if length < 4 or len(buffer) < 4 + length:
            break
        frames.append(buffer[: 4 + length])
        buffer = buffer[4 + length :]
    return frames, buffer


def claim_frame(client_id):
    """A request frame as the client writes one: route, client id, then the body as a string."""
    body = json.dumps(CLAIM, separators=(",", ":")).encode()
    payload = le32(BATTLE_END) + le32(client_id) + le32(len(body)) + body
    return le32(len(payload)) + payload


class Relay:
    def __init__(self, args):
        self.args = args
        self.log = open(args.log, "a", buffering=1)
        self.client_id = None
        self.claimed = False

    def note(self, **fields):
        fields["ms"] = int(time.time() * 1000)
        self.log.write(json.dumps(fields) + "\n")

    async def client_to_server(self, reader, writer):
        pending = b""
        while data := await reader.read(65536):
            frames, pending = split_frames(pending + data)
            for frame in frames:
                self.client_id = int.from_bytes(frame[8:12], "little", signed=True)
                writer.write(frame)
            await writer.drain()

    async def server_to_client(self, reader, writer, server_writer):
        pending = b""
        while data := await reader.read(65536):
            writer.write(data)
            await writer.drain()
            if self.claimed:
                continue
            frames, pending = split_frames(pending + data)
            if any(int.from_bytes(f[4:8], "little", signed=True) == TIME_PACKET for f in frames):
                self.claimed = True
                asyncio.get_running_loop().create_task(self.claim(server_writer))

    async def claim(self, server_writer):
        await asyncio.sleep(self.args.after)
        # Written at once: the client's frames go out whole, so this lands between two of them.
        server_writer.write(claim_frame(self.client_id or 0))
        await server_writer.drain()
        self.note(claimed=CLAIM, client=self.client_id)

    async def handle(self, client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", self.args.target)
        except OSError:
            client_writer.close()
            return
        try:
            await asyncio.gather(self.client_to_server(client_reader, server_writer),
                                 self.server_to_client(server_reader, client_writer, server_writer))
        except (ConnectionError, asyncio.IncompleteReadError):
            pass
        finally:
            for w in (client_writer, server_writer):
                w.close()

    async def run(self):
        server = await asyncio.start_server(self.handle, "127.0.0.1", self.args.listen)
        async with server:
            await server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", type=int, required=True)
    parser.add_argument("--target", type=int, required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--after", type=float, default=20.0)
    args = parser.parse_args()
    try:
        asyncio.run(Relay(args).run())
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
