// The browser build in headless Chromium, against the desktop's replay
// runner. Usage:
//   node browser_test.js --site build/web/site --replay build/test/tools/replay/zanvelt-replay
//                        --route levels/route.txt [--measure]
// Each check prints one line, "ok" or "FAIL" with why; the exit status is 1
// when any failed. --measure also prints the figures of the browser build;
// --screenshot FILE saves a picture of the page at the route's first save
// (docs/screens/web.png).
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../tools/web/serve.js');

const Width = 640;
const Height = 480;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const site = option('--site');
const replay = option('--replay');
const route = option('--route');
const chromium = option('--chromium', '/usr/bin/chromium');
const measure = process.argv.includes('--measure');
const screenshot = option('--screenshot');
if (!site || !replay || !route) {
  console.error('usage: node browser_test.js --site DIR --replay PROGRAM --route FILE [--measure]');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zanvelt-web-'));
// A working folder for the desktop runner, with the data of its build.
function desktopFolder(name) {
  const folder = path.join(work, name);
  fs.mkdirSync(folder);
  fs.symlinkSync(path.resolve(path.dirname(replay), '../../data'), path.join(folder, 'data'));
  return folder;
}
const desktopDir = desktopFolder('desktop');  // where the route saves, for the continue

// The desktop runner: the same script, seed and frames, its shots as RGB;
// in a fresh folder unless another is given.
function desktopRun(script, frames, shots, start, folder) {
  const dir = folder || desktopFolder(`fresh-${Date.now()}-${Math.random().toString(36).slice(2)}`);
  const scriptFile = path.join(work, `script-${Date.now()}-${Math.random().toString(36).slice(2)}.txt`);
  fs.writeFileSync(scriptFile, script);
  const args = ['--dir', dir, '--input', scriptFile, '--frames', String(frames), '--seed', '1'];
  if (start) args.push('--start', start);
  for (const frame of shots) args.push('--shot', `${frame}=${path.join(work, `desktop-${frame}.png`)}`);
  const env = Object.assign({}, process.env, {
    ASAN_OPTIONS: 'detect_leaks=0', SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy',
  });
  const ended = childProcess.execFileSync(replay, args, { env }).toString().trim();
  const pictures = {};
  for (const frame of shots) {
    pictures[frame] = childProcess.execFileSync('convert', [path.join(work, `desktop-${frame}.png`), '-depth', '8', 'rgb:-'],
      { maxBuffer: 4 * Width * Height });
  }
  return { ended, pictures };
}

// Where two RGB pictures differ: the count and the first pixel.
function difference(a, b) {
  if (a.length !== b.length) return `sizes ${a.length} and ${b.length}`;
  let count = 0;
  let first = -1;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      if (first < 0) first = i / 3;
      ++count;
    }
  }
  return count === 0 ? '' : `${count} pixels differ, the first at (${first % Width}, ${Math.floor(first / Width)})`;
}

function keepForLooking(name, rgb) {
  const file = path.join(work, `${name}.png`);
  childProcess.execFileSync('convert', ['-size', `${Width}x${Height}`, '-depth', '8', 'rgb:-', file], { input: rgb });
  return file;
}

const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push(false);
    console.log(`FAIL ${name}: ${error && error.message ? error.message : error}`);
  }
}

let browser;
let address;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function openPage(context, test, pad, hertz) {
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  page.on('pageerror', (error) => console.log(`  page error: ${error}`));
  const ended = new Promise((resolve) => {
    page.on('console', (message) => {
      const text = message.text();
      if (text.startsWith('ended frame=')) resolve(text);
    });
  });
  await page.evaluateOnNewDocument((settings, fakePad, fakeHertz) => {
    if (settings) window.zanveltTest = settings;
    if (fakeHertz) {
      // A display of another refresh rate: animation frames from a timer.
      const period = 1000 / fakeHertz;
      const start = performance.now();
      let waiting = [];
      const tick = () => {
        const callbacks = waiting;
        waiting = [];
        const now = performance.now();
        callbacks.forEach((callback) => callback(now));
      };
      window.requestAnimationFrame = (callback) => {
        waiting.push(callback);
        if (waiting.length === 1) {
          const now = performance.now();
          const next = start + Math.ceil((now - start) / period + 1e-6) * period;
          setTimeout(tick, next - now);
        }
        return waiting.length;
      };
    }
    if (fakePad) {
      // A pad with the standard mapping that holds the direction pad's right.
      const buttons = [];
      for (let i = 0; i < 17; ++i) buttons.push({ pressed: i === 15, touched: i === 15, value: i === 15 ? 1 : 0 });
      const gamepad = { id: 'Test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                        buttons, timestamp: 0 };
      navigator.getGamepads = () => [gamepad, null, null, null];
    }
  }, test || null, !!pad, hertz || 0);
  return { page, ended };
}

// Runs the page with replay options and returns the ended line and its shots.
async function browserRun(context, files, args, shots, pad) {
  const shotArgs = [];
  for (const frame of shots) shotArgs.push('--shot', `${frame}=/run/${frame}.rgb`);
  const { page, ended } = await openPage(context, { args: args.concat(shotArgs), files, unpaced: true }, pad);
  await page.goto(address, { waitUntil: 'load' });
  const line = await Promise.race([ended, new Promise((_, reject) => setTimeout(() => reject(new Error('the run did not end')), 60000))]);
  const pictures = {};
  for (const frame of shots) {
    const base64 = await page.evaluate((file) => {
      const bytes = Module.FS.readFile(file);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }, `/run/${frame}.rgb`);
    pictures[frame] = Buffer.from(base64, 'base64');
  }
  return { page, line: line.trim(), pictures };
}

function samePictures(browserSide, desktopSide, shots, name) {
  assert.strictEqual(browserSide.line, desktopSide.ended, 'where the runs ended');
  for (const frame of shots) {
    const why = difference(browserSide.pictures[frame], desktopSide.pictures[frame]);
    if (why) {
      const kept = keepForLooking(`${name}-browser-${frame}`, browserSide.pictures[frame]);
      throw new Error(`frame ${frame}: ${why} (browser's picture: ${kept})`);
    }
  }
}

// The page's canvas as RGB bytes.
function canvasPicture(page) {
  return page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const rgb = [];
    for (let i = 0; i < data.length; i += 4) rgb.push(data[i], data[i + 1], data[i + 2]);
    return rgb;
  }).then((rgb) => Buffer.from(rgb));
}

(async () => {
  const server = await serve(site, 0);
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  });
  const routeText = fs.readFileSync(route, 'utf8');
  const firstSave = 1881;  // the frame of the route that first saves
  const routeFrames = firstSave + 60;
  const routeShots = [1, 4, 12, 300, 800, 1300, firstSave + 4, routeFrames];
  const saving = await browser.createBrowserContext();

  let saveDat = null;
  await check('(a) the route from the title through the first rooms to a save: every picture as the desktop\'s', async () => {
    const desktopSide = desktopRun(routeText, routeFrames, routeShots, null, desktopDir);
    const browserSide = await browserRun(saving, { '/run/route.txt': routeText },
      ['--input', '/run/route.txt', '--frames', String(routeFrames), '--seed', '1'], routeShots);
    samePictures(browserSide, desktopSide, routeShots, 'route');
    // The page shows the last frame drawn.
    const why = difference(await canvasPicture(browserSide.page), desktopSide.pictures[routeFrames]);
    if (why) throw new Error(`the canvas: ${why}`);
    await browserSide.page.evaluate(() => Module.storageIdle());
    assert.ok(fs.existsSync(path.join(desktopDir, 'save.dat')),
      `the route no longer saves by frame ${routeFrames}: firstSave wants updating`);
    saveDat = fs.readFileSync(path.join(desktopDir, 'save.dat'));
    const stored = Buffer.from(await browserSide.page.evaluate(() => Array.from(Module.FS.readFile('/player/save.dat'))));
    assert.ok(stored.equals(saveDat), 'the browser\'s save.dat holds the desktop\'s bytes');
    await browserSide.page.close();
  });

  await check('(b) after a reload the save is still there and "つづきから" continues from it', async () => {
    const script = '1 A\n1 -\n1 D\n1 -\n1 A\n90 -\n';
    const shots = [3, 6, 60, 95];
    const desktopSide = desktopRun(script, 95, shots, null, desktopDir);
    const browserSide = await browserRun(saving, { '/run/continue.txt': script },
      ['--input', '/run/continue.txt', '--frames', '95', '--seed', '1'], shots);
    assert.ok(browserSide.line.includes('scene=play'), `the game goes on in play: ${browserSide.line}`);
    samePictures(browserSide, desktopSide, shots, 'continue');
    await browserSide.page.close();
  });
  await check('(f) a second tab of the game says the game is open already, and does not start it', async () => {
    const first = (await openPage(saving, null, false)).page;
    await first.goto(address, { waitUntil: 'load' });
    await first.waitForFunction(() => window.Module && Module.firstPictureAt, { timeout: 20000 });
    const second = (await openPage(saving, null, false)).page;
    await second.goto(address, { waitUntil: 'load' });
    await second.waitForFunction(() => /already open/.test(document.getElementById('status').textContent), { timeout: 5000 });
    assert.ok(await second.evaluate(() => !document.querySelector('script[src="zanvelt.js"]')), 'the second tab loaded the game');
    await second.close();
    await first.close();
  });
  await saving.close();

  await check('(e) a pad moves the player as the arrow key does', async () => {
    const context = await browser.createBrowserContext();
    // Into a new game, then jumps; the pad holds right all along.
    const keys = '1 A\n1 -\n1 A\n5 -\n1 A\n40 -\n1 A\n40 -\n';
    const held = keys.replace(/ (A|-)\n/g, (all, what) => (what === 'A' ? ' RA\n' : ' R\n'));
    const shots = [20, 50, 90];
    const desktopSide = desktopRun(held, 90, shots, null);
    const browserSide = await browserRun(context, { '/run/pad.txt': keys },
      ['--input', '/run/pad.txt', '--frames', '90', '--seed', '1'], shots, true);
    samePictures(browserSide, desktopSide, shots, 'pad');
    const still = desktopRun(keys, 90, [90]);
    assert.ok(difference(still.pictures[90], desktopSide.pictures[90]) !== '', 'the player went somewhere else than without the pad');
    await context.close();
  });

  // Game frames a second over 5 s of a page, from the times the frames were
  // shown. When the page itself stood still (the machine was busy) for more
  // than four frames the game starts its timeline again rather than race,
  // as on the desktop: the time it skipped then is left out.
  async function framesPerSecond(page) {
    await sleep(500);
    const from = await page.evaluate(() => performance.now());
    await sleep(5000);
    const [to, times, still] = await page.evaluate(() => [performance.now(), Module.frameTimes.slice(),
                                                          Module.stoodStill.slice()]);
    const shown = times.filter((t) => t > from && t <= to);
    // Each stretch skipped ended at the restart; only its part within the 5 s counts.
    const stood = still.reduce((sum, [end, ms]) => sum + Math.max(0, Math.min(end, to) - Math.max(end - ms, from)), 0);
    return { fps: shown.length / ((to - from - stood) / 1000), raw: shown.length / ((to - from) / 1000), stood };
  }

  let playing = null;
  await check('(c) 60 game frames a second over 5 s at 60 Hz (and at 144 Hz, faked)', async () => {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, null, false);
    playing = { context, page };
    await page.goto(address, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.firstPictureAt, { timeout: 20000 });
    Object.assign(playing, await page.evaluate(() => {
      // What came over the network before the title was on screen.
      const entries = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
      const before = entries.filter((e) => e.responseEnd <= Module.firstPictureAt);
      return { firstPictureAt: Module.firstPictureAt,
               sentBeforeTitle: before.reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize || 0), 0) };
    }));
    playing.at60 = await framesPerSecond(page);
    const other = await browser.createBrowserContext();
    const fast = (await openPage(other, null, false, 144)).page;
    await fast.goto(address, { waitUntil: 'load' });
    await fast.waitForFunction(() => window.Module && Module.firstPictureAt, { timeout: 20000 });
    playing.at144 = await framesPerSecond(fast);
    await other.close();
    // Within a frame a second: a stall near either end of the 5 s leaves up
    // to four frames of catching up outside them.
    for (const [hertz, at] of [[60, playing.at60], [144, playing.at144]]) {
      assert.ok(Math.abs(at.fps - 60) <= 1,
        `${at.fps.toFixed(2)} frames a second at ${hertz} Hz (${at.raw.toFixed(2)} with ${at.stood.toFixed(0)} ms standing still)`);
    }
  });

  await check('(d) real key taps reach the game once each; sound starts with the first, and an analyser hears it', async () => {
    assert.ok(playing, 'no page from (c)');
    const { page } = playing;
    assert.strictEqual(await page.evaluate(() => typeof Module.audioOutput), 'undefined', 'no sound before a key');
    // Down and up within a frame: the title's "PRESS Z KEY" opens the menu
    // (one press, or "はじめから" would start a game), the select sound
    // plays and the music starts.
    await page.keyboard.press('KeyZ');
    await page.waitForFunction(() => typeof Module.audioOutput === 'function', { timeout: 5000 });
    await sleep(300);
    const menu = desktopRun('1 A\n100 -\n', 100, [100]).pictures[100];
    let why = difference(await canvasPicture(page), menu);
    if (why) throw new Error(`after Z: ${why} (the page: ${keepForLooking('tap-z', await canvasPicture(page))})`);
    await page.keyboard.press('ArrowDown');
    await sleep(300);
    const down = desktopRun('1 A\n1 -\n1 D\n100 -\n', 100, [100]).pictures[100];
    why = difference(await canvasPicture(page), down);
    if (why) throw new Error(`after the down arrow: ${why}`);
    const loudest = await page.evaluate(() => new Promise((resolve) => {
      const { context, node } = Module.audioOutput();
      const analyser = context.createAnalyser();
      analyser.fftSize = 2048;
      node.connect(analyser);
      const samples = new Float32Array(analyser.fftSize);
      let peak = 0;
      const started = performance.now();
      const listen = () => {
        analyser.getFloatTimeDomainData(samples);
        for (const v of samples) peak = Math.max(peak, Math.abs(v));
        if (peak > 0.01 || performance.now() - started > 5000) resolve(peak);
        else setTimeout(listen, 20);
      };
      listen();
    }));
    assert.ok(loudest > 0.01, `the loudest sample was ${loudest}`);
  });

  await check('(g) F11, Alt+Return and the page\'s button switch full screen; a hidden tab stands still', async () => {
    assert.ok(playing, 'no page from (c)');
    const { page } = playing;
    const fullScreen = () => page.evaluate(() => !!document.fullscreenElement);
    const switches = [
      ['F11', () => page.keyboard.press('F11'), true],
      ['F11 again', () => page.keyboard.press('F11'), false],
      ['the button', () => page.click('#fullscreen'), true],
      ['Alt+Return', async () => {
        await page.keyboard.down('AltLeft');
        await page.keyboard.press('Enter');
        await page.keyboard.up('AltLeft');
      }, false],
    ];
    for (const [what, press, expected] of switches) {
      await press();
      await page.waitForFunction((on) => !!document.fullscreenElement === on, { timeout: 3000 }, expected)
        .catch(() => { throw new Error(`${what}: full screen is ${!expected ? 'on' : 'off'}`); });
    }
    assert.strictEqual(await fullScreen(), false);
    // The menu did not move: the chord's keys never reached the game.
    const why = difference(await canvasPicture(page), desktopRun('1 A\n1 -\n1 D\n100 -\n', 100, [100]).pictures[100]);
    if (why) throw new Error(`the switches reached the game: ${why}`);
    const shown = () => page.evaluate(() => Module.framesShown);
    const other = await playing.context.newPage();
    await other.bringToFront();
    await sleep(300);
    const hidden = await shown();
    await sleep(700);
    assert.strictEqual(await shown(), hidden, 'frames went on in a hidden tab');
    await page.bringToFront();
    await sleep(500);
    assert.ok(await shown() > hidden + 10, 'the game did not go on when the tab came back');
    await other.close();
  });

  await check('(h) the page says so when there is no WebAssembly, or no storage (and plays on)', async () => {
    const context = await browser.createBrowserContext();
    const cases = [
      ['no WebAssembly', () => { delete window.WebAssembly; }, /no WebAssembly/, false],
      ['no storage', () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); }, /keeps no data/, true],
    ];
    for (const [what, take, says, plays] of cases) {
      const page = await context.newPage();
      await page.evaluateOnNewDocument(take);
      await page.goto(address, { waitUntil: 'load' });
      await page.waitForFunction((pattern) => new RegExp(pattern).test(document.body.innerText), { timeout: 10000 },
        says.source).catch(() => { throw new Error(`${what}: the page does not say so`); });
      if (plays) await page.waitForFunction(() => window.Module && Module.firstPictureAt, { timeout: 20000 });
      await page.close();
    }
    await context.close();
  });

  if (measure && playing && playing.at60) {
    // Into a new game ("はじめから"), and three seconds of play for the time per frame.
    const { page } = playing;
    await page.keyboard.press('ArrowUp');
    await sleep(100);
    await page.keyboard.press('KeyZ');
    await sleep(500);
    const from = await page.evaluate(() => Module.frameWork.length);
    await sleep(3000);
    const work = await page.evaluate((start) => Module.frameWork.slice(start), from);
    // The page's clock steps by 0.1 ms: the mean tells what the median rounds.
    const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)] / 1000;
    const mean = (values) => values.reduce((sum, v) => sum + v, 0) / values.length / 1000;
    const updateDraw = median(work.map(([update]) => update));
    const show = median(work.map(([, shown]) => shown));
    const gzipped = (name) => require('zlib').gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
    const code = gzipped('zanvelt.wasm') + gzipped('zanvelt.js');
    const rows = [
      [`update + draw per frame, median of ${work.length} frames of play`,
       `${updateDraw.toFixed(1)} ms (mean ${mean(work.map(([update]) => update)).toFixed(3)})`, '<= 1 ms', updateDraw <= 1],
      ['showing the picture per frame, median', `${show.toFixed(1)} ms (mean ${mean(work.map(([, shown]) => shown)).toFixed(3)})`,
       '', true],
      ['game frames a second at 60 Hz', `${playing.at60.fps.toFixed(2)} (${playing.at60.raw.toFixed(2)} with ` +
       `${playing.at60.stood.toFixed(0)} ms standing still)`, '60 +- 0.5', Math.abs(playing.at60.fps - 60) <= 0.5],
      ['game frames a second at 144 Hz (faked)', `${playing.at144.fps.toFixed(2)} (${playing.at144.raw.toFixed(2)} with ` +
       `${playing.at144.stood.toFixed(0)} ms standing still)`, '60 +- 0.5', Math.abs(playing.at144.fps - 60) <= 0.5],
      ['zanvelt.wasm + zanvelt.js gzipped', `${(code / 1000).toFixed(1)} KB`, '<= 400 KB', code <= 400000],
      ['transferred before the title (not compressed)', `${(playing.sentBeforeTitle / 1e6).toFixed(2)} MB`, '<= 6 MB',
       playing.sentBeforeTitle <= 6e6],
      ['title on screen after the page was opened', `${playing.firstPictureAt.toFixed(0)} ms`, '<= 2000 ms',
       playing.firstPictureAt <= 2000],
    ];
    const widths = [0, 1, 2].map((i) => Math.max(...rows.map((row) => row[i].length)));
    for (const [what, measured, target, holds] of rows) {
      console.log(`measure: ${what.padEnd(widths[0])}  ${measured.padEnd(widths[1])}  ${target.padEnd(widths[2])}  ` +
                  `${target ? (holds ? 'yes' : 'NO') : ''}`);
    }
  }
  if (playing) await playing.context.close();
  if (screenshot) {
    const context = await browser.createBrowserContext();
    const { page, ended } = await openPage(context, { args: ['--input', '/run/route.txt', '--frames', String(firstSave + 9),
      '--seed', '1'], files: { '/run/route.txt': routeText }, unpaced: true }, false);
    await page.setViewport({ width: 1440, height: 1024 });  // room for the picture twice its size
    await page.goto(address, { waitUntil: 'load' });
    await ended;
    await sleep(300);
    await page.screenshot({ path: screenshot });
    await context.close();
  }
  await browser.close();
  server.close();
  const failed = results.filter((ok) => !ok).length;
  // A failure keeps its pictures for looking at.
  if (failed === 0) fs.rmSync(work, { recursive: true, force: true });
  console.log(failed === 0 ? `browser tests: all ${results.length} passed` : `browser tests: ${failed} of ${results.length} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((error) => {
  console.log(`FAIL the browser tests could not run: ${error && error.stack ? error.stack : error}`);
  process.exit(1);
});
