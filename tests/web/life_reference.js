// The tests' own account of what the page computes: the 80 x 24 field and
// one generation of B3/S23 on it, a port of tests/support/life_reference.
//
// It shares nothing with the program on purpose: cells are addressed 0-based
// as the grid shows them (column 0..79 from the left, row 0..23 from the
// top), stored row by row, and the torus wraps by modulo arithmetic. A cell
// is [col, row].
'use strict';

const kColumns = 80;
const kRows = 24;
const kCells = kColumns * kRows;

function wrap(i, n) {
  return ((i % n) + n) % n;
}

class Field {
  constructor(cells) {
    this.cells = cells ? Uint8Array.from(cells) : new Uint8Array(kCells);
  }

  static withLiving(living) {
    const f = new Field();
    for (const [col, row] of living) f.set(col, row, true);
    return f;
  }

  static index(col, row) {
    if (!(col >= 0 && col < kColumns && row >= 0 && row < kRows)) {
      throw new RangeError(`no cell (${col},${row})`);
    }
    return row * kColumns + col;
  }

  at(col, row) {
    return this.cells[Field.index(col, row)] === 1;
  }

  set(col, row, living) {
    this.cells[Field.index(col, row)] = living ? 1 : 0;
  }

  flip([col, row]) {
    this.set(col, row, !this.at(col, row));
  }

  copy() {
    return new Field(this.cells);
  }

  // The number of living cells.
  living() {
    let n = 0;
    for (const c of this.cells) n += c;
    return n;
  }

  // The living cells, by column, then row.
  livingCells() {
    const cells = [];
    for (let col = 0; col < kColumns; ++col) {
      for (let row = 0; row < kRows; ++row) {
        if (this.at(col, row)) cells.push([col, row]);
      }
    }
    return cells;
  }

  equals(other) {
    if (!(other instanceof Field)) return false;
    for (let i = 0; i < kCells; ++i) {
      if (this.cells[i] !== other.cells[i]) return false;
    }
    return true;
  }

  // 24 lines of 80 characters, '#' living and '.' dead.
  picture() {
    let s = '';
    for (let row = 0; row < kRows; ++row) {
      for (let col = 0; col < kColumns; ++col) s += this.at(col, row) ? '#' : '.';
      s += '\n';
    }
    return s;
  }

  toString() {
    return `${this.living()} living:\n${this.picture()}`;
  }
}

// The eight cells around a cell on the torus: the row above from the left,
// then left and right, then the row below from the left.
function neighbours([col, row]) {
  const around = [];
  for (let dr = -1; dr <= 1; ++dr) {
    for (let dc = -1; dc <= 1; ++dc) {
      if (dr !== 0 || dc !== 0) around.push([wrap(col + dc, kColumns), wrap(row + dr, kRows)]);
    }
  }
  return around;
}

// B3/S23 for one cell: born with exactly three living neighbours, alive on
// with two or three.
function nextState(living, livingNeighbours) {
  return livingNeighbours === 3 || (living && livingNeighbours === 2);
}

// One generation of B3/S23 on the torus.
function nextGeneration(field) {
  const next = new Field();
  for (let row = 0; row < kRows; ++row) {
    for (let col = 0; col < kColumns; ++col) {
      let n = 0;
      for (const [c, r] of neighbours([col, row])) n += field.at(c, r) ? 1 : 0;
      next.set(col, row, nextState(field.at(col, row), n));
    }
  }
  return next;
}

// `count` generations.
function generations(field, count) {
  let f = field;
  for (let i = 0; i < count; ++i) f = nextGeneration(f);
  return f;
}

// The smallest m in 1..limit with generations(from, m) equal to `to`, or 0
// if none.
function generationsBetween(from, to, limit) {
  let f = from;
  for (let m = 1; m <= limit; ++m) {
    f = nextGeneration(f);
    if (f.equals(to)) return m;
  }
  return 0;
}

// A readable account of where `actual` differs from `expected`: the first
// differing cells, then both pictures.
function describeDifference(expected, actual) {
  const kListed = 12;
  let differing = 0;
  let cells = '';
  for (let row = 0; row < kRows; ++row) {
    for (let col = 0; col < kColumns; ++col) {
      if (expected.at(col, row) !== actual.at(col, row) && ++differing <= kListed) {
        cells += ` (${col},${row})=${actual.at(col, row) ? 'living' : 'dead'}`;
      }
    }
  }
  return `${differing} cell(s) differ:${cells}${differing > kListed ? ' ...' : ''}\n` +
      `expected: ${expected}actual: ${actual}`;
}

module.exports = {
  kColumns,
  kRows,
  kCells,
  Field,
  neighbours,
  nextState,
  nextGeneration,
  generations,
  generationsBetween,
  describeDifference,
};
