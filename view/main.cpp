// cycloid: the tautochrone demonstration in a window.
#include "application.h"
#include "unit1.h"

using namespace cycloid;

int main(int argc, char** argv) {
  TApplication Application(argc, argv);
  Application.Initialize();
  Application.CreateForm(Form1);
  return Application.Run();
}
