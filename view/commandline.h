// The program's command line: --help, --version, Qt's own options, and nothing else.
#pragma once

#include <optional>
#include <string>

namespace cycloid {

/// What the command line asks for before the window system is started: nothing (run the
/// program), or a text to print and an exit status.
struct TCommandLineAnswer {
  std::string Text;  ///< for standard output (status 0) or standard error (status 2)
  int Status = 0;
};

/// Reads the arguments after the program's name. --help and --version are answered, and an
/// argument that is neither those nor one of Qt's own options (-platform NAME, -style NAME,
/// -reverse, ...) is refused; Qt's options are left for the application object.
std::optional<TCommandLineAnswer> ReadCommandLine(int argc, const char* const* argv);

/// The display the window system will be asked for, for a message that it could not be opened:
/// "the X display ':999'", "the platform 'bogus'", ... from Qt's -display and -platform options
/// and the environment.
std::string DisplayWanted(int argc, const char* const* argv);

/// The program's version.
extern const char* const ProgramVersion;

}  // namespace cycloid
