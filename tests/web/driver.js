// Drives the game's page in Debian's Chromium as a player on a phone would (390 × 844 CSS
// pixels at pixel ratio 3, touch): opening it, tapping the menu, dragging pieces with the
// browser's own touch events, and starting from a saved game. Shared by the browser tests and
// the web benchmark; the page must be opened with ?test for its hook.
'use strict';
const path = require('path');
const os = require('os');
const fs = require('fs');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const fixtures = path.join(__dirname, '../app/fixtures');
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TUTORIAL_STEPS = 4;

function chromiumPath() {
  if (process.env.VANTOR_CHROMIUM) return process.env.VANTOR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch (error) { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (run scripts/setup.sh, or set VANTOR_CHROMIUM)');
}

// With gpuProcess, drawing and compositing run in Chromium's GPU process (on its software GL) as
// they do on a phone; without it, as the tests run, every frame is read back onto the page's
// main thread, which is fine for checks and far too slow for timings.
async function launch({ gpuProcess = false } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-chromium-'));
  // The sandbox cannot start as root; as anyone else it stays on.
  const context = await chromium.launchPersistentContext(profile, {
    ...PHONE,
    executablePath: chromiumPath(),
    chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
    args: [
      ...(gpuProcess ? ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] : ['--disable-gpu']),
      '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    ],
  });
  return { context, close: async () => { await context.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function waitFor(page, description, predicate, arg, timeout = 15000) {
  try {
    await page.waitForFunction(predicate, arg, { timeout, polling: 50 });
  } catch (error) {
    throw new Error(`timed out waiting for ${description}`);
  }
}

// Opens the page in test mode and waits until its first scene, the menu, is on screen.
async function openGame(page, url) {
  await page.goto(url + '?test');
  await waitFor(page, 'the first scene to be drawn', () => performance.getEntriesByName('first-scene-drawn').length > 0);
  await waitFor(page, 'the test hook', () => window.vantor && window.vantor.state);
}

// Taps a named button as soon as a tap would reach it.
async function tapButton(page, name) {
  await waitFor(page, `the button ${name}`, (button) => window.vantor.buttonPoint(button) !== null, name);
  const point = await page.evaluate((button) => window.vantor.buttonPoint(button), name);
  await page.touchscreen.tap(point.x, point.y);
}

// From the menu into the classic game, its board and tray on screen. The menu takes a variant
// only once its intro is over, so a tap that came too early is made again.
async function startClassicGame(page) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    await tapButton(page, 'Menu/button88');
    try {
      await page.waitForFunction(() => performance.getEntriesByName('board-drawn').length > 0, null, { timeout: 4000, polling: 50 });
      return;
    } catch (error) { /* tap again */ }
  }
  throw new Error('the menu did not open the classic game');
}

const state = (page) => page.evaluate(() => window.vantor.state());

// The cells of every row and column that are full once the given cells are filled.
function cellsOfCompletedLines(board, cells) {
  const rows = board.length, columns = board[0].length;
  const filled = new Set(cells.map(([r, c]) => `${r},${c}`));
  const full = ([r, c]) => board[r][c] !== '0' || filled.has(`${r},${c}`);
  const cleared = new Set();
  let lines = 0;
  const take = (line) => { if (line.every(full)) { ++lines; line.forEach(([r, c]) => cleared.add(`${r},${c}`)); } };
  for (let r = 0; r < rows; ++r) take([...Array(columns).keys()].map((c) => [r, c]));
  for (let c = 0; c < columns; ++c) take([...Array(rows).keys()].map((r) => [r, c]));
  return { lines, cleared };
}

// Where a piece lands so that its squares cover exactly the cells the game marks as the only
// fit (the tutorial's hint), or else anywhere it fits: where it completes the most lines, or
// with completingLines false where it completes none.
function choosePlacement(s, { completingLines = true } = {}) {
  const rows = s.board.length, columns = s.board[0].length;
  const free = (r, c) => r >= 0 && r < rows && c >= 0 && c < columns && s.board[r][c] === '0';
  const wanted = new Set(s.unique.map(([r, c]) => `${r},${c}`));
  let best = null;
  for (const piece of s.tray) {
    if (!piece.visible) continue;
    for (let r = 0; r < rows; ++r) {
      for (let c = 0; c < columns; ++c) {
        const cells = piece.cells.map(([dr, dc]) => [r + dr, c + dc]);
        if (!cells.every(([cr, cc]) => free(cr, cc))) continue;
        if (wanted.size && !(cells.length === wanted.size && cells.every(([cr, cc]) => wanted.has(`${cr},${cc}`)))) continue;
        const { lines } = cellsOfCompletedLines(s.board, cells);
        if (!completingLines && lines > 0) continue;
        if (!best || lines > best.lines) best = { slot: piece.slot, row: r, column: c, cells, lines };
      }
    }
  }
  return best;
}

// Waits until the game reports the piece in the slot at rest in the tray, so that the finger
// meets it: a new piece starts outside the screen, and on a loaded machine one frame can
// outlast any pause between two looks at where it is.
async function pressPointAtRest(page, slot) {
  await waitFor(page, `the piece in slot ${slot} to come to rest`, (s) => {
    const point = window.vantor.pressPoint(s);
    return point !== null && point.resting;
  }, slot);
  return page.evaluate((s) => window.vantor.pressPoint(s), slot);
}

// A finger drag through the browser's own touch events: down on the piece, held until it has
// lifted, a smooth move to where its anchor square is over the target cell, up.
async function dragPiece(page, placement) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, point) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1 }],
  });
  const from = await pressPointAtRest(page, placement.slot);
  await touch('touchStart', from);
  // The piece grows as it lifts, which moves its anchor: the aim is taken once the lift is over,
  // however many frames a loaded machine takes for that.
  const target = [placement.row, placement.column];
  try {
    await waitFor(page, 'the pressed piece to lift', ([r, c]) => window.vantor.dropPoint(r, c) !== null, target);
  } catch (error) {
    throw new Error('the pressed piece did not lift');
  }
  const to = await page.evaluate(([r, c]) => window.vantor.dropPoint(r, c), target);
  const steps = 10;
  for (let i = 1; i <= steps; ++i) {
    await touch('touchMove', { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
    await page.waitForTimeout(16);
  }
  await touch('touchEnd', to);
  await cdp.detach();
}

const cellPoint = (page, row, column) => page.evaluate(([r, c]) => window.vantor.cellPoint(r, c), [row, column]);

// The preferences file of a player who has done the tutorial and left a classic game as the
// fixture holds it, with more stored values ([key, type, value]) if given, written by the
// game's own preferences tool.
function preferencesWithSavedGame(prefsTool, fixture, more = []) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-prefs-'));
  try {
    const set = (...args) => execFileSync(prefsTool, ['--data-dir', folder, 'set', ...args]);
    set('BlockVantorblock_vantor_help', 'System.Int32', String(TUTORIAL_STEPS));
    set('MapData0808', 'System.String', fs.readFileSync(path.join(fixtures, fixture), 'utf8'));
    for (const [key, type, value] of more) set(key, type, String(value));
    return fs.readFileSync(path.join(folder, 'PlayerPrefs.txt'));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Puts the preferences file where the game's persistent folder keeps it in the browser, from
// another page of the same site, before the game has ever run there (a running game would
// write its own over it when it is left).
async function seedPreferences(page, url, contents) {
  await page.goto(url + 'manifest.webmanifest');
  await page.evaluate((bytes) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persistent', 21);
    open.onupgradeneeded = () => {
      const store = open.result.createObjectStore('FILE_DATA');
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const write = open.result.transaction('FILE_DATA', 'readwrite');
      write.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(bytes) },
        '/persistent/PlayerPrefs.txt');
      write.oncomplete = () => { open.result.close(); resolve(); };
      write.onerror = () => reject(write.error);
    };
  }), [...contents]);
}

// Starts a player's classic game from a saved one: the fixture's game (with more stored values
// if given) is seeded, the page opened and the game started, and this returns once the tray
// holds the saved pieces. Gives back the preferences file it seeded.
async function openSavedClassicGame(page, url, prefsTool, fixture, more = []) {
  const preferences = preferencesWithSavedGame(prefsTool, fixture, more);
  const savedPieces = JSON.parse(fs.readFileSync(path.join(fixtures, fixture), 'utf8')).blocks.length;
  await seedPreferences(page, url, preferences);
  await openGame(page, url);
  await startClassicGame(page);
  await waitFor(page, 'the saved game', (pieces) => window.vantor.state().tray.length === pieces, savedPieces);
  return preferences;
}

module.exports = {
  PHONE, launch, check, waitFor, openGame, tapButton, startClassicGame, state, cellsOfCompletedLines,
  choosePlacement, pressPointAtRest, dragPiece, cellPoint, preferencesWithSavedGame, seedPreferences,
  openSavedClassicGame,
};
