// The canvases that change while a run plays: drawn straight to the screen, without waiting for
// the page's own frames, and sized to their box at the screen's pixel ratio, no larger.

// The settings of such a canvas's 2D context.
export const QuickCanvas = {desynchronized: true};

// Sizes `canvas` to `width` × `height` CSS pixels with a backing store of the screen's pixels
// (which wipes it); the pixel ratio it used.
export function sizeCanvas(canvas, width, height) {
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  return ratio;
}
