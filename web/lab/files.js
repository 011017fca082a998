// What the page hands out as files: a download of text or bytes, and one picture of the scenes
// and the charts with a heading and the balls' key.

import {drawMark} from './charts.js';

export function download(name, type, content) {
  const url = URL.createObjectURL(content instanceof Blob ? content : new Blob([content], {type}));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The scenes in a column on the left; on the right a table ({caption, rows}, the first row its
// head), as text in columns, over the charts (each {canvas, title}); all under a heading, and
// `key`, a list of [colour, label] (and a ball's mark), under the heading.
export function composePicture(heading, key, scenes, table, charts) {
  const gap = 16, top = 76, titleHeight = 26, rowHeight = 22, cellGap = 18;
  const headingFont = '20px system-ui, sans-serif', textFont = '16px system-ui, sans-serif';
  const measure = document.createElement('canvas').getContext('2d');
  measure.font = headingFont;
  const headingWidth = measure.measureText(heading).width;
  measure.font = `bold ${textFont}`;
  const columns = table.rows[0].map((_, i) => Math.max(...table.rows.map(
      (row) => measure.measureText(row[i] ?? '').width)));
  const tableWidth = Math.max(measure.measureText(table.caption).width,
                              columns.reduce((sum, width) => sum + width + cellGap, 0));
  const tableHeight = (table.rows.length + 1) * rowHeight + gap;
  const column = (items, extra) => ({
    width: Math.max(0, ...items.map((c) => c.width)),
    height: items.reduce((sum, c) => sum + c.height + extra + gap, 0),
  });
  const left = column(scenes, 0), right = column(charts.map((c) => c.canvas), titleHeight);
  right.width = Math.max(right.width, tableWidth);
  right.height += tableHeight;
  const picture = document.createElement('canvas');
  picture.width = Math.ceil(Math.max(left.width + right.width + 3 * gap, headingWidth + 2 * gap));
  picture.height = top + Math.max(left.height, right.height) + gap;
  const context = picture.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, picture.width, picture.height);
  context.fillStyle = '#222';
  context.font = headingFont;
  context.textBaseline = 'top';
  context.fillText(heading, gap, gap);
  let x = gap;
  context.font = textFont;
  for (const [colour, label, mark] of key) {
    if (mark === undefined) {
      context.fillStyle = colour;
      context.fillRect(x, top - 30, 14, 14);
    } else {
      drawMark(context, mark, x + 7, top - 23, 13, colour);
    }
    context.fillStyle = '#222';
    context.fillText(label, x + 20, top - 30);
    x += 34 + context.measureText(label).width;
  }
  let y = top;
  for (const canvas of scenes) {
    context.drawImage(canvas, gap, y);
    y += canvas.height + gap;
  }
  const at = left.width + 2 * gap;
  context.font = `bold ${textFont}`;
  context.fillText(table.caption, at, top);
  table.rows.forEach((row, r) => {
    context.font = r === 0 ? `bold ${textFont}` : textFont;
    let cellAt = at;
    row.forEach((cell, i) => {
      context.fillText(cell, cellAt, top + (r + 1) * rowHeight);
      cellAt += columns[i] + cellGap;
    });
  });
  y = top + tableHeight;
  context.textAlign = 'center';
  context.font = `bold ${textFont}`;
  for (const {canvas, title} of charts) {
    context.fillText(title, at + canvas.width / 2, y + 4);
    context.drawImage(canvas, at, y + titleHeight);
    y += canvas.height + titleHeight + gap;
  }
  return new Promise((resolve) => picture.toBlob(resolve, 'image/png'));
}
