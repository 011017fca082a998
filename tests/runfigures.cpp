// The figures of the run's charts cycloid-trace draws for its arguments, one per track of
// --track, as a JSON array on standard output: what the lab's test holds the page's run charts to.
//   cycloid-run-figures depth|arc descent|whole en|de [OPTION]...
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "options.h"
#include "runfigures.h"

int main(int argc, char** argv) {
  using namespace cycloid;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto usage = [](const std::string& why) {
    std::fprintf(stderr,
                 "cycloid-run-figures: %s\nusage: cycloid-run-figures depth|arc descent|whole "
                 "en|de [OPTION]...\n",
                 why.c_str());
    return 2;
  };
  if (args.size() < 3 || (args[0] != "depth" && args[0] != "arc") ||
      (args[1] != "descent" && args[1] != "whole") || (args[2] != "en" && args[2] != "de"))
    return usage("a chart's kind, span and language are needed");
  // The tool charts one track's run; the lab a row of each of several. Each track's options are
  // read as the tool reads them for that track alone.
  std::vector<std::string> rest(args.begin() + 3, args.end());
  std::vector<std::string> tracks;
  for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
    if (rest[i] != "--track") continue;
    tracks.clear();
    for (std::size_t at = 0, comma; at <= rest[i + 1].size(); at = comma + 1) {
      comma = std::min(rest[i + 1].find(',', at), rest[i + 1].size());
      tracks.push_back(rest[i + 1].substr(at, comma - at));
    }
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i),
               rest.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    --i;
  }
  if (tracks.empty()) tracks.push_back("cycloid");
  std::vector<TTraceOptions> each;
  for (const std::string& track : tracks) {
    std::vector<std::string> one = rest;
    one.insert(one.end(), {"--track", track});
    const TParsed parsed = ParseTraceArguments(one);
    if (!parsed.Options) return usage(parsed.Error);
    each.push_back(*parsed.Options);
  }
  TTraceOptions options = each.front();
  options.Tracks.clear();
  for (const TTraceOptions& one : each)
    options.Tracks.push_back(one.Scenario.Track);
  const TRunChartKind kind = args[0] == "depth" ? TRunChartKind::Depth : TRunChartKind::Arc;
  const TRunSpan span = args[1] == "whole" ? TRunSpan::Whole : TRunSpan::Descent;
  std::string json = "[";
  for (const TTrack& track : options.Tracks) {
    if (json.size() > 1) json += ',';
    json += RunFiguresJson(RunFigures(options, track, kind, span, WordsIn(args[2])));
  }
  json += "]\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
