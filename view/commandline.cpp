// The program's command line, read before the window system is started so that --help works
// without a display.
#include "commandline.h"

#include <algorithm>
#include <string_view>

namespace cycloid {

const char* const ProgramVersion = CYCLOID_VERSION;

namespace {

// Options the application object takes for itself: the platform's and the widgets'.
constexpr std::string_view QtOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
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

std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text.substr(0, 60)) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return out + (text.size() > 60 ? "...'" : "'");
}

}  // namespace

std::optional<TCommandLineAnswer> ReadCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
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
      name = {};
    }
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
        "cycloid: unknown argument " + Quoted(argument) + " (try 'cycloid --help')\n", 2};
  }
  return std::nullopt;
}

}  // namespace cycloid
