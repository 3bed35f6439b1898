// How soon the page shows its field: vorla.html opened again and again in
// headless Chromium, each time in a fresh page, reading the page's own
// timings (from the navigation's start): the load event, and the mark the
// page sets when its field first went to the canvas. Prints each run and
// the medians. A figure, not a test.
//
//   node bench/web/first_field.js [runs] [vorla.html]
//
// Playwright comes from the web build's page tests
// (build/web/tests/web/node_modules, installed when that build is
// configured).
'use strict';
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const modules = process.env.VORLA_WEB_MODULES || path.join(root, 'build', 'web', 'tests', 'web', 'node_modules');
const { chromium } = require(path.join(modules, 'playwright-core'));

const runs = Number(process.argv[2] || 15);
const page = path.resolve(process.argv[3] || path.join(root, 'build', 'web', 'vorla.html'));

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const loads = [];
  const fields = [];
  for (let run = 0; run < runs; ++run) {
    const tab = await context.newPage();
    await tab.goto('file://' + page, { waitUntil: 'load' });
    await tab.waitForFunction(() => performance.getEntriesByName('vorla-first-field').length > 0);
    const t = await tab.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return {
        load: nav.loadEventStart,
        field: performance.getEntriesByName('vorla-first-field')[0].startTime,
      };
    });
    loads.push(t.load);
    fields.push(t.field);
    console.log(`run ${run + 1}: load event at ${t.load.toFixed(1)} ms, field at ` +
                `${t.field.toFixed(1)} ms (${(t.field - t.load).toFixed(1)} ms after the load event)`);
    await tab.close();
  }
  const gaps = fields.map((f, i) => f - loads[i]);
  console.log(`median of ${runs}: load event ${median(loads).toFixed(1)} ms, field ` +
              `${median(fields).toFixed(1)} ms, field after load event ${median(gaps).toFixed(1)} ms`);
  await browser.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
