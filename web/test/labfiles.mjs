// What the lab's browser tests share of its files: comparing a CSV with the tool's, and reading a
// GIF's frames.

// Two CSV texts with the same header and rows, their numbers equal to within 1e-9 relative
// (absolute below 1e-9), everything else exactly; '' when they agree, else where they differ.
export function sameCsv(page, tool) {
  const a = page.trimEnd().split('\n'), b = tool.trimEnd().split('\n');
  if (a.length !== b.length) return `${a.length} lines against ${b.length}`;
  for (let i = 0; i < a.length; ++i) {
    const x = a[i].split(','), y = b[i].split(',');
    if (x.length !== y.length) return `line ${i + 1}: ${a[i]} against ${b[i]}`;
    for (let j = 0; j < x.length; ++j) {
      if (x[j] === y[j]) continue;
      const u = Number(x[j]), v = Number(y[j]);
      if (x[j] === '' || y[j] === '' || !Number.isFinite(u) || !Number.isFinite(v) ||
          Math.abs(u - v) > 1e-9 * Math.max(1, Math.abs(u), Math.abs(v))) {
        return `line ${i + 1}: ${a[i]} against ${b[i]}`;
      }
    }
  }
  return '';
}

// A GIF file's frames and the sum of their delays in centiseconds, found by walking its blocks
// ({frames: -1} for a file that is not one).
export function gifFrames(bytes) {
  const table = (flags) => (flags & 0x80 ? 3 * (1 << ((flags & 7) + 1)) : 0);
  let at = 13 + table(bytes[10]);
  let frames = 0, centiseconds = 0;
  const skipData = () => {
    while (at < bytes.length && bytes[at] !== 0) at += bytes[at] + 1;
    at += 1;
  };
  while (at < bytes.length) {
    const kind = bytes[at++];
    if (kind === 0x3B) return {frames, centiseconds};
    if (kind === 0x21) {
      // A graphic control extension holds its frame's delay.
      if (bytes[at] === 0xF9) centiseconds += bytes[at + 3] | (bytes[at + 4] << 8);
      at += 1;
      skipData();
    } else if (kind === 0x2C) {
      ++frames;
      at += 9 + table(bytes[at + 8]) + 1;
      skipData();
    } else {
      return {frames: -1, centiseconds};
    }
  }
  return {frames: -1, centiseconds};
}
