// The experiment's side compiled from C++ (lab.cpp): the module's `Lab`, whose description the
// page reads once (the settings with their bounds and words, the words it shares with the tool
// in each language, the scene's geometry, the balls' marks, the charts' palette, the tolerances),
// and whose methods run the experiment, its theory, the sweep, the CSV files and the figures of
// the charts and the movie, and paint the scenes onto canvases the page chooses.

// What the module describes of itself, read once by the first loadCore: see lab.cpp's
// Describe. `Geometry` is the page's scene mapping, a swing's where the set-up swings.
export const Description = {};
export const Geometry = {};

// The module's code, compiled once for the page and its every core and worker: the page holds it
// gzipped in base64 (#lab-wasm); early.js has a worker compile it while the page is still being
// read. Where that failed, the page compiles it itself, as it is unzipped where the engine
// compiles streams.
let compiled = null;
export const compiledModule = () => (compiled ??= globalThis.labModule?.catch(compileModule) ??
                                                   compileModule());
async function compileModule() {
  const code = await moduleCode();
  if (typeof WebAssembly.compileStreaming === 'function') {
    return WebAssembly.compileStreaming(new Response(code, {headers: {'Content-Type': 'application/wasm'}}));
  }
  return WebAssembly.compile(await new Response(code).arrayBuffer());
}
// The module's code, unzipped: a stream, or (where the engine has no DecompressionStream, as
// Safari before 16.4) its bytes.
async function moduleCode() {
  const text = document.getElementById('lab-wasm').textContent.trim();
  let zipped;
  try {
    zipped = await (await fetch(`data:application/gzip;base64,${text}`)).blob();
  } catch {
    zipped = new Blob([Uint8Array.from(atob(text), (c) => c.charCodeAt(0))]);
  }
  if (typeof DecompressionStream === 'function') {
    return zipped.stream().pipeThrough(new DecompressionStream('gzip'));
  }
  const {gunzipSync} = await import('./unzip.js');
  return gunzipSync(new Uint8Array(await zipped.arrayBuffer()));
}
// The module's code unzipped, for a worker that cannot be handed the compiled module.
export const moduleBytes = async () => new Uint8Array(await new Response(await moduleCode()).arrayBuffer());

// A module of its own, its scene's pixel mapping written into `geometry` (the page's by default;
// a core for a movie keeps one of its own, whatever the page's set-up). `code`: the module's
// compiled code, or its bytes (a worker's, which the page hands it); the page's by default.
export async function loadCore(geometry = Geometry, code = null) {
  const wasm = code instanceof WebAssembly.Module ? code
      : code ? await WebAssembly.compile(code) : await compiledModule();
  // lab-core.js, inlined before this script, defines the factory; a module that cannot be
  // instantiated fails the load.
  let refuse;
  const failure = new Promise((_, reject) => {
    refuse = reject;
  });
  const module = await Promise.race([failure, globalThis.CycloidLab({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm), refuse);
      return {};
    },
  })]);
  const lab = new module.Lab();
  if (!Description.tracks) Object.assign(Description, lab.describe());
  const placeGeometry = () => Object.assign(geometry, lab.geometry(), {
    LowestDepth: Description.lowestDepth, BallRadius: Description.ballRadius,
    BallMarks: Description.ballMarks,
  });
  placeGeometry();
  // The link's query the core holds read: a page reads one link, however often it words what
  // the link gave.
  let linkSearch = null;
  const readLink = (search) => {
    if (search === linkSearch) return;
    lab.readQuery(search);
    linkSearch = search;
  };
  let language = 'en';
  const failed = (why) => {
    if (why) throw new Error(why);
  };

  return {
    geometry,
    // Sets up the experiment from the page's settings and restarts it; the number of rows.
    setUp(settings) {
      const rows = lab.setUp(settings);
      placeGeometry();
      return rows;
    },
    // A setting's field's bounds, as the one definition has them; "start" is one start depth.
    settingBounds: (name) => [Description.settings[name].low, Description.settings[name].high],
    // What a setting takes, in the language in use.
    settingTakes: (name) => Description.settings[name].takes[language],
    // The value read from a text, null when refused.
    readSetting: (name, text) => lab.readSetting(name, text),
    // A number typed into a setting's field in the page's language: {value} where the lab takes
    // it, {ambiguous: [a, b]} where it reads as either number, {} where it is refused.
    readField: (name, text) => lab.readField(name, text),
    // A setting's default in the tool, where the lab's differ (a link's missing keys take the
    // lab's, defaultSettings').
    toolDefault: (name) => Description.settings[name].toolDefault,
    defaultSettings: () => structuredClone(Description.defaults),
    // The settings a link's query gives, its page keys' values ({key, choices, browserLanguage}
    // each), and a sentence in the language in use for each value refused, each key unknown,
    // each key or value with a control character or too long, and the keys beyond those the core
    // reads: {settings, page: {key: value or null}, problems}. The link is read once: asked
    // again, only the sentences are made anew.
    readQuery(search, pageKeys = []) {
      readLink(search);
      return lab.queryRead(pageKeys);
    },
    // A value as the messages quote it, cut as the tool cuts it.
    quote: (text) => lab.quote(text),
    queryText: () => lab.queryText(),
    toolOptions: () => lab.toolOptions(),
    // The cycloid-trace command that gives the run of a set-up's query (queryText's), its track
    // given as `track`: a track's name, or a placeholder for one file per track.
    toolCommand: (query, track) => lab.toolCommand(query, track),
    restart: () => lab.restart(),
    // One step of every row; throws what went wrong when it failed.
    step: () => failed(lab.step()),
    stepCount: () => lab.stepCount(),
    rows: () => lab.rows(),
    trackName: (row) => lab.trackName(row),
    trackX: (row, depth) => lab.trackX(row, depth),
    lowestX: (row) => lab.lowestX(row),
    // What the module keeps of a canvas it painted (its contexts, its kept picture and how often
    // each was drawn anew, its pixel ratio, the button face it painted with); null before its
    // first paint.
    surface: (canvas) => module.sceneSurfaces?.get(canvas) ?? null,
    // Paints a row's scene onto `canvas`, `scale` CSS pixels per pixel of the window.
    paint(row, canvas, scale) {
      module.sceneCanvas = canvas;
      module.sceneScale = scale;
      lab.paint(row);
    },
    depth: (row, ball) => lab.depth(row, ball),
    position: (row, ball) => lab.position(row, ball),
    // A ball's energy per kg (J/kg): {kinetic, potential} from the lowest point; and the
    // potential at the floor.
    energy: (row, ball) => lab.energy(row, ball),
    floorPotential: () => lab.floorPotential(),
    // Which track is the fastest path from the top; '' where the set-up races none from there.
    fastest: () => lab.fastest(),
    canMove: (row, ball) => lab.canMove(row, ball),
    // Why no ball of the run (or of the sweep) reached the lowest point; '' when one did.
    noArrival: () => lab.noArrival(),
    sweepNoArrival: () => lab.sweepNoArrival(),
    arcLength: (row, ball) => lab.arcLength(row, ball),
    // In a swing: a ball's passes, its latest time between two (null before two) and the
    // theory's (null where none, `working` while it is worked out).
    halfPeriod: (row, ball) => lab.halfPeriod(row, ball),
    // Works the swing's theory out as far as the run has gone for at most about `ms`
    // milliseconds; whether it got there.
    swingTheory: (ms) => lab.swingTheory(ms),
    // The step a ball first reached the lowest point; null while it has not.
    arrivalStep: (row, ball) => lab.arrivalStep(row, ball),
    theoryTime: (row, start) => lab.theoryTime(row, start),
    amplitude: (row, depth) => lab.amplitude(row, depth),
    // The circle's release as a pendulum's angle from the lowest point, degrees; null elsewhere.
    releaseAngle: (row, depth) => lab.releaseAngle(row, depth),
    dampingText: () => lab.dampingText(),
    // The words shared with the tool, by name, in the language `code`.
    words: (code) => Description.words[code],
    // The language of every text from here on: "en" or "de".
    setLanguage(code) {
      language = code;
      lab.setLanguage(code);
    },
    sweepDepthCount: Description.sweepDepthCount,
    // A piece of the CSV trace of a row's run from the restart, the rows of steps `first` to
    // `last` (from step 0 with the header), made a part at a time with `progress(fraction)`
    // after each. A long trace is tens of megabytes: its bytes are made in the module and given
    // as a view of its memory, to be copied once (into a file) before the module is called again.
    runCsv(row, first, last, progress = () => {}) {
      lab.csvBegin(row, first, last);
      for (let done = 0; done < last;) {
        done = lab.csvAdvance(5000);
        if (done < 0) throw new Error(lab.failure());
        progress(Math.max(0, done - first + 1) / (last - first + 1));
      }
      return lab.csvTake();
    },
    // The sweep spread over workers: each works out a share (`part` of `parts`) of the
    // arrivals and of the chart's theory; one of them lays the sweep out, is given every share
    // and finishes it.
    sweepShare(part, parts) {
      failed(lab.sweepPart(part, parts));
      const rows = lab.rows();
      const arrivals = [], theory = [];
      for (let r = 0; r < rows; ++r) {
        arrivals.push(lab.sweepArrivals(r, part, parts));
        theory.push(lab.sweepTheoryPart(r, part, parts));
      }
      return {part, arrivals, theory};
    },
    sweepFinish(parts, shares) {
      lab.sweepLayOut();
      for (const {part, arrivals, theory} of shares) {
        arrivals.forEach((list, r) => lab.giveShare(r, part, parts, list, theory[r]));
      }
      lab.sweepFinish();
    },
    // The sweep's command and figures against the axis of that name (Description.sweepAxes).
    sweepCommand: (axis) => lab.sweepCommand(axis),
    sweepDampingText: () => lab.sweepDampingText(),
    // Whether the step puts the arrivals off the theory by more than the tool's summary allows,
    // worked out ahead of the run: {off, worst (relative), finer}, `finer` the step at which
    // every arrival comes within it (the tool's summary names it), keeping the damping per
    // second; null for none.
    stepCheck: () => lab.stepCheck(),
    dampingRate: () => lab.dampingRate(),
    sweepFigures: (axis) => JSON.parse(lab.sweepFigures(axis)),
    // A row's run chart's figures in the language in use: its depth (or arc length) over the
    // whole run (or the descent).
    runFigures: (row, depth, whole) => JSON.parse(lab.runFigures(row, Boolean(depth), Boolean(whole))),
    sweepCsv: () => lab.sweepCsv(),
    // A lesson movie at `speed` times real speed: restarts the run and gives the plan of its
    // frames (null where the run fails to set up); then the figures of the frame at the step the
    // run is at, in the language set (null with no movie begun).
    moviePlan: (speed) => JSON.parse(lab.moviePlan(speed) || 'null'),
    movieFrame: () => JSON.parse(lab.movieFrame() || 'null'),
  };
}
