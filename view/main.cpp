// cycloid: the tautochrone demonstration in a window.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "application.h"
#include "commandline.h"
#include "unit1.h"

using namespace cycloid;

namespace {

// What Qt says while the application object starts, held back: when it cannot open a display it
// says so at length and aborts, where one line and a plain failure are what a user needs.
struct THeldMessage {
  QtMsgType Type;
  std::string Category;
  QString Text;
};
std::vector<THeldMessage> HeldMessages;
std::string DisplayAskedFor;

void HoldStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "cycloid: cannot open %s\n", DisplayAskedFor.c_str());
    std::_Exit(1);
  }
  HeldMessages.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version work without a display; an argument nobody knows ends here.
  if (const std::optional<TCommandLineAnswer> answer = ReadCommandLine(argc, argv)) {
    std::FILE* out = answer->Status == 0 ? stdout : stderr;
    std::fputs(answer->Text.c_str(), out);
    if (std::fflush(out) != 0 || std::ferror(out)) {
      std::fprintf(stderr, "cycloid: write error on %s: %s\n",
                   out == stdout ? "standard output" : "standard error", std::strerror(errno));
      return 1;
    }
    return answer->Status;
  }
  DisplayAskedFor = DisplayWanted(argc, argv);
  const QtMessageHandler qtHandler = qInstallMessageHandler(HoldStartUpMessage);
  TApplication Application(argc, argv);
  qInstallMessageHandler(qtHandler);
  for (const THeldMessage& message : HeldMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.Category.c_str());
    qt_message_output(message.Type, context, message.Text);
  }
  HeldMessages.clear();
  Application.Initialize();
  Application.CreateForm(Form1);
  return Application.Run();
}
