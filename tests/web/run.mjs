// Plays the web build in headless chromium (puppeteer-core over the DevTools protocol):
// the house script's query lines in the page, a picture of the first house frame, and the
// figures. Started by scripts/test-web, which serves build/web/ and compares with native.
//   node run.mjs <page url> <out dir> <runs.json> <collector page url> <collector port>
// runs.json: [{"name": ..., "args": "command line"}]; each runs headless in a fresh page, its
// output into <out dir>/<name>.web.out.
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [url, out, runsFile, collectorPage, collectorPort] = process.argv.slice(2);
import http from 'node:http';
const runs = JSON.parse(fs.readFileSync(runsFile, 'utf8'));
const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--window-size=1280,720'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args, protocolTimeout: 600000 });
let failed = false;
const report = {};
try {
  // 1. The scripts and the autoplay, run in the page.
  for (const run of runs) {
    const page = await browser.newPage();
    page.on('pageerror', (e) => console.error(`${run.name}: page error:`, e.message));
    await page.goto(`${url}?args=${encodeURIComponent(run.args)}`);
    await page.waitForFunction('window.tiptoe && (window.tiptoe.done || window.tiptoe.failure)', { timeout: 600000, polling: 200 });
    const r = await page.evaluate(() => ({ output: tiptoe.output, errors: tiptoe.errors, status: tiptoe.exitStatus, failure: tiptoe.failure }));
    fs.writeFileSync(path.join(out, `${run.name}.web.out`), r.output.map((l) => l + '\n').join(''));
    fs.writeFileSync(path.join(out, `${run.name}.web.err`), r.errors.map((l) => l + '\n').join(''));
    if (r.failure || r.status !== 0) { console.error(`${run.name} in the page: status ${r.status} ${r.failure || ''}`); failed = true; }
    await page.close();
  }
  // The house's picture as the game's --screenshot draws it (1 s of game time, 1280x720), read
  // from the page's file system; scripts/test-web compares it with the native one.
  {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(`${url}?args=${encodeURIComponent('--screenshot /tmp/house.png --scene GamePlay --at 1 --size 1280x720 --data-dir /data/shot')}`);
    await page.waitForFunction('window.tiptoe && (window.tiptoe.done || window.tiptoe.failure)', { timeout: 120000, polling: 100 });
    const r = await page.evaluate(() => ({ status: tiptoe.exitStatus, failure: tiptoe.failure,
      png: FS.analyzePath('/tmp/house.png').exists ? Array.from(FS.readFile('/tmp/house.png')) : [] }));
    if (r.failure || r.status !== 0 || r.png.length === 0) { console.error('screenshot in the page: status', r.status, r.failure || ''); failed = true; }
    else fs.writeFileSync(path.join(out, 'house.web.png'), Buffer.from(r.png));
    await page.close();
  }
  // 2. A reload keeps the stored data: the first launch, then `events` in the reloaded page.
  {
    const page = await browser.newPage();
    page.on('pageerror', (e) => console.error('reload: page error:', e.message));
    const first = encodeURIComponent('--headless --scene Splash --drive /drive/first_launch.jsonl --data-dir /data/reload');
    await page.goto(`${url}?args=${first}`);
    await page.waitForFunction('window.tiptoe && ((window.tiptoe.done && window.tiptoe.synced > 0) || window.tiptoe.failure)', { timeout: 600000, polling: 100 });
    await page.goto(`${url}?args=${encodeURIComponent('events --data-dir /data/reload')}`);
    await page.waitForFunction('window.tiptoe && (window.tiptoe.done || window.tiptoe.failure)', { timeout: 120000, polling: 100 });
    const r = await page.evaluate(() => ({ output: tiptoe.output, status: tiptoe.exitStatus, failure: tiptoe.failure }));
    fs.writeFileSync(path.join(out, 'reload.web.out'), r.output.map((l) => l + '\n').join(''));
    if (r.failure || r.status !== 0) { console.error(`events after a reload: status ${r.status} ${r.failure || ''}`); failed = true; }
    await page.close();
  }
  // 3. Bad input: a missing data file, a stored database that is not one, no WebGL 2. Each
  // shows its message (or, for the database, plays on) and throws nothing the page cannot catch.
  {
    const page = await browser.newPage();
    await page.setBypassServiceWorker(true);  // the earlier pages' offline copy would answer
    await page.setRequestInterception(true);
    page.on('request', (req) => req.url().endsWith('/tiptoe.data') ? req.respond({ status: 404, body: 'gone' }) : req.continue());
    await page.goto(url);
    await page.waitForFunction('window.tiptoe && window.tiptoe.failure', { timeout: 60000, polling: 100 });
    const text = await page.$eval('#message', (e) => e.textContent);
    report.missingData = text;
    if (!/could not start/.test(text)) { console.error('missing data file: the page says', text); failed = true; }
    await page.close();
  }
  {
    const page = await browser.newPage();
    await page.goto(`${url}?args=${encodeURIComponent('--headless --scene GamePlay --seconds 1 --data-dir /data/corrupt')}`);
    await page.waitForFunction('window.tiptoe && (window.tiptoe.done || window.tiptoe.failure) && window.tiptoe.synced > 0', { timeout: 120000, polling: 100 });
    const files = await page.evaluate(() => {
      const names = FS.readdir('/data/corrupt').filter((n) => n.endsWith('.db'));
      for (const n of names) FS.writeFile('/data/corrupt/' + n, 'this is not a database, it was cut short');
      for (const n of FS.readdir('/data/corrupt')) if (/-(wal|shm)$/.test(n)) FS.unlink('/data/corrupt/' + n);
      return new Promise((done) => FS.syncfs(false, () => done(names)));
    });
    await page.reload();
    await page.waitForFunction('window.tiptoe && (window.tiptoe.done || window.tiptoe.failure)', { timeout: 120000, polling: 100 });
    const r = await page.evaluate(() => ({ status: tiptoe.exitStatus, failure: tiptoe.failure, errors: tiptoe.errors }));
    report.corruptDatabase = { files, status: r.status, log: r.errors.slice(0, 4) };
    if (r.failure || r.status !== 0 || files.length === 0) { console.error('corrupt database:', JSON.stringify(r)); failed = true; }
    await page.close();
  }
  {
    const plain = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args: args.concat(['--disable-webgl2']), protocolTimeout: 600000 });
    const page = await plain.newPage();
    let pageErrors = 0;
    page.on('pageerror', () => { pageErrors++; });
    await page.goto(url);
    await page.waitForFunction('window.tiptoe && window.tiptoe.failure', { timeout: 60000, polling: 100 });
    const text = await page.$eval('#message', (e) => e.textContent);
    report.noWebGL2 = text;
    if (!/WebGL 2/.test(text)) { console.error('without WebGL 2 the page says', text); failed = true; }
    await plain.close();
  }
  // 4. Play: navigation to the first frame of the house, bytes moved, and the canvas.
  {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    page.on('pageerror', (e) => console.error('page error:', e.message));
    await page.goto(`${url}?args=${encodeURIComponent('--scene GamePlay')}`);
    await page.waitForFunction('window.tiptoe && (window.tiptoe.firstFrameMs !== null || window.tiptoe.failure)', { timeout: 120000, polling: 50 });
    const first = await page.evaluate(() => ({ ms: tiptoe.firstFrameMs, failure: tiptoe.failure }));
    if (first.failure) { console.error('play in the page:', first.failure); failed = true; }
    // From the navigation's start (performance.now's origin) to the animation frame after the
    // house's first drawn frame.
    report.navigationMs = first.ms;
    await new Promise((r) => setTimeout(r, 3000));  // a few seconds of play before the picture
    report.frameMs = await page.evaluate(() => {
      const f = (tiptoe.frameMs || []).slice(30).sort((a, b) => a - b);  // past the first frames' uploads
      return f.length ? { frames: f.length, median: f[Math.floor(f.length / 2)], p95: f[Math.floor(f.length * 0.95)] } : null;
    });
    const png = await page.screenshot({ type: 'png' });
    fs.writeFileSync(path.join(out, 'play.web.png'), png);
    const errs = await page.evaluate(() => tiptoe.errors);
    fs.writeFileSync(path.join(out, 'play.web.err'), errs.map((l) => l + '\n').join(''));
    // Offline: the service worker's copy plays the house again with the network cut.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction('window.tiptoe && (window.tiptoe.firstFrameMs !== null || window.tiptoe.failure)', { timeout: 120000, polling: 50 });
    const offline = await page.evaluate(() => ({ ms: tiptoe.firstFrameMs, failure: tiptoe.failure || null }));
    report.offline = offline;
    if (offline.failure) { console.error('offline play:', offline.failure); failed = true; }
    await page.close();
  }
  // 5. Touch: a DevTools touch drag on the stick walks the child (the script's two queries
  // of the player, in a window at real speed, 2.5 s apart).
  {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, hasTouch: true, isMobile: true });
    await page.goto(`${url}?args=${encodeURIComponent('--scene GamePlay --drive /drive/web_touch.jsonl --data-dir /data/touch')}`);
    await page.waitForFunction('window.tiptoe && (window.tiptoe.firstFrameMs !== null || window.tiptoe.failure)', { timeout: 120000, polling: 50 });
    await new Promise((r) => setTimeout(r, 1800));
    const client = await page.target().createCDPSession();
    // The stick's pad sits at the lower left (the HUD's layout at 1280x720).
    const x = 190, y = 530;
    await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    for (let i = 1; i <= 10; ++i) {
      await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: y - 8 * i }] });
      await new Promise((r) => setTimeout(r, 30));
    }
    await new Promise((r) => setTimeout(r, 2200));
    await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForFunction('window.tiptoe.output.length >= 2', { timeout: 30000, polling: 100 });
    const lines = await page.evaluate(() => tiptoe.output.map((l) => JSON.parse(l)));
    const pos = (label) => (lines.find((l) => l.label === label) || {}).position;
    const before = pos('before'), after = pos('after');
    const moved = before && after ? Math.hypot(after[0] - before[0], after[2] - before[2]) : 0;
    report.touch = { before, after, moved };
    if (!(moved > 0.5)) { console.error('touch: the stick drag did not walk the child', JSON.stringify(report.touch)); failed = true; }
    await page.close();
  }
  // 6. The analytics upload from the page reaches a loopback collector, which allows the
  // page's origin (CORS, with the preflight that a JSON POST asks for).
  {
    const posts = [];
    const origins = new Set();
    const collector = http.createServer((req, res) => {
      const origin = req.headers.origin || '';
      origins.add(origin);
      res.setHeader('Access-Control-Allow-Origin', origin);
      res.setHeader('Access-Control-Allow-Methods', 'POST, OPTIONS');
      res.setHeader('Access-Control-Allow-Headers', req.headers['access-control-request-headers'] || 'content-type');
      if (req.method === 'OPTIONS') { res.writeHead(204); res.end(); return; }
      let body = '';
      req.on('data', (c) => { body += c; });
      req.on('end', () => { posts.push({ path: req.url, body }); res.writeHead(200, { 'Content-Type': 'application/json' }); res.end('{}'); });
    });
    await new Promise((r) => collector.listen(Number(collectorPort), '127.0.0.1', r));
    const page = await browser.newPage();
    await page.setBypassServiceWorker(true);
    await page.goto(collectorPage);
    const deadline = Date.now() + 90000;
    while (posts.length === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 250));
    const errs = await page.evaluate(() => tiptoe.errors.concat(tiptoe.failure ? [tiptoe.failure] : []));
    await page.close();
    collector.close();
    let events = 0;
    for (const p of posts) { try { const j = JSON.parse(p.body); events += JSON.stringify(j).split('"name"').length - 1; } catch {} }
    report.upload = { posts: posts.length, path: posts.length ? posts[0].path : null, origins: [...origins], bodyBytes: posts.length ? posts[0].body.length : 0 };
    if (posts.length === 0) { console.error('no upload reached the collector:', errs.slice(0, 5).join(' | ')); failed = true; }
  }
} finally {
  await browser.close();
}
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(report) + '\n');
process.exit(failed ? 1 : 0);
