/*
 * Moves the primary-data editor from record to record and carries its buffers to and from the
 * files. The selection lives in the shared core::PrimaryEditor, and every read or write takes kind
 * and number from there, so a move sets the selection first and then reloads. Save and clear share
 * one write step and then read the record back, while a copy writes the same buffers under another
 * number.
 */
#include "gui/primarydata/editor_core.h"

#include "core/data/records/path_helpers.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/primary_editor_state.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::primarydata {

const char* StatusText(int code) {
  switch (code) {
    case kStatusSaved:
      return "SAVE COMPLETED";
    case kStatusCleared:
      return " DATA CLEARED ";
    case kStatusWorking:
      return "NOW WORKING!! ";
    default:
      return "";
  }
}

// The kind is added to the operation code, so one read call serves all four kinds.
bool ReloadColorant() {
  return core::ReadPrimaryData(core::kPrimaryReadUnpack + core::PrimaryEditor.Kind, core::PrimaryEditor.Number) == 0;
}

void OpenEditor() {
  core::PrimaryEditor.Kind = 0;
  core::PrimaryEditor.Number = 0;
  core::PrimaryEditor.PanelMode = 0;
  core::PrimaryEditor.ImageAngle = 0;
  core::PrimaryEditor.ImageToggle = 0;
  ReloadColorant();
}

void SelectKind(int kind) {
  if (kind < 0 || kind >= kColorantKinds) return;
  core::PrimaryEditor.Kind = kind;
  core::PrimaryEditor.Number = 0;
  core::PrimaryEditor.PanelMode = 0;
  ReloadColorant();
}

bool StepColorant(int delta) { return GoToColorant(core::PrimaryEditor.Number + delta); }

bool GoToColorant(int number) {
  // The number on show is refused too, so choosing it again does not reload and the edits in the
  // buffers survive.
  if (number < 0 || number > kLastColorantNumber || number == core::PrimaryEditor.Number) return false;
  core::PrimaryEditor.Number = number;
  ReloadColorant();
  return true;
}

bool SetPanelMode(int mode) {
  if ((mode != 0 && mode != 1) || mode == core::PrimaryEditor.PanelMode) return false;
  core::PrimaryEditor.PanelMode = mode;
  return true;
}

namespace {

bool WriteColorant() {
  const bool written =
      core::WritePrimaryData(core::kPrimaryWriteTaken + core::PrimaryEditor.Kind, core::PrimaryEditor.Number) == 0;
  core::BaseDataReady.store(0);
  return written;
}

}  // namespace

bool SaveColorant() {
  // After a failed write the edits stay in the buffers, so that another Save can store them.
  if (!WriteColorant()) return false;
  ReloadColorant();
  return true;
}

bool ClearColorant() {
  core::ClearPrimaryBuffers(core::PrimaryEditor.Kind);
  const bool written = WriteColorant();
  ReloadColorant();  // shows what the files hold, cleared or not
  return written;
}

namespace {

// The text before the first underscore is the stem, and its last three characters are replaced by
// the target number: stem IPM007 with target 12 gives IPM012.
void CopySamplePictures(int target) {
  core::ImageViewerArgs = {3, 0, core::PrimaryEditor.Kind, 0, core::PrimaryEditor.Number};
  std::string folder;
  core::CurrentSampleImagePath(0, 1, folder);
  const std::string name = core::SplitLastPathComponent(folder);
  const std::size_t underscore = name.find('_');
  // Needs three characters before the underscore; with fewer, the subtraction below would wrap
  // around.
  if (underscore == std::string::npos || underscore < 3) return;
  const std::string stem = name.substr(0, underscore);
  const std::string new_stem = stem.substr(0, stem.size() - 3) + platform::text::Format("%03d", target);
  if (new_stem == stem) return;
  std::vector<std::string> files;
  core::ListFiles(folder, files, stem + "_*.bmp", false, false);
  // Whatever follows the stem is kept, so IPM007_2.bmp becomes IPM012_2.bmp.
  for (const std::string& file : files)
    platform::fs::CopyFile(folder + "\\" + file, folder + "\\" + new_stem + file.substr(stem.size()));
}

}  // namespace

bool CopyColorantTo(int target) {
  if (target < 0 || target > kLastColorantNumber) return false;
  // Only the write is aimed at the target; the selection does not move, so the editor stays on its
  // own colorant.
  const bool written = core::WritePrimaryData(core::kPrimaryWriteTaken + core::PrimaryEditor.Kind, target) == 0;
  core::BaseDataReady.store(0);
  if (target != core::PrimaryEditor.Number) CopySamplePictures(target);
  return written;
}

}  // namespace gui::primarydata
