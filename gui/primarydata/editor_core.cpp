#include "gui/primarydata/editor_core.h"

#include "core/data/records/path_helpers.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/calculation_state.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::primarydata {

PrimaryEditorWords PrimaryEditor;
BaseCheckArgsRecord BaseCheckArgs;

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

bool ReloadColorant() {
  return core::ReadPrimaryData(core::kPrimaryReadUnpack + PrimaryEditor.Kind, PrimaryEditor.Number) == 0;
}

void OpenEditor() {
  PrimaryEditor.Kind = 0;
  PrimaryEditor.Number = 0;
  PrimaryEditor.PanelMode = 0;
  PrimaryEditor.ImageAngle = 0;
  PrimaryEditor.ImageToggle = 0;
  ReloadColorant();
}

void SelectKind(int kind) {
  if (kind < 0 || kind >= kColorantKinds) return;
  PrimaryEditor.Kind = kind;
  PrimaryEditor.Number = 0;
  PrimaryEditor.PanelMode = 0;
  ReloadColorant();
}

bool StepColorant(int delta) { return GoToColorant(PrimaryEditor.Number + delta); }

bool GoToColorant(int number) {
  if (number < 0 || number > kLastColorantNumber || number == PrimaryEditor.Number) return false;
  PrimaryEditor.Number = number;
  ReloadColorant();
  return true;
}

bool SetPanelMode(int mode) {
  if ((mode != 0 && mode != 1) || mode == PrimaryEditor.PanelMode) return false;
  PrimaryEditor.PanelMode = mode;
  return true;
}

namespace {

bool WriteColorant() {
  const bool written = core::WritePrimaryData(core::kPrimaryWriteTaken + PrimaryEditor.Kind, PrimaryEditor.Number) == 0;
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
  core::ClearPrimaryBuffers(PrimaryEditor.Kind);
  const bool written = WriteColorant();
  ReloadColorant();  // shows what the files hold, cleared or not
  return written;
}

namespace {

void CopySamplePictures(int target) {
  core::ImageViewerArgs = {3, 0, PrimaryEditor.Kind, 0, PrimaryEditor.Number};
  std::string folder;
  core::CurrentSampleImagePath(0, 1, folder);
  const std::string name = core::SplitLastPathComponent(folder);
  const std::size_t underscore = name.find('_');
  if (underscore == std::string::npos || underscore < 3) return;
  const std::string stem = name.substr(0, underscore);
  const std::string new_stem = stem.substr(0, stem.size() - 3) + platform::text::Format("%03d", target);
  if (new_stem == stem) return;
  std::vector<std::string> files;
  core::ListFiles(folder, files, stem + "_*.bmp", false, false);
  for (const std::string& file : files)
    platform::fs::CopyFile(folder + "\\" + file, folder + "\\" + new_stem + file.substr(stem.size()));
}

}  // namespace

bool CopyColorantTo(int target) {
  if (target < 0 || target > kLastColorantNumber) return false;
  const bool written = core::WritePrimaryData(core::kPrimaryWriteTaken + PrimaryEditor.Kind, target) == 0;
  core::BaseDataReady.store(0);
  if (target != PrimaryEditor.Number) CopySamplePictures(target);
  return written;
}

}  // namespace gui::primarydata
