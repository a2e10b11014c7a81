/*
 * Ties one program object to the Qt application, the UI thread and the event loop. The constructor
 * creates a QApplication or adopts the existing one, then routes posted tasks into its loop; the
 * destructor undoes these links before an owned QApplication goes. A termination signal travels as
 * a byte through a pipe to a notifier in the loop, which posts the quit message.
 */
#include "platform/ui/application.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>

#include "platform/gfx/qt_backend.h"
#include "platform/prompt/prompt.h"
#include "platform/thread/thread.h"
#include "platform/ui/detail.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_prompter.h"

namespace platform::ui {

namespace {
Application* g_instance = nullptr;

// The handler may only write a byte; the event loop reads it from the other end.
int g_signal_pipe[2] = {-1, -1};

// Only async-signal-safe calls may run here. errno is restored because the interrupted code may be
// about to read it, and the pipe is non-blocking, so a full one drops the byte instead of hanging
// the handler.
void OnTerminateSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signal_pipe[1], &byte, 1);
  errno = saved;
}
}  // namespace

struct Application::Impl {
  std::unique_ptr<QApplication> app;
  QObject* dispatcher = nullptr;
  bool installed_prompter = false;
  std::unique_ptr<QSocketNotifier> terminate_notifier;
};

Application::Application(int& argc, char** argv) : Application(argc, argv, Options{}) {}

Application::Application(int& argc, char** argv, Options options) : impl_(std::make_unique<Impl>()) {
  if (!QCoreApplication::instance()) {
    // Qt reads this variable while QApplication is constructed, so it must be set first; an
    // adopted application keeps its own platform.
    if (options.headless) qputenv("QT_QPA_PLATFORM", "offscreen");
    impl_->app = std::make_unique<QApplication>(argc, argv);
    gfx::KeepCLocaleFormats();
  }
  g_instance = this;
  thread::SetUiThread();
  impl_->dispatcher = new QObject();
  // QPointer turns null once the dispatcher is deleted, so a task arriving later is dropped.
  QPointer<QObject> target = impl_->dispatcher;
  thread::SetUiDispatcher([target](thread::Task task) {
    if (QObject* t = target.data()) QMetaObject::invokeMethod(t, std::move(task), Qt::QueuedConnection);
  });
  SetAppName(options.name);
  detail::G().quit = false;
  if (options.install_prompter && !Headless()) {
    prompt::InstallPrompter(std::make_shared<QtPrompter>());
    impl_->installed_prompter = true;
  }
}

Application::~Application() {
  if (impl_->terminate_notifier) {
    impl_->terminate_notifier.reset();
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
  }
  thread::SetUiDispatcher({});
  if (impl_->installed_prompter) prompt::InstallPrompter(nullptr);
  delete impl_->dispatcher;
  if (g_instance == this) g_instance = nullptr;
  impl_->app.reset();
}

Application* Application::Instance() { return g_instance; }

bool Application::Headless() const {
  const QString p = QGuiApplication::platformName();
  return p == "offscreen" || p == "minimal";
}

int Application::Run() {
  detail::Globals& g = detail::G();
  // A quit set before the loop starts returns its code without entering exec.
  if (g.quit) return g.quit_code;
  const int code = QApplication::exec();
  return g.quit ? g.quit_code : code;
}

void Application::QuitOnTerminateSignal(int code) {
  if (impl_->terminate_notifier) return;
  if (g_signal_pipe[0] < 0 && ::pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  impl_->terminate_notifier = std::make_unique<QSocketNotifier>(g_signal_pipe[0], QSocketNotifier::Read);
  QObject::connect(impl_->terminate_notifier.get(), &QSocketNotifier::activated, [code] {
    char buffer[16];
    // Drains until the read on the empty pipe fails: 20 pending bytes take reads of 16 and 4, then
    // one quit is posted.
    while (::read(g_signal_pipe[0], buffer, sizeof buffer) > 0) {
    }
    PostQuitMessage(code);
  });
  struct sigaction action = {};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace platform::ui
