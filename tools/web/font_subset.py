#!/usr/bin/env python3
"""Cuts the CJK font down to the glyphs the game can show, for the browser build.

The characters come from the UI text tables (assets/text), every string in the JSON tables
(assets/tables) and the non-ASCII characters of the sources (texts written in code), plus printable
ASCII. The font is the one the desktop build finds through fontconfig (WenQuanYi Micro Hei).

  font_subset.py --font wqy-microhei.ttc --assets assets --sources src --out cjk_subset.ttf

Writes the font and, beside it, <out>.chars (the characters it holds, one line). Exits 1 with one
line when the font cannot be read or a character the game uses has no glyph in it.
"""
import argparse
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings_in(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_in(v)


def files_under(folder, endings):
    for root, _, names in os.walk(folder):
        for n in sorted(names):
            if n.endswith(endings):
                yield os.path.join(root, n)


def game_characters(assets, sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in files_under(os.path.join(assets, "text"), (".txt",)):
        with open(path, encoding="utf-8") as f:
            chars.update(f.read())
    for path in files_under(os.path.join(assets, "tables"), (".json",)):
        with open(path, encoding="utf-8") as f:
            for s in strings_in(json.load(f)):
                chars.update(s)
    for path in files_under(sources, (".cpp", ".hpp")):
        with open(path, encoding="utf-8") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F)
    return {c for c in chars if c.isprintable() and c not in "\u200b\ufeff"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--font", required=True)
    ap.add_argument("--index", type=int, default=0, help="face inside a collection (.ttc)")
    ap.add_argument("--assets", required=True)
    ap.add_argument("--sources", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    try:
        if a.font.lower().endswith((".ttc", ".otc")):
            font = TTCollection(a.font).fonts[a.index]
        else:
            font = TTFont(a.font)
    except Exception as e:  # noqa: BLE001 - one line for any unreadable font
        print(f"font_subset: cannot read {a.font}: {e}", file=sys.stderr)
        return 1
    chars = game_characters(a.assets, a.sources)
    cmap = font.getBestCmap()
    missing = sorted(c for c in chars if ord(c) not in cmap and not c.isspace())
    if missing:
        shown = "".join(missing[:40])
        print(f"font_subset: {len(missing)} characters of the game have no glyph in {a.font}: {shown}",
              file=sys.stderr)
        return 1
    options = subset.Options()
    options.hinting = True
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    font.save(a.out)
    with open(a.out + ".chars", "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)) + "\n")
    print(f"font_subset: {len(chars)} characters, {os.path.getsize(a.out)} bytes in {a.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
