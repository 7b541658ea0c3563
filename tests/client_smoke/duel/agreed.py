#!/usr/bin/env python3
"""The verdict on one two-client battle: both clients reported one battle end with opposite
results and mirrored crowns, each hashed every tick it ran, their state hashes are equal at every
tick both ran, the server's
replay of each client's stream agrees with them, the server settled the reports as they were (no
replay had to decide), the trophies moved for the winner and
the loser, and every order a client sent reached the battle (relayed back to it).
With --rejoin, each return of a proxied link is followed by the client's next live mark within
the limit. Prints one line of figures.
usage: agreed.py WORK ACCOUNT_A ACCOUNT_B TROPHIES_A TROPHIES_B [--rejoin LIMIT_MS]"""
import json
import re
import sys

work, account_a, account_b = sys.argv[1:4]
before = [int(sys.argv[4]), int(sys.argv[5])]
rejoin_limit = int(sys.argv[7]) if len(sys.argv) > 7 and sys.argv[6] == "--rejoin" else None


def fail(why):
    sys.exit(why)


claims, hashes, sent, relayed = [], [], [], []
for side in "ab":
    err = open(f"{work}/{side}.err", errors="replace").read()
    out = open(f"{work}/{side}.out", errors="replace").read()
    if not re.search(r'SEND: StartBattle\{"deckId":\d+,"mode":0\}', err):
        fail(f"client {side} asked for no online battle")
    ends = re.findall(r'SEND: BattleEnd\{"result":(\d+),"gameMode":(\d+),"gainedCrowns":(\d+),"lostCrowns":(\d+)\}', err)
    if len(ends) != 1:
        fail(f"client {side} reported {len(ends)} battle ends")
    claims.append(tuple(int(x) for x in ends[0]))
    hashes.append(dict(re.findall(r"^autoplay: hash (\d+) ([0-9a-f]+)$", out, re.M)))
    orders = re.findall(r"^autoplay: orders (\d+) unconfirmed (\d+)$", out, re.M)
    if len(orders) != 1:
        fail(f"client {side} did not say what became of its orders")
    sent.append(int(orders[0][0]))
    relayed.append(int(orders[0][0]) - int(orders[0][1]))
(ra, _, ga, la), (rb, _, gb, lb) = claims
if {ra, rb} != {0, 1} or ga != lb or la != gb:
    fail(f"the clients disagree: a {claims[0]}, b {claims[1]}")
# Each client hashes every tick it runs, so its tick times step evenly from the battle's first
# tick; one client may stop a few ticks short when the server's result ends its battle first.
for side, hashed in zip("ab", hashes):
    times = sorted(int(t) for t in hashed)
    steps = sorted({b - a for a, b in zip(times, times[1:])})
    if len(steps) > 1:
        fail(f"client {side} left ticks unhashed (tick steps {steps} ms)")
if min(hashes[0], key=int, default=None) != min(hashes[1], key=int, default=None):
    fail("the clients' first hashed ticks differ")
common = sorted(set(hashes[0]) & set(hashes[1]), key=int)
if len(common) < 100:
    fail(f"only {len(common)} ticks hashed by both clients")
for tick in common:
    if hashes[0][tick] != hashes[1][tick]:
        fail(f"the clients' states differ from tick time {tick} ms")
for side, s, r in zip("ab", sent, relayed):
    if not s:
        fail(f"client {side} sent no order")
    if s != r:
        fail(f"{s - r} of the {s} orders of client {side} never came back from the server")
log = open(f"{work}/server.log", errors="replace").read()
for sign in ("disagree", "settled by the server's replay", "cannot decide"):
    if sign in log:
        fail(f"the server had to decide the battle ({sign})")
if "the server's replay agrees with both reports" not in log:
    fail("the server's replay of the two streams does not agree with the reports")
results = [int(r) for r in re.findall(r"Battle \w+: client \d+ result (\d+)", log)]
if sorted(results) != [0, 1]:
    fail(f"the server settled {results}")
after = [json.load(open(p))["profile"]["trophy"] for p in (account_a, account_b)]
gain = [a - b for a, b in zip(after, before)]
winner = 0 if ra == 0 else 1
if gain[winner] <= 0 or gain[1 - winner] > 0:
    fail(f"trophies moved {gain} for a winner on side {'ab'[winner]}")
figures = f"agreed: a {claims[0]}, b {claims[1]}, trophies {gain}, ticks compared {len(common)}, " \
          f"orders {sent[0]}+{sent[1]}"

if rejoin_limit is not None:
    rejoins, caught, faults = [], [], []
    for side in "ab":
        events = [json.loads(line) for line in open(f"{work}/proxy_{side}.log")]
        faults += [e["fault"] for e in events if "fault" in e]
        out = open(f"{work}/{side}.out", errors="replace").read()
        marks = [(float(t), kind) for kind, t in re.findall(r"^autoplay: (gap|tick|live|stale) (\d+)$", out, re.M)]

        def last_before(back, kinds):
            state = None
            for t, kind in marks:
                if t <= back and kind in kinds:
                    state = kind
            return state

        def next_after(back, kind):
            return next((t for t, k in marks if k == kind and t > back), None)

        for e in events:
            if e.get("event") != "returned":
                continue
            back = e["ms"]
            if next_after(back, "live") is None and next_after(back, "tick") is None:
                continue  # the battle ended while the link was away
            tick = next_after(back, "tick")
            rejoins.append(int(tick - back) if last_before(back, ("gap", "tick")) == "gap" and tick else 0)
            live = next_after(back, "live")
            caught.append(int(live - back) if last_before(back, ("live", "stale")) == "stale" and live else 0)
    figures += f"; faults {','.join(faults) or 'none'}; first tick ms {json.dumps(rejoins)}; " \
               f"caught up ms {json.dumps(caught)}"
    if any(r > rejoin_limit for r in rejoins):
        print(figures)
        fail(f"a client had no tick within {rejoin_limit} ms of its link returning")
print(figures)
