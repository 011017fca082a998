// The program's command line, read before the window system is started so that --help works
// without a display.
#include "commandline.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "quote.h"

namespace cycloid {

// Sorts the arguments before any window exists. ReadCommandLine walks them once, stopping at the
// first it can answer or must refuse, and returns nothing when all are Qt's. DisplayWanted scans
// the same arguments again, with the environment as fallback, to name the display for an error
// message. Both only read argv, so Qt's options are still there for the application object.
const char* const ProgramVersion = CYCLOID_VERSION;

namespace {

// Options the application object takes for itself: the platform's and the widgets'.
constexpr std::string_view QtOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
// A name here takes no value: the argument after it is examined on its own.
constexpr std::string_view QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

constexpr auto HelpText =
    "Usage: cycloid [OPTION]...\n"
    "Shows the tautochrone: four balls, released at rest from different depths on a\n"
    "track shaped like a cycloid, reach its lowest point together, fly off, bounce\n"
    "off a floor and a wall and come to rest. \"Neustart\" starts the run again.\n"
    "\n"
    "Options:\n"
    "  -h, --help                show this help and exit\n"
    "      --version             show the version and exit\n"
    "      -platform NAME        the window system: xcb (X11), wayland or offscreen;\n"
    "                            by default the session's own\n"
    "      -style NAME           the widget style of the button, such as Fusion\n"
    "      -reverse              lay the window out right to left\n"
    "\n"
    "The other options of Qt's applications work too (-display, -qwindowgeometry,\n"
    "...). The window runs until it is closed. cycloid-trace(1) shows the same runs\n"
    "in numbers, charts and animations.\n";

}  // namespace

std::optional<TCommandLineAnswer> ReadCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // The first decisive argument wins: an unknown one before --help is refused, and --help right
    // after -platform is skipped as its value.
    if (argument == "--help" || argument == "-h") return TCommandLineAnswer{HelpText, 0};
    if (argument == "--version")
      return TCommandLineAnswer{std::string("cycloid ") + ProgramVersion + "\n", 0};
    // Qt reads its options with one dash or two, some also as -name=value.
    std::string_view name = argument;
    if (name.starts_with("--")) {
      name.remove_prefix(2);
    } else if (name.starts_with("-")) {
      name.remove_prefix(1);
    } else {
      // An empty name matches neither list, so a bare word is refused unless an option before it
      // took it as its value.
      name = {};
    }
    // Looked for before the name is cut: -platform=xcb gives the name "platform" and leaves the
    // next argument to be read.
    const bool inlineValue = name.find('=') != std::string_view::npos;
    name = name.substr(0, name.find('='));
    const auto in = [&](const auto& list) {
      return !name.empty() && std::find(std::begin(list), std::end(list), name) != std::end(list);
    };
    if (in(QtFlags)) continue;
    if (in(QtOptionsWithValue)) {
      if (!inlineValue) ++i;  // its value, whatever it is; Qt says when it is wrong
      continue;
    }
    return TCommandLineAnswer{
        "cycloid: unknown argument " + Quote(argument) + " (try 'cycloid --help')\n", 2};
  }
  return std::nullopt;
}

std::string DisplayWanted(int argc, const char* const* argv) {
  std::string platform, display;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // Leaves one dash, so --platform and -platform both match below.
    if (argument.starts_with("--")) argument.remove_prefix(1);
    for (auto [name, target] : {std::pair{"-platform", &platform}, {"-display", &display}}) {
      const std::string_view option = name;
      // A repeated option overwrites the earlier value. The '=' must follow the name directly,
      // which keeps -platformtheme=x from counting as -platform.
      if (argument == option && i + 1 < argc) {
        *target = argv[++i];
      } else if (argument.starts_with(option) && argument.size() > option.size() &&
                 argument[option.size()] == '=') {
        *target = std::string(argument.substr(option.size() + 1));
      }
    }
  }
  // An unset variable and an empty one both come back as an empty string.
  const auto environment = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
  };
  if (platform.empty()) platform = environment("QT_QPA_PLATFORM");
  const std::string session = environment("WAYLAND_DISPLAY"), x11 = environment("DISPLAY");
  if (!display.empty()) return "the display " + Quote(display);
  // The rfind at position 0 is a prefix test, so wayland-egl counts as Wayland.
  if (!platform.empty() && platform != "xcb" && platform.rfind("wayland", 0) != 0)
    return "a display on the platform " + Quote(platform);
  // With no platform named, WAYLAND_DISPLAY goes before DISPLAY: if both are set, the Wayland
  // display is reported, but with xcb named, the X one.
  if (platform.rfind("wayland", 0) == 0 || (platform.empty() && !session.empty()))
    return session.empty() ? "a Wayland display (WAYLAND_DISPLAY is not set)"
                           : "the Wayland display " + Quote(session);
  if (!x11.empty()) return "the X display " + Quote(x11);
  // A platform still named here can only be xcb.
  return platform.empty() ? "a display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
                          : "an X display (DISPLAY is not set)";
}

}  // namespace cycloid
