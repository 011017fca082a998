// The experiment's settings read and described.
#include "settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ballset.h"
#include "quote.h"
#include "shortest.h"

namespace cycloid {

namespace {

std::string Whole(double value) { return std::to_string(std::llround(value)); }

// "<=" for an end that belongs to the interval, "<" for one that does not.
const char* Below(bool in) { return in ? " <= " : " < "; }

void Replace(std::string& text, std::string_view placeholder, const std::string& value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

}  // namespace

std::string TInterval::Text(std::string_view symbol, const TWords& words) const {
  std::string text = ShortestText(Low);
  text.append(Below(LowIn)).append(symbol).append(Below(HighIn));
  AppendShortest(text, High);
  return LocalNumber(std::move(text), words);
}

std::string TInterval::Bracketed(const TWords& words) const {
  std::string text(LowIn ? "[" : "(");
  text.append(LocalNumber(ShortestText(Low), words)).append(words.NumberSeparator);
  text.append(LocalNumber(ShortestText(High), words));
  return text.append(HighIn ? "]" : ")");
}

const TSetting* settings::Named(std::string_view name) {
  for (const TSetting* setting : All)
    if (setting->Name == name) return setting;
  return nullptr;
}

std::string SettingText(const TSetting& setting, std::string_view text, bool lab,
                        const TWords& words) {
  const TInterval range = lab && setting.LabRange ? *setting.LabRange : setting.Range;
  std::string out(text);
  std::string rangeText, defaultText;
  switch (setting.Kind) {
    case TSettingKind::Number:
      rangeText = range.Text(setting.Symbol, words);
      defaultText = LocalNumber(ShortestText(setting.Default), words);
      break;
    case TSettingKind::Whole:
      rangeText = Whole(range.Low) + std::string(words.To) + Whole(range.High);
      defaultText = Whole(setting.Default);
      break;
    case TSettingKind::Depths:
      rangeText = range.Bracketed(words);
      // The default as a link or an option gives it.
      for (const double depth : TScenario{}.Starts) {
        if (!defaultText.empty()) defaultText += ',';
        AppendShortest(defaultText, depth);
      }
      break;
    case TSettingKind::DepthRange:
      rangeText = ShortestText(range.Low);
      rangeText.append(Below(range.LowIn)).append("A < B").append(Below(range.HighIn));
      AppendShortest(rangeText, range.High);
      rangeText = LocalNumber(std::move(rangeText), words);
      // Where a ball may start, all of it.
      defaultText =
          LocalNumber(ShortestText(StartDepths.Low) + ":" + ShortestText(StartDepths.High), words);
      break;
    case TSettingKind::Tracks:
    case TSettingKind::Switch:
    case TSettingKind::Choice:
    case TSettingKind::Other:
      break;
  }
  Replace(out, "{range}", rangeText);
  Replace(out, "{default}", defaultText);
  Replace(out, "{depths}", StartDepths.Bracketed(words));
  Replace(out, "{lowest}", LocalNumber(ShortestText(LowestDepth), words));
  return out;
}

std::string Takes(const TSetting& setting, bool lab, const TWords& words) {
  std::string_view text = lab && !setting.LabTakes.empty() ? setting.LabTakes : setting.Takes;
  for (const auto& [name, own] : words.Takes)
    if (name == setting.Name) text = own;
  return SettingText(setting, text, lab, words);
}

TRead<double> ReadNumber(std::string_view text) {
  // The C locale's decimal form, checked here so that every library reads the same texts: no
  // sign but a minus, no blanks, no hexadecimal, no infinities, digits on one side of the point
  // at least, and an exponent with digits.
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      ++i;
    return i - from;
  };
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (digits() == 0) return {};
  }
  if (i != text.size()) return {};
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  if (std::isinf(value)) return {0, TProblem::TooLarge};
  // Below the smallest double a number other than zero reads as 0: it is refused as too small.
  const bool zeroText =
      copy.find_first_of("123456789") >= std::min(copy.find_first_of("eE"), copy.size());
  if (value == 0 && !zeroText) return {0, TProblem::TooSmall};
  return {value + 0.0, TProblem::None};  // -0 reads as 0
}

TRead<long long> ReadWhole(std::string_view text) {
  long long value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || stop != end) return {};
  if (error == std::errc::result_out_of_range) return {0, TProblem::TooLarge};
  if (error != std::errc{}) return {};
  return {value, TProblem::None};
}

std::optional<std::array<double, 4>> ReadStarts(std::string_view text) {
  std::array<double, 4> depths{};
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    while (!part.empty() && part.front() == ' ')
      part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ')
      part.remove_suffix(1);
    const TRead<double> read = ReadNumber(part);
    if (count == depths.size() || read.Problem != TProblem::None ||
        !StartDepths.Contains(read.Value))
      return std::nullopt;
    depths[count++] = read.Value;
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  if (count != depths.size()) return std::nullopt;
  return depths;
}

std::optional<std::vector<TTrack>> ReadTracks(std::string_view text) {
  std::vector<TTrack> tracks;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::optional<TTrack> track = TrackNamed(text.substr(start, comma - start));
    // A track twice would be the same sweep, or the same scene, twice.
    if (!track || std::find(tracks.begin(), tracks.end(), *track) != tracks.end())
      return std::nullopt;
    tracks.push_back(*track);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return tracks;
}

bool LabOffers(const std::vector<TTrack>& tracks) {
  const std::vector<TTrack> all{TTrack{TTrackShape::Cycloid}, TTrack{TTrackShape::Circle},
                                TTrack{TTrackShape::Incline}};
  return tracks.size() == 1 || tracks == all;
}

namespace {

// Whether `digits` (with an optional minus) are a whole part grouped in thousands by `mark`:
// one to three digits, no leading zero, then groups of three.
bool Grouped(std::string_view digits, char mark) {
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  const std::size_t first = digits.find(mark);
  if (first == 0 || first > 3 || first == std::string_view::npos || digits.front() == '0')
    return false;
  for (std::size_t at = first; at < digits.size(); at += 4) {
    if (digits[at] != mark || digits.size() - at < 4) return false;
    for (std::size_t k = 1; k <= 3; ++k)
      if (!std::isdigit(static_cast<unsigned char>(digits[at + k]))) return false;
  }
  for (std::size_t k = 0; k < first; ++k)
    if (!std::isdigit(static_cast<unsigned char>(digits[k]))) return false;
  return true;
}

std::string Without(std::string_view text, char mark) {
  std::string out;
  for (const char c : text)
    if (c != mark) out += c;
  return out;
}

}  // namespace

TTypedNumber ReadTypedNumber(std::string_view text, const TWords& words) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  const char own = words.DecimalMark;
  const char other = own == '.' ? ',' : '.';
  // The marks stand in the mantissa; an exponent follows as the C locale writes it.
  const std::size_t e = std::min(text.find_first_of("eE"), text.size());
  const std::string_view mantissa = text.substr(0, e), exponent = text.substr(e);
  const auto count = [&](char mark) {
    return static_cast<std::size_t>(std::count(mantissa.begin(), mantissa.end(), mark));
  };
  const auto number = [&](std::string whole, std::string_view fraction = {}) {
    if (!fraction.empty()) whole.append(".").append(fraction);
    return TTypedNumber{whole.append(exponent)};
  };
  const std::size_t owns = count(own), others = count(other);
  if (owns + others == 0) return number(std::string(mantissa));
  // Both marks: the last is the decimal mark, once, and the other groups the whole part.
  if (owns > 0 && others > 0) {
    const std::size_t last = mantissa.find_last_of(".,");
    const char mark = mantissa[last], separator = mark == own ? other : own;
    if (count(mark) != 1 || !Grouped(mantissa.substr(0, last), separator)) return {};
    return number(Without(mantissa.substr(0, last), separator), mantissa.substr(last + 1));
  }
  const char mark = owns > 0 ? own : other;
  // One mark more than once groups thousands, in either language.
  if (count(mark) > 1) {
    if (!Grouped(mantissa, mark) || !exponent.empty()) return {};
    return number(Without(mantissa, mark));
  }
  const std::size_t at = mantissa.find(mark);
  TTypedNumber read = number(std::string(mantissa.substr(0, at)), mantissa.substr(at + 1));
  // The language's own mark is its decimal mark; the other one is where it cannot be the
  // language's thousands separator.
  if (mark == other && exponent.empty() && Grouped(mantissa, mark)) {
    const TRead<double> grouped = ReadNumber(Without(mantissa, mark));
    const TRead<double> decimal = ReadNumber(read.Text);
    read.Problem = TProblem::Ambiguous;
    read.Readings = {grouped.Value, decimal.Value};
  }
  return read;
}

TRead<double> ReadSetting(const TSetting& setting, std::string_view text, bool lab) {
  const TInterval range = lab && setting.LabRange ? *setting.LabRange : setting.Range;
  if (setting.Kind == TSettingKind::Whole) {
    const TRead<long long> read = ReadWhole(text);
    if (read.Problem != TProblem::None) return {0, TProblem::Malformed};
    const auto value = static_cast<double>(read.Value);
    if (!range.Contains(value)) return {};
    return {value, TProblem::None};
  }
  const TRead<double> read = ReadNumber(text);
  if (read.Problem != TProblem::None) return read;
  if (!range.Contains(read.Value)) return {};
  return read;
}

std::string Refusal(const TSetting& setting, std::string_view given, TProblem problem) {
  std::string text =
      "--" + std::string(setting.Name) + " takes " + Takes(setting) + ", not " + Quote(given);
  if (problem == TProblem::TooSmall) text += " (too small for a double)";
  if (problem == TProblem::TooLarge) text += " (too large for a double)";
  return text;
}

}  // namespace cycloid
