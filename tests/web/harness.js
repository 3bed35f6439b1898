// Drives the real page, vorla.html, in headless Chromium: real input through
// the DevTools protocol's Input domain (Playwright's mouse and keyboard,
// Input.dispatchDragEvent for drops), the field read back from screenshots
// of the grid, every device pixel checked. Where the grid and the buttons
// lie comes from the window's layout table (page_layout.json, written from
// UMain_layout.h at build time). The counterpart of tests/e2e/harness.
//
// One browser per test file; each test opens the page afresh in a context
// that is kept while the test's options (pixel ratio, viewport) stay the
// same.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { test } = require('node:test');
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');

const life = require('./life_reference');
const { readGridPicture } = require('./grid_picture');

const { Field, describeDifference, generationsBetween } = life;

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the page's tests through ctest --preset web`);
  return value;
}

const kPage = required('VORLA_PAGE');
const kChromium = required('VORLA_CHROMIUM');
const kLayout = JSON.parse(fs.readFileSync(required('VORLA_PAGE_LAYOUT'), 'utf8'));
// Pictures of failed tests go here.
const kFailures = path.join(process.cwd(), 'e2e-failures');

// The page from disk.
const kPageUrl = new URL(`file://${path.resolve(kPage)}`).href;

// The buttons by their names in the layout, in tab order.
const Button = Object.freeze({
  Next: 'btnNext',
  Start: 'btnStart',
  Stopp: 'btnStopp',
  Leer: 'btnLeer',
  Zufall: 'btnZufall',
});

// Where the window's parts lie on the page, in CSS pixels: the form's client
// area is the page's top-left corner.
const layout = {
  ...kLayout,
  gridClientRect() {
    const { grid, gridEdge } = kLayout;
    return {
      x: grid.left + gridEdge,
      y: grid.top + gridEdge,
      width: grid.width - 2 * gridEdge,
      height: grid.height - 2 * gridEdge,
    };
  },
  clientRect() {
    return { x: 0, y: 0, width: kLayout.client.width, height: kLayout.client.height };
  },
  // A point `gx`, `gy` logical pixels into the grid's client area.
  inGrid(gx, gy) {
    const r = this.gridClientRect();
    return { x: r.x + gx, y: r.y + gy };
  },
  // `dx`, `dy` logical pixels into cell (col, row); by default in its body.
  inCell(col, row, dx = 4, dy = 9) {
    return this.inGrid(kLayout.cellWidth * col + dx, kLayout.cellHeight * row + dy);
  },
  buttonBounds(name) {
    const button = kLayout.buttons.find((b) => b.name === name);
    assert.ok(button, `no button ${name} in the layout`);
    return {
      x: kLayout.panel.left + button.bounds.left,
      y: kLayout.panel.top + button.bounds.top,
      width: button.bounds.width,
      height: button.bounds.height,
    };
  },
  buttonCentre(name) {
    const b = this.buttonBounds(name);
    return { x: b.x + Math.floor(b.width / 2), y: b.y + Math.floor(b.height / 2) };
  },
  // The cell a pointer position names: clamped to the grid on every side.
  cellUnder(p) {
    const r = this.gridClientRect();
    const gx = p.x - r.x;
    const gy = p.y - r.y;
    const col = Math.floor(gx / kLayout.cellWidth);
    const row = Math.floor(gy / kLayout.cellHeight);
    return [
      gx < 0 ? 0 : Math.min(col, kLayout.columns - 1),
      gy < 0 ? 0 : Math.min(row, kLayout.rows - 1),
    ];
  },
};

const kShape = {
  cellWidth: kLayout.cellWidth,
  cellHeight: kLayout.cellHeight,
  clientWidth: layout.gridClientRect().width,
  clientHeight: layout.gridClientRect().height,
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Sleeps; only used to let the page take in input that has no visible effect
// yet, never as the condition of a check.
const pause = sleep;

// Runs `body`; a failure in it names `what` first, as SCOPED_TRACE does.
async function traced(what, body) {
  try {
    return await body();
  } catch (error) {
    const message = `${what}: ${error.message}`;
    // The reporter prints the stack, which holds the message of the throw.
    if (typeof error.stack === 'string') error.stack = error.stack.replace(error.message, message);
    error.message = message;
    throw error;
  }
}

// The page over HTTP: a static server on the loopback for the one file.
async function servePage() {
  const body = fs.readFileSync(kPage);
  const server = http.createServer((request, response) => {
    if (request.method === 'GET' && (request.url === '/' || request.url === '/vorla.html')) {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(body);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/vorla.html`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

const kDefaultViewport = { width: 1280, height: 720 };

class PageSession {
  constructor() {
    this.browser = null;
    this.context = null;
    this.contextKey = '';
    this.page = null;
    this.cdp = null;
    this.scale = 1;
    this.errors = [];
    this.crashed = false;
  }

  async launch() {
    this.browser = await chromium.launch({
      executablePath: kChromium,
      // Chromium's sandbox refuses to run as root.
      args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
    });
  }

  async close() {
    if (this.browser) await this.browser.close();
    this.browser = null;
  }

  // A test that opens the page afresh (as each desktop test starts the
  // program afresh); a failed test leaves a picture of the page in
  // e2e-failures/. The page must have thrown no error and logged none.
  test(name, options, body) {
    if (typeof options === 'function') [options, body] = [{}, options];
    test(name, async () => {
      await this.open(options);
      try {
        await body();
        assert.deepEqual(this.errors, [], 'the page reported errors');
      } catch (error) {
        await this.saveScreen(name);
        throw error;
      }
    });
  }

  // Opens the page (from disk unless `url` says otherwise) in a context of
  // `deviceScaleFactor` and `viewport`, and waits until it shows an empty,
  // cleanly painted grid.
  async open({ url = kPageUrl, deviceScaleFactor = 1, viewport = kDefaultViewport } = {}) {
    const key = JSON.stringify({ deviceScaleFactor, viewport });
    if (this.context === null || key !== this.contextKey) {
      if (this.context) await this.context.close();
      this.context = await this.browser.newContext({ viewport, deviceScaleFactor });
      // The test's side sets up and reads the clipboard; the page itself
      // gets only the copy and paste events of the real keys.
      await this.context.grantPermissions(['clipboard-read', 'clipboard-write']);
      this.contextKey = key;
      this.scale = deviceScaleFactor;
      this.page = await this.context.newPage();
      this.page.on('pageerror', (error) => this.errors.push(`uncaught: ${error.message}`));
      this.page.on('console', (message) => {
        if (message.type() === 'error') this.errors.push(`console: ${message.text()}`);
      });
      this.page.on('crash', () => {
        this.crashed = true;
      });
      this.cdp = await this.context.newCDPSession(this.page);
    }
    this.errors = [];
    await this.page.goto(url);
    await this.waitForField(new Field(), 30000);
  }

  get mouse() {
    return this.page.mouse;
  }

  // A PNG of `rect` (CSS pixels of the page) at the page's device pixels,
  // decoded. Through Playwright, whose protocol session carries the pixel
  // ratio's emulation: a capture from another session shows the page at
  // ratio 1 and makes it draw at 1 until the next capture. The caret is
  // left as it is, which saves a style sheet put in and out of the page.
  async screenshot(rect) {
    return PNG.sync.read(await this.page.screenshot({ clip: rect, caret: 'initial', scale: 'device' }));
  }

  // Reads the grid now: {field} or {problem}.
  async read() {
    this.checkAlive();
    const image = await this.screenshot(layout.gridClientRect());
    return readGridPicture(image, { x: 0, y: 0 }, this.scale, kShape);
  }

  checkAlive() {
    assert.ok(!this.crashed, 'the page crashed');
  }

  // Polls the screen until the grid shows a field for which `accept` holds;
  // returns that field.
  async waitForFieldWhere(accept, what, timeout = 10000) {
    const deadline = Date.now() + timeout;
    let last;
    do {
      last = await this.read();
      if (last.field && accept(last.field)) return last.field;
    } while (Date.now() < deadline);
    assert.fail(`the grid did not show ${what} within ${timeout} ms; ` +
                (last.field ? `last picture (${last.field.living()} living):\n${last.field.picture()}`
                            : `last picture unreadable: ${last.problem}`));
  }

  // Polls the screen until the grid shows `expected`.
  async waitForField(expected, timeout = 10000) {
    const deadline = Date.now() + timeout;
    let last;
    do {
      last = await this.read();
      if (last.field && last.field.equals(expected)) return;
    } while (Date.now() < deadline);
    assert.fail(`the grid did not show the expected field within ${timeout} ms; ` +
                (last.field ? describeDifference(expected, last.field)
                            : `last picture unreadable: ${last.problem}\nexpected:\n${expected.picture()}`));
  }

  // Polls until the grid shows `expected`, then checks that it keeps showing
  // it, without any change, for `hold`.
  async waitForSteadyField(expected, hold = 400, timeout = 10000) {
    await this.waitForField(expected, timeout);
    const until = Date.now() + hold;
    while (Date.now() < until) {
      const now = await this.read();
      if (!now.field) {
        assert.fail(`the expected field was shown, then the picture became unreadable: ${now.problem}`);
      }
      if (!now.field.equals(expected)) {
        assert.fail(`the expected field was shown but did not stay: ${describeDifference(expected, now.field)}`);
      }
    }
  }

  // Waits until the picture has not changed for `hold` and returns it.
  async waitForSteadyPicture(hold = 400, timeout = 10000) {
    const deadline = Date.now() + timeout;
    let current = null;
    let unchangedSince = 0;
    let problem = '';
    while (Date.now() < deadline) {
      const now = await this.read();
      if (!now.field) {
        problem = now.problem;
        current = null;
      } else if (current === null || !current.equals(now.field)) {
        current = now.field;
        unchangedSince = Date.now();
      } else if (Date.now() - unchangedSince >= hold) {
        return current;
      }
    }
    assert.fail(`the picture did not stay unchanged for ${hold} ms within ${timeout} ms` +
                (problem ? `; last problem: ${problem}` : ''));
  }

  // Input.
  async clickAt(point, button = 'left', clickCount = 1) {
    await this.page.mouse.click(point.x, point.y, { button, clickCount });
  }
  async clickCell([col, row], button = 'left') {
    await this.clickAt(layout.inCell(col, row), button);
  }
  async clickButton(name) {
    await this.clickAt(layout.buttonCentre(name));
  }
  // A key as Playwright names it, with its modifiers: "KeyP", "Alt+KeyN",
  // "Control+Shift+KeyZ", "Enter".
  async key(name) {
    await this.page.keyboard.press(name);
  }
  // One notch of the wheel over `point`, towards the user (down, 1) or away
  // (up, -1), with Ctrl held or not.
  async wheel(point, notches, { ctrl = false } = {}) {
    await this.page.mouse.move(point.x, point.y);
    if (ctrl) await this.page.keyboard.down('Control');
    await this.page.mouse.wheel(0, 100 * notches);
    if (ctrl) await this.page.keyboard.up('Control');
  }

  // The clipboard, from the test's side only.
  async setClipboard(text) {
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    // Its length says it is there, without megabytes back through the
    // protocol.
    const length = await this.page.evaluate(async () => (await navigator.clipboard.readText()).length);
    assert.equal(length, text.length, 'the clipboard does not hold the text put there');
  }
  // Chromium's clipboard holds nothing after an empty text is written (an
  // empty list of items leaves what was there).
  async emptyClipboard() {
    await this.page.evaluate(() => navigator.clipboard.writeText(''));
    const types = await this.page.evaluate(async () =>
      (await navigator.clipboard.read()).flatMap((item) => item.types));
    assert.deepEqual(types, [], 'the clipboard still holds something');
  }
  async clipboard() {
    return this.page.evaluate(() => navigator.clipboard.readText());
  }

  // A drop at `point` of {text} or {files} (paths on disk), through the
  // protocol's drag events: the page's dragover says whether it takes it.
  async drop(point, { text, files }) {
    const data = {
      items: text === undefined ? [] : [{ mimeType: 'text/plain', data: text }],
      files: files || [],
      dragOperationsMask: 1,  // copy
    };
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await this.cdp.send('Input.dispatchDragEvent', { type, x: point.x, y: point.y, data });
    }
  }

  // The open message boxes, with their texts.
  async messageBoxes() {
    return this.page.$$eval('dialog.message[open]', (boxes) =>
      boxes.map((box) => ({ text: box.querySelector('#message-text').textContent })));
  }
  async waitForMessageBoxes(count, timeout = 10000) {
    const deadline = Date.now() + timeout;
    let boxes;
    do {
      boxes = await this.messageBoxes();
      if (boxes.length === count) return boxes;
      await sleep(20);
    } while (Date.now() < deadline);
    assert.fail(`${boxes.length} message boxes instead of ${count} after ${timeout} ms`);
  }
  // Waits until the focus is inside the open message box, so that a key
  // meant for the box reaches it.
  async waitForMessageBoxFocus(timeout = 10000) {
    await this.page.waitForFunction(
        () => document.activeElement !== null && document.activeElement.closest('dialog[open]') !== null,
        null, { timeout, polling: 20 });
  }

  // The accessibility tree as the browser gives it to assistive technology.
  async accessibilityTree() {
    const { nodes } = await this.cdp.send('Accessibility.getFullAXTree');
    return nodes;
  }

  async saveScreen(name) {
    if (!this.page) return;
    try {
      fs.mkdirSync(kFailures, { recursive: true });
      const file = path.join(kFailures, `${name.replace(/[^A-Za-z0-9._-]+/g, '_')}.png`);
      await this.page.screenshot({ path: file });
      console.log(`The page at the end of the test: ${file}`);
    } catch (error) {
      console.log(`No picture of the page: ${error.message}`);
    }
  }

  // Steps the tests share.

  // Waits until the animation has moved the picture on `frames` times
  // without any input, starting from `from`, which the screen shows or
  // showed last. Every new picture must be a later generation of the one
  // before it (up to 60 generations later, as ticks may pass between two
  // screenshots). Returns the last picture.
  async animationAdvances(from, frames, timeout = 15000) {
    let previous = from;
    let seen = 0;
    const deadline = Date.now() + timeout;
    while (seen < frames) {
      if (Date.now() > deadline) {
        assert.fail(`the picture moved on only ${seen} of ${frames} times within ${timeout} ms; ` +
                    `it stays at:\n${previous.picture()}`);
      }
      const now = await this.read();
      if (!now.field) assert.fail(`unreadable picture while animating: ${now.problem}`);
      if (!now.field.equals(previous)) {
        if (generationsBetween(previous, now.field, 60) === 0) {
          assert.fail('a picture of the animation is no later generation of the one before it; ' +
                      `before:\n${previous.picture()}after:\n${now.field.picture()}`);
        }
        previous = now.field;
        ++seen;
      }
    }
    return previous;
  }

  // Clicks "&Zufall" while the animation runs; returns the first picture
  // with living cells.
  async clickZufallWhileRunning() {
    await this.clickButton(Button.Zufall);
    return this.firstLivingField();
  }
  async firstLivingField(what = 'a random field') {
    return this.waitForFieldWhere((f) => f.living() > 0, what);
  }

  // Waits for the random field that "&Zufall" has just laid out with the
  // timer stopped: a picture other than `before` with about half of the
  // cells living, which then stays. Returns it.
  async randomField(before) {
    await this.waitForFieldWhere((f) => !f.equals(before) && f.living() > 0, 'a new random field');
    const field = await this.waitForSteadyPicture();
    assert.ok(field.living() >= 700 && field.living() <= 1220,
              `a random field should have about half of the 1,920 cells living, it has ` +
              `${field.living()}:\n${field.picture()}`);
    return field;
  }
}

module.exports = { Button, PageSession, kPageUrl, layout, life, pause, servePage, sleep, traced };
