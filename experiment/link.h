// A link to the lab: its query's keys and values read as a browser decodes a form's, within
// bounds, and the set-up they give the lab with a sentence for everything left out.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "experiment.h"
#include "wording.h"

namespace cycloid {

/// The most keys (key=value pairs, every occurrence counted) of a link that are read. The lab's
/// own links carry at most eleven, its eight settings and the page's three; a hundred leaves a
/// link written by hand room to repeat keys, while a link of tens of thousands costs no more
/// than counting them, and the notice says at most about a hundred sentences.
inline constexpr std::size_t MaxLinkPairs = 100;
/// The most characters of a key or of a value that are read. The longest value the lab writes,
/// four start depths of seventeen digits each, has under 80.
inline constexpr std::size_t MaxLinkText = 256;

/// What keeps a key and its value from being read.
enum class TLinkFault {
  None,
  KeyTooLong,    ///< the key has more than MaxLinkText characters
  KeyControl,    ///< the key holds a control character (U+0000 to U+001F, U+007F)
  ValueTooLong,  ///< the value has more than MaxLinkText characters
  ValueControl,  ///< the value holds a control character
};

/// One key and its value as the link gives them, decoded: "+" a blank, "%XX" the byte XX (a "%"
/// without two hex digits stays itself). Each holds at most MaxLinkText characters; one that
/// has more is cut there, with its fault saying so.
struct TLinkPair {
  std::string Key;
  std::string Value;
  TLinkFault Fault = TLinkFault::None;

  bool operator==(const TLinkPair&) const = default;
};

/// A link's query read.
struct TLink {
  std::vector<TLinkPair> Pairs;  ///< the first MaxLinkPairs, in the link's order
  std::size_t Beyond = 0;        ///< how many more the link gives, which are not read
  std::string FirstBeyond;       ///< the first of those's key, decoded and cut as a pair's
};

/// A link's query ("a=1&b=2", after an optional "?") read as a browser reads a form's: split at
/// each "&", empty parts skipped, each part's key before its first "=" and its value after it.
/// Its work is proportional to the query's length, however many keys it gives.
TLink ReadLink(std::string_view query);

/// The values of `key` that the link gives without a fault, in its order.
std::vector<std::string_view> LinkValues(const TLink& link, std::string_view key);

/// The settings a link may carry, in the order they are read; the page's own (speed, say) are
/// the page's.
inline constexpr std::array<const TSetting*, 8> LinkSettings{
    &settings::Track, &settings::Starts,  &settings::Gravity,     &settings::Dt,
    &settings::Steps, &settings::Damping, &settings::DampingRate, &settings::Swing};

/// Takes `text` as the lab takes a link's (or a field's) value for `setting`, one of
/// LinkSettings, into `setUp`: a track the lab's Track control offers, four start depths, a
/// number in the lab's range, 1 or 0 for a switch on or off. False, leaving `setUp` as it was,
/// where the lab refuses it.
bool TakeLinkValue(const TSetting& setting, std::string_view text, TExperiment& setUp);

/// A key of the page's own that a link may carry, with the values it takes as the page writes
/// them: a value that reads as the same number as one of them ("0.50" for "0.5") counts as it.
/// Where none is taken, the page's default stands, or with `BrowserLanguage` the browser's
/// language.
struct TPageKey {
  std::string Key;
  std::vector<std::string> Choices;
  bool BrowserLanguage = false;
};

/// The set-up a link gives the lab and why anything of it was left out.
struct TLinkReading {
  /// The lab's defaults (LabSetUpDefaults) where the link gives no value that is taken; of
  /// several taken, the last. A damping factor given stands instead of the default rate.
  TExperiment SetUp;
  /// A sentence for each value refused (and what stands instead), each key that is neither a
  /// setting nor one of the page's own (once), each key or value with a control character or
  /// too long, and the keys beyond MaxLinkPairs, in the link's order.
  std::vector<std::string> Problems;
  /// Each page key's value taken (the last of several, as one of its Choices); empty for none.
  std::vector<std::string> PageValues;
};

/// Reads the link's settings for the lab, and the page's own keys: each value of either checked,
/// a sentence for each one refused.
TLinkReading ReadLabLink(const TLink& link, std::span<const TPageKey> pageKeys,
                         const TWords& words = EnglishWords);

}  // namespace cycloid
