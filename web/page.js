// The page's side of the canvas, the error box and the paint timings, linked into the program.
mergeInto(LibraryManager.library, {
  $Page: {
    canvas: null,
    context: null,
    kept: null,      // the off-screen picture of what paints start with
    keptContext: null,
    ratio: 0,        // device pixels per CSS pixel the backing stores are made for
    buttonFace: '',  // the colour system colours stand for, as the page's style gives it
    firstPaint: null,  // milliseconds of the first paint
    repaints: 0,       // areas of the page's canvas painted so far
    steadyPaints: [],  // milliseconds of the latest paints after it

    // The system's button face, as the page's style resolves the colour keyword: read once,
    // and again only when the colour scheme changes, never from a control's passing state.
    readButtonFace: function() {
      if (!Page.probe) {
        Page.probe = document.createElement('span');
        Page.probe.style.cssText = 'display:none;background-color:ButtonFace';
        document.body.appendChild(Page.probe);
        if (window.matchMedia) {
          window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', function() {
            Page.schemeFace = '';
          });
        }
      }
      if (!Page.schemeFace) {
        Page.schemeFace = getComputedStyle(Page.probe).backgroundColor || 'rgb(239, 239, 239)';
      }
      return Page.schemeFace;
    },
    probe: null,
    schemeFace: '',

    colour: function(value) {
      if (value & 0xFF000000) return Page.buttonFace;  // the only system colour in use
      return 'rgb(' + (value & 0xFF) + ',' + ((value >>> 8) & 0xFF) + ',' +
          ((value >>> 16) & 0xFF) + ')';
    },

    target: function(which) { return which === 1 ? Page.keptContext : Page.context; },
  },

  CanvasBegin__deps: ['$Page'],
  CanvasBegin: function(width, height) {
    if (!Page.canvas) {
      Page.canvas = document.getElementById('canvas');
      // A low-latency canvas goes to the screen without waiting for the page's own frames:
      // about half the main thread's time per tick, and less CPU in all.
      Page.context = Page.canvas.getContext('2d', {alpha: false, desynchronized: true});
      Page.kept = document.createElement('canvas');
      Page.keptContext = Page.kept.getContext('2d', {alpha: false});
    }
    var ratio = window.devicePixelRatio || 1;
    var buttonFace = Page.readButtonFace();
    var pixelWidth = Math.round(width * ratio), pixelHeight = Math.round(height * ratio);
    var changed = ratio !== Page.ratio || buttonFace !== Page.buttonFace ||
        Page.canvas.width !== pixelWidth || Page.canvas.height !== pixelHeight;
    if (changed) {
      // Sharp on high-density screens: the backing store has the device's pixels, drawing is
      // in CSS pixels.
      [Page.canvas, Page.kept].forEach(function(c) {
        c.width = pixelWidth;
        c.height = pixelHeight;
        c.style.width = width + 'px';
        c.style.height = height + 'px';
      });
      [Page.context, Page.keptContext].forEach(function(c) {
        c.setTransform(ratio, 0, 0, ratio, 0, 0);
      });
      Page.ratio = ratio;
      Page.buttonFace = buttonFace;
    }
    return changed;
  },

  CanvasFill__deps: ['$Page'],
  CanvasFill: function(which, colour) {
    var context = Page.target(which);
    if (which === 0) ++Page.repaints;
    context.fillStyle = Page.colour(colour);
    context.fillRect(0, 0, Page.canvas.width / Page.ratio, Page.canvas.height / Page.ratio);
  },

  CanvasCopyKept__deps: ['$Page'],
  CanvasCopyKept: function() {
    ++Page.repaints;
    Page.context.save();
    Page.context.setTransform(1, 0, 0, 1, 0, 0);
    Page.context.drawImage(Page.kept, 0, 0);
    Page.context.restore();
  },

  // Each line runs through pixel centres with round ends and is stroked on its own, as the
  // window strokes it: where segments meet, their ends overlap. An ellipse is inscribed in its
  // rectangle, right and bottom edges excluded, its outline inside it.
  CanvasDraw__deps: ['$Page'],
  CanvasDraw: function(which, ops, count) {
    var context = Page.target(which);
    var at = ops >> 2;
    var lastColour = -1, lastWidth = -1;
    context.lineCap = 'round';
    for (var i = 0; i < count; ++i, at += 8) {
      var kind = HEAP32[at], x1 = HEAP32[at + 1], y1 = HEAP32[at + 2], x2 = HEAP32[at + 3],
          y2 = HEAP32[at + 4], pen = HEAP32[at + 5] >>> 0, width = HEAP32[at + 6],
          brush = HEAP32[at + 7];
      if (kind === 1) {
        if (pen !== lastColour || width !== lastWidth) {
          context.strokeStyle = Page.colour(pen);
          context.lineWidth = width;
          lastColour = pen;
          lastWidth = width;
        }
        context.beginPath();
        context.moveTo(x1 + 0.5, y1 + 0.5);
        context.lineTo(x2 + 0.5, y2 + 0.5);
        context.stroke();
      } else {
        var inset = width / 2;
        var rx = (x2 - x1) / 2 - inset, ry = (y2 - y1) / 2 - inset;
        context.beginPath();
        context.ellipse(x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2, Math.max(rx, 0), Math.max(ry, 0),
                        0, 0, 2 * Math.PI);
        if (brush !== -1) {
          context.fillStyle = Page.colour(brush >>> 0);
          context.fill();
        }
        context.strokeStyle = Page.colour(pen);
        context.lineWidth = width;
        context.stroke();
        lastColour = -1;
      }
    }
  },

  // A rectangle of the page's canvas, in CSS pixels, widened to whole device pixels: clipped to
  // and restored from the kept picture or the fill, until CanvasUnclip.
  CanvasClip__deps: ['$Page'],
  CanvasClip: function(x, y, width, height, fromKept, colour) {
    var context = Page.context, ratio = Page.ratio;
    ++Page.repaints;
    var left = Math.floor(x * ratio), top = Math.floor(y * ratio);
    var right = Math.ceil((x + width) * ratio), bottom = Math.ceil((y + height) * ratio);
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.beginPath();
    context.rect(left, top, right - left, bottom - top);
    context.clip();
    if (fromKept) {
      context.drawImage(Page.kept, left, top, right - left, bottom - top, left, top,
                        right - left, bottom - top);
    } else {
      context.fillStyle = Page.colour(colour);
      context.fillRect(left, top, right - left, bottom - top);
    }
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
  },

  CanvasUnclip__deps: ['$Page'],
  CanvasUnclip: function() { Page.context.restore(); },

  PageNow: function() { return performance.now(); },

  PageNotePaint__deps: ['$Page'],
  PageNotePaint: function(milliseconds) {
    if (Page.firstPaint === null) {
      Page.firstPaint = milliseconds;
      return;
    }
    Page.steadyPaints.push(milliseconds);
    if (Page.steadyPaints.length > 1000) Page.steadyPaints.shift();
  },

  PageShowException: function(text) {
    var box = document.getElementById('error');
    if (box.open) return;  // one box at a time, as on the desktop
    box.querySelector('.message').textContent = UTF8ToString(text);
    box.showModal();
  },

  PageStart__deps: ['$Page'],
  PageStart: function() {
    document.getElementById('button1').addEventListener('click', function() {
      Module['_Button1Click']();
    });
    // What the page measured, for whoever wants to know: the first paint draws the track, the
    // steady ones copy it.
    window['cycloidPaintTimes'] = function() {
      var steady = Page.steadyPaints.slice().sort(function(a, b) { return a - b; });
      return {
        first: Page.firstPaint,
        steadyMedian: steady.length ? steady[Math.floor(steady.length / 2)] : null,
        steadyCount: steady.length,
      };
    };
    window['cycloidRepaints'] = function() { return Page.repaints; };
    window['cycloidReady'] = true;
  },
});
