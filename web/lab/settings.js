// The experiment's settings: their defaults, their ranges, and the page's address, whose query
// carries them under cycloid-trace's option names so that a link reproduces a set-up.

import {TrackNames} from './core.js';

export const AllThree = TrackNames.join(',');
export const Speeds = [0.1, 0.25, 0.5, 1, 2];
// The demonstration's damping: the velocity's factor per step.
export const DemonstrationDamping = 0.99;

export function defaults() {
  return {
    tracks: ['cycloid'],
    starts: [0, 3, 5.2, 6.5],
    damping: DemonstrationDamping,  // the velocity's factor per step
    dampingRate: null,              // per second, when the damping is given that way
    gravity: 9.81,
    dt: 0.03,
    steps: 300,
    speed: 1,
  };
}

// A decimal number as the tool reads one: no hexadecimal, no infinities, no blanks.
const Decimal = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
function readNumber(text) {
  const value = Decimal.test(text) ? Number(text) : NaN;
  return Number.isFinite(value) ? value : null;
}

// What each setting takes, with a check that returns the value read or null.
const inRange = (low, lowIn, high, highIn) => (text) => {
  const v = readNumber(text);
  return v !== null && (lowIn ? v >= low : v > low) && (highIn ? v <= high : v < high) ? v : null;
};
export const Ranges = {
  dt: {takes: 'seconds with 0 < S < 60', read: inRange(0, false, 60, false)},
  steps: {
    takes: 'a whole number from 0 to 10000000',
    read: (text) => (/^\d{1,8}$/.test(text) && Number(text) <= 1e7 ? Number(text) : null),
  },
  damping: {takes: 'a factor with 0 < F <= 1', read: inRange(0, false, 1, true)},
  'damping-rate': {takes: 'a rate per second with 0 <= K <= 100', read: inRange(0, true, 100, true)},
  gravity: {takes: 'm/s² with 0 <= G <= 1000', read: inRange(0, true, 1000, true)},
  start: {takes: 'a depth in m with 0 <= Y < 7', read: inRange(0, true, 7, false)},
  starts: {
    takes: 'four depths in [0, 7) separated by commas',
    read: (text) => {
      const depths = text.split(',').map((part) => Ranges.start.read(part.trim()));
      return depths.length === 4 && depths.every((d) => d !== null) ? depths : null;
    },
  },
  track: {
    takes: `cycloid, circle, incline or ${AllThree}`,
    read: (text) => (TrackNames.includes(text) ? [text] : text === AllThree ? [...TrackNames] : null),
  },
  speed: {
    takes: Speeds.join(', '),
    read: (text) => {
      const v = readNumber(text);
      return Speeds.includes(v) ? v : null;
    },
  },
};

// The settings a query gives, and what was wrong with it: one sentence per refused value, whose
// setting keeps its default.
export function fromQuery(search) {
  const settings = defaults();
  const problems = [];
  const query = new URLSearchParams(search);
  const take = (name, apply) => {
    if (!query.has(name)) return;
    const given = query.getAll(name).at(-1);
    const value = Ranges[name].read(given);
    if (value === null) {
      problems.push(`The link's ${name} takes ${Ranges[name].takes}, not "${given}": ` +
                    'the default is used.');
    } else {
      apply(value);
    }
  };
  take('track', (v) => { settings.tracks = v; });
  take('starts', (v) => { settings.starts = v; });
  take('gravity', (v) => { settings.gravity = v; });
  take('dt', (v) => { settings.dt = v; });
  take('steps', (v) => { settings.steps = v; });
  take('speed', (v) => { settings.speed = v; });
  if (query.has('damping') && query.has('damping-rate')) {
    problems.push('The link gives both damping and damping-rate, which do not go together: ' +
                  'the default damping is used.');
  } else {
    take('damping', (v) => { settings.damping = v; });
    take('damping-rate', (v) => { settings.dampingRate = v; });
  }
  return {settings, problems};
}

// The query that reproduces the settings, in the tool's option names.
export function toQuery(settings) {
  const query = new URLSearchParams();
  query.set('track', settings.tracks.join(','));
  query.set('starts', settings.starts.map(String).join(','));
  if (settings.dampingRate !== null) {
    query.set('damping-rate', String(settings.dampingRate));
  } else {
    query.set('damping', String(settings.damping));
  }
  query.set('gravity', String(settings.gravity));
  query.set('dt', String(settings.dt));
  query.set('steps', String(settings.steps));
  query.set('speed', String(settings.speed));
  return query.toString().replaceAll('%2C', ',');
}

// The damping as cycloid-trace's option.
export function dampingOption(settings) {
  return settings.dampingRate !== null ? `--damping-rate ${settings.dampingRate}`
                                       : `--damping ${settings.damping}`;
}

// The cycloid-trace options that give the same run.
export function toolOptions(settings) {
  return `--starts ${settings.starts.join(',')} ${dampingOption(settings)} ` +
         `--gravity ${settings.gravity} --dt ${settings.dt} --steps ${settings.steps}`;
}
