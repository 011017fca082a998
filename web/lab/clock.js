// The clock the class reads from the back of the room, "t = 1.23 s": drawn on a canvas of its
// own, in the lettering the page's style gives the clock, so that a run playing changes nothing
// in the page's layout or text each frame. Its box is as wide as the longest reading of the run,
// and stays so while it plays.

import {QuickCanvas, sizeCanvas} from './quickcanvas.js';

export class Clock {
  constructor(element) {
    this.element = element;
    this.canvas = document.createElement('canvas');
    this.canvas.style.display = 'block';
    element.replaceChildren(this.canvas);
    this.context = this.canvas.getContext('2d', QuickCanvas);
    this.reading = '';
    this.longest = '';
    this.look = '';
  }

  // Sized for `longest`, the run's longest reading, in the clock's lettering as the page's style
  // gives it now (its size follows the window's height); drawn again where that changed.
  fit(longest = this.longest) {
    const style = getComputedStyle(this.element);
    const font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const ratio = window.devicePixelRatio || 1;
    const look = `${font} ${ratio} ${style.color} ${longest}`;
    if (look === this.look) return;
    this.look = look;
    this.longest = longest;
    this.font = font;
    this.colour = style.color;
    const context = this.context;
    context.font = font;
    // Every figure as wide as the widest, so that no reading of the run is wider.
    const digits = [...'0123456789'].map((digit) => context.measureText(digit).width);
    const widest = String(digits.indexOf(Math.max(...digits)));
    const width = Math.ceil(context.measureText(longest.replace(/[0-9]/g, widest)).width) + 2;
    const size = parseFloat(style.fontSize);
    const height = Math.ceil(size * (parseFloat(style.lineHeight) / size || 1.2));
    this.ratio = sizeCanvas(this.canvas, width, height);
    this.width = width;
    this.height = height;
    const reading = this.reading;
    this.reading = '';
    this.show(reading);
  }

  // Shows a reading, where it differs from the one shown.
  show(reading) {
    if (reading === this.reading) return;
    this.reading = reading;
    const context = this.context;
    context.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
    context.clearRect(0, 0, this.width, this.height);
    context.font = this.font;
    context.fillStyle = this.colour;
    context.textBaseline = 'middle';
    context.fillText(reading, 1, this.height / 2);
  }
}
