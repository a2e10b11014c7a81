/*
 * Answers questions about an instrument model from constant data: a table with one row per model
 * number, and beside it short lists of model numbers for rules the table has no column for.
 * TraitsOf turns a number into its row, and a number outside the table gets a neutral row, so a
 * caller always holds a valid reference. Some tests read a column of that row, while others search
 * their own list and never see the table. A new or changed model therefore has to be checked
 * against the lists as well as given a row.
 */
#include "instruments/model_traits.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <span>

namespace instruments {
namespace {

using F = ModelFamily;
using L = ModelLink;
using G = GeometryLayout;
using R = ReaderPass;
using W = ReaderWake;
using P = SlotPress;
using D = DataLoad;
using M = MemoryLoad;
using A = AfterReading;
using I = InstrumentImages;
using T = TextureFigures;

// These repeat the numbers of the two companion rows in kTraits, which are written there as
// literals. DeliversBispectralMatrix and DeliversSurfaceMaps compare against them, so they must
// change together with the rows.
constexpr int kSpectra2Guide = 43, kSpectra2Profiler = 44;

// kNo is not a weaker kOff: it leaves a button in whatever state it already has, while kOff sets
// that state.
constexpr Switch kOn = Switch::kOn, kOff = Switch::kOff, kNo = Switch::kUntouched;

// The measurement window's buttons.
constexpr InstrumentControls kAll{kOn, kOn, kOn, kOff, SettingButton::kOff};
// The values are positional, in the member order closing, slots, data load, calibration, setting,
// so the kOff in second place is the slot buttons. Swapping two of the first four still compiles,
// because they share one type.
constexpr InstrumentControls kNoSlots{kOn, kOff, kOn, kOff, SettingButton::kOff};
// Here the third place, "Data Load", is off as well as "Calibration"; slots and closing stay
// available.
constexpr InstrumentControls kNoLoad{kOn, kOn, kOff, kOff, SettingButton::kOff};
// The sets that switch "Calibration" on all switch "Data Load" off.
constexpr InstrumentControls kCalibrated{kOn, kOn, kOff, kOn, SettingButton::kOff};
// Differs from kCalibrated only in the last place, which gives the setting button its kSetting
// state. Models 25 and 45 use it.
constexpr InstrumentControls kCalibratedSetting{kOn, kOn, kOff, kOn, SettingButton::kSetting};
// Acts on one button only: "Setting" goes off and the other four keep the state they had before
// the model was chosen.
constexpr InstrumentControls kSettingOnly{kNo, kNo, kNo, kNo, SettingButton::kOff};
// kAll with the setting button in its kSetting state, used by the three-angle rows 19 to 21.
constexpr InstrumentControls kAllSetting{kOn, kOn, kOn, kOff, SettingButton::kSetting};
// Only row 44 uses this one; its neighbour 43 has the same four switches but leaves the setting
// button off.
constexpr InstrumentControls kAllVrFile{kOn, kOn, kOn, kOff, SettingButton::kVrFile};
// Changes nothing at all, which is different from disabling the buttons. The fallback row kUnknown
// uses it for both windows, so an unknown model leaves them as they stand.
constexpr InstrumentControls kNone{kNo, kNo, kNo, kNo, SettingButton::kUntouched};
// The Vexa window's, which never touch "Setting".
constexpr InstrumentControls kVAll{kOn, kOn, kOn, kOff, SettingButton::kUntouched};
// The first four places match kNoSlots; only the last differs, kUntouched instead of kOff. A
// change to one set of such a pair usually has to be weighed for the other.
constexpr InstrumentControls kVNoSlots{kOn, kOff, kOn, kOff, SettingButton::kUntouched};
constexpr InstrumentControls kVNoLoad{kOn, kOn, kOff, kOff, SettingButton::kUntouched};
// Serves model 25 too, whose measurement window set is kCalibratedSetting: the setting state is
// dropped here and the four switches stay the same.
constexpr InstrumentControls kVCalibrated{kOn, kOn, kOff, kOn, SettingButton::kUntouched};

// clang-format off
constexpr std::array<ModelTraits, kInstrumentModelCount> kTraits{{
  // model family            link                layout       reader              wake                  window vexa  port   press               data load             memory load        after reading        images              controls            vexa controls       texture
  {0,  F::kXriteSerial,  L::kSerial,        G::kOwn,    R::kMa68,          W::kPushed,          true,  true,  true,  P::kSelect,         D::kSerialDownload, M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll, T::kNone},
  {1,  F::kXriteSerial,  L::kSerial,        G::kOwn,    R::kMa68,          W::kRequest,         true,  true,  true,  P::kRequest,        D::kSerialDownload, M::kNone,         A::kRestartReader, I::kNone,           kNoSlots,          kVNoSlots, T::kNone},
  {2,  F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kNoLoad,           kVNoLoad, T::kNone},
  {3,  F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kNoLoad,           kVNoLoad, T::kNone},
  {4,  F::kKonicaSerial, L::kSerial,        G::kOwn,    R::kKonica,        W::kRequest,         true,  true,  true,  P::kRequest,        D::kNone,           M::kNone,         A::kOfferNextStep, I::kNone,           kCalibrated,       kVCalibrated, T::kNone},
  {5,  F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kSettingOnly,      kNone, T::kNone},
  {6,  F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kSettingOnly,      kNone, T::kNone},
  {7,  F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kSettingOnly,      kNone, T::kNone},
  {8,  F::kXriteSerial,  L::kSerial,        G::kOwn,    R::kMa68,          W::kPushed,          true,  true,  true,  P::kSelect,         D::kNone,           M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll, T::kNone},
  {9,  F::kI7,           L::kSerial,        G::kOwn,    R::kI7,            W::kRequest,         true,  true,  true,  P::kRequest,        D::kNone,           M::kNone,         A::kOfferNextStep, I::kNone,           kCalibrated,       kVCalibrated, T::kNone},
  {10, F::kXriteSerial,  L::kSerial,        G::kOwn,    R::kMa68,          W::kRequest,         true,  true,  true,  P::kSelect,         D::kSerialDownload, M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll, T::kNone},
  {11, F::kXriteSerial,  L::kSerial,        G::kOwn,    R::kMa68,          W::kRequest,         true,  true,  true,  P::kSelect,         D::kSerialDownload, M::kNone,         A::kRestartReader, I::kNone,           kNone,             kNone, T::kNone},
  {12, F::kBykMac,       L::kBykUsb,        G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kBykMacDialog,   D::kBykMacResult,   M::kBykMacRecord, A::kNothing,       I::kBykMacPictures, kAll,              kVAll, T::kFull},
  {13, F::kBykMac,       L::kBykUsb,        G::kMa68,   R::kNone,          W::kNever,           false, false, false, P::kBykMacDialog,   D::kBykMacResult,   M::kBykMacResult, A::kNothing,       I::kBykMacPictures, kAll,              kVAll, T::kFull},
  {14, F::kBykMac,       L::kBykUsb,        G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kBykMacDialog,   D::kBykMacResult,   M::kBykMacRecord, A::kNothing,       I::kNone,           kAll,              kVAll, T::kNone},
  {15, F::kXriteUsb,     L::kUsb,           G::kOwn,    R::kMa98Triggered, W::kTriggerModeBody, true,  true,  false, P::kTriggered,      D::kNone,           M::kMa98Last,     A::kNextSlot,      I::kNone,           kAll,              kVAll, T::kNone},
  {16, F::kXriteUsb,     L::kUsb,           G::kOwn,    R::kMa98Triggered, W::kTriggerModeBody, true,  true,  false, P::kTriggered,      D::kNone,           M::kMa98Last,     A::kNextSlot,      I::kNone,           kAll,              kVAll, T::kNone},
  {17, F::kXriteUsb,     L::kUsb,           G::kBykMac, R::kMa98Triggered, W::kTriggerModeBody, true,  true,  false, P::kTriggered,      D::kNone,           M::kMa98Last,     A::kNextSlot,      I::kNone,           kAll,              kVAll, T::kNone},
  {18, F::kXriteUsb,     L::kUsb,           G::kMa68,   R::kMa98Triggered, W::kTriggerModeBody, true,  true,  false, P::kTriggered,      D::kNone,           M::kMa98Last,     A::kNextSlot,      I::kNone,           kAll,              kVAll, T::kNone},
  {19, F::kBykThreeAngle, L::kBykUsb,       G::kBykMac, R::kNone,          W::kNever,           false, false, false, P::kBykMacMeasure,  D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAllSetting,       kNone, T::kNone},
  {20, F::kBykThreeAngle, L::kBykUsb,       G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kBykMacMeasure,  D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAllSetting,       kNone, T::kNone},
  {21, F::kBykThreeAngle, L::kBykUsb,       G::kBykMac, R::kNone,          W::kNever,           false, false, false, P::kBykMacMeasure,  D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAllSetting,       kNone, T::kNone},
  {22, F::kLctfFiles,    L::kFiles,         G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kLctfFile,       D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kNone,             kNone, T::kNone},
  {23, F::kLctfFiles,    L::kFiles,         G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kLctfFile,       D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kNone,             kNone, T::kNone},
  {24, F::kMeasureVar,   L::kDialog,        G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kMeasureVar,     D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kNone,             kNone, T::kNone},
  {25, F::kCm3600d,      L::kSensorLibrary, G::kOwn,    R::kCm3600d,       W::kRequest,         true,  true,  true,  P::kCm3600d,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kCalibratedSetting, kVCalibrated, T::kNone},
  {26, F::kKonicaSerial, L::kSerial,        G::kOwn,    R::kKonica,        W::kRequest,         true,  true,  true,  P::kRequest,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kCalibrated,       kVCalibrated, T::kNone},
  {27, F::kXriteUsb,     L::kUsb,           G::kOwn,    R::kMa98Triggered, W::kTriggerModeBody, true,  true,  false, P::kTriggered,      D::kNone,           M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll, T::kNone},
  {28, F::kDeviceObject, L::kDeviceObject,  G::kOwn,    R::kNone,          W::kNever,           true,  true,  false, P::kTriggered,      D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAll,              kVAll, T::kNone},
  {29, F::kDeviceObject, L::kDeviceObject,  G::kBykMac, R::kNone,          W::kNever,           true,  true,  false, P::kTriggered,      D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAll,              kVAll, T::kNone},
  {30, F::kDeviceObject, L::kDeviceObject,  G::kMa68,   R::kNone,          W::kNever,           true,  true,  false, P::kTriggered,      D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAll,              kVAll, T::kNone},
  {31, F::kXriteSerial,  L::kSerial,        G::kBykMac, R::kMa68,          W::kPushed,          true,  true,  true,  P::kSelect,         D::kSerialDownload, M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll, T::kNone},
  {32, F::kXriteSerial,  L::kSerial,        G::kBykMac, R::kMa68,          W::kRequest,         true,  true,  true,  P::kSelect,         D::kSerialDownload, M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll, T::kNone},
  {33, F::kBykXml,       L::kBykXml,        G::kBykMac, R::kNone,          W::kNever,           false, false, false, P::kBykXml,         D::kStoredReadings, M::kStoredNumber, A::kNothing,       I::kNone,           kAll,              kVAll, T::kNone},
  {34, F::kBykXml,       L::kBykXml,        G::kMa68,   R::kNone,          W::kNever,           false, false, false, P::kBykXml,         D::kStoredReadings, M::kStoredNumber, A::kNothing,       I::kNone,           kAll,              kVAll, T::kNone},
  {35, F::kCmM6,         L::kSerial,        G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kCmM6,           D::kNone,           M::kStoredNumber, A::kNothing,       I::kNone,           kAll,              kVAll, T::kNone},
  {36, F::kCmM6,         L::kSerial,        G::kBykMac, R::kNone,          W::kNever,           true,  true,  true,  P::kCmM6,           D::kNone,           M::kStoredNumber, A::kNothing,       I::kNone,           kAll,              kVAll, T::kNone},
  {37, F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  false, false, P::kNothing,        D::kNone,           M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kNone, T::kNone},
  {38, F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  false, false, P::kNothing,        D::kNone,           M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kNone, T::kNone},
  {39, F::kNoDriver,     L::kNone,          G::kMa68,   R::kNone,          W::kNever,           false, false, false, P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAll,              kNone, T::kNone},
  {40, F::kNoDriver,     L::kNone,          G::kMa68,   R::kNone,          W::kNever,           false, false, false, P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAll,              kNone, T::kNone},
  {41, F::kBykXml,       L::kBykXml,        G::kBykMac, R::kNone,          W::kNever,           false, false, false, P::kBykXml,         D::kStoredReadings, M::kStoredNumber, A::kNothing,       I::kImageStores,    kAll,              kVAll, T::kTriEffect},
  {42, F::kBykXml,       L::kBykXml,        G::kMa68,   R::kNone,          W::kNever,           false, false, false, P::kBykXml,         D::kStoredReadings, M::kStoredNumber, A::kNothing,       I::kImageStores,    kAll,              kVAll, T::kTriEffect},
  {43, F::kSpectra2,     L::kCompanion,     G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kSpectra2,       D::kNone,           M::kSpectra2,     A::kNothing,       I::kNone,           kAll,              kNone, T::kNone},
  {44, F::kSpectra2,     L::kCompanion,     G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kSpectra2,       D::kNone,           M::kSpectra2,     A::kNothing,       I::kNone,           kAllVrFile,        kNone, T::kNone},
  {45, F::kCm36dg,       L::kSdk,           G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kCm36dg,         D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kCalibratedSetting, kNone, T::kNone},
}};
// clang-format on

constexpr bool RowsInModelOrder() {
  // Compares each row's own number with its position. A swapped or inserted row shows up at once,
  // and so does a missing one: with only 45 initialisers the last element would be zero-filled,
  // and its model 0 would not equal 45.
  for (int m = 0; m < kInstrumentModelCount; ++m)
    if (kTraits[static_cast<std::size_t>(m)].model != m) return false;
  return true;
}
// TraitsOf indexes by model number and never looks at the row's model member, so a row out of
// place would silently give one instrument another's behaviour. This turns such a slip into a
// build error.
static_assert(RowsInModelOrder());

// The number is -1 because 0 is a real model. With no driver, no reader and P::kNothing, code that
// acts on this row finds nothing to do, and DrivenByWindow answers false for it.
constexpr ModelTraits kUnknown{-1,          F::kNoDriver, L::kNone, G::kOwn,     R::kNone, W::kNever,
                               false,       false,        false,    P::kNothing, D::kNone, M::kNone,
                               A::kNothing, I::kNone,     kNone,    kNone,       T::kNone};

}  // namespace

// The reference points to constant data that lives as long as the program, so callers may keep it.
const ModelTraits& TraitsOf(int model) {
  // Both bounds are tested before the cast, since a negative int converted to size_t would become
  // a huge index. Model 45 is the last to get its own row; -1 and 46 both get kUnknown.
  return model >= 0 && model < kInstrumentModelCount ? kTraits[static_cast<std::size_t>(model)] : kUnknown;
}

// Counts the rows in which at least one of the four values is not zero, so an all-zero row means
// unused. The scan does not stop at the first unused row: used, unused, used gives 2, which is a
// count and not the position of the last used row.
int GeometryRowCount(int model) {
  // This indexes a different table from TraitsOf and so needs its own range check.
  if (model < 0 || model >= kInstrumentModelCount) return 0;
  int rows = 0;
  for (const GeometryRow& row : InstrumentGeometryTable[static_cast<std::size_t>(model)])
    if (row[0] != 0 || row[1] != 0 || row[2] != 0 || row[3] != 0) ++rows;
  return rows;
}

namespace {

// The braced list a caller passes exists only for the duration of the call, so it may be searched
// here but not stored. Numbers outside the table simply are not found.
bool AmongModels(int model, std::initializer_list<int> models) {
  return std::find(models.begin(), models.end(), model) != models.end();
}

}  // namespace

// Narrower than IsThreeAngleModel, which also accepts 20 and 21; the two are not interchangeable.
bool HasThreeAnglePreset(int model) { return AmongModels(model, {19, 33, 34}); }

// Decided by the family column, so a further row of that family is included without a change here.
bool IsLctfCamera(int model) { return TraitsOf(model).family == ModelFamily::kLctfFiles; }

bool ObjectiveSkipsFirstTwoGeometries(int model) { return AmongModels(model, {21, 22}); }

// Not the same question as LeadsWithMinus15Geometry: model 14 gives 1 here, although it is not in
// that list.
int FiveAngleSpectralFirstRow(int model) {
  if (AmongModels(model, {12, 14, 15, 16, 17, 22, 23, 35, 36})) return 1;
  if (AmongModels(model, {0, 1, 4, 8, 9, 10, 13, 18, 19, 20, 21, 24, 25, 26, 27})) return 0;
  // Reached by models in neither list, such as 11, 28 or 33, and by numbers outside the table.
  // Callers must test for -1 before using the result as a row index.
  return -1;
}

// Matches single models, not families: 16 to 18 share the family of 15 and still get 0, as does an
// unknown number. The result is stored in export records, so changing a value changes what is
// written.
int AppearanceSpType(int model) {
  if (AmongModels(model, {15})) return 1;
  if (AmongModels(model, {37})) return 2;
  return 0;
}

// Decides from the slot press alone. Model 10 (kSelect) gives false in both modes, model 15
// (kTriggered) gives false in mode 0 and true in mode 1, and model 12 (kBykMacDialog) gives true
// in both.
bool DrivenByWindow(const ModelTraits& traits, int trigger_mode) {
  switch (traits.press) {
    case P::kNothing:
    case P::kSelect:
    case P::kRequest:
      return false;
    case P::kTriggered:
    case P::kCm3600d:
    case P::kCm36dg:
      // Any value other than 1 counts as the "Body" mode.
      return trigger_mode == 1;
    // The remaining presses run a dialog, a file import or a measurement from the window whatever
    // the mode is. A newly added SlotPress value also lands here without a compiler warning, so
    // one whose readings come through the reader thread needs its own case above.
    default:
      return true;
  }
}

// Does not check that the model has a download at all: 12 comes back as 12. Whether there is one
// is said by the data_load column.
int DownloadModel(int model) { return model == 0 || model == 31 ? 11 : model; }

// Not the inverse of DownloadModel. Both 0 and 31 become 11 there, and 11 becomes 0 here, so the
// result does not tell which of the two the download began from.
int ModelAfterDownload(int model) { return model == 11 ? 0 : model; }

namespace {
// The order within these lists does not matter, as they are searched from front to back.
constexpr int kMinusFifteenModels[] = {12, 15, 16, 17};
// The four models of the list above plus 19, so for 19 the colour views start at geometry 1 while
// FirstStandardGeometry still gives 0.
constexpr int kColourViewShiftedModels[] = {12, 15, 16, 17, 19};
constexpr int kFarthestOfFourModels[] = {10};
// Narrower than the texture column: row 13 has T::kFull and is not listed here, so ReportsTexture
// and DeliversSparkle differ for it.
constexpr int kSparkleModels[] = {12, 41, 42};
// The layout column cannot replace this list. Models 33 and 36 have the kBykMac layout and are
// listed, while 31 and 32 have the same layout and are not.
constexpr int kCharacteristicShiftedModels[] = {12, 15, 16, 17, 33, 35, 36, 41};

// The span only refers to the caller's array. That also suits the arrays local to the functions
// below, because the search ends before they go out of scope.
bool Listed(std::span<const int> models, int model) { return std::ranges::find(models, model) != models.end(); }
}  // namespace

// FirstStandardGeometry in the header turns this answer into a row number, so an edit to the list
// also moves where its readers start.
bool LeadsWithMinus15Geometry(int model) { return Listed(kMinusFifteenModels, model); }
int ColourViewFirstGeometry(int model) { return Listed(kColourViewShiftedModels, model) ? 1 : 0; }
// The result is an offset to add to a geometry index: for model 41 the value for index 2 is read
// at 3, for model 42 at 2.
int CharacteristicGeometryShift(int model) { return Listed(kCharacteristicShiftedModels, model) ? 1 : 0; }
// Tests the model only. The condition of exactly four readings is left to the caller.
bool RejectsFarthestOfFour(int model) { return Listed(kFarthestOfFourModels, model); }

// Asks for the model and not the family, because both companion rows share kSpectra2 and each
// delivers different data.
bool DeliversBispectralMatrix(int model) { return model == kSpectra2Guide; }
bool DeliversSurfaceMaps(int model) { return model == kSpectra2Profiler; }
bool DeliversSparkle(int model) { return Listed(kSparkleModels, model); }
// Models 13 and 14 belong to the same kBykMac family and still answer false.
bool IsBykMacI(int model) { return model == kBykMacIModel; }
// Spans two families: 19 to 21 are kBykThreeAngle, 33 and 34 are kBykXml. The kBykXml rows 41 and
// 42 are left out, so the family column alone cannot decide this.
bool IsThreeAngleModel(int model) {
  constexpr int kModels[] = {19, 20, 21, 33, 34};
  return Listed(kModels, model);
}
// Among the kBykThreeAngle rows, 20 is the one with the kOwn layout; 19 and 21 use kBykMac.
bool IsOwnGeometryThreeAngle(int model) {
  constexpr int kModels[] = {20};
  return Listed(kModels, model);
}

// A list of its own, independent of the table: a model with a complete row, such as 11 or 26,
// still answers false until its number is added here.
bool PicturedInCompactDialogs(int model) {
  constexpr int kModels[] = {0,  1,  4,  8,  9,  10, 12, 13, 14, 15, 16, 17, 18,
                             19, 20, 21, 22, 23, 24, 25, 31, 32, 33, 34, 41, 42};
  return Listed(kModels, model);
}

}  // namespace instruments
