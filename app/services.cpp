#include "app/services.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "app/editions/command_file/command_window.h"
#include "app/editions/command_folder/vld_window.h"
#include "app/editions/eight_language/rd_window.h"
#include "app/editions/five_language/qf_window.h"
#include "app/editions/standard/standard_window.h"
#include "app/editions/standard/start_menu.h"
#include "app/editions/tablet/tablet_window.h"
#include "app/editions/touch/touch_menu_window.h"
#include "app/editions/unattended_merge/merge_window.h"
#include "app/editions/weighing/wpx_window.h"
#include "app/startup/main_windows.h"
#include "appearance/cg/spectral_export.h"
#include "core/colour/difference_library.h"
#include "core/data/program_exit.h"
#include "core/data/progress_window.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/output_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/edition_profile.h"
#include "database/hit_texts.h"
#include "gui/common/wait_dlg.h"
#include "gui/instruments/byk_mac_dialog.h"
#include "gui/reports/cg_export_services.h"
#include "instruments/byk_mac.h"
#include "instruments/device_object.h"
#include "instruments/gonio/gpib_layer.h"
#include "instruments/gonio/linux_gpib.h"
#include "instruments/sim/goniometer_sim.h"
#include "platform/prompt/prompt.h"

namespace app {

namespace {

// The touch edition lists the texts of the work's first 100 outputs; every write of an
// output brings them up to date.
class HitTextRebuild final : public core::OutputsWrittenListener {
 public:
  void OutputsWritten() override {
    if (core::CurrentEdition().hit_text_table) database::BuildHitTextTable(100);
  }
};

// The installation's text that the colour-difference library expects on every call; it is
// the installation's own, so it comes from the environment, never from the program.
std::string DifferenceLibraryInstallation() {
  const char* text = std::getenv("ORBANTH_DIFF_LIBRARY_INSTALLATION");
  return text != nullptr ? text : "";
}

// The goniometer behind the GP-IB layer. ORBANTH_GONIOMETER: "simulator" drives the goniometer
// windows on the built-in simulator, "none" keeps the empty layer; unset or "gpib", the
// linux-gpib board of ORBANTH_GPIB_DEVICE when the library and a configured board are there.
void InstallGoniometer() {
  namespace gonio = instruments::gonio;
  const char* set = std::getenv("ORBANTH_GONIOMETER");
  const std::string choice = set != nullptr ? set : "";
  if (choice == "none") return;
  if (choice == "simulator") {
    gonio::InstallGpibBoard(std::make_shared<instruments::sim::GoniometerSim>());
    return;
  }
  if (!choice.empty() && choice != "gpib") {
    core::WriteUserOperationLog("ORBANTH_GONIOMETER=%s is not simulator, gpib or none: no goniometer", choice.c_str());
    return;
  }
  const auto device = gonio::LinuxGpibDeviceFrom(std::getenv("ORBANTH_GPIB_DEVICE"));
  if (!device) {
    core::WriteUserOperationLog("ORBANTH_GPIB_DEVICE is not BOARD,ADDRESS: no goniometer");
    return;
  }
  std::string why;
  if (auto board = gonio::BindLinuxGpib(*device, &why)) {
    gonio::InstallGpibBoard(std::move(board));
  } else if (choice == "gpib") {
    core::WriteUserOperationLog("No goniometer: %s", why.c_str());
  }
}

}  // namespace

void InstallServices() {
  // Every slot exists by now; one made later would escape this root, so the check names it.
  core::CloseServiceRegistry();
  core::ProgressWindows().Install(std::make_shared<gui::WaitDlgProgressWindows>());
  core::ProgramExitService().Install(std::make_shared<core::ProcessExit>());
  core::OutputsWrittenService().Install(std::make_shared<HitTextRebuild>());
  core::DifferenceLibraryService().Install(core::MakeBoundDifferenceLibrary(DifferenceLibraryInstallation()));
  appearance::CgProgressRunners().Install(std::make_shared<gui::reports::ProgressDialogRunner>());
  instruments::BykMacDialog().Install(std::make_shared<gui::instruments::BykMacDialogRunner>());
  instruments::DialogDevices().Install(std::make_shared<gui::instruments::BykMacDeviceObjects>());
  InstallGoniometer();
  // The pickers and the print dialog's file start in the data folder the program works in.
  platform::prompt::SetStartFolder([] { return core::DataFolder; });
  // The main windows that start-up runs by the edition's window kind, each as it is built;
  // start-up says that an edition without one is not available.
  using core::EditionWindow;
  MainWindows().Register(EditionWindow::kStandardWindow, [] { RunStandardWindow(); });
  MainWindows().Register(EditionWindow::kStartMenu, [] { RunStartMenu(); });
  MainWindows().Register(EditionWindow::kTouchMenu, touch::RunTouchWindow);
  MainWindows().Register(EditionWindow::kCommandFile, RunCommandFileWindow);
  MainWindows().Register(EditionWindow::kTablet, [] { RunTabletMainWindow(); });
  MainWindows().Register(EditionWindow::kCommandFolder, [] { RunVldMainWindow(); });
  MainWindows().Register(EditionWindow::kWeighing, [] { RunWpxMainWindow(); });
  MainWindows().Register(EditionWindow::kEightLanguage, [] { RunEightLanguageMainWindow(); });
  MainWindows().Register(EditionWindow::kFiveLanguage, RunFiveLanguageMainWindow);
  MainWindows().Register(EditionWindow::kUnattendedMerge, [] {
    COrbanthDlgAuto window;
    window.DoModal();
  });
}

}  // namespace app
