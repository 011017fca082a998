// Tests of a link's reading: its keys and values decoded as a browser decodes them, the bounds on
// how much of a link is read, and the set-up and sentences the lab takes from it.
#include "link.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "setupcases.h"
#include "setuptext.h"

namespace cycloid {

// A pair as a failure shows it.
void PrintTo(const TLinkPair& pair, std::ostream* out) {
  *out << "{" << ::testing::PrintToString(pair.Key) << ", " << ::testing::PrintToString(pair.Value)
       << ", " << static_cast<int>(pair.Fault) << "}";
}

namespace {

const std::vector<TPageKey> PageKeys{{"speed", {"0.1", "0.25", "0.5", "1", "2"}},
                                     {"lang", {"de", "en"}, true},
                                     {"theory", {"hidden", "shown"}}};

TLinkReading Read(std::string_view query, const TWords& words = EnglishWords) {
  return ReadLabLink(ReadLink(query), PageKeys, words);
}

// `count` keys k0=1&k1=1&...
std::string ManyKeys(std::size_t count) {
  std::string query;
  for (std::size_t i = 0; i < count; ++i)
    query += (i ? "&k" : "k") + std::to_string(i) + "=1";
  return query;
}

struct TPairCase {
  const char* Name;
  std::string Query;
  std::vector<TLinkPair> Pairs;
};

// As URLSearchParams decodes a query, a control character anywhere in a key or a value marked.
TEST(Link, DecodesAsTheBrowserDoes) {
  using enum TLinkFault;
  const std::string longest(MaxLinkText, 'a');
  // Two bytes each, one character.
  std::string umlauts;
  for (std::size_t i = 0; i < MaxLinkText; ++i)
    umlauts += "%C3%BC";
  const TPairCase cases[] = {
      {"plain", "?track=circle&steps=5", {{"track", "circle", None}, {"steps", "5", None}}},
      {"no question mark", "dt=0.01", {{"dt", "0.01", None}}},
      {"empty parts skipped, a key alone", "&&a=1&&b&", {{"a", "1", None}, {"b", "", None}}},
      {"plus and escapes", "x=a+b%20c%2&y=%zz%4", {{"x", "a b c%2", None}, {"y", "%zz%4", None}}},
      {"the first = splits", "k=a=b&=v", {{"k", "a=b", None}, {"", "v", None}}},
      {"NUL in a value",
       "steps=5%00000",
       {{"steps", std::string("5") + '\0' + "000", ValueControl}}},
      {"NUL in a key",
       "track%00zzz=circle",
       {{std::string("track") + '\0' + "zzz", "circle", KeyControl}}},
      {"each control character",
       "a=%01&b=%1F&c=%7F&d=%0A&e=%09",
       {{"a", "\x01", ValueControl},
        {"b", "\x1F", ValueControl},
        {"c", "\x7F", ValueControl},
        {"d", "\n", ValueControl},
        {"e", "\t", ValueControl}}},
      {"not a control character",
       "a=%20&b=%C2%A0&c=~",
       {{"a", " ", None}, {"b", "\xC2\xA0", None}, {"c", "~", None}}},
      {"a key's fault comes first",
       "%00=%00",
       {{std::string(1, '\0'), std::string(1, '\0'), KeyControl}}},
      {"the longest key and value", longest + "=" + longest, {{longest, longest, None}}},
      {"characters counted, not bytes",
       "u=" + umlauts,
       {{"u",
         [] {
           std::string text;
           for (std::size_t i = 0; i < MaxLinkText; ++i)
             text += "\xC3\xBC";
           return text;
         }(),
         None}}},
      {"stray continuation bytes counted",
       "s=" + std::string(3 * MaxLinkText, '\x80'),
       {{"s", std::string(MaxLinkText, '\x80'), ValueTooLong}}},
      {"a key too long, cut", longest + "bc=1", {{longest, "1", KeyTooLong}}},
      {"a value too long, cut",
       "starts=" + std::string(100000, '7'),
       {{"starts", std::string(MaxLinkText, '7'), ValueTooLong}}},
  };
  for (const TPairCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLink link = ReadLink(c.Query);
    EXPECT_EQ(link.Pairs, c.Pairs);
    EXPECT_EQ(link.Beyond, 0u);
  }
}

// However many keys a link gives, the first MaxLinkPairs are read and the rest only counted: the
// notice says how many were left out and from which key on, and says no more than a sentence a
// key read.
TEST(Link, ReadsABoundedShareOfAnyLink) {
  const TLink link = ReadLink(ManyKeys(60000));
  ASSERT_EQ(link.Pairs.size(), MaxLinkPairs);
  EXPECT_EQ(link.Pairs.back().Key, "k" + std::to_string(MaxLinkPairs - 1));
  EXPECT_EQ(link.Beyond, 60000 - MaxLinkPairs);
  EXPECT_EQ(link.FirstBeyond, "k100");

  const TLinkReading english = ReadLabLink(link, PageKeys, EnglishWords);
  ASSERT_EQ(english.Problems.size(), MaxLinkPairs + 1);
  EXPECT_EQ(english.Problems.front(), "The link's 'k0' is no setting of the lab: it is left out.");
  EXPECT_EQ(english.Problems.back(),
            "The link gives 60000 keys, more than the 100 the lab reads: the last 59900, from "
            "'k100' on, are left out.");
  const TLinkReading german = ReadLabLink(link, PageKeys, GermanWords);
  EXPECT_EQ(german.Problems.back(),
            "Der Link gibt 60000 Schlüssel an, mehr als die 100, die das Labor liest: die letzten "
            "59900, ab 'k100', bleiben unbeachtet.");

  // A setting beyond the bound keeps its default.
  const TLinkReading late = Read(ManyKeys(MaxLinkPairs) + "&steps=5");
  EXPECT_EQ(late.SetUp.Steps, LabSetUpDefaults().Steps);
  EXPECT_NE(late.Problems.back().find("from 'steps' on"), std::string::npos);

  // What any link leaves to keep and to say is bounded: a hundred keys and values of a hundred
  // times the characters read each, a key beyond the bound as long, a bad value among
  // thousands of keys, a key among thousands of empty parts.
  const std::string huge(100 * MaxLinkText, 'x');
  std::string many;
  for (std::size_t i = 0; i < MaxLinkPairs; ++i)
    many += "&" + huge + std::to_string(i) + "=" + huge;
  const std::string hostile[] = {many, many + "&" + huge, "steps=x&" + ManyKeys(5000),
                                 std::string(5000, '&') + "k=1&" + std::string(5000, '&')};
  for (const std::string& query : hostile) {
    const TLink read = ReadLink(query);
    std::size_t kept = read.FirstBeyond.size();
    for (const TLinkPair& pair : read.Pairs)
      kept += pair.Key.size() + pair.Value.size();
    EXPECT_LE(kept, (2 * MaxLinkPairs + 1) * MaxLinkText);
    std::size_t said = 0;
    const TLinkReading reading = ReadLabLink(read, PageKeys);
    for (const std::string& problem : reading.Problems)
      said += problem.size();
    EXPECT_LE(reading.Problems.size(), MaxLinkPairs + 2);
    // A sentence quotes at most 60 characters of a key and of a value.
    EXPECT_LE(said, (MaxLinkPairs + 2) * 500);
  }
}

struct TSayCase {
  const char* Query;
  const char* Said;  ///< one of the sentences, in English
  const char* German;
};

// A key or a value with a control character, or too long, is refused in words, quoted so that
// the sentence shows every character; the setting keeps its default, or its other value given.
TEST(Link, RefusesControlCharactersAndLongTextsInWords) {
  const TSayCase cases[] = {
      {"steps=5%00000",
       "The link's steps, '5\\x00000', holds a control character: the default is used.",
       "steps im Link, '5\\x00000', enthält ein Steuerzeichen: der voreingestellte Wert gilt."},
      {"steps=5%00000&steps=7",
       "The link's steps, '5\\x00000', holds a control character: its other value is used.",
       "steps im Link, '5\\x00000', enthält ein Steuerzeichen: sein anderer Wert gilt."},
      {"track%00zzz=circle",
       "A key of the link, 'track\\x00zzz', holds a control character: it is left out.",
       "Ein Schlüssel im Link, 'track\\x00zzz', enthält ein Steuerzeichen: er bleibt unbeachtet."},
      {"dt=0.01%0A", "The link's dt, '0.01\\n', holds a control character: the default is used.",
       "dt im Link, '0.01\\n', enthält ein Steuerzeichen: der voreingestellte Wert gilt."},
      {"speed=1%7F",
       "The link's speed, '1\\x7F', holds a control character: that value is left out.",
       "speed im Link, '1\\x7F', enthält ein Steuerzeichen: dieser Wert bleibt unbeachtet."},
      {"gravity=1%00&zzz=%00", "The link's 'zzz' is no setting of the lab: it is left out.",
       "'zzz' im Link ist keine Einstellung des Labors: es bleibt unbeachtet."},
      {"damping=0.5%00&damping-rate=1",
       "The link's damping, '0.5\\x00', holds a control character: the default is used.",
       "damping im Link, '0.5\\x00', enthält ein Steuerzeichen: der voreingestellte Wert gilt."},
  };
  const TExperiment defaults = LabSetUpDefaults();
  for (const TSayCase& c : cases) {
    SCOPED_TRACE(c.Query);
    const TLinkReading english = Read(c.Query);
    EXPECT_NE(std::find(english.Problems.begin(), english.Problems.end(), c.Said),
              english.Problems.end())
        << ::testing::PrintToString(english.Problems);
    const TLinkReading german = Read(c.Query, GermanWords);
    EXPECT_NE(std::find(german.Problems.begin(), german.Problems.end(), c.German),
              german.Problems.end())
        << ::testing::PrintToString(german.Problems);
  }
  // What stands: the defaults, or the other value.
  EXPECT_EQ(Read("steps=5%00000").SetUp.Steps, defaults.Steps);
  EXPECT_EQ(Read("steps=5%00000&steps=7").SetUp.Steps, 7);
  EXPECT_EQ(Read("track%00zzz=circle").SetUp.Tracks, defaults.Tracks);
  EXPECT_EQ(Read("dt=0.01%0A").SetUp.Dt, defaults.Dt);
  EXPECT_TRUE(LinkValues(ReadLink("speed=1%7F&speed=2"), "speed") ==
              std::vector<std::string_view>{"2"});
  // With the damping factor refused, the rate given stands alone.
  const TLinkReading rate = Read("damping=0.5%00&damping-rate=1");
  ASSERT_TRUE(rate.SetUp.DampingRate.has_value());
  EXPECT_EQ(*rate.SetUp.DampingRate, 1);
  EXPECT_EQ(rate.Problems.size(), 1u);

  const TLinkReading longValue = Read("starts=" + std::string(100000, '7'));
  ASSERT_EQ(longValue.Problems.size(), 1u);
  EXPECT_EQ(longValue.Problems[0],
            "The link's starts, '" + std::string(60, '7') +
                "...', is longer than the 256 characters the lab reads: the default is used.");
  EXPECT_EQ(longValue.SetUp.Scenario.Starts, defaults.Scenario.Starts);
  const TLinkReading longKey = Read(std::string(300, 'k') + "=1", GermanWords);
  ASSERT_EQ(longKey.Problems.size(), 1u);
  EXPECT_EQ(longKey.Problems[0], "Ein Schlüssel im Link, '" + std::string(60, 'k') +
                                     "...', ist länger als die 256 Zeichen, die das Labor liest: "
                                     "er bleibt unbeachtet.");
}

// The lab's link as before the bounds: every occurrence checked, of those taken the last, an
// unknown key named once, the two dampings together refused.
TEST(Link, TakesTheLabsSettings) {
  const TLinkReading reading = Read(
      "?track=cycloid,circle,incline&starts=1,2,3,4&gravity=3.5&dt=abc&dt=0.01&steps=2000"
      "&damping=0.9&gravty=1&gravty=2&speed=2&lang=de");
  EXPECT_EQ(reading.SetUp.Tracks.size(), 3u);
  EXPECT_EQ(reading.SetUp.Scenario.Starts, (std::array<double, 4>{1, 2, 3, 4}));
  EXPECT_EQ(reading.SetUp.Scenario.Gravity, 3.5);
  EXPECT_EQ(reading.SetUp.Dt, 0.01);
  EXPECT_EQ(reading.SetUp.Steps, 2000);
  EXPECT_EQ(reading.SetUp.Scenario.Damping, 0.9);
  // A factor per step given stands instead of the default rate.
  EXPECT_FALSE(reading.SetUp.DampingRate.has_value());
  EXPECT_EQ(reading.Problems,
            (std::vector<std::string>{
                "The link's dt takes seconds with 0 < S < 60, not 'abc': its other value is used.",
                "The link's 'gravty' is no setting of the lab: it is left out."}));

  const TLinkReading both = Read("damping=0.9&damping-rate=1&track=circle,circle");
  EXPECT_EQ(both.SetUp.DampingRate, LabSetUpDefaults().DampingRate);
  ASSERT_EQ(both.Problems.size(), 2u);
  EXPECT_NE(both.Problems[0].find("both damping and damping-rate"), std::string::npos);
  EXPECT_NE(both.Problems[1].find("The link's track takes"), std::string::npos);
}

// The page's own keys are read as the settings are: every value checked, a number written
// otherwise taken as its choice, of those taken the last, each refusal saying what stands.
TEST(Link, TakesThePagesOwnKeys) {
  const TLinkReading reading =
      Read("speed=0.50&speed=3&lang=fr&theory=shown&theory=x&speed=2&theory=hidden");
  EXPECT_EQ(reading.PageValues, (std::vector<std::string>{"2", "", "hidden"}));
  EXPECT_EQ(reading.Problems,
            (std::vector<std::string>{
                "The link's speed takes 0.1, 0.25, 0.5, 1, 2, not '3': its other value is used.",
                "The link's lang takes de, en, not 'fr': the browser's language is used.",
                "The link's theory takes hidden, shown, not 'x': its other value is used."}));
  const TLinkReading german = Read("speed=1,5&theory=x", GermanWords);
  EXPECT_EQ(german.PageValues, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(german.Problems,
            (std::vector<std::string>{
                "speed im Link nimmt 0,1; 0,25; 0,5; 1; 2, nicht '1,5': der voreingestellte Wert "
                "gilt.",
                "theory im Link nimmt hidden; shown, nicht 'x': der voreingestellte Wert gilt."}));
}

// Every set-up of the table comes back whole from the link the lab writes for it, the swing too,
// without a sentence of refusal.
TEST(Link, CarriesASetUpWholeBothWays) {
  for (const TSetUpCase& setUpCase : SetUpCases()) {
    SCOPED_TRACE(setUpCase.Name);
    const TExperiment written = MadeSetUp(setUpCase);
    const std::string query = LinkQuery(written, RunSettings);
    SCOPED_TRACE(query);
    TLinkReading reading = Read(query);
    EXPECT_TRUE(reading.Problems.empty()) << reading.Problems.front();
    TExperiment& read = reading.SetUp;
    read.Settle();
    ExpectSameSetUp(read, written, false);
    // Written again, the same link.
    EXPECT_EQ(LinkQuery(read, RunSettings), query);
  }
  // The swing off, and 0 for off, read as the descent alone; another value refused in words.
  EXPECT_EQ(LinkQuery(LabSetUpDefaults(), RunSettings).find("swing"), std::string::npos);
  EXPECT_FALSE(Read("swing=1&swing=0").SetUp.Scenario.Swing);
  const TLinkReading refused = Read("swing=yes");
  ASSERT_EQ(refused.Problems.size(), 1u);
  EXPECT_EQ(refused.Problems[0].rfind("The link's swing takes 0, 1, not 'yes': ", 0), 0u);
  EXPECT_NE(Read("swing=ja", WordsIn("de")).Problems.at(0).find("swing im Link nimmt 0; 1"),
            std::string::npos);
}

}  // namespace
}  // namespace cycloid
