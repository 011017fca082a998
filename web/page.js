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
    steadyPaints: [],  // milliseconds of the latest paints after it

    // The button face of the page's own style: the light grey of its controls.
    readButtonFace: function() {
      var probe = document.getElementById('button1');
      return getComputedStyle(probe).backgroundColor || 'rgb(240, 240, 240)';
    },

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
      Page.context = Page.canvas.getContext('2d', {alpha: false});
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
    context.fillStyle = Page.colour(colour);
    context.fillRect(0, 0, Page.canvas.width / Page.ratio, Page.canvas.height / Page.ratio);
  },

  CanvasCopyKept__deps: ['$Page'],
  CanvasCopyKept: function() {
    Page.context.save();
    Page.context.setTransform(1, 0, 0, 1, 0, 0);
    Page.context.drawImage(Page.kept, 0, 0);
    Page.context.restore();
  },

  // Lines run through pixel centres with round ends, so a run of joined segments with one pen
  // is stroked as one path with round joins: the same band, in one pass. An ellipse is inscribed
  // in its rectangle, right and bottom edges excluded, its outline inside it.
  CanvasDraw__deps: ['$Page'],
  CanvasDraw: function(which, ops, count) {
    var context = Page.target(which);
    var at = ops >> 2;
    var path = false, lastX = 0, lastY = 0, lastColour = -1, lastWidth = -1;
    var finishPath = function() {
      if (path) context.stroke();
      path = false;
    };
    context.lineCap = 'round';
    context.lineJoin = 'round';
    for (var i = 0; i < count; ++i, at += 8) {
      var kind = HEAP32[at], x1 = HEAP32[at + 1], y1 = HEAP32[at + 2], x2 = HEAP32[at + 3],
          y2 = HEAP32[at + 4], pen = HEAP32[at + 5] >>> 0, width = HEAP32[at + 6],
          brush = HEAP32[at + 7];
      if (kind === 1) {
        if (!path || pen !== lastColour || width !== lastWidth || x1 !== lastX || y1 !== lastY) {
          finishPath();
          context.strokeStyle = Page.colour(pen);
          context.lineWidth = width;
          context.beginPath();
          context.moveTo(x1 + 0.5, y1 + 0.5);
          path = true;
          lastColour = pen;
          lastWidth = width;
        }
        context.lineTo(x2 + 0.5, y2 + 0.5);
        lastX = x2;
        lastY = y2;
      } else {
        finishPath();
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
      }
    }
    finishPath();
  },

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
    window['cycloidReady'] = true;
  },
});
