// What the page hands out as files: a download of text or bytes, and one picture of the scenes
// and the charts with a heading and the balls' key.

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

// The scenes in a column on the left, the charts (each {canvas, title}) in a column on the
// right, under a heading; `key` is a list of [colour, label] drawn under the heading.
export function composePicture(heading, key, scenes, charts) {
  const gap = 16, top = 76, titleHeight = 26;
  const headingFont = '20px system-ui, sans-serif', textFont = '16px system-ui, sans-serif';
  const measure = document.createElement('canvas').getContext('2d');
  measure.font = headingFont;
  const headingWidth = measure.measureText(heading).width;
  const column = (items, extra) => ({
    width: Math.max(0, ...items.map((c) => c.width)),
    height: items.reduce((sum, c) => sum + c.height + extra + gap, 0),
  });
  const left = column(scenes, 0), right = column(charts.map((c) => c.canvas), titleHeight);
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
  for (const [colour, label] of key) {
    context.fillStyle = colour;
    context.fillRect(x, top - 30, 14, 14);
    context.fillStyle = '#222';
    context.fillText(label, x + 20, top - 30);
    x += 34 + context.measureText(label).width;
  }
  let y = top;
  for (const canvas of scenes) {
    context.drawImage(canvas, gap, y);
    y += canvas.height + gap;
  }
  y = top;
  context.textAlign = 'center';
  context.font = `bold ${textFont}`;
  for (const {canvas, title} of charts) {
    const at = left.width + 2 * gap;
    context.fillText(title, at + canvas.width / 2, y + 4);
    context.drawImage(canvas, at, y + titleHeight);
    y += canvas.height + titleHeight + gap;
  }
  return new Promise((resolve) => picture.toBlob(resolve, 'image/png'));
}
