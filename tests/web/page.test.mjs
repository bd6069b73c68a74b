// The game's page in Debian's Chromium: it loads cleanly and draws the title
// as the simulator does, scripts played in the page give the simulator's
// traces, real touches play the game, a hidden page is silent, the settings
// outlive a reload, and a 16:9 window keeps taps on target.
// Where Chromium cannot make a WebGL context every check is skipped, and
// says so once.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  comparePicture, drag, findChromium, launchBrowser, liveTrace, nativeTrace, openGame, playWithRealInput, root,
  scenesOf, startServer, step, tap, webDir, webGlProblem,
} from './harness.mjs';

let server = null;
let url = '';
let browser = null;
let skipReason = null;

before(async () => {
  if (!fs.existsSync(path.join(webDir, 'tiara.wasm'))) {
    skipReason = `no web build in ${webDir} (scripts/web.sh makes it)`;
    return;
  }
  const chromium = findChromium();
  if (!chromium) {
    skipReason = 'no Chromium found (chromium-headless-shell or chromium on PATH, or TIARA_CHROMIUM)';
    return;
  }
  ({ server, url } = await startServer());
  browser = await launchBrowser(chromium);
  skipReason = await webGlProblem(browser);
  if (skipReason) console.log(`# SKIPPED: ${skipReason}; the browser checks do not run`);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

const kDesign = { width: 1024, height: 768 };

test('the page loads with no error in the console and draws the title as the simulator does', async (t) => {
  if (skipReason) return t.skip(skipReason);
  const { page, problems } = await openGame(browser, url, '?clock=manual&seed=1');
  // The title shot of the golden pictures: 4 s after the launch.
  const picture = await step(page, 4);
  const stats = await page.evaluate(() => window.tiaraStats);
  assert.ok(stats.codeBytes > 0 && stats.packBytes > 0, 'the sizes of the code and the pack are known');
  assert.equal(await page.$eval('#loading', (e) => e.hidden), true, 'the progress bar is gone');
  assert.equal(await page.$eval('#nowebgl', (e) => e.hidden), true, 'no WebGL message');
  // SwiftShader filters the edges of rotated and scaled pictures a little
  // differently from the headless GL that made the golden pictures (by up to
  // 8 a channel there): a channel may differ by 8, and still at most 0.01 %
  // of the pixels beyond that, so a sprite moved by one row fails.
  const result = comparePicture(picture, path.join(root, 'tests/golden/title.png'), 8, 0.0001);
  assert.ok(result.ok, `the title differs from tests/golden/title.png: ${result.output} (pictures in ${result.dir})`);
  fs.rmSync(result.dir, { recursive: true, force: true });
  assert.deepEqual(problems, []);
  await page.close();
});

test('a lost WebGL context given back draws the title again', async (t) => {
  if (skipReason) return t.skip(skipReason);
  const { page, problems } = await openGame(browser, url, '?clock=manual&seed=1');
  await step(page, 2);
  await page.evaluate(() => {
    window.loseContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await step(page, 1);
  await page.evaluate(() => new Promise((resolve) => {
    document.getElementById('canvas').addEventListener('webglcontextrestored', () => setTimeout(resolve, 0), { once: true });
    window.loseContext.restoreContext();
  }));
  const picture = await step(page, 1);
  const result = comparePicture(picture, path.join(root, 'tests/golden/title.png'), 8, 0.0001);
  assert.ok(result.ok, `after the context came back: ${result.output} (pictures in ${result.dir})`);
  fs.rmSync(result.dir, { recursive: true, force: true });
  assert.deepEqual(problems.filter((p) => !/WebGL|GL_INVALID|CONTEXT_LOST/i.test(p)), []);
  await page.close();
});

test("every scenario script played in the page gives the simulator's trace, line for line", async (t) => {
  if (skipReason) return t.skip(skipReason);
  const scripts = [path.join(root, 'scripts/tour.sim')];
  for (const name of fs.readdirSync(path.join(root, 'tests/scenarios')).sort())
    if (name.endsWith('.sim')) scripts.push(path.join(root, 'tests/scenarios', name));
  for (const script of scripts) {
    const name = path.basename(script);
    const { page, problems } = await openGame(browser, url, `?script=${encodeURIComponent(name)}`);
    const { status, trace } = await page.evaluate(() => window.tiaraTrace);
    await page.close();
    assert.equal(status, 0, `${name} ran to its end in the page`);
    const expected = nativeTrace(script).split('\n');
    const got = trace.split('\n');
    const first = expected.findIndex((line, i) => line !== got[i]);
    assert.ok(first < 0 && got.length === expected.length,
      `${name}: line ${first + 1} differs:\n  simulator: ${expected[first]}\n  page:      ${got[first]}`);
    assert.deepEqual(problems, [], name);
  }
});

test("the tour played with real touches and keys gives the simulator's trace of it", async (t) => {
  if (skipReason) return t.skip(skipReason);
  const script = path.join(root, 'scripts/tour.sim');
  const { page, problems } = await openGame(browser, url, '?clock=manual&seed=1&trace=1');
  await playWithRealInput(page, kDesign, fs.readFileSync(script, 'utf8'));
  const got = (await page.evaluate(() => window.tiaraLiveTrace())).split('\n').filter(Boolean);
  // The simulator's last line is its exit; the page's game does not exit.
  const expected = nativeTrace(script).split('\n').filter((l) => l && !l.includes('"ev":"exit"'));
  const first = expected.findIndex((line, i) => line !== got[i]);
  assert.ok(first < 0 && got.length === expected.length,
    `line ${first + 1} differs:\n  simulator: ${expected[first]}\n  page:      ${got[first]}`);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a touch on the play button opens the chooser, a swipe turns its page and the pool plays', async (t) => {
  if (skipReason) return t.skip(skipReason);
  const { page, problems } = await openGame(browser, url, '?clock=manual&seed=1&trace=1');
  await step(page, 2);
  await tap(page, kDesign, 335, 269);
  await step(page, 6);
  assert.equal(scenesOf(await liveTrace(page)).at(-1), 'LevelSelection');
  await drag(page, kDesign, [800, 384], [300, 384], 0.5);
  await step(page, 0.5);
  await tap(page, kDesign, 512, 384);
  await step(page, 4);
  // One page on from the bath: the pool. She swims to the ball.
  assert.equal(scenesOf(await liveTrace(page)).at(-1), 'Pool_View');
  const before = (await liveTrace(page)).length;
  await tap(page, kDesign, 700, 300);
  await step(page, 3);
  const events = (await liveTrace(page)).slice(before);
  assert.ok(events.some((e) => e.ev === 'effect' && e.op === 'play'), 'the swim is heard');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the sound starts with the first touch; a hidden page pauses the music and the effects, a shown page resumes them', async (t) => {
  if (skipReason) return t.skip(skipReason);
  const { page, problems } = await openGame(browser, url, '?clock=manual&seed=1&trace=1');
  const report = () => page.evaluate(() => window.tiaraHost.audio.report());
  assert.equal((await report()).unlocked, false, 'no sound before the first touch');
  // Into the bath; the tap filled, closed, and opened over the full tub: the water's loop.
  await step(page, 1);
  await tap(page, kDesign, 335, 269);
  assert.equal((await report()).unlocked, true);
  await step(page, 6);
  await tap(page, kDesign, 512, 384);
  await step(page, 3);
  await tap(page, kDesign, 597, 279);
  await step(page, 4);
  await tap(page, kDesign, 597, 279);
  await step(page, 1);
  await tap(page, kDesign, 597, 279);
  await step(page, 1);
  const playingLoop = () => window.tiaraHost.audio.report().effects.some((e) => e.loop && e.state === 'playing');
  await page.waitForFunction(playingLoop, { timeout: 10000 });
  await page.waitForFunction(() => window.tiaraHost.audio.report().music?.state === 'playing', { timeout: 10000 });

  // Headless Chromium never hides a page by itself: the page is told it is
  // hidden as a browser tells it, through visibilityState and its event.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  let now = await report();
  assert.equal(now.music.state, 'paused');
  assert.ok(now.effects.length > 0 && now.effects.every((e) => e.state !== 'playing'), JSON.stringify(now.effects));
  const traced = await liveTrace(page);
  const away = traced.filter((e) => e.frame === traced.at(-1).frame).map((e) => `${e.ev} ${e.op}`);
  assert.deepEqual(away.slice(-2), ['music pause', 'effect pauseAll'], 'the game went to the background');
  await setHidden(false);
  now = await report();
  assert.equal(now.music.state, 'playing');
  assert.ok(now.effects.some((e) => e.loop && e.state === 'playing'), JSON.stringify(now.effects));
  assert.deepEqual(problems, []);
  await page.close();
});

test('decoded sounds stay within their budget: the one heard longest ago and not playing goes first', async (t) => {
  if (skipReason) return t.skip(skipReason);
  const { page, problems } = await openGame(browser, url, '?clock=manual&seed=1');
  const kept = await page.evaluate(async () => {
    const audio = window.tiaraHost.audio;
    const roles = window.tiaraHost.roles.audio;
    audio.unlock();
    audio.budget = 1;
    const playing = (id) => new Promise((resolve) => {
      const look = () => (audio.effects.get(id)?.state === 'playing' ? resolve() : setTimeout(look, 10));
      look();
    });
    roles.playEffect('901', '/assets/tap button.mp3', 'true');
    await playing(901);
    roles.playEffect('902', '/assets/other button.mp3', 'true');
    await playing(902);
    const bothHeld = [...audio.buffers.keys()];
    roles.stopEffect('901');
    roles.playEffect('903', '/assets/play button.mp3', 'true');
    await playing(903);
    return { bothHeld, after: [...audio.buffers.keys()] };
  });
  assert.ok(kept.bothHeld.includes('/assets/tap button.mp3') && kept.bothHeld.includes('/assets/other button.mp3'));
  assert.ok(!kept.after.includes('/assets/tap button.mp3'), kept.after.join(', '));
  assert.ok(kept.after.includes('/assets/other button.mp3') && kept.after.includes('/assets/play button.mp3'));
  assert.deepEqual(problems, []);
  await page.close();
});

test('localStorage keeps the settings keys across a reload; the game starts again with sound on', async (t) => {
  if (skipReason) return t.skip(skipReason);
  const { page, problems } = await openGame(browser, url, '?clock=manual&seed=1&trace=1');
  assert.equal(await page.evaluate(() => localStorage.getItem('Scale_Ratio')), '1', 'written at the launch');
  // The host shrinks the view for a banner: the ratio is stored and flushed.
  await page.evaluate(() => Module.ccall('tiara_web_host_callback', null, ['string', 'string'], ['ScaleMyView', '89']));
  await step(page, 0.5);
  const ratio = await page.evaluate(() => localStorage.getItem('Scale_Ratio'));
  assert.notEqual(ratio, '1');
  assert.ok(Math.abs(Number(ratio) - 0.9) < 0.05, ratio);
  // Sound off on the title.
  await tap(page, kDesign, 55, 305);
  await step(page, 1);
  await page.evaluate(() => Module.ccall('tiara_web_host_callback', null, ['string', 'string'], ['isAdColonyAdAvailable', '']));
  await step(page, 0.1);

  await page.evaluateOnNewDocument(() => {
    window.storedAtStart = { ...localStorage };
  });
  await page.reload();
  await page.waitForFunction(() => window.tiaraReady, { timeout: 60000 });
  const stored = await page.evaluate(() => window.storedAtStart);
  assert.equal(stored.Scale_Ratio, ratio, 'the ratio outlived the reload');
  assert.equal(stored.Ad_Gravity_Bottom, 'true');
  assert.equal(stored.isAdColonyAdAvailable, 'true');
  // The launch writes 1 again, and the sound switch is not a setting: the
  // title comes back with its music up.
  await step(page, 0.5);
  assert.equal(await page.evaluate(() => localStorage.getItem('Scale_Ratio')), '1');
  const music = (await liveTrace(page)).filter((e) => e.ev === 'music' && e.op === 'volume');
  assert.equal(music.at(-1).value, 0.3);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a window resized to 16:9 keeps taps on target; Escape and the browser\'s back are the back key', async (t) => {
  if (skipReason) return t.skip(skipReason);
  const { page, problems } = await openGame(browser, url, '?clock=manual&seed=1&trace=1');
  const wide = { width: 1280, height: 720 };
  await page.setViewport({ ...wide, deviceScaleFactor: 1, hasTouch: true });
  await page.waitForFunction(() => document.getElementById('canvas').width === 1280);
  assert.deepEqual(await page.$eval('canvas', (c) => [c.width, c.height]), [1280, 720]);
  await step(page, 2);
  await tap(page, wide, 335, 269);
  await step(page, 6);
  assert.equal(scenesOf(await liveTrace(page)).at(-1), 'LevelSelection');
  // The bath's entry, in the middle of the stretched picture.
  await tap(page, wide, 512, 384);
  await step(page, 3);
  assert.equal(scenesOf(await liveTrace(page)).at(-1), 'BathView');
  await step(page, 1);
  await page.keyboard.press('Escape');
  await step(page, 2.5);
  assert.equal(scenesOf(await liveTrace(page)).at(-1), 'LevelSelection');
  // The browser's back: the chooser's back key fades to the title, and the
  // page stays.
  await step(page, 1.5);
  const address = page.url();
  await page.evaluate(() => new Promise((resolve) => {
    window.addEventListener('popstate', () => setTimeout(resolve, 0), { once: true });
    history.back();
  }));
  await step(page, 2);
  assert.equal(scenesOf(await liveTrace(page)).at(-1), 'HomeScreen');
  assert.equal(page.url(), address);
  assert.deepEqual(problems, []);
  await page.close();
});

test('in real time a touch on the play button opens the chooser, as the frames of the display come', async (t) => {
  if (skipReason) return t.skip(skipReason);
  const { page, problems } = await openGame(browser, url, '?trace=1');
  const scene = () => page.evaluate(() => {
    const scenes = window.tiaraLiveTrace().split('\n').filter((l) => l.includes('"ev":"scene"'));
    return scenes.length ? JSON.parse(scenes.at(-1)).class : '';
  });
  await page.waitForFunction(() => window.tiaraStats.frames > 30);
  const [x, y] = [335, 768 - 269];
  await page.touchscreen.tap(x, y);
  // The chooser comes 1.3 s of game time after the tap.
  await page.waitForFunction(() => window.tiaraLiveTrace().includes('"class":"LevelSelection"'), { timeout: 15000 });
  assert.equal(await scene(), 'LevelSelection');
  const trace = await liveTrace(page);
  const tapped = trace.find((e) => e.ev === 'effect' && e.op === 'play' && e.file === 'play button.mp3');
  const chooser = trace.find((e) => e.ev === 'scene' && e.class === 'LevelSelection');
  // Whole 1/60 s steps, however the display's frames came: 1.3 s is 78 steps.
  assert.equal(chooser.frame - tapped.frame, 78, `${tapped.frame} -> ${chooser.frame}`);
  assert.deepEqual(problems, []);
  await page.close();
});

test('fingers reach the game as motion events: several at once, a cancel, and a lost focus as a cancel', async (t) => {
  if (skipReason) return t.skip(skipReason);
  const { page, problems } = await openGame(browser, url, '?clock=manual&seed=1');
  await page.evaluate(() => {
    window.motions = [];
    window.tiaraHost.onMotion = (action, index, ids) => window.motions.push([action, index, ids]);
  });
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const a = { x: 900, y: 600, id: 1 };
  const b = { x: 950, y: 650, id: 2 };
  await touch('touchStart', [a]);
  await touch('touchStart', [a, b]);
  await touch('touchMove', [{ ...a, x: 905 }, b]);
  await touch('touchEnd', [a]);
  await touch('touchEnd', []);
  await touch('touchStart', [a]);
  await touch('touchCancel', []);
  await touch('touchStart', [b]);
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await touch('touchEnd', []);
  const motions = await page.evaluate(() => window.motions);
  // Android's actions: 0 down, 5 pointer down, 2 move, 6 pointer up, 1 up, 3 cancel.
  assert.deepEqual(motions.map(([action, index, ids]) => [action, index, ids.length]), [
    [0, 0, 1], [5, 1, 2], [2, 0, 2], [6, 0, 2], [1, 0, 1],
    [0, 0, 1], [3, 0, 1],
    [0, 0, 1], [3, 0, 1],
  ]);
  // Ids from 0, the second finger 1, a free id taken again.
  assert.deepEqual(motions[1][2], [0, 1]);
  assert.deepEqual(motions[4][2], [1]);
  assert.deepEqual(motions[5][2], [0]);
  assert.deepEqual(problems, []);
  await page.close();
});

test("the settings panel's share hands the pool's picture over as a PNG, and the pool goes on", async (t) => {
  if (skipReason) return t.skip(skipReason);
  const { page, problems } = await openGame(browser, url, '?clock=manual&seed=1&trace=1');
  await step(page, 2);
  await tap(page, kDesign, 335, 269);
  await step(page, 6);
  await drag(page, kDesign, [800, 384], [300, 384], 0.5);
  await step(page, 0.5);
  await tap(page, kDesign, 512, 384);
  await step(page, 3);
  await tap(page, kDesign, 975, 700);
  await step(page, 1.1);
  await tap(page, kDesign, 675, 700);
  await page.waitForFunction(() => window.tiaraHost.shares.length > 0);
  await step(page, 0.1);
  const [share] = await page.evaluate(() => window.tiaraHost.shares);
  assert.equal(share.name, 'Image_Save.png');
  assert.deepEqual(share.head, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const trace = await liveTrace(page);
  const shared = trace.findIndex((e) => e.ev === 'host' && e.method === 'SaveImageAndroidJNI');
  assert.ok(shared > 0);
  assert.deepEqual(trace.slice(shared + 1).filter((e) => e.ev === 'log' || e.op === 'resumeAll').map((e) => e.text || e.op),
    ['Sharing Done', 'resumeAll']);
  assert.deepEqual(problems, []);
  await page.close();
});

test("the title's back key leaves the page for the one before; its more-apps button opens a tab only from a touch", async (t) => {
  if (skipReason) return t.skip(skipReason);
  const page = await browser.newPage();
  await page.setViewport({ ...kDesign, deviceScaleFactor: 1, hasTouch: true });
  await page.goto(`${url}serve.py`);
  const before = page.url();
  await page.goto(`${url}?clock=manual&seed=1`);
  await page.waitForFunction(() => window.tiaraReady);
  await step(page, 2);
  // Headless Chromium makes no tab for the store's address: the page's
  // window.open is watched instead.
  await page.evaluate(() => {
    window.opened = [];
    window.open = (address, target, features) => window.opened.push([address, target, features]);
  });
  await page.evaluate(() => window.tiaraHost.roles.activityBase.openURL('https://example.invalid/'));
  assert.deepEqual(await page.evaluate(() => window.opened), [], 'no tab without a touch');
  await tap(page, kDesign, 950, 700);
  await step(page, 1);
  assert.deepEqual(await page.evaluate(() => window.opened),
    [['market://search?q=pub:Tiara%20Games', '_blank', 'noopener,noreferrer']]);

  const left = page.waitForNavigation({ timeout: 10000 });
  await page.keyboard.press('Escape');
  await step(page, 1 / 60).catch(() => {});
  await left;
  assert.equal(page.url(), before);
  await page.close();
});

test('a browser without WebGL shows a clear message instead of the game', async (t) => {
  // This one needs no WebGL: only the page and a Chromium.
  if (!browser) return t.skip(skipReason);
  const chromium = findChromium();
  const noGl = await launchBrowser(chromium, ['--disable-webgl', '--disable-3d-apis']);
  try {
    const { page, problems } = await openGame(noGl, url, '');
    assert.equal(await page.evaluate(() => window.tiaraReady), 'no-webgl');
    assert.equal(await page.$eval('#nowebgl', (e) => e.hidden), false);
    assert.match(await page.$eval('#nowebgl', (e) => e.textContent), /WebGL/);
    assert.deepEqual(problems, []);
  } finally {
    await noGl.close();
  }
});
