// The words the experiment's charts, tables, movies and messages share, wherever they are drawn
// or shown, one table per language: English, which the tool speaks, and German, which the lab
// speaks as well.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace cycloid {

/// One language's words. Texts with printf conversions take the arguments their comments give.
struct TWords {
  std::string_view Code;  ///< the language's tag: "en", "de"
  char DecimalMark;       ///< between a number's whole part and its fraction
  /// Between an interval's ends and between the items of a list of numbers: ", ", or "; " where
  /// the comma marks decimals.
  std::string_view NumberSeparator;

  /// The balls' colours' names, in the balls' order.
  std::array<const char*, 4> BallColours;
  /// The tracks' names as a reader reads them, in the order of the tracks' shapes (cycloid,
  /// circle, incline); the tool's option and the lab's link take the English names.
  std::array<const char*, 3> Tracks;

  // Axis titles.
  const char* TimeAxis;
  const char* ArcLengthAxis;
  const char* DepthAxis;
  const char* DescentAxis;
  const char* AmplitudeAxis;
  const char* ReleaseDepthAxis;
  /// The sweep's lower panel: each time against the undamped cycloid's, pi sqrt(r / g).
  const char* RelativeAxis;
  /// Against the swing's angle: its axis, the lower panel's time over the small-swing time, and
  /// the key of the pendulum table's points.
  const char* SwingAngleAxis;
  const char* SmallSwingAxis;
  const char* PendulumTableKey;

  /// The fastest path: the start depth, the fastest track, its time and the others (each
  /// FastestOther: a track, its time), joined by commas.
  const char* Fastest;
  const char* FastestOther;

  // A lesson movie's frame: under the clock the set-up (the start depths; the damping, the
  // gravity and the speed), the speed itself, a short axis title, the lowest point's label, the
  // heads of a scene's lists, and the line at the foot when the cycloid's balls are all down.
  const char* MovieReleased;
  const char* MoviePhysics;
  const char* RealSpeed;
  const char* TimesRealSpeed;
  const char* ArcLengthShortAxis;
  const char* LowestPointShort;
  const char* ArrivedHead;
  const char* HalfPeriodHead;
  const char* ArriveTogether;

  // The damping.
  const char* NoDamping;
  const char* DampingRate;        ///< rate (1/s), its factor per step
  const char* DampingFactor;      ///< factor per step, its rate (1/s)
  const char* DampingFactorOnly;  ///< factor per step

  // Why the theory has no arrival, or the run none.
  const char* NoGravity;
  const char* GravityTooSmall;  ///< gravity (m/s^2)
  const char* DampingTooStrong;
  const char* Within;        ///< steps, step (s), their time (s); begins with a blank
  const char* NoTime;        ///< after Within: a step of no time
  const char* InTheory;      ///< after Within, before a NoTheory reason
  const char* FirstArrival;  ///< after Within: the theory's first arrival (s)

  // What a setting takes: " to " between a whole number range's ends, and the words for the
  // settings the lab reads, by name, where they differ from the settings' own (English) ones.
  std::string_view To;
  std::array<std::pair<std::string_view, std::string_view>, 8> Takes;
  const char* StartTakes;  ///< one start depth: followed by the interval

  // The lab's link read: a setting named, what it takes, the value given.
  const char* LinkBoth;     ///< the two settings that exclude each other
  const char* LinkUnknown;  ///< the key
  const char* LinkRefused;  ///< the key, what it takes, the value; then one of:
  const char* LinkOtherUsed;
  const char* LinkDefaultUsed;
  const char* LinkBrowserLanguage;  ///< where a language refused leaves the browser's
  const char* LinkLeftOut;          ///< after a fault of a page's own key's value
  // A key or a value the lab does not read at all.
  const char* LinkTooLong;     ///< the key, the value, the most characters; then an ending
  const char* LinkControl;     ///< the key, the value; then an ending
  const char* LinkKeyTooLong;  ///< the key, the most characters
  const char* LinkKeyControl;  ///< the key
  const char* LinkBeyond;      ///< the keys given, the most read, those beyond, the first of those

  // A run's charts: their titles (the track named), the run's settings, the curves' names and
  // the legend's rows.
  const char* RunArcTitle;         ///< the track
  const char* RunDepthTitle;       ///< the track
  const char* WholeArch;           ///< a swing's track
  const char* RunSettings;         ///< step (s), the damping, gravity (m/s^2), steps
  const char* BallKey;             ///< a ball's name: its measured curve
  const char* TheoryKey;           ///< a ball's name: its theory's curve
  const char* BallFrom;            ///< a ball's name, its start depth (m)
  const char* BallFromArc;         ///< a ball's name, its start depth, its arc length (m)
  const char* AtTheBottom;         ///< after BallFrom: when it first got there (s)
  const char* NotAtTheBottom;      ///< after BallFrom
  const char* LowestPointKey;      ///< the lowest point's depth (m)
  const char* TheoryBottomKey;     ///< the theory's time to the bottom (s)
  const char* UndampedKey;         ///< after TheoryBottomKey: the undamped time (s)
  const char* TheoryDashed;        ///< every theory curve
  const char* TheoryDashedCosine;  ///< every theory curve, damped

  // The chart of a swing's times between passes.
  const char* PeriodTitle;
  const char* PeriodSettings;  ///< step (s), the damping, gravity (m/s^2)
  const char* PeriodAxis;
  const char* Simulated;       ///< a track's name: its measured times
  const char* PeriodRange;     ///< after Simulated: the shortest and the longest (s)
  const char* PeriodLonger;    ///< after PeriodRange: how much longer the longest is (%)
  const char* PendulumTheory;  ///< every theory curve
};

inline constexpr TWords EnglishWords{
    .Code = "en",
    .DecimalMark = '.',
    .NumberSeparator = ", ",
    .BallColours = {"navy", "red", "green", "yellow"},
    .Tracks = {"cycloid", "circle", "incline"},
    .TimeAxis = "time (s)",
    .ArcLengthAxis = "arc length from the lowest point (m)",
    .DepthAxis = "depth (m, downward)",
    .DescentAxis = "time to the bottom (s)",
    .AmplitudeAxis = "amplitude: arc length from the lowest point (m)",
    .ReleaseDepthAxis = "release depth (m)",
    .RelativeAxis = "relative to π√(r/g) (%)",
    .SwingAngleAxis = "swing angle from the vertical (°)",
    .SmallSwingAxis = "time ÷ small-swing time",
    .PendulumTableKey = "the pendulum's table",
    .Fastest = "From %s m the %s is the fastest path to the lowest point: %s s; %s.",
    .FastestOther = "the %s %s s",
    .MovieReleased = "released at rest from %s m",
    .MoviePhysics = "%s; g = %s m/s²; %s",
    .RealSpeed = "real speed",
    .TimesRealSpeed = "%s × real speed",
    .ArcLengthShortAxis = "arc length (m)",
    .LowestPointShort = "lowest point",
    .ArrivedHead = "arrived:",
    .HalfPeriodHead = "half-period:",
    .ArriveTogether = "The cycloid's balls arrive together: t = %s s",
    .NoDamping = "no damping",
    .DampingRate = "damping %.3g /s (%.4g per step)",
    .DampingFactor = "damping %g per step (%.3g /s)",
    .DampingFactorOnly = "damping %g per step",
    .NoGravity = "there is no gravity",
    .GravityTooSmall = "gravity %g m/s^2 is too small for a finite one",
    .DampingTooStrong = "the damping is too strong for a ball to get there",
    .Within = " within %lld steps of %g s (%g s)",
    .NoTime = ": a step of no time moves nothing",
    .InTheory = ": in theory ",
    .FirstArrival = ": in theory the first gets there after %.3g s; more --steps",
    .To = " to ",
    .Takes = {},
    .StartTakes = "a depth in m with ",
    .LinkBoth =
        "The link gives both %s and %s, which do not go together: the default damping "
        "is used.",
    .LinkUnknown = "The link's %s is no setting of the lab: it is left out.",
    .LinkRefused = "The link's %s takes %s, not %s: ",
    .LinkOtherUsed = "its other value is used.",
    .LinkDefaultUsed = "the default is used.",
    .LinkBrowserLanguage = "the browser's language is used.",
    .LinkLeftOut = "that value is left out.",
    .LinkTooLong = "The link's %s, %s, is longer than the %s characters the lab reads: ",
    .LinkControl = "The link's %s, %s, holds a control character: ",
    .LinkKeyTooLong =
        "A key of the link, %s, is longer than the %s characters the lab reads: it is left out.",
    .LinkKeyControl = "A key of the link, %s, holds a control character: it is left out.",
    .LinkBeyond =
        "The link gives %s keys, more than the %s the lab reads: the last %s, from %s on, are "
        "left out.",
    .RunArcTitle = "Arc length from the lowest point on the %s",
    .RunDepthTitle = "Depth of the four balls on the %s",
    .WholeArch = "%s's whole arch",
    .RunSettings = "dt %s s, %s, gravity %s m/s², %s steps",
    .BallKey = "%s ball",
    .TheoryKey = "%s theory",
    .BallFrom = "%s from %s m",
    .BallFromArc = "%s from %s m (s = %s m)",
    .AtTheBottom = ", at the bottom %s s",
    .NotAtTheBottom = ", not at the bottom",
    .LowestPointKey = "lowest point, %s m",
    .TheoryBottomKey = "theory: the bottom at %s s",
    .UndampedKey = " (undamped %s s)",
    .TheoryDashed = "dashed: theory",
    .TheoryDashedCosine = "dashed: theory, damped cosine",
    .PeriodTitle = "Time between passes against the swing's amplitude",
    .PeriodSettings = "dt %s s, %s, gravity %s m/s²",
    .PeriodAxis = "time between passes (s)",
    .Simulated = "%s, simulated",
    .PeriodRange = ": %s s to %s s",
    .PeriodLonger = " (%s % longer)",
    .PendulumTheory = "dashed: the pendulum's theory for the amplitude",
};

inline constexpr TWords GermanWords{
    .Code = "de",
    .DecimalMark = ',',
    .NumberSeparator = "; ",
    .BallColours = {"marineblau", "rot", "grün", "gelb"},
    .Tracks = {"Zykloide", "Kreisbogen", "schiefe Ebene"},
    .TimeAxis = "Zeit (s)",
    .ArcLengthAxis = "Bogenlänge ab dem tiefsten Punkt (m)",
    .DepthAxis = "Tiefe (m, nach unten)",
    .DescentAxis = "Zeit bis zum tiefsten Punkt (s)",
    .AmplitudeAxis = "Amplitude: Bogenlänge ab dem tiefsten Punkt (m)",
    .ReleaseDepthAxis = "Starttiefe (m)",
    .RelativeAxis = "relativ zu π√(r/g) (%)",
    .SwingAngleAxis = "Auslenkwinkel gegen die Senkrechte (°)",
    .SmallSwingAxis = "Zeit ÷ Zeit bei kleiner Auslenkung",
    .PendulumTableKey = "Pendeltabelle",
    .Fastest = "Ab %s m ist der schnellste Weg zum tiefsten Punkt die Bahn %s: %s s; %s.",
    .FastestOther = "%s %s s",
    .MovieReleased = "aus der Ruhe losgelassen ab %s m",
    .MoviePhysics = "%s; g = %s m/s²; %s",
    .RealSpeed = "Echtzeit",
    .TimesRealSpeed = "%s × Echtzeit",
    .ArcLengthShortAxis = "Bogenlänge (m)",
    .LowestPointShort = "tiefster Punkt",
    .ArrivedHead = "angekommen:",
    .HalfPeriodHead = "Halbperiode:",
    .ArriveTogether = "Die Kugeln der Zykloide kommen zusammen an: t = %s s",
    .NoDamping = "keine Dämpfung",
    .DampingRate = "Dämpfung %.3g /s (%.4g pro Schritt)",
    .DampingFactor = "Dämpfung %g pro Schritt (%.3g /s)",
    .DampingFactorOnly = "Dämpfung %g pro Schritt",
    .NoGravity = "es gibt keine Schwerkraft",
    .GravityTooSmall = "eine Fallbeschleunigung von %g m/s² ist dafür zu klein",
    .DampingTooStrong = "die Dämpfung ist zu stark, als dass eine Kugel ankäme",
    .Within = " in %lld Schritten zu %g s (%g s)",
    .NoTime = ": ein Schritt ohne Zeit bewegt nichts",
    .InTheory = ": nach der Theorie ",
    .FirstArrival = ": nach der Theorie käme die erste nach %.3g s an; mehr Schritte nötig",
    .To = " bis ",
    .Takes = {{{"dt", "Sekunden mit {range}"},
               {"steps", "eine ganze Zahl von {range}"},
               {"damping", "einen Faktor mit {range}"},
               {"gravity", "m/s² mit {range}"},
               {"starts", "vier Tiefen in {range}, durch Kommas getrennt"},
               {"track", "cycloid, circle, incline oder cycloid,circle,incline"},
               {"damping-rate", "eine Rate pro Sekunde mit {range}"},
               {"swing", "0; 1"}}},
    .StartTakes = "eine Tiefe in m mit ",
    .LinkBoth =
        "Der Link gibt %s und %s zugleich an, die nicht zusammenpassen: die "
        "voreingestellte Dämpfung gilt.",
    .LinkUnknown = "%s im Link ist keine Einstellung des Labors: es bleibt unbeachtet.",
    .LinkRefused = "%s im Link nimmt %s, nicht %s: ",
    .LinkOtherUsed = "sein anderer Wert gilt.",
    .LinkDefaultUsed = "der voreingestellte Wert gilt.",
    .LinkBrowserLanguage = "die Sprache des Browsers gilt.",
    .LinkLeftOut = "dieser Wert bleibt unbeachtet.",
    .LinkTooLong = "%s im Link, %s, ist länger als die %s Zeichen, die das Labor liest: ",
    .LinkControl = "%s im Link, %s, enthält ein Steuerzeichen: ",
    .LinkKeyTooLong =
        "Ein Schlüssel im Link, %s, ist länger als die %s Zeichen, die das Labor liest: er "
        "bleibt unbeachtet.",
    .LinkKeyControl = "Ein Schlüssel im Link, %s, enthält ein Steuerzeichen: er bleibt unbeachtet.",
    .LinkBeyond =
        "Der Link gibt %s Schlüssel an, mehr als die %s, die das Labor liest: die letzten %s, ab "
        "%s, bleiben unbeachtet.",
    .RunArcTitle = "%s: Bogenlänge ab dem tiefsten Punkt",
    .RunDepthTitle = "%s: Tiefe der vier Kugeln",
    .WholeArch = "%s, ganzer Bogen",
    .RunSettings = "dt %s s, %s, Schwerkraft %s m/s², %s Schritte",
    .BallKey = "Kugel %s",
    .TheoryKey = "Theorie %s",
    .BallFrom = "%s ab %s m",
    .BallFromArc = "%s ab %s m (s = %s m)",
    .AtTheBottom = ", unten nach %s s",
    .NotAtTheBottom = ", nicht unten angekommen",
    .LowestPointKey = "tiefster Punkt, %s m",
    .TheoryBottomKey = "Theorie: unten nach %s s",
    .UndampedKey = " (ungedämpft %s s)",
    .TheoryDashed = "gestrichelt: Theorie",
    .TheoryDashedCosine = "gestrichelt: Theorie, gedämpfter Kosinus",
    .PeriodTitle = "Zeit zwischen zwei Durchgängen über der Amplitude",
    .PeriodSettings = "dt %s s, %s, Schwerkraft %s m/s²",
    .PeriodAxis = "Zeit zwischen zwei Durchgängen (s)",
    .Simulated = "%s, simuliert",
    .PeriodRange = ": %s s bis %s s",
    .PeriodLonger = " (%s % länger)",
    .PendulumTheory = "gestrichelt: Theorie des Pendels für die Amplitude",
};

/// The words of the language tagged `code` ("de"); English for any other.
inline const TWords& WordsIn(std::string_view code) {
  return code == GermanWords.Code ? GermanWords : EnglishWords;
}

/// A number's text (as the C locale writes it) with the language's decimal mark.
inline std::string LocalNumber(std::string text, const TWords& words) {
  for (char& c : text)
    if (c == '.') c = words.DecimalMark;
  return text;
}

/// A ball's name wherever one is named: its number, 1 to 4, and its colour ("1 navy"), so that no
/// ball is known by its colour alone.
inline std::string BallName(std::size_t ball, const TWords& words = EnglishWords) {
  return std::to_string(ball + 1) + " " + words.BallColours[ball];
}

/// Axis titles.
inline constexpr const char* TimeAxisTitle = EnglishWords.TimeAxis;
inline constexpr const char* ArcLengthAxisTitle = EnglishWords.ArcLengthAxis;
inline constexpr const char* DepthAxisTitle = EnglishWords.DepthAxis;
inline constexpr const char* DescentAxisTitle = EnglishWords.DescentAxis;
inline constexpr const char* AmplitudeAxisTitle = EnglishWords.AmplitudeAxis;
inline constexpr const char* ReleaseDepthAxisTitle = EnglishWords.ReleaseDepthAxis;
inline constexpr const char* RelativeAxisTitle = EnglishWords.RelativeAxis;
inline constexpr const char* SwingAngleAxisTitle = EnglishWords.SwingAngleAxis;
inline constexpr const char* SmallSwingAxisTitle = EnglishWords.SmallSwingAxis;

}  // namespace cycloid
