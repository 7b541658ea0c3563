#!/usr/bin/env python3
"""Moves the clock of the journey's server and client forward (both read the same shift file).
usage: advance_clock.py SHIFT_FILE SECONDS"""
import os
import sys

path, seconds = sys.argv[1], int(sys.argv[2])
try:
    shift = int(open(path).read().strip() or 0)
except FileNotFoundError:
    shift = 0
temporary = path + ".tmp"
with open(temporary, "w") as out:
    out.write(f"{shift + seconds}\n")
os.replace(temporary, path)
print(f"journey: the clock is {shift + seconds} s ahead", flush=True)
