// What the browser checks share: the page served from build-web/ by its own
// server, Debian's Chromium driven by puppeteer-core (never a browser of its
// own), a page opened with its console watched, and touches in design units.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = path.resolve(root, process.env.TIARA_WEB_BUILD || 'build-web');
export const nativeBuild = path.resolve(root, process.env.TIARA_BUILD || 'build');

// Chromium as a setting, else Debian's headless shell or Chromium on PATH.
export function findChromium() {
  const candidates = [process.env.TIARA_CHROMIUM, 'chromium-headless-shell', 'chromium', 'chromium-browser'].filter(Boolean);
  for (const c of candidates) {
    if (c.includes('/')) {
      if (fs.existsSync(c)) return c;
      continue;
    }
    for (const dir of (process.env.PATH || '').split(':')) {
      const full = path.join(dir, c);
      if (fs.existsSync(full)) return full;
    }
  }
  return null;
}

// The page's server on a free port of 127.0.0.1; resolves to its address.
export function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(webDir, 'serve.py'), '--port', '0', '--dir', webDir], {
      env: { ...process.env, TIARA_WEB_QUIET: '1' },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error(`the page's server stopped (${code})`)));
  });
}

// TIARA_CHROMIUM_ARGS adds flags of the machine's own (space-separated).
export async function launchBrowser(executablePath, extraArgs = []) {
  const own = (process.env.TIARA_CHROMIUM_ARGS || '').split(/\s+/).filter(Boolean);
  const args = [...own, ...extraArgs,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--autoplay-policy=user-gesture-required',
  ];
  // Chromium will not start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath,
    headless: 'shell',
    args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'tiara-chromium-')),
  });
}

// Why this Chromium cannot make a WebGL context, or null when it can.
export async function webGlProblem(browser) {
  const page = await browser.newPage();
  try {
    const ok = await page.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
    return ok ? null : 'Chromium makes no WebGL context on this machine';
  } finally {
    await page.close();
  }
}

// A page at `query` of the game, at the viewport given, with every console
// error, page error and failed request kept in `problems`.
export async function openGame(browser, url, query, viewport = { width: 1024, height: 768 }) {
  const page = await browser.newPage();
  await page.setViewport({ ...viewport, deviceScaleFactor: 1, hasTouch: true });
  const problems = [];
  const logs = [];
  page.on('console', (m) => {
    logs.push(m.text());
    if (m.type() === 'error') problems.push(`console: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  await page.goto(url + query);
  await page.waitForFunction(() => window.tiaraReady, { timeout: 60000 });
  return { page, problems, logs };
}

// A point of the 1024 x 768 design (origin bottom left) in the page's pixels.
export function designToPage(viewport, x, y) {
  return [(x * viewport.width) / 1024, ((768 - y) * viewport.height) / 768];
}

// The game on the simulated clock (?clock=manual): frames of exactly 1/60 s.
export function step(page, seconds) {
  return page.evaluate((n) => window.tiaraStepFrames(n), Math.round(seconds * 60));
}

// Chromium hands moves to the page with its next animation frame: a touch
// is in once a frame has come.
function settle(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// Touches as the simulator's script plays them: each phase, then a frame.
export async function tap(page, viewport, x, y) {
  const [px, py] = designToPage(viewport, x, y);
  await page.touchscreen.touchStart(px, py);
  await step(page, 1 / 60);
  await page.touchscreen.touchEnd();
  await step(page, 1 / 60);
}

export async function drag(page, viewport, from, to, seconds) {
  const [x1, y1] = designToPage(viewport, ...from);
  const [x2, y2] = designToPage(viewport, ...to);
  await page.touchscreen.touchStart(x1, y1);
  await step(page, 1 / 60);
  const moves = Math.round(seconds * 60);
  for (let i = 1; i <= moves; ++i) {
    const f = i / moves;
    await page.touchscreen.touchMove(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
    await settle(page);
    await step(page, 1 / 60);
  }
  await page.touchscreen.touchEnd();
  await step(page, 1 / 60);
}

// The game's trace so far (?trace=1), one object an event.
export async function liveTrace(page) {
  const text = await page.evaluate(() => window.tiaraLiveTrace());
  return text.split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

export function scenesOf(events) {
  return events.filter((e) => e.ev === 'scene').map((e) => e.class);
}

// The simulator's trace of a script, played natively.
export function nativeTrace(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tiara-native-'));
  const tracePath = path.join(dir, 'trace.jsonl');
  const run = spawnSync(path.join(nativeBuild, 'apps/tiara-sim/tiara-sim'),
    ['--assets', path.join(nativeBuild, 'assets/pack'), '--writable', path.join(dir, 'writable'), '--trace', tracePath, script],
    { cwd: dir, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`tiara-sim ${script}: ${run.stderr}`);
  const trace = fs.readFileSync(tracePath, 'utf8');
  fs.rmSync(dir, { recursive: true, force: true });
  return trace;
}

// Compares a PNG (a data URL) with a golden picture through tiara-pictures.
export function comparePicture(dataUrl, reference, tolerance, maxShare) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tiara-shot-'));
  const shot = path.join(dir, 'shot.png');
  fs.writeFileSync(shot, Buffer.from(dataUrl.replace(/^data:image\/png;base64,/, ''), 'base64'));
  const run = spawnSync(path.join(nativeBuild, 'tests/tiara-pictures'),
    ['compare', reference, shot, path.join(dir, 'diff.png'), '--tolerance', String(tolerance), '--max-share', String(maxShare)],
    { encoding: 'utf8' });
  return { ok: run.status === 0, output: `${run.stdout}${run.stderr}`.trim(), dir };
}

// Plays a simulator script on the page with real input: touches through
// Chromium's touch events, the back key as Escape, frames on the simulated
// clock, as tiara-sim plays each command (a touch, then a frame). Shots are
// left out; other commands are not played here.
export async function playWithRealInput(page, viewport, scriptText) {
  const at = (x, y) => designToPage(viewport, Number(x), Number(y));
  for (const raw of scriptText.split('\n')) {
    const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length === 0) continue;
    const [command, ...args] = words;
    if (command === 'wait') await step(page, Number(args[0]));
    else if (command === 'tap') await tap(page, viewport, Number(args[0]), Number(args[1]));
    else if (command === 'drag') {
      await drag(page, viewport, [Number(args[0]), Number(args[1])], [Number(args[2]), Number(args[3])], Number(args[4]));
    } else if (command === 'down') {
      await page.touchscreen.touchStart(...at(args[0], args[1]));
      await step(page, 1 / 60);
    } else if (command === 'move') {
      await page.touchscreen.touchMove(...at(args[0], args[1]));
      await settle(page);
      await step(page, 1 / 60);
    } else if (command === 'up') {
      await page.touchscreen.touchEnd();
      await step(page, 1 / 60);
    } else if (command === 'back') {
      await page.keyboard.press('Escape');
      await step(page, 1 / 60);
    } else if (command !== 'shot') {
      throw new Error(`playWithRealInput: ${command} is not played with real input`);
    }
  }
}
