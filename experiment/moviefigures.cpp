// A lesson movie in numbers.
#include "moviefigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chartstyle.h"
#include "geometry.h"
#include "json.h"
#include "mass.h"
#include "scene.h"
#include "shortest.h"
#include "theory.h"
#include "track.h"

namespace cycloid {

std::vector<double> Ticks(TFigureRange range, int count) {
  const double span = range.High - range.Low;
  if (!(span > 0) || !std::isfinite(span) || count < 1) return {range.Low};
  const double rough = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= rough) break;
  }
  // Whole multiples of the step, counted: in a range narrower than its values' rounding, adding
  // the step to a tick may not change it. At most count + 1 of them lie in the range.
  const double first = std::ceil(range.Low / step);
  const double last = std::floor(range.High / step + 1e-9);
  const long long n = last >= first ? std::min<long long>(count, std::llround(last - first)) : -1;
  std::vector<double> ticks;
  for (long long i = 0; i <= n; ++i) {
    const double t = (first + static_cast<double>(i)) * step;
    if (t < range.Low - step * 1e-9 || t > range.High + step * 1e-9) continue;
    const double tick = std::abs(t) < step * 1e-9 ? 0.0 : t;
    if (ticks.empty() || tick > ticks.back()) ticks.push_back(tick);
  }
  return ticks;
}

TThinnedCurve::TThinnedCurve(double span, int columns)
    : m_span(span > 0 ? span : 1), m_slices(16 * static_cast<std::size_t>(std::max(columns, 1))) {}

void TThinnedCurve::Add(TFigurePoint point) {
  // Slices of the span, and one more for everything beyond it (or before it); a point never
  // goes back to an earlier slice, as the points come in the order of their X.
  const double at = point.X / m_span * static_cast<double>(m_slices);
  const std::size_t slice =
      at >= 0 && at < static_cast<double>(m_slices) ? static_cast<std::size_t>(at) : m_slices;
  if (m_count == 0 || slice != m_slice) {
    m_slice = slice;
    m_sliceStart = m_points.size();
    m_first = m_low = m_high = m_last = point;
    m_count = 1;
    m_lowAt = m_highAt = 0;
    m_points.push_back(point);
    return;
  }
  if (point.Y < m_low.Y) m_low = point, m_lowAt = m_count;
  if (point.Y > m_high.Y) m_high = point, m_highAt = m_count;
  m_last = point;
  const long long lastAt = m_count++;
  // The slice's points again: the first, the lowest and highest in their order, the last.
  m_points.resize(m_sliceStart);
  m_points.push_back(m_first);
  const bool lowFirst = m_lowAt < m_highAt;
  for (const auto& [p, when] : {lowFirst ? std::pair{m_low, m_lowAt} : std::pair{m_high, m_highAt},
                                lowFirst ? std::pair{m_high, m_highAt} : std::pair{m_low, m_lowAt}})
    if (when > 0 && when < lastAt) m_points.push_back(p);
  m_points.push_back(m_last);
}

long long TMoviePlan::Centiseconds(long long step, std::optional<long long> held) const {
  const double hold = held && step > *held ? Hold : 0;
  return std::llround((static_cast<double>(step) * Dt / Speed + hold) * 100);
}

std::vector<long long> TMoviePlan::Delays(std::optional<long long> held) const {
  std::vector<long long> delays;
  const std::size_t frames = Frames();
  for (std::size_t i = 0; i < frames; ++i) {
    const long long next = i + 1 < frames ? FrameStep(i + 1) : Steps + 1;
    delays.push_back(Centiseconds(next, held) - Centiseconds(FrameStep(i), held));
  }
  return delays;
}

long long TMoviePlan::HeldStep(long long step) const {
  const long long filmed = (std::max(step, 0LL) + Every - 1) / Every * Every;
  return std::min(filmed, FrameStep(Frames() - 1));
}

TMoviePlan MoviePlan(const TExperiment& experiment, long long every, double speed, double hold) {
  TMoviePlan plan{std::max(experiment.Steps, 0LL), experiment.Dt, 1, speed > 0 ? speed : 1, hold};
  if (every > 0) {
    plan.Every = every;
    plan.Count = static_cast<std::size_t>(plan.Steps / plan.Every) + 1;
  } else {
    // As often as the frame rate allows, and no more frames than the most.
    const double apart = std::ceil(MovieFrameSeconds * plan.Speed / plan.Dt);
    plan.Every = std::max({1LL, std::isfinite(apart) ? static_cast<long long>(apart) : 1LL,
                           (plan.Steps + MovieMostFrames) / MovieMostFrames});
    plan.Count = static_cast<std::size_t>(plan.Steps / plan.Every) + 1;
    const long long last = plan.FrameStep(plan.Count - 1);
    if (plan.Count > 1 && 2 * (plan.Steps + 1 - last) < plan.Every) --plan.Count;
  }
  return plan;
}

namespace {

// Whether a ball is at the lowest point: past its depth, or in a swing past its place.
bool AtBottom(const TMass& mass, const TScenario& scenario) {
  return scenario.Swing ? mass.X > scenario.Track.LowestX() : mass.Y >= LowestDepth;
}

}  // namespace

TMovieRun::TMovieRun(const TExperiment& experiment)
    : m_arcs(experiment.Tracks.size()),
      m_dt(experiment.Dt),
      m_fastest(experiment.Scenario.Swing || experiment.Tracks.size() < 2
                    ? std::nullopt
                    : FastestPath(experiment)) {
  if (experiment.Tracks.size() > 1) {
    const auto cycloid = std::find(experiment.Tracks.begin(), experiment.Tracks.end(), TTrack{});
    if (cycloid != experiment.Tracks.end())
      m_cycloidRow = static_cast<std::size_t>(cycloid - experiment.Tracks.begin());
  }
  // The chart's time axis: until a little after the theory's last arrival, within the run; a
  // swing's is the whole run.
  const double run = static_cast<double>(experiment.Steps) * experiment.Dt;
  double latest = 0;
  for (const TTrack& track : experiment.Tracks) {
    for (const double start : experiment.Scenario.Starts) {
      const double time =
          TimeToBottom(track, start, experiment.Scenario.Gravity, experiment.Rate());
      if (std::isfinite(time)) latest = std::max(latest, time);
    }
  }
  m_chartTime = latest > 0 && !experiment.Scenario.Swing ? std::min(run, latest * 1.25) : run;
  if (!(m_chartTime > 0)) m_chartTime = 1;
  // Each curve kept for its chart's width: however long the run, a frame draws as much.
  const TMovieFrame layout = MovieLayout(experiment);
  for (std::size_t row = 0; row < m_arcs.size() && row < layout.Charts.size(); ++row) {
    const int columns = static_cast<int>(std::ceil(layout.Charts[row].Width));
    for (TMovieArc& arc : m_arcs[row])
      arc.Points = TThinnedCurve(m_chartTime, columns);
  }
}

void TMovieRun::Observe(long long step, std::span<const TBallSet* const> sets) {
  // Arc lengths along each track until each ball first reaches the lowest point; in a swing all
  // the way, below zero on the arch's far half, with every pass.
  for (std::size_t row = 0; row < sets.size() && row < m_arcs.size(); ++row) {
    const TScenario& scenario = sets[row]->Scenario();
    const auto masses = sets[row]->Masses();
    for (std::size_t i = 0; i < masses.size() && i < 4; ++i) {
      TMovieArc& arc = m_arcs[row][i];
      if (arc.Arrival && !scenario.Swing) continue;
      // A point every thousandth of the chart's time, and each arrival or pass itself: however
      // many steps, the curve drawn on each frame stays short.
      const double time = static_cast<double>(step) * m_dt;
      const bool far = AtBottom(masses[i], scenario);
      const bool passed = scenario.Swing ? step > 0 && far != arc.Far : far;
      const std::vector<TFigurePoint>& points = arc.Points.Points();
      if (passed || points.empty() || time >= points.back().X + m_chartTime / 1000) {
        const double along = ArcLength(scenario.Track, std::min(masses[i].Y, LowestDepth));
        arc.Points.Add({time, scenario.Swing && far ? -along : along});
      }
      arc.Far = far;
      if (!passed) continue;
      if (!arc.Arrival) arc.Arrival = time;
      if (scenario.Swing) {
        if (arc.LatestPass) arc.HalfPeriod = time - *arc.LatestPass;
        arc.LatestPass = time;
      }
    }
  }
  // The moment the lesson is about: the first ball at the lowest point, or in a race the last
  // of the cycloid's.
  if (m_arrived) return;
  bool arrived = false;
  if (m_cycloidRow && *m_cycloidRow < sets.size()) {
    const auto masses = sets[*m_cycloidRow]->Masses();
    for (std::size_t i = 0; i < masses.size() && i < m_cycloidArrived.size(); ++i)
      m_cycloidArrived[i] =
          m_cycloidArrived[i] || AtBottom(masses[i], sets[*m_cycloidRow]->Scenario());
    arrived = std::all_of(m_cycloidArrived.begin(), m_cycloidArrived.end(),
                          [](bool down) { return down; });
  } else {
    for (const TBallSet* set : sets)
      for (const TMass& m : set->Masses())
        arrived = arrived || AtBottom(m, set->Scenario());
  }
  if (arrived) m_arrived = step;
}

bool TFigureBox::Contains(const TFigureBox& box) const {
  constexpr double Slack = 1e-6;
  return box.X >= X - Slack && box.Y >= Y - Slack && box.Right() <= Right() + Slack &&
         box.Bottom() <= Bottom() + Slack;
}

bool TFigureBox::Meets(const TFigureBox& box) const {
  const double across = std::min(Right(), box.Right()) - std::max(X, box.X);
  const double down = std::min(Bottom(), box.Bottom()) - std::max(Y, box.Y);
  return across > 0 && down > 0 && across * down >= 1;
}

double TextWidth(std::string_view text, double size, bool bold) {
  // Characters, not bytes: UTF-8's continuation bytes do not count.
  double longest = 0, line = 0;
  for (const char c : text) {
    if (c == '\n') {
      line = 0;
      continue;
    }
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    const std::string_view narrow = "iltfrIJ.,:;!'|()[]";
    line += c == ' '                                       ? 0.32
            : narrow.find(c) != std::string_view::npos     ? 0.4
            : c == 'm' || c == 'w' || c == 'M' || c == 'W' ? 0.95
            : c >= 'A' && c <= 'Z'                         ? 0.74
            : c >= '0' && c <= '9'                         ? 0.64
                                                           : 0.62;
    longest = std::max(longest, line);
  }
  return longest * size * (bold ? MovieBoldWidth : 1);
}

namespace {

std::string Printed(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// A time as the clock and the lists show it: "2.10" ("2,10").
std::string Fixed2(double value, const TWords& words) {
  return LocalNumber(Printed("%.2f", value), words);
}

std::string Shortest(double value, const TWords& words) {
  return LocalNumber(ShortestText(value), words);
}

std::string ClockText(double time, const TWords& words) {
  return "t = " + Fixed2(time, words) + " s";
}

std::string TrackName(const TTrack& track, const TWords& words) {
  return words.Tracks.at(static_cast<std::size_t>(track.Shape));
}

TFigureColour Hex(TColor colour) {
  return Printed("#%02x%02x%02x", RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// A line of `size` text `lines` high.
double Lines(int lines, double size) { return lines * MovieLineSpacing * size; }

// A point of a track's scene (pixels of the scene's picture) in the frame.
TFigurePoint InFrame(const TFigureBox& place, const TSceneGeometry& g, double column, double row) {
  const double scale = place.Width / g.ClientWidth;
  return {place.X + column * scale, place.Y + row * scale};
}

// Where a track's labels go in its scene: each box holds its longest text and meets no other.
struct TSceneLabels {
  TFigurePoint Lowest;
  TFigureBox Name, LowestLabel, Arrivals;
  bool NameBelow = false;  ///< the name at the foot of the scene
};

TSceneLabels SceneLabels(const TExperiment& experiment, const TFigureBox& place,
                         const TTrack& track, double text, const TWords& words, bool nameBelow) {
  const bool swing = experiment.Scenario.Swing;
  const TSceneGeometry& g = SceneGeometry(swing);
  const double total = static_cast<double>(experiment.Steps) * experiment.Dt;
  double listWidth = TextWidth(swing ? words.HalfPeriodHead : words.ArrivedHead, text);
  for (std::size_t i = 0; i < 4; ++i) {
    listWidth = std::max(
        listWidth,
        TextWidth(BallName(i, words) + " " + Fixed2(std::max(total, 10.0), words) + " s", text));
  }
  const double listHeight = Lines(5, text);
  TSceneLabels labels;
  labels.Lowest =
      InFrame(place, g, g.Column(track.X(std::nextafter(LowestDepth, 0))), g.Row(LowestDepth));
  // Left of the arrow up to the lowest point, away from the balls that fly off to the right.
  const double lowestWidth = TextWidth(words.LowestPointShort, text);
  labels.LowestLabel = {labels.Lowest.X - 0.3 * text - lowestWidth, labels.Lowest.Y + text / 3,
                        lowestWidth, Lines(1, text)};
  const double nameWidth = TextWidth(TrackName(track, words), text * 1.2, true);
  const double scale = place.Width / g.ClientWidth;
  if (swing) {
    // A swing's arch rises at both sides: its name over the middle, and under the lowest
    // point, which the balls leave empty, the half-periods.
    labels.Name = {labels.Lowest.X - nameWidth / 2, place.Y + 0.15 * text, nameWidth,
                   Lines(1, text * 1.2)};
    const double top = labels.LowestLabel.Bottom() + 0.2 * text;
    labels.Arrivals = {place.X + 0.4 * text, top, std::min(listWidth, place.Width - 0.8 * text),
                       std::min(listHeight, place.Bottom() - top)};
  } else {
    // The name right of the track's start; the arrivals in the empty top right, inside the
    // wall and clear of the name, above the lowest point. Where the two do not fit side by side
    // (a narrow column, long words), the name goes to the foot of the scene's left, under the
    // track and over the floor, where no ball goes.
    const TFigurePoint start = InFrame(place, g, g.Column(0), g.Row(0));
    const double clear = start.X + BallRadius * g.Scale * scale + 0.5 * text;
    labels.Name = {clear, place.Y + 0.15 * text, nameWidth, Lines(1, text * 1.2)};
    const double right = InFrame(place, g, WallColumn(g), 0).X - 0.4 * text;
    double after = labels.Name.Right() + 0.4 * text;
    if (nameBelow || right - listWidth < after) {
      labels.NameBelow = true;
      const double floor = InFrame(place, g, 0, FloorRow(g)).Y;
      labels.Name = {place.X + 0.4 * text, floor - 0.3 * text - labels.Name.Height,
                     std::min(nameWidth, labels.Lowest.X - place.X - 0.8 * text),
                     labels.Name.Height};
      after = clear;
    }
    const double left = std::max(right - listWidth, after);
    const double top = place.Y + 0.3 * text;
    labels.Arrivals = {left, top, right - left,
                       std::min(top + listHeight, labels.Lowest.Y - 0.5 * text) - top};
  }
  return labels;
}

// Every scene's labels: their names all at the top, or all at the foot where one does not fit at
// the top.
std::vector<TSceneLabels> AllSceneLabels(const TExperiment& experiment, const TMovieFrame& frame,
                                         const TWords& words) {
  std::vector<TSceneLabels> all;
  for (const bool below : {false, true}) {
    all.clear();
    bool moved = false;
    for (std::size_t row = 0; row < frame.Scenes.size() && row < experiment.Tracks.size(); ++row) {
      all.push_back(SceneLabels(experiment, frame.Scenes[row], experiment.Tracks[row], frame.Text,
                                words, below));
      moved = moved || all.back().NameBelow;
    }
    if (!moved || below) break;
  }
  return all;
}

// The frame's boxes: the header, the scenes and charts, the footer.
TMovieFrame Boxes(const TExperiment& experiment) {
  TMovieFrame frame;
  const std::size_t rows = experiment.Tracks.size();
  const TSceneGeometry& g = SceneGeometry(experiment.Scenario.Swing);
  const double width = frame.Width, height = frame.Height;
  frame.Text = std::ceil(height * MovieTextShare);
  frame.Clock = std::ceil(height * MovieClockShare);
  frame.Header = {0, 0, width, std::ceil(height * MovieHeaderShare)};
  const double aspect = static_cast<double>(g.ClientWidth) / g.ClientHeight;
  const double top = frame.Header.Bottom();
  if (rows <= 1) {
    // The scene as high as the frame leaves, its chart beside it.
    const double sceneHeight = height - top;
    frame.Scenes.push_back({0, top, sceneHeight * aspect, sceneHeight});
    frame.Charts.push_back({sceneHeight * aspect, top, width - sceneHeight * aspect, sceneHeight});
  } else {
    // Side by side: each track's scene over its chart, a line across the foot.
    const double foot = std::ceil(height * MovieFooterShare);
    frame.Footer = {0, height - foot, width, foot};
    const double body = frame.Footer.Y - top;
    const double column = width / static_cast<double>(rows);
    const double sceneHeight = std::min(body * 0.56, column / aspect);
    for (std::size_t row = 0; row < rows; ++row) {
      const double left = column * static_cast<double>(row);
      frame.Scenes.push_back(
          {left + (column - sceneHeight * aspect) / 2, top, sceneHeight * aspect, sceneHeight});
      frame.Charts.push_back({left, top + sceneHeight, column, frame.Footer.Y - top - sceneHeight});
    }
  }
  return frame;
}

// The clock's box and the set-up's: the clock as wide as the run's last moment takes.
std::pair<TFigureBox, TFigureBox> HeaderBoxes(const TMovieFrame& frame,
                                              const TExperiment& experiment, const TWords& words) {
  const double margin = frame.Text * 0.6;
  const double total = static_cast<double>(experiment.Steps) * experiment.Dt;
  const double clockWidth = std::max(TextWidth(ClockText(0, words), frame.Clock, true),
                                     TextWidth(ClockText(total, words), frame.Clock, true));
  const TFigureBox clock{margin, 0, clockWidth, frame.Header.Height};
  const double left = clock.Right() + 2 * margin;
  return {clock, {left, 0, frame.Width - margin - left, frame.Header.Height}};
}

TFigureText Text(std::string name, std::string text, TFigureBox box, double size,
                 TFigureAlign align = TFigureAlign::Left, bool middle = false, bool bold = false) {
  TFigureText figure;
  figure.Name = std::move(name);
  figure.Text = std::move(text);
  figure.Box = box;
  figure.Size = size;
  figure.Bold = bold;
  figure.Align = align;
  figure.Middle = middle;
  return figure;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines)
    out += (out.empty() ? "" : "\n") + line;
  return out;
}

// A tick's label: up to six significant digits, in the language's decimal mark.
std::string TickLabel(double value, const TWords& words) {
  return LocalNumber(Printed("%.6g", value), words);
}

// One track's chart: a white panel with a grid, ticks and their labels, the axes' titles, each
// ball's curve with its marks, and a dot where each reached the lowest point.
void Chart(TMovieFrame& frame, std::size_t row, const TMovieArcs& arcs, double chartTime,
           const TWords& words) {
  const TFigureBox c = frame.Charts.at(row);
  const double em = frame.Text;
  const std::string name = "chart " + std::to_string(row + 1);
  double highest = 0, lowest = 0;
  for (const TMovieArc& arc : arcs) {
    for (const TFigurePoint& p : arc.Points.Points()) {
      highest = std::max(highest, p.Y);
      lowest = std::min(lowest, p.Y);
    }
  }
  const TFigureRange across{0, chartTime};
  const TFigureRange values{lowest * 1.05, highest > 0 ? highest * 1.05 : 1};
  const double line = Lines(1, em);
  const double bottom = c.Bottom() - (0.3 * em + line + 0.1 * em + line + 0.3 * em);
  const double top = c.Y + 0.8 * em;
  const int valueCount = std::clamp(static_cast<int>((bottom - top) / (1.5 * em)), 1, 8);
  const std::vector<double> valueTicks = Ticks(values, valueCount);
  double labelWidth = 0;
  for (const double v : valueTicks)
    labelWidth = std::max(labelWidth, TextWidth(TickLabel(v, words), em));
  const double left = c.X + 0.5 * em + line + 0.3 * em + labelWidth + 0.3 * em;
  // Room on the right for half the widest time label.
  const auto timeTicksFor = [&](double right) {
    return Ticks(across, std::clamp(static_cast<int>((right - left) / (2.5 * em)), 1, 10));
  };
  double right = c.Right() - 1.2 * em;
  double widest = 0;
  for (const double t : timeTicksFor(right))
    widest = std::max(widest, TextWidth(TickLabel(t, words), em));
  right = std::min(right, c.Right() - widest / 2 - 0.4 * em);
  const std::vector<double> timeTicks = timeTicksFor(right);
  const TFigureBox panel{left, top, right - left, bottom - top};
  const auto x = [&](double t) {
    return panel.X + (t - across.Low) / (across.High - across.Low) * panel.Width;
  };
  const auto y = [&](double v) {
    return panel.Bottom() - (v - values.Low) / (values.High - values.Low) * panel.Height;
  };
  frame.Rects.push_back({panel, "#ffffff", 1, 0});
  // The grid and the ticks' labels, each clear of those placed before it.
  std::vector<TFigureBox> placed;
  const auto place = [&](const TFigureBox& box) {
    if (!c.Contains(box) || std::any_of(placed.begin(), placed.end(),
                                        [&](const TFigureBox& p) { return p.Meets(box); }))
      return false;
    placed.push_back(box);
    return true;
  };
  for (const double v : valueTicks) {
    frame.Paths.push_back({{{panel.X, y(v)}, {panel.Right(), y(v)}}, 1, "#d0d0d0"});
    const std::string label = TickLabel(v, words);
    const double w = TextWidth(label, em);
    const TFigureBox box{panel.X - 0.4 * em - w, y(v) - line / 2, w, line};
    // With a little air between one and the next.
    if (place({box.X, box.Y - 0.1 * em, box.Width, box.Height + 0.2 * em}))
      frame.Texts.push_back(Text(name + " tick", label, box, em, TFigureAlign::Right, true));
  }
  for (const double t : timeTicks) {
    frame.Paths.push_back({{{x(t), panel.Y}, {x(t), panel.Bottom()}}, 1, "#d0d0d0"});
    const std::string label = TickLabel(t, words);
    const double w = TextWidth(label, em);
    const TFigureBox box{x(t) - w / 2, panel.Bottom() + 0.3 * em, w, line};
    if (place({box.X - 0.25 * em, box.Y, box.Width + 0.5 * em, box.Height}))
      frame.Texts.push_back(Text(name + " tick", label, box, em, TFigureAlign::Centre));
  }
  // The titles: the time under its labels, the arc length turned on its side, as long a one
  // as fits.
  frame.Texts.push_back(Text(name + " time axis", words.TimeAxis,
                             {panel.X, panel.Bottom() + 0.4 * em + line, panel.Width, line}, em,
                             TFigureAlign::Centre));
  std::string title = "m";
  for (const char* candidate : {words.ArcLengthAxis, words.ArcLengthShortAxis}) {
    if (TextWidth(candidate, em) <= panel.Height) {
      title = candidate;
      break;
    }
  }
  TFigureText upward =
      Text(name + " arc length axis", title, {c.X + 0.5 * em, panel.Y, line, panel.Height}, em,
           TFigureAlign::Centre, true);
  upward.Upward = true;
  frame.Texts.push_back(upward);
  // Each ball's curve once it is one (a single point's dot, at the panel's edge, would cover the
  // value axis's labels), with its marks where the charts put theirs.
  const double lineWidth = std::max(2.0, em / 5.5);
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    std::vector<TFigurePoint> shown;
    for (const TFigurePoint& p : arcs[i].Points.Points())
      if (p.X <= chartTime) shown.push_back({x(p.X), y(p.Y)});
    if (shown.size() < 2) continue;
    frame.ChartPoints += shown.size();
    // Yellow on white needs an outline.
    if (BallColors[i] == clYellow) frame.Paths.push_back({shown, lineWidth * 2, "#000000"});
    frame.Paths.push_back({shown, lineWidth * 1.4, Hex(BallColors[i])});
    std::size_t k = 0;
    for (const double at : MarkPlaces({panel.X, panel.X + panel.Width}, i)) {
      if (at < shown.front().X || at > shown.back().X) continue;
      while (k + 1 < shown.size() && shown[k + 1].X <= at)
        ++k;
      frame.Marks.push_back({shown[k], BallMarks[i], 0.6 * em, Hex(BallColors[i])});
    }
  }
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    if (!arcs[i].Arrival || *arcs[i].Arrival > chartTime) continue;
    frame.Marks.push_back(
        {{x(*arcs[i].Arrival), y(0)}, TBallMark::Circle, 0.8 * em, Hex(BallColors[i])});
  }
}

}  // namespace

TMovieFrame MovieLayout(const TExperiment& experiment, const TWords& words) {
  TMovieFrame frame = Boxes(experiment);
  const auto [clock, setUp] = HeaderBoxes(frame, experiment, words);
  frame.Texts.push_back(Text("clock", "", clock, frame.Clock, TFigureAlign::Left, true, true));
  frame.Texts.push_back(Text("set-up", "", setUp, frame.Text, TFigureAlign::Right, true));
  const std::vector<TSceneLabels> all = AllSceneLabels(experiment, frame, words);
  for (std::size_t row = 0; row < all.size(); ++row) {
    const TSceneLabels& labels = all[row];
    const std::string scene = "scene " + std::to_string(row + 1);
    frame.Texts.push_back(Text(scene + " name", "", labels.Name, frame.Text * 1.2));
    frame.Texts.push_back(Text(scene + " lowest point", "", labels.LowestLabel, frame.Text));
    frame.Texts.push_back(Text(scene + " arrivals", "", labels.Arrivals, frame.Text));
  }
  if (!frame.Footer.IsEmpty())
    frame.Texts.push_back(Text("footer", "", frame.Footer, frame.Text, TFigureAlign::Centre, true));
  return frame;
}

TMovieFrame MovieFrame(const TExperiment& experiment, const TMoviePlan& plan, const TMovieRun& run,
                       long long step, const TWords& words) {
  TMovieFrame frame = Boxes(experiment);
  frame.Step = step;
  frame.Time = static_cast<double>(step) * experiment.Dt;
  const double text = frame.Text;
  // The clock, large enough for the back of a classroom; beside it the set-up and the speed.
  const auto [clock, setUp] = HeaderBoxes(frame, experiment, words);
  frame.Texts.push_back(Text("clock", ClockText(frame.Time, words), clock, frame.Clock,
                             TFigureAlign::Left, true, true));
  std::string starts;
  for (const double start : experiment.Scenario.Starts)
    starts += (starts.empty() ? "" : std::string(words.NumberSeparator)) + Shortest(start, words);
  const std::string speed =
      plan.Speed == 1 ? std::string(words.RealSpeed)
                      : Printed(words.TimesRealSpeed, Shortest(plan.Speed, words).c_str());
  frame.Texts.push_back(
      Text("set-up",
           Printed(words.MovieReleased, starts.c_str()) + "\n" +
               Printed(words.MoviePhysics, experiment.DampingText(words).c_str(),
                       Shortest(experiment.Scenario.Gravity, words).c_str(), speed.c_str()),
           setUp, text, TFigureAlign::Right, true));

  const bool swing = experiment.Scenario.Swing;
  const TSceneGeometry& g = SceneGeometry(swing);
  const std::vector<TMovieArcs>& arcs = run.Arcs();
  const std::vector<TSceneLabels> all = AllSceneLabels(experiment, frame, words);
  for (std::size_t row = 0; row < all.size() && row < arcs.size(); ++row) {
    const TFigureBox place = frame.Scenes[row];
    const TTrack& track = experiment.Tracks[row];
    const TSceneLabels& labels = all[row];
    const std::string scene = "scene " + std::to_string(row + 1);
    // The floor and the wall the balls land on and bounce off; a swing holds its balls on the
    // arch.
    if (!swing) {
      frame.Paths.push_back(
          {{InFrame(place, g, 0, FloorRow(g)), InFrame(place, g, WallColumn(g), FloorRow(g)),
            InFrame(place, g, WallColumn(g), WallTopRow(g))},
           3,
           "#000000"});
    }
    // An arrow up to the lowest point, and its name.
    const TFigurePoint lowest = labels.Lowest;
    const double unit = text / 3;
    frame.Paths.push_back({{{lowest.X, lowest.Y + unit}, {lowest.X, lowest.Y + 3 * unit}}, 3});
    frame.Paths.push_back({{{lowest.X - 0.6 * unit, lowest.Y + 1.6 * unit},
                            {lowest.X, lowest.Y + unit},
                            {lowest.X + 0.6 * unit, lowest.Y + 1.6 * unit}},
                           3});
    frame.Texts.push_back(Text(scene + " lowest point", words.LowestPointShort, labels.LowestLabel,
                               text, TFigureAlign::Right));
    frame.Texts.push_back(Text(scene + " name", TrackName(track, words), labels.Name, text * 1.2,
                               TFigureAlign::Left, false, true));
    // Each arrival; in a swing, each ball's latest time between two passes.
    std::vector<std::string> lines{swing ? words.HalfPeriodHead : words.ArrivedHead};
    for (std::size_t i = 0; i < arcs[row].size(); ++i) {
      const std::optional<double>& time = swing ? arcs[row][i].HalfPeriod : arcs[row][i].Arrival;
      if (time) lines.push_back(BallName(i, words) + " " + Fixed2(*time, words) + " s");
    }
    if (lines.size() > 1)
      frame.Texts.push_back(Text(scene + " arrivals", Joined(lines), labels.Arrivals, text));
    Chart(frame, row, arcs[row], run.ChartTime(), words);
  }

  // In a race from the top, once every ball from there is down: which path was fastest, with
  // the arrivals the scenes list, so that the foot and the columns read the same figures.
  const std::optional<long long> arrived = run.Arrived();
  const bool held = arrived && run.CycloidRow() && *run.CycloidRow() < frame.Scenes.size() &&
                    step == (*arrived + plan.Every - 1) / plan.Every * plan.Every;
  if (held) {
    // The frame in which the cycloid's balls have all arrived: its column outlined, and across
    // the foot in words, at the last of their arrivals, which its scene lists.
    const std::size_t row = *run.CycloidRow();
    std::optional<double> last;
    for (const TMovieArc& arc : arcs[row])
      if (arc.Arrival) last = std::max(last.value_or(*arc.Arrival), *arc.Arrival);
    const TFigureBox& s = frame.Scenes[row];
    const TFigureBox& c = frame.Charts[row];
    const double x0 = std::min(s.X, c.X), y0 = std::min(s.Y, c.Y);
    const double x1 = std::max(s.Right(), c.Right()), y1 = std::max(s.Bottom(), c.Bottom());
    frame.Outline = TFigureRect{{x0 + 3, y0 + 3, x1 - x0 - 6, y1 - y0 - 6}, "", 6, 8};
    frame.Texts.push_back(
        Text("footer", Printed(words.ArriveTogether, Fixed2(*last, words).c_str()), frame.Footer,
             std::ceil(frame.Height * 0.04), TFigureAlign::Centre, true, true));
  } else if (run.Fastest() && !frame.Footer.IsEmpty()) {
    const auto& depths = experiment.Scenario.Starts;
    const auto top = std::find(depths.begin(), depths.end(), run.Fastest()->Depth);
    if (top != depths.end()) {
      const auto ball = static_cast<std::size_t>(top - depths.begin());
      TFastestPath race{run.Fastest()->Depth, {}};
      bool down = true;
      for (std::size_t row = 0; row < arcs.size(); ++row) {
        const std::optional<double>& arrival = arcs[row][ball].Arrival;
        if (!arrival) {
          down = false;
          break;
        }
        race.Times.emplace_back(experiment.Tracks[row], *arrival);
      }
      if (down) {
        std::stable_sort(race.Times.begin(), race.Times.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        // Broken into lines at spaces by the estimate, as many as the foot holds.
        const TFigureBox box{frame.Footer.X + text * 0.6, frame.Footer.Y,
                             frame.Footer.Width - text * 1.2, frame.Footer.Height};
        std::vector<std::string> lines;
        std::string said = FastestPathText(race, words, 2), word;
        std::size_t from = 0;
        while (from <= said.size()) {
          const std::size_t space = std::min(said.find(' ', from), said.size());
          word = said.substr(from, space - from);
          if (!lines.empty() && TextWidth(lines.back() + " " + word, text, true) <= box.Width)
            lines.back() += " " + word;
          else
            lines.push_back(word);
          from = space + 1;
        }
        frame.Texts.push_back(
            Text("footer", Joined(lines), box, text, TFigureAlign::Centre, true, true));
      }
    }
  }
  return frame;
}

namespace {

void Number(std::string& out, double value) { JsonNumber(out, value); }

void Point(std::string& out, const TFigurePoint& p) { JsonPair(out, p.X, p.Y); }

void Box(std::string& out, const TFigureBox& b) {
  out += '[';
  Number(out, b.X);
  out += ',';
  Number(out, b.Y);
  out += ',';
  Number(out, b.Width);
  out += ',';
  Number(out, b.Height);
  out += ']';
}

void String(std::string& out, std::string_view text) { JsonText(out, text); }

template <typename T, typename F>
void List(std::string& out, const std::vector<T>& items, F&& write) {
  JsonList(out, items, write);
}

void Rect(std::string& out, const TFigureRect& r) {
  out += "{\"box\":";
  Box(out, r.Box);
  out += ",\"fill\":";
  String(out, r.Fill);
  out += ",\"width\":";
  Number(out, r.Width);
  out += ",\"radius\":";
  Number(out, r.Radius);
  out += '}';
}

}  // namespace

std::vector<long long> GifDelayParts(long long centiseconds) {
  std::vector<long long> parts;
  for (; centiseconds > 0; centiseconds -= GifLongestDelay)
    parts.push_back(std::min(centiseconds, GifLongestDelay));
  return parts;
}

std::string MoviePlanJson(const TMoviePlan& plan) {
  std::string out = "{\"width\":";
  Number(out, MovieFrameWidth);
  out += ",\"height\":";
  Number(out, MovieFrameHeight);
  out += ",\"every\":";
  Number(out, static_cast<double>(plan.Every));
  out += ",\"frames\":";
  Number(out, static_cast<double>(plan.Frames()));
  out += ",\"speed\":";
  Number(out, plan.Speed);
  out += ",\"hold\":";
  Number(out, plan.Hold);
  const std::vector<long long> delays = plan.Delays(std::nullopt);
  const auto write = [&](long long delay) { Number(out, static_cast<double>(delay)); };
  out += ",\"delays\":";
  List(out, delays, write);
  // Each frame's delay in the parts a GIF holds.
  out += ",\"parts\":";
  List(out, delays, [&](long long delay) { JsonList(out, GifDelayParts(delay), write); });
  return out + '}';
}

std::string MovieFrameJson(const TMovieFrame& frame) {
  std::string out = "{\"width\":";
  Number(out, frame.Width);
  out += ",\"height\":";
  Number(out, frame.Height);
  out += ",\"step\":";
  Number(out, static_cast<double>(frame.Step));
  out += ",\"time\":";
  Number(out, frame.Time);
  out += ",\"text\":";
  Number(out, frame.Text);
  out += ",\"clock\":";
  Number(out, frame.Clock);
  out += ",\"lineSpacing\":";
  Number(out, MovieLineSpacing);
  out += ",\"header\":";
  Box(out, frame.Header);
  out += ",\"footer\":";
  Box(out, frame.Footer);
  out += ",\"scenes\":";
  List(out, frame.Scenes, [&](const TFigureBox& b) { Box(out, b); });
  out += ",\"charts\":";
  List(out, frame.Charts, [&](const TFigureBox& b) { Box(out, b); });
  out += ",\"rects\":";
  List(out, frame.Rects, [&](const TFigureRect& r) { Rect(out, r); });
  out += ",\"paths\":";
  List(out, frame.Paths, [&](const TFigurePath& p) {
    out += "{\"points\":";
    List(out, p.Points, [&](const TFigurePoint& point) { Point(out, point); });
    out += ",\"width\":";
    Number(out, p.Width);
    out += ",\"colour\":";
    String(out, p.Colour);
    out += '}';
  });
  out += ",\"marks\":";
  List(out, frame.Marks, [&](const TFigureMark& m) {
    out += "{\"at\":";
    Point(out, m.At);
    out += ",\"mark\":";
    String(out, MarkName(m.Mark));
    out += ",\"size\":";
    Number(out, m.Size);
    out += ",\"colour\":";
    String(out, m.Colour);
    out += '}';
  });
  out += ",\"texts\":";
  List(out, frame.Texts, [&](const TFigureText& t) {
    out += "{\"name\":";
    String(out, t.Name);
    out += ",\"text\":";
    String(out, t.Text);
    out += ",\"box\":";
    Box(out, t.Box);
    out += ",\"size\":";
    Number(out, t.Size);
    out += ",\"bold\":";
    out += t.Bold ? "true" : "false";
    out += ",\"align\":";
    String(out, t.Align == TFigureAlign::Left    ? "left"
                : t.Align == TFigureAlign::Right ? "right"
                                                 : "center");
    out += ",\"middle\":";
    out += t.Middle ? "true" : "false";
    out += ",\"upward\":";
    out += t.Upward ? "true" : "false";
    out += '}';
  });
  out += ",\"outline\":";
  if (frame.Outline) {
    Rect(out, *frame.Outline);
  } else {
    out += "null";
  }
  return out + '}';
}

}  // namespace cycloid
