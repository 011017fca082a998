// The application object: start-up, the main window, the event loop and error reporting.
#include "application.h"

#include <cfenv>
#include <exception>

#include <QIcon>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

#include <xcb/xcb.h>

#include "commandline.h"

namespace cycloid {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("cycloid");
  setApplicationVersion(ProgramVersion);
  // The desktop entry and the icon the installed program is known by, so that docks and task
  // bars show it with its launcher.
  setDesktopFileName(DesktopId);
  setWindowIcon(QIcon(":/icons/cycloid.svg"));
}

void TApplication::Initialize() {
  // Invalid operations, divisions by zero and overflows are not trapped, which would kill the
  // process: each step of the simulation tests for them and throws an error instead.
  std::fesetround(FE_TONEAREST);
}

bool TDestroyedWindowFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                               qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  if (!m_window || destroyed->window != m_window->internalWinId()) return false;
  // Closed from the event loop, not from inside the window system's dispatch.
  QMetaObject::invokeMethod(m_window, &QWidget::close, Qt::QueuedConnection);
  return false;
}

int TApplication::Run() {
  if (m_mainForm) {
    m_destroyedFilter = std::make_unique<TDestroyedWindowFilter>(m_mainForm);
    installNativeEventFilter(m_destroyedFilter.get());
    m_mainForm->show();
  }
  return exec();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException();
  }
  return false;
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& error) {
    ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ShowException("Unknown error");
  }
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
