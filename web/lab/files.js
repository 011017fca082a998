// What the page hands out as files: a download of text or bytes, and one picture of the scenes
// and the charts with a heading and the balls' key.

export function download(name, type, content) {
  const url = URL.createObjectURL(new Blob([content], {type}));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The scenes in a column on the left, the charts in a column on the right, under a heading;
// `key` is a list of [colour, label] drawn under the heading.
export function composePicture(heading, key, scenes, charts) {
  const gap = 16, top = 70;
  const column = (canvases) => ({
    width: Math.max(0, ...canvases.map((c) => c.width)),
    height: canvases.reduce((sum, c) => sum + c.height + gap, 0),
  });
  const left = column(scenes), right = column(charts);
  const picture = document.createElement('canvas');
  picture.width = left.width + right.width + 3 * gap;
  picture.height = top + Math.max(left.height, right.height) + gap;
  const context = picture.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, picture.width, picture.height);
  context.fillStyle = '#222';
  context.font = '20px system-ui, sans-serif';
  context.textBaseline = 'top';
  context.fillText(heading, gap, gap);
  let x = gap;
  context.font = '16px system-ui, sans-serif';
  for (const [colour, label] of key) {
    context.fillStyle = colour;
    context.fillRect(x, top - 24, 14, 14);
    context.fillStyle = '#222';
    context.fillText(label, x + 20, top - 24);
    x += 34 + context.measureText(label).width;
  }
  const place = (canvases, at) => {
    let y = top;
    for (const canvas of canvases) {
      context.drawImage(canvas, at, y);
      y += canvas.height + gap;
    }
  };
  place(scenes, gap);
  place(charts, left.width + 2 * gap);
  return new Promise((resolve) => picture.toBlob(resolve, 'image/png'));
}
