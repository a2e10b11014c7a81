#include "app/startup/startup.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "app/services.h"
#include "app/startup/main_windows.h"
#include "core/data/edition.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/report_type.h"
#include "core/data/tables/edition_profile.h"
#include "database/store/search_types.h"
#include "gui/common/child_frame.h"
#include "gui/common/main_frame.h"
#include "gui/common/orbanth_doc.h"
#include "platform/fs/fs.h"
#include "platform/process/instance_lock.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/doc_view.h"
#include "platform/ui/frame_wnd.h"

namespace app {

namespace {

int Fail(int status, const std::string& text) {
  std::fprintf(stderr, "orbanth: %s\n", text.c_str());
  platform::prompt::MessageBox(text, "Orbanth", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
  return status;
}

// The words the whole program reads from its first moment; every other global keeps its
// static initial value.
void SetStartupGlobals(int edition) {
  core::EditionCode = edition;
  core::BaseDataInProgress.store(0, std::memory_order_relaxed);
  core::MeasureConditions.DensityReference = 6.0;
  core::MeasureConditions.FlopFactorReference = 150.0;
  std::fill(std::begin(database::DBHitTable.set_code), std::end(database::DBHitTable.set_code), std::int16_t{0});
}

// A path as one word of a shell command line, so that the command the message gives can be
// pasted as it stands.
std::string ShellWord(const std::string& text) {
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '+' || c == ':' || c == ',';
  });
  if (plain) return text;
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int NoData(const std::filesystem::path& root, const std::string& why) {
  return Fail(kExitNoData, "Orbanth finds no data under " + root.string() + " (" + why +
                               "). Make a demo data folder there with the demo-data tool installed beside the program: "
                               "orbanth-demo-data " +
                               ShellWord(root.string()) +
                               " (in a build tree: tools/demo_data/orbanth-demo-data). Or start Orbanth with --root of "
                               "a data folder: orbanth --root DIR --edition 0");
}

// The system's reason, as for a folder that cannot be locked.
int Unreadable(const std::filesystem::path& root, const std::error_code& why) {
  return Fail(kExitStartupFailed, "Orbanth cannot read the data folder " + root.string() + " (" + why.message() + ").");
}

}  // namespace

std::string InstanceName(std::string_view program_path) {
  const std::string name = std::filesystem::path(program_path).stem().string();
  return name.empty() ? "orbanth" : name;
}

int RunStartup(const StartupOptions& options) {
  InstallServices();

  const std::filesystem::path root = platform::fs::DriveRoot();
  // A mistyped --root must not turn into a folder: nothing is made where there is no data.
  // The data itself is looked for under the lock, as reading it may complete a write that
  // a running copy has in hand; the lock file goes with this copy.
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    // Only a missing folder is "no such folder"; a root that is there but out of reach (a
    // folder on its path that this user may not enter, a link loop) must not send the user
    // off to make a demo folder where one may already be.
    if (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
      return NoData(root, "there is no such folder");
    return Unreadable(root, ec);
  }
  // A root that cannot be listed would fail every reader below one file at a time, or pass as a
  // folder without data.
  if (std::filesystem::directory_iterator(root, ec); ec) return Unreadable(root, ec);

  // Held until start-up returns, which is when the process ends; the operating system drops
  // it with the process however that ends.
  const std::filesystem::path lock_file = root / (options.instance_name + ".lock");
  const platform::process::InstanceLock lock(lock_file);
  if (!lock.Held()) {
    // A peer or a person waiting on this copy must learn why it ended at once.
    if (lock.HeldElsewhere())
      return Fail(kExitAlreadyRunning,
                  "Orbanth is already running on the data folder " + root.string() + "; this copy ends.");
    return Fail(kExitStartupFailed, "Orbanth cannot lock the data folder " + root.string() + " (" + lock_file.string() +
                                        ": " + lock.Error().message() + ").");
  }

  // On a folder without this system's data every reader would say so for its own file, one
  // message box after another; say it once, with what to do.
  if (!core::SystemSettingsFileFound())
    return NoData(root, "the operation settings C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat are missing");

  core::ReportType = core::kFormulaReport;

  // The hidden print frame with its one print document; the printing windows find it by its
  // class name. The template is declared first so that the frame goes before it.
  std::unique_ptr<platform::ui::MultiDocTemplate> print_template;
  std::unique_ptr<gui::CMainFrame> print_frame;
  if (options.print_view) {
    print_template = std::make_unique<platform::ui::MultiDocTemplate>(
        gui::kPrintDocumentResourceId, std::string(gui::kPrintDocumentStrings), &gui::COrbanthDoc::CreateObject,
        &gui::CChildFrame::CreateObject, options.print_view, gui::PrintDocumentMenu());
    print_frame = std::make_unique<gui::CMainFrame>();
    // A start that ends with nothing on screen looks as if the program was never started.
    if (!print_frame->LoadFrame(gui::PrintFrameResources()))
      return Fail(kExitStartupFailed, "The print frame cannot be created.");
    if (print_template->OpenDocumentFile(*print_frame) == nullptr || print_frame->MDIGetActive() == nullptr)
      return Fail(kExitStartupFailed, "The print document cannot be created.");
    print_frame->MDIGetActive()->MDIMaximize();
    print_frame->ShowWindow(platform::ui::SW_HIDE);
  }

  SetStartupGlobals(options.edition);

  const MainWindowRegistry& windows = options.windows != nullptr ? *options.windows : MainWindows();
  // Only the edition's own main window is built: no other is ever shown. An edition whose
  // profile names none ends with a message, as a program that kept only its hidden frame
  // would look hung.
  const core::EditionWindow window = core::CurrentEdition().main_window;
  if (window == core::EditionWindow::kNone)
    return Fail(kExitNoMainWindow,
                "Orbanth cannot start: " + EditionWindowName(core::EditionCode) + " has no main window.");
  const MainWindowRunner* run = windows.Find(window);
  if (run == nullptr)
    return Fail(kExitNoMainWindow,
                "Orbanth cannot start: " + EditionWindowName(core::EditionCode) + " was not installed.");
  // The window's result becomes the exit status: the command-file window ends with the code
  // its Exit command gives, which the program that started it reads.
  return (*run)();
}

}  // namespace app
