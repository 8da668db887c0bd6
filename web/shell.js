// The page around the game: the loading bar, the WebGL 2 check, the stored data in IndexedDB,
// and the command line. `?args=--headless%20--drive%20/drive/house.jsonl` runs a command line
// in place of play (the browser tests use it); what the game prints is kept in tiptoe.output.
'use strict';
(function () {
  const status = document.getElementById('status');
  const message = document.getElementById('message');
  const fill = document.getElementById('fill');
  const tiptoe = (window.tiptoe = { output: [], errors: [], exitStatus: null, firstFrameMs: null });
  function fail(text) {
    if (tiptoe.failure) return;  // the first reason is the one to show
    message.textContent = text;
    document.getElementById('bar').classList.add('hidden');
    status.classList.remove('hidden');
    tiptoe.failure = text;
  }
  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    fail('Tiptoe needs WebGL 2, which this browser does not offer (or has switched off).');
    // The game's scripts still arrive; a dependency that never clears keeps them from starting.
    window.Module = { noInitialRun: true, preRun: [() => Module.addRunDependency('webgl2')] };
    return;
  }
  // The data file's loader reports a failed download by throwing; before the game runs, any
  // uncaught error stops the start and says so.
  window.addEventListener('error', (e) => {
    if (tiptoe.exitStatus === null && !tiptoe.started)
      fail('The game could not start: ' + (e.message || e) + '. Check the connection and reload the page.');
  });
  const query = new URLSearchParams(location.search);
  const args = query.has('args') ? query.get('args').split(' ').filter(Boolean) : [];
  const headless = args.includes('--headless');
  window.Module = {
    canvas: document.getElementById('canvas'),
    noInitialRun: true,
    print: (line) => { tiptoe.output.push(line); console.log(line); },
    printErr: (line) => { tiptoe.errors.push(line); console.warn(line); },
    setStatus: (text) => {
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[3])).toFixed(1) + '%';
    },
    // Our own time per frame (the game's frame inside the animation frame), in milliseconds.
    preMainLoop: () => { tiptoe.frameStart = performance.now(); },
    postMainLoop: () => {
      const f = (tiptoe.frameMs = tiptoe.frameMs || []);
      if (f.length < 100000) f.push(performance.now() - tiptoe.frameStart);
    },
    onAbort: (what) => fail('The game stopped: ' + what),
    preRun: [() => {
      // The endpoint settings are served beside the page (endpoints.json), where there are any;
      // without them the game runs with its shipped offline settings.
      if (!args.includes('--settings')) {
        Module.addRunDependency('endpoints');
        fetch('endpoints.json', { cache: 'no-store' })
          .then((r) => (r.ok ? r.text() : null))
          .then((text) => {
            if (text !== null) { FS.writeFile('/endpoints.json', text); args.push('--settings', '/endpoints.json'); }
          })
          .catch(() => {})
          .finally(() => Module.removeRunDependency('endpoints'));
      }
      // The stored data (preferences, the analytics queue) lives in IndexedDB; read it back
      // before the game starts.
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      Module.addRunDependency('idbfs');
      FS.syncfs(true, (err) => {
        if (err) tiptoe.errors.push('stored data could not be read: ' + err);
        Module.removeRunDependency('idbfs');
      });
    }],
    onRuntimeInitialized: () => {
      tiptoe.started = true;
      status.classList.add('hidden');
      const full = args.includes('--data-dir') ? args : ['--data-dir', '/data'].concat(args);
      if (!headless) {
        requestAnimationFrame(() => { tiptoe.firstFrameMs = performance.now(); });
      }
      let returned = false;
      try {
        tiptoe.exitStatus = Module.callMain(full);
        returned = true;
      } catch (e) {
        if (e !== 'unwind') { fail('The game stopped: ' + e); throw e; }
      }
      // A command line that ends (headless runs, `events`) is done; play goes on in frames.
      if (returned) tiptoe.done = true;
      tiptoe.sync();
    },
  };
  // Writes the stored data to IndexedDB; the game's commits call it, and the page on hiding.
  let syncing = false, again = false;
  tiptoe.sync = () => {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) tiptoe.errors.push('stored data could not be written: ' + err);
      tiptoe.synced = (tiptoe.synced || 0) + 1;
      if (again) { again = false; tiptoe.sync(); }
    });
  };
  // The game's database commits ask for this: one sync after the current frame, however many
  // commits it made.
  let soon = false;
  tiptoe.syncSoon = () => {
    if (soon) return;
    soon = true;
    setTimeout(() => { soon = false; tiptoe.sync(); }, 0);
  };
  document.addEventListener('visibilitychange', () => { if (document.hidden && window.FS) tiptoe.sync(); });
  // Offline play after the first load (a secure context only: https, localhost or 127.0.0.1).
  if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('sw.js').catch((e) => tiptoe.errors.push('no offline copy: ' + e));
  // Full screen and landscape on the first tap, where the browser allows it. A browser lets a
  // page go full screen only inside a user gesture; the HTML standard makes a finger's tap one
  // at its end (pointerup), not at pointerdown (Chromium already counts pointerdown, browsers
  // that keep to the standard do not), so the request waits for the tap's end. Every refusal
  // is quiet: the page plays on as it is. What happened is kept in tiptoe.screen for the tests.
  function firstTap() {
    window.removeEventListener('pointerup', firstTap);
    window.removeEventListener('keydown', firstTap);
    if (headless) return;
    const shown = (tiptoe.screen = { fullscreen: 'unavailable', landscape: 'unavailable' });
    const attempt = (call) => { try { return Promise.resolve(call()); } catch (e) { return Promise.reject(e); } };
    const landscape = () => {
      const o = screen.orientation;
      if (!o || !o.lock) return;
      shown.landscape = 'asked';
      attempt(() => o.lock('landscape')).then(() => { shown.landscape = 'locked'; },
                                             (e) => { shown.landscape = 'refused: ' + (e && e.name); });
    };
    const el = document.documentElement;
    const ask = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!ask) { landscape(); return; }
    shown.fullscreen = 'asked';
    // The lock needs full screen on most phones, so it is asked for once that is settled.
    attempt(() => ask.call(el)).then(() => { shown.fullscreen = 'granted'; },
                                     (e) => { shown.fullscreen = 'refused: ' + (e && e.name); }).then(landscape);
  }
  window.addEventListener('pointerup', firstTap);
  window.addEventListener('keydown', firstTap);
})();
