#!/usr/bin/env python3
"""Builds the sprite atlas of the game from the Game Icons set.

Steps: fetch the npm package (npm pack) into the output folder unless it is already there, read the
SVG bodies of the listed icons from its icons.json, wrap each in an <svg> with the set's width and
height, render each with rsvg-convert to a white 128x128 silhouette plus a dilated outline version,
pack both into atlas.png (one rsvg-convert pass over an SVG that places the rendered PNGs on a grid)
and write the index atlas.txt and the credit line credits.txt.

Without npm, the network or rsvg-convert the script still exits 0: it prints one warning, writes the
stamp file with the reason and leaves no atlas, so the game draws simple shapes instead.

Output files in --out:
  atlas.png     the packed silhouettes (white on transparent)
  atlas.txt     "name x y w h outline_x outline_y" per icon (pixels, origin top-left)
  credits.txt   one line: set name, author and licence from the package's info.json
  atlas.stamp   "ok <count>" or "unavailable: <reason>" (the build's output file)
"""
import argparse
import base64
import concurrent.futures
import hashlib
import json
import math
import os
import shutil
import subprocess
import sys
import tarfile

PACKAGE = "@iconify-json/game-icons@1.2.4"
TARBALL = "iconify-json-game-icons-1.2.4.tgz"
CELL_PAD = 4          # transparent pixels around each cell (no bleeding with linear filtering)
MARGIN_UNITS = 48     # extra viewBox units around the icon so the outline fits
MAX_WIDTH = 4096      # atlas width limit, pixels
OUTLINE_UNITS = 40    # stroke width of the outline version, viewBox units (half of it shows)


def warn(msg):
    print(f"build_atlas: warning: {msg}", file=sys.stderr)


def read_list(path):
    names = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            n = line.split("#", 1)[0].strip()
            if n and n not in names:
                names.append(n)
    return names


def fetch_package(out_dir, tarball_arg):
    """Returns the path of the package tarball, fetching it with npm when needed."""
    if tarball_arg:
        return tarball_arg if os.path.isfile(tarball_arg) else None
    tgz = os.path.join(out_dir, TARBALL)
    if os.path.isfile(tgz):
        return tgz
    npm = shutil.which("npm")
    if not npm:
        raise RuntimeError("npm is not installed")
    try:
        r = subprocess.run([npm, "pack", PACKAGE, "--fetch-retries=1", "--fetch-timeout=30000"],
                           cwd=out_dir, capture_output=True, text=True, timeout=240)
    except subprocess.TimeoutExpired:
        raise RuntimeError("npm pack timed out")
    if r.returncode != 0 or not os.path.isfile(tgz):
        lines = [l for l in r.stderr.splitlines() if l.strip() and "complete log" not in l]
        raise RuntimeError(f"npm pack {PACKAGE} failed: {(lines or ['no output'])[0].strip()}")
    return tgz


def read_package(tgz):
    with tarfile.open(tgz, "r:gz") as t:
        icons = json.load(t.extractfile("package/icons.json"))
        info = json.load(t.extractfile("package/info.json"))
    return icons, info


def resolve(icons, name):
    """The icon record of a name (aliases followed), with width/height/left/top filled in."""
    table, aliases = icons["icons"], icons.get("aliases", {})
    transforms = {}
    seen = set()
    while name not in table:
        if name not in aliases or name in seen:
            return None
        seen.add(name)
        a = aliases[name]
        for k in ("hFlip", "vFlip", "rotate"):
            if k in a:
                transforms[k] = a[k]
        name = a["parent"]
    rec = dict(table[name])
    rec.setdefault("width", icons.get("width", 16))
    rec.setdefault("height", icons.get("height", 16))
    rec.setdefault("left", icons.get("left", 0))
    rec.setdefault("top", icons.get("top", 0))
    rec.update(transforms)
    return rec


def wrap_svg(rec, size, outline):
    w, h, left, top = rec["width"], rec["height"], rec["left"], rec["top"]
    body = rec["body"]
    tf = []
    cx, cy = left + w / 2, top + h / 2
    if rec.get("rotate"):
        tf.append(f"rotate({90 * int(rec['rotate'])} {cx} {cy})")
    if rec.get("hFlip") or rec.get("vFlip"):
        sx = -1 if rec.get("hFlip") else 1
        sy = -1 if rec.get("vFlip") else 1
        tf.append(f"translate({cx} {cy}) scale({sx} {sy}) translate({-cx} {-cy})")
    m = MARGIN_UNITS
    stroke = (f' stroke="#ffffff" stroke-width="{OUTLINE_UNITS}" stroke-linejoin="round"'
              if outline else "")
    transform = f' transform="{" ".join(tf)}"' if tf else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="{left - m} {top - m} {w + 2 * m} {h + 2 * m}" color="#ffffff">'
            f'<g fill="#ffffff"{stroke}{transform}>{body}</g></svg>')


def render_one(job):
    svg, png = job
    if os.path.isfile(png):
        return png
    tmp_svg = png + ".svg"
    with open(tmp_svg, "w", encoding="utf-8") as f:
        f.write(svg)
    r = subprocess.run(["rsvg-convert", "-f", "png", "-o", png + ".tmp", tmp_svg],
                       capture_output=True, text=True)
    os.remove(tmp_svg)
    if r.returncode != 0:
        return None
    os.replace(png + ".tmp", png)
    return png


def render_all(names, icons, cache, size):
    """Renders every icon twice (silhouette, outline). Returns {name: (fill_png, outline_png)}."""
    jobs, keys = [], []
    for n in names:
        rec = resolve(icons, n)
        if rec is None:
            warn(f"icon '{n}' is not in the Game Icons set; skipped")
            continue
        for outline in (False, True):
            svg = wrap_svg(rec, size, outline)
            digest = hashlib.sha1(svg.encode()).hexdigest()[:16]
            jobs.append((svg, os.path.join(cache, f"{digest}.png")))
            keys.append((n, outline))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        pngs = list(pool.map(render_one, jobs))
    out, failed = {}, set()
    for (n, outline), png in zip(keys, pngs):
        if png is None:
            if n not in failed:
                warn(f"rsvg-convert failed on icon '{n}'; skipped")
            failed.add(n)
            continue
        out.setdefault(n, [None, None])[1 if outline else 0] = png
    return {n: tuple(p) for n, p in out.items() if n not in failed}


def pack(rendered, names, size, out_dir):
    """Places the pairs on a grid and renders the atlas in one pass; returns the index lines."""
    order = [n for n in names if n in rendered]
    cell = size + 2 * CELL_PAD
    # Rows of at most 4096 pixels keep the texture within every renderer's limit in width.
    pairs_per_row = max(1, min(MAX_WIDTH // (2 * cell), math.ceil(math.sqrt(len(order) * 2) / 2)))
    rows = max(1, math.ceil(len(order) / pairs_per_row))
    width, height = pairs_per_row * 2 * cell, rows * cell
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">']
    index = []
    for i, n in enumerate(order):
        x = (i % pairs_per_row) * 2 * cell + CELL_PAD
        y = (i // pairs_per_row) * cell + CELL_PAD
        ox = x + cell
        for px, png in ((x, rendered[n][0]), (ox, rendered[n][1])):
            with open(png, "rb") as f:
                data = base64.b64encode(f.read()).decode()
            parts.append(f'<image x="{px}" y="{y}" width="{size}" height="{size}" '
                         f'xlink:href="data:image/png;base64,{data}"/>')
        index.append(f"{n} {x} {y} {size} {size} {ox} {y}")
    parts.append("</svg>")
    sheet = os.path.join(out_dir, "atlas.sheet.svg")
    with open(sheet, "w", encoding="utf-8") as f:
        f.write("".join(parts))
    tmp = os.path.join(out_dir, "atlas.png.tmp")
    r = subprocess.run(["rsvg-convert", "-f", "png", "-o", tmp, sheet], capture_output=True, text=True)
    os.remove(sheet)
    if r.returncode != 0:
        raise RuntimeError(f"rsvg-convert could not pack the atlas: {r.stderr.strip()}")
    os.replace(tmp, os.path.join(out_dir, "atlas.png"))
    return index, width, height


def credit_line(info):
    name = info.get("name", "Game Icons")
    author = info.get("author", {})
    lic = info.get("license", {})
    line = f"Icons: {name} by {author.get('name', 'unknown')}"
    if author.get("url"):
        line += f" ({author['url']})"
    line += f", licensed under {lic.get('title', 'unknown licence')}"
    if lic.get("url"):
        line += f" ({lic['url']})"
    return line


def write_text(path, text):
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def build(args):
    os.makedirs(args.out, exist_ok=True)
    if not shutil.which("rsvg-convert"):
        raise RuntimeError("rsvg-convert is not installed (Debian package librsvg2-bin)")
    tgz = fetch_package(args.out, args.tarball)
    if not tgz:
        raise RuntimeError(f"package tarball {args.tarball} not found")
    icons, info = read_package(tgz)
    names = read_list(args.list)
    cache = os.path.join(args.out, f"render-{args.size}")
    os.makedirs(cache, exist_ok=True)
    rendered = render_all(names, icons, cache, args.size)
    if not rendered:
        raise RuntimeError("no icon could be rendered")
    index, w, h = pack(rendered, names, args.size, args.out)
    header = f"# ringfall icon atlas {w}x{h}: name x y w h outline_x outline_y\n"
    write_text(os.path.join(args.out, "atlas.txt"), header + "\n".join(index) + "\n")
    write_text(os.path.join(args.out, "credits.txt"), credit_line(info) + "\n")
    return len(index)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--list", required=True, help="text file with one icon name per line")
    p.add_argument("--out", required=True, help="output folder (the build folder's icons/)")
    p.add_argument("--stamp", help="stamp file to write (default <out>/atlas.stamp)")
    p.add_argument("--tarball", help="use this package tarball instead of fetching one")
    p.add_argument("--size", type=int, default=128, help="pixels of each silhouette")
    args = p.parse_args()
    stamp = args.stamp or os.path.join(args.out, "atlas.stamp")
    os.makedirs(args.out, exist_ok=True)
    try:
        n = build(args)
        write_text(stamp, f"ok {n}\n")
        print(f"build_atlas: {n} icons packed into {os.path.join(args.out, 'atlas.png')}")
    except Exception as e:  # the build goes on without icons
        warn(f"icon atlas not built ({e}); the game draws shapes instead of icons")
        write_text(stamp, f"unavailable: {e}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
