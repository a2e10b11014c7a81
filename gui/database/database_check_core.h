#pragma once
// The database check window's own state and actions, apart from its painting: the page it
// shows (list top, first geometry, image angle, switches), navigation over the hits, the
// limit field and the runs of "START". The check itself and its statistics live in
// ::database::EntryCheck(); like them, this state outlives one opening of the window.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gui::database {

inline constexpr int kCheckQuantities = 12;
inline constexpr int kCheckListRows = 15;

// "Step Mode", "Auto Mode", "Auto with Stop", "Auto with List".
inline constexpr int kCheckStepMode = 0, kCheckAutoMode = 1, kCheckAutoWithStop = 2, kCheckAutoWithList = 3;

struct DatabaseCheckView {
  int list_top = 0;
  int run_mode = kCheckStepMode;
  // Reflectance, O.D., Scattering, Absorbing, Front and Back Light Path, Metallic, Pearl and
  // Effect Ref., Orient Coef., Trransmitance, K/S.
  std::array<int, kCheckQuantities> quantity{};
  int first_geometry = 0;
  int image_index = 0;
  int duplicate_switch = 0, coat_switch = 0;
  int angle_page = 6;                  // geometries the graphs show
  int image_last = 0;                  // last image angle of the bar
  int last_angle = 0, last_image = 0;  // the bars' last applied positions; never reset
};
DatabaseCheckView& CheckView();

// Geometries the graphs show: six when there are more than five and the instrument has a
// sixth geometry, else five.
int CheckAnglePage(int geometry_count, int instrument_model);

// Opening: the page, the statistics and every entry's class reset, the limit back to 80.0,
// the names and colours of all hits built and the first hit checked.
void OpenDatabaseCheck();

// Shows hit `hit`: the list follows it down, the hit is checked (and counted again).
void ShowCheckEntry(int hit);
void CheckPrevious();
void CheckNext();
void CheckTop();  // back to the first hit with the counts cleared

// The switches: at most one is on; pressing a lit one turns it off.
void ToggleDuplicateCheck();
void ToggleCoatCheck();

// The limit field's text read as a number (0, limit off, when it is none) and kept to one
// decimal; `shown` receives the text as the field shows it again.
double ReadCheckLimit(const std::string& text, std::string& shown);

// One line of the results file for hit `hit`, checked last: its number, its differences
// at the first six geometries (empty when it has none) and its class.
std::string CheckResultLine(int hit);

// The results file of "Auto Mode" under the data folder.
std::string CheckResultPath();

// What "START" ends with: a message for a box, and whether the window then closes.
struct CheckOutcome {
  std::string message;
  bool close = false;
};

// The duplicate or the coat-type check over all hits; when it finds entries they become
// the caller's hit list.
CheckOutcome RunConsistencyCheck(bool duplicates);

// An automatic run of "START" (auto, with stop, with list), one hit a step so that the
// window paints each result.
class CheckRun {
 public:
  explicit CheckRun(int mode);
  // False when the results file could not be made; nothing is checked then.
  bool Ready() const { return ready_; }
  // Checks the next hit; false once the run has ended.
  bool Step();
  // After the last step: the results file written ("Auto Mode"), the erroneous hits made
  // the caller's list ("Auto with List").
  CheckOutcome Finish();

 private:
  int mode_;
  int next_;
  bool ready_ = true;
  bool ended_ = false;
  std::string lines_;
};

// The hits that stay in the caller's list, in hit order; the others leave it.
void KeepCheckedHits(const std::vector<int>& hits, int count);

}  // namespace gui::database
