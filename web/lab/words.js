// The lab's words, one table per language: the page's own here, and those it shares with the
// tool (the axes' titles, the balls' and tracks' names, the damping, what a setting takes, the
// link's refusals) from the C++ side in the same language. The browser's language chooses one,
// `lang=de` or `lang=en` in the link overrides it, and the page's Language control switches it.
// Numbers in the page's text and fields follow the language (3,5 m); commands, links and files
// keep the tool's.

// The languages, each named in its own words.
export const Languages = {en: 'English', de: 'Deutsch'};

const en = {
  decimalMark: '.',
  listSeparator: ', ',
  title: 'Cycloid lab: the tautochrone',
  intro: 'Four balls start at rest from different depths. On a cycloid they reach the lowest ' +
      'point together; on a circle or an incline they do not. Set up the run, play it, time the ' +
      'arrivals against the theory, and sweep the start depth.',
  language: 'Language',
  setUp: 'Set-up',
  track: 'Track',
  allThree: 'all three',
  startDepth: (n) => `Start depth ${n}`,
  damping: 'Damping',
  dampingNone: 'none',
  perStep: (factor) => `${factor} per step`,
  ratePerSecond: 'rate per second',
  dampingRate: 'Damping rate',
  gravity: 'Gravity',
  dt: 'Step length',
  steps: 'Steps',
  run: 'Run',
  play: 'Play',
  pause: 'Pause',
  step: 'Step',
  restart: 'Restart',
  pauseAtBottom: 'Pause at the bottom',
  heldCommon: (time) => `Paused at ${time} s, where the cycloid's balls reach the lowest point ` +
      'together. Play goes on.',
  heldFirst: (time) => `Paused at ${time} s, where the first ball reaches the lowest point. ` +
      'Play goes on.',
  fullScreen: 'Full screen',
  leaveFullScreen: 'Leave full screen',
  speed: 'Speed',
  times: (value) => `${value}×`,
  takeAway: 'Take it away',
  sweep: 'Sweep',
  downloadCsv: 'Download CSV',
  downloadSheet: 'Download table',
  // A spreadsheet's columns, its list separator and its decimal mark.
  sheet: {separator: ',', decimal: '.', bom: false,
          columns: ['step', 'time (s)', 'ball', 'depth y (m)', 'x (m)', 'vy (m/s)', 'vx (m/s)',
                    'ay (m/s²)', 'on the track']},
  sheetSaved: (steps) => `Saved the table of ${steps} steps for a spreadsheet: the balls 1 to 4, ` +
      'the figures rounded as the stopwatch shows them.',
  downloadSweep: 'Download sweep CSV',
  sweepAgainst: 'Sweep against',
  swing: 'Swing on the whole arch',
  halfPeriods: 'half-periods (theory; passes)',
  halfPeriod: (ball, time, theory, passes) => `${ball}: ${time} s (${theory} s; ${passes}×)`,
  energyKey: 'Energy per kg (J/kg) of each ball: dark the kinetic, pale the potential from the ' +
      'lowest point; a line the total now, dashed the total at the release.',
  energyLabel: (list) => `Energy per kg: ${list}.`,
  energyBall: (name, kinetic, potential) => `${name} kinetic ${kinetic} J/kg, potential ` +
      `${potential} J/kg`,
  amplitudeChoice: 'amplitude',
  angleChoice: 'swing angle',
  downloadPng: 'Download PNG',
  downloadGif: 'Download GIF',
  link: 'Link to this set-up',
  cancel: 'Cancel',
  tracks: 'The tracks',
  stopwatch: 'Stopwatch: arrival at the lowest point',
  ball: 'Ball',
  start: 'Start',
  arrival: 'Arrival',
  theory: 'Theory',
  difference: 'Difference',
  never: 'never',
  spread: (seconds) => `spread of the arrivals: ${seconds} s`,
  spreadPending: 'spread of the arrivals: once two balls arrived',
  pendulum: ([a, b, c, d]) => `as a pendulum: released ${a}, ${b}, ${c} and ${d} from the ` +
      'lowest point',
  stepError: (dt, percent) => `At dt = ${dt} s the step's error puts the arrivals up to ` +
      `${percent} % off the theory: a finer step shrinks it.`,
  stepErrorAhead: (dt) => `At dt = ${dt} s the step's error will put the arrivals noticeably ` +
      'off the theory: a finer step shrinks it.',
  predictFirst: 'Which ball arrives first?',
  together: 'together',
  theorySwitch: 'Theory',
  theoryHidden: 'hidden until reached',
  theoryShown: 'shown',
  prediction: (answer, outcomes) => `Your prediction: ${answer}. ${outcomes}`,
  arrivedTogether: (track) => `On the ${track} the balls arrived together`,
  arrivedFirst: (track, names) => `On the ${track} ${names.length > 1 ? 'balls' : 'ball'} ` +
      `${names.slice(0, -1).join(', ')}${names.length > 1 ? ' and ' : ''}${names.at(-1)} ` +
      'arrived first',
  verdict: (outcome, right) => `${outcome}: ${right ? 'right' : 'wrong'}.`,
  finerStep: 'Finer step',
  chartShows: 'Chart shows',
  wholeRun: 'Whole run',
  arcLength: 'arc length',
  depth: 'depth',
  chartKey: 'Solid: the simulation; dashed: the theory.',
  theSweep: 'The sweep',
  sweepIntro: (count, range) => `The sweep releases one ball alone from each of ${count} start ` +
      `depths in ${range} m on each chosen track and times its way to the lowest point. Press ` +
      'Sweep.',

  cannotStart: (why) => `This browser could not start the simulation (${why}); a current ` +
      'Chrome, Edge, Firefox or Safari runs it.',
  runStopped: (why) => `The run stopped: ${why}`,
  runDone: (steps, seconds) => `The run's ${steps} steps are done: ${seconds} s`,
  noSteps: 'The run has no steps: set Steps above 0 to play it.',
  noArrival: (why) => `; no ball reached the lowest point${why}.`,
  refused: (label, takes, value) => `${label} takes ${takes}, not “${value}”.`,
  ambiguous: (label, value, grouped, decimal) => `${label}: “${value}” could be ${grouped} or ` +
      `${decimal}; type ${grouped} or ${decimal}.`,
  sweeping: 'Sweeping…',
  sweepCancelled: 'The sweep was cancelled.',
  sweepFailed: (why) => `The sweep failed: ${why}`,
  sweepNote: (tracks, damping, command) => `The sweep on ${tracks}, ${damping}: the same as ` +
      command,
  sweepTimed: (ms) => ` (computed and drawn in ${ms} ms)`,
  sweepNone: (why) => `No ball reached the lowest point in the sweep${why}.`,
  sweepDrawn: 'The sweep is drawn below.',
  csvTooLong: (steps, most, command) => `A CSV of ${steps} steps is too long for the page: ` +
      `lower Steps to at most ${most}, or run ${command}.`,
  makingCsv: (percent) => `Making the CSV: ${percent} %…`,
  makingSheet: (percent) => `Making the table: ${percent} %…`,
  sweepCsvSaved: 'Saved the sweep’s CSV.',
  moreNotes: (count) => `… and ${count} more notes on the link.`,
  eachFile: 'NAME (one file each)',
  csvSaved: (steps, command) => `Saved the trace of ${steps} steps: the same as ${command}.`,
  csvCancelled: 'The CSV was cancelled.',
  sheetCancelled: 'The table was cancelled.',
  csvFailed: (why) => `The run for the CSV failed: ${why}`,
  makingGif: (frame, frames) => `Making the GIF: frame ${frame} of ${frames}…`,
  gifSaved: (seconds, speed) => `Saved the GIF: ${seconds} s at ${speed}×.`,
  gifCancelled: 'The GIF was cancelled.',
  pictureSaved: 'Saved the picture of the page.',
  gifFailed: (why) => `The GIF failed: ${why}`,
  // A task pressed while another is under way.
  taskWaits: (task) => `Wait until ${{sweep: 'the sweep', csv: 'the CSV', sheet: 'the table',
                                      sweepCsv: 'the sweep CSV', gif: 'the GIF'}[task]} is made, ` +
      'or press Cancel.',
  workerFailed: 'the worker failed',
  setUpLine: (tracks, starts, damping, gravity, dt, time) => `Cycloid lab: ${tracks}; starts ` +
      `${starts} m; ${damping}; g = ${gravity} m/s²; dt = ${dt} s; t = ${time} s (dashed: theory)`,

  runChartText: (title) => `${title}, the simulation solid and the theory dashed: `,
  runChartBall: (name, start, time) => `${name} from ${start} m, by the theory at the lowest ` +
      `point after ${time} s`,
  runChartBallHidden: (name, start) => `${name} from ${start} m`,
  sweepTimes: 'Sweep: time to the bottom against amplitude',
  sweepRelative: 'Sweep: above the undamped cycloid\'s time',
  sweepTimesAngle: 'Sweep: time to the bottom against the swing angle',
  sweepRatio: 'Sweep: time over the small-swing time, beside the pendulum\'s table',
  sweepNoSwing: 'The incline does not swing: against the angle there is nothing to chart.',
  sweepInclineOut: ' Against the angle the incline, which does not swing, is left out.',
  sweepChartText: (title, y, x) => `${title}, ${y} against ${x}: `,
  fromTo: (from, to) => `from ${from} to ${to}`,
  none: 'none',
  sceneLabel: (track) => `The ${track} track and its balls`,
  lowestPoint: (depth) => `lowest point, depth ${depth} m`,
};

const de = {
  decimalMark: ',',
  listSeparator: '; ',
  title: 'Zykloiden-Labor: die Tautochrone',
  intro: 'Vier Kugeln starten aus der Ruhe in verschiedenen Tiefen. Auf einer Zykloide ' +
      'erreichen sie den tiefsten Punkt gleichzeitig, auf einem Kreisbogen oder einer schiefen ' +
      'Ebene nicht. Lauf einstellen, abspielen, die Ankunftszeiten mit der Theorie vergleichen ' +
      'und eine Messreihe über die Starttiefe aufnehmen.',
  language: 'Sprache',
  setUp: 'Aufbau',
  track: 'Bahn',
  allThree: 'alle drei',
  startDepth: (n) => `Starttiefe ${n}`,
  damping: 'Dämpfung',
  dampingNone: 'keine',
  perStep: (factor) => `${factor} pro Schritt`,
  ratePerSecond: 'Rate pro Sekunde',
  dampingRate: 'Dämpfungsrate',
  gravity: 'Fallbeschleunigung',
  dt: 'Schrittweite',
  steps: 'Schritte',
  run: 'Lauf',
  play: 'Abspielen',
  pause: 'Pause',
  step: 'Schritt',
  restart: 'Neustart',
  pauseAtBottom: 'Am tiefsten Punkt anhalten',
  heldCommon: (time) => `Angehalten bei ${time} s: Die Kugeln der Zykloide sind zugleich unten. ` +
      'Mit Abspielen geht es weiter.',
  heldFirst: (time) => `Angehalten bei ${time} s: Die erste Kugel ist unten. Mit Abspielen geht ` +
      'es weiter.',
  fullScreen: 'Vollbild',
  leaveFullScreen: 'Vollbild beenden',
  speed: 'Tempo',
  times: (value) => `${value}×`,
  takeAway: 'Mitnehmen',
  sweep: 'Messreihe',
  downloadCsv: 'CSV herunterladen',
  downloadSheet: 'Tabelle herunterladen',
  sheet: {separator: ';', decimal: ',', bom: true,
          columns: ['Schritt', 'Zeit (s)', 'Kugel', 'Tiefe y (m)', 'x (m)', 'vy (m/s)', 'vx (m/s)',
                    'ay (m/s²)', 'auf der Bahn']},
  sheetSaved: (steps) => `Die Tabelle von ${steps} Schritten für eine Tabellenkalkulation ist ` +
      'gespeichert: die Kugeln 1 bis 4, die Zahlen gerundet wie auf der Stoppuhr.',
  downloadSweep: 'CSV der Messreihe herunterladen',
  sweepAgainst: 'Messreihe über',
  swing: 'Schwingen auf dem ganzen Bogen',
  halfPeriods: 'Halbperioden (Theorie; Durchgänge)',
  halfPeriod: (ball, time, theory, passes) => `${ball}: ${time} s (${theory} s; ${passes}×)`,
  energyKey: 'Energie pro kg (J/kg) jeder Kugel: dunkel die kinetische, hell die potentielle ab ' +
      'dem tiefsten Punkt; Strich: die Summe jetzt, gestrichelt: die Summe beim Loslassen.',
  energyLabel: (list) => `Energie pro kg: ${list}.`,
  energyBall: (name, kinetic, potential) => `${name} kinetisch ${kinetic} J/kg, potentiell ` +
      `${potential} J/kg`,
  amplitudeChoice: 'Amplitude',
  angleChoice: 'Auslenkwinkel',
  downloadPng: 'PNG herunterladen',
  downloadGif: 'GIF herunterladen',
  link: 'Link zu diesem Aufbau',
  cancel: 'Abbrechen',
  tracks: 'Die Bahnen',
  stopwatch: 'Stoppuhr: Ankunft am tiefsten Punkt',
  ball: 'Kugel',
  start: 'Start',
  arrival: 'Ankunft',
  theory: 'Theorie',
  difference: 'Differenz',
  never: 'nie',
  spread: (seconds) => `Streuung der Ankünfte: ${seconds} s`,
  spreadPending: 'Streuung der Ankünfte: ab zwei Ankünften',
  pendulum: ([a, b, c, d]) => `als Pendel: ausgelenkt um ${a}, ${b}, ${c} und ${d} vom ` +
      'tiefsten Punkt',
  stepError: (dt, percent) => `Bei dt = ${dt} s rückt der Fehler der Schrittweite die ` +
      `Ankünfte um bis zu ${percent} % von der Theorie ab: eine feinere Schrittweite ` +
      'verkleinert ihn.',
  stepErrorAhead: (dt) => `Bei dt = ${dt} s wird der Fehler der Schrittweite die Ankünfte ` +
      'merklich von der Theorie abrücken: eine feinere Schrittweite verkleinert ihn.',
  predictFirst: 'Welche Kugel kommt zuerst unten an?',
  together: 'alle gleichzeitig',
  theorySwitch: 'Theorie',
  theoryHidden: 'verborgen bis erreicht',
  theoryShown: 'angezeigt',
  prediction: (answer, outcomes) => `Eure Vorhersage: ${answer}. ${outcomes}`,
  arrivedTogether: (track) => `Auf der Bahn ${track} kamen die Kugeln gleichzeitig an`,
  arrivedFirst: (track, names) => `Auf der Bahn ${track} ${names.length > 1 ? 'kamen die Kugeln'
                                                                                : 'kam Kugel'} ` +
      `${names.slice(0, -1).join(', ')}${names.length > 1 ? ' und ' : ''}${names.at(-1)} zuerst an`,
  verdict: (outcome, right) => `${outcome}: ${right ? 'richtig' : 'falsch'}.`,
  finerStep: 'Feinere Schrittweite',
  chartShows: 'Diagramm zeigt',
  wholeRun: 'Ganzer Lauf',
  arcLength: 'Bogenlänge',
  depth: 'Tiefe',
  chartKey: 'Durchgezogen: die Simulation; gestrichelt: die Theorie.',
  theSweep: 'Die Messreihe',
  sweepIntro: (count, range) => `Die Messreihe lässt auf jeder gewählten Bahn eine Kugel allein ` +
      `aus jeder von ${count} Starttiefen in ${range} m los und stoppt ihre Zeit bis zum ` +
      'tiefsten Punkt. Messreihe drücken.',

  cannotStart: (why) => `Dieser Browser konnte die Simulation nicht starten (${why}); ein ` +
      'aktueller Chrome, Edge, Firefox oder Safari kann es.',
  runStopped: (why) => `Der Lauf hielt an: ${why}`,
  runDone: (steps, seconds) => `Die ${steps} Schritte des Laufs sind getan: ${seconds} s`,
  noSteps: 'Der Lauf hat keine Schritte: Zum Abspielen „Schritte“ über 0 setzen.',
  noArrival: (why) => `; keine Kugel erreichte den tiefsten Punkt${why}.`,
  refused: (label, takes, value) => `${label} nimmt ${takes}, nicht „${value}“.`,
  ambiguous: (label, value, grouped, decimal) => `${label}: „${value}“ kann ${grouped} oder ` +
      `${decimal} heißen; bitte ${grouped} oder ${decimal} eingeben.`,
  sweeping: 'Messreihe läuft…',
  sweepCancelled: 'Die Messreihe wurde abgebrochen.',
  sweepFailed: (why) => `Die Messreihe schlug fehl: ${why}`,
  sweepNote: (tracks, damping, command) => `Die Messreihe auf ${tracks}, ${damping}: dieselbe ` +
      `wie ${command}`,
  sweepTimed: (ms) => ` (berechnet und gezeichnet in ${ms} ms)`,
  sweepNone: (why) => `In der Messreihe erreichte keine Kugel den tiefsten Punkt${why}.`,
  sweepDrawn: 'Die Messreihe ist unten gezeichnet.',
  csvTooLong: (steps, most, command) => `Eine CSV mit ${steps} Schritten ist für die Seite zu ` +
      `lang: Schritte auf höchstens ${most} senken oder ${command} ausführen.`,
  makingCsv: (percent) => `CSV wird erstellt: ${percent} %…`,
  makingSheet: (percent) => `Tabelle wird erstellt: ${percent} %…`,
  sweepCsvSaved: 'Die CSV der Messreihe ist gespeichert.',
  moreNotes: (count) => `… und ${count} weitere Hinweise zum Link.`,
  eachFile: 'NAME (je eine Datei)',
  csvSaved: (steps, command) => `Die Aufzeichnung von ${steps} Schritten ist gespeichert: ` +
      `dieselbe wie ${command}.`,
  csvCancelled: 'Die CSV wurde abgebrochen.',
  sheetCancelled: 'Die Tabelle wurde abgebrochen.',
  csvFailed: (why) => `Der Lauf für die CSV schlug fehl: ${why}`,
  makingGif: (frame, frames) => `GIF wird erstellt: Bild ${frame} von ${frames}…`,
  gifSaved: (seconds, speed) => `GIF gespeichert: ${seconds} s bei ${speed}×.`,
  gifCancelled: 'Das GIF wurde abgebrochen.',
  pictureSaved: 'Das Bild der Seite ist gespeichert.',
  gifFailed: (why) => `Das GIF schlug fehl: ${why}`,
  taskWaits: (task) => `Bitte warten, bis ${{sweep: 'die Messreihe', csv: 'die CSV',
                                             sheet: 'die Tabelle', sweepCsv: 'die CSV der Messreihe',
                                             gif: 'das GIF'}[task]} fertig ist, oder „Abbrechen“ drücken.`,
  workerFailed: 'der Hintergrundprozess fiel aus',
  setUpLine: (tracks, starts, damping, gravity, dt, time) => `Zykloiden-Labor: ${tracks}; ` +
      `Start ${starts} m; ${damping}; g = ${gravity} m/s²; dt = ${dt} s; t = ${time} s ` +
      '(gestrichelt: Theorie)',

  runChartText: (title) => `${title}, die Simulation durchgezogen, die Theorie gestrichelt: `,
  runChartBall: (name, start, time) => `${name} ab ${start} m, nach der Theorie am tiefsten ` +
      `Punkt nach ${time} s`,
  runChartBallHidden: (name, start) => `${name} ab ${start} m`,
  sweepTimes: 'Messreihe: Zeit bis zum tiefsten Punkt über der Amplitude',
  sweepRelative: 'Messreihe: über der Zeit der ungedämpften Zykloide',
  sweepTimesAngle: 'Messreihe: Zeit bis zum tiefsten Punkt über dem Auslenkwinkel',
  sweepRatio: 'Messreihe: Zeit durch die Zeit bei kleiner Auslenkung, neben der Pendeltabelle',
  sweepNoSwing: 'Die schiefe Ebene schwingt nicht: über dem Winkel gibt es nichts zu zeichnen.',
  sweepInclineOut: ' Über dem Winkel bleibt die schiefe Ebene, die nicht schwingt, weg.',
  sweepChartText: (title, y, x) => `${title}, ${y} über ${x}: `,
  fromTo: (from, to) => `von ${from} bis ${to}`,
  none: 'keine',
  sceneLabel: (track) => `Die Bahn ${track} und ihre Kugeln`,
  lowestPoint: (depth) => `tiefster Punkt, Tiefe ${depth} m`,
};

const Tables = {en, de};

// The language the link's values of `lang` (`given`, in its order) or else the browser's
// languages (`preferred`) choose, and whether the link chose it.
export function chooseLanguage(given, preferred) {
  const known = given.filter((code) => Object.hasOwn(Tables, code));
  if (known.length) return {code: known.at(-1), chosen: true};
  const browser = preferred.map((tag) => String(tag).toLowerCase().split(/[-_]/)[0])
                           .find((code) => Object.hasOwn(Tables, code));
  return {code: browser ?? 'en', chosen: false};
}

// The words in use: the page's table for the language and, once the core is there, the shared
// ones, with the language's number forms. A live binding: modules that import it see a switch.
export let words = withNumbers(en, 'en');

function withNumbers(table, code) {
  const mark = (text) => text.replace('.', table.decimalMark);
  return {
    ...table,
    code,
    // A number as JavaScript writes it shortest, and with `digits` decimals.
    number: (value) => mark(String(value)),
    fixed: (value, digits) => mark(value.toFixed(digits)),
    list: (values) => values.map((value) => mark(String(value))).join(table.listSeparator),
    // A chart's figure on an axis.
    tick: (value) => tickFormat(code).format(value),
  };
}
// The charts' number formats, made when a chart first asks (making the first takes a while).
const tickFormats = new Map();
function tickFormat(code) {
  if (!tickFormats.has(code)) {
    tickFormats.set(code, new Intl.NumberFormat(code === 'de' ? 'de-DE' : 'en-US',
                                                {maximumFractionDigits: 6}));
  }
  return tickFormats.get(code);
}

// Switches to language `code`, with the shared words from `core` when given.
export function useLanguage(code, core = null) {
  const table = withNumbers(Tables[code], code);
  if (core) {
    core.setLanguage(code);
    Object.assign(table, core.words(code));
    // The names as the page's elements ask for them by key.
    Object.assign(table, table.trackNames,
                  Object.fromEntries(table.balls.map((name, b) => [`ball${b}`, name])));
  }
  words = table;
  document.documentElement.lang = code;
  return table;
}

// Writes the words into the page's elements that name one: `data-w` their text, `data-w-label`
// their accessible name; `data-w-arg` is handed to a word that takes one.
export function applyWords(root = document) {
  // A word the table has not yet (the shared ones before the core is there) is left as it is.
  const word = (key, element) => {
    const value = words[key];
    // A word whose argument the core gives waits for it.
    if (typeof value === 'function' && element.dataset.wArg === '') return undefined;
    return typeof value === 'function' ? value(words.number(Number(element.dataset.wArg))) : value;
  };
  document.title = words.title;
  for (const element of root.querySelectorAll('[data-w]')) {
    const value = word(element.dataset.w, element);
    if (value !== undefined) element.textContent = value;
  }
  for (const element of root.querySelectorAll('[data-w-label]')) {
    const value = word(element.dataset.wLabel, element);
    if (value !== undefined) element.setAttribute('aria-label', value);
  }
}
