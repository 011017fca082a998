// Writes a PNG of the main window's "Neustart" button as the window draws it, for comparing the
// web page's button with it.
//   cycloid-button-shot FILE.png
#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include "unit1.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  char name[] = "cycloid-button-shot";
  char* arguments[] = {name, nullptr};
  int count = 1;
  QApplication application(count, arguments);
  cycloid::TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  return form.Button1->grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
