// The application object: start-up, the main window, the event loop and error reporting.
#pragma once

#include <memory>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace cycloid {

/// Closes a window, as its close button does, when another X client destroys it: the window
/// system then ends the program as usual.
class TDestroyedWindowFilter : public QAbstractNativeEventFilter {
 public:
  explicit TDestroyedWindowFilter(QWidget* window) : m_window(window) {}
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> m_window;  ///< gone once the window has been closed and deleted
};

/// The name of the program's desktop entry and of its metadata.
inline constexpr const char* DesktopId = "org.cycloid.cycloid";

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  /// Sets up floating-point arithmetic to round to nearest, halves to even.
  void Initialize();

  /// Creates the main window; its constructor runs its create handler.
  template <typename TForm>
  void CreateForm(TForm*& reference) {
    reference = new TForm;
    reference->setAttribute(Qt::WA_DeleteOnClose);
    if (!m_mainForm) m_mainForm = reference;
  }

  /// Shows the main window and dispatches events until it is closed; returns the exit status.
  int Run();

  /// Dispatches an event; an error escaping its handler is shown in a message box, and the
  /// program goes on.
  bool notify(QObject* receiver, QEvent* event) override;

  /// Shows the error being handled (inside a catch block) as ShowException does.
  void HandleException();

  /// Shows an error's text with an OK button and the stop icon.
  void ShowException(const QString& text);

 private:
  QWidget* m_mainForm = nullptr;
  std::unique_ptr<TDestroyedWindowFilter> m_destroyedFilter;
  bool m_showingException = false;
};

}  // namespace cycloid
