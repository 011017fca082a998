// A set-up written out from its settings' definitions: as a link's query and as cycloid-trace's
// options, each value in the one text both take back.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "experiment.h"
#include "settings.h"

namespace cycloid {

/// The settings of a run, in the order its link and its command write them.
inline constexpr std::array<const TSetting*, 8> RunSettings{
    &settings::Track,   &settings::Starts, &settings::Damping, &settings::DampingRate,
    &settings::Gravity, &settings::Dt,     &settings::Steps,   &settings::Swing};
/// The settings of a sweep, in the order its command writes them.
inline constexpr std::array<const TSetting*, 9> SweepSettings{
    &settings::Sweep,       &settings::Track,      &settings::Damping,
    &settings::DampingRate, &settings::Gravity,    &settings::Dt,
    &settings::Steps,       &settings::SweepRange, &settings::SweepAxis};

/// `setting`'s value in `setUp` as a link and an option write it: "0,3,5.2,6.5", "0.0005",
/// "1:5". None where the set-up leaves it out: a switch that is off, a choice at its default, no
/// sweep, a sweep over every start depth, and of the two damping settings the one not given.
std::optional<std::string> SettingValue(const TSetting& setting, const TExperiment& setUp);

/// The `settings` the set-up gives, as cycloid-trace's options: "--starts 0,3,5.2,6.5 --swing".
std::string CommandOptions(const TExperiment& setUp, std::span<const TSetting* const> settings);

/// The `settings` the set-up gives, as a link's query: "track=cycloid&starts=0,3,5.2,6.5",
/// a switch as 1. The values need no escaping: names, numbers, commas and colons.
std::string LinkQuery(const TExperiment& setUp, std::span<const TSetting* const> settings);

}  // namespace cycloid
