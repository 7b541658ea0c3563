#!/usr/bin/env python3
"""A hostile game server on loopback, for measuring what the client does under a flood.

It accepts one client, sends the Welcome, then for --seconds floods it as fast as the socket takes:

  ticks      time frames (24 bytes each), the densest stream of frames there is
  big        8 MiB frames on a route the client does not use
  login      the login reply (the shipped configuration and record, about 0.3 MB) again and again

and then closes. It prints how many bytes the client took. Start the client against it:

  tools/net/hostile_server.py --mode ticks --port 57999 --seconds 10 &
  /usr/bin/time -f '%M KB peak' build/client/main/corsalis --headless --frames 900 \
      --server 127.0.0.1 --port 57999 --data-dir "$(mktemp -d)"

Loopback only; every loop ends with --seconds.
"""
import argparse
import json
import pathlib
import socket
import struct
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
WELCOME, TIME, LOGIN, UNUSED = 1, 3, 5, 44


def response(route, body, status=0, frame_id=0):
    data = body.encode()
    payload = struct.pack("<ii", route, status) + struct.pack("<i", len(data)) + data + struct.pack("<i", frame_id)
    return struct.pack("<i", len(payload)) + payload


def tick(t):
    payload = struct.pack("<ii", TIME, 0) + struct.pack("<d", t) + struct.pack("<i", 0)
    return struct.pack("<i", len(payload)) + payload


def login_reply():
    defaults = ROOT / "assets" / "CacheDefaultValues"
    read = lambda name: json.loads((defaults / (name + ".json")).read_text())
    reply = {
        "status": 0,
        "playerProfile": read("OurProfile"),
        "gameConfig": {
            "gameParam": read("GameParam"),
            "StoreConfig": read("ShopConfig"),
            "TutorialSteps": read("TutorialSteps"),
            "Offers": read("OffersConfig"),
        },
    }
    return response(LOGIN, json.dumps(reply, separators=(",", ":")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--mode", choices=["ticks", "big", "login"], required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()

    if args.mode == "ticks":
        block = b"".join(tick(120.0 * i) for i in range(4096))
    elif args.mode == "big":
        block = response(UNUSED, "x" * (8 * 1024 * 1024 - 64))
    else:
        block = login_reply()

    listener = socket.create_server(("127.0.0.1", args.port))
    listener.settimeout(30)
    client, _ = listener.accept()
    client.sendall(response(WELCOME, "", frame_id=1))
    client.settimeout(0.5)
    sent = 0
    view, at = memoryview(block), 0  # the block repeats whole, so frames stay aligned
    end = time.monotonic() + args.seconds
    while time.monotonic() < end:
        try:
            n = client.send(view[at:])
            at = (at + n) % len(block)
            sent += n
        except socket.timeout:
            continue  # the client stopped reading: its buffers are full
        except OSError:
            break
    client.close()
    listener.close()
    print(f"{args.mode}: the client took {sent / 1e6:.1f} MB in {args.seconds:.0f} s")


if __name__ == "__main__":
    main()
