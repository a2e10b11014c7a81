#include "gui/primarydata/editor_core.h"

#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_data.h"
#include "core/data/state/calculation_state.h"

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

}  // namespace gui::primarydata
