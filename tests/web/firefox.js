// firefox: Debian's Firefox ESR for the page's tests in a second browser,
// driven over WebDriver BiDi by puppeteer-core (installed from npm into
// tests/web/node_modules by scripts/install-deps). Headless Firefox offers
// no WebGL, so it runs in a normal window on a private Xvfb of its own
// (-displayfd picks a free display). Its pages answer as browser.js's
// Chromium pages do (page_base.js). Firefox writes what its console shows
// to its standard error, WebGL's warnings among them ("JavaScript warning:
// ... WebGL warning: texSubImage: ..."): those are kept, and closing fails
// the run if there was one.
'use strict';
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');
const { fail, PageBase } = require('./page_base');

class FirefoxPage extends PageBase {
  constructor(page) {
    super();
    this.page = page;
    page.on('console', (message) => this.console.push(message.text()));
  }
  evaluate(expression) { return this.page.evaluate(expression); }
  async open(url) {
    try {
      await this.page.goto(url, { waitUntil: 'domcontentloaded' });
    } catch (error) {
      fail(`cannot open ${url}: ${error.message}`);
    }
  }
  async reload() { await this.page.reload({ waitUntil: 'domcontentloaded' }); }
  async beforeLoad(source) { await this.page.evaluateOnNewDocument(source); }
  async mouse(type, x, y) {
    if (type === 'mouseMoved') await this.page.mouse.move(x, y);
    else if (type === 'mousePressed') await this.page.mouse.down();
    else await this.page.mouse.up();
  }
  async wheel() { await this.page.mouse.wheel({ deltaY: 120 }); }
  async key(key) { await this.page.keyboard.press(key); }
}

class FirefoxBrowser {
  static async launch() {
    const firefox = new FirefoxBrowser();
    firefox.xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'], detached: true });
    const display = await new Promise((resolve) => {
      let text = '';
      firefox.xvfb.stdio[3].on('data', (d) => { text += d; if (text.includes('\n')) resolve(text.trim()); });
      firefox.xvfb.on('exit', (code) => fail(`Xvfb ended (${code}) before it gave a display`));
    });
    firefox.xvfb.removeAllListeners('exit');
    // However the run ends, its X server ends with it.
    process.on('exit', () => { try { process.kill(-firefox.xvfb.pid, 'SIGKILL'); } catch (e) { /* gone */ } });
    firefox.browser = await puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: false, defaultViewport: null,
      env: { ...process.env, DISPLAY: `:${display}` }, args: ['--width=1024', '--height=768'],
      // A browser that asks nobody anything: no updates, telemetry or
      // remote settings on this machine's closed network.
      extraPrefsFirefox: {
        'app.update.disabledForTesting': true, 'datareporting.policy.dataSubmissionEnabled': false,
        'toolkit.telemetry.enabled': false, 'app.normandy.enabled': false, 'browser.shell.checkDefaultBrowser': false,
        'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
      },
    });
    firefox.warnings = [];
    let text = '';
    const child = firefox.browser.process();
    for (const stream of [child.stdout, child.stderr]) {
      stream.on('data', (chunk) => {
        text += chunk;
        const lines = text.split('\n');
        text = lines.pop();
        for (const line of lines) if (line.includes('WebGL warning')) firefox.warnings.push(line.trim());
      });
    }
    return firefox;
  }
  async page() {
    const pages = await this.browser.pages();
    return new FirefoxPage(pages.length ? pages[0] : await this.browser.newPage());
  }
  async send(method) { fail(`${method} is Chromium's: not in Firefox`); }
  pageCpuMs() { fail('--cpu is for Chromium'); }
  async close() {
    await this.browser.close().catch(() => {});
    try { process.kill(-this.xvfb.pid, 'SIGKILL'); } catch (e) { /* gone */ }
    if (this.warnings.length) fail(`Firefox warned ${this.warnings.length} times, first: ${this.warnings[0]}`);
  }
}

module.exports = { FirefoxBrowser };
