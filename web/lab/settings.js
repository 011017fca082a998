// The page's own settings beside the experiment's, whose names, ranges, defaults and words come
// from the one definition in C++ through the core: the playback speed, whether the theory is
// shown from the start, and the link that carries them all in its query.

import {Languages} from './words.js';

export const Speeds = [0.1, 0.25, 0.5, 1, 2];
const DefaultSpeed = 1;
// Whether the theory's figures show from the start, or each once the run has reached what it
// describes (the default: the class predicts first).
export const TheoryChoices = ['hidden', 'shown'];
// The keys of a link that are the page's own, with the values each takes; a language refused
// leaves the browser's.
const PageKeys = [{key: 'speed', choices: Speeds.map(String)},
                  {key: 'lang', choices: Object.keys(Languages), browserLanguage: true},
                  {key: 'theory', choices: TheoryChoices}];

// The settings of a link's query: the experiment's (the swing among them) and the page's own, as
// the core reads them, every value checked, of those taken the last; with a sentence, in the
// language in use, for each one refused and what stands instead. `language` is the link's
// language, null where it gives none the page speaks.
export function fromQuery(core, search) {
  const {settings, page, problems} = core.readQuery(search, PageKeys);
  settings.speed = page.speed === null ? DefaultSpeed : Number(page.speed);
  settings.theory = page.theory ?? TheoryChoices[0];
  return {settings, problems, language: page.lang};
}

// The defaults the experiment starts from, as the core has them.
export const defaults = (core) => ({...core.defaultSettings(), theory: TheoryChoices[0]});

// The query that reproduces the set-up the core holds, with the page's speed and, where it is
// shown from the start, the theory.
export const toQuery = (core, settings) => `${core.queryText()}&speed=${settings.speed}` +
    (settings.theory === TheoryChoices[0] ? '' : `&theory=${settings.theory}`);
