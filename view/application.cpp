// The application object: start-up, the main window, the event loop and error reporting.
#include "application.h"

#include <cfenv>
#include <exception>

#include <QMessageBox>
#include <QWidget>

namespace cycloid {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("cycloid");
}

void TApplication::Initialize() {
  // Invalid operations, divisions by zero and overflows are not trapped, which would kill the
  // process: each step of the simulation tests for them and throws an error instead.
  std::fesetround(FE_TONEAREST);
}

int TApplication::Run() {
  if (m_mainForm) m_mainForm->show();
  return exec();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ShowException("Unknown error");
  }
  return false;
}

void TApplication::ShowException(const QString& text) {
  // The timer keeps firing while the box is open; an error that comes back on every tick gets
  // one box, not a pile of nested ones.
  if (m_showingException) return;
  m_showingException = true;
  QMessageBox box(QMessageBox::Critical, applicationName(), text, QMessageBox::Ok);
  box.exec();
  m_showingException = false;
}

}  // namespace cycloid
