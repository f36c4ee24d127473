#!/usr/bin/env node
// browser.js: drives Debian's headless Chromium over its DevTools protocol
// (on a pipe: no port, no library) for the page's tests.
//
//   node browser.js [--serve DIR] [--firefox | --no-webgl] [--cpu] COMMAND URL [ARG]
//
// With --firefox the page runs in Firefox instead (firefox.js), for the
// commands frame, title, context (restore and never), offline, hint and
// favicon; the run fails if Firefox warned of anything in the page's WebGL.
// With --serve, DIR is served on 127.0.0.1 at a free port, and a URL
// beginning with "/" is taken on that server. Commands:
//   frame URL OUT.png     waits for the test mode's title; prints it, and
//                         when done writes the canvas's pixels to OUT.png
//   title URL             waits for the test mode's title and prints it;
//                         with --cpu, then " | cpu N ms": the CPU time the
//                         page's main thread has taken since it started
//   message URL           waits for the page's error text and prints it
//   screenshot URL OUT.png WxH   a picture of the page after 60 animation
//                         frames of playing, at that window size, on a
//                         clock slowed tenfold, over a magenta page
//   sizes URL             the live canvas's drawing buffer at a window of
//                         800x600 CSS pixels at pixel ratio 1, then
//                         resized to 640x480 at ratio 2: "WxH WxH"
//   input URL             the full-screen rules, one line a step:
//                         "<step>: fullscreen=<bool> cursor=<css>"
//   context URL MODE      the live page's WebGL context taken away: MODE
//                         restore (lost, then given back after a second),
//                         crash (the browser's GPU process crashed), or
//                         never (lost for good); one line a step
//   noscript URL          the page's visible text with JavaScript off
//   installable URL       the browser's installability check of the live
//                         page: "installable", or its errors' ids
//   offline URL           the live page, kept by its service worker, then
//                         reloaded with the server refusing every request:
//                         "offline: refused N requests, lit L, moving M"
//                         (L the canvas's mean brightness 0-255, M the
//                         frames drawn in a second)
//   hint URL              the line that says what the page is, one line a
//                         step: shown at the first picture, how long it
//                         stays, back on pointer movement, put away in
//                         full screen
//   a11y URL              what a screen reader is told: the canvas's role
//                         and name, and the roles of the page's texts
//   favicon URL           the page's icon as the browser loads it:
//                         "WxH" and its mean colour "r,g,b", or "none"
//   startup URL           the page's start at 800x450: "first-frame N ms", the
//                         starting text, and the frames drawn by the first lit one
//                         from navigation to its first lit frame on
//                         screen, the starting text shown before it
//                         ("starting-text <text>"), and whether that is
//                         still shown at the first frame
// Exits 1 with a line on stderr if the browser or the page does not
// answer within the deadline.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { kDeadlineMs, fail, PageBase } = require('./page_base');

// --- The DevTools protocol on the pipe: JSON messages ended by NUL ---------
class Browser {
  constructor(webgl) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlune-chromium-'));
    const flags = [
      '--headless=new', '--no-sandbox', '--remote-debugging-pipe', `--user-data-dir=${this.profile}`,
      '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-quic', '--mute-audio', '--hide-scrollbars',
      // Files opened from the disk may load nothing else, as in a person's browser.
    ];
    if (webgl) flags.push('--enable-unsafe-swiftshader', '--use-angle=swiftshader');
    else flags.push('--disable-gpu', '--disable-software-rasterizer');
    flags.push('about:blank');
    // A group of its own, so that its helper processes end with it.
    this.process = spawn('chromium', flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    this.log = '';
    this.process.stderr.on('data', (d) => { this.log = (this.log + d).slice(-4000); });
    this.process.on('exit', (code) => { if (!this.closing) fail(`chromium ended (${code}): ${this.log.trim().split('\n').pop()}`); });
    this.writer = this.process.stdio[3];
    this.pending = new Map();
    this.listeners = [];
    this.nextid = 1;
    let buffer = Buffer.alloc(0);
    this.process.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0; buffer = buffer.subarray(end + 1)) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        if (message.id && this.pending.has(message.id)) {
          const { resolve, reject } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(message.error.message));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.nextid++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.writer.write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  async page() {
    const { targetInfos } = await this.send('Target.getTargets');
    const target = targetInfos.find((t) => t.type === 'page');
    if (!target) fail('chromium shows no page');
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: target.targetId, flatten: true });
    return new Page(this, sessionId);
  }
  // The CPU time (user and system, ms) of the main thread of this browser's
  // busiest renderer process, the page's: its own work, which unlike wall
  // time does not grow while the neighbours' load keeps it waiting, nor
  // while it waits for the GPU process. Read from /proc, in 10 ms ticks.
  pageCpuMs() {
    let most = 0;
    for (const pid of fs.readdirSync('/proc').filter((name) => /^[0-9]+$/.test(name))) {
      let cmdline, stat;
      try {
        cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
        if (!cmdline.includes('--type=renderer') || !cmdline.includes(this.profile)) continue;
        stat = fs.readFileSync(`/proc/${pid}/task/${pid}/stat`, 'utf8');
      } catch (e) {
        continue;  // ended meanwhile
      }
      // After the name in parentheses: utime and stime are the 12th and 13th fields.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      most = Math.max(most, (Number(fields[11]) + Number(fields[12])) * 10);
    }
    return most;
  }
  // Asks the browser to close, ends its process group if it has not within
  // five seconds, and removes its profile once nothing writes there.
  async close() {
    this.closing = true;
    const running = () => this.process.exitCode === null && this.process.signalCode === null;
    if (running()) {
      const ended = new Promise((resolve) => this.process.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => { try { process.kill(-this.process.pid, 'SIGKILL'); } catch (e) { /* gone */ } }, 5000);
      await ended;
      clearTimeout(timer);
    }
    try { process.kill(-this.process.pid, 'SIGKILL'); } catch (e) { /* the group has ended */ }
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

class Page extends PageBase {
  constructor(browser, sessionId) {
    super();
    this.browser = browser;
    this.sessionId = sessionId;
    browser.listeners.push((m) => {
      if (m.sessionId === sessionId && m.method === 'Runtime.consoleAPICalled')
        this.console.push(m.params.args.map((a) => a.value).join(' '));
    });
  }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(exceptionDetails.text);
    return result.value;
  }
  async open(url) {
    await this.send('Runtime.enable');
    await this.send('Page.enable');
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) fail(`cannot open ${url}: ${errorText}`);
  }
  async reload() { await this.send('Page.reload', { ignoreCache: true }); }
  // `source` runs in every document this page loads, before its own scripts.
  async beforeLoad(source) {
    await this.send('Page.enable');
    await this.send('Page.addScriptToEvaluateOnNewDocument', { source });
  }
  async mouse(type, x, y) {
    await this.send('Input.dispatchMouseEvent', { type, x, y, button: type === 'mouseMoved' ? 'none' : 'left', clickCount: 1 });
  }
  async wheel(x, y) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseWheel', x, y, deltaX: 0, deltaY: 120 });
  }
  // A key press; modifiers as DevTools counts them (2 is Control).
  async key(key, modifiers = 0) {
    const code = key.length === 1 ? `Key${key.toUpperCase()}` : key;
    const text = key.length === 1 && modifiers === 0 ? key : undefined;
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code, text, modifiers });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, modifiers });
  }
}

// --- A static server for the page's folder --------------------------------
function serve(folder) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  // Offline, every request's connection is cut, as when the network is gone.
  const server = http.createServer((request, response) => {
    if (server.offline) {
      server.refused = (server.refused || 0) + 1;
      request.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(path.resolve(folder) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
  const args = process.argv.slice(2);
  let folder = null, webgl = true, cpu = false, firefox = false;
  while (args.length && args[0].startsWith('--')) {
    const option = args.shift();
    if (option === '--serve') folder = path.resolve(args.shift());
    else if (option === '--firefox') firefox = true;
    else if (option === '--no-webgl') webgl = false;
    else if (option === '--cpu') cpu = true;
    else fail(`unknown option ${option}`);
  }
  const [command, address, argument, size] = args;
  if (!command || !address) fail('usage: browser.js [--serve DIR] [--firefox | --no-webgl] [--cpu] COMMAND URL [ARG]');
  // Firefox speaks no DevTools protocol: the commands that need it are Chromium's.
  if (firefox && !['frame', 'title', 'context', 'offline', 'hint', 'favicon'].includes(command)) fail(`${command} runs in Chromium only`);
  let server = null, url = address;
  if (folder) {
    server = await serve(folder);
    if (address.startsWith('/')) url = `http://127.0.0.1:${server.address().port}${address}`;
  }
  const browser = firefox ? await require('./firefox').FirefoxBrowser.launch() : new Browser(webgl);
  const deadline = setTimeout(() => fail(`no answer within ${kDeadlineMs / 1000} s`), kDeadlineMs + 10000);
  try {
    const page = await browser.page();
    if (command === 'screenshot') {
      const [w, h] = (size || '1280x720').split('x').map(Number);
      await page.send('Emulation.setDeviceMetricsOverride', { width: w, height: h, deviceScaleFactor: 1, mobile: false });
      // The page's clock runs at a tenth of the real one, so that the first
      // tower scene (16 s of the world's time from the start) outlasts the
      // deadline however slowly a busy machine loads and draws: the picture
      // shows the towers, never the smileys on their black background.
      // Behind the canvas the page turns magenta, so that any part of the
      // window the canvas leaves uncovered shows in the picture.
      await page.send('Page.enable');
      await page.send('Page.addScriptToEvaluateOnNewDocument', { source:
        'const realNow = performance.now.bind(performance); const origin = realNow();' +
        'performance.now = () => origin + (realNow() - origin) / 10;' +
        'addEventListener("DOMContentLoaded", () => { document.documentElement.style.background = document.body.style.background = "#ff00ff"; });' });
    }
    if (command === 'startup') await watchStartup(page);
    if (command === 'hint') await watchHint(page);
    if (command === 'noscript') await page.send('Emulation.setScriptExecutionDisabled', { value: true });
    await page.open(url);
    if (command === 'startup') {
      console.log(await page.waitFor('window.vorluneStartup && window.vorluneStartup.firstFrame !== undefined && ' +
        '`first-frame ${Math.round(vorluneStartup.firstFrame)} ms\\nstarting-text ${vorluneStartup.startingText}\\n` + ' +
        '`starting-text at the first frame: ${vorluneStartup.startingTextShown ? "shown" : "gone"}\n` + ' +
        '`frames drawn by the first lit frame: ${vorluneStartup.framesDrawn}`',
        'draw its first frame'));
    } else if (command === 'frame' || command === 'title') {
      const title = await page.title();
      console.log(cpu ? `${title} | cpu ${browser.pageCpuMs()} ms` : title);
      if (command === 'frame' && title.startsWith('vorlune: done')) {
        const data = await page.evaluate('document.getElementById("canvas").toDataURL("image/png")');
        fs.writeFileSync(argument, Buffer.from(data.split(',')[1], 'base64'));
      }
    } else if (command === 'message') {
      console.log(await page.waitFor('!document.getElementById("message").hidden && document.getElementById("message").textContent', 'show a message'));
    } else if (command === 'screenshot') {
      await page.live();
      await page.frames(60);
      const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
      fs.writeFileSync(argument, Buffer.from(data, 'base64'));
    } else if (command === 'sizes') {
      const sizes = [];
      for (const [width, height, ratio] of [[800, 600, 1], [640, 480, 2]]) {
        await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: false });
        const want = `${width * ratio}x${height * ratio}`;
        const canvas = 'document.getElementById("canvas")';
        sizes.push(await page.waitFor(`(${canvas}.width + "x" + ${canvas}.height === "${want}") && "${want}"`,
          `draw at ${want}`));
      }
      console.log(sizes.join(' '));
    } else if (command === 'input') {
      await input(page);
    } else if (command === 'noscript') {
      console.log(await page.waitFor('document.readyState === "complete" && document.body.innerText.trim()', 'show its text'));
    } else if (command === 'installable') {
      await page.live();
      const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
      console.log(installabilityErrors.length ? installabilityErrors.map((e) => e.errorId).join(' ') : 'installable');
    } else if (command === 'offline') {
      if (!server) fail('offline needs --serve');
      await offline(page, server);
    } else if (command === 'hint') {
      await hint(page, firefox);
    } else if (command === 'a11y') {
      await accessibility(page);
    } else if (command === 'favicon') {
      console.log(await page.waitFor(`(() => {
        if (document.readyState === 'loading') return false;  // the head may not be parsed yet
        const link = document.querySelector('link[rel="icon"]');
        if (!link) return 'none';
        if (!window.testIcon) { window.testIcon = new Image(); window.testIcon.src = link.href; }
        const icon = window.testIcon;
        if (!icon.complete || !icon.naturalWidth) return false;
        const c = document.createElement('canvas');
        c.width = icon.naturalWidth; c.height = icon.naturalHeight;
        const g = c.getContext('2d');
        g.drawImage(icon, 0, 0);
        const p = g.getImageData(0, 0, c.width, c.height).data;
        const sum = [0, 0, 0];
        for (let i = 0; i < p.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += p[i + k];
        return c.width + 'x' + c.height + ' ' + sum.map((v) => Math.round(v / (p.length / 4))).join(',');
      })()`, 'load its icon'));
    } else if (command === 'context') {
      await context(browser, page, argument);
    } else {
      fail(`unknown command ${command}`);
    }
  } finally {
    clearTimeout(deadline);
    await browser.close();
    if (server) server.close();
  }
}

// The canvas's mean brightness (0-255) and a checksum of its pixels, read
// through a 2D canvas (the page keeps its drawing buffer).
const kCanvasSample = `(() => {
  const from = document.getElementById('canvas');
  const c = document.createElement('canvas');
  c.width = 160; c.height = 90;
  const g = c.getContext('2d');
  g.drawImage(from, 0, 0, c.width, c.height);
  const p = g.getImageData(0, 0, c.width, c.height).data;
  let sum = 0, hash = 0;
  for (let i = 0; i < p.length; i += 4) { sum += (p[i] + p[i + 1] + p[i + 2]) / 3; hash = (hash * 31 + p[i] + p[i + 1] * 7 + p[i + 2] * 13) >>> 0; }
  return { mean: Math.round(sum / (p.length / 4)), hash };
})()`;

// Plays once online, so that the service worker keeps the page; then the
// server cuts every connection and the page is loaded again.
async function offline(page, server) {
  await page.live();
  await page.waitFor('navigator.serviceWorker && navigator.serviceWorker.controller !== null', 'come under its service worker');
  await page.waitFor('caches.match("index.html").then((r) => !!r)', 'keep its page');
  server.offline = true;
  await page.reload();
  await page.waitFor('document.readyState === "complete"', 'load again');
  await page.live();
  await page.frames(10);
  const drawn = await page.evaluate('Module.framesDrawn');
  const before = await page.evaluate(kCanvasSample);
  await new Promise((r) => setTimeout(r, 1000));
  const after = await page.evaluate(kCanvasSample);
  const moving = (await page.evaluate('Module.framesDrawn')) - drawn;
  console.log(`offline: refused ${server.refused || 0} requests, lit ${after.mean}, moving ${before.hash !== after.hash ? moving : 0}`);
}

// The line's changes, with the page's clock, from its first moment.
async function watchHint(page) {
  await page.beforeLoad(
    'window.hintLog = []; addEventListener("DOMContentLoaded", () => { const h = document.getElementById("hint");' +
    'new MutationObserver(() => hintLog.push([h.classList.contains("shown") ? "shown" : "hidden", performance.now()]))' +
    '.observe(h, { attributes: true, attributeFilter: ["class"] }); });');
}

// Firefox on its bare Xvfb, with no window manager to grant it, never goes
// full screen: that step is Chromium's.
async function hint(page, firefox) {
  await page.live();
  const shown = await page.waitFor('hintLog.length >= 1 && hintLog[0][0] === "shown" && window.Module.framesDrawn > 0 && hintLog[0][1]', 'show its line');
  const hidden = await page.waitFor('hintLog.length >= 2 && hintLog[1][0] === "hidden" && hintLog[1][1]', 'put its line away');
  console.log(`at the first picture: shown, for ${Math.round((hidden - shown) / 1000)} s`);
  console.log(`text: ${await page.evaluate('document.getElementById("hint").textContent')}`);
  await page.mouse('mouseMoved', 200, 200);
  await page.mouse('mouseMoved', 220, 210);
  await page.waitFor('hintLog.length >= 3 && hintLog[2][0] === "shown"', 'show its line again on pointer movement');
  console.log('pointer moved: shown');
  if (firefox) return;
  await page.key('f');
  await page.waitFor('document.fullscreenElement !== null', 'go full screen');
  await page.frames(2);
  console.log(`full screen: ${(await page.evaluate('document.getElementById("hint").classList.contains("shown")')) ? 'shown' : 'hidden'}`);
}

// What a screen reader is told: the canvas's role and name as the
// browser's accessibility tree gives them, and the roles with which the
// page's texts are announced (the starting text is gone by then, so these
// are read from the page: the tree leaves hidden elements out).
async function accessibility(page) {
  await page.live();
  await page.send('Accessibility.enable');
  const { root } = await page.send('DOM.getDocument', { depth: -1 });
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#canvas' });
  const { nodes } = await page.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
  console.log(`canvas: role=${nodes[0].role && nodes[0].role.value} name=${nodes[0].name && nodes[0].name.value}`);
  for (const id of ['starting', 'message']) {
    console.log(`${id}: ${await page.evaluate(`(() => { const e = document.getElementById('${id}');
      return 'role=' + e.getAttribute('role') + ' live=' + (e.getAttribute('aria-live') || (e.getAttribute('role') === 'alert' ? 'assertive' : 'off')); })()`)}`);
  }
  console.log(`description: ${await page.evaluate('document.querySelector("meta[name=description]").content')}`);
  console.log(`theme-color: ${await page.evaluate('document.querySelector("meta[name=theme-color]").content')}`);
}

// The live page's context taken away and given back. The page is read from
// outside: its picture, at a few hundred points, says whether it is lit and
// whether it changed, and the page's own count of the frames it drew says
// whether it drew while the context was lost.
async function context(browser, page, mode) {
  await page.live();
  await page.evaluate(`(() => {
    const canvas = document.getElementById('canvas');
    window.losses = 0;
    canvas.addEventListener('webglcontextlost', () => { ++window.losses; window.drawnAtLoss = Module.framesDrawn || 0; });
    window.loser = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    return true; })()`);
  // The drawing buffer, which the page keeps between frames, read back
  // through its own context (a copy through a 2D canvas reads black after
  // the GPU process has crashed), at 32 x 18 points.
  const sample = () => page.evaluate(`(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    const width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
    const pixels = new Uint8Array(width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    let lit = 0, signature = 0;
    for (let y = 0; y < 18; ++y)
      for (let x = 0; x < 32; ++x) {
        const i = (Math.floor((y + 0.5) * height / 18) * width + Math.floor((x + 0.5) * width / 32)) * 4;
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60) ++lit;
        signature = (signature * 31 + pixels[i] + 7 * pixels[i + 1] + 13 * pixels[i + 2]) >>> 0;
      }
    return { lit, signature, drawn: Module.framesDrawn || 0 }; })()`);
  // Animates: the page draws, and its picture is lit and changes.
  const animates = async () => {
    const end = Date.now() + kDeadlineMs / 2;
    for (;;) {
      const first = await sample();
      await page.frames(5);
      const second = await sample();
      if (second.lit >= 8 && second.signature !== first.signature && second.drawn > first.drawn) return 'animates';
      if (Date.now() > end) return `does not animate (lit ${second.lit}, drawn ${first.drawn} -> ${second.drawn})`;
    }
  };
  console.log(`before: ${await animates()}`);
  if (mode === 'restore') {
    await page.evaluate('loser.loseContext(), true');
    await page.waitFor('window.losses > 0', 'hear of the loss');
    await page.frames(60);
    console.log(`while lost: ${(await page.evaluate('Module.framesDrawn')) - (await page.evaluate('drawnAtLoss'))} frames drawn`);
    await page.evaluate('loser.restoreContext(), true');
    console.log(`after restore: ${await animates()}`);
  } else if (mode === 'crash') {
    await browser.send('Browser.crashGpuProcess').catch(() => {});
    await page.waitFor('window.losses > 0', 'hear of the loss');
    console.log(`after the GPU process crashed: ${await animates()}`);
  } else if (mode === 'never') {
    await page.evaluate('loser.loseContext(), true');
    console.log(`lost for good: ${await page.waitFor('!document.getElementById("message").hidden && document.getElementById("message").textContent', 'show a message')}`);
  } else {
    fail(`unknown context mode ${mode}`);
  }
}

// Watches the page's start from outside it, from before any of the page's
// scripts runs: at every animation frame the canvas is copied small into a
// 2D canvas, and the first frame with anything lit on it is the first frame
// on screen (a frame drawn in one animation frame is read in the next, when
// it shows). The time is the page's clock, which starts at navigation. The
// starting text is noted as the parser puts it in, and whether it is still
// shown at the first frame.
async function watchStartup(page) {
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 450, deviceScaleFactor: 1, mobile: false });
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
    window.vorluneStartup = { startingText: '' };
    // The starting text as the parser puts it in, before any script runs.
    new MutationObserver((records, observer) => {
      const starting = document.getElementById('starting');
      if (!starting) return;
      if (!starting.hidden) vorluneStartup.startingText = starting.textContent.trim();
      if (starting.hidden || vorluneStartup.startingText) observer.disconnect();
    }).observe(document, { childList: true, subtree: true });
    const small = document.createElement('canvas');
    small.width = 32;
    small.height = 18;
    const context = small.getContext('2d', { willReadFrequently: true });
    const look = () => {
      const canvas = document.getElementById('canvas');
      if (canvas) {
        context.drawImage(canvas, 0, 0, 32, 18);
        const pixels = context.getImageData(0, 0, 32, 18).data;
        let lit = 0;
        for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60) ++lit;
        if (lit >= 8) {
          const starting = document.getElementById('starting');
          vorluneStartup.startingTextShown = !!starting && !starting.hidden;
          vorluneStartup.framesDrawn = (window.Module && Module.framesDrawn) || 0;
          vorluneStartup.firstFrame = performance.now();
          return;
        }
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);` });
}

// The full-screen rules, step by step; each step waits for the browser to
// settle into the state it expects before printing it, and prints what it
// finds if that does not come.
async function input(page) {
  await page.live();
  const state = () => page.evaluate('({ fullscreen: !!document.fullscreenElement, cursor: getComputedStyle(document.getElementById("canvas")).cursor })');
  // Settled when the browser's state and the page's (the pointer it hides
  // in full screen, set when the page hears of the change) both say so.
  // A step that must change nothing is watched for a second instead: a
  // wrong exit shows within a few frames.
  const settle = async (fullscreen, stays) => {
    const end = Date.now() + (stays ? 1000 : 10000);
    const matches = (s) => s.fullscreen === fullscreen && (s.cursor === 'none') === fullscreen;
    for (;;) {
      const now = await state();
      if (matches(now) !== stays || Date.now() > end) return now;
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  const report = (step, s) => console.log(`${step}: fullscreen=${s.fullscreen} cursor=${s.cursor}`);
  const click = (x, y) => page.mouse('mousePressed', x, y).then(() => page.mouse('mouseReleased', x, y));
  // The pointer stays near (100, 100), so that no step moves it by more
  // than it means to.
  const steps = [
    ['click', true, () => click(100, 100)],
    ['key', false, () => page.key('a')],
    ['control-f', false, () => page.key('f', 2)],
    ['key-f', true, () => page.key('f')],
    ['small-move', true, () => page.mouse('mouseMoved', 103, 96).then(() => page.mouse('mouseMoved', 100, 100))],
    ['large-move', false, () => page.mouse('mouseMoved', 110, 100)],
    ['key-F', true, () => page.key('F')],
    ['click-out', false, () => click(110, 100)],
    ['other-key', false, () => page.key('a')],
    ['wheel', false, () => page.wheel(100, 100)],
    ['key-f-again', true, () => page.key('f')],
    ['wheel-in-full-screen', false, () => page.wheel(100, 100)],
  ];
  let fullscreen = false;
  for (const [name, expected, act] of steps) {
    await act();
    const now = await settle(expected, expected === fullscreen);
    report(name, now);
    fullscreen = now.fullscreen;
  }
}

main().catch((error) => fail(error.stack || String(error)));
