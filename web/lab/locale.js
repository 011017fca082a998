// The browser's language as Intl takes it. Some browsers report a tag Intl refuses (WebKitGTK
// gives "C" under a Linux machine's C locale), and a library that hands it to Intl as it loads
// would stop the whole page: such a tag is replaced, before anything else of the page loads, by
// one Intl takes.

// The first of `tags` that Intl takes, or `fallback`.
export function usableLanguage(tags, fallback = 'en-US') {
  for (const tag of tags) {
    try {
      // A tag Intl.NumberFormat would refuse is one getCanonicalLocales refuses (and asking
      // it costs far less than making a format).
      if (tag && Intl.getCanonicalLocales(tag).length) return tag;
    } catch {
      // A tag Intl refuses: the next one.
    }
  }
  return fallback;
}

const reported = navigator.language;
export const language = usableLanguage([reported, ...(navigator.languages ?? [])]);
if (language !== reported) {
  Object.defineProperty(navigator, 'language', {value: language, configurable: true});
}
