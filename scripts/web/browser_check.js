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

(async () => {
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args: chromiumArgs() });
  let failed = false;
  try {
    const { page, problems } = await openPage(browser, url);
    const firstFrame = await page.evaluate('window.bombtrailStarted');
    await sleep(1500);
    await page.screenshot({ path: path.join(outDir, 'phone_menu.png') });
    await page.touchscreen.tap(180, 420);
    await sleep(1500);
    await drag(page, 180, 300, 500, 10);
    await sleep(1000);
    await page.screenshot({ path: path.join(outDir, 'phone_play.png') });
    const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height, c.clientWidth, c.clientHeight]; });
    console.log(`page started after ${firstFrame.toFixed(0)} ms; canvas ${canvas[0]}x${canvas[1]} pixels on ${canvas[2]}x${canvas[3]} CSS pixels`);
    if (problems.length) { failed = true; console.log('console errors:\n  ' + problems.join('\n  ')); }
  } finally {
    fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
    await browser.close();
  }
  console.log(failed ? 'browser check FAILED' : 'browser check passed');
  process.exit(failed ? 1 : 0);
})().catch(e => { console.error('browser check:', e.message); process.exit(1); });
