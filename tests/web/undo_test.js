// Undo and redo with real keys: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z take back
// and give again a paste, a drag, the field commands and a run of the
// animation, both generations, so that what comes after an undo is what
// the reference computes from the field brought back. The counterpart of
// tests/e2e/undo_test.cpp, with its cases.
'use strict';

const assert = require('node:assert/strict');
const { after, before } = require('node:test');

const { Button, PageSession, layout, life, traced } = require('./harness');

const { Field, generationsBetween, nextGeneration } = life;

const session = new PageSession();
before(() => session.launch());
after(() => session.close());

const kBlinker = Field.withLiving([[10, 5], [11, 5], [12, 5]]);
// A glider, and where Ctrl+V places it: its 3 x 3 box centred at columns
// 38..40, rows 10..12.
const kGliderRle = 'x = 3, y = 3\nbo$2bo$3o!\n';
const kGliderCentred = Field.withLiving([[39, 10], [40, 11], [38, 12], [39, 12], [40, 12]]);

const undo = () => session.key('Control+KeyZ');
const redo = () => session.key('Control+KeyY');
const redoShifted = () => session.key('Control+Shift+KeyZ');

// Stops the animation on the empty field, with "Sto&pp"'s letter.
async function stopped() {
  await session.key('KeyP');
  await session.waitForSteadyField(new Field());
}

// Clicks each cell in turn, each waited for: every click is a step.
async function clickIn(field, cells) {
  for (const c of cells) {
    await session.clickCell(c);
    field.flip(c);
    await session.waitForField(field);
  }
}

// Right after the start nothing can be undone or redone: the keys leave the
// animation running.
session.test('with nothing to undo the keys leave the animation running', async () => {
  await undo();
  await redo();
  await redoShifted();
  const first = await session.clickZufallWhileRunning();
  await session.animationAdvances(first, 3);
});

session.test('a paste undone restores every cell and redo brings it back', async () => {
  await stopped();
  // One cell in the glider's box, where the paste kills it, one outside.
  const before = new Field();
  await clickIn(before, [[39, 11], [5, 5]]);
  await session.setClipboard(kGliderRle);
  await session.key('Control+KeyV');
  const pasted = kGliderCentred.copy();
  pasted.set(5, 5, true);
  await session.waitForSteadyField(pasted);

  await undo();
  await traced('after Ctrl+Z', () => session.waitForSteadyField(before));
  await redo();
  await traced('after Ctrl+Y', () => session.waitForSteadyField(pasted));
  await undo();
  await traced('after the second Ctrl+Z', () => session.waitForSteadyField(before));
  await redoShifted();
  await traced('after Ctrl+Shift+Z', () => session.waitForSteadyField(pasted));
});

session.test('a drag is undone in one step', async () => {
  await stopped();
  const field = new Field();
  await clickIn(field, [[1, 1]]);
  const before = field.copy();
  // Press on (20,5), over (21,5) and (22,5), released there: the release
  // inverts (22,5) once more, as it is not the pressed cell.
  const start = layout.inCell(20, 5);
  await session.mouse.move(start.x, start.y);
  await session.mouse.down();
  field.flip([20, 5]);
  await traced('after the press', () => session.waitForField(field));
  for (const c of [[21, 5], [22, 5]]) {
    const p = layout.inCell(c[0], c[1]);
    await session.mouse.move(p.x, p.y);
    field.flip(c);
    await traced(`over (${c})`, () => session.waitForField(field));
  }
  await session.mouse.up();
  field.flip([22, 5]);
  await traced('after the release', () => session.waitForSteadyField(field));

  await undo();
  await traced('the whole drag at once', () => session.waitForSteadyField(before));
  await undo();
  await traced('then the click before it', () => session.waitForSteadyField(new Field()));
  await redo();
  await redo();
  await session.waitForSteadyField(field);
});

// Each command is one step; undone, the blinker comes back, and "Sto&pp"
// then shows the B of that moment: the empty field, as no generation was
// computed since the start.
const kCommands = [
  ['leer', async () => {
    await session.clickButton(Button.Leer);
    await session.waitForSteadyField(new Field());
  }],
  ['Zufall', async () => {
    await session.clickButton(Button.Zufall);
    await session.randomField(kBlinker);
  }],
  ['Nächster Zeittakt', async () => {
    await session.clickButton(Button.Next);
    await session.waitForSteadyField(nextGeneration(kBlinker));
  }],
];

for (const [name, command] of kCommands) {
  session.test(`${name} is undone with both generations`, async () => {
    await stopped();
    const field = new Field();
    await clickIn(field, [[10, 5], [11, 5], [12, 5]]);
    await command();
    await undo();
    await traced('after Ctrl+Z', () => session.waitForSteadyField(kBlinker));
    await session.clickButton(Button.Stopp);
    await traced('Stopp shows B as it was', () => session.waitForSteadyField(new Field()));
  });
}

// With the focus on a button all along: Ctrl+Z turns the timer off and
// brings back the field as it was at "&Start"; Ctrl+Y the field where the
// animation stopped.
session.test('Ctrl+Z stops the animation and brings back the field at Start', async () => {
  await stopped();
  await session.setClipboard(kGliderRle);
  await session.key('Control+KeyV');
  await session.waitForSteadyField(kGliderCentred);
  await session.key('KeyS');
  await session.animationAdvances(kGliderCentred, 3);
  await undo();
  await traced('stopped at the field of Start',
               () => session.waitForSteadyField(kGliderCentred, 1000));
  // Where it stopped: a later generation of the glider, which then stays.
  await redo();
  const stoppedAt = await session.waitForFieldWhere(
      (f) => !f.equals(kGliderCentred) && f.living() > 0, 'the field at Ctrl+Z');
  await session.waitForSteadyField(stoppedAt, 1000);
  assert.ok(generationsBetween(kGliderCentred, stoppedAt, 1000) >= 3,
            `the glider moved on from Start:\n${stoppedAt.picture()}`);
});

// A and B differ (a cell clicked after a generation), "&leer" clears both,
// Ctrl+Z brings both back: "Sto&pp" shows B, "&Nächster Zeittakt" the next
// generation of A, as the reference computes them.
for (const [name, button] of [['Stopp', Button.Stopp], ['Nächster Zeittakt', Button.Next]]) {
  session.test(`${name} works from the restored generations`, async () => {
    await stopped();
    let a = new Field();
    await clickIn(a, [[10, 5], [11, 5], [12, 5]]);
    await session.clickButton(Button.Next);
    const b = nextGeneration(a);
    await session.waitForSteadyField(b);
    a = b.copy();
    await clickIn(a, [[12, 6]]);
    await session.clickButton(Button.Leer);
    await session.waitForSteadyField(new Field());
    await undo();
    await traced('after Ctrl+Z', () => session.waitForSteadyField(a));

    await session.clickButton(button);
    await session.waitForSteadyField(button === Button.Stopp ? b : nextGeneration(a));
  });
}

session.test('a new edit after an undo drops the redo', async () => {
  await stopped();
  const field = new Field();
  await clickIn(field, [[3, 3], [4, 3]]);
  await undo();
  field.flip([4, 3]);
  await session.waitForSteadyField(field);
  await clickIn(field, [[6, 6]]);
  await redo();
  await redoShifted();
  await traced('nothing to redo', () => session.waitForSteadyField(field, 1000));
  await undo();
  await session.waitForSteadyField(Field.withLiving([[3, 3]]));
});
