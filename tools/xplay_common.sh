# xplay_common.sh: what the Xvfb play scripts share. Sourced right after the build folder is known:
#   build="$(cd "${1:-build}" && pwd)"
#   . "$(dirname "$0")/xplay_common.sh"
#   xplay_under_xvfb "$0" "$build"      # from here on inside a 1280x720 Xvfb
#   xplay_data; xplay_launch [GAME_ARGS...]; xplay_window [TRIES]
# KEEP_SHOTS=DIR keeps a picture of the screen at each xplay_shot (Xvfb's frame buffer file, turned
# into PNG by xwd_to_png.py).
xplay_tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
step=0

# xplay_under_xvfb SCRIPT BUILD: outside Xvfb, runs SCRIPT BUILD again in one whose frame buffer file is
# $XPLAY_FB/Xvfb_screen0 and exits with its code; inside, returns at once.
xplay_under_xvfb() {
  [ -z "${XPLAY_INNER:-}" ] || return 0
  command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb-run and xdotool"; exit 2; }
  local fb rc=0
  fb="$(mktemp -d)"
  XPLAY_INNER=1 XPLAY_FB="$fb" xvfb-run -a -s "-screen 0 1280x720x24 -fbdir $fb" "$1" "$2" || rc=$?
  rm -rf "$fb"
  exit "$rc"
}

# xplay_data: a fresh data folder in $data, removed on exit, and the game's log path in $log.
xplay_data() {
  data="$(mktemp -d)"
  log="$data/game.log"
  trap 'rm -rf "$data"' EXIT
}

# xplay_launch [ARGS...]: the game with ARGS on the data folder, in the background; its pid in $game.
xplay_launch() {
  SDL_AUDIODRIVER=dummy "$build/ringfall" "$@" --data-dir "$data" >"$log" 2>&1 &
  game=$!
}

# xplay_window [TRIES]: waits (TRIES tenths of a second, 100 by default) for the game's window, in
# $win, and focuses it.
xplay_window() {
  win=""
  for _ in $(seq "${1:-100}"); do
    win="$(xdotool search --onlyvisible --name ringfall 2>/dev/null | head -1 || true)"
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "no game window"; kill "$game"; exit 1; }
  xdotool windowfocus --sync "$win" 2>/dev/null || true
}

# xplay_geometry: X, Y, WIDTH and HEIGHT of the window on the screen.
xplay_geometry() { eval "$(xdotool getwindowgeometry --shell "$win")"; }

# xplay_window_point CX CY: the window pixel of a point of the 1920x1080 canvas (centre origin, y up),
# letterboxed into the window as the game draws it (needs xplay_geometry).
xplay_window_point() {
  python3 -c "import sys
cx, cy, w, h = map(float, sys.argv[1:])
s = min(w / 1920, h / 1080)
print(round(w / 2 + cx * s), round(h / 2 - cy * s))" "$1" "$2" "$WIDTH" "$HEIGHT"
}

# xplay_to CX CY: the pointer to that canvas point as the window shows it (needs xplay_geometry).
xplay_to() {
  local px py
  read -r px py < <(xplay_window_point "$1" "$2")
  xdotool mousemove --window "$win" "$px" "$py"
}
# xplay_click CX CY: a left click at that canvas point, then time for a few frames.
xplay_click() { xplay_to "$1" "$2"; xdotool click 1; sleep 0.3; }

# xplay_key KEY: one key press sent to the window (to the focus if the window refuses it).
xplay_key() { xdotool key --window "$win" --clearmodifiers "$1" 2>/dev/null || xdotool key "$1"; }

# xplay_xdo COMMAND ARGS...: an xdotool command aimed at the window (keydown, keyup, mousemove ...), or
# at the screen if the window refuses it.
xplay_xdo() {
  local c="$1"
  shift
  xdotool "$c" --window "$win" "$@" 2>/dev/null || xdotool "$c" "$@"
}

# xplay_shot NAME [XWD]: counts a step; with KEEP_SHOTS, waits xplay_shot_wait seconds (0.2 unless the
# script says otherwise) and keeps the screen (or the copy XWD) as KEEP_SHOTS/NN_NAME.png.
xplay_shot_wait=0.2
xplay_shot() {
  step=$((step + 1))
  if [ -n "${KEEP_SHOTS:-}" ]; then
    mkdir -p "$KEEP_SHOTS"
    sleep "$xplay_shot_wait"
    python3 "$xplay_tools/xwd_to_png.py" "${2:-$XPLAY_FB/Xvfb_screen0}" "$KEEP_SHOTS/$(printf %02d $step)_$1.png"
  fi
}

# xplay_count NOW.xwd BEFORE.xwd|"" X0 Y0 X1 Y1 TEST: pixels of the screen rectangle [X0, X1) x [Y0, Y1)
# for which the python test over r, g, b holds; with BEFORE, the pixels that changed clearly since.
xplay_count() {
  python3 - "$@" <<'PY'
import struct, sys
def read(path):
    data = open(path, "rb").read()
    f = struct.unpack(">25I", data[:100])
    return data, f[0] + 12 * f[19], f[12]
now, start, line = read(sys.argv[1])
before = read(sys.argv[2])[0] if sys.argv[2] else None
x0, y0, x1, y1 = map(int, sys.argv[3:7])
test = eval("lambda r, g, b: " + sys.argv[7])
n = 0
for y in range(y0, y1):
    for x in range(x0, x1):
        o = start + y * line + 4 * x
        r, g, b = now[o + 2], now[o + 1], now[o]
        if before is not None:
            n += abs(r - before[o + 2]) + abs(g - before[o + 1]) + abs(b - before[o]) > 90
        else:
            n += bool(test(r, g, b))
print(n)
PY
}

# xplay_wait_quit: gives the game five seconds to end by itself (the log shown and exit 1 if it does
# not); its exit code in $code.
xplay_wait_quit() {
  for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game" 2>/dev/null; then
    echo "FAIL: the game did not quit"; kill "$game"; cat "$log"; exit 1
  fi
  code=0
  wait "$game" || code=$?
}
