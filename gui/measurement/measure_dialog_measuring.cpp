// The measurement window's measuring: a slot's reading by model, the calibration, the change of
// instrument and the timer that polls the reader.

#include "core/colour/illuminant_file.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "gui/gonio/open.h"
#include "gui/measurement/byk_image_files.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/measure_dialog_shared.h"
#include "instruments/byk_mac.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/byk_multi.h"
#include "instruments/cm3600d_driver.h"
#include "instruments/cm36dg_driver.h"
#include "instruments/cm_m6_protocol.h"
#include "instruments/device_object.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/ma98_protocol.h"
#include "instruments/model_traits.h"
#include "instruments/reader_thread.h"
#include "instruments/spectra2_companions.h"
#include "platform/text/text.h"

namespace gui::measurement {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace measure_window;

namespace {

// Whether two models open the instrument line alike (both without a serial line counts alike).
bool SameLine(int a, int b) {
  // The two LineSettings are filled by the calls below and compared field by field. The timeouts
  // only receive output, so two models that differ in nothing but timeouts still count as alike.
  platform::serial::LineSettings la, lb;
  platform::serial::Timeouts ta, tb;
  const bool sa = ::instruments::InstrumentLineSettings(a, la, ta),
             sb = ::instruments::InstrumentLineSettings(b, lb, tb);
  if (sa != sb) return false;
  // By now sa equals sb, so !sa means that neither model has a serial line, and la and lb are not
  // looked at.
  return !sa || (la.baud == lb.baud && la.data_bits == lb.data_bits && la.parity == lb.parity &&
                 la.stop_bits == lb.stop_bits && la.flow == lb.flow);
}

// Tells MeasureSlot whether a reading into slot 0 is followed by loading and analysing picture
// files.
bool TakesBykMacPictures(int model) { return Traits(model).images == ::instruments::InstrumentImages::kBykMacPictures; }

}  // namespace

// The press kind in the model's traits picks a single branch. Most branches make s the current
// slot before calling the driver, so a failed reading still leaves the selection moved. A driver
// answer of -1 returns at once: nothing is stored and the closing RepaintData is skipped.
void CZQMeasureDlg::MeasureSlot(int s) {
  if (s < 0 || s >= kSlots) return;
  const int model = Model();
  const bool gate = core::SlotGateOpen(s);
  const bool triggered = TriggerMode() == 1;
  using P = ::instruments::SlotPress;
  const P press = Traits(model).press;
  // Slot 0 can be selected even with its gate closed, the others only with it open. A refused
  // press changes nothing but still reaches the repaint at the end.
  auto select_only = [&] {
    if (s == 0 || gate) core::CurrentSlot = s;
  };
  if (press == P::kSelect) {
    select_only();
  } else if (press == P::kRequest) {
    // The slot is set before the request is raised because OnTimer books an arriving reading under
    // whatever slot is current then. A second press while the request still stands withdraws it: 0
    // becomes 1, anything else becomes 0.
    core::CurrentSlot = s;
    core::MeasureRequest = core::MeasureRequest.load() == 0 ? 1 : 0;
  } else if (press == P::kBykMacDialog) {
    if (!gate) return;
    core::CurrentSlot = s;
    const int result = ::instruments::MeasureWithBykMacDialog(s);
    if (result == -1) return;
    Stored(result);
    if (s == 0 && TakesBykMacPictures(model)) {
      LoadBykMacImages(holders_);
      const int type = core::MeasureConditions.MeasureType;
      // Type 1 analyses image angle 0 only, type 4 angle 1 only, and type 3 both. Both passes go
      // through the one shared analysis buffer, so each fill has to be analysed before the next
      // fill overwrites it.
      if (type == 1 || type == 3) {
        readings::FillAnalysisImageBuffer(0, holders_, AnalysisPixels());
        AnalyseFilledBuffer(0);
      }
      if (type == 3 || type == 4) {
        readings::FillAnalysisImageBuffer(3, holders_, AnalysisPixels());
        AnalyseFilledBuffer(1);
      }
      DrawImagePanel();
      DrawAnalysisPanel();
    }
  } else if (press == P::kTriggered) {
    if (!triggered) {
      select_only();
    } else {
      if (!gate) return;
      core::CurrentSlot = s;
      // The dialog device gets an index counted from model 28, so 28 would pass 0 and 30 would
      // pass 2. The USB family takes only the slot.
      const int result = Traits(model).family == ::instruments::ModelFamily::kXriteUsb
                             ? ::instruments::Ma98Measure(s)
                             : ::instruments::MeasureWithDialogDevice(s, model - 28);
      if (result == -1) return;
      Stored(result);
    }
  } else if (press == P::kBykMacMeasure) {
    if (!gate) return;
    core::CurrentSlot = s;
    const int result = ::instruments::BykMacMeasure(s, 0);
    if (result == -1) return;
    Stored(result);
  } else if (press == P::kLctfFile) {
    // This press ignores the slot and leaves the current one alone. Cancelling the picker loads
    // nothing and falls through to the repaint.
    platform::prompt::FileRequest request;
    request.initial_name = "*.spi";
    request.default_extension = "spi";
    request.must_exist = false;
    if (const auto path = platform::prompt::PickFile(request)) LoadLctfSpiFile(*path);
  } else if (press == P::kMeasureVar) {
    gonio::RunMeasureVarDialog();
  } else if (press == P::kCm3600d) {
    if (!triggered) return;
    core::CurrentSlot = s;
    // One driver call serves both purposes. With operation code 0 the gate applies and the result
    // is stored; otherwise the press is a calibration step, which ignores the gate and stores
    // nothing.
    if (core::DeviceOperationCode.load() == 0) {
      if (!gate) {
        DrawSlotPanel();  // the refused press has still moved the current slot: its frame shows it
        return;
      }
      const int result = ::instruments::Cm3600dMeasureOrCalibrate(s);
      if (result == -1) return;
      Stored(result);
    } else {
      if (::instruments::Cm3600dMeasureOrCalibrate(s) == -1) return;
      // Both tests look at the pressed slot s, not at CurrentSlot, so the second cannot undo the
      // first: step 0 moves on to 1, and step 1 back to 0.
      if (s == 0) core::CurrentSlot = 1;
      if (s == 1) core::CurrentSlot = 0;
    }
  } else if (press == P::kBykXml) {
    if (!gate) return;
    core::CurrentSlot = s;
    const int result = ::instruments::MeasureBykXml(s, -1);
    if (result == -1) return;
    Stored(result);
    // Unlike the BYK-mac pictures, this runs for a reading into any slot, and only for measure
    // type 3.
    if (RendersInstrumentImages(model) && core::MeasureConditions.MeasureType == 3) {
      RenderMteImages(holders_);
      AnalyseMteStores(holders_);
      DrawImagePanel();
      DrawAnalysisPanel();
    }
  } else if (press == P::kCmM6) {
    if (!gate) return;
    core::CurrentSlot = s;
    const int result = ::instruments::MeasureCmM6(s, 0);
    if (result == -1) return;
    Stored(result);
  } else if (press == P::kSpectra2) {
    core::CurrentSlot = s;
    // Drawn straight onto the image pane before the call, so that the message is up while the
    // measuring program runs.
    DrawStatusMessage(0);
    if (IsGuide(model)) {
      ::instruments::MeasureWithSpectra2Guide("31M");
    } else {
      ::instruments::MeasureWithSpectra2Profiler("A");
    }
    // Marked whatever the program answered: a reading that did not arrive leaves the slot
    // ungraded, so it stays out of the average.
    core::SlotUse[s] = 1;
    UpdateResultAverage();
    DrawImagePanel();
    DrawAnalysisPanel();
  } else if (press == P::kCm36dg) {
    if (!triggered) return;
    core::CurrentSlot = s;
    // Does nothing if the camera is already off. The state has to be 0 before
    // DrawEquipmentSettings runs, since that method reads it: only then does it show the camera as
    // off, and in state 2 it would not query the device at all.
    const auto stop_finder = [&] {
      if (core::FinderCameraState == 0) return;
      DrawFinderImage(3);
      KillTimer(kMeasureTimer);
      core::FinderCameraState = 0;
      DrawEquipmentSettings();
    };
    if (core::DeviceOperationCode.load() == 0) {
      if (!gate) {
        DrawSlotPanel();  // the refused press has still moved the current slot: its frame shows it
        return;
      }
      stop_finder();
      // The same setting call is used for measuring and for calibrating, and anything but 0 is a
      // failure. It gives no separate reading result, hence the plain 0 handed to Stored.
      if (::instruments::CmmiSdkApplySetting(0, s) != 0) {
        MessageBox("Measure Error.");
        return;
      }
      Stored(0);
      DrawFinderImage(2);
    } else {
      stop_finder();
      if (::instruments::CmmiSdkApplySetting(0, s) != 0) {
        MessageBox("Calibration Error.");
        return;
      }
      // Moves to the next calibration step and wraps round. With three steps slot 2 gives (2 + 1)
      // % 3 = 0; with two steps slot 1 gives 0. The count must match the buttons that
      // OnCalibration enables.
      const int steps = core::Cm36dgMeasurementType == 0 ? 3 : 2;
      core::CurrentSlot = (s + 1) % steps;
    }
  }
  RepaintData();
}

// Toggles between measuring (0) and calibrating (1), which MeasureSlot reads on the next press.
// Any code other than 1 turns into 1.
void CZQMeasureDlg::OnCalibration() {
  const int model = Model();
  core::DeviceOperationCode = core::DeviceOperationCode.load() == 1 ? 0 : 1;
  if (core::DeviceOperationCode.load() == 0) {
    for (int s = 0; s < kSlots; ++s) EnableSlotButton(s, true);
    GetDlgItem(kMeasureDataLoad).EnableWindow(false);
  } else {
    // For other models only the operation code changes; their buttons stay as they are.
    if (IsCm3600d(model) || IsCm36dg(model)) {
      // With three steps slots 0 to 2 stay enabled, with two only 0 and 1. The CM36-dG's
      // measurement type is the one DrawEquipmentSettings last took from the device.
      const int steps = IsCm3600d(model) ? 2 : (core::Cm36dgMeasurementType == 0 ? 3 : 2);
      for (int s = 0; s < kSlots; ++s) EnableSlotButton(s, s < steps);
      GetDlgItem(kMeasureDataLoad).EnableWindow(false);
      MessageBox("Zero Calibration 1st.\r\nWhite Calibration 2nd.", "",
                 platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
    }
  }
  DrawSlotPanel();
}

void CZQMeasureDlg::OnInstrumentChange() {
  // Kept because SetModel overwrites the model, while the reader decision at the end needs both
  // old and new.
  const int previous = Model();
  const bool was_in = UsesReader(previous);
  const int selected = GetDlgItem<ui::ComboBox>(kMeasureInstrumentCombo).GetCurSel();
  // A negative index means nothing is selected; leaving here keeps model, settings and reader
  // untouched. Otherwise the index itself is the model number.
  if (selected < 0) return;
  const bool now_in = UsesReader(selected);
  // A running reader reads the model word on every pass: stop it before a model it does not serve.
  if (was_in && !now_in) StopReader();
  SetModel(selected);
  ::instruments::LoadInstrumentGeometry();
  core::AccessSettingsFile(1);
  core::LoadUserIlluminants();
  DrawInstrumentPicture();
  RepaintData();
  ApplyInstrumentControls();
  // Started only after the model, geometry and settings are in place, so the new reader finds the
  // new model from its first pass.
  if (!was_in && now_in) {
    StartReader();
  } else if (was_in && now_in &&
             (!::instruments::InstrumentReaderRunning() || !SameLine(previous, selected) ||
              Traits(previous).reader != Traits(selected).reader)) {
    // A reader that serves both models keeps running; one that ended (the old model's line
    // was not usable), a line the new model sets up otherwise or another handler (the old
    // one may wait for data the new model never sends) starts afresh.
    StopReader();
    StartReader();
  }
}

void CZQMeasureDlg::OnTimer(std::uintptr_t /*id*/) {
  // The acquire load makes the data written before a releasing store of the flag visible to the
  // code below.
  if (core::DataReady.load(std::memory_order_acquire) == 1) {
    // Cleared before the reading is handled, so that one arriving meanwhile raises the flag again
    // and is picked up at the next tick.
    core::DataReady = 0;
    // Has to come before the switch on after_reading, which may move CurrentSlot to the next slot.
    core::SlotUse[core::CurrentSlot.load()] = 1;
    UpdateResultAverage();
    using A = ::instruments::AfterReading;
    const A after = Traits(Model()).after_reading;
    if (after == A::kNextSlot) {
      core::CurrentSlot = core::NextTriggeredSlot();
    } else if (after == A::kRestartReader) {
      // The reader is stopped first so that the model and both flags change while it is not
      // running. DataReady is cleared a second time because the old reader may have raised it
      // since; left set, it would count as a fresh reading.
      StopReader();
      if (const int back = ::instruments::ModelAfterDownload(Model()); back != Model()) SetModel(back);
      EnableSlotButtons(3);
      core::DataReady = 0;
      core::MeasureRequest = 0;
      StartReader();
    } else if (after == A::kOfferNextStep) {
      EnableSlotButtons(1);
      core::MeasureRequest = 0;
    }
    OnPaint();
  }
  // The camera state outlives the window and the model choice: only the CM36-dG's pane shows it.
  if (core::FinderCameraState != 0 && IsCm36dg(Model())) DrawFinderImage(1);
}

}  // namespace gui::measurement
