// The page as assistive technology sees it, through the browser's
// accessibility tree (the DevTools protocol's Accessibility.getFullAXTree):
// the grid named "Spielfeld" with its size and living cells, its 1,920
// cells row by row named "lebend" or "tot" as the screen shows them and
// described by their place, and the active cell following the grid's keys
// and the wheel. The counterpart of the desktop's accessibility tests.
'use strict';

const assert = require('node:assert/strict');
const { after, before } = require('node:test');

const { PageSession, layout, life, sleep, traced } = require('./harness');

const { Field } = life;

const session = new PageSession();
before(() => session.launch());
after(() => session.close());

const { columns, rows, texts } = layout;

// A property's value: a boolean's own, an idref's whole {type, relatedNodes}.
function property(node, name) {
  const found = (node.properties || []).find((p) => p.name === name);
  if (!found) return undefined;
  return found.value.type === 'idref' ? found.value : found.value.value;
}

// The grid and its cells from the tree: {grid, cells}, cells[row][col].
async function gridInTree() {
  const nodes = await session.accessibilityTree();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const grids = nodes.filter((n) => n.role && n.role.value === 'grid');
  assert.equal(grids.length, 1, 'one grid in the tree');
  const [grid] = grids;
  const rowNodes = grid.childIds.map((id) => byId.get(id));
  assert.deepEqual(rowNodes.map((n) => n.role.value), Array(rows).fill('row'));
  const cells = rowNodes.map((row) => row.childIds.map((id) => byId.get(id)));
  for (const row of cells) {
    assert.deepEqual(row.map((n) => n.role.value), Array(columns).fill('gridcell'));
  }
  return { grid, cells };
}

// Polls the tree until `check` holds for it; a failure tells the last
// mismatch. The names of cells follow the screen at most once a second;
// 10 s is the harness's bound for anything to show.
async function waitForTree(check, timeout = 10000) {
  const deadline = Date.now() + timeout;
  let problem;
  do {
    problem = check(await gridInTree());
    if (!problem) return;
    await sleep(50);
  } while (Date.now() < deadline);
  assert.fail(`the accessibility tree did not show it within ${timeout} ms: ${problem}`);
}

// Where the tree differs from the field on the screen, or nothing.
function namesDifferFrom(field) {
  return ({ grid, cells }) => {
    const description = `${columns} \u00d7 ${rows}, ${field.living()} ${texts.living}`;
    if (grid.description?.value !== description) {
      return `the grid is described "${grid.description?.value}", not "${description}"`;
    }
    for (let row = 0; row < rows; ++row) {
      for (let col = 0; col < columns; ++col) {
        const name = field.at(col, row) ? texts.living : texts.dead;
        if (cells[row][col].name?.value !== name) {
          return `cell (${col},${row}) is named "${cells[row][col].name?.value}", not "${name}"`;
        }
      }
    }
    return null;
  };
}

session.test('the grid is a table of cells named and described as the screen shows them', async () => {
  const { grid, cells } = await gridInTree();
  assert.equal(grid.name.value, texts.grid);
  assert.equal(property(grid, 'focusable'), true);
  for (let row = 0; row < rows; ++row) {
    for (let col = 0; col < columns; ++col) {
      assert.equal(cells[row][col].description?.value,
                   `${texts.column} ${col + 1}, ${texts.row} ${row + 1}`, `cell (${col},${row})`);
    }
  }
  await waitForTree(namesDifferFrom(new Field()));

  // A glider clicked in, and stepped twice: the names follow the screen.
  await session.key('KeyP');
  const glider = [[10, 5], [11, 6], [9, 7], [10, 7], [11, 7]];
  let field = new Field();
  for (const c of glider) {
    await session.clickCell(c);
    field.flip(c);
  }
  await session.waitForSteadyField(field);
  await traced('after the clicks', () => waitForTree(namesDifferFrom(field)));
  await session.key('KeyN');
  await session.key('KeyN');
  field = life.generations(field, 2);
  await session.waitForSteadyField(field);
  await traced('after two steps', () => waitForTree(namesDifferFrom(field)));
});

// The grid's current cell after each key or wheel step, from (0,0), as the
// grid's keys and the wheel move it.
const kMoves = [
  ['Right', () => session.key('ArrowRight'), [1, 0]],
  ['Right', () => session.key('ArrowRight'), [2, 0]],
  ['Down', () => session.key('ArrowDown'), [2, 1]],
  ['End', () => session.key('End'), [79, 1]],
  ['Right at the edge', () => session.key('ArrowRight'), [79, 1]],
  ['Ctrl+End', () => session.key('Control+End'), [79, 23]],
  ['Down at the edge', () => session.key('ArrowDown'), [79, 23]],
  ['Home', () => session.key('Home'), [0, 23]],
  ['Page Up', () => session.key('PageUp'), [0, 0]],
  ['Page Down', () => session.key('PageDown'), [0, 23]],
  ['Up', () => session.key('ArrowUp'), [0, 22]],
  ['Ctrl+Home', () => session.key('Control+Home'), [0, 0]],
  ['Left at the edge', () => session.key('ArrowLeft'), [0, 0]],
  ['Up at the edge', () => session.key('ArrowUp'), [0, 0]],
  ['the wheel towards the user', () => session.wheel(layout.inCell(20, 5), 1), [0, 1]],
  ['Ctrl and the wheel towards the user',
   () => session.wheel(layout.inCell(20, 5), 1, { ctrl: true }), [1, 1]],
  ['the wheel away', () => session.wheel(layout.inCell(20, 5), -1), [1, 0]],
  ['Ctrl and the wheel away', () => session.wheel(layout.inCell(20, 5), -1, { ctrl: true }), [0, 0]],
];

session.test('the active cell follows the grid keys and the wheel', async () => {
  // Shift+Tab from "&Nächster Zeittakt": the grid, its current cell (0,0).
  await session.key('KeyP');
  await session.key('Shift+Tab');
  const activeIs = ([col, row]) => ({ grid, cells }) => {
    if (property(grid, 'focused') !== true) return 'the grid has not the focus';
    const active = property(grid, 'activedescendant');
    const id = `${grid.name.value}-${row * columns + col}`;
    if (!active || active.relatedNodes[0].idref !== id) {
      return `the active cell is ${active ? active.relatedNodes[0].idref : 'none'}, not ${id}`;
    }
    if (active.relatedNodes[0].backendDOMNodeId !== cells[row][col].backendDOMNodeId) {
      return `${id} is not the cell in row ${row + 1}, column ${col + 1} of the tree`;
    }
    return null;
  };
  await traced('after Shift+Tab', () => waitForTree(activeIs([0, 0])));
  for (const [what, move, cell] of kMoves) {
    await move();
    await traced(`after ${what}`, () => waitForTree(activeIs(cell)));
  }
  // Moving the current cell changed no cell.
  await session.waitForSteadyField(new Field());
});
