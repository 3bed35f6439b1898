// Reads the grid's cells from a screenshot of it, checking every device
// pixel of the grid's client area on the way, as tests/support/grid_picture
// does for the desktop: each cell body of one colour, black or white;
// silver lines right of and below every cell; white strips right of and
// below the cells.
'use strict';

const { Field, kColumns, kRows } = require('./life_reference');

const kBlack = 0x000000;
const kWhite = 0xffffff;
const kSilver = 0xc0c0c0;

// "#RRGGBB".
function hexColour(rgb) {
  return '#' + rgb.toString(16).toUpperCase().padStart(6, '0');
}

// Reads the grid from `image` ({width, height, data}: RGBA bytes, as pngjs
// decodes them), whose device pixels from `origin` ({x, y}) on show its
// client area at `scale` device pixels per logical pixel. `shape`: the
// logical size of a cell (its body and its right and bottom line) and of
// the client area, {cellWidth, cellHeight, clientWidth, clientHeight}.
// Returns {field} or {problem}.
function readGridPicture(image, origin, scale, shape) {
  const k = scale;
  const clientWidth = shape.clientWidth * k;
  const clientHeight = shape.clientHeight * k;
  if (!image || origin.x < 0 || origin.y < 0 || origin.x + clientWidth > image.width ||
      origin.y + clientHeight > image.height) {
    return { problem: 'no picture of the whole grid' };
  }
  const { data, width } = image;
  // Device pixel (x, y) of the grid's client area, as 0xRRGGBB.
  const px = (x, y) => {
    const i = ((origin.y + y) * width + origin.x + x) * 4;
    return (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
  };
  const fail = (what, x, y) => ({
    problem: `${what}: grid client pixel (${x},${y}) is ${hexColour(px(x, y))}`,
  });
  const cellWidth = shape.cellWidth * k;
  const cellHeight = shape.cellHeight * k;
  const field = new Field();
  for (let r = 0; r < kRows; ++r) {
    for (let c = 0; c < kColumns; ++c) {
      const x0 = cellWidth * c;
      const y0 = cellHeight * r;
      const body = px(x0, y0);
      const name = `cell (${c},${r})`;
      if (body !== kBlack && body !== kWhite) return fail(`${name} is neither black nor white`, x0, y0);
      for (let y = y0; y < y0 + cellHeight; ++y) {
        const onBottomLine = y >= y0 + cellHeight - k;
        for (let x = x0; x < x0 + cellWidth; ++x) {
          const onRightLine = x >= x0 + cellWidth - k;
          if (onBottomLine || onRightLine) {
            if (px(x, y) !== kSilver) {
              return fail(`${name} has no silver ${onRightLine ? 'right' : 'bottom'} line`, x, y);
            }
          } else if (px(x, y) !== body) {
            return fail(`${name} is not of one colour`, x, y);
          }
        }
      }
      field.set(c, r, body === kBlack);
    }
  }
  const cellsWidth = cellWidth * kColumns;
  const cellsHeight = cellHeight * kRows;
  for (let y = 0; y < clientHeight; ++y) {
    for (let x = cellsWidth; x < clientWidth; ++x) {
      if (px(x, y) !== kWhite) return fail('the strip right of the cells is not white', x, y);
    }
  }
  for (let y = cellsHeight; y < clientHeight; ++y) {
    for (let x = 0; x < cellsWidth; ++x) {
      if (px(x, y) !== kWhite) return fail('the strip below the cells is not white', x, y);
    }
  }
  return { field };
}

module.exports = { kBlack, kWhite, kSilver, hexColour, readGridPicture };
