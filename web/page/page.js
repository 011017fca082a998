// The page's side: the error box, the button and the paint timings, linked into the program.
mergeInto(LibraryManager.library, {
  $Page: {
    firstPaint: null,  // milliseconds of the first paint
    steadyPaints: [],  // milliseconds of the latest paints after it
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

  PageStart__deps: ['$Page', '$Canvas'],
  PageStart: function(clientWidth, clientHeight, scale, originX, originY, buttonLeft, buttonTop,
                      buttonWidth, buttonHeight) {
    // The client area, as large as the window's; the canvas takes its size at the first paint.
    var form = document.getElementById('form1');
    form.style.width = clientWidth + 'px';
    form.style.height = clientHeight + 'px';
    // On a screen narrower than the window (a phone's) the picture is scaled down whole to the
    // screen's width, keeping its proportions; at any wider, it is the window's size.
    function fit() {
      var k = Math.min(1, document.documentElement.clientWidth / clientWidth);
      form.style.transformOrigin = '0 0';
      form.style.transform = k < 1 ? 'scale(' + k + ')' : '';
      form.style.marginBottom = k < 1 ? (k - 1) * clientHeight + 'px' : '';
    }
    fit();
    window.addEventListener('resize', fit);
    // The button where the window has it, shown once it is there.
    var button = {x: buttonLeft, y: buttonTop, width: buttonWidth, height: buttonHeight};
    var element = document.getElementById('button1');
    element.style.left = button.x + 'px';
    element.style.top = button.y + 'px';
    element.style.width = button.width + 'px';
    element.style.height = button.height + 'px';
    element.style.visibility = 'visible';
    window['cycloidGeometry'] = {
      clientWidth: clientWidth, clientHeight: clientHeight, scale: scale, originX: originX,
      originY: originY, button: button,
    };
    element.addEventListener('click', function() {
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
    window['cycloidRepaints'] = function() { return Canvas.repaints; };
    window['cycloidReady'] = true;
  },
});
