// The experiment's side compiled from C++ (lab.cpp), as plain functions: the settings as the
// one definition has them, the runs, their theory, the sweep and its chart's figures, the CSV
// files, and the scenes painted onto canvases the page chooses.

// Tracks in the order the WebAssembly side numbers them.
export const TrackNames = ['cycloid', 'circle', 'incline'];

// The window's client area in pixels, its pixels per metre and where depth 0 and position 0
// are, the lowest point's depth, a ball's radius (m) and each ball's mark in the charts (0
// circle, 1 square, 2 triangle, 3 diamond): filled in from the C++ side by loadCore.
export const Geometry = {
  ClientWidth: 0, ClientHeight: 0, Scale: 0, OriginX: 0, OriginY: 0, LowestDepth: 0,
  BallRadius: 0, BallMarks: [],
};

// A module of its own, its scene's pixel mapping written into `geometry` (the page's by default;
// a core for a movie keeps one of its own, whatever the page's set-up).
export async function loadCore(geometry = Geometry) {
  // lab-core.js, inlined before this script, defines the factory.
  const module = await globalThis.CycloidLab();
  const fn = (name, returns, args) => module.cwrap(name, returns, args);
  const text = (name, args = []) => {
    const call = fn(name, 'number', args);
    return (...values) => {
      const at = call(...values);
      return at ? module.UTF8ToString(at) : null;
    };
  };
  const json = (name, args = []) => {
    const call = text(name, args);
    return (...values) => {
      const result = call(...values);
      return result === null ? null : JSON.parse(result);
    };
  };
  const N = 'number', S = 'string';
  const setUp = fn('LabSetUp', N, [N, N, N, N, N, N, N, N, N, N]);
  const theoryCurve = fn('LabTheoryCurve', N, [N, N, N, N, N]);
  const numbers = fn('LabNumbers', N, []);
  const failure = text('LabFailure');
  const step = fn('LabStep', N, []);
  const settingBound = fn('LabSettingBound', N, [S, N]);
  const ballCanMove = fn('LabBallCanMove', N, [N, N]);
  const swingTheory = fn('LabSwingTheory', N, [N]);
  const sweepPart = fn('LabSweepPart', N, [N, N]);
  const sweepArrival = fn('LabSweepArrival', N, [N, N]);
  const sweepTheoryPart = fn('LabSweepTheoryPart', N, [N, N, N]);
  const giveArrival = fn('LabSweepGiveArrival', null, [N, N, N]);
  const giveTheory = fn('LabSweepGiveTheory', null, [N, N, N]);
  const sweepFinish = fn('LabSweepFinish', null, []);
  const paint = fn('LabPaint', null, [N]);
  const csvBegin = fn('LabCsvBegin', null, [N, N, N]);
  const csvAdvance = fn('LabCsvAdvance', N, [N]);
  const csvTake = fn('LabCsvTake', N, []);
  const textLength = fn('LabTextLength', N, []);
  const linkBuffer = fn('LabLinkBuffer', N, [N]);
  const linkRead = fn('LabLinkRead', null, []);
  const linkValues = json('LabLinkValues', [S]);
  const queryRead = json('LabQueryRead', [S]);
  const geometryAt = fn('LabGeometry', N, [N]);
  const ballMark = fn('LabBallMark', N, [N]);
  const SweepCount = fn('LabSweepDepthCount', N, [])();

  // The scene's pixel mapping, which a swing's set-up makes smaller.
  const placeGeometry = () => Object.assign(geometry, {
    ClientWidth: geometryAt(0), ClientHeight: geometryAt(1), Scale: geometryAt(2), OriginX: geometryAt(3),
    OriginY: geometryAt(4), FloorRow: geometryAt(5), WallColumn: geometryAt(6), WallTopRow: geometryAt(7),
  });
  placeGeometry();
  // The link's query the core holds read: a page reads one link, however often it words what
  // the link gave.
  let linkSearch = null;
  const readLink = (search) => {
    if (search === linkSearch) return;
    // Written into the module's memory as its bytes, whatever their number.
    const bytes = new TextEncoder().encode(search);
    const at = linkBuffer(bytes.length);
    module.HEAPU8.set(bytes, at);
    linkRead();
    linkSearch = search;
  };
  Object.assign(geometry, {
    LowestDepth: fn('LabLowestDepth', N, [])(),
    BallRadius: fn('LabBallRadius', N, [])(),
    BallMarks: [0, 1, 2, 3].map((b) => ballMark(b)),
  });

  return {
    geometry,
    // Sets up the experiment from the page's settings and restarts it; the number of rows.
    setUp(settings) {
      const mask = settings.tracks.reduce((bits, name) => bits | (1 << TrackNames.indexOf(name)), 0);
      const [s0, s1, s2, s3] = settings.starts;
      const rows = setUp(mask | (settings.swing ? 8 : 0), s0, s1, s2, s3, settings.gravity,
                         settings.damping, settings.dampingRate === null ? -1 : settings.dampingRate,
                         settings.dt, settings.steps);
      placeGeometry();
      return rows;
    },
    // What a setting takes, its field's bounds, and the value read from a text (null when
    // refused), as the one definition has them; "start" is one start depth.
    settingTakes: text('LabSettingTakes', [S]),
    settingBounds: (name) => [0, 1].map((end) => settingBound(name, end)),
    readSetting: json('LabReadSetting', [S, S]),
    // A number typed into a setting's field in the page's language: {value} where the lab takes
    // it, {ambiguous: [a, b]} where it reads as either number, {} where it is refused.
    readField: json('LabReadField', [S, S]),
    // A setting's default in the tool, where the lab's differ (a link's missing keys take the
    // lab's, defaultSettings').
    toolDefault: fn('LabToolDefault', N, [S]),
    defaultSettings: json('LabDefaultSettings'),
    // The settings a link's query gives, and a sentence in the language in use for each value
    // refused, each key unknown, each key or value with a control character or too long, and the
    // keys beyond those the core reads; the page's own keys (`pageKeys`) are left to it but for
    // such a fault. The link is read once: asked again, only the sentences are made anew.
    readQuery(search, pageKeys = []) {
      readLink(search);
      return queryRead(pageKeys.join(','));
    },
    // The values a link's query gives a key, in its order, as the core reads them: none of those
    // that readQuery says are left out.
    linkValues(search, key) {
      readLink(search);
      return linkValues(key);
    },
    // A value as the messages quote it, cut as the tool cuts it.
    quote: text('LabQuote', [S]),
    queryText: text('LabQueryText'),
    toolOptions: text('LabToolOptions'),
    // The cycloid-trace command that gives the run of a set-up's query (queryText's), its track
    // given as `track`: a track's name, or a placeholder for one file per track.
    toolCommand: text('LabToolCommand', [S, S]),
    restart: fn('LabRestart', null, []),
    // One step of every row; throws what went wrong when it failed.
    step() {
      if (step()) throw new Error(failure());
    },
    stepCount: fn('LabStepCount', N, []),
    rows: fn('LabRows', N, []),
    trackName: text('LabTrackName', [N]),
    trackX: fn('LabTrackX', N, [N, N]),
    lowestX: fn('LabLowestX', N, [N]),
    // What the module keeps of a canvas it painted (its contexts, its kept picture and how often
    // each was drawn anew, its pixel ratio, the button face it painted with); null before its
    // first paint.
    surface: (canvas) => canvas.cycloidSurface ?? null,
    // Paints a row's scene onto `canvas`, `scale` CSS pixels per pixel of the window.
    paint(row, canvas, scale) {
      module.sceneCanvas = canvas;
      module.sceneScale = scale;
      paint(row);
    },
    depth: fn('LabBallDepth', N, [N, N]),
    // A ball's energy per kg (J/kg): 0 the kinetic, 1 the potential from the lowest point; and
    // the potential at the floor.
    energy: fn('LabBallEnergy', N, [N, N, N]),
    floorPotential: fn('LabFloorPotential', N, []),
    // Which track is the fastest path from the top; '' where the set-up races none from there.
    fastest: text('LabFastest'),
    position: fn('LabBallX', N, [N, N]),
    canMove: (row, ball) => ballCanMove(row, ball) === 1,
    // Why no ball of the run (or of the sweep) reached the lowest point; '' when one did.
    noArrival: text('LabNoArrival'),
    sweepNoArrival: text('LabSweepNoArrival'),
    arcLength: fn('LabArcLength', N, [N, N]),
    // In a swing: a ball's latest time between passes (0), the theory's (1; -2 while it is
    // worked out), its passes (2).
    halfPeriod: fn('LabHalfPeriod', N, [N, N, N]),
    // Works the swing's theory out as far as the run has gone for at most about `ms`
    // milliseconds; whether it got there.
    swingTheory: (ms) => swingTheory(ms) === 1,
    arrivalStep: fn('LabArrivalStep', N, [N, N]),
    theoryTime: fn('LabTheoryTime', N, [N, N]),
    // The theory's arc length (or depth) every `every` seconds from a release at `start` until
    // it reaches the lowest point, at most `count` values.
    theoryCurve(row, start, depth, every, count) {
      const length = theoryCurve(row, start, depth ? 1 : 0, every, count);
      return Array.from(new Float64Array(module.HEAPF64.buffer, numbers(), length));
    },
    amplitude: fn('LabAmplitude', N, [N, N]),
    // The circle's release as a pendulum's angle from the lowest point, degrees; -1 elsewhere.
    releaseAngle: fn('LabReleaseAngle', N, [N, N]),
    dampingText: text('LabDampingText'),
    words: text('LabWords', [N]),
    // The language of the words above and of every text from here on: "en" or "de".
    setLanguage: fn('LabLanguage', null, [S]),
    sweepDepthCount: SweepCount,
    // A piece of the CSV trace of a row's run from the restart, the rows of steps `first` to
    // `last` (from step 0 with the header), as a file, made a part at a time with
    // `progress(fraction)` after each. A long trace is tens of megabytes: its bytes are made in
    // the module and copied once, into the file, with no text made of them here.
    runCsv(row, first, last, progress = () => {}) {
      csvBegin(row, first, last);
      for (let done = 0; done < last;) {
        done = csvAdvance(5000);
        if (done < 0) throw new Error(failure());
        progress(Math.max(0, done - first + 1) / (last - first + 1));
      }
      const at = csvTake();
      return new Blob([module.HEAPU8.subarray(at, at + textLength())], {type: 'text/csv'});
    },
    // The command that gives the same sweep, and the sweep chart's figures as the tool's chart
    // has them.
    // The sweep spread over workers: each works out a share (`part` of `parts`) of the
    // arrivals and of the chart's theory; one of them is given the others' and finishes it.
    sweepShare(part, parts) {
      if (sweepPart(part, parts)) throw new Error(failure());
      const rows = this.rows();
      const arrivals = [], theory = [];
      for (let r = 0; r < rows; ++r) {
        const mine = [];
        for (let i = part; i < SweepCount; i += parts) mine.push(sweepArrival(r, i));
        arrivals.push(mine);
        const length = sweepTheoryPart(r, part, parts);
        theory.push(Array.from(new Float64Array(module.HEAPF64.buffer, numbers(), length)));
      }
      return {part, arrivals, theory};
    },
    sweepFinish(parts, shares) {
      for (const {part, arrivals, theory} of shares) {
        arrivals.forEach((list, r) => list.forEach((step, j) => giveArrival(r, part + j * parts, step)));
        theory.forEach((list, r) => list.forEach((time, j) => giveTheory(r, part + j * parts, time)));
      }
      sweepFinish();
    },
    // The sweep's command and figures against the axis of that number (0 amplitude, 1 angle).
    sweepCommand: text('LabSweepCommand', [N]),
    sweepDampingText: text('LabSweepDampingText'),
    // Whether the step puts the arrivals off the theory by more than the tool's summary allows,
    // worked out ahead of the run: {off, worst (relative), finer}, `finer` the step at which
    // every arrival comes within it (the tool's summary names it), keeping the damping per
    // second; -1 for none.
    stepCheck: json('LabStepCheck'),
    dampingRate: fn('LabDampingRate', N, []),
    sweepFigures: json('LabSweepFigures', [N]),
    // A lesson movie at `speed` times real speed: restarts the run and gives the plan of its
    // frames; then the figures of the frame at the step the run is at, in the language set.
    moviePlan: json('LabMoviePlan', [N]),
    movieFrame: json('LabMovieFrame'),
    sweepCsv: text('LabSweepCsv'),
  };
}
