// The page's own settings beside the experiment's, whose names, ranges, defaults and words come
// from the one definition in C++ through the core: the playback speed, whether the theory is
// shown from the start, and the link that carries them all in its query.

import {words} from './words.js';

export const Speeds = [0.1, 0.25, 0.5, 1, 2];
const DefaultSpeed = 1;
// The keys of a link that are the page's own.
const PageKeys = ['speed', 'lang', 'theory'];
// Whether the theory's figures show from the start, or each once the run has reached what it
// describes (the default: the class predicts first).
export const TheoryChoices = ['hidden', 'shown'];

// The settings of a link's query: the experiment's (the swing among them) as the core reads them,
// and the speed; with a sentence, in the page's language, for each refused value, whose setting
// keeps its default, and for each refused language of `language` (as chooseLanguage gives it).
// The page's own keys are read as the core reads the link, within its bounds.
export function fromQuery(core, search, language = {refused: []}) {
  const {settings, problems} = core.readQuery(search, PageKeys);
  settings.speed = DefaultSpeed;
  // Every occurrence is checked, as the experiment's are; of those taken the last counts.
  const given = core.linkValues(search, 'speed');
  const speeds = given.map((text) => (/^\d*\.?\d+$/.test(text) ? Number(text) : NaN))
                      .filter((speed) => Speeds.includes(speed));
  for (const text of given) {
    if (Speeds.includes(/^\d*\.?\d+$/.test(text) ? Number(text) : NaN)) continue;
    problems.push(words.linkRefused('speed', words.list(Speeds), core.quote(text),
                                    speeds.length > 0));
  }
  for (const text of language.refused) {
    problems.push(words.languageRefused(core.quote(text), language.chosen));
  }
  if (speeds.length) settings.speed = speeds.at(-1);
  settings.theory = TheoryChoices[0];
  const theories = core.linkValues(search, 'theory');
  for (const text of theories) {
    if (TheoryChoices.includes(text)) continue;
    problems.push(words.linkRefused('theory', words.list(TheoryChoices), core.quote(text),
                                    theories.some((t) => TheoryChoices.includes(t))));
  }
  settings.theory = theories.filter((text) => TheoryChoices.includes(text)).at(-1) ??
      settings.theory;
  return {settings, problems};
}

// The defaults the experiment starts from, as the core has them.
export const defaults = (core) => ({...core.defaultSettings(), theory: TheoryChoices[0]});

// The query that reproduces the set-up the core holds, with the page's speed and, where it is
// shown from the start, the theory.
export const toQuery = (core, settings) => `${core.queryText()}&speed=${settings.speed}` +
    (settings.theory === TheoryChoices[0] ? '' : `&theory=${settings.theory}`);
