// Generations on the screen: single steps across the torus seams, steps from
// a random field, what "Sto&pp", "&leer" and "&Zufall" do to the two fields,
// the running animation and its pace. The counterpart of
// tests/e2e/clock_test.cpp, with its cases and bounds.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');

const { Button, PageSession, layout, life, pause, traced } = require('./harness');

const { Field, generations, generationsBetween, nextGeneration } = life;

const session = new PageSession();
before(() => session.launch());
after(() => session.close());

test('the reference rule takes a glider across both seams into the opposite corner', () => {
  // Anchors the tests' own rule: the glider below leaves across the right
  // and bottom edges and comes back in the top-left corner.
  const glider = Field.withLiving([[78, 21], [79, 22], [77, 23], [78, 23], [79, 23]]);
  const after4 = Field.withLiving([[79, 22], [0, 23], [78, 0], [79, 0], [0, 0]]);
  assert.ok(generations(glider, 4).equals(after4));
  const blinker = Field.withLiving([[0, 5], [1, 5], [79, 5]]);
  assert.ok(nextGeneration(blinker).equals(Field.withLiving([[0, 4], [0, 5], [0, 6]])));
});

session.test('a glider clicked in crosses both seams step by step', async () => {
  await session.key('KeyP');  // stop the animation
  const cells = [[78, 21], [79, 22], [77, 23], [78, 23], [79, 23]];
  let expected = new Field();
  for (const c of cells) {
    await session.clickCell(c);
    expected.flip(c);
    await session.waitForField(expected);
  }
  // Stopped: the glider stays as it was clicked in.
  await session.waitForSteadyField(expected, 500);

  for (let step = 1; step <= 12; ++step) {
    await session.key('KeyN');
    expected = nextGeneration(expected);
    await traced(`step ${step}`, () => session.waitForField(expected));
  }
  // Twelve generations move a glider three cells right and down: across
  // both seams into the top-left corner.
  assert.ok(expected.equals(Field.withLiving([[1, 0], [2, 1], [0, 2], [1, 2], [2, 2]])));
  await session.waitForSteadyField(expected, 400);
});

session.test('each step from a random field follows the rule', async () => {
  await session.key('KeyP');
  await session.key('KeyZ');
  let previous = await session.randomField(new Field());
  for (let step = 1; step <= 8; ++step) {
    await session.key('KeyN');
    const expected = nextGeneration(previous);
    assert.ok(!expected.equals(previous));
    await traced(`step ${step}`, () => session.waitForSteadyField(expected, 150));
    const now = await session.read();
    assert.ok(now.field, now.problem);
    previous = now.field;
  }
});

session.test('Stopp brings back the last computed generation', async () => {
  await session.key('KeyP');
  await session.waitForSteadyField(new Field());

  // "&Zufall" writes only the current field: "Sto&pp" copies the last
  // computed generation over it, here the empty field of the last tick.
  await session.key('KeyZ');
  await session.randomField(new Field());
  await session.key('KeyP');
  await traced('Stopp after Zufall', () => session.waitForSteadyField(new Field()));

  // After a step, "Sto&pp" brings back that step's result.
  await session.key('KeyZ');
  const r2 = await session.randomField(new Field());
  await session.key('KeyN');
  const stepped = nextGeneration(r2);
  await session.waitForSteadyField(stepped);
  await session.key('KeyZ');
  await session.randomField(stepped);
  await session.key('KeyP');
  await traced('Stopp after a step and Zufall', () => session.waitForSteadyField(stepped));

  // Cells clicked in are replaced the same way.
  const edited = stepped.copy();
  for (const c of [[5, 5], [6, 5], [60, 20]]) {
    await session.clickCell(c);
    edited.flip(c);
    await session.waitForField(edited);
  }
  await session.key('KeyP');
  await traced('Stopp after clicks', () => session.waitForSteadyField(stepped));

  // "&leer" empties both fields: "Sto&pp" then has nothing to bring back.
  await session.key('KeyL');
  await session.waitForSteadyField(new Field());
  await session.key('KeyP');
  await traced('Stopp after leer', () => session.waitForSteadyField(new Field(), 600));
});

session.test('leer while running leaves a field that stays empty', async () => {
  const first = await session.clickZufallWhileRunning();
  await session.animationAdvances(first, 2);
  await session.clickButton(Button.Leer);
  await session.waitForSteadyField(new Field(), 800);
});

session.test('Start resumes and Stopp halts the animation', async () => {
  // By the buttons this time; the keys have their own tests.
  await session.clickButton(Button.Stopp);
  await session.clickButton(Button.Zufall);
  const r = await session.randomField(new Field());

  await session.clickButton(Button.Start);
  let moving = await session.animationAdvances(r, 3);

  // "&Start" again while running changes nothing but keeps it running.
  await session.clickButton(Button.Start);
  moving = await session.animationAdvances(moving, 3);

  await session.clickButton(Button.Stopp);
  const halted = await session.waitForSteadyPicture(500);
  assert.ok(!halted.equals(r));

  // One more click on "&Nächster Zeittakt" is exactly one generation.
  await session.clickButton(Button.Next);
  await session.waitForSteadyField(nextGeneration(halted));
});

session.test('the animation steps once per 40 milliseconds', async () => {
  // A lone glider comes back to where it started only after 960
  // generations on this torus, so two pictures of it tell exactly how many
  // ticks lie between them. Bounds, not a timing: no run may step faster
  // than one generation per interval, and one at two thirds of that pace
  // or less is not this timer.
  const interval = layout.interval;
  await session.key('KeyP');
  const glider = Field.withLiving([[10, 5], [11, 6], [9, 7], [10, 7], [11, 7]]);
  const clicked = new Field();
  for (const c of [[10, 5], [11, 6], [9, 7], [10, 7], [11, 7]]) {
    await session.clickCell(c);
    clicked.flip(c);
    await session.waitForField(clicked);
  }
  assert.ok(clicked.equals(glider));
  await session.key('KeyS');

  // A picture, with the times just before and just after it was taken.
  const sample = async () => {
    const before = performance.now();
    const r = await session.read();
    const after = performance.now();
    assert.ok(r.field, `unreadable picture: ${r.problem}`);
    return { field: r.field, before, after };
  };
  await session.waitForFieldWhere((f) => !f.equals(glider), 'the glider moving');
  const first = await sample();
  await pause(3000);
  const last = await sample();

  const steps = generationsBetween(first.field, last.field, 959);
  assert.ok(steps > 0, `the second picture is no later glider than the first:\n` +
                       `${first.field.picture()}then:\n${last.field.picture()}`);
  const longest = last.after - first.before;
  const shortest = last.before - first.after;
  console.log(`${steps} generations in ${shortest.toFixed(0)} to ${longest.toFixed(0)} ms: ` +
              `one per ${(shortest / steps).toFixed(2)} to ${(longest / steps).toFixed(2)} ms, ` +
              `${(1000 * steps / longest).toFixed(2)} to ${(1000 * steps / shortest).toFixed(2)} ` +
              'generations a second');
  assert.ok(steps <= Math.floor(longest / interval) + 2, `faster than one per ${interval} ms`);
  assert.ok(steps >= Math.floor(shortest / (1.5 * interval)),
            `slower than one per ${1.5 * interval} ms`);
});
