#include "instruments/model_traits.h"

#include <array>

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

constexpr Switch kOn = Switch::kOn, kOff = Switch::kOff, kNo = Switch::kUntouched;

// The measurement window's buttons.
constexpr InstrumentControls kAll{kOn, kOn, kOn, kOff, SettingButton::kOff};
constexpr InstrumentControls kNoSlots{kOn, kOff, kOn, kOff, SettingButton::kOff};
constexpr InstrumentControls kNoLoad{kOn, kOn, kOff, kOff, SettingButton::kOff};
constexpr InstrumentControls kCalibrated{kOn, kOn, kOff, kOn, SettingButton::kOff};
constexpr InstrumentControls kCalibratedSetting{kOn, kOn, kOff, kOn, SettingButton::kSetting};
constexpr InstrumentControls kSettingOnly{kNo, kNo, kNo, kNo, SettingButton::kOff};
constexpr InstrumentControls kAllSetting{kOn, kOn, kOn, kOff, SettingButton::kSetting};
constexpr InstrumentControls kAllVrFile{kOn, kOn, kOn, kOff, SettingButton::kVrFile};
constexpr InstrumentControls kNone{kNo, kNo, kNo, kNo, SettingButton::kUntouched};
// The Vexa window's, which never touch "Setting".
constexpr InstrumentControls kVAll{kOn, kOn, kOn, kOff, SettingButton::kUntouched};
constexpr InstrumentControls kVNoSlots{kOn, kOff, kOn, kOff, SettingButton::kUntouched};
constexpr InstrumentControls kVNoLoad{kOn, kOn, kOff, kOff, SettingButton::kUntouched};
constexpr InstrumentControls kVCalibrated{kOn, kOn, kOff, kOn, SettingButton::kUntouched};

// clang-format off
constexpr std::array<ModelTraits, kInstrumentModelCount> kTraits{{
  // model family            link                layout       reader              wake                  window vexa  port   press               data load             memory load        after reading        images              controls            vexa controls
  {0,  F::kXriteSerial,  L::kSerial,        G::kOwn,    R::kMa68,          W::kPushed,          true,  true,  true,  P::kSelect,         D::kSerialDownload, M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll},
  {1,  F::kXriteSerial,  L::kSerial,        G::kOwn,    R::kMa68,          W::kRequest,         true,  true,  true,  P::kRequest,        D::kSerialDownload, M::kNone,         A::kRestartReader, I::kNone,           kNoSlots,          kVNoSlots},
  {2,  F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kNoLoad,           kVNoLoad},
  {3,  F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kNoLoad,           kVNoLoad},
  {4,  F::kKonicaSerial, L::kSerial,        G::kOwn,    R::kKonica,        W::kRequest,         true,  true,  true,  P::kRequest,        D::kNone,           M::kNone,         A::kOfferNextStep, I::kNone,           kCalibrated,       kVCalibrated},
  {5,  F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kSettingOnly,      kNone},
  {6,  F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kSettingOnly,      kNone},
  {7,  F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kSettingOnly,      kNone},
  {8,  F::kXriteSerial,  L::kSerial,        G::kOwn,    R::kMa68,          W::kPushed,          true,  true,  true,  P::kSelect,         D::kNone,           M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll},
  {9,  F::kI7,           L::kSerial,        G::kOwn,    R::kI7,            W::kRequest,         true,  true,  true,  P::kRequest,        D::kNone,           M::kNone,         A::kOfferNextStep, I::kNone,           kCalibrated,       kVCalibrated},
  {10, F::kXriteSerial,  L::kSerial,        G::kOwn,    R::kMa68,          W::kRequest,         true,  true,  true,  P::kSelect,         D::kSerialDownload, M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll},
  {11, F::kXriteSerial,  L::kSerial,        G::kOwn,    R::kMa68,          W::kRequest,         true,  true,  true,  P::kSelect,         D::kSerialDownload, M::kNone,         A::kRestartReader, I::kNone,           kNone,             kNone},
  {12, F::kBykMac,       L::kBykUsb,        G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kBykMacDialog,   D::kBykMacResult,   M::kBykMacRecord, A::kNothing,       I::kBykMacPictures, kAll,              kVAll},
  {13, F::kBykMac,       L::kBykUsb,        G::kMa68,   R::kNone,          W::kNever,           false, false, false, P::kBykMacDialog,   D::kBykMacResult,   M::kBykMacResult, A::kNothing,       I::kBykMacPictures, kAll,              kVAll},
  {14, F::kBykMac,       L::kBykUsb,        G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kBykMacDialog,   D::kBykMacResult,   M::kBykMacRecord, A::kNothing,       I::kNone,           kAll,              kVAll},
  {15, F::kXriteUsb,     L::kUsb,           G::kOwn,    R::kMa98Triggered, W::kTriggerModeBody, true,  true,  false, P::kTriggered,      D::kNone,           M::kMa98Last,     A::kNextSlot,      I::kNone,           kAll,              kVAll},
  {16, F::kXriteUsb,     L::kUsb,           G::kOwn,    R::kMa98Triggered, W::kTriggerModeBody, true,  true,  false, P::kTriggered,      D::kNone,           M::kMa98Last,     A::kNextSlot,      I::kNone,           kAll,              kVAll},
  {17, F::kXriteUsb,     L::kUsb,           G::kBykMac, R::kMa98Triggered, W::kTriggerModeBody, true,  true,  false, P::kTriggered,      D::kNone,           M::kMa98Last,     A::kNextSlot,      I::kNone,           kAll,              kVAll},
  {18, F::kXriteUsb,     L::kUsb,           G::kMa68,   R::kMa98Triggered, W::kTriggerModeBody, true,  true,  false, P::kTriggered,      D::kNone,           M::kMa98Last,     A::kNextSlot,      I::kNone,           kAll,              kVAll},
  {19, F::kBykThreeAngle, L::kBykUsb,       G::kBykMac, R::kNone,          W::kNever,           false, false, false, P::kBykMacMeasure,  D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAllSetting,       kNone},
  {20, F::kBykThreeAngle, L::kBykUsb,       G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kBykMacMeasure,  D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAllSetting,       kNone},
  {21, F::kBykThreeAngle, L::kBykUsb,       G::kBykMac, R::kNone,          W::kNever,           false, false, false, P::kBykMacMeasure,  D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAllSetting,       kNone},
  {22, F::kLctfFiles,    L::kFiles,         G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kLctfFile,       D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kNone,             kNone},
  {23, F::kLctfFiles,    L::kFiles,         G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kLctfFile,       D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kNone,             kNone},
  {24, F::kMeasureVar,   L::kDialog,        G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kMeasureVar,     D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kNone,             kNone},
  {25, F::kCm3600d,      L::kSensorLibrary, G::kOwn,    R::kCm3600d,       W::kRequest,         true,  true,  true,  P::kCm3600d,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kCalibratedSetting, kVCalibrated},
  {26, F::kKonicaSerial, L::kSerial,        G::kOwn,    R::kKonica,        W::kRequest,         true,  true,  true,  P::kRequest,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kCalibrated,       kVCalibrated},
  {27, F::kXriteUsb,     L::kUsb,           G::kOwn,    R::kMa98Triggered, W::kTriggerModeBody, true,  true,  false, P::kTriggered,      D::kNone,           M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll},
  {28, F::kDeviceObject, L::kDeviceObject,  G::kOwn,    R::kNone,          W::kNever,           true,  true,  false, P::kTriggered,      D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAll,              kVAll},
  {29, F::kDeviceObject, L::kDeviceObject,  G::kBykMac, R::kNone,          W::kNever,           true,  true,  false, P::kTriggered,      D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAll,              kVAll},
  {30, F::kDeviceObject, L::kDeviceObject,  G::kMa68,   R::kNone,          W::kNever,           true,  true,  false, P::kTriggered,      D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAll,              kVAll},
  {31, F::kXriteSerial,  L::kSerial,        G::kBykMac, R::kMa68,          W::kPushed,          true,  true,  true,  P::kSelect,         D::kSerialDownload, M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll},
  {32, F::kXriteSerial,  L::kSerial,        G::kBykMac, R::kMa68,          W::kRequest,         true,  true,  true,  P::kSelect,         D::kSerialDownload, M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kVAll},
  {33, F::kBykXml,       L::kBykXml,        G::kBykMac, R::kNone,          W::kNever,           false, false, false, P::kBykXml,         D::kStoredReadings, M::kStoredNumber, A::kNothing,       I::kNone,           kAll,              kVAll},
  {34, F::kBykXml,       L::kBykXml,        G::kMa68,   R::kNone,          W::kNever,           false, false, false, P::kBykXml,         D::kStoredReadings, M::kStoredNumber, A::kNothing,       I::kNone,           kAll,              kVAll},
  {35, F::kCmM6,         L::kSerial,        G::kOwn,    R::kNone,          W::kNever,           true,  true,  true,  P::kCmM6,           D::kNone,           M::kStoredNumber, A::kNothing,       I::kNone,           kAll,              kVAll},
  {36, F::kCmM6,         L::kSerial,        G::kBykMac, R::kNone,          W::kNever,           true,  true,  true,  P::kCmM6,           D::kNone,           M::kStoredNumber, A::kNothing,       I::kNone,           kAll,              kVAll},
  {37, F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  false, false, P::kNothing,        D::kNone,           M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kNone},
  {38, F::kNoDriver,     L::kNone,          G::kOwn,    R::kNone,          W::kNever,           true,  false, false, P::kNothing,        D::kNone,           M::kNone,         A::kNextSlot,      I::kNone,           kAll,              kNone},
  {39, F::kNoDriver,     L::kNone,          G::kMa68,   R::kNone,          W::kNever,           false, false, false, P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAll,              kNone},
  {40, F::kNoDriver,     L::kNone,          G::kMa68,   R::kNone,          W::kNever,           false, false, false, P::kNothing,        D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kAll,              kNone},
  {41, F::kBykXml,       L::kBykXml,        G::kBykMac, R::kNone,          W::kNever,           false, false, false, P::kBykXml,         D::kStoredReadings, M::kStoredNumber, A::kNothing,       I::kImageStores,    kAll,              kVAll},
  {42, F::kBykXml,       L::kBykXml,        G::kMa68,   R::kNone,          W::kNever,           false, false, false, P::kBykXml,         D::kStoredReadings, M::kStoredNumber, A::kNothing,       I::kImageStores,    kAll,              kVAll},
  {43, F::kSpectra2,     L::kCompanion,     G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kSpectra2,       D::kNone,           M::kSpectra2,     A::kNothing,       I::kNone,           kAll,              kNone},
  {44, F::kSpectra2,     L::kCompanion,     G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kSpectra2,       D::kNone,           M::kSpectra2,     A::kNothing,       I::kNone,           kAllVrFile,        kNone},
  {45, F::kCm36dg,       L::kSdk,           G::kOwn,    R::kNone,          W::kNever,           false, false, false, P::kCm36dg,         D::kNone,           M::kNone,         A::kNothing,       I::kNone,           kCalibratedSetting, kNone},
}};
// clang-format on

constexpr bool RowsInModelOrder() {
  for (int m = 0; m < kInstrumentModelCount; ++m)
    if (kTraits[static_cast<std::size_t>(m)].model != m) return false;
  return true;
}
static_assert(RowsInModelOrder());

constexpr ModelTraits kUnknown{-1,    F::kNoDriver, L::kNone, G::kOwn,  R::kNone,    W::kNever, false, false,
                               false, P::kNothing,  D::kNone, M::kNone, A::kNothing, I::kNone,  kNone, kNone};

}  // namespace

const ModelTraits& TraitsOf(int model) {
  return model >= 0 && model < kInstrumentModelCount ? kTraits[static_cast<std::size_t>(model)] : kUnknown;
}

int GeometryRowCount(int model) {
  if (model < 0 || model >= kInstrumentModelCount) return 0;
  int rows = 0;
  for (const GeometryRow& row : InstrumentGeometryTable[static_cast<std::size_t>(model)])
    if (row[0] != 0 || row[1] != 0 || row[2] != 0 || row[3] != 0) ++rows;
  return rows;
}

bool DrivenByWindow(const ModelTraits& traits, int trigger_mode) {
  switch (traits.press) {
    case P::kNothing:
    case P::kSelect:
    case P::kRequest:
      return false;
    case P::kTriggered:
    case P::kCm3600d:
    case P::kCm36dg:
      return trigger_mode == 1;
    default:
      return true;
  }
}

}  // namespace instruments
