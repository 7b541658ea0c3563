#!/usr/bin/env python3
"""Draws the offer pictures the loopback server's file port hands out (assets/ImageServer/offers/):
a thumbnail (240 x 140) and a shop banner (900 x 60) per offer of the default catalogue, each a
coloured card with the game's own sprites on it, rasterised by SDL2_image and written as PNG.
usage: make_offer_pictures.py [ASSETS_DIR]   (default: the repository's assets/)"""
import ctypes
import os
import re
import sys

assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
sprites = os.path.join(assets, "Sprites")
out_dir = os.path.join(assets, "ImageServer", "offers")

# name: (background top, background bottom, sprites left to right)
OFFERS = {
    "starter": ("#2f7d6d", "#174a44", ["Chests/Bronze_Closed", "Currency/Gem", "Currency/Coin"]),
    "personal_1": ("#7a3d8f", "#3c1f4a", ["Shop/Coin_Pack_2", "Shop/Offer"]),
    "personal_2": ("#8f5a24", "#4a2c12", ["Shop/Gem_Pack_1", "Shop/Offer"]),
    "event_spring": ("#5f9e3a", "#2d5220", ["Chests/ChestShop_1_Closed", "Shop/Offer"]),
    "event_summer": ("#d08b2c", "#7a4a12", ["Chests/ChestShop_2_Closed", "Currency/Gem"]),
}


def body(name):
    text = open(os.path.join(sprites, name + ".svg")).read()
    if 'viewBox="0 0 128 128"' not in text:
        sys.exit(name + ": not a 128 x 128 sprite")
    return re.sub(r"^.*?<svg[^>]*>|</svg>\s*$", "", text, flags=re.S)


def picture(width, height, offer, banner):
    """The offer's sprites in a row across a thumbnail; on a banner, at its two ends, so that its
    middle stays free for the offer's title."""
    top, bottom, parts = OFFERS[offer]
    side = min(height * 0.7, width * 0.9 / (len(parts) + 0.15 * (len(parts) - 1)))
    gap = side * 0.15
    if banner:
        step = side + gap
        xs = [height * 0.3 + (i // 2) * step if i % 2 == 0 else width - height * 0.3 - side - (i // 2) * step
              for i in range(len(parts))]
    else:
        start = (width - len(parts) * side - (len(parts) - 1) * gap) / 2
        xs = [start + i * (side + gap) for i in range(len(parts))]
    groups = []
    for part, x in zip(parts, xs):
        scale = side / 128
        groups.append(f'<g transform="translate({x:.2f},{(height - side) / 2:.2f}) scale({scale:.4f})">{body(part)}</g>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
            f'<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect x="0" y="0" width="{width}" height="{height}" rx="{height * 0.08:.1f}" fill="url(#bg)"/>'
            + "".join(groups) + "</svg>")


sdl = ctypes.CDLL("libSDL2-2.0.so.0")
image = ctypes.CDLL("libSDL2_image-2.0.so.0")
sdl.SDL_RWFromConstMem.restype = ctypes.c_void_p
sdl.SDL_RWFromConstMem.argtypes = [ctypes.c_char_p, ctypes.c_int]
image.IMG_Load_RW.restype = ctypes.c_void_p
image.IMG_Load_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
image.IMG_SavePNG.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
sdl.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
os.makedirs(out_dir, exist_ok=True)
for offer in OFFERS:
    for suffix, (width, height) in (("thumb", (240, 140)), ("shop", (900, 60))):
        svg = picture(width, height, offer, suffix == "shop").encode()
        surface = image.IMG_Load_RW(sdl.SDL_RWFromConstMem(svg, len(svg)), 1)
        if not surface:
            sys.exit(f"{offer}_{suffix}: the picture does not rasterise")
        path = os.path.join(out_dir, f"{offer}_{suffix}.png")
        temporary = path + ".tmp"
        if image.IMG_SavePNG(ctypes.c_void_p(surface), temporary.encode()) != 0:
            sys.exit(path + ": cannot be written")
        os.replace(temporary, path)
        sdl.SDL_FreeSurface(ctypes.c_void_p(surface))
        print(path)
