// A link to the lab: its query's keys and values read as a browser decodes a form's, within
// bounds, and the set-up they give the lab with a sentence for everything left out.
#include "link.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <unordered_set>

#include "quote.h"

namespace cycloid {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A key's or a value's text decoded into `out`, its first MaxLinkText characters (a byte that
// continues no UTF-8 sequence counts as one, so that a character is at most four bytes); whether
// it has more, and whether it holds a control character among those read. Stops at the character
// past the limit, so that a long text costs no more than its first characters.
struct TDecoded {
  bool TooLong = false;
  bool Control = false;
};

TDecoded Decode(std::string_view text, std::string& out) {
  TDecoded decoded;
  std::size_t characters = 0;
  std::size_t pending = 0;  // the continuation bytes the latest lead byte announced
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '+') {
      c = ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
               HexDigit(text[i + 2]) >= 0) {
      c = static_cast<unsigned char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    }
    if ((c & 0xC0) == 0x80 && pending > 0) {
      --pending;
    } else {
      pending = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
      if (++characters > MaxLinkText) {
        decoded.TooLong = true;
        break;
      }
    }
    decoded.Control = decoded.Control || IsControl(c);
    out += static_cast<char>(c);
  }
  return decoded;
}

// One part of the query, "key=value" or "key", decoded.
TLinkPair ReadPair(std::string_view part) {
  const std::size_t equals = part.find('=');
  TLinkPair pair;
  const TDecoded key = Decode(part.substr(0, equals), pair.Key);
  const TDecoded value =
      equals == std::string_view::npos ? TDecoded{} : Decode(part.substr(equals + 1), pair.Value);
  pair.Fault = key.TooLong     ? TLinkFault::KeyTooLong
               : key.Control   ? TLinkFault::KeyControl
               : value.TooLong ? TLinkFault::ValueTooLong
               : value.Control ? TLinkFault::ValueControl
                               : TLinkFault::None;
  return pair;
}

// `pattern` with each "%s" in turn replaced by the next of `values`.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  auto value = values.begin();
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    if (pattern.compare(at, 2, "%s") == 0 && value != values.end()) {
      out += *value++;
      ++at;
    } else {
      out += pattern[at];
    }
  }
  return out;
}

std::size_t PageKeyIndex(std::span<const TPageKey> keys, std::string_view key) {
  return static_cast<std::size_t>(
      std::find_if(keys.begin(), keys.end(), [&](const TPageKey& k) { return k.Key == key; }) -
      keys.begin());
}

// The choice of a page's key that `value` gives: itself, or the same number written otherwise.
const std::string* PageChoice(const TPageKey& key, std::string_view value) {
  const TRead<double> number = ReadNumber(value);
  for (const std::string& choice : key.Choices) {
    if (choice == value) return &choice;
    const TRead<double> read = ReadNumber(choice);
    if (number.Problem == TProblem::None && read.Problem == TProblem::None &&
        read.Value == number.Value)
      return &choice;
  }
  return nullptr;
}

// A page key's choices as a refusal lists them: numbers with the language's decimal mark.
std::string ChoicesText(const TPageKey& key, const TWords& words) {
  std::string out;
  for (const std::string& choice : key.Choices) {
    if (!out.empty()) out += words.NumberSeparator;
    out += ReadNumber(choice).Problem == TProblem::None ? LocalNumber(choice, words) : choice;
  }
  return out;
}

const TSetting* LinkSetting(std::string_view name) {
  for (const TSetting* setting : LinkSettings)
    if (setting->Name == name) return setting;
  return nullptr;
}

std::size_t SettingIndex(const TSetting* setting) {
  return static_cast<std::size_t>(std::find(LinkSettings.begin(), LinkSettings.end(), setting) -
                                  LinkSettings.begin());
}

}  // namespace

TLink ReadLink(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  TLink link;
  for (std::size_t start = 0; start <= query.size();) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string_view part = query.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (link.Pairs.size() < MaxLinkPairs) {
      link.Pairs.push_back(ReadPair(part));
    } else {
      if (link.Beyond++ == 0) Decode(part.substr(0, part.find('=')), link.FirstBeyond);
    }
  }
  return link;
}

std::vector<std::string_view> LinkValues(const TLink& link, std::string_view key) {
  std::vector<std::string_view> values;
  for (const TLinkPair& pair : link.Pairs)
    if (pair.Fault == TLinkFault::None && pair.Key == key) values.push_back(pair.Value);
  return values;
}

bool TakeLinkValue(const TSetting& setting, std::string_view text, TExperiment& setUp) {
  switch (setting.Kind) {
    case TSettingKind::Tracks: {
      const std::optional<std::vector<TTrack>> tracks = ReadTracks(text);
      if (!tracks || !LabOffers(*tracks)) return false;
      setUp.Tracks = *tracks;
      return true;
    }
    case TSettingKind::Depths: {
      const std::optional<std::array<double, 4>> depths = ReadStarts(text);
      if (!depths) return false;
      setUp.Scenario.Starts = *depths;
      return true;
    }
    case TSettingKind::Number:
    case TSettingKind::Whole: {
      const TRead<double> read = ReadSetting(setting, text, true);
      if (read.Problem != TProblem::None) return false;
      if (&setting == &settings::Gravity) {
        setUp.Scenario.Gravity = read.Value;
      } else if (&setting == &settings::Dt) {
        setUp.Dt = read.Value;
      } else if (&setting == &settings::Steps) {
        setUp.Steps = static_cast<long long>(read.Value);
      } else if (&setting == &settings::Damping) {
        setUp.Scenario.Damping = read.Value;
        // A factor per step given stands instead of the default rate.
        setUp.DampingRate.reset();
      } else if (&setting == &settings::DampingRate) {
        setUp.DampingRate = read.Value;
      } else {
        return false;
      }
      return true;
    }
    case TSettingKind::Switch:
      if (&setting != &settings::Swing || (text != "0" && text != "1")) return false;
      setUp.Scenario.Swing = text == "1";
      return true;
    case TSettingKind::DepthRange:
    case TSettingKind::Choice:
    case TSettingKind::Other:
      break;
  }
  return false;
}

TLinkReading ReadLabLink(const TLink& link, std::span<const TPageKey> pageKeys,
                         const TWords& words) {
  TLinkReading reading{LabSetUpDefaults(), {}, std::vector<std::string>(pageKeys.size())};
  std::vector<std::string>& problems = reading.Problems;
  const auto given = [&](std::string_view name) {
    return std::any_of(link.Pairs.begin(), link.Pairs.end(), [&](const TLinkPair& pair) {
      return pair.Fault == TLinkFault::None && pair.Key == name;
    });
  };
  const bool both = given(ExclusiveSettings[0]) && given(ExclusiveSettings[1]);
  if (both) problems.push_back(Fill(words.LinkBoth, {ExclusiveSettings[0], ExclusiveSettings[1]}));
  const auto excluded = [&](const TSetting* setting) {
    return both && (setting == &settings::Damping || setting == &settings::DampingRate);
  };
  // Which settings have a value the lab takes, so that a refusal says what stands instead.
  std::array<bool, LinkSettings.size()> taken{};
  for (const TLinkPair& pair : link.Pairs) {
    const TSetting* setting = LinkSetting(pair.Key);
    TExperiment scratch;
    if (setting && pair.Fault == TLinkFault::None && TakeLinkValue(*setting, pair.Value, scratch))
      taken[SettingIndex(setting)] = true;
  }
  // The page's keys' values taken, in the link's order: the last counts.
  std::vector<bool> pageTaken(pageKeys.size());
  for (const TLinkPair& pair : link.Pairs) {
    const std::size_t k = PageKeyIndex(pageKeys, pair.Key);
    if (k == pageKeys.size() || pair.Fault != TLinkFault::None) continue;
    if (const std::string* choice = PageChoice(pageKeys[k], pair.Value)) {
      reading.PageValues[k] = *choice;
      pageTaken[k] = true;
    }
  }
  const std::string limit = std::to_string(MaxLinkText);
  std::unordered_set<std::string_view> named;  // the keys said to be none of the lab's
  for (const TLinkPair& pair : link.Pairs) {
    if (pair.Fault == TLinkFault::KeyTooLong || pair.Fault == TLinkFault::KeyControl) {
      if (named.insert(pair.Key).second) {
        problems.push_back(pair.Fault == TLinkFault::KeyTooLong
                               ? Fill(words.LinkKeyTooLong, {Quote(pair.Key), limit})
                               : Fill(words.LinkKeyControl, {Quote(pair.Key)}));
      }
      continue;
    }
    const TSetting* setting = LinkSetting(pair.Key);
    const std::size_t pageKey = PageKeyIndex(pageKeys, pair.Key);
    const bool page = pageKey < pageKeys.size();
    if (!setting && !page) {
      if (named.insert(pair.Key).second)
        problems.push_back(Fill(words.LinkUnknown, {Quote(pair.Key)}));
      continue;
    }
    // What stands instead of a value refused: the page says it of its own keys.
    const char* instead = !setting                       ? words.LinkLeftOut
                          : taken[SettingIndex(setting)] ? words.LinkOtherUsed
                                                         : words.LinkDefaultUsed;
    if (pair.Fault == TLinkFault::ValueTooLong) {
      problems.push_back(Fill(words.LinkTooLong, {pair.Key, Quote(pair.Value), limit}) + instead);
      continue;
    }
    if (pair.Fault == TLinkFault::ValueControl) {
      problems.push_back(Fill(words.LinkControl, {pair.Key, Quote(pair.Value)}) + instead);
      continue;
    }
    if (page) {
      if (!PageChoice(pageKeys[pageKey], pair.Value)) {
        const TPageKey& key = pageKeys[pageKey];
        problems.push_back(
            Fill(words.LinkRefused, {key.Key, ChoicesText(key, words), Quote(pair.Value)}) +
            (pageTaken[pageKey]    ? words.LinkOtherUsed
             : key.BrowserLanguage ? words.LinkBrowserLanguage
                                   : words.LinkDefaultUsed));
      }
      continue;
    }
    if (excluded(setting)) continue;
    if (!TakeLinkValue(*setting, pair.Value, reading.SetUp)) {
      problems.push_back(Fill(words.LinkRefused,
                              {setting->Name, Takes(*setting, true, words), Quote(pair.Value)}) +
                         instead);
    }
  }
  if (link.Beyond > 0) {
    problems.push_back(
        Fill(words.LinkBeyond,
             {std::to_string(link.Pairs.size() + link.Beyond), std::to_string(MaxLinkPairs),
              std::to_string(link.Beyond), Quote(link.FirstBeyond)}));
  }
  return reading;
}

}  // namespace cycloid
