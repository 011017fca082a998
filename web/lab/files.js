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

// The page's picture: A4 landscape at 200 dots per inch, so that it prints whole on one page.
export const PictureSize = {width: 2339, height: 1654};

// Where the picture's parts went, in its pixels, for tests that read them back.
export let pictureLayout = null;

// One picture of the page, laid out on A4 landscape: a heading and `key` (a list of [colour,
// label] and a ball's mark) along the top; the scenes (canvases, each with its name over it) in a
// column on the left, as large as the column holds them; on the right the stopwatch (`table`:
// {caption, rows}, each row {cells, heading}: its cells' texts, the first row the head; a row of one
// cell spans the
// table and wraps) and under it the charts (each {canvas, title}), in as many columns as make them
// largest.
export function composePicture(heading, key, scenes, table, charts) {
  const {width, height} = PictureSize;
  const margin = 48, gap = 28, text = 26, line = Math.round(text * 1.35);
  const font = (size, bold = false) => `${bold ? 'bold ' : ''}${size}px system-ui, sans-serif`;
  const picture = document.createElement('canvas');
  picture.width = width;
  picture.height = height;
  const context = picture.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, width, height);
  context.fillStyle = '#222';
  context.textBaseline = 'top';
  context.font = font(34, true);
  context.fillText(heading, margin, margin, width - 2 * margin);
  let x = margin;
  const keyTop = margin + 52;
  context.font = font(text);
  for (const [colour, label, mark] of key) {
    if (mark === undefined) {
      context.fillStyle = colour;
      context.fillRect(x, keyTop + 4, 20, 20);
    } else {
      drawMark(context, mark, x + 10, keyTop + 14, 18, colour);
    }
    context.fillStyle = '#222';
    context.fillText(label, x + 28, keyTop);
    x += 52 + context.measureText(label).width;
  }
  const top = keyTop + line + gap;

  // The scenes: a column of about two fifths of the width, each as large as it fits.
  const sceneColumn = Math.round(0.4 * width);
  const aspect = scenes.length ? scenes[0].width / scenes[0].height : 1;
  const sceneHeight = Math.min(sceneColumn / aspect,
                               (height - top - margin - gap * (scenes.length - 1)) / Math.max(1, scenes.length));
  const placedScenes = [];
  scenes.forEach((canvas, i) => {
    const box = {x: margin, y: top + i * (sceneHeight + gap), width: sceneHeight * aspect, height: sceneHeight};
    context.drawImage(canvas, box.x, box.y, box.width, box.height);
    placedScenes.push(box);
  });

  // The stopwatch: its columns as wide as their widest cell; a row of one cell across them all.
  const left = margin + sceneColumn + 2 * gap, right = width - margin;
  const cellGap = 28;
  context.font = font(text, true);
  const head = table.rows[0]?.cells ?? [];
  const widths = head.map((_, i) => Math.max(...table.rows.filter(({cells}) => cells.length === head.length)
      .map(({cells}) => context.measureText(cells[i]).width)));
  const wrap = (said, room) => {
    const lines = [];
    for (const word of said.split(' ')) {
      const last = lines.length ? `${lines.at(-1)} ${word}` : word;
      if (lines.length && context.measureText(last).width <= room) lines[lines.length - 1] = last;
      else lines.push(word);
    }
    return lines;
  };
  let y = top;
  context.fillText(table.caption, left, y);
  const caption = {x: left, y, width: context.measureText(table.caption).width, height: text};
  y += line;
  table.rows.forEach(({cells, heading: bold}) => {
    context.font = font(text, bold);
    if (cells.length === head.length) {
      let cellAt = left;
      cells.forEach((cell, i) => {
        context.fillText(cell, cellAt, y);
        cellAt += widths[i] + cellGap;
      });
      y += line;
    } else {
      for (const said of wrap(cells.join(' '), right - left)) {
        context.fillText(said, left, y);
        y += line;
      }
    }
  });

  // The charts under it, each under its title.
  const chartTop = y + gap;
  const placedCharts = [];
  if (charts.length) {
    const roomWidth = right - left, roomHeight = height - margin - chartTop;
    let best = {scale: 0, across: 1};
    for (let across = 1; across <= charts.length; ++across) {
      const down = Math.ceil(charts.length / across);
      const w = Math.max(...charts.map((c) => c.canvas.width)), h = Math.max(...charts.map((c) => c.canvas.height));
      const scale = Math.min((roomWidth - gap * (across - 1)) / (across * w),
                             (roomHeight - down * (line + gap)) / (down * h));
      if (scale > best.scale) best = {scale, across, w, h};
    }
    context.textAlign = 'center';
    context.font = font(text, true);
    charts.forEach(({canvas, title}, i) => {
      const column = i % best.across, row = Math.floor(i / best.across);
      const boxWidth = best.w * best.scale, boxHeight = best.h * best.scale;
      const bx = left + column * (boxWidth + gap), by = chartTop + row * (boxHeight + line + gap);
      context.fillText(title, bx + boxWidth / 2, by, boxWidth);
      const box = {x: bx, y: by + line, width: canvas.width * best.scale, height: canvas.height * best.scale};
      context.drawImage(canvas, box.x, box.y, box.width, box.height);
      placedCharts.push(box);
    });
  }
  pictureLayout = {width, height, scenes: placedScenes, caption, charts: placedCharts};
  return new Promise((resolve) => picture.toBlob(resolve, 'image/png'));
}
