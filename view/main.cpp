// cycloid: the tautochrone demonstration in a window.
#include <cstdio>

#include "application.h"
#include "commandline.h"
#include "unit1.h"

using namespace cycloid;

int main(int argc, char** argv) {
  // --help and --version work without a display; an argument nobody knows ends here.
  if (const std::optional<TCommandLineAnswer> answer = ReadCommandLine(argc, argv)) {
    std::FILE* out = answer->Status == 0 ? stdout : stderr;
    std::fputs(answer->Text.c_str(), out);
    return std::fflush(out) == 0 && !std::ferror(out) ? answer->Status : 1;
  }
  TApplication Application(argc, argv);
  Application.Initialize();
  Application.CreateForm(Form1);
  return Application.Run();
}
