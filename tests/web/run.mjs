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
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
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
  // The house's picture as the game's --screenshot draws it (1 s of game time, 1280x720), and
  // the menu's in Japanese (the page's cut of the Japanese font), read from the page's file
  // system; scripts/test-web compares them with the native ones.
  for (const [name, args] of [
    ['house', '--scene GamePlay --at 1 --size 1280x720 --data-dir /data/shot'],
    ['menu-ja', '--scene MainMenu --at 1 --size 1280x720 --lang ja --data-dir /data/shot-ja'],
  ]) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(`${url}?args=${encodeURIComponent(`--screenshot /tmp/${name}.png ${args}`)}`);
    await page.waitForFunction('window.tiptoe && (window.tiptoe.done || window.tiptoe.failure)', { timeout: 120000, polling: 100 });
    const r = await page.evaluate((file) => ({ status: tiptoe.exitStatus, failure: tiptoe.failure,
      png: FS.analyzePath(file).exists ? Array.from(FS.readFile(file)) : [] }), `/tmp/${name}.png`);
    if (r.failure || r.status !== 0 || r.png.length === 0) { console.error(`${name} screenshot in the page: status`, r.status, r.failure || ''); failed = true; }
    else fs.writeFileSync(path.join(out, `${name}.web.png`), Buffer.from(r.png));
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
  // 2b. A tab closed mid-write. The files live in memory and each sync copies the changed ones
  // to IndexedDB in one transaction, so a tab that dies during the copy loses what the copy
  // carried (the commits since the last finished sync) and nothing else: the stored set is the
  // last whole one. The first launch is synced; then the settings are changed and the
  // renderer is crashed while their copy is under way (a spy on the object store's put holds
  // the page in a synchronous request, which the test never answers, after the first file);
  // the next page finds the first launch's stored bytes exactly, and the game starts on them.
  // Then the same change with its sync finished: a reload reads the new settings.
  {
    const storedSet = () => new Promise((done, fail) => {
      const open = indexedDB.open('/data');
      open.onerror = () => fail(String(open.error));
      open.onsuccess = () => {
        const db = open.result, files = {};
        const cursor = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) { db.close(); done(files); return; }
          if (String(c.key).startsWith('/data/torn')) {
            const bytes = c.value.contents;
            let h = 2166136261;  // FNV-1a of the file's bytes
            if (bytes) for (const b of bytes) h = Math.imul(h ^ b, 16777619) >>> 0;
            files[c.key] = bytes ? `${bytes.length} bytes, ${h.toString(16)}` : 'folder';
          }
          c.continue();
        };
      };
    });
    // A page of the same origin that runs no game, to read the store untouched.
    const readStore = async () => {
      const page = await browser.newPage();
      await page.setBypassServiceWorker(true);
      await page.goto(`${url}manifest.webmanifest`);
      const files = await page.evaluate(storedSet);
      await page.close();
      return files;
    };
    const play = async (args, until) => {
      const page = await browser.newPage();
      const problems = [];
      page.on('pageerror', (e) => problems.push(e.message));
      await page.goto(`${url}?args=${encodeURIComponent(args)}`);
      await page.waitForFunction(until, { timeout: 600000, polling: 50 });
      const r = await page.evaluate(() => ({ output: tiptoe.output, status: tiptoe.exitStatus, failure: tiptoe.failure || null }));
      await page.close();
      return { ...r, problems };
    };
    const whole = 'window.tiptoe && ((window.tiptoe.done && window.tiptoe.synced > 0) || window.tiptoe.failure)';
    const stored = async () => {
      const r = await play('--headless --scene MainMenu --drive /drive/web_stored.jsonl --data-dir /data/torn', whole);
      const keys = {};
      for (const l of r.output) { const j = JSON.parse(l); keys[j.label] = j.value; }
      return { keys, status: r.status, failure: r.failure, problems: r.problems };
    };
    // What the native build reads back after the first launch, and after the settings change.
    const firstLaunchKeys = { name: 'Mia', music: 1, frameCap: 0, lookSensX: 0 };
    const changedKeys = { name: 'Mia', music: 0, frameCap: 30, lookSensX: 1.6 };
    const change = '--headless --scene MainMenu --drive /drive/settings_change.jsonl --data-dir /data/torn';
    const torn = {};
    const launched = await play('--headless --scene Splash --drive /drive/first_launch.jsonl --data-dir /data/torn', whole);
    const synced = await readStore();
    torn.files = Object.keys(synced).length;

    let crashPage = null, heldAt = null;
    const holder = http.createServer((req) => {  // never answers: the page stays held
      heldAt = req.url;
      if (crashPage) crashPage.send('Page.crash').catch(() => {});
    });
    await new Promise((r) => holder.listen(0, '127.0.0.1', r));
    const page = await browser.newPage();
    crashPage = await page.target().createCDPSession();
    const crashed = new Promise((r) => page.once('error', r));  // puppeteer's "Page crashed!"
    await page.evaluateOnNewDocument((hold) => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...a) {
        const r = put.apply(this, a);
        // Held once a file of the changed store is in the copy (folders and other runs' files
        // go by): that file is written into the transaction, the rest of the copy is not.
        if (!String(a[1]).startsWith('/data/torn/') || !a[0].contents) return r;
        const x = new XMLHttpRequest();
        x.open('POST', hold + encodeURIComponent(a[1]), false);
        try { x.send('the copy is under way'); } catch {}
        return r;
      };
    }, `http://127.0.0.1:${holder.address().port}/held?`);
    await page.goto(`${url}?args=${encodeURIComponent(change)}`);
    const outcome = await Promise.race([crashed.then(() => 'crashed'), pause(120000).then(() => 'not crashed')]);
    await page.close().catch(() => {});
    holder.closeAllConnections(); holder.close();
    torn.killed = { outcome, heldAt: heldAt && decodeURIComponent(heldAt.replace('/held?', '')) };
    const afterKill = await readStore();
    torn.storedSetKept = JSON.stringify(afterKill) === JSON.stringify(synced);
    torn.afterKill = await stored();

    const finished = await play(change, whole);
    torn.afterSync = await stored();
    report.torn = torn;
    const k = torn.afterKill.keys, s = torn.afterSync.keys;
    if (launched.status !== 0 || finished.status !== 0 || outcome !== 'crashed' || !torn.killed.heldAt) {
      console.error('mid-write:', JSON.stringify({ launched: launched.status, finished: finished.status, torn })); failed = true;
    } else if (!torn.storedSetKept) {
      console.error('mid-write: the stored set after the kill is not the last synced one:', JSON.stringify({ synced, afterKill })); failed = true;
    } else if (torn.afterKill.status !== 0 || torn.afterKill.failure || torn.afterKill.problems.length ||
               JSON.stringify(k) !== JSON.stringify(firstLaunchKeys) || JSON.stringify(s) !== JSON.stringify(changedKeys)) {
      console.error('mid-write: the settings read back are not the expected ones:', JSON.stringify(torn)); failed = true;
    }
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
  // 5. Touch, as on a phone: DevTools touch events drag the stick (the child walks to the
  // oven), drag the look pad (it turns) and tap USE at the button's rect once the script has
  // aimed at the exhaust (the first task moves on). The script plays in a window at real speed
  // and the test acts on its answers as they come. The first tap asks for full screen and the
  // landscape lock, once: spies around the browser's own calls count them and record whether
  // the call came inside the tap's user activation (without one a browser always refuses).
  const spyScreenApis = () => {
    const spy = (window.screenSpy = { fullscreen: [], lock: [] });
    const request = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function (...a) {
      spy.fullscreen.push({ activated: navigator.userActivation.isActive });
      return request.apply(this, a);
    };
    const lock = ScreenOrientation.prototype.lock;
    ScreenOrientation.prototype.lock = function (o) { spy.lock.push(o); return lock.call(this, o); };
  };
  const touchPage = async (label) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, hasTouch: true, isMobile: true });
    const problems = [];
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    // Chromium's own notes do not count: the absent endpoints.json (the page then runs with the
    // shipped settings), and headless chromium's touchstart that cannot be cancelled once the
    // page is full screen (SDL's preventDefault is then ignored; the touch still arrives).
    page.on('console', (m) => {
      const text = m.text();
      if (m.type() !== 'error' || (m.location().url || '').endsWith('/endpoints.json') ||
          /^Ignored attempt to cancel a touchstart event with cancelable=false/.test(text)) return;
      problems.push('console error: ' + text);
    });
    await page.evaluateOnNewDocument(() => {
      window.addEventListener('unhandledrejection', (e) => console.error('unhandled rejection: ' + (e.reason && e.reason.name)));
    });
    return { page, problems, client: await page.target().createCDPSession(), label };
  };
  const touch = (client, type, points) => client.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const drag = async (client, from, to, holdMs) => {
    await touch(client, 'touchStart', [{ x: from[0], y: from[1] }]);
    for (let i = 1; i <= 10; ++i) {
      await touch(client, 'touchMove', [{ x: from[0] + (to[0] - from[0]) * i / 10, y: from[1] + (to[1] - from[1]) * i / 10 }]);
      await pause(30);
    }
    await pause(holdMs);
    await touch(client, 'touchEnd', []);
  };
  const answer = async (page, label) => {
    await page.waitForFunction((l) => tiptoe.failure || tiptoe.output.some((o) => o.includes(`"label":"${l}"`)),
                               { timeout: 60000, polling: 20 }, label);
    const line = await page.evaluate((l) => tiptoe.output.find((o) => o.includes(`"label":"${l}"`)), label);
    if (!line) throw new Error(`touch: no "${label}" answer: ` + await page.evaluate(() => tiptoe.failure));
    return JSON.parse(line);
  };
  {
    const { page, problems, client } = await touchPage('touch');
    await page.evaluateOnNewDocument(spyScreenApis);
    await page.goto(`${url}?args=${encodeURIComponent('--scene GamePlay --drive /drive/web_touch.jsonl --data-dir /data/touch')}`);
    const start = await answer(page, 'start');
    const before = await answer(page, 'before');
    // The stick's pad sits at the lower left (the HUD's layout at 1280x720): pushed forward.
    await drag(client, [190, 530], [190, 450], 2200);
    const walked = await answer(page, 'walked');
    // The look pad is the screen's right half outside the buttons: a drag to the right.
    await drag(client, [760, 300], [880, 300], 300);
    const looked = await answer(page, 'looked');
    // USE's rect is in the game's screen pixels from the lower left; the page's are from the top.
    const use = await answer(page, 'use');
    const [rx, ry, rw, rh] = use.screenRect;
    await touch(client, 'touchStart', [{ x: rx + rw / 2, y: 720 - (ry + rh / 2) }]);
    await pause(60);
    await touch(client, 'touchEnd', []);
    const tapped = await answer(page, 'tapped');
    fs.writeFileSync(path.join(out, 'touch.web.png'), await page.screenshot({ type: 'png' }));
    const moved = Math.hypot(walked.position[0] - before.position[0], walked.position[2] - before.position[2]);
    const turned = Math.abs(looked.rotation[1] - walked.rotation[1]);
    const spy = await page.evaluate(() => ({ calls: window.screenSpy, shown: tiptoe.screen || null }));
    report.touch = { moved, turned, taskBefore: start.task, taskAfter: tapped.task, objective: tapped.objective, screen: spy, problems };
    if (!(moved > 0.5)) { console.error('touch: the stick drag did not walk the child', JSON.stringify(report.touch)); failed = true; }
    if (!(turned > 1)) { console.error('touch: the look pad drag did not turn the child', JSON.stringify(report.touch)); failed = true; }
    if (start.task !== 0 || tapped.task !== 1) { console.error('touch: the USE tap did not move the first task on', JSON.stringify(report.touch)); failed = true; }
    // Three gestures, one request each: the first tap's.
    const calls = spy.calls;
    if (calls.fullscreen.length !== 1 || !calls.fullscreen[0].activated) {
      console.error('touch: the first tap did not ask once for full screen inside its gesture', JSON.stringify(spy)); failed = true;
    }
    if (calls.lock.length !== 1 || calls.lock[0] !== 'landscape') {
      console.error('touch: the first tap did not ask once for the landscape lock', JSON.stringify(spy)); failed = true;
    }
    if (problems.length) { console.error('touch:', problems.join(' | ')); failed = true; }
    await page.close();
  }
  // A browser that refuses (or lacks) full screen and the lock: the first tap goes by quietly
  // and play goes on. Stubs stand in for the browser's answers here, since headless chromium's
  // own may grant either.
  const refusals = [
    ['both refused', /^refused/, /^refused/, () => {
      Element.prototype.requestFullscreen = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
      ScreenOrientation.prototype.lock = () => Promise.reject(new DOMException('refused', 'NotSupportedError'));
    }],
    ['no full screen, a lock that throws', /^unavailable$/, /^refused/, () => {
      delete Element.prototype.requestFullscreen;
      delete Element.prototype.webkitRequestFullscreen;
      ScreenOrientation.prototype.lock = () => { throw new TypeError('lock is not offered here'); };
    }],
  ];
  report.refusals = [];
  for (const [label, fullscreen, landscape, stub] of refusals) {
    const { page, problems, client } = await touchPage(label);
    await page.evaluateOnNewDocument(stub);
    await page.goto(`${url}?args=${encodeURIComponent('--scene GamePlay --data-dir /data/refused')}`);
    await page.waitForFunction('window.tiptoe && (window.tiptoe.firstFrameMs !== null || window.tiptoe.failure)', { timeout: 120000, polling: 50 });
    await pause(500);
    await touch(client, 'touchStart', [{ x: 640, y: 200 }]);
    await touch(client, 'touchEnd', []);
    const framesAtTap = await page.evaluate(() => (tiptoe.frameMs || []).length);
    await pause(1000);
    const r = await page.evaluate(() => ({ frames: (tiptoe.frameMs || []).length, failure: tiptoe.failure || null, shown: tiptoe.screen || null }));
    const after = { label, shown: r.shown, framesAfterTap: r.frames - framesAtTap, problems };
    report.refusals.push(after);
    if (r.failure || problems.length || !r.shown || !fullscreen.test(r.shown.fullscreen) || !landscape.test(r.shown.landscape) ||
        after.framesAfterTap < 10) {
      console.error(`first tap, ${label}: not quiet or play stopped`, JSON.stringify(after), r.failure || ''); failed = true;
    }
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
