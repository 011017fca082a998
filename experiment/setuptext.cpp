// A set-up written out as a link's query and as cycloid-trace's options.
#include "setuptext.h"

#include "shortest.h"

namespace cycloid {

namespace {

// The precision grows to cover the digits before the point, so 300 comes out as "300" and not
// "3e+02".
std::string Number(double value) { return ShortestAsG(value); }

}  // namespace

// Picks the branch by the setting's address, not its name, so `setting` must be the object in
// `settings` itself: a copy of one matches no branch and gives none.
std::optional<std::string> SettingValue(const TSetting& setting, const TExperiment& setUp) {
  const TScenario& scenario = setUp.Scenario;
  if (&setting == &settings::Track) {
    std::string list;
    for (const TTrack& track : setUp.Tracks)
      list.append(list.empty() ? "" : ",").append(track.Name());
    return list;
  }
  if (&setting == &settings::Starts) {
    std::string list;
    for (const double depth : scenario.Starts)
      list.append(list.empty() ? "" : ",").append(Number(depth));
    return list;
  }
  if (&setting == &settings::Damping) {
    // This test and its opposite under DampingRate let just one of the two through, so no text
    // carries both ExclusiveSettings. Presence decides, not value: a rate of 0 is still written,
    // as "0".
    if (setUp.DampingRate) return std::nullopt;
    return Number(scenario.Damping);
  }
  if (&setting == &settings::DampingRate) {
    if (!setUp.DampingRate) return std::nullopt;
    return Number(*setUp.DampingRate);
  }
  if (&setting == &settings::Gravity) return Number(scenario.Gravity);
  if (&setting == &settings::Dt) return Number(setUp.Dt);
  if (&setting == &settings::Steps) return std::to_string(setUp.Steps);
  if (&setting == &settings::Swing) {
    if (!scenario.Swing) return std::nullopt;
    return "1";
  }
  if (&setting == &settings::Sweep) {
    // 0 can stand for no sweep because the setting's range starts at 2.
    if (setUp.Sweep == 0) return std::nullopt;
    return std::to_string(setUp.Sweep);
  }
  if (&setting == &settings::SweepRange) {
    // Both ends must equal the full range to be left out; a sweep from 0 to 5 still writes both,
    // "0:5".
    if (setUp.SweepFrom == StartDepths.Low && setUp.SweepTo == StartDepths.High)
      return std::nullopt;
    return Number(setUp.SweepFrom) + ":" + Number(setUp.SweepTo);
  }
  if (&setting == &settings::SweepAxis) {
    // The enum's value indexes Choices, so SweepAxisNames must keep TSweepAxis's order: Angle is
    // 2, "angle".
    const auto axis = static_cast<std::size_t>(setUp.SweepAxis);
    if (axis == 0) return std::nullopt;
    return std::string(setting.Choices[axis]);
  }
  // A setting without a branch above ends here, and both writers below then drop it silently.
  return std::nullopt;
}

std::string CommandOptions(const TExperiment& setUp, std::span<const TSetting* const> settings) {
  std::string out;
  for (const TSetting* setting : settings) {
    const std::optional<std::string> value = SettingValue(*setting, setUp);
    // Skipped before any separator is added, so a setting left out leaves no stray blank.
    if (!value) continue;
    out.append(out.empty() ? "--" : " --").append(setting->Name);
    // A switch is given by its name alone.
    if (setting->Kind != TSettingKind::Switch) out.append(" ").append(*value);
  }
  return out;
}

std::string LinkQuery(const TExperiment& setUp, std::span<const TSetting* const> settings) {
  std::string out;
  for (const TSetting* setting : settings) {
    const std::optional<std::string> value = SettingValue(*setting, setUp);
    if (!value) continue;
    // `out` is empty only before the first setting written, which therefore gets no "&", even when
    // earlier ones were skipped.
    out.append(out.empty() ? "" : "&").append(setting->Name).append("=").append(*value);
  }
  return out;
}

}  // namespace cycloid
