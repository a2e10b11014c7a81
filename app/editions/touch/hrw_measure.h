#pragma once
// HRWMeasure (dialog 361): the touch edition's sensor-memory screen. The opener puts its
// sample into the measurement result and sets the measure mode; the screen reads the
// latest or a stored reading (or all twenty into a list) from the colour sensor's memory,
// shows it beside the sample as it was, and OK stores it into the sample of the mode.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/editions/touch/touch_page.h"
#include "core/data/spectra.h"
#include "core/data/work_tables.h"
#include "instruments/sensor_memory_list.h"

namespace app::touch {

inline constexpr int kMeasureDialogId = 361;

// The sample a sensor reading goes to: 0 the work's target, 1 the chosen candidate, 2 the
// current history step; any other mode names none.
inline constexpr int kMeasureTarget = 0, kMeasureCandidate = 1, kMeasureHistoryStep = 2;
core::AngleSpectra* MeasureSampleSpectra(int mode);
// The same sample's ten texture values; null where the mode names no sample.
float* MeasureSampleTexture(int mode);

// A sample's reading with its image data (statistics, values and texture) and picture name,
// put into the measurement result (direction 0) or taken back from it (1), as the openers of
// the sensor-memory screen hand it over; `kind` the measure kind (0 target, 1 trial).
void ExchangeSampleMeasurement(int kind, core::AngleSpectra& spectra, core::ImageStatFields& stats, float (&values)[6],
                               float (&texture)[10], std::string_view name, int direction);

// The list row of a click in the number column: 0..19, -1 past the last row.
int MeasureListRow(int y);

// SensorReadState.
inline constexpr int kBeforeMeasure = 0, kMeasuring = 1, kMeasureFinished = 2, kMeasureNotFinished = 3;

class HRWMeasure : public TouchPage {
 public:
  explicit HRWMeasure(platform::ui::Window parent = {}, int mode = kMeasureTarget);
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  // Commands of the areas that need more than their handler.
  void OnReturn();
  void OnPrevious();
  void OnNext();
  void OnListArea();
  void OnViewSwitch();
  void OnAppearanceArea();

  void PaintMeasureScreen();
  void PaintReadingList();
  void PaintValuePanel();

  void ReadSelectedReading();
  void ReadAllReadings();
  void StoreReading();
  void SelectListRow(int y);
  void StepSelectedReading(int direction);
  void DeleteAllReadings();
  // A reading of the program's own measured-data store in place of the sensor's.
  void OpenMeasuredDataList();

  // The sample's stored pictures A to D (the plain, 15, 45 and 75 degree pictures) into the
  // first set, loaded for the instruments that take them; flag 1 where a picture was loaded.
  void LoadSamplePictures();
  // The four pictures of the micro TRI Effect's two image stores into the current set (flag 2),
  // each drawn on the installation's blank canvas and kept in the image folder.
  void ImportMteImages();
  // Pictures 0..3 the first set, 4..7 the second (new pictures beside the step's old ones).
  int PictureFlag(int k) const { return picture_flags_[k]; }
  const platform::gfx::Image& Picture(int k) const { return pictures_[k]; }

  int SelectedReading() const { return selected_; }
  using TouchPage::Hits;
  int ReadState() const { return read_state_; }
  const instruments::SensorReadingList& Readings() const { return list_; }

 private:
  void Average();
  // The sample's file of image number 1..4 (pictures A..D), 8 or 9 (the 15 and 45 degree stores).
  std::string SamplePicturePath(int image) const;
  // What OK keeps of the current set: its new pictures, and the stores they were made from.
  // The sample's copies of the stores are only ever written: no screen loads them back into the
  // store buffer, which keeps the instrument's own last stores.
  void SaveSamplePictures();
  int mode_;
  int selected_ = 0;
  int read_state_ = kBeforeMeasure;
  int value_view_ = 0;
  core::AngleSpectra reference_{};
  instruments::SensorReadingList list_{};
  // The slot-use flags of this screen's averages. Its reads fill slot 0 alone, so it keeps
  // its own with slot 0 in use: a measuring window may have left the shared flag of slot 0
  // unused or excluded, and a failed read would then average nothing and put zeros in place
  // of the sample it was opened with.
  std::int32_t slot_flags_[7] = {1, 0, 0, 0, 0, 0, 0};
  platform::gfx::Image instrument_;
  platform::gfx::Image pictures_[8];
  // The flags (0 none, 1 loaded from the sample's file, 2 built and not saved) describe this
  // screen's own pictures, so they live and die with them: the other screens load their pictures
  // and set their flags again after this one closes, and a flag kept from an earlier run would
  // name a picture no longer held, which OK would then save over the sample's file.
  int picture_flags_[8] = {};
  int image_set_ = 0;
  platform::ui::Point released_at_;  // the last release, for the list's row
};

// Runs the screen for the sample of `mode` (the opener has put that sample into the
// measurement result): 1 (IDOK) when the reading was stored, 2 (IDCANCEL) after RETURN.
int RunTouchMeasure(int mode, platform::ui::Window parent = {});

}  // namespace app::touch
