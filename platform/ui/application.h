#pragma once
// The application object of a program with windows: owns the Qt application, carries calls
// from other threads into its event loop (platform::thread's UI dispatcher), and installs the
// Qt prompter for message boxes and pickers unless the program runs headless or says not to.

#include <memory>
#include <string>

namespace platform::ui {

class Application {
 public:
  struct Options {
    bool headless = false;         // the offscreen platform: nothing is shown, nothing blocks
    bool install_prompter = true;  // the Qt prompter (never when headless)
    std::string name = "Orbanth";  // the default caption of message boxes
  };

  // argc and argv must outlive the object (as main's do).
  Application(int& argc, char** argv);
  Application(int& argc, char** argv, Options options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Instance();
  // True on the offscreen (or minimal) platform, asked for or given by QT_QPA_PLATFORM.
  bool Headless() const;
  // Runs the event loop until PostQuitMessage; returns its code.
  int Run();
  // From now on SIGTERM (the updater's or the session's request to stop) posts the quit
  // message with `code` when the event loop next runs, so open dialogs close and the program
  // leaves through its normal end instead of dying mid-write. SIGINT does the same.
  void QuitOnTerminateSignal(int code = 0);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
