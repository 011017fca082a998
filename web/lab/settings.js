// The page's own settings beside the experiment's, whose names, ranges, defaults and words come
// from the one definition in C++ through the core: the playback speed, and the link that carries
// both in its query.

export const Speeds = [0.1, 0.25, 0.5, 1, 2];
const DefaultSpeed = 1;

// The settings of a link's query: the experiment's as the core reads them, and the speed; with a
// sentence for each refused value, whose setting keeps its default.
export function fromQuery(core, search) {
  const {settings, problems} = core.readQuery(search);
  settings.speed = DefaultSpeed;
  const query = new URLSearchParams(search);
  if (query.has('speed')) {
    const given = query.getAll('speed').at(-1);
    const speed = Number(given);
    if (/^\d*\.?\d+$/.test(given) && Speeds.includes(speed)) {
      settings.speed = speed;
    } else {
      problems.push(`The link's speed takes ${Speeds.join(', ')}, not "${given}": ` +
                    'the default is used.');
    }
  }
  return {settings, problems};
}

// The defaults the experiment starts from, as the core has them.
export const defaults = (core) => core.readQuery('').settings;

// The query that reproduces the set-up the core holds, with the page's speed.
export const toQuery = (core, settings) => `${core.queryText()}&speed=${settings.speed}`;
