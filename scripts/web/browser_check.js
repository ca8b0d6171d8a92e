// The game in headless Chromium on an emulated phone (360x640 CSS pixels,
// pixel ratio 2, touch): the page loads without console errors, a tap starts
// the level, a drag steers, and a screenshot is kept for a look.
// usage: node browser_check.js URL OUTDIR
const fs = require('fs');
const path = require('path');
const puppeteer = require(path.join(process.env.WEB_CACHE, 'node_modules', 'puppeteer-core'));
const [url, outDir] = [process.argv[2], process.argv[3] || '.'];
const log = [];  // everything the page printed, kept in console.log next to the screenshots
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

async function openPage(browser, address) {
  const page = await browser.newPage();
  const problems = [];
  page.on('console', m => {
    log.push(`[${m.type()}] ${m.text()}`);
    // The game logs its errors on stderr, which the page shows as warnings.
    if (m.type() === 'error' || /\] \[(error|critical)\] /.test(m.text())) problems.push(m.text());
  });
  page.on('pageerror', e => problems.push('page error: ' + e.message));
  page.on('requestfailed', r => problems.push('request failed: ' + r.url()));
  await page.emulate(phone);
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction('window.bombtrailStarted !== undefined', { timeout: 60000 });
  return { page, problems };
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

// Animation frames a second: the game draws one frame in each.
async function framesPerSecond(page, seconds) {
  return page.evaluate(s => new Promise(done => {
    let frames = 0;
    const start = performance.now();
    const count = () => {
      frames++;
      if (performance.now() - start < s * 1000) requestAnimationFrame(count);
      else done(frames * 1000 / (performance.now() - start));
    };
    requestAnimationFrame(count);
  }), seconds);
}

function stored(page) {
  return page.evaluate(() => JSON.parse(Module.ccall('BombtrailStoredSettings', 'string', [], [])));
}

function expect(what, ok) {
  console.log((ok ? 'ok     ' : 'FAILED ') + what);
  if (!ok) process.exitCode = 1;
}

// A tap starts the level and a drag steers it; pictures of both.
async function tapAndDrag(browser) {
  const { page, problems } = await openPage(browser, url);
  const startedAt = await page.evaluate('window.bombtrailStarted');
  await sleep(1500);
  expect('the level waits for a tap', !log.some(l => l.includes('analytics: level started')));
  await page.screenshot({ path: path.join(outDir, 'phone_menu.png') });
  const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  const audioBefore = await audioState();
  await page.touchscreen.tap(180, 420);
  await sleep(1500);
  expect('a tap starts the level', log.some(l => l.includes('analytics: level started')));
  // Headless Chromium may let sound start unasked; a phone's browser holds it until this touch.
  expect(`sound plays after the first touch (${audioBefore} before it)`, await audioState() === 'running');
  console.log(`fps while playing: ${(await framesPerSecond(page, 3)).toFixed(1)}`);
  await drag(page, 180, 300, 500, 10);
  await sleep(1000);
  await page.screenshot({ path: path.join(outDir, 'phone_play.png') });
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height, c.clientWidth, c.clientHeight]; });
  console.log(`page started after ${startedAt.toFixed(0)} ms; canvas ${canvas[0]}x${canvas[1]} pixels on ${canvas[2]}x${canvas[3]} CSS pixels`);
  expect('the canvas fills the phone at device pixels', canvas[0] === 720 && canvas[1] === 1280 && canvas[2] === 360 && canvas[3] === 640);
  await page.close();
  return problems;
}

// The built-in player wins the level in the page; a reload keeps the level counter and money.
async function winAndReload(browser) {
  const { page, problems } = await openPage(browser, url + '?autoplay');
  await page.waitForFunction(() => window.bombtrailLevelsWon > 0, { timeout: 240000 });
  const saves = await page.evaluate('window.bombtrailSaves');
  await page.waitForFunction(n => window.bombtrailSaves > n, { timeout: 10000 }, saves);
  const before = await stored(page);
  await page.screenshot({ path: path.join(outDir, 'phone_won.png') });
  await page.close();
  const again = await openPage(browser, url);
  await sleep(1000);
  const after = await stored(again.page);
  await again.page.screenshot({ path: path.join(outDir, 'phone_reloaded.png') });
  console.log('stored after the win:', JSON.stringify(before.values), '\nstored after the reload:', JSON.stringify(after.values));
  expect('progress is kept in the page\'s persistent folder', before.saved && after.saved);
  expect('the win moved the level counter on', (before.values.LastLevel || 0) > 0);
  expect('the reload keeps the level counter', after.values.LastLevel === before.values.LastLevel);
  expect('the reload keeps the money', after.values.Money === before.values.Money);
  await again.page.close();
  return problems.concat(again.problems);
}

(async () => {
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args: chromiumArgs() });
  try {
    const problems = (await tapAndDrag(browser)).concat(await winAndReload(browser));
    expect('no errors on the console', problems.length === 0);
    if (problems.length) console.log('  ' + problems.join('\n  '));
  } finally {
    fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
    await browser.close();
  }
  console.log(process.exitCode ? 'browser check FAILED' : 'browser check passed');
})().catch(e => { console.error('browser check:', e.message); process.exit(1); });
