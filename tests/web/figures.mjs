// The web figures of docs/PERFORMANCE.md, in one run:
//   node tests/web/figures.mjs [ROUNDS]
// the sizes of the code and the pack (plain and gzip), the time from the
// page's load to its first drawn title in headless Chromium, and each
// screen's frame update on the tour in wasm (in the page) against native
// (tiara-web-timing of the native build), the two interleaved round by round.
// Needs the web build (scripts/web.sh) and the native build.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { findChromium, launchBrowser, nativeBuild, openGame, root, startServer, webDir } from './harness.mjs';

const rounds = Number(process.argv[2] || 5);
const kRuns = 5; // tours a round plays, in the page and natively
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
console.log('| what | plain | gzip |\n|---|---|---|');
console.log(`| the code (tiara.wasm, tiara.js, tiara-host.js, index.html) | ${kb(code.plain)} | ${kb(code.gzip)} |`);
console.log(`| the placeholder pack (tiara-pack.data, tiara-pack.js) | ${kb(pack.plain)} | ${kb(pack.gzip)} |`);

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
  console.log(`\nPage load to the first drawn title, ${rounds} loads: median ${median(firstTitle).toFixed(0)} ms, ` +
    `min ${Math.min(...firstTitle).toFixed(0)} ms, max ${Math.max(...firstTitle).toFixed(0)} ms`);
  console.log(`\nA frame's update on the tour (${kRuns} tours a round), mean µs, median of ${rounds} interleaved rounds:\n`);
  console.log('| screen | wasm (µs) | native (µs) | wasm / native |\n|---|---|---|---|');
  for (const screen of Object.keys(wasm).sort()) {
    const w = median(wasm[screen]);
    const n = median(native[screen] || [NaN]);
    console.log(`| ${screen} | ${w.toFixed(1)} | ${n.toFixed(1)} | ${(w / n).toFixed(1)} |`);
  }
} finally {
  await browser.close();
  server.kill();
}
