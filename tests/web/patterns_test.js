// Patterns in and out through the page's clipboard events and drops: Ctrl+V
// places a pattern centred, Ctrl+C gives the field as RLE, refusals show a
// message box that Enter and Escape close and leave the field and the
// animation as they were; a dropped file or text is placed as a paste is.
// The counterpart of tests/e2e/patterns_test.cpp, with its cases. The test
// puts text on the clipboard and reads it through navigator.clipboard; the
// page itself gets only the copy and paste events of the real keys.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before } = require('node:test');

const { Button, PageSession, layout, life, pause, traced } = require('./harness');

const { Field, describeDifference, generationsBetween, kColumns, kRows, nextGeneration } = life;

const session = new PageSession();
before(() => session.launch());
after(() => session.close());

// A pattern written out cell by cell ('O' living, anything else dead), one
// string per row; the expected field has it centred, its box being the
// rows by the longest row.
function centred(rows) {
  const w = Math.max(...rows.map((row) => row.length));
  const left = Math.floor((kColumns - w) / 2);
  const top = Math.floor((kRows - rows.length) / 2);
  const f = new Field();
  rows.forEach((row, y) => {
    for (let x = 0; x < row.length; ++x) {
      if (row[x] === 'O') f.set(left + x, top + y, true);
    }
  });
  return f;
}

// The tests' own reading of the RLE the page writes: runs of b, o and $
// after a header line; '!' ends. Returns null for anything else.
function decodeRle(text) {
  const lines = text.split('\n');
  const f = new Field();
  let col = 0;
  let row = 0;
  let run = 0;
  for (const line of lines.slice(1)) {
    for (const c of line) {
      if (c >= '0' && c <= '9') {
        run = run * 10 + Number(c);
        continue;
      }
      const n = run === 0 ? 1 : run;
      run = 0;
      switch (c) {
        case 'b':
          col += n;
          break;
        case 'o':
          for (let k = 0; k < n; ++k, ++col) {
            if (col >= kColumns || row >= kRows) return null;
            f.set(col, row, true);
          }
          break;
        case '$':
          row += n;
          col = 0;
          break;
        case '!':
          return f;
        case '\r':
          break;
        default:
          return null;
      }
    }
  }
  return null;
}

const kGosperGun = [
  '........................O...........', '......................O.O...........',
  '............OO......OO............OO', '...........O...O....OO............OO',
  'OO........O.....O...OO..............', 'OO........O...O.OO....O.O...........',
  '..........O.....O.......O...........', '...........O...O....................',
  '............OO......................',
];

const kFormats = [
  ['RLE', '#N Gosper glider gun\n#C a comment\nx = 36, y = 9, rule = B3/S23\n' +
          '24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4b\n' +
          'obo$10bo5bo7bo$11bo3bo$12b2o!\n',
   centred(kGosperGun)],
  // The box of plaintext is the text rectangle: a dead first row and
  // column move the glider.
  ['plaintext', '!Name: Glider\n!\n....\n..O.\n...O\n.OOO\n', centred(['....', '..O.', '...O', '.OOO'])],
  // Life 1.05 and 1.06: the box is the living cells' bounding box.
  ['Life 1.06', '#Life 1.06\n0 -1\n1 -1\n-1 0\n0 0\n0 1\n', centred(['.OO', 'OO.', '.O.'])],
  ['Life 1.05', '#Life 1.05\n#D Acorn\n#N\n#P -3 -1\n.*\n...*\n**..***\n',
   centred(['.O.....', '...O...', 'OO..OOO'])],
];

const kGliderRle = 'x = 3, y = 3\nbo$2bo$3o!\n';
const kGlider = centred(['.O.', '..O', 'OOO']);

for (const [name, text, pattern] of kFormats) {
  session.test(`Ctrl+V places ${name} centred and N steps it`, async () => {
    // Stopped on the empty field, so that each step comes from N alone.
    await session.key('KeyP');
    await session.waitForSteadyField(new Field());
    await session.setClipboard(text);

    await session.key('Control+KeyV');
    let expected = pattern;
    await session.waitForSteadyField(expected);
    for (let step = 1; step <= 3; ++step) {
      await session.key('KeyN');
      expected = nextGeneration(expected);
      await traced(`after N number ${step}`, () => session.waitForSteadyField(expected));
    }
  });
}

session.test('a paste keeps the animation running and only its box changes', async () => {
  // Cells outside the glider's box stay; the box replaces what was under it
  // (the living cell at (39,11) lies in the box, dead there).
  await session.key('KeyP');
  for (const c of [[0, 0], [79, 23], [39, 11]]) await session.clickCell(c);
  await session.waitForSteadyField(Field.withLiving([[0, 0], [79, 23], [39, 11]]));
  await session.key('KeyS');
  // The two lone corners die at the first tick of the running animation.
  await session.waitForSteadyField(new Field());

  // The glider is pasted into the running animation, and it runs on.
  await session.setClipboard(kGliderRle);
  await session.key('Control+KeyV');
  const first = await session.waitForFieldWhere((f) => f.living() === 5, 'a glider');
  assert.ok(first.equals(kGlider) || generationsBetween(kGlider, first, 60) > 0, first.picture());
  await session.animationAdvances(first, 5);
});

session.test('Ctrl+C gives the field as RLE that Ctrl+V puts back in place', async () => {
  await session.key('KeyP');
  // The corners and an R-pentomino off centre: a whole field comes back
  // exactly where it was.
  const field = Field.withLiving([[0, 0], [79, 0], [0, 23], [79, 23], [11, 4], [12, 4], [10, 5],
                                  [11, 5], [11, 6], [53, 17]]);
  for (const c of field.livingCells()) await session.clickCell(c);
  await session.waitForSteadyField(field);
  await session.setClipboard('nichts');

  await session.key('Control+KeyC');
  // The copy event fills the clipboard before the key's handling is over;
  // five seconds, the desktop's bound for a clipboard owner, to see it.
  let copied = '';
  const deadline = Date.now() + 5000;
  do {
    copied = await session.clipboard();
  } while (!copied.startsWith('x = ') && Date.now() < deadline);
  assert.ok(copied.startsWith('x = '), `the clipboard holds: ${copied}`);
  const lines = copied.split('\n');
  assert.equal(lines[0].trim(), 'x = 80, y = 24, rule = B3/S23:T80,24');
  for (const line of lines) assert.ok(line.trim().length <= 70, line);
  const decoded = decodeRle(copied);
  assert.ok(decoded, copied);
  assert.ok(decoded.equals(field), describeDifference(field, decoded));
  // Copying changed nothing on the screen.
  await session.waitForSteadyField(field);

  await session.key('KeyL');
  await session.waitForSteadyField(new Field());
  await session.key('Control+KeyV');
  await session.waitForSteadyField(field);
});

session.test("Ctrl with the buttons' letters clicks nothing", async () => {
  await session.key('KeyP');
  const blinker = Field.withLiving([[10, 5], [11, 5], [12, 5]]);
  for (const c of blinker.livingCells()) await session.clickCell(c);
  await session.waitForSteadyField(blinker);
  // Stopped: N would step, S start and L clear the field.
  for (const k of ['N', 'S', 'L']) {
    await session.key(`Control+Key${k}`);
    await traced(`after Ctrl+${k}`, () => session.waitForSteadyField(blinker, 500));
  }
  // Ctrl+Z undoes the last click, where Z would fill the field; Ctrl+Y
  // redoes it.
  await session.key('Control+KeyZ');
  await traced('after Ctrl+Z',
               () => session.waitForSteadyField(Field.withLiving([[10, 5], [11, 5]]), 500));
  await session.key('Control+KeyY');
  await session.waitForSteadyField(blinker);
  // Running: P would stop it.
  await session.key('KeyS');
  await session.key('Control+KeyP');
  await session.animationAdvances(blinker, 4);
});

// Puts text of `mebibytes` MiB on the clipboard: a glider, then text after
// its '!' that the reader skips. Made on the test's side of the page, not
// sent through the protocol.
async function putLargeText(mebibytes) {
  const length = mebibytes * 1024 * 1024;
  const put = await session.page.evaluate(async ([head, length]) => {
    await navigator.clipboard.writeText(head + 'c'.repeat(length - head.length));
    return (await navigator.clipboard.readText()).length;
  }, [kGliderRle, length]);
  assert.equal(put, length, 'the clipboard does not hold the text put there');
}

// name, what the clipboard holds (null: nothing), whether the animation
// runs while the box shows, the key that closes the box.
const kRefusals = [
  ['too big', 'x = 120, y = 30\n120o!\n', false, 'Enter'],
  ['another rule', 'x = 3, y = 1, rule = B36/S23\n3o!\n', true, 'Escape'],
  ['no pattern', 'Hallo Welt, dies ist kein Muster.\n', false, 'Escape'],
  ['a huge header', 'x = 2000000000, y = 2000000000\n999999999o!\n', true, 'Enter'],
  ['an empty clipboard', null, false, 'Enter'],
  ['20 MiB of text', 20, true, 'Enter'],
];

for (const [name, clipboard, running, closeKey] of kRefusals) {
  session.test(`a paste of ${name} is refused: a message box tells, ${closeKey} closes it, and the ` +
               'field stays to the pixel', async () => {
    await session.key('KeyP');
    const blinker = Field.withLiving([[40, 3], [40, 4], [40, 5]]);
    for (const c of blinker.livingCells()) await session.clickCell(c);
    await session.waitForSteadyField(blinker);
    if (running) await session.key('KeyS');
    const pixelsBefore = await session.screenshot(layout.clientRect());
    if (clipboard === null) {
      await session.emptyClipboard();
    } else if (typeof clipboard === 'number') {
      await putLargeText(clipboard);
    } else {
      await session.setClipboard(clipboard);
    }

    await session.key('Control+KeyV');
    const [box] = await session.waitForMessageBoxes(1);
    if (clipboard === null) {
      assert.equal(box.text, layout.texts.noClipboardText);
    } else {
      assert.notEqual(box.text, '', 'the box says nothing');
    }
    // The box stays until it is closed.
    await pause(300);
    assert.equal((await session.messageBoxes()).length, 1);
    await session.waitForMessageBoxFocus();
    await session.key(closeKey);
    await session.waitForMessageBoxes(0);

    if (running) {
      // The blinker blinks on, in either phase.
      const now = await session.waitForFieldWhere(
          (f) => f.equals(blinker) || f.equals(nextGeneration(blinker)), 'the blinker');
      await session.animationAdvances(now, 3);
      return;
    }
    await session.waitForSteadyField(blinker);
    const pixelsAfter = await session.screenshot(layout.clientRect());
    assert.ok(pixelsAfter.data.equals(pixelsBefore.data), 'the window looks other than before');
  });
}

session.test('8 MiB of text is placed whole while the animation runs on', async () => {
  await session.key('KeyP');
  const blinker = Field.withLiving([[40, 3], [40, 4], [40, 5]]);
  for (const c of blinker.livingCells()) await session.clickCell(c);
  await session.waitForSteadyField(blinker);
  await session.key('KeyS');
  await putLargeText(8);

  await session.key('Control+KeyV');
  // The glider lands in the running animation, beside the blinker.
  const pasted = await session.waitForFieldWhere((f) => f.living() === 8,
                                                 'the glider beside the blinker');
  const gliderAlone = pasted.copy();
  for (const [col, row] of pasted.livingCells()) {
    if (row < 8) gliderAlone.set(col, row, false);  // the blinker's rows
  }
  assert.ok(gliderAlone.equals(kGlider) || generationsBetween(kGlider, gliderAlone, 60) > 0,
            gliderAlone.toString());
  await session.animationAdvances(pasted, 3);
  assert.deepEqual(await session.messageBoxes(), []);
});

session.test('a file dropped on the grid and text dropped on a button are placed as a paste is',
             async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorla-drop-'));
  try {
    const glider = path.join(dir, 'glider.rle');
    fs.writeFileSync(glider, '#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n');
    await session.key('KeyP');
    await session.waitForSteadyField(new Field());

    await session.drop(layout.inCell(5, 5), { files: [glider] });
    await traced('after the file', () => session.waitForSteadyField(kGlider));

    await session.key('KeyL');
    await session.waitForSteadyField(new Field());
    await session.drop(layout.buttonCentre(Button.Zufall), { text: '#Life 1.06\n0 0\n1 0\n2 0\n' });
    await traced('after the text', () => session.waitForSteadyField(centred(['OOO'])));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

session.test('two files are not taken, and a refused text tells why', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorla-drop-'));
  try {
    const paths = ['a.cells', 'b.cells'].map((name) => {
      const file = path.join(dir, name);
      fs.writeFileSync(file, 'OOO\n');
      return file;
    });
    await session.key('KeyP');
    await session.waitForSteadyField(new Field());
    const onGrid = layout.inCell(40, 12);
    await session.drop(onGrid, { files: paths });
    // Either file alone would show three living cells.
    await traced('after two files', () => session.waitForSteadyField(new Field(), 500));
    assert.deepEqual(await session.messageBoxes(), []);

    await session.drop(onGrid, { text: 'x = 120, y = 30\n120o!\n' });
    await session.waitForMessageBoxes(1);
    await session.waitForMessageBoxFocus();
    await session.key('Enter');
    await session.waitForMessageBoxes(0);
    await session.waitForSteadyField(new Field());
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
