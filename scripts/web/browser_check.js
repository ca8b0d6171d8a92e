// The game in headless Chromium on an emulated phone (360x640 CSS pixels,
// pixel ratio 2, touch): the page loads without console errors, a tap starts
// the level, a drag steers, the debug console opens, a won level survives a
// reload that comes before IndexedDB has it, and a corrupt store is set aside.
// Screenshots and the page's console are kept in OUTDIR.
// usage: node browser_check.js URL OUTDIR
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require(path.join(process.env.WEB_CACHE, 'node_modules', 'puppeteer-core'));
const [url, outDir] = [process.argv[2], process.argv[3] || '.'];
const log = [];  // everything the pages printed, kept in console.log next to the screenshots
const figures = {};
const sleep = ms => new Promise(r => setTimeout(r, ms));

const phone = {
  userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
  viewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false },
};

// Chromium from PATH (CHROMIUM names another one).
function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (make web installs it)');
}

function chromiumArgs() {
  const args = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=user-gesture-required'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

function expect(what, ok) {
  console.log((ok ? 'ok     ' : 'FAILED ') + what);
  if (!ok) process.exitCode = 1;
}

// A page of the game: what it printed, and the errors among it (`expected`
// lists errors a step provokes on purpose).
async function openPage(browser, address, expected = []) {
  const page = await browser.newPage();
  const printed = [];
  const problems = [];
  const problem = text => { if (!expected.some(e => e.test(text))) problems.push(text); };
  page.on('console', m => {
    printed.push(m.text());
    log.push(`[${m.type()}] ${m.text()}`);
    // The game logs its errors on stderr, which the page shows as warnings.
    if (m.type() === 'error' || /\] \[(error|critical)\] /.test(m.text())) problem(m.text());
  });
  page.on('pageerror', e => problem('page error: ' + e.message));
  page.on('requestfailed', r => problem('request failed: ' + r.url()));
  await page.emulate(phone);
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction('window.bombtrailFirstFrame !== undefined', { timeout: 60000 });
  return { page, printed, problems };
}

// The page opened again in its tab (without ?autoplay, so nothing changes the store meanwhile).
async function reload(opened) {
  opened.printed.length = 0;
  await opened.page.goto(url, { waitUntil: 'load' });
  await opened.page.waitForFunction('window.bombtrailFirstFrame !== undefined', { timeout: 60000 });
}

async function drag(page, fromX, toX, y, steps) {
  const client = await page.target().createCDPSession();
  const point = x => [{ x, y }];
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(fromX) });
  for (let i = 1; i <= steps; i++) {
    await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(fromX + (toX - fromX) * i / steps) });
    await sleep(30);
  }
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Frames the game drew in a second, over `seconds`.
async function framesPerSecond(page, seconds) {
  const [frames, start] = await page.evaluate(() => [window.bombtrailFrames, performance.now()]);
  await sleep(seconds * 1000);
  const [framesNow, now] = await page.evaluate(() => [window.bombtrailFrames, performance.now()]);
  return (framesNow - frames) * 1000 / (now - start);
}

function stored(page) {
  return page.evaluate(() => JSON.parse(Module.ccall('BombtrailStoredSettings', 'string', [], [])));
}

// --- pictures: a screenshot's pixels (Chromium writes 8-bit RGB or RGBA PNGs) ---
function decodePng(png) {
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      if (body[8] !== 8 || body[12] !== 0 || ![2, 6].includes(body[9])) throw new Error('unexpected PNG kind');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      pixels[y * stride + x] = (v + [0, a, b, (a + b) >> 1, paeth][filter]) & 255;
    }
  }
  return { width, height, channels, pixels };
}

// The share of a rectangle (in CSS pixels) whose pixels pass `test(r, g, b)`.
async function shareOf(page, file, [x0, y0, x1, y1], test) {
  await page.screenshot({ path: file });
  const picture = decodePng(fs.readFileSync(file));
  const scale = picture.width / phone.viewport.width;
  let hits = 0, all = 0;
  for (let y = Math.round(y0 * scale); y < Math.round(y1 * scale); y++) {
    for (let x = Math.round(x0 * scale); x < Math.round(x1 * scale); x++) {
      const i = (y * picture.width + x) * picture.channels;
      all++;
      if (test(picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2])) hits++;
    }
  }
  return hits / all;
}

// --- the steps ---------------------------------------------------------------

// A tap starts the level and a drag steers it; pictures of both.
async function tapAndDrag(browser) {
  const { page, printed, problems } = await openPage(browser, url);
  figures.firstFrameMs = await page.evaluate('window.bombtrailFirstFrame');
  await sleep(1500);
  expect('the level waits for a tap', !printed.some(l => l.includes('analytics: level started')));
  await page.screenshot({ path: path.join(outDir, 'phone_menu.png') });
  const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  const audioBefore = await audioState();
  await page.touchscreen.tap(180, 420);
  await sleep(1500);
  expect('a tap starts the level', printed.some(l => l.includes('analytics: level started')));
  // Headless Chromium may let sound start unasked; a phone's browser holds it until this touch.
  expect(`sound plays after the first touch (${audioBefore} before it)`, await audioState() === 'running');
  figures.fps = await framesPerSecond(page, 5);
  await drag(page, 180, 300, 500, 10);
  await sleep(1000);
  await page.screenshot({ path: path.join(outDir, 'phone_play.png') });
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height, c.clientWidth, c.clientHeight]; });
  console.log(`canvas ${canvas[0]}x${canvas[1]} pixels on ${canvas[2]}x${canvas[3]} CSS pixels`);
  expect('the canvas fills the phone at device pixels', canvas[0] === 720 && canvas[1] === 1280 && canvas[2] === 360 && canvas[3] === 640);
  await page.close();
  return problems;
}

// The "DBG" button at the bottom left opens the debug console, as a click
// does on the desktop, and the backquote key closes it again. The console is
// ImGui's dark window with blue widgets, over most of 10%..90% across and
// 10%..55% down; the game there is road, grass and light sky.
async function debugConsole(browser) {
  const { page, problems } = await openPage(browser, url + '?debugger');
  await sleep(1000);
  const area = [40, 70, 320, 350];
  const consoleColours = (r, g, b) => {
    const hi = Math.max(r, g, b);
    return (hi < 45 && hi - Math.min(r, g, b) < 12) || (hi < 140 && b - r > 25);
  };
  const closed = await shareOf(page, path.join(outDir, 'phone_console_closed.png'), area, consoleColours);
  await page.touchscreen.tap(40, 608);
  await sleep(1000);
  const open = await shareOf(page, path.join(outDir, 'phone_console.png'), area, consoleColours);
  await page.keyboard.press('Backquote');
  await sleep(1000);
  const closedAgain = await shareOf(page, path.join(outDir, 'phone_console_closed_again.png'), area, consoleColours);
  const percent = v => (v * 100).toFixed(0) + '%';
  console.log(`the debug console's colours fill ${percent(closed)} of its place before the tap, ${percent(open)} after it, ` +
              `${percent(closedAgain)} after the key`);
  expect('a tap on DBG draws the debug console', closed < 0.2 && open > 0.75);
  expect('the backquote key closes it', closedAgain < 0.2);
  await page.close();
  return problems;
}

// The built-in player wins the level while IndexedDB is kept busy by another
// reader, so the page's copy there cannot land; the page is reloaded the
// moment the win is logged. The win must come back all the same, and once
// IndexedDB is free it must hold the win on its own.
async function winAndReload(browser) {
  const opened = await openPage(browser, url + '?autoplay');
  const { page, printed } = opened;
  const before0 = await stored(page);
  await page.evaluate(() => new Promise(ready => {
    // A reader that never lets go: each answer asks again, so the copy waits behind it.
    indexedDB.open('/data').onsuccess = e => {
      const files = e.target.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const again = () => { files.count().onsuccess = again; };
      again();
      ready();
    };
  }));
  const playStart = await page.evaluate(() => [window.bombtrailFrames, performance.now()]);
  await page.waitForFunction(() => window.bombtrailLevelsWon > 0, { timeout: 240000, polling: 200 });
  const [savesAtWin, journal, framesAtWin, winTime] = await page.evaluate(() =>
      [window.bombtrailSaves, localStorage.getItem(BombtrailStorage.journalKey), window.bombtrailFrames, performance.now()]);
  figures.autoplayFps = (framesAtWin - playStart[0]) * 1000 / (winTime - playStart[1]);
  const won = await stored(page);
  await page.screenshot({ path: path.join(outDir, 'phone_won.png') });
  await reload(opened);
  const after = await stored(page);
  await page.screenshot({ path: path.join(outDir, 'phone_reloaded.png') });
  console.log('stored before the level:', JSON.stringify(before0.values), '\nstored after the win:', JSON.stringify(won.values),
              '\nstored after the reload:', JSON.stringify(after.values));
  expect('progress is kept in the page\'s persistent folder', won.saved && after.saved);
  expect('the win moved the level counter on', (won.values.LastLevel || 0) > (before0.values.LastLevel || 0));
  expect('the win was written down before IndexedDB had it', journal !== null && journal.includes('settings.db'));
  console.log(`copies to IndexedDB finished before the reload: ${savesAtWin}`);
  expect('the reload right after the win keeps the level counter', after.values.LastLevel === won.values.LastLevel);
  expect('the reload right after the win keeps the money', after.values.Money === won.values.Money);
  expect('the page says it put the win back', printed.some(l => l.includes('put back saved data that had not reached IndexedDB')));
  await page.waitForFunction(key => localStorage.getItem(key) === null, { timeout: 10000 }, 'bombtrail-journal:/data');
  await reload(opened);
  const fromIndexedDb = await stored(page);
  expect('IndexedDB alone keeps the win once it is free', fromIndexedDb.values.LastLevel === won.values.LastLevel &&
         fromIndexedDb.values.Money === won.values.Money && !opened.printed.some(l => l.includes('put back')));
  await page.close();
  return opened.problems;
}

// Garbage where the store's file is kept in IndexedDB: the game starts fresh,
// says so, and keeps the bad file beside the new one, across a reload too.
async function corruptStore(browser) {
  const garbage = 'this is not a settings database '.repeat(64);
  const blank = await browser.newPage();  // the same origin, without the game
  await blank.goto(new URL('no-game-here', url).href);
  await blank.evaluate(text => new Promise((done, fail) => {
    localStorage.removeItem('bombtrail-journal:/data');
    indexedDB.open('/data').onsuccess = e => {
      const t = e.target.result.transaction('FILE_DATA', 'readwrite');
      t.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode(text) },
                                     '/data/settings.db');
      t.oncomplete = () => done();
      t.onerror = () => fail(t.error);
    };
  }), garbage);
  await blank.close();
  const corrupt = /settings file \/data\/settings\.db is corrupt .*moved it to \/data\/settings\.db\.corrupt-/;
  const opened = await openPage(browser, url, [corrupt]);
  const { page, printed } = opened;
  await sleep(1000);
  const fresh = await stored(page);
  const folder = () => page.evaluate(() => FS.readdir('/data').filter(n => n.startsWith('settings.db.corrupt-'))
      .map(n => new TextDecoder().decode(FS.readFile('/data/' + n))));
  const aside = await folder();
  const message = printed.find(l => corrupt.test(l));
  console.log('the game said:', message);
  expect('a corrupt store is reported on the console', message !== undefined && fresh.problem.includes('is corrupt'));
  expect('the game starts fresh on a corrupt store', fresh.saved && !fresh.values.LastLevel && !fresh.values.Money);
  expect('the corrupt file is kept aside', aside.length === 1 && aside[0] === garbage);
  await page.screenshot({ path: path.join(outDir, 'phone_fresh_after_corrupt.png') });
  await page.waitForFunction(key => localStorage.getItem(key) === null, { timeout: 10000 }, 'bombtrail-journal:/data');
  await reload(opened);
  const keptAside = await folder();
  expect('the set-aside file is still there after a reload, and the new store is sound',
         keptAside.length === 1 && keptAside[0] === garbage && !opened.printed.some(l => corrupt.test(l)));
  await page.close();
  return opened.problems;
}

(async () => {
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args: chromiumArgs() });
  try {
    let problems = [];
    const steps = [tapAndDrag, debugConsole, winAndReload, corruptStore];
    // STEPS=debugConsole,corruptStore runs only those (while working on one).
    const only = (process.env.STEPS || '').split(',').filter(Boolean);
    for (const step of steps.filter(s => !only.length || only.includes(s.name))) problems = problems.concat(await step(browser));
    expect('no errors on the console', problems.length === 0);
    if (problems.length) console.log('  ' + problems.join('\n  '));
    if (figures.firstFrameMs !== undefined)
      console.log(`figures: first frame ${figures.firstFrameMs.toFixed(0)} ms after the page was opened; ` +
                  `${figures.fps.toFixed(1)} fps on the first level after the tap`);
    if (figures.autoplayFps !== undefined)
      console.log(`figures: ${figures.autoplayFps.toFixed(1)} fps while the built-in player played a level`);
  } finally {
    fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
    await browser.close();
  }
  console.log(process.exitCode ? 'browser check FAILED' : 'browser check passed');
})().catch(e => { console.error('browser check:', e.message); process.exit(1); });
