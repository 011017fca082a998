// cycloid-trace's --help, laid out from the options' own words.
#include "help.h"

#include "geometry.h"
#include "options.h"

namespace cycloid {

namespace {

// An option's help with its placeholders filled in.
std::string HelpOf(const TSetting& setting) {
  std::string help = SettingText(setting, setting.Help);
  const std::string client = std::to_string(DesignGeometry.ClientWidth) + " x " +
                             std::to_string(DesignGeometry.ClientHeight);
  // Only the first {client} is replaced, and both placeholders are 8 characters long, hence the 8
  // in each replace. Help without a placeholder passes through unchanged.
  if (const std::size_t at = help.find("{client}"); at != std::string::npos)
    help.replace(at, 8, client);
  const std::string frames = std::to_string(MaxMovieFrames);
  // The search resumes behind the number just inserted, so the loop moves forward and ends after
  // the last placeholder.
  for (std::size_t at = help.find("{frames}"); at != std::string::npos;
       at = help.find("{frames}", at + frames.size()))
    help.replace(at, 8, frames);
  return help;
}

// Words of `text` in lines of at most `width` columns, each indented by `indent`.
std::string Wrap(std::string_view text, std::size_t indent, std::size_t width,
                 std::size_t firstColumn) {
  std::string out;
  // The column the caller's line has already reached, so that the first line can carry on behind
  // an option's name while later lines start at the indent.
  std::size_t column = firstColumn;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // Without a further space the rest becomes empty, which ends the loop after this last word.
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // The 1 is the space before the word. At width 79 and column 70 a word of 8 still fits, ending
    // at 79, and one of 9 moves down. A word wider than the line is not split.
    if (column > indent && column + 1 + word.size() > width) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      out += ' ';
      ++column;
    } else {
      // Reached only with the column at or before the indent, so the unsigned difference cannot
      // wrap round. A start at column 12 with indent 26 gets 14 spaces; a start at the indent gets
      // none.
      out += std::string(indent - column, ' ');
      column = indent;
    }
    out += word;
    column += word.size();
  }
  return out + '\n';
}

}  // namespace

std::string FormatHelp(const std::vector<const TSetting*>& options, std::string_view suffixes) {
  constexpr std::size_t Indent = 26, Width = 79;
  std::string text =
      "Usage: cycloid-trace [OPTION]...\n" +
      Wrap(
          "Runs the four balls of the cycloid demonstration with a fixed step length and "
          "prints the run: a CSV trace with one row per ball per step, or with --summary a "
          "table of what each ball did. With --frame, --plot or --movie it writes pictures "
          "and animations instead of the trace (and beside the summary, when --summary is "
          "given too). With --sweep it runs the isochrony experiment instead: one ball at a "
          "time from many depths, on one or more tracks, timed to the bottom.",
          0, Width, 0) +
      "\nOptions:\n";
  for (const TSetting* option : options) {
    // Both prefixes are 8 columns wide, so the long names line up with and without a short form.
    std::string left = option->Name == "help" ? "  -h, --" : "      --";
    left.append(option->Name);
    if (!option->Symbol.empty()) left.append(" ").append(option->Symbol);
    // At least two blanks must separate the option from its help. 24 columns still share the line;
    // 25 put the help on the next one, where Wrap starts from column 0 and pads to the indent.
    if (left.size() + 2 > Indent) {
      text += left + '\n' + Wrap(HelpOf(*option), Indent, Width, 0);
    } else {
      text += left + Wrap(HelpOf(*option), Indent, Width, left.size());
    }
  }
  text += '\n' +
          Wrap("A picture's format follows its file name's suffix: " + std::string(suffixes) +
                   "; a movie is a .gif. - writes to standard output (a PNG, or the movie), and "
                   "so does a device or FIFO without a suffix (such as /dev/stdout). A device or "
                   "FIFO is written into; a regular file is replaced only once every output is "
                   "complete. Numbers are written and read with a decimal point, whatever the "
                   "locale.",
               0, Width, 0) +
          '\n' +
          Wrap("Exit status: 0 on success, 1 when a run or a write fails, 2 for bad input.", 0,
               Width, 0);
  return text;
}

}  // namespace cycloid
