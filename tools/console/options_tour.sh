#!/usr/bin/env bash
# options_tour.sh [BUILD_DIR]: plays tools/console/options_tour.txt through the automation console
# on a fresh data folder and checks what the game answered (exit 1 naming the first check that fails).
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/ringfall" --headless --seed 7 --data-dir "$data" \
  --script "$here/options_tour.txt" >"$data/answers.jsonl" 2>"$data/stderr.txt" || true
python3 - "$data/answers.jsonl" "$data/settings.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
by_cmd = lambda c: [l for l in lines if l["command"] == c]
dumps = {}
for l in by_cmd("dump"):
    dumps.setdefault(l["path"], []).append(l)
fails = []
def check(ok, what):
    if not ok: fails.append(what)
check(all(l["ok"] for l in lines), "every line answered ok: " + str([l for l in lines if not l["ok"]][:1]))
settings = json.load(open(sys.argv[2], encoding="utf-8"))
check(settings["show_pain_num"] is False and settings["show_fps"] is True, "switches saved in settings.json")
check(settings["controls"]["reload"] == "e", "reload bound to E in settings.json")
panel = dumps["Canvas/settings_panel"][0]["behaviours"]["game_settings_panel"]
check(panel["controls"]["reload"] == "e" and panel["waiting_control"] == -1, "the panel shows the new key")
texts = [t["text"] for t in by_cmd("texts")[0]["texts"]]
check(any(t.startswith("FPS ") for t in texts), "the frame rate shows: " + str(texts[:3]))
notices = [d["behaviours"]["data_transform"]["notice"] for d in dumps["data_transform"]]
check(notices[0].startswith("获得了"), "the first free draw pays: " + notices[0])
# The wait runs on the wall clock: on a busy machine a second or two may pass between the draws.
check(notices[1] in ["下次免费抽奖还需 04:00:00"] + [f"下次免费抽奖还需 03:59:{s:02d}" for s in range(50, 60)],
      "the second one tells the wait: " + notices[1])
check(14390 <= dumps["Canvas/draw_panel"][0]["behaviours"]["draw_reward"]["free_draw_wait"] <= 14400, "four hours to wait")
check(settings["free_draw_time"] > 0, "the draw's time kept in settings.json")
menu = dumps["Canvas/main_menu"][0]["behaviours"]["gamemainmenu"]
check(menu["four_speed_paper_text"] == "Canvas/main_menu/top_bar/four_speed_paper/count", "coupons in the top bar")
plane = dumps["Canvas/deskill_plane"]
check(plane[0]["behaviours"]["deskill_choice_buttons"]["reroll_num"] == 3, "three rerolls at the start")
hud = [d["behaviours"]["survivor_ui_manager"] for d in dumps["Canvas"]]
before, after_reroll, after_banish, after_skip = hud
check(before["drawn_deskill"] != after_reroll["drawn_deskill"], "the reroll drew other cards")
check(sorted(before["deskill_pool"]) == sorted(after_reroll["deskill_pool"]), "the reroll kept the pool")
buttons = plane[1]["behaviours"]["deskill_choice_buttons"]
check(buttons["reroll_num"] == 2 and buttons["banish_num"] == 2, "one reroll and one banish used")
banished = after_banish["banished_deskill"]
check(len(banished) == 1 and banished[0] not in after_banish["drawn_deskill"] and banished[0] not in after_banish["deskill_pool"],
      "the banished talent left the cards and the pool")
check(after_skip["shown_panel"] == "none" and after_skip["deskill_plane_open_count"] == 1, "skip closed the choice")
check(not after_skip["show_pain_num"], "the run shows no damage numbers")
arm = dumps["player_0/arm_0"][0]["behaviours"]["survivor_arm"]
check(arm["can_change_bullet"] is False, "E started a reload")
warn = dumps["Canvas/boss_warning"]
check(warn[0]["behaviours"]["boss_warning"]["warned_second"] == 240, "the warning for the boss of 4:00")
texts = [t["text"] for t in by_cmd("texts")[1]["texts"]]
check(any(t.startswith("首领即将出现！") for t in texts), "the banner shows: " + str(texts[:8]))
check(warn[1]["behaviours"]["boss_warning"]["pointed_boss"] is not None, "the arrow points at the boss")
arrow = dumps["Canvas/boss_arrow"][0]
check(arrow["active"] is True, "the arrow shows while the boss is out of sight")
if fails:
    print("options tour: FAIL:", *fails, sep="\n  ")
    sys.exit(1)
print("options tour: ok (settings tab, free draw, reroll, banish, skip, reload key, boss banner and arrow)")
PY
