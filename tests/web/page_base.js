// page_base: what the page's drivers share, whichever browser they drive
// (browser.js: Chromium over its DevTools protocol; firefox.js: Firefox over
// WebDriver BiDi). A driver's page gives evaluate(expression), open(url),
// reload(), beforeLoad(source), mouse(type, x, y) and key(key); the waits
// below are built on evaluate, each with the one deadline.
'use strict';

const kDeadlineMs = 120000;

function fail(message) {
  process.stderr.write(`browser.js: ${message}\n`);
  process.exit(1);
}

class PageBase {
  constructor() {
    this.console = [];
  }
  // Polls `expression` until it gives a true value, or fails at the deadline.
  async waitFor(expression, what) {
    const end = Date.now() + kDeadlineMs;
    for (;;) {
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > end) fail(`the page did not ${what} within ${kDeadlineMs / 1000} s (console: ${this.console.slice(-3).join(' | ')})`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  // The live page has started once its canvas takes the window's size in
  // device pixels (a fresh canvas is 300x150): the module has loaded, and
  // its start, listeners included, has run.
  live() {
    return this.waitFor('document.getElementById("canvas").width === Math.round(innerWidth * devicePixelRatio) && ' +
      'document.getElementById("canvas").height === Math.round(innerHeight * devicePixelRatio)', 'start playing');
  }
  // Resolves after `count` animation frames, in each of which the page draws.
  frames(count) {
    return this.evaluate(`new Promise((done) => { let n = 0; const next = () => ++n >= ${count} ? done(true) : requestAnimationFrame(next); requestAnimationFrame(next); })`);
  }
  title() { return this.waitFor('document.title.startsWith("vorlune: ") && document.title', 'set its title'); }
}

module.exports = { kDeadlineMs, fail, PageBase };
