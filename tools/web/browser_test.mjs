// The browser build's test (./test --web): the game in headless Chromium, played through real mouse
// clicks on its canvas.
//
//   node tools/web/browser_test.mjs --build build-web --game build/ringfall [--shots DIR]
//
// Serves the build folder on 127.0.0.1 (a port of its own), starts Chromium on a new empty profile
// and checks: the page loads and the menu shows (a read-back of the canvas that is not blank), a
// survival run starts and plays 10 s, Escape pauses it, a second tab is refused the storage, a setting saved by a click
// survives page reloads (the data folder in IndexedDB), a defense battle starts (the setting opened
// it), taps play on a touch screen (the on-screen sticks), the survival peak scene plays frame by frame (ringfall_peak_frame.html; its frame times are set
// beside the desktop build's ringfall_peak_frame when that is built), and no error reaches the console. Where to click is asked of the desktop build's console
// (--game): the same menus report their buttons' places on the 1920x1080 canvas. Ends with the line
// "N passed, M failed" (exit 1 when something failed). Chromium: $RINGFALL_CHROMIUM, else chromium
// on the PATH. --shots DIR keeps a picture of the menu, the run and the battle.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const buildDir = path.resolve(option('--build', 'build-web'));
const gameBinary = path.resolve(option('--game', 'build/ringfall'));
const shotsDir = option('--shots', '');
const viewport = { width: 1280, height: 720 };

const results = [];
const figures = {};
function record(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok' : 'FAIL'} - ${name}${detail ? ': ' + detail : ''}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- where the buttons are: the desktop build's console walks the same screens ----
function probePlaces() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'ringfall-probe-'));
  const script = [
    'frames 60',
    'dump Canvas/survivor_panel/start_button',
    'dump Canvas/survivor_panel/classical_room_button',
    'dump Canvas/main_menu/tabs/settings_tab',
    'dump Canvas/main_menu/tabs/survivor_tab',
    'click Canvas/main_menu/tabs/settings_tab',
    'frames 2',
    'dump Canvas/settings_panel/defense_open_button',
    'click Canvas/main_menu/tabs/survivor_tab',
    'frames 2',
    'click Canvas/survivor_panel/start_button',
    'frames 5',
    'dump Canvas/select_character/start_button',
  ].join('\n');
  let out;
  try {
    out = execFileSync(gameBinary, ['--headless', '--script', '-', '--data-dir', data], {
      input: script,
      encoding: 'utf8',
      stdio: ['pipe', 'pipe', 'ignore'],
    });
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
  const places = {};
  for (const line of out.split('\n')) {
    if (!line.trim()) continue;
    const j = JSON.parse(line);
    const r = j.widgets?.rect_transform?.screen_rect;
    if (j.command === 'dump' && j.ok && r) {
      places[j.path.split('/').slice(-2).join('/')] = [r[0] + r[2] / 2, r[1] + r[3] / 2];
    }
  }
  return places;
}

// A point of the 1920x1080 canvas (origin bottom-left) as a page pixel, letterboxed as the game draws.
function pagePoint([cx, cy]) {
  const s = Math.min(viewport.width / 1920, viewport.height / 1080);
  const ox = (viewport.width - 1920 * s) / 2, oy = (viewport.height - 1080 * s) / 2;
  return [ox + cx * s, oy + (1080 - cy) * s];
}

// ---- a static server for the build folder ----
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(buildDir, name);
    if (req.method !== 'GET' || !file.startsWith(buildDir + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.RINGFALL_CHROMIUM) return process.env.RINGFALL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (dir && fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on the PATH (apt-get install chromium, or set RINGFALL_CHROMIUM)');
}

// ---- what the page shows ----
// Statistics of a picture of the page, read back through a canvas of the page itself.
async function pictureStats(page, file) {
  const png = await page.screenshot({ encoding: 'base64' });
  if (file) fs.writeFileSync(file, Buffer.from(png, 'base64'));
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let lit = 0;
    const grid = [];
    for (let i = 0; i < px.length; i += 4) {
      const r = px[i], gr = px[i + 1], b = px[i + 2];
      if (r + gr + b > 60) lit++;
      colours.add(((r >> 4) << 8) | ((gr >> 4) << 4) | (b >> 4));
    }
    // A coarse 32x18 grid of mean brightness, to tell two pictures apart.
    for (let gy = 0; gy < 18; gy++) {
      for (let gx = 0; gx < 32; gx++) {
        let sum = 0, n = 0;
        for (let y = Math.floor(gy * c.height / 18); y < Math.floor((gy + 1) * c.height / 18); y += 2) {
          for (let x = Math.floor(gx * c.width / 32); x < Math.floor((gx + 1) * c.width / 32); x += 2) {
            const i = (y * c.width + x) * 4;
            sum += px[i] + px[i + 1] + px[i + 2];
            n++;
          }
        }
        grid.push(sum / n / 3);
      }
    }
    return { lit: lit / (px.length / 4), colours: colours.size, grid };
  }, png);
}
const notBlank = (s) => s.lit > 0.2 && s.colours > 40;
// Share of grid cells whose brightness moved by more than 8 levels.
const changed = (a, b) => a.grid.filter((v, i) => Math.abs(v - b.grid[i]) > 8).length / a.grid.length;

async function waitScene(page, scene, ms = 60000) {
  await page.waitForFunction((s) => window.Module && Module.ringfallScene === s &&
      Module.ringfallFrames.count > 5, { timeout: ms, polling: 50 }, scene);
}
const frameCount = (page) => page.evaluate(() => Module.ringfallFrames.count);
async function click(page, places, name) {
  if (!places[name]) throw new Error(`the console did not report ${name}`);
  const [x, y] = pagePoint(places[name]);
  await page.mouse.click(x, y);
  await sleep(400);
}
// The data folder as the page's file system holds it: file name → base64 of its bytes.
const dataFiles = (page) => page.evaluate(() => {
  const out = {};
  const walk = (dir) => {
    for (const n of FS.readdir(dir)) {
      if (n === '.' || n === '..') continue;
      const p = dir + '/' + n;
      if (FS.isDir(FS.stat(p).mode)) walk(p);
      else out[p] = btoa(String.fromCharCode.apply(null, FS.readFile(p)));
    }
  };
  try { walk('/persist/ringfall'); } catch (e) { /* no folder yet */ }
  return out;
});
const settingsOf = (files) => {
  const s = files['/persist/ringfall/settings.json'];
  return s ? JSON.parse(Buffer.from(s, 'base64').toString('utf8')) : null;
};

// The desktop build's peak_frame beside the game binary: in a window under Xvfb when there is no
// display (GL drawing, as the browser's WebGL), else in the display's window; null when not built.
function peakDesktop() {
  const bin = path.join(path.dirname(gameBinary), 'ringfall_peak_frame');
  if (!fs.existsSync(bin)) return null;
  const env = { ...process.env, SDL_AUDIODRIVER: 'dummy' };
  const headless = !process.env.DISPLAY && !process.env.WAYLAND_DISPLAY;
  const [cmd, argv] = headless ? ['xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', bin]] : [bin, []];
  try {
    const out = execFileSync(cmd, argv, { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 120000 });
    return JSON.parse(out.trim().split('\n').pop());
  } catch (e) {
    return null;
  }
}

async function main() {
  for (const f of ['ringfall.html', 'ringfall.js', 'ringfall.wasm', 'ringfall.data']) {
    if (!fs.existsSync(path.join(buildDir, f))) throw new Error(`${f} is missing from ${buildDir}`);
  }
  figures.wasm_bytes = fs.statSync(path.join(buildDir, 'ringfall.wasm')).size;
  figures.data_bytes = fs.statSync(path.join(buildDir, 'ringfall.data')).size;
  figures.js_bytes = fs.statSync(path.join(buildDir, 'ringfall.js')).size;
  const places = probePlaces();
  if (shotsDir) fs.mkdirSync(shotsDir, { recursive: true });
  const shot = (name) => (shotsDir ? path.join(shotsDir, name) : '');

  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/ringfall.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ringfall-chromium-'));
  const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--window-size=${viewport.width},${viewport.height}`];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profile,
    args: flags, defaultViewport: viewport });
  const errors = [];
  const watch = (page, tab) => {
    page.on('console', (m) => {
      const text = m.text();
      if (m.type() === 'error' || /^\[(error|exception)\]/.test(text)) errors.push(`${tab}: ${text}`);
    });
    page.on('pageerror', (e) => errors.push(`${tab}: ${e.message}`));
  };
  try {
    const page = await browser.newPage();
    watch(page, 'tab 1');
    await page.evaluateOnNewDocument(() => { window.ringfallStart = performance.now(); });

    // 1. the page loads and the menu shows
    let menu;
    try {
      const t0 = Date.now();
      await page.goto(url);
      await waitScene(page, 'main_menu');
      figures.load_to_menu_ms = Date.now() - t0;
      await sleep(1500);
      menu = await pictureStats(page, shot('menu.png'));
      record('the page loads and the menu shows', notBlank(menu),
        `${figures.load_to_menu_ms} ms to the menu; ${(menu.lit * 100).toFixed(0)}% lit, ${menu.colours} colours`);
    } catch (e) {
      record('the page loads and the menu shows', false, e.message);
      throw e;
    }

    // 2. a survival run starts and plays 10 s
    try {
      await click(page, places, 'survivor_panel/start_button');
      await waitScene(page, 'survivor_scene', 20000);
      await sleep(500);
      await click(page, places, 'select_character/start_button');
      await sleep(500);
      const start = await pictureStats(page);
      const f0 = await frameCount(page);
      await sleep(5000);
      const middle = await pictureStats(page);
      await sleep(5000);
      const end = await pictureStats(page, shot('run.png'));
      const frames = (await frameCount(page)) - f0;
      const scene = await page.evaluate(() => Module.ringfallScene);
      const ms = await page.evaluate(() => Module.ringfallFrames.ms.slice().sort((a, b) => a - b));
      figures.run_frames_in_10s = frames;
      figures.run_frame_ms_median = ms[Math.floor(ms.length / 2)];
      figures.run_frame_ms_p90 = ms[Math.floor(ms.length * 0.9)];
      const moved = Math.max(changed(start, middle), changed(middle, end));
      const ok = scene === 'survivor_scene' && frames >= 100 && notBlank(end) && changed(menu, end) > 0.2 &&
        moved > 0.01;
      record('a survival run starts and plays 10 s', ok,
        `${frames} frames, frame work ${figures.run_frame_ms_median.toFixed(2)} ms (median), scene ${scene}, ` +
        `${(moved * 100).toFixed(0)}% of the picture moved`);
      // The keyboard: Escape pauses the run (its overlay covers the field).
      await page.keyboard.press('Escape');
      await sleep(600);
      const paused = await pictureStats(page, shot('paused.png'));
      const still = await pictureStats(page);
      record('Escape pauses the run', changed(end, paused) > 0.3 && changed(paused, still) < 0.05,
        `${(changed(end, paused) * 100).toFixed(0)}% of the picture changed, then ` +
        `${(changed(paused, still) * 100).toFixed(0)}% while paused`);
    } catch (e) {
      record('a survival run starts and plays 10 s', false, e.message);
    }

    // 3. a second tab is refused the storage while the first holds it
    try {
      const second = await browser.newPage();
      watch(second, 'tab 2');
      await second.goto(url);
      await second.waitForFunction(() => window.ringfallSecondTab === true, { timeout: 10000 });
      const text = await second.$eval('#status', (e) => e.textContent);
      const loaded = await second.evaluate(() => !!document.querySelector('script[src="ringfall.js"]'));
      await second.close();
      record('a second tab says the game is open in another', /another tab/.test(text) && !loaded, text.split('\n')[0]);
    } catch (e) {
      record('a second tab says the game is open in another', false, e.message);
    }

    // 4. a setting saved by a click survives page reloads
    let saved;
    try {
      await page.reload();
      await waitScene(page, 'main_menu');
      await sleep(800);
      const before = settingsOf(await dataFiles(page));
      await click(page, places, 'tabs/settings_tab');
      await click(page, places, 'settings_panel/defense_open_button');
      await page.evaluate(() => Module.ringfallStorage.idle());
      saved = await dataFiles(page);
      await page.reload();
      await waitScene(page, 'main_menu');
      const after = await dataFiles(page);
      const same = Object.keys(saved).length > 0 && JSON.stringify(after) === JSON.stringify(saved);
      const s = settingsOf(after);
      const ok = same && s && s.defense_open === true && (!before || before.defense_open !== true);
      record('a setting saved by a click survives a page reload', ok,
        `${Object.keys(after).length} files in the data folder, defense_open ${s ? s.defense_open : 'missing'}`);
    } catch (e) {
      record('a setting saved by a click survives a page reload', false, e.message);
    }

    // 5. a defense battle starts (the saved setting opened the mode)
    try {
      await sleep(800);
      await click(page, places, 'tabs/survivor_tab');
      await click(page, places, 'survivor_panel/classical_room_button');
      await waitScene(page, 'classical_scene', 20000);
      const f0 = await frameCount(page);
      await sleep(3000);
      const battle = await pictureStats(page, shot('battle.png'));
      const frames = (await frameCount(page)) - f0;
      const scene = await page.evaluate(() => Module.ringfallScene);
      record('a defense battle starts', scene === 'classical_scene' && frames >= 30 && notBlank(battle),
        `${frames} frames in 3 s, ${(battle.lit * 100).toFixed(0)}% lit`);
    } catch (e) {
      record('a defense battle starts', false, e.message);
    }
    await page.close();  // its storage lock goes with it

    // 6. on a touch screen: the on-screen sticks, taps through the menus into a run
    try {
      const touch = await browser.newPage();
      watch(touch, 'touch');
      await touch.setViewport({ ...viewport, hasTouch: true });
      await touch.goto(url + '?touch');
      await waitScene(touch, 'main_menu');
      await sleep(800);
      const tap = async (name) => {
        const [x, y] = pagePoint(places[name]);
        await touch.touchscreen.tap(x, y);
        await sleep(500);
      };
      await tap('survivor_panel/start_button');
      await waitScene(touch, 'survivor_scene', 20000);
      await sleep(500);
      await tap('select_character/start_button');
      // The left stick: a finger down in the lower left and dragged to the right for a second.
      const from = pagePoint([300, 260]);
      await touch.touchscreen.touchStart(from[0], from[1]);
      for (let i = 1; i <= 10; i++) {
        await touch.touchscreen.touchMove(from[0] + 8 * i, from[1]);
        await sleep(100);
      }
      const held = await pictureStats(touch, shot('touch.png'));
      await touch.touchscreen.touchEnd();
      const scene = await touch.evaluate(() => Module.ringfallScene);
      const args = await touch.evaluate(() => Module.arguments.join(' '));
      await touch.close();
      record('taps play on a touch screen', scene === 'survivor_scene' && /--touch/.test(args) && notBlank(held),
        `scene ${scene}, arguments "${args}"`);
    } catch (e) {
      record('taps play on a touch screen', false, e.message);
    }

    // 7. the survival peak scene frame by frame (bench/peak_frame.cpp), here and in the desktop build
    try {
      const peak = await browser.newPage();
      watch(peak, 'peak');
      await peak.goto(url.replace('ringfall.html', 'ringfall_peak_frame.html'));
      await peak.waitForFunction(() => window.Module && Module.ringfallPeak, { timeout: 180000, polling: 200 });
      const b = await peak.evaluate(() => Module.ringfallPeak);
      await peak.close();
      figures.peak_browser = b;
      const desktop = peakDesktop();
      if (desktop) {
        figures.peak_desktop = desktop;
        figures.peak_frame_ratio = +(b.frame_ms_median / desktop.frame_ms_median).toFixed(2);
        figures.peak_logic_ratio = +(b.logic_ms_median / desktop.logic_ms_median).toFixed(2);
      }
      record('the survival peak scene plays in the browser', b.frames >= 600 && b.monsters >= 200,
        `frame ${b.frame_ms_median} ms (logic ${b.logic_ms_median}, drawing ${b.draw_ms_median})` +
        (desktop ? `; desktop ${desktop.frame_ms_median} ms (logic ${desktop.logic_ms_median}): ` +
          `${figures.peak_frame_ratio}x the frame, ${figures.peak_logic_ratio}x the logic` : ''));
    } catch (e) {
      record('the survival peak scene plays in the browser', false, e.message);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  record('no error reaches the console', errors.length === 0, errors.slice(0, 5).join(' | '));
  console.log('figures ' + JSON.stringify(figures));
}

try {
  await main();
} catch (e) {
  if (!results.some((r) => !r.ok)) record('the browser test ran', false, e.message);
}
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
