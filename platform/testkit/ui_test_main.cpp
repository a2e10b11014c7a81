// Linked into every test executable that runs dialogs: before the first test, the headless
// application (Qt's offscreen platform) and the UI thread; a modal dialog that opens
// without a script fails its test instead of hanging it. With ORBANTH_TEST_SCREEN set (the
// runs under a virtual X server), the application opens the real display instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/testkit/driver.h"
#include "platform/thread/thread.h"
#include "platform/ui/application.h"

namespace {

class UiEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    ui_ = std::make_unique<platform::ui::Application>(
        argc_, argv_,
        platform::ui::Application::Options{.headless = std::getenv("ORBANTH_TEST_SCREEN") == nullptr,
                                           .install_prompter = false});
    platform::thread::SetUiThread();
    platform::testkit::InstallModalGuard();
  }
  void TearDown() override { ui_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "orbanth-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<platform::ui::Application> ui_;
};

[[maybe_unused]] testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace
