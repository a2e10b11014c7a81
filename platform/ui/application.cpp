#include "platform/ui/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>

#include "platform/prompt/prompt.h"
#include "platform/thread/thread.h"
#include "platform/ui/detail.h"
#include "platform/ui/qt_prompter.h"

namespace platform::ui {

namespace {
Application* g_instance = nullptr;
}

struct Application::Impl {
  std::unique_ptr<QApplication> app;
  QObject* dispatcher = nullptr;
  bool installed_prompter = false;
};

Application::Application(int& argc, char** argv) : Application(argc, argv, Options{}) {}

Application::Application(int& argc, char** argv, Options options) : impl_(std::make_unique<Impl>()) {
  if (!QCoreApplication::instance()) {
    if (options.headless) qputenv("QT_QPA_PLATFORM", "offscreen");
    impl_->app = std::make_unique<QApplication>(argc, argv);
  }
  g_instance = this;
  thread::SetUiThread();
  impl_->dispatcher = new QObject();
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
  if (g.quit) return g.quit_code;
  const int code = QApplication::exec();
  return g.quit ? g.quit_code : code;
}

}  // namespace platform::ui
