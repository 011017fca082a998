// The scene's canvas on an HTML canvas element: what TWebCanvas draws through, linked into the
// programs. A paint goes to Module['sceneCanvas'] (the element with id "canvas" when unset),
// drawn Module['sceneScale'] times its size (1 when unset); each element has its own off-screen
// picture of what its paints start with.
mergeInto(LibraryManager.library, {
  $Canvas: {
    surface: null,   // the element being painted, its context and its kept picture
    repaints: 0,     // areas of a page's canvas painted so far

    // The system's button face, as the page's style resolves the colour keyword: read once,
    // and again only when the colour scheme changes, never from a control's passing state.
    readButtonFace: function() {
      if (!Canvas.probe) {
        Canvas.probe = document.createElement('span');
        Canvas.probe.style.cssText = 'display:none;background-color:ButtonFace';
        document.body.appendChild(Canvas.probe);
        if (window.matchMedia) {
          window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', function() {
            Canvas.schemeFace = '';
          });
        }
      }
      if (!Canvas.schemeFace) {
        Canvas.schemeFace = getComputedStyle(Canvas.probe).backgroundColor || 'rgb(239, 239, 239)';
      }
      return Canvas.schemeFace;
    },
    probe: null,
    schemeFace: '',

    colour: function(value) {
      if (value & 0xFF000000) return Canvas.surface.buttonFace;  // the only system colour in use
      return 'rgb(' + (value & 0xFF) + ',' + ((value >>> 8) & 0xFF) + ',' +
          ((value >>> 16) & 0xFF) + ')';
    },

    target: function(which) {
      return which === 1 ? Canvas.surface.keptContext : Canvas.surface.context;
    },

    // The element a paint goes to, with what it keeps between paints.
    open: function() {
      var canvas = Module['sceneCanvas'] || document.getElementById('canvas');
      // Kept by element for the page to look into (Module['sceneSurfaces']), not on it.
      var surfaces = Module['sceneSurfaces'] = Module['sceneSurfaces'] || new WeakMap();
      if (!surfaces.has(canvas)) {
        var kept = document.createElement('canvas');
        surfaces.set(canvas, {
          canvas: canvas,
          // A low-latency canvas goes to the screen without waiting for the page's own frames:
          // about half the main thread's time per tick, and less CPU in all.
          context: canvas.getContext('2d', {alpha: false, desynchronized: true}),
          kept: kept,
          keptContext: kept.getContext('2d', {alpha: false}),
          keptVersion: 0,  // how many times the kept picture was drawn anew
          pageVersion: 0,  // how many times the canvas was filled whole
          ratio: 0,        // device pixels per CSS pixel the backing stores are made for
          buttonFace: '',  // the colour system colours stand for, as the page's style gives it
        });
      }
      return surfaces.get(canvas);
    },
  },

  CanvasBegin__deps: ['$Canvas'],
  CanvasBegin: function(width, height) {
    var surface = Canvas.surface = Canvas.open();
    var scale = Module['sceneScale'] || 1;
    var ratio = (window.devicePixelRatio || 1) * scale;
    var buttonFace = Canvas.readButtonFace();
    var pixelWidth = Math.round(width * ratio), pixelHeight = Math.round(height * ratio);
    var changed = ratio !== surface.ratio || buttonFace !== surface.buttonFace ||
        surface.canvas.width !== pixelWidth || surface.canvas.height !== pixelHeight;
    if (changed) {
      // Sharp on high-density screens: the backing store has the device's pixels, drawing is
      // in CSS pixels.
      [surface.canvas, surface.kept].forEach(function(c) {
        c.width = pixelWidth;
        c.height = pixelHeight;
        c.style.width = width * scale + 'px';
        c.style.height = height * scale + 'px';
      });
      [surface.context, surface.keptContext].forEach(function(c) {
        c.setTransform(ratio, 0, 0, ratio, 0, 0);
      });
      surface.ratio = ratio;
      surface.buttonFace = buttonFace;
    }
    return changed;
  },

  CanvasFill__deps: ['$Canvas'],
  CanvasFill: function(which, colour) {
    var context = Canvas.target(which), surface = Canvas.surface;
    if (which === 0) ++Canvas.repaints, ++surface.pageVersion;
    else ++surface.keptVersion;
    context.fillStyle = Canvas.colour(colour);
    context.fillRect(0, 0, surface.canvas.width / surface.ratio,
                     surface.canvas.height / surface.ratio);
  },

  CanvasCopyKept__deps: ['$Canvas'],
  CanvasCopyKept: function() {
    var context = Canvas.surface.context;
    ++Canvas.repaints;
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.drawImage(Canvas.surface.kept, 0, 0);
    context.restore();
  },
  // Each line runs through pixel centres with round ends and is stroked on its own, as the
  // window strokes it: where segments meet, their ends overlap. An ellipse is inscribed in its
  // rectangle, right and bottom edges excluded, its outline inside it.
  CanvasDraw__deps: ['$Canvas'],
  CanvasDraw: function(which, ops, count) {
    var context = Canvas.target(which);
    var at = ops >> 2;
    var lastColour = -1, lastWidth = -1;
    context.lineCap = 'round';
    for (var i = 0; i < count; ++i, at += 8) {
      var kind = HEAP32[at], x1 = HEAP32[at + 1], y1 = HEAP32[at + 2], x2 = HEAP32[at + 3],
          y2 = HEAP32[at + 4], pen = HEAP32[at + 5] >>> 0, width = HEAP32[at + 6],
          brush = HEAP32[at + 7];
      if (kind === 1) {
        if (pen !== lastColour || width !== lastWidth) {
          context.strokeStyle = Canvas.colour(pen);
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
          context.fillStyle = Canvas.colour(brush >>> 0);
          context.fill();
        }
        context.strokeStyle = Canvas.colour(pen);
        context.lineWidth = width;
        context.stroke();
        lastColour = -1;
      }
    }
  },

  // A rectangle of the page's canvas, in CSS pixels, widened to whole device pixels: clipped to
  // and restored from the kept picture or the fill, until CanvasUnclip.
  CanvasClip__deps: ['$Canvas'],
  CanvasClip: function(x, y, width, height, fromKept, colour) {
    var surface = Canvas.surface, context = surface.context, ratio = surface.ratio;
    ++Canvas.repaints;
    var left = Math.floor(x * ratio), top = Math.floor(y * ratio);
    var right = Math.ceil((x + width) * ratio), bottom = Math.ceil((y + height) * ratio);
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.beginPath();
    context.rect(left, top, right - left, bottom - top);
    context.clip();
    if (fromKept) {
      context.drawImage(surface.kept, left, top, right - left, bottom - top, left, top,
                        right - left, bottom - top);
    } else {
      context.fillStyle = Canvas.colour(colour);
      context.fillRect(left, top, right - left, bottom - top);
    }
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
  },

  CanvasUnclip__deps: ['$Canvas'],
  CanvasUnclip: function() { Canvas.surface.context.restore(); },

});
