// Cell editing with the mouse: clicks, drags inside and out of the grid (the
// grid keeps the pointer while the left button is held), the strips right
// of and below the cells, other buttons, double clicks. The counterpart of
// tests/e2e/mouse_test.cpp, with its cases.
'use strict';

const assert = require('node:assert/strict');
const { after, before } = require('node:test');

const { PageSession, layout, life, pause, traced } = require('./harness');

const { Field } = life;

const session = new PageSession();
before(() => session.launch());
after(() => session.close());

// Larger than the window, so that a drag to the right of or below it moves
// over the page outside the window; left of and above it lies outside the
// page, as the window is at its top-left corner.
const kViewport = { width: 1400, height: 800 };

const inCell = (col, row, dx, dy) => layout.inCell(col, row, dx, dy);
const inGrid = (gx, gy) => layout.inGrid(gx, gy);

// The desktop's cases, moved from the window's place on the screen (413,
// 201) to the page's top-left corner.
const kDrags = [
  // Press inverts (10,5); each motion inverts the cell it enters; the
  // release inverts (15,5) once more because it is not the pressed cell.
  {
    name: 'along a row',
    press: inCell(10, 5),
    moves: [inCell(11, 5), inCell(12, 5), inCell(13, 5), inCell(14, 5), inCell(15, 5)],
    living: [[10, 5], [11, 5], [12, 5], [13, 5], [14, 5]],
  },
  // Two motions inside the pressed cell invert it twice more.
  {
    name: 'within the pressed cell',
    press: inCell(20, 10, 2, 5),
    moves: [inCell(20, 10, 5, 5), inCell(20, 10, 7, 12), inCell(21, 10), inCell(22, 10)],
    living: [[20, 10], [21, 10]],
  },
  // Back on the pressed cell at the last motion: the release inverts nothing.
  {
    name: 'back to the pressed cell',
    press: inCell(30, 3),
    moves: [inCell(31, 3), inCell(31, 4), inCell(30, 3, 6, 3)],
    living: [[31, 3], [31, 4]],
  },
  // Out of the window to the right and below, over the page: clamped to
  // column 79 and row 23; the release below column 70 inverts (70,23) a
  // second time.
  {
    name: 'leaving right and below',
    press: inCell(76, 22),
    moves: [inCell(77, 22), inCell(78, 22), { x: 1287, y: inCell(0, 22).y }, { x: 1287, y: 699 },
            { x: inCell(70, 0).x, y: 699 }],
    living: [[76, 22], [77, 22], [78, 22], [79, 22], [79, 23]],
  },
  // Out of the page to the left and above: clamped to column 0 and row 0.
  {
    name: 'leaving left and above',
    press: inCell(2, 1),
    moves: [inCell(1, 1), { x: -313, y: -101 }, { x: -313, y: inCell(0, 5).y },
            { x: inCell(3, 0).x, y: -151 }],
    living: [[2, 1], [1, 1], [0, 0], [0, 5]],
  },
  // Down a column into the strip below row 23, which counts as row 23.
  {
    name: 'into the strip below the cells',
    press: inCell(40, 20),
    moves: [inCell(40, 21), inCell(40, 22), inCell(40, 23), inGrid(405, 482)],
    living: [[40, 20], [40, 21], [40, 22], [40, 23]],
  },
  // Straight up out of the page in one motion, between two living cells of
  // row 0: the motion inverts (40,0) and the release, outside, inverts it
  // back; row 0 must not go on showing three living cells.
  {
    name: 'straight up out of the page',
    press: inCell(40, 5),
    moves: [{ x: inCell(40, 0).x, y: -151 }],
    living: [[39, 0], [41, 0], [40, 5]],
    clickedFirst: [[39, 0], [41, 0]],
  },
];

const sameCell = (a, b) => a[0] === b[0] && a[1] === b[1];

for (const d of kDrags) {
  session.test(`a drag ${d.name} inverts the cells along its path`, { viewport: kViewport }, async () => {
    await session.key('KeyP');  // stopped, so only the mouse changes cells

    // Follows the rules step by step, to pace the input: after every motion
    // that moves to another cell, the page repaints the cells between the
    // old and the new one, so the screen shows the whole field as it is
    // now; the next motion is sent only then. A motion within one cell
    // shows nothing until later, so it gets a moment instead.
    const model = new Field();
    let current = [0, 0];  // the grid's current cell at the start
    const apply = (p) => {
      const c = layout.cellUnder(p);
      model.flip(c);
      const moved = !sameCell(c, current);
      current = c;
      return moved;
    };
    for (const c of d.clickedFirst || []) {
      await session.clickCell(c);
      apply(inCell(c[0], c[1]));
      await traced(`after the click on (${c})`, () => session.waitForSteadyField(model));
    }

    await session.mouse.move(d.press.x, d.press.y);
    await session.mouse.down();
    const pressed = layout.cellUnder(d.press);
    assert.ok(apply(d.press));
    await traced('after the press', () => session.waitForField(model));
    for (const [i, p] of d.moves.entries()) {
      await session.mouse.move(p.x, p.y);
      if (apply(p)) {
        await traced(`motion ${i + 1}`, () => session.waitForField(model));
      } else {
        await pause(250);
      }
    }
    await session.mouse.up();
    if (!sameCell(current, pressed)) model.flip(current);

    const expected = Field.withLiving(d.living);
    assert.ok(model.equals(expected), "the test case's own count is off");

    // The release that ends a drag repaints the whole grid, also outside it,
    // where the motions and the release invert the edge cell they clamp to.
    await traced('after the release', () => session.waitForSteadyField(expected));
    // A click on a cell away from the path repaints the whole grid.
    const witness = [50, 15];
    await session.clickCell(witness);
    expected.flip(witness);
    await traced('after a click on (50,15)', () => session.waitForSteadyField(expected));
  });
}

// A left click inverts the cell named; right and middle clicks change
// nothing, which the left click after them on the witness cell proves (it
// is handled after them, and the release repaints the whole grid).
const kClicks = [
  ['a cell', inCell(12, 6), 'left', [12, 6]],
  ['the same cell again', inCell(12, 6, 6, 14), 'left', [12, 6]],
  ['the strip right of column 79', inGrid(802, 20 * 7 + 9), 'left', [79, 7]],
  ['the strip below row 23', inGrid(10 * 12 + 4, 481), 'left', [12, 23]],
  ['the corner of both strips', inGrid(804, 483), 'left', [79, 23]],
  ['the right edge of the strip at the top', inGrid(804, 0), 'left', [79, 0]],
  ['the top-left pixel of the cells', inGrid(0, 0), 'left', [0, 0]],
  ["a cell's silver corner", inGrid(10 * 33 + 9, 20 * 9 + 19), 'left', [33, 9]],
  ['right button on a dead cell', inCell(30, 10), 'right', null],
  ['middle button on a dead cell', inCell(31, 10), 'middle', null],
  ['right button on a living cell', inCell(79, 7), 'right', null],
  ['middle button on a living cell', inCell(12, 23), 'middle', null],
];

session.test('clicks invert cells and other buttons do not', async () => {
  await session.key('KeyP');
  const witness = [50, 15];
  const expected = new Field();
  for (const [what, at, button, cell] of kClicks) {
    await session.clickAt(at, button);
    if (cell) {
      expected.flip(cell);
    } else {
      await session.clickCell(witness);
      expected.flip(witness);
    }
    await traced(what, () => session.waitForSteadyField(expected, 200));
  }
});

session.test('a double click inverts twice', async () => {
  await session.key('KeyP');
  const expected = new Field();
  // A double click on a dead cell and on a living one: each press inverts,
  // so both end as they were. A single click after each shows that the
  // double click has been handled.
  await session.clickCell([44, 8]);
  expected.flip([44, 8]);
  await session.waitForField(expected);
  for (const c of [[20, 8], [44, 8]]) {
    await session.clickAt(inCell(c[0], c[1]), 'left', 2);
    const after = [c[0], c[1] + 5];
    await session.clickCell(after);
    expected.flip(after);
    await traced(`double click on (${c})`, () => session.waitForSteadyField(expected, 200));
  }
});
