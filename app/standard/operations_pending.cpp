// Entry points of the standard window whose operations are not in this build yet: each says so.

#include "app/standard/standard_window_access.h"
#include "platform/prompt/prompt.h"

namespace app {

namespace {
void NotYet() { platform::prompt::MessageBox("This function is not available in this build."); }
}  // namespace

void WeighFromMainWindow(StandardWindowAccess&, int) { NotYet(); }
void Simulation1FromMainWindow(StandardWindowAccess&) { NotYet(); }
void Simulation2FromMainWindow(StandardWindowAccess&) { NotYet(); }
void Simulation3FromMainWindow(StandardWindowAccess&) { NotYet(); }
void SetModeFromMainWindow(StandardWindowAccess&) { NotYet(); }
void CandidateFromMainWindow(StandardWindowAccess&) { NotYet(); }
void DatabaseFromMainWindow(StandardWindowAccess&) { NotYet(); }

}  // namespace app
