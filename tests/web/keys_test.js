// The keyboard: the accelerators while the grid has the focus, with and
// without Shift and Alt; Tab, the arrows among the buttons, Enter and Space
// on a button; the grid's own keys and the wheel, which leave the field as
// it is and never scroll the page. The counterpart of
// tests/e2e/keys_test.cpp, with its cases.
'use strict';

const assert = require('node:assert/strict');
const { after, before } = require('node:test');

const { PageSession, layout, life, traced } = require('./harness');

const { Field, generations, nextGeneration } = life;

const session = new PageSession();
before(() => session.launch());
after(() => session.close());

const kVariants = [
  ['plain', ''],
  ['Shift', 'Shift+'],
  ['Alt', 'Alt+'],
  ['Alt+Shift', 'Alt+Shift+'],
];

for (const [name, mods] of kVariants) {
  session.test(`${name} letters click their buttons while the grid has the focus`, async () => {
    // A click on the grid gives it the focus and inverts (40,12); the
    // running animation lets that lone cell die at the next tick.
    await session.clickCell([40, 12]);

    // P: "Sto&pp" leaves the last computed generation, the empty field. The
    // first look may come before the page has taken in the click, and
    // (40,12) shows only until the next tick: wait for the picture to settle.
    await session.key(`${mods}KeyP`);
    const settled = await session.waitForSteadyPicture();
    assert.ok(settled.equals(new Field()), `after P:\n${settled.picture()}`);
    // Stopped: a blinker clicked in cell by cell stays as it is.
    const horizontal = Field.withLiving([[10, 5], [11, 5], [12, 5]]);
    for (const c of horizontal.livingCells()) await session.clickCell(c);
    await session.waitForSteadyField(horizontal, 500);

    // N: one generation.
    await session.key(`${mods}KeyN`);
    await traced('after N', () => session.waitForSteadyField(nextGeneration(horizontal)));

    // L: empty.
    await session.key(`${mods}KeyL`);
    await traced('after L', () => session.waitForSteadyField(new Field()));

    // Z: a random field.
    await session.key(`${mods}KeyZ`);
    const r = await traced('after Z', () => session.randomField(new Field()));

    // Enter and Space do nothing while the grid has the focus (they would
    // step if a button had it); N then steps exactly once.
    await session.key('Enter');
    await session.key('Space');
    await session.key(`${mods}KeyN`);
    const stepped = nextGeneration(r);
    assert.ok(!stepped.equals(generations(r, 2)));
    await traced('after Enter, Space, N', () => session.waitForSteadyField(stepped, 500));

    // S: the animation runs again.
    await session.key(`${mods}KeyS`);
    await traced('after S', () => session.animationAdvances(stepped, 4));
  });
}

session.test('arrows and Tab move the focus along the buttons and the grid', async () => {
  // The focus starts on "&Nächster Zeittakt"; accelerators leave it there.
  await session.key('KeyP');
  await session.key('KeyZ');
  const r1 = await session.randomField(new Field());
  assert.ok(r1.living() > 0);

  // Right twice: "Sto&pp", which brings back the last computed generation
  // (the empty field of the last tick).
  await session.key('ArrowRight');
  await session.key('ArrowRight');
  await session.key('Enter');
  await traced('Enter after Right, Right should click Sto&pp',
               () => session.waitForSteadyField(new Field()));

  // Left twice: back on "&Nächster Zeittakt".
  await session.key('KeyZ');
  const r2 = await session.randomField(new Field());
  await session.key('ArrowLeft');
  await session.key('ArrowLeft');
  await session.key('Enter');
  const s2 = nextGeneration(r2);
  await traced('Enter after Left, Left should step once', () => session.waitForSteadyField(s2));

  // Left wraps to "&Zufall".
  await session.key('ArrowLeft');
  await session.key('Space');
  const r3 = await traced('Space after Left should click &Zufall', () => session.randomField(s2));
  assert.ok(!r3.equals(generations(r2, 2)));

  // Down wraps to "&Nächster Zeittakt".
  await session.key('ArrowDown');
  await session.key('Space');
  await traced('Space after Down should step once',
               () => session.waitForSteadyField(nextGeneration(r3)));

  // Up twice: "&leer".
  await session.key('ArrowUp');
  await session.key('ArrowUp');
  await session.key('Space');
  await traced('Space after Up, Up should click &leer', () => session.waitForSteadyField(new Field()));

  // Tab twice from "&leer": "&Zufall", then the grid, where Enter and Space
  // do nothing; Tab again wraps to "&Nächster Zeittakt".
  await session.key('KeyZ');
  const r4 = await session.randomField(new Field());
  await session.key('Tab');
  await session.key('Tab');
  await session.key('Enter');
  await session.key('Space');
  await session.key('Tab');
  await session.key('Enter');
  await traced('Tab, Tab, Enter, Space, Tab, Enter should step exactly once',
               () => session.waitForSteadyField(nextGeneration(r4), 500));

  // Shift+Tab twice from "&Nächster Zeittakt": the grid, then "&Zufall".
  await session.key('Shift+Tab');
  await session.key('Shift+Tab');
  await session.key('Space');
  const r5 = await traced('Space after Shift+Tab twice should click &Zufall',
                          () => session.randomField(nextGeneration(r4)));
  assert.ok(!r5.equals(generations(r4, 2)));
});

// Smaller than the page, so that the page could scroll under the wheel.
const kSmallViewport = { width: 1000, height: 500 };

session.test('the grid keys and the wheel leave the field as it is and scroll nothing',
             { viewport: kSmallViewport }, async () => {
  const scroll = () => session.page.evaluate(() => [window.scrollX, window.scrollY]);
  assert.ok(await session.page.evaluate(() => document.scrollingElement.scrollHeight > innerHeight),
            'the page fits the viewport: nothing to scroll');

  await session.key('KeyP');
  // The click gives the grid the focus and makes (40,12) living.
  await session.clickCell([40, 12]);
  const expected = Field.withLiving([[40, 12]]);
  await session.waitForSteadyField(expected, 200);

  // Every navigation step inverts its target cell twice.
  const keys = [
    'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Shift+ArrowLeft', 'Control+ArrowRight',
    'Shift+ArrowDown', 'PageUp', 'PageDown', 'Home', 'End', 'Control+Home', 'Control+End',
    'ArrowUp', 'ArrowLeft',
  ];
  for (const key of keys) await session.key(key);
  // Wheel steps over the grid, with and without Ctrl.
  const overGrid = layout.inCell(20, 5);
  for (const ctrl of [false, true]) {
    for (const notches of [-1, 1, 1, -1]) await session.wheel(overGrid, notches, { ctrl });
  }
  // The page scrolled is the first thing to tell: the grid's picture moves
  // with it.
  const unchanged = await session.waitForSteadyField(expected, 300).then(() => null, (e) => e);
  assert.deepEqual(await scroll(), [0, 0], 'a wheel step over the grid scrolled the page');
  if (unchanged) throw unchanged;

  // A click elsewhere repaints the whole grid from the field.
  await session.clickCell([50, 15]);
  expected.flip([50, 15]);
  await session.waitForSteadyField(expected);
  assert.deepEqual(await scroll(), [0, 0], 'a click on the grid scrolled the page');
});
