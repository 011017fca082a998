// The experiment's side compiled from C++ (lab.cpp), as plain functions: the runs, their theory,
// the sweep and the CSV files, and the scenes painted onto canvases the page chooses.

// Tracks in the order the WebAssembly side numbers them.
export const TrackNames = ['cycloid', 'circle', 'incline'];

// Pixels of the window's client area per metre, and where depth 0 and position 0 are.
export const Scale = 40;
export const OriginX = 80;
export const OriginY = 80;
export const ClientWidth = 781;
export const ClientHeight = 626;
export const LowestDepth = 7;

export async function loadCore() {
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
  const N = 'number';
  const setUp = fn('LabSetUp', N, [N, N, N, N, N, N, N, N, N]);
  const theoryCurve = fn('LabTheoryCurve', N, [N, N, N, N, N]);
  const numbers = fn('LabNumbers', N, []);
  const failure = text('LabFailure');
  const step = fn('LabStep', N, []);
  const sweep = fn('LabSweep', N, [N, N]);
  const paint = fn('LabPaint', null, [N]);
  const runCsv = text('LabRunCsv', [N, N]);

  return {
    // Sets up the experiment from the page's settings and restarts it; the number of rows.
    setUp(settings) {
      const mask = settings.tracks.reduce((bits, name) => bits | (1 << TrackNames.indexOf(name)), 0);
      const [s0, s1, s2, s3] = settings.starts;
      return setUp(mask, s0, s1, s2, s3, settings.gravity, settings.damping,
                   settings.dampingRate === null ? -1 : settings.dampingRate, settings.dt);
    },
    restart: fn('LabRestart', null, []),
    // One step of every row; throws what went wrong when it failed.
    step() {
      if (step()) throw new Error(failure());
    },
    stepCount: fn('LabStepCount', N, []),
    rows: fn('LabRows', N, []),
    trackName: text('LabTrackName', [N]),
    trackX: fn('LabTrackX', N, [N, N]),
    // Paints a row's scene onto `canvas`, `scale` CSS pixels per pixel of the window.
    paint(row, canvas, scale) {
      module.sceneCanvas = canvas;
      module.sceneScale = scale;
      paint(row);
    },
    depth: fn('LabBallDepth', N, [N, N]),
    position: fn('LabBallX', N, [N, N]),
    arcLength: fn('LabArcLength', N, [N, N]),
    arrivalStep: fn('LabArrivalStep', N, [N, N]),
    theoryTime: fn('LabTheoryTime', N, [N, N]),
    // The theory's arc length (or depth) every `every` seconds from a release at `start` until
    // it reaches the lowest point, at most `count` values.
    theoryCurve(row, start, depth, every, count) {
      const length = theoryCurve(row, start, depth ? 1 : 0, every, count);
      return Array.from(new Float64Array(module.HEAPF64.buffer, numbers(), length));
    },
    amplitude: fn('LabAmplitude', N, [N, N]),
    referenceTime: fn('LabReferenceTime', N, []),
    dampingText: text('LabDampingText'),
    words: text('LabWords', [N]),
    // The CSV trace of a row's run of `steps` steps from the restart.
    runCsv(row, steps) {
      const csv = runCsv(row, steps);
      if (csv === null) throw new Error(failure());
      return csv;
    },
    sweep(count, maxSteps) {
      if (sweep(count, maxSteps)) throw new Error(failure());
    },
    sweepDepth: fn('LabSweepDepth', N, [N]),
    sweepStep: fn('LabSweepStep', N, [N, N]),
    sweepCsv: text('LabSweepCsv'),
  };
}
