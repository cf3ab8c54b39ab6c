// Browser checks of the web build: the real page in Debian's Chromium with a phone's screen
// (390 × 844 CSS pixels at pixel ratio 3, touch), served from a local server this script
// starts and stops. Usage: node run-tests.js SITE_FOLDER PREFS_TOOL [PART_OF_A_CASE_NAME],
// where PREFS_TOOL is the host's vantor-prefs, which writes the saved games the cases start
// from; the leaderboard server is taken from the same build. Each case runs in a fresh
// browser profile; the script exits non-zero when any fails.
'use strict';
const path = require('path');
const fs = require('fs');
const { serve } = require('./static-server');
const { startLeaderboard } = require('./leaderboard-server');
const { dataWithBuildSettings } = require('./packaged-settings');
const {
  launch, check, waitFor, openGame, tapButton, startClassicGame, openSavedClassicGame, state, cellsOfCompletedLines, choosePlacement,
  dragPiece, cellPoint, preferencesWithSavedGame, seedPreferences, PHONE,
} = require('./driver');

const siteFolder = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/site'));
const prefsTool = path.resolve(process.argv[3] || path.join(__dirname, '../../build/release/app/prefs/vantor-prefs'));
const leaderboardTool = path.resolve(prefsTool, '../../../server/vantor-leaderboard');

// The mean colour [r, g, b] of the page's screenshot over a square of `size` CSS pixels
// around a CSS point.
async function colourAt(page, point, size = 1) {
  const ratio = PHONE.deviceScaleFactor;
  const side = Math.max(1, Math.round(size * ratio));
  return page.evaluate(async ({ png, x, y, side }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width; canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(x - Math.floor(side / 2), y - Math.floor(side / 2), side, side).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < pixels.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += pixels[i + k];
    return sum.map((total) => total / (pixels.length / 4));
  }, { png: (await page.screenshot()).toString('base64'), x: Math.round(point.x * ratio), y: Math.round(point.y * ratio), side });
}

// The brightness of the canvas at a CSS point.
async function brightnessAt(page, point) {
  const [r, g, b] = await colourAt(page, point);
  return (r + g + b) / 3;
}

// How unlike two pictures of the screen (PNG, base64, of any scale) are inside a region given in
// CSS pixels (all of it by default), compared in blocks of 5 CSS pixels so that an edge a
// pixel away does not count: the share of blocks whose colour is off by more than a tenth,
// and the largest offset.
async function pictureDifference(page, first, second, region = null) {
  return page.evaluate(async ({ first, second, region }) => {
    const load = async (png) => createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
    const pictures = [await load(first), await load(second)];
    const area = region || { x: 0, y: 0, width: innerWidth, height: innerHeight };
    const width = Math.max(1, Math.round(area.width / 5)), height = Math.max(1, Math.round(area.height / 5));
    const [p, q] = pictures.map((picture) => {
      const scale = picture.width / innerWidth;
      const canvas = new OffscreenCanvas(width, height);
      const context = canvas.getContext('2d');
      context.imageSmoothingQuality = 'high';
      context.drawImage(picture, area.x * scale, area.y * scale, area.width * scale, area.height * scale, 0, 0, width, height);
      return context.getImageData(0, 0, width, height).data;
    });
    let off = 0, largest = 0;
    for (let i = 0; i < p.length; i += 4) {
      const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      largest = Math.max(largest, d);
      if (d > 25) ++off;
    }
    return { share: off / (width * height), largest };
  }, { first, second, region });
}

// A picture of the screen at CSS scale (PNG, base64).
const screenPicture = async (page) => (await page.screenshot({ scale: 'css' })).toString('base64');

// A picture of the screen once it has stopped changing: two in a row alike.
async function stillScreenPicture(page, timeout = 15000) {
  const end = Date.now() + timeout;
  let previous = await screenPicture(page);
  for (;;) {
    await page.waitForTimeout(100);
    const next = await screenPicture(page);
    if ((await pictureDifference(page, previous, next)).largest <= 2) return next;
    check(Date.now() < end, 'the screen never came to rest');
    previous = next;
  }
}

// A screenshot at the device's scale once the screen has stopped changing to the last pixel.
async function restingScreenshot(page) {
  let last = await page.screenshot();
  for (let i = 0; i < 30; ++i) {
    await page.waitForTimeout(400);
    const now = await page.screenshot();
    if (now.equals(last)) return now;
    last = now;
  }
  throw new Error('the screen never came to rest');
}

// How many pixels two screenshots (PNG) of the same size differ in, and the box around them.
async function pixelDifference(page, first, second) {
  return page.evaluate(async (pngs) => {
    const [p, q] = await Promise.all(pngs.map(async (png) => {
      const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
      const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    }));
    let count = 0, box = null;
    for (let i = 0; i < p.data.length; i += 4) {
      if (p.data[i] === q.data[i] && p.data[i + 1] === q.data[i + 1] && p.data[i + 2] === q.data[i + 2]) continue;
      const x = (i / 4) % p.width, y = Math.floor(i / 4 / p.width);
      ++count;
      box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
    }
    return { count, box };
  }, [first.toString('base64'), second.toString('base64')]);
}

// The bands of a picture (PNG, base64) inside a region in CSS pixels, top to bottom, where
// the rows are on average brighter than `brightness`: the row plates of a list.
async function brightBands(page, picture, region, brightness) {
  return page.evaluate(async ({ picture, region, brightness }) => {
    const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + picture)).blob());
    const scale = image.width / innerWidth;
    const canvas = new OffscreenCanvas(Math.round(region.width), Math.round(region.height));
    const context = canvas.getContext('2d');
    context.drawImage(image, region.x * scale, region.y * scale, region.width * scale, region.height * scale, 0, 0, canvas.width, canvas.height);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const bands = [];
    let start = null;
    for (let y = 0; y <= canvas.height; ++y) {
      let sum = 0;
      for (let x = 0; y < canvas.height && x < canvas.width; ++x) {
        const i = (y * canvas.width + x) * 4;
        sum += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
      }
      const bright = y < canvas.height && sum / canvas.width > brightness;
      if (bright && start === null) start = y;
      // A row plate is taller than a line of text.
      if (!bright && start !== null) { if (y - start >= 24) bands.push([region.y + start, region.y + y]); start = null; }
    }
    return bands;
  }, { picture, region, brightness });
}

// The preferences file (the saved games, the bests) as the browser's database holds it.
function preferencesInDatabase(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/persistent');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { resolve(null); return; }
      const read = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/persistent/PlayerPrefs.txt');
      read.onsuccess = () => {
        const file = read.result;
        resolve(file && file.contents ? new TextDecoder().decode(file.contents) : null);
      };
      read.onerror = () => resolve(null);
    };
  }));
}

// Headless Chromium keeps every tab visible, so the page is told it is hidden the way a
// phone's browser tells it when the player switches apps.
const setPageVisibility = (page, visibility) => page.evaluate((value) => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => value });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => value === 'hidden' });
  document.dispatchEvent(new Event('visibilitychange'));
}, visibility);

// The score of the classic saved game in the stored preferences text, or null.
const savedScore = (text) => {
  const found = /MapData0808 : \{[^]*?"score"\\?: (\d+)/.exec(text || '');
  return found ? Number(found[1]) : null;
};

// Runs a case in a browser of its own with a new profile, closed whatever happens.
async function inFreshBrowser(body) {
  const { context, close } = await launch();
  try {
    await body(context.pages()[0] || await context.newPage());
  } finally {
    await close();
  }
}

const CASES = {
  async 'the menu\'s first frame is on screen with its art, loaded with the page, as it looks once the intro is over'(url) {
    await inFreshBrowser(async (page) => {
      await openGame(page, url);
      // The page loads the art of the first frame with its first script from the build's list:
      // art missing from the list would have to wait for the game to ask for it.
      const art = await page.evaluate(() => window.vantor.firstFrameArt());
      check(art.length > 0 && art.every((sprite) => sprite.early),
        `the first frame's art did not all come with the page: ${JSON.stringify(art)}`);
      // The intro starts with everything but the backdrop hidden: the backdrop is the art that
      // first frame shows, and where nothing covers it later it must look the same in both.
      await waitFor(page, 'the intro to end', () => window.vantor.buttonPoint('Menu/Setting') !== null, null, 20000);
      await page.waitForTimeout(500);
      const spots = [{ x: 67, y: 484 }, { x: 195, y: 440 }, { x: 300, y: 470 }, { x: 120, y: 640 }];
      const first = [], later = [];
      for (const spot of spots) {
        first.push(await page.evaluate(({ x, y }) => window.vantor.firstFrameColour(x, y, 6), spot));
        later.push(await colourAt(page, spot, 6));
      }
      spots.forEach((spot, k) => check(first[k] && first[k].every((value, c) => Math.abs(value - later[k][c]) < 12),
        `the first frame at ${JSON.stringify(spot)} is ${JSON.stringify(first[k])}, the menu there ${JSON.stringify(later[k])}`));
      const brightness = first.map(([r, g, b]) => (r + g + b) / 3);
      check(Math.max(...brightness) - Math.min(...brightness) > 10, `the first frame is one flat colour (${brightness})`);
    });
  },

  async 'a piece dragged by touch is placed, drawn, its full lines clear and it scores'(url) {
    await inFreshBrowser(async (page) => {
      await openSavedClassicGame(page, url, prefsTool, 'five-lines.json');
      const before = await state(page);
      const placement = choosePlacement(before);
      check(placement && placement.lines > 0, 'the saved board offers no line to complete');
      const [row, column] = placement.cells[0];
      const emptyLook = await brightnessAt(page, await cellPoint(page, row, column));
      await dragPiece(page, placement);
      await waitFor(page, 'the piece to leave the tray', (slot) => !window.vantor.state().tray.some((p) => p.slot === slot), placement.slot);
      // Every line the drop completed empties as its cells clear, and the drop scores.
      await waitFor(page, 'the completed lines to clear', (cells) =>
        cells.every(([r, c]) => window.vantor.state().board[r][c] === '0'), placement.cells);
      await waitFor(page, 'the clearing effect to end', () => !window.vantor.state().flags.isPlayEffect);
      await page.waitForTimeout(1000);
      const after = await state(page);
      check(after.score > before.score + placement.cells.length,
        `the cleared lines did not score (${before.score} -> ${after.score})`);
      // Praise and score pop-ups pass over the board for a while after a big clear.
      let clearedLook = null;
      for (let i = 0; i < 20 && !(Math.abs(clearedLook - emptyLook) < 20); ++i) {
        if (i > 0) await page.waitForTimeout(250);
        clearedLook = await brightnessAt(page, await cellPoint(page, row, column));
      }
      check(Math.abs(clearedLook - emptyLook) < 20, `a cleared cell does not look empty (${emptyLook} -> ${clearedLook})`);
      // Exactly the completed lines are gone; every other jewel stays where it was.
      const { cleared } = cellsOfCompletedLines(before.board, placement.cells);
      const placed = new Set(placement.cells.map(([r, c]) => `${r},${c}`));
      after.board.forEach((line, r) => [...line].forEach((cell, c) => {
        const key = `${r},${c}`;
        const expected = cleared.has(key) ? false : before.board[r][c] !== '0' || placed.has(key);
        check((cell !== '0') === expected, `cell ${key} is ${cell} after the drop`);
      }));
    });
  },

  async 'a piece placed and left on the board is drawn as a jewel'(url) {
    await inFreshBrowser(async (page) => {
      await openSavedClassicGame(page, url, prefsTool, 'mid-game.json');
      const placement = choosePlacement(await state(page), { completingLines: false });
      check(placement, 'no piece fits the saved board without completing a line');
      const [row, column] = placement.cells[0];
      const emptyLook = await brightnessAt(page, await cellPoint(page, row, column));
      await dragPiece(page, placement);
      await waitFor(page, 'the piece on the board', ([r, c]) => window.vantor.state().board[r][c] !== '0', [row, column]);
      await page.waitForTimeout(400);
      const filledLook = await brightnessAt(page, await cellPoint(page, row, column));
      check(filledLook > emptyLook + 30, `the placed jewel is not drawn (brightness ${emptyLook} -> ${filledLook})`);
    });
  },

  // The canvas is only drawn again where a frame changed: anything a change left behind would
  // stay on screen until a full redraw wipes it.
  async 'after drags, clears and their pop-ups the canvas shows what drawing it whole shows'(url) {
    await inFreshBrowser(async (page) => {
      await openSavedClassicGame(page, url, prefsTool, 'five-lines.json');
      let lines = 0;
      for (let drop = 0; drop < 3; ++drop) {
        const now = await state(page);
        const placement = now.flags.isGameOver ? null : choosePlacement(now);
        if (!placement) break;
        await dragPiece(page, placement);
        lines += placement.lines;
        await page.waitForTimeout(300);
      }
      check(lines > 0, 'the drops cleared no line');
      const kept = await restingScreenshot(page);
      await page.evaluate(() => window.vantor.redrawWhole());
      await page.waitForTimeout(500);
      const whole = await page.screenshot();
      if (!kept.equals(whole)) {
        const { count, box } = await pixelDifference(page, kept, whole);
        check(count === 0, `${count} pixels differ from a full redraw, within ${JSON.stringify(box)}`);
      }
    });
  },

  // Effects first shown in a clear (its bursts, the praise, the score pop-up) have their art made
  // while the play screen rests: loading and rasterising it in the frames that show them held
  // play up for tens of milliseconds.
  async 'the first line clear loads no art: the play screen prepares its effects while it rests'(url) {
    await inFreshBrowser(async (page) => {
      await openSavedClassicGame(page, url, prefsTool, 'five-lines.json');
      await waitFor(page, 'the play screen\'s art to be prepared', () => window.vantor.artPreparation().waiting === 0, null, 30000);
      const before = await page.evaluate(() => window.vantor.artPreparation().loaded);
      const start = await state(page);
      const placement = choosePlacement(start);
      check(placement && placement.lines > 0, 'the saved game offers no clearing drop');
      await dragPiece(page, placement);
      await waitFor(page, 'the lines to clear', (score) => window.vantor.state().score > score, start.score);
      await page.waitForTimeout(1500);
      const loaded = (await page.evaluate(() => window.vantor.artPreparation().loaded)) - before;
      check(loaded === 0, `${loaded} SVG files were loaded while the lines cleared`);
    });
  },

  async 'a game left for another app is saved, and found again after a reload'(url) {
    await inFreshBrowser(async (page) => {
      const seeded = await openSavedClassicGame(page, url, prefsTool, 'five-lines.json');
      const start = await state(page);
      await dragPiece(page, choosePlacement(start));
      await waitFor(page, 'the move to score', (score) => window.vantor.state().score > score, start.score);
      await page.waitForTimeout(1500);
      const played = await state(page);
      check(savedScore(await preferencesInDatabase(page)) === savedScore(seeded.toString()),
        'the game was stored before the page was hidden');

      await setPageVisibility(page, 'hidden');
      let saved = null;
      for (let i = 0; i < 40 && savedScore(saved) !== played.score; ++i) {
        await page.waitForTimeout(100);
        saved = await preferencesInDatabase(page);
      }
      check(savedScore(saved) === played.score, `hiding the page did not store the game (stored score ${savedScore(saved)}, played ${played.score})`);
      await setPageVisibility(page, 'visible');
      const back = await state(page);
      await page.waitForTimeout(300);
      check((await state(page)).time > back.time, 'the game does not run again after coming back');

      await openGame(page, url);
      await startClassicGame(page);
      await waitFor(page, 'the saved game to load', (game) => {
        const now = window.vantor.state();
        return JSON.stringify(now.board) === JSON.stringify(game.board) && now.score === game.score;
      }, played);
      const restored = await state(page);
      check(JSON.stringify(restored.tray.map((p) => p.cells)) === JSON.stringify(played.tray.map((p) => p.cells)),
        'the saved tray did not come back');
    });
  },

  async 'a second visit starts from the cache with the server gone'(url, server) {
    await inFreshBrowser(async (page) => {
      await openGame(page, url);
      await waitFor(page, 'the service worker to take over', () => navigator.serviceWorker.controller !== null, null, 20000);
      await server.stop();
      await openGame(page, url);
      await startClassicGame(page);
      check((await state(page)).scene === 'GamePlay', 'the offline start did not reach the play scene');
    });
  },

  async 'the back gesture is the game\'s back key: in a game it opens and closes the settings, in the menu it leaves the page'(url) {
    await inFreshBrowser(async (page) => {
      const before = url + 'manifest.webmanifest';
      await page.goto(before);
      await openGame(page, url);
      await startClassicGame(page);
      // In a game the back key opens the settings and a second one closes them again.
      await page.evaluate(() => history.back());
      await waitFor(page, 'the settings to open', () => window.vantor.state().panels.includes('Setting'), null, 5000);
      check(page.url().startsWith(url + '?test'), `the back gesture in a game left the page for ${page.url()}`);
      await page.evaluate(() => history.back());
      await waitFor(page, 'the settings to close', () => !window.vantor.state().panels.includes('Setting'), null, 5000);
      check(page.url().startsWith(url + '?test'), `the second back gesture left the page for ${page.url()}`);

      await page.reload();
      await openGame(page, url);
      await waitFor(page, 'the menu to take taps', () => window.vantor.buttonPoint('Menu/button88') !== null);
      await page.evaluate(() => history.back());
      await page.waitForURL(before, { timeout: 5000 }).catch(() => {
        throw new Error(`the back gesture in the menu stayed on ${page.url()}`);
    });
    });
  },

  async 'sharing opens the browser\'s share sheet, or copies to the clipboard without one'(url) {
    await inFreshBrowser(async (page) => {
      await page.addInitScript(() => {
        window.shared = [];
        navigator.share = (data) => { window.shared.push({ title: data.title, text: data.text }); return Promise.resolve(); };
      });
      await openGame(page, url);
      await tapButton(page, 'Menu/Share');
      await waitFor(page, 'the share sheet', () => window.shared.length > 0, null, 5000);
      const [sheet] = await page.evaluate(() => window.shared);
      check(sheet.title && /^https?:\/\//.test(sheet.text), `the share sheet got ${JSON.stringify(sheet)}`);

      const bare = await page.context().newPage();
      await page.close();
      await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
      await bare.addInitScript(() => { delete Navigator.prototype.share; });
      await openGame(bare, url);
      await tapButton(bare, 'Menu/Share');
      const expected = `${sheet.title}\n${sheet.text}`;
      await waitFor(bare, 'the clipboard', async (text) => (await navigator.clipboard.readText()) === text, expected, 5000);
    });
  },

  async 'a new best is shared with a picture of the screen, without it where files cannot be shared, and copied where nothing can'(url) {
    await inFreshBrowser(async (page) => {
      // The page's Web Share, recorded: headless Chromium has none. What the game hands it is real.
      await page.addInitScript(() => {
        window.shared = [];
        window.filesShareable = true;
        navigator.canShare = (data) => !(data.files && data.files.length) || window.filesShareable;
        navigator.share = (data) => { window.shared.push(data); return Promise.resolve(); };
      });
      await openSavedClassicGame(page, url, prefsTool, 'dead-end.json', [['BEST0808', 'System.Int32', 50]]);
      // The one piece that fits leaves none for the next: the second chance is declined, and
      // the score beats the stored best.
      await dragPiece(page, choosePlacement(await state(page)));
      await tapButton(page, 'SaveMe/NoThank');
      await waitFor(page, 'the new best', () => window.vantor.state().panels.includes('HighScore'));
      await waitFor(page, 'the new best\'s share button', () => window.vantor.buttonPoint('HighScore/Share') !== null);
      await stillScreenPicture(page);

      await tapButton(page, 'HighScore/Share');
      await waitFor(page, 'the share sheet', () => window.shared.length === 1);
      const sheet = await page.evaluate(async () => {
        const { title, text, files } = window.shared[0];
        if (!files || files.length !== 1) return { title, text, files: files ? files.length : 0 };
        const [file] = files, bytes = new Uint8Array(await file.arrayBuffer());
        let binary = '';
        for (const byte of bytes) binary += String.fromCharCode(byte);
        const canvas = document.getElementById('canvas');
        const picture = await createImageBitmap(file).catch(() => null);
        return {
          title, text, files: 1, name: file.name, type: file.type, png: btoa(binary),
          size: picture && [picture.width, picture.height], canvas: [canvas.width, canvas.height],
        };
      });
      check(sheet.title === 'Block Vantor' && /^https?:\/\//.test(sheet.text), `the share sheet got ${sheet.title} / ${sheet.text}`);
      check(sheet.files === 1, `the new best was shared with ${sheet.files} files`);
      check(sheet.type === 'image/png' && sheet.name.endsWith('.png'), `the picture is ${sheet.name} of type ${sheet.type}`);
      check(sheet.size, 'the shared picture does not decode');
      check(String(sheet.size) === String(sheet.canvas), `the picture is ${sheet.size}, the canvas ${sheet.canvas}`);
      // The screen it shows is the one the player sees (the panel is at rest around the tap).
      const seen = await pictureDifference(page, sheet.png, await stillScreenPicture(page));
      check(seen.share < 0.005, `the picture differs from the screen in ${(seen.share * 100).toFixed(1)} % of it`);

      // A browser that shares only words: the sheet opens with them alone.
      await page.evaluate(() => { window.filesShareable = false; });
      await tapButton(page, 'HighScore/Share');
      await waitFor(page, 'the share sheet without the picture', () => window.shared.length === 2);
      const words = await page.evaluate(() => {
        const { title, text, files } = window.shared[1];
        return { title, text, files: files ? files.length : 0 };
      });
      check(words.files === 0 && words.title === sheet.title && words.text === sheet.text, `the second sheet got ${JSON.stringify(words)}`);

      // No share sheet at all: the words go to the clipboard and a notice says so.
      await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
      await page.evaluate(() => { delete navigator.share; delete navigator.canShare; });
      const before = await stillScreenPicture(page);
      await tapButton(page, 'HighScore/Share');
      await waitFor(page, 'the clipboard', async (expected) => (await navigator.clipboard.readText()) === expected, `${sheet.title}\n${sheet.text}`, 5000);
      // The notice lies over the top of the screen for a few seconds.
      const place = { x: 60, y: 40, width: 270, height: 40 };
      let shown = await screenPicture(page);
      let band = await pictureDifference(page, before, shown, place);
      for (const end = Date.now() + 3000; band.share <= 0.3 && Date.now() < end;) {
        shown = await screenPicture(page);
        band = await pictureDifference(page, before, shown, place);
      }
      check(band.share > 0.3, `no notice at the top of the screen (${(band.share * 100).toFixed(1)} % of its place changed)`);
      // Its plate keeps clear of the phone's sides.
      for (const x of [0, 380]) {
        const side = await pictureDifference(page, before, shown, { x, y: 50, width: 10, height: 40 });
        check(side.share === 0, `the notice reaches the screen's side at x ${x} (${(side.share * 100).toFixed(1)} % changed)`);
      }
      check(await page.evaluate(() => window.shared.length) === 2, 'a share sheet opened without Web Share');
    });
  },

  async 'the leaderboard shows the leaders and the player\'s rank from the server, takes a name typed on a physical or an on-screen keyboard, and only a notice with the server gone'() {
    const board = await startLeaderboard(leaderboardTool);
    // The site as built for a deployment whose leaderboard is this server, on another origin.
    const site = await serve(siteFolder, { replaced: { '/vantor.data': dataWithBuildSettings(siteFolder, { leaderboardServer: board.url }) } });
    try {
      for (const [name, score] of [['Bram', 5000], ['Cleo', 3000], ['Dana', 1000]]) await board.addPlayer(name, 8, score);
      await inFreshBrowser(async (page) => {
        await seedPreferences(page, site.url, preferencesWithSavedGame(prefsTool, 'mid-game.json', [['BEST0808', 'System.Int32', 2000]]));
        await openGame(page, site.url);
        // A fresh start has chosen no variant: the menu's board is the classic one.
        await tapButton(page, 'Menu/Leaderboard');
        await waitFor(page, 'the board', () => {
          const shown = window.vantor.state().leaderboard;
          return shown && !shown.loading && (shown.notice || shown.rows.length > 0);
        });
        const shown = (await state(page)).leaderboard;
        check(!shown.notice, 'the server\'s board did not arrive');
        const me = shown.player && shown.player.name;
        check(JSON.stringify(shown.rows) === JSON.stringify([
          { name: 'Bram', score: 5000 }, { name: 'Cleo', score: 3000 }, { name: me, score: 2000 }, { name: 'Dana', score: 1000 }]),
        `the rows are ${JSON.stringify(shown.rows)}`);
        check(JSON.stringify(shown.player) === JSON.stringify({ rank: 3, name: me, score: 2000 }), `the player's row is ${JSON.stringify(shown.player)}`);
        // The screen shows a plate per leader and one for the player, between the panel's
        // title and its rename button.
        const picture = await stillScreenPicture(page);
        const [global, close, rename] = await Promise.all(['LeaderBoard/Global', 'LeaderBoard/Close', 'LeaderBoard/Rename']
          .map((name) => page.evaluate((button) => window.vantor.buttonPoint(button), name)));
        const list = { x: global.x + 20, y: close.y + 90, width: close.x - global.x - 40, height: rename.y - close.y - 115 };
        const plates = await brightBands(page, picture, list, 66);
        check(plates.length === shown.rows.length + 1, `the panel shows ${plates.length} rows (${JSON.stringify(plates)})`);

        // The rename box takes the game's focus and, with it, a hidden text element of the page's
        // does, which a phone's on-screen keyboard types into.
        await tapButton(page, 'LeaderBoard/Rename');
        await waitFor(page, 'the rename dialog', () => window.vantor.state().leaderboard.rename);
        await waitFor(page, 'the confirm button', () => window.vantor.buttonPoint('LeaderBoard/OK') !== null);
        await waitFor(page, 'the text element to take the focus', () => document.activeElement.tagName === 'INPUT', null, 5000);
        const element = await page.evaluate(() => {
          const input = document.activeElement, box = input.getBoundingClientRect();
          return { fontSize: parseFloat(getComputedStyle(input).fontSize), value: input.value, width: box.width, opacity: getComputedStyle(input).opacity };
        });
        check(element.value === me, `the text element holds '${element.value}', the box '${me}'`);
        check(element.fontSize >= 16 && element.width <= 1 && element.opacity === '0', `the text element would show or zoom the page: ${JSON.stringify(element)}`);

        // A physical keyboard types each key once: two characters cannot be confirmed, three can.
        for (let i = 0; i < me.length; ++i) await page.keyboard.press('Backspace');
        await page.keyboard.type('Ab');
        await waitFor(page, 'two characters to be refused', () => window.vantor.buttonPoint('LeaderBoard/OK') === null, null, 5000);
        await page.keyboard.type('c');
        await waitFor(page, 'three characters to be taken', () => window.vantor.buttonPoint('LeaderBoard/OK') !== null, null, 5000);

        // The player put the keyboard away; a tap on the box brings it back, so the element is
        // focused within the tap's own touchend, as a phone requires.
        await page.evaluate(() => {
          document.activeElement.blur();
          window.focusedInTouchEnd = null;
          window.addEventListener('touchend', () => { window.focusedInTouchEnd = document.activeElement.tagName === 'INPUT'; }, { once: true });
        });
        const box = await page.evaluate(() => window.vantor.focusedFieldPoint());
        await page.touchscreen.tap(box.x, box.y);
        check(await page.evaluate(() => window.focusedInTouchEnd) === true, 'a tap on the rename box did not focus the text element inside the tap');
        // An on-screen keyboard sends no key presses, only changes of the text: two deletions,
        // a typed letter, and a word composed by an input method and then committed.
        await page.evaluate(() => { document.execCommand('delete'); document.execCommand('delete'); });
        await page.keyboard.insertText('b');
        await waitFor(page, 'two characters to be refused', () => window.vantor.buttonPoint('LeaderBoard/OK') === null, null, 5000);
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Input.imeSetComposition', { text: 'e', selectionStart: 1, selectionEnd: 1 });
        await cdp.send('Input.insertText', { text: 'e' });
        await waitFor(page, 'three characters to be taken', () => window.vantor.buttonPoint('LeaderBoard/OK') !== null, null, 5000);
        check(await page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale].join()) === '0,0,1', 'typing scrolled or zoomed the page');
        await tapButton(page, 'LeaderBoard/OK');
        await waitFor(page, 'the board under the new name', () => {
          const shown = window.vantor.state().leaderboard;
          return shown && !shown.rename && !shown.loading && shown.rows.some((row) => row.name === 'Abe');
        });
        // With the dialog gone the keyboard goes too.
        await waitFor(page, 'the text element to let go', () => document.activeElement.tagName !== 'INPUT', null, 5000);
        const renamed = (await state(page)).leaderboard;
        check(JSON.stringify(renamed.player) === JSON.stringify({ rank: 3, name: 'Abe', score: 2000 }), `after the rename the player's row is ${JSON.stringify(renamed.player)}`);
        check(!renamed.rows.some((row) => row.name === me), `the old name is still on the board: ${JSON.stringify(renamed.rows)}`);

        // With the server gone the panel opens on the notice alone, and the stored best stays.
        await board.stop();
        // A tap aimed while the panel still pulses can miss its moving button.
        await stillScreenPicture(page);
        await tapButton(page, 'LeaderBoard/Close');
        await waitFor(page, 'the panel to close', () => window.vantor.state().leaderboard === null);
        const menu = await stillScreenPicture(page);
        await tapButton(page, 'Menu/Leaderboard');
        await waitFor(page, 'the notice', () => {
          const shown = window.vantor.state().leaderboard;
          return shown && shown.notice && !shown.loading;
        });
        const down = (await state(page)).leaderboard;
        check(down.rows.length === 0 && down.player === null, `the board without a server shows ${JSON.stringify(down)}`);
        const notice = await pictureDifference(page, menu, await stillScreenPicture(page), { x: 40, y: 300, width: 310, height: 220 });
        check(notice.share > 0.3, `no notice over the menu (${(notice.share * 100).toFixed(1)} % of its place changed)`);
        check(/BEST0808 : 2000\b/.test(await preferencesInDatabase(page)), 'the stored best changed without a server');
      });
    } finally {
      await site.stop();
      await board.stop();
    }
  },

  async 'the canvas follows the window at the device\'s pixel ratio when the phone turns'(url) {
    await inFreshBrowser(async (page) => {
      await openGame(page, url);
      const canvasSize = () => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      const ratio = PHONE.deviceScaleFactor;
      check(JSON.stringify(await canvasSize()) === JSON.stringify([390 * ratio, 844 * ratio]), `canvas ${await canvasSize()}`);
      await page.setViewportSize({ width: 844, height: 390 });
      await waitFor(page, 'the canvas to turn', (size) => {
        const canvas = document.getElementById('canvas');
        return canvas.width === size[0] && canvas.height === size[1];
      }, [844 * ratio, 390 * ratio], 5000);
      await waitFor(page, 'the menu to be reachable', () => window.vantor.buttonPoint('Menu/button88') !== null);
      const button = await page.evaluate(() => window.vantor.buttonPoint('Menu/button88'));
      check(button.x > 0 && button.x < 844 && button.y > 0 && button.y < 390, `the menu's button is off the screen at ${JSON.stringify(button)}`);
    });
  },

  async 'sound starts with the first touch, from clips the page synthesises itself'(url) {
    await inFreshBrowser(async (page) => {
      await openGame(page, url);
      check(await page.evaluate(() => window.vantor.audioState()) === 'none', 'sound started before any touch');
      await waitFor(page, 'the synthesised clips', () => window.vantor.clipsReady() > 10, null, 30000);
      await page.touchscreen.tap(10, 10);
      await waitFor(page, 'the sound to start', () => window.vantor.audioState() === 'running', null, 5000);
    });
  },

  async 'Chromium finds the app installable'(url) {
    await inFreshBrowser(async (page) => {
      await openGame(page, url);
      await waitFor(page, 'the service worker to take over', () => navigator.serviceWorker.controller !== null, null, 20000);
      const cdp = await page.context().newCDPSession(page);
      const manifest = await cdp.send('Page.getAppManifest');
      check(manifest.errors.length === 0, 'manifest errors: ' + JSON.stringify(manifest.errors));
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0, 'not installable: ' + JSON.stringify(installabilityErrors));
    });
  },
};

(async () => {
  check(fs.existsSync(path.join(siteFolder, 'index.html')), `no web build in ${siteFolder} (run scripts/build-web.sh)`);
  check(fs.existsSync(prefsTool), `no ${prefsTool} (build the release preset)`);
  let passed = 0, failed = 0;
  const only = process.argv[4];
  for (const [name, run] of Object.entries(CASES)) {
    if (only && !name.includes(only)) continue;
    const server = await serve(siteFolder);
    const started = Date.now();
    try {
      await run(server.url, server);
      ++passed;
      console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${name}: ${error.message}`);
    } finally {
      await server.stop().catch(() => {});
    }
  }
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed || !passed ? 1 : 0);
})();
