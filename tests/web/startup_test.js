// The page as it first comes up, from disk and from a web server: the
// window's place and size, the blank field to the device pixel at pixel
// ratios 1 and 2, the running timer and the keyboard focus on
// "&Nächster Zeittakt". The counterpart of tests/e2e/startup_test.cpp.
'use strict';

const assert = require('node:assert/strict');
const { after, before } = require('node:test');

const { PageSession, layout, life, servePage, traced } = require('./harness');
const { hexColour, kSilver, kWhite } = require('./grid_picture');

const { Field, nextGeneration } = life;

const session = new PageSession();
let server;
before(async () => {
  await session.launch();
  server = await servePage();
});
after(async () => {
  await session.close();
  await server.close();
});

// Where each part of the window lies on the page, in CSS pixels.
async function boundsOf(selector) {
  return session.page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
}

for (const source of ['file', 'http']) {
  session.test(`the page from ${source === 'file' ? 'disk' : 'a web server'} has its window in place`,
               {}, async () => {
    if (source === 'http') await session.open({ url: server.url });
    assert.equal(await session.page.title(), layout.caption);
    assert.deepEqual(await boundsOf('#frmMain'), layout.clientRect());
    const { grid, panel } = layout;
    assert.deepEqual(await boundsOf('#Spielfeld'),
                     { x: grid.left, y: grid.top, width: grid.width, height: grid.height });
    assert.deepEqual(await boundsOf('#Spielfeld canvas'),
                     { x: grid.left, y: grid.top, width: grid.width, height: grid.height });
    assert.deepEqual(await boundsOf('#pnlBottom'),
                     { x: panel.left, y: panel.top, width: panel.width, height: panel.height });
    for (const button of layout.buttons) {
      assert.deepEqual(await boundsOf(`#${button.name}`), layout.buttonBounds(button.name),
                       button.name);
    }
    // The whole field without scrolling, and it stays empty.
    await session.waitForSteadyField(new Field(), 500);
  });
}

// Device pixels of the blank grid, in logical pixels of its client area,
// independent of the grid reader.
const kProbes = [
  [0, 0, kWhite], [8, 18, kWhite], [9, 0, kSilver], [0, 19, kSilver],
  [9, 19, kSilver], [10, 20, kWhite], [799, 479, kSilver], [790, 460, kWhite],
  [798, 478, kWhite], [800, 0, kWhite], [804, 483, kWhite], [0, 480, kWhite],
  [799, 483, kWhite], [804, 479, kWhite], [409, 239, kSilver], [405, 245, kWhite],
];

for (const ratio of [1, 2]) {
  session.test(`at pixel ratio ${ratio} every cell is white with silver lines, sharp`,
               { deviceScaleFactor: ratio }, async () => {
    // The canvas's backing store has the pixel ratio's whole-number scale:
    // one canvas pixel per device pixel.
    const store = await session.page.$eval('#Spielfeld canvas', (c) => [c.width, c.height]);
    assert.deepEqual(store, [layout.grid.width * ratio, layout.grid.height * ratio],
                     'the canvas is not drawn at the device pixels');
    // read() has already checked every device pixel of the grid's client
    // area: each body one colour, each line `ratio` pixels silver, the
    // strips white. Here the field must be empty and stay so.
    await session.waitForSteadyField(new Field(), 500);

    const image = await session.screenshot(layout.gridClientRect());
    for (const [gx, gy, colour] of kProbes) {
      // Each logical pixel is a `ratio` x `ratio` block of device pixels.
      for (let dy = 0; dy < ratio; ++dy) {
        for (let dx = 0; dx < ratio; ++dx) {
          const i = ((gy * ratio + dy) * image.width + gx * ratio + dx) * 4;
          const rgb = (image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2];
          assert.equal(hexColour(rgb), hexColour(colour),
                       `at grid client (${gx},${gy}), device pixel +(${dx},${dy})`);
        }
      }
    }
  });

  session.test(`at pixel ratio ${ratio} a glider clicked in steps as the reference does`,
               { deviceScaleFactor: ratio }, async () => {
    await session.key('KeyP');
    const cells = [[10, 5], [11, 6], [9, 7], [10, 7], [11, 7]];
    let expected = new Field();
    for (const cell of cells) {
      await session.clickCell(cell);
      expected.flip(cell);
      await session.waitForField(expected);
    }
    for (let step = 1; step <= 4; ++step) {
      await session.key('KeyN');
      expected = nextGeneration(expected);
      await session.waitForSteadyField(expected, 200);
    }
  });
}

session.test('the window background surrounds the grid', async () => {
  const image = await session.screenshot(layout.clientRect());
  const at = (x, y) => {
    const i = (y * image.width + x) * 4;
    return (image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2];
  };
  const background = at(layout.grid.width, 0);
  // Right of the grid, above the panel; and between the grid and the panel.
  const areas = [
    [layout.grid.width, 0, layout.client.width, layout.panel.top],
    [0, layout.grid.height, layout.grid.width, layout.panel.top],
  ];
  for (const [x0, y0, x1, y1] of areas) {
    for (let y = y0; y < y1; ++y) {
      for (let x = x0; x < x1; ++x) {
        if (at(x, y) !== background) {
          assert.fail(`client pixel (${x},${y}) is ${hexColour(at(x, y))}, ` +
                      `the window background elsewhere ${hexColour(background)}`);
        }
      }
    }
  }
});

session.test('the timer runs from the start', async () => {
  // Nothing but a click on "&Zufall": the random field must then evolve by
  // itself, every picture a later generation of the one before.
  const first = await session.clickZufallWhileRunning();
  await session.animationAdvances(first, 6);
});

session.test('the focus is on Nächster Zeittakt, so Enter, Space and N step once', async () => {
  // Accelerators click without moving the focus, so it stays on
  // "&Nächster Zeittakt" through "Sto&pp" and "&Zufall".
  await session.key('KeyP');
  await session.key('KeyZ');
  const r = await session.randomField(new Field());

  const gen = [r];
  for (let i = 1; i <= 7; ++i) gen.push(nextGeneration(gen[gen.length - 1]));
  for (let i = 0; i < gen.length; ++i) {
    for (let j = i + 1; j < gen.length; ++j) {
      assert.ok(!gen[i].equals(gen[j]), 'the random field settles too soon to tell steps apart');
    }
  }

  const presses = [
    ['Enter', 'Enter', 1],
    ['Space', 'Space', 2],
    ['n', 'KeyN', 3],
    ['Shift+N', 'Shift+KeyN', 4],
    ['Alt+n', 'Alt+KeyN', 5],
    ['Shift+Enter (no click)', 'Shift+Enter', 5],
    ['Alt+Shift+N', 'Alt+Shift+KeyN', 6],
  ];
  for (const [what, key, generation] of presses) {
    await session.key(key);
    await traced(`after ${what} the screen should show generation ${generation}`,
                 () => session.waitForSteadyField(gen[generation]));
  }
});
