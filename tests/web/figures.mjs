// The web figures of docs/PERFORMANCE.md, in one run:
//   node tests/web/figures.mjs [ROUNDS] [--write]
// (--write puts them into docs/PERFORMANCE.md as its web section, in place of
// the one there; without it they are printed)
// the sizes of the code and the pack (plain and gzip), the time from the
// page's load to its first drawn title in headless Chromium, and each
// screen's frame update on the tour in wasm (in the page) against native
// (tiara-web-timing of the native build), the two interleaved round by round.
// Needs the web build (scripts/web.sh) and a native build (TIARA_BUILD, for
// the figures a Release one: the page is -O3 too).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { findChromium, launchBrowser, nativeBuild, openGame, root, startServer, webDir } from './harness.mjs';

const write = process.argv.includes('--write');
const rounds = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) || 5);
const lines = [];
const say = (text) => lines.push(text);
const kRuns = 5; // tours a round plays, in the page and natively
const cmakeBuildType = () => {
  const cache = path.join(nativeBuild, 'CMakeCache.txt');
  const m = fs.existsSync(cache) && /CMAKE_BUILD_TYPE:STRING=(\w*)/.exec(fs.readFileSync(cache, 'utf8'));
  return m ? `${m[1]} build` : 'its build';
};
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;

function sizes(files) {
  let plain = 0;
  let gzip = 0;
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(webDir, f));
    plain += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { plain, gzip };
}

const code = sizes(['tiara.wasm', 'tiara.js', 'tiara-host.js', 'index.html']);
const pack = sizes(['tiara-pack.data', 'tiara-pack.js']);
say('| what | plain | gzip |\n|---|---|---|');
say(`| the code (tiara.wasm, tiara.js, tiara-host.js, index.html) | ${kb(code.plain)} | ${kb(code.gzip)} |`);
say(`| the placeholder pack (tiara-pack.data, tiara-pack.js) | ${kb(pack.plain)} | ${kb(pack.gzip)} |`);

const { server, url } = await startServer();
const browser = await launchBrowser(findChromium());
try {
  const firstTitle = [];
  const wasm = {};
  const native = {};
  const script = path.join(root, 'scripts/tour.sim');
  for (let r = 0; r < rounds; ++r) {
    const { page } = await openGame(browser, url, '');
    firstTitle.push(await page.evaluate(() => window.tiaraStats.firstFrameMs));
    await page.close();

    const timing = await openGame(browser, url, `?time=tour.sim&runs=${kRuns}`);
    const web = await timing.page.evaluate(() => window.tiaraTiming);
    await timing.page.close();
    const run = spawnSync(path.join(nativeBuild, 'apps/tiara-web/tiara-web-timing'),
      [path.join(nativeBuild, 'assets/pack'), script, String(kRuns)], { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(run.stderr);
    const here = JSON.parse(run.stdout);
    for (const [screen, f] of Object.entries(web)) (wasm[screen] ||= []).push(f.meanUs);
    for (const [screen, f] of Object.entries(here)) (native[screen] ||= []).push(f.meanUs);
  }
  say(`\nPage load to the first drawn title, ${rounds} loads: median ${median(firstTitle).toFixed(0)} ms, ` +
    `min ${Math.min(...firstTitle).toFixed(0)} ms, max ${Math.max(...firstTitle).toFixed(0)} ms ` +
    '(from the navigation to the first animation frame that drew the title: the fetch of the code and the pack ' +
    'over loopback, compiling the wasm, unpacking the pack, the launch and the first drawing).');
  say(`\nA frame's update on the tour (${kRuns} tours a round), mean µs, median of ${rounds} interleaved rounds:\n`);
  say('| screen | wasm (µs) | native (µs) | wasm / native |\n|---|---|---|---|');
  for (const screen of Object.keys(wasm).sort()) {
    const w = median(wasm[screen]);
    const n = median(native[screen] || [NaN]);
    say(`| ${screen} | ${w.toFixed(1)} | ${n.toFixed(1)} | ${(w / n).toFixed(1)} |`);
  }
  say('\nA frame\'s update is the simulator\'s step (actions, timers, touches; no drawing), timed by the same ' +
    'code (apps/tiara-web/ScreenTiming.cpp) in the page and in `tiara-web-timing` of the native build ' +
    `(${path.basename(nativeBuild)}/, ${cmakeBuildType()}); the frames that build a screen are in its mean, ` +
    'and TransitionScene is the frames of the transitions.');
} finally {
  await browser.close();
  server.kill();
}

const chromium = spawnSync(findChromium(), ['--version'], { encoding: 'utf8' }).stdout.trim();
const section = [
  '## The web',
  '',
  `Written by \`TIARA_BUILD=${path.basename(nativeBuild)} node tests/web/figures.mjs ${rounds} --write\` on ${new Date().toISOString().slice(0, 10)} ` +
    `(${chromium}, SwiftShader's WebGL, headless; ${os.cpus().length} threads, load average ` +
    `${os.loadavg().map((l) => l.toFixed(2)).join(' ')} at the end; the machine is shared, so the figures are noisy). ` +
    'The page is built by scripts/web.sh (em++ -O3 of Debian\'s emscripten 3.1.6). ' +
    'bench/run.sh keeps this section as it stands.',
  '',
  ...lines,
  '',
].join('\n');
if (write) {
  const file = path.join(root, 'docs/PERFORMANCE.md');
  const text = fs.readFileSync(file, 'utf8');
  const start = text.indexOf('## The web\n');
  const rest = start < 0 ? -1 : text.indexOf('\n## ', start + 1);
  const updated = start < 0 ? `${text.trimEnd()}\n\n${section}`
    : text.slice(0, start) + section + (rest < 0 ? '' : text.slice(rest + 1));
  fs.writeFileSync(file, updated);
} else {
  console.log(section);
}
