// Web figures, on the built page served from loopback in Debian's headless Chromium as a phone
// (drawing in its GPU process on software GL), with the page's processor slowed four times (CDP
// CPU throttling) as on a mid-range phone:
// - the gzipped size of everything a first visit downloads;
// - the time from navigation to the first complete frame of the menu, on a first visit and on
//   a second one started from the service worker's cache a few seconds later, and on a first visit in a browser that
//   has drawn a page before (launched ones alternate), with the steps of the start the page
//   marks on the way (the saved data's database open, the saved data read, the first scene
//   built, the drawing context made);
// - the main thread's work a frame (every animation-frame callback timed from the page) and the
//   gaps between frames, over 20 s of play that drags pieces and clears lines, from a saved game
//   where the first drop clears five lines: a frame the page asked for in the frame before it is
//   late by the gap beyond a display frame, while the first after the screen rested (the page
//   asks for no frame while nothing changes) ends no gap, as nothing was due;
// - how busy the main thread stays once play is idle.
// Usage: node bench/web/run.js SITE_FOLDER PREFS_TOOL
'use strict';
const path = require('path');
const fs = require('fs');
const zlib = require('zlib');
const { serve } = require('../../tests/web/static-server');
const {
  launch, waitFor, openGame, startClassicGame, state, choosePlacement, dragPiece, preferencesWithSavedGame, seedPreferences,
} = require('../../tests/web/driver');

const site = path.resolve(process.argv[2] || 'build/web/site');
const prefsTool = path.resolve(process.argv[3] || 'build/release/app/prefs/vantor-prefs');
const THROTTLING = 4;
const STARTS = 5;
const PLAY_SECONDS = 20;
const IDLE_SECONDS = 5;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
};
const ms = (value) => `${value.toFixed(1)} ms`;

function payload() {
  const files = fs.readdirSync(site, { recursive: true }).filter((name) => fs.statSync(path.join(site, name)).isFile());
  let raw = 0, gzipped = 0;
  console.log('payload of a first visit (every file the service worker caches):');
  for (const name of files.sort()) {
    const body = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length; gzipped += packed;
    console.log(`  ${name.padEnd(28)} ${String(body.length).padStart(9)} B  ${String(packed).padStart(8)} B gzipped`);
  }
  console.log(`  total ${(raw / 1024).toFixed(0)} KiB, ${(gzipped / 1024).toFixed(0)} KiB gzipped (budget 1024 KiB)`);
}

async function throttle(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: THROTTLING });
  return cdp;
}

// Waits until an expression is true in the page, asking through the DevTools protocol:
// Playwright's own waiting first loads a helper script into the page, on the very main thread
// whose start-up is being timed.
async function until(cdp, description, expression, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    // Right after a navigation the page being asked may be the one that is going away.
    const answer = await cdp.send('Runtime.evaluate', { expression, returnByValue: true }).catch(() => null);
    if (answer && answer.result.value) return answer.result.value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${description}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A browser that has already drawn a page, as a phone's has: its GPU process is running and
// has set up its software GL, which in a browser just launched takes the first half second.
async function warmUp(page) {
  await page.evaluate(() => new Promise((resolve) => {
    const canvas = document.createElement('canvas');
    document.body.appendChild(canvas);
    const gl = canvas.getContext('webgl');
    gl.clearColor(1, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    requestAnimationFrame(() => requestAnimationFrame(resolve));
  }));
  await page.waitForTimeout(1000);
}

async function startUp(url) {
  const first = [], second = [], running = [];
  const steps = new Map([[first, {}], [second, {}], [running, {}]]);  // mark name -> its times
  for (let run = 0; run < 2 * STARTS; ++run) {
    const warm = run % 2 === 1;
    const { context, close } = await launch({ gpuProcess: true });
    try {
      const page = context.pages()[0] || await context.newPage();
      if (warm) await warmUp(page);
      const cdp = await throttle(page);
      for (const times of warm ? [running] : [first, second]) {
        await page.goto(url, { waitUntil: 'commit' });
        times.push(await until(cdp, 'the menu', "(performance.getEntriesByName('first-scene-drawn')[0] || {}).startTime"));
        const marks = await until(cdp, 'the marks', "JSON.stringify(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]))");
        for (const [name, at] of JSON.parse(marks)) (steps.get(times)[name] = steps.get(times)[name] || []).push(at);
        await until(cdp, 'the service worker', 'navigator.serviceWorker.controller !== null');
        // A player comes back later, not while the first visit's page is still storing its data
        // and the service worker still filling its cache: back to back, the second start waited
        // about 300 ms behind them for the database.
        if (times === first) await page.waitForTimeout(4000);
      }
    } finally {
      await close();
    }
  }
  const stepLine = (times) => Object.entries(steps.get(times)).map(([name, at]) => [name, median(at)])
    .sort((a, b) => a[1] - b[1]).map(([name, at]) => `${name} ${at.toFixed(0)}`).join(', ');
  console.log(`navigation to the menu's first complete frame, ${THROTTLING}x throttled, median of ${STARTS}:`);
  console.log(`  first visit ${ms(median(first))} (${first.map(ms).join(', ')})`);
  console.log(`    steps (medians, ms): ${stepLine(first)}`);
  console.log(`  second visit, from the cache ${ms(median(second))} (${second.map(ms).join(', ')})`);
  console.log(`    steps (medians, ms): ${stepLine(second)}`);
  console.log(`  first visit in a browser that has drawn a page before ${ms(median(running))} (${running.map(ms).join(', ')})`);
  console.log(`    steps (medians, ms): ${stepLine(running)}`);
}

// Times every animation-frame callback (the game's frame) and the gaps between frames that
// follow each other, each asked for in the one before; the gaps that end a rest are counted apart.
function recordFrames() {
  const request = window.requestAnimationFrame.bind(window);
  window.vantorFrames = { work: [], gaps: [], rests: 0, recording: false, last: 0 };
  let inFrame = false;
  window.requestAnimationFrame = (callback) => {
    const followsOn = inFrame;
    return request((time) => {
      const frames = window.vantorFrames;
      const start = performance.now();
      inFrame = true;
      try { callback(time); } finally { inFrame = false; }
      if (!frames.recording) return;
      frames.work.push(performance.now() - start);
      if (frames.last && followsOn) frames.gaps.push(time - frames.last);
      else if (frames.last) frames.rests++;
      frames.last = time;
    });
  };
}

async function play(url) {
  const { context, close } = await launch({ gpuProcess: true });
  try {
    const page = context.pages()[0] || await context.newPage();
    await seedPreferences(page, url, preferencesWithSavedGame(prefsTool, 'five-lines.json'));
    await page.addInitScript(recordFrames);
    await openGame(page, url);
    await startClassicGame(page);
    await waitFor(page, 'the saved game', () => window.vantor.state().tray.length === 3);
    const cdp = await throttle(page);
    await page.waitForTimeout(1000);
    await page.evaluate(() => { window.vantorFrames.recording = true; });
    const start = Date.now();
    let drops = 0, lines = 0;
    while (Date.now() - start < PLAY_SECONDS * 1000) {
      const now = await state(page);
      const placement = now.flags.isGameOver ? null : choosePlacement(now);
      if (!placement) break;
      await dragPiece(page, placement);
      ++drops; lines += placement.lines;
      await page.waitForTimeout(300);
    }
    const played = (Date.now() - start) / 1000;
    const frames = await page.evaluate(() => { window.vantorFrames.recording = false; return window.vantorFrames; });
    console.log(`play, ${THROTTLING}x throttled: ${drops} drops clearing ${lines} lines in ${played.toFixed(1)} s, ${frames.work.length} frames`);
    console.log(`  main-thread work a frame: median ${ms(median(frames.work))}, p99 ${ms(percentile(frames.work, 0.99))}, max ${ms(Math.max(...frames.work))}`);
    console.log(`  gap between frames: median ${ms(median(frames.gaps))}, p99 ${ms(percentile(frames.gaps, 0.99))}, max ${ms(Math.max(...frames.gaps))}, ${frames.gaps.filter((gap) => gap > 33.4).length} over 33 ms (and ${frames.rests} frames after the screen rested)`);

    await page.waitForTimeout(3000);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const before = await busy();
    await page.waitForTimeout(IDLE_SECONDS * 1000);
    const share = (await busy()) - before;
    console.log(`  main thread busy while idle in play: ${(100 * share / IDLE_SECONDS).toFixed(1)} % (${THROTTLING}x throttled)`);
  } finally {
    await close();
  }
}

(async () => {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no web build in ${site} (run scripts/build-web.sh)`);
  payload();
  const server = await serve(site);
  try {
    await startUp(server.url);
    await play(server.url);
  } finally {
    await server.stop();
  }
})().catch((error) => { console.error(`bench: ${error.message}`); process.exit(1); });
