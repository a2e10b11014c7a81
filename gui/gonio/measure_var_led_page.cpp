// The appearance measurement window's LED Cube page: the light-source mixer's targets,
// channels, shift grid and light, Calc and Clear, and the channel and target files.

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/data/records/settings_file.h"
#include "core/data/state/led_mixer_state.h"
#include "core/data/state/measure_sides.h"
#include "gui/colourtools/open.h"
#include "gui/common/wait_dlg.h"
#include "gui/gonio/file_choice.h"
#include "gui/gonio/led_mixer.h"
#include "gui/gonio/measure_var_page_support.h"
#include "gui/gonio/measure_var_pages.h"
#include "gui/primarydata/scroll_steps.h"
#include "instruments/gonio/gpib_layer.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::gonio {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;
using var_pages::FillLamp;
using var_pages::kBlack;
using var_pages::kEditStyle;
using var_pages::kPageStyle;
using var_pages::kYellow;
using var_pages::SetBar;

namespace {

// A typed number as the edit shows it, read back: the stored value has the shown digits.
double Rounded(const std::string& text, const char* format, std::string& shown) {
  // Formats first and parses the result, so no hidden digits survive: 0.31277 under "%7.4f" is
  // shown as 0.3128 and 0.3128 is also what is returned. Storing the typed value instead would let
  // the edit and the computation differ.
  shown = Format(format, platform::text::LeadingDouble(text));
  return platform::text::LeadingDouble(shown);
}

const ui::DialogTemplate& LedPageTemplate() {
  // The fixed controls are listed first, then the repeated rows are added by loops. The list is a
  // static filled by a lambda, so this happens once, and the template below can keep referring to
  // it. Controls that the code does not address have the id -1.
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c = {
        {-1, ControlKind::kGroupBox, "Parameter Input", 4, 0, 165, 45},
        {-1, ControlKind::kStatic, "Color Temp.", 7, 11, 36, 9},
        {c5::kCct, ControlKind::kEdit, "", 44, 9, 28, 12, kEditStyle},
        {-1, ControlKind::kStatic, "x", 84, 11, 6, 9},
        {c5::kX, ControlKind::kEdit, "", 92, 9, 28, 12, kEditStyle},
        {-1, ControlKind::kStatic, "y", 125, 11, 6, 9},
        {c5::kY, ControlKind::kEdit, "", 133, 9, 28, 12, kEditStyle},
        {-1, ControlKind::kStatic, "Ra Index", 7, 23, 36, 9},
        {c5::kRa, ControlKind::kEdit, "", 44, 21, 28, 12, kEditStyle},
        {-1, ControlKind::kStatic, "DUV", 74, 23, 17, 9},
        {c5::kDuv, ControlKind::kEdit, "", 92, 21, 28, 12, kEditStyle},
        {-1, ControlKind::kStatic, "G", 125, 23, 6, 9},
        {c5::kGa, ControlKind::kEdit, "", 133, 21, 28, 12, kEditStyle},
        {-1, ControlKind::kStatic, "Ra Type", 6, 33, 25, 8},
        {c5::kRaTypeLamp[0], ControlKind::kFrame, "", 33, 33, 4, 10},
        {c5::kRaTypeButton[0], ControlKind::kButton, "Black Body", 37, 33, 39, 10},
        {c5::kRaTypeLamp[1], ControlKind::kFrame, "", 79, 33, 4, 10},
        {c5::kRaTypeButton[1], ControlKind::kButton, "CIE Illuminant", 83, 33, 44, 10},
        {c5::kRaTypeLamp[2], ControlKind::kFrame, "", 130, 33, 4, 10},
        {c5::kRaTypeButton[2], ControlKind::kButton, "Ordinary", 134, 33, 32, 10},
        {-1, ControlKind::kGroupBox, "Standard Position Shift Input", 4, 46, 165, 80},
        {-1, ControlKind::kStatic, "a*", 50, 53, 10, 7},
        {-1, ControlKind::kStatic, "b*", 81, 53, 10, 7},
        {-1, ControlKind::kStatic, "C*", 112, 53, 10, 7},
        {-1, ControlKind::kStatic, "H*", 143, 53, 10, 7},
        {-1, ControlKind::kGroupBox, "Channel Control", 4, 127, 165, 134},
        {-1, ControlKind::kStatic, "Light", 8, 265, 25, 9},
        {c5::kLightEdit, ControlKind::kEdit, "", 35, 263, 32, 12, kEditStyle},
        {c5::kLightBar, ControlKind::kScrollBar, "", 72, 263, 55, 10},
        {-1, ControlKind::kStatic, "Spot-Diffuse", 128, 265, 40, 9},
        {c5::kCalc, ControlKind::kButton, "Calc.", 4, 278, 30, 12},
        {c5::kClear, ControlKind::kButton, "Clear", 35, 278, 30, 12},
        {c5::kImport, ControlKind::kButton, "Import", 66, 278, 30, 12},
        {c5::kExport, ControlKind::kButton, "Export", 97, 278, 30, 12},
        {c5::kTargetRead, ControlKind::kButton, "Trg. Read", 128, 278, 40, 12},
        {c5::kSolidLamp, ControlKind::kFrame, "", 5, 292, 4, 11},
        {c5::kSolid, ControlKind::kButton, "Solid Mode", 10, 292, 37, 11},
        {c5::kEffectLamp, ControlKind::kFrame, "", 49, 292, 4, 11},
        {c5::kEffect, ControlKind::kButton, "Effect Mode", 54, 292, 41, 11},
        {c5::kIlluminate, ControlKind::kButton, "Illuminate", 97, 291, 33, 12},
        {c5::kCgOutput, ControlKind::kButton, "CG Output", 131, 291, 37, 12},
    };
    static const char* const kRows[5] = {"Red", "Yellow", "Green", "Blue", "Purple"};
    static const int kRowY[5] = {60, 73, 86, 99, 112};
    for (int r = 0; r < 5; ++r) {
      c.push_back({-1, ControlKind::kStatic, kRows[r], 8, kRowY[r] + 2, 30, 9});
      // The columns stand 31 apart, at x = 40, 71, 102 and 133, under the headings a*, b*, C* and
      // H*, which sit 10 further right. Row and column here are the indices OnShiftKillFocus finds
      // back from the id.
      for (int col = 0; col < 4; ++col)
        c.push_back({c5::kShift[r][col], ControlKind::kEdit, "", 40 + 31 * col, kRowY[r], 28, 12, kEditStyle});
    }
    static const char* const kChannels[11] = {"Ch.01", "Ch.02", "Ch.03", "Ch.04", "Ch.05", "Ch.06",
                                              "Ch.07", "Ch.08", "Ch.09", "Ch.10", "Ch.11"};
    static const int kChannelY[11] = {136, 149, 160, 171, 182, 193, 204, 215, 226, 237, 248};
    // Channel controls take consecutive ids: base plus k for the edit, the bar, the lamp and the
    // Fix button. The handlers recover the channel by subtracting the base, so the numbering must
    // stay without gaps.
    for (int k = 0; k < 11; ++k) {
      const int y = kChannelY[k];
      c.push_back({-1, ControlKind::kStatic, kChannels[k], 8, y + 2, 25, 9});
      c.push_back({c5::kChannelEdit + k, ControlKind::kEdit, "", 35, y, 32, 12, kEditStyle});
      c.push_back({c5::kChannelBar + k, ControlKind::kScrollBar, "", 72, y + 1, 55, 10});
      c.push_back({c5::kFixLamp + k, ControlKind::kFrame, "", 133, y + 1, 6, 10});
      c.push_back({c5::kFixButton + k, ControlKind::kButton, "Fix.", 142, y + 1, 22, 10});
    }
    return c;
  }();
  static const ui::DialogTemplate t{kLedPageId, "", 172, 311, "Arial Unicode MS", 10, kPageStyle, controls};
  return t;
}

}  // namespace

namespace {
// A channel intensity or the light, whose bar stands at ten times the value.
constexpr ui::NumberRange kBarValueRange = ui::kAnyNumber.Holds(INT_MAX / 10.0).Shown("%6.2f");
// Formats, ids, the pointers in TargetOf and target_text_ share one index order: CCT, x, y, Ra,
// DUV, G. A target added or moved in one of them has to be changed in the others at the same
// place.
constexpr const char* kTargetFormats[6] = {"%5.0f", "%7.4f", "%7.4f", "%5.0f", "%5.2f", "%4.2f"};
constexpr int kTargetIds[6] = {c5::kCct, c5::kX, c5::kY, c5::kRa, c5::kDuv, c5::kGa};
// Gives the address of a target's field in the shared mixer state, so that the loops can read and
// write by index. The index must be 0..5; it is not checked here.
double* TargetOf(int index) {
  core::LedMixerStateRecord& s = core::LedMixerState;
  double* const fields[6] = {&s.TypedCct, &s.TypedX, &s.TypedY, &s.TypedRa, &s.TypedDuv, &s.TypedGa};
  return fields[index];
}
}  // namespace

CMeasureVarC5::CMeasureVarC5(Redraw redraw) : Dialog(LedPageTemplate()), redraw_(std::move(redraw)) {}

// Binds the edits to text members, not numbers. The handlers parse the text themselves, which lets
// them refuse a bad entry and show the value in their own format.
void CMeasureVarC5::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < 6; ++i) ui::DDX_Text(dx, kTargetIds[i], target_text_[i]);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) ui::DDX_Text(dx, c5::kShift[r][c], shift_text_[r][c]);
  for (int k = 0; k < core::kLedChannels; ++k) ui::DDX_Text(dx, c5::kChannelEdit + k, channel_text_[k]);
  ui::DDX_Text(dx, c5::kLightEdit, light_text_);
}

// Starts the page with zero intensities, shifts and targets, nothing fixed, and bounds of 0 to 100
// for the channels. The light value, the Ra type and the sample mode are not reset and carry over
// from the shared state. The state is set before the texts and bars, which are made from it.
bool CMeasureVarC5::OnInitDialog() {
  Dialog::OnInitDialog();
  core::LedMixerStateRecord& s = core::LedMixerState;
  std::memset(s.HueShift, 0, sizeof s.HueShift);
  std::fill(std::begin(s.Intensity), std::end(s.Intensity), 0.0);
  std::fill(std::begin(s.Fixed), std::end(s.Fixed), 0);
  s.TypedX = s.TypedY = s.TypedCct = s.TypedDuv = s.TypedRa = s.TypedGa = 0;
  for (int c = 0; c < core::kLedChannels; ++c) {
    s.LowBound[c] = 0;
    s.HighBound[c] = 100;
  }
  for (int k = 0; k < core::kLedChannels; ++k) SetBar(GetDlgItem<ui::ScrollBar>(c5::kChannelBar + k), 1010, 10, 0);
  // The light slider stands where its edit's kept light value puts it, not at 0.
  SetBar(GetDlgItem<ui::ScrollBar>(c5::kLightBar), 1010, 10, static_cast<int>(s.Light * 10));
  for (int k = 0; k < core::kLedChannels; ++k) channel_text_[k] = Format("%5.1f", 0.0);
  for (auto& row : shift_text_)
    for (auto& t : row) t = Format("%5.1f", 0.0);
  light_text_ = Format("%5.1f", s.Light);
  for (int i = 0; i < 6; ++i) target_text_[i] = Format(kTargetFormats[i], *TargetOf(i));
  // The mixed spectrum begins as the reference light, although the channels stand at zero. The
  // 31-band form and the sample colours are derived from it at once, so the three agree before the
  // page is shown.
  s.MixedSpectrum = TakeReferenceLight();
  s.MixedSpectrum31 = ResampleTo31(s.MixedSpectrum);
  ComputeSampleColours(s.MixedSpectrum);
  // Carries the prepared texts into the edits, so it has to follow the formatting above.
  UpdateData(false);
  return true;
}

// Colours the small frames from the mixer state: red for a fixed channel, yellow for the chosen Ra
// type and sample mode, black otherwise. It draws directly into the controls, so the handlers that
// change one of these states call it themselves instead of waiting for a paint message.
void CMeasureVarC5::PaintLamps() {
  const core::LedMixerStateRecord& s = core::LedMixerState;
  for (int k = 0; k < core::kLedChannels; ++k)
    FillLamp(GetDlgItem(c5::kFixLamp + k), s.Fixed[k] ? gfx::RGB(255, 0, 0) : kBlack);
  for (int t = 0; t < 3; ++t) FillLamp(GetDlgItem(c5::kRaTypeLamp[t]), s.RaType == t ? kYellow : kBlack);
  FillLamp(GetDlgItem(c5::kSolidLamp), s.SampleMode == 0 ? kYellow : kBlack);
  FillLamp(GetDlgItem(c5::kEffectLamp), s.SampleMode == 1 ? kYellow : kBlack);
}

void CMeasureVarC5::OnPaint() {
  ui::PaintDC dc(*this);
  PaintLamps();
}

void CMeasureVarC5::OnTargetKillFocus(int id) {
  // Position of the id in the target table, or 6 when it is not there. The message map registers a
  // whole id range from kCct to kGa, so an id that belongs to no target has to be expected.
  const int edit =
      static_cast<int>(std::find(std::begin(kTargetIds), std::end(kTargetIds), id) - std::begin(kTargetIds));
  // A text that is no number, or one its format cannot show, is refused and the target stays.
  if (edit < 6 && !ui::UpdateTypedMember(*this, target_text_[edit], ui::kAnyNumber.Shown(kTargetFormats[edit]))) return;
  // For an id outside the table there is no single member to check, and the edits are simply read
  // into their texts. The loop below then matches nothing.
  if (edit >= 6) UpdateData(true);
  for (int i = 0; i < 6; ++i) {
    if (kTargetIds[i] != id) continue;
    std::string shown;
    const double v = Rounded(target_text_[i], kTargetFormats[i], shown);
    // A G target of zero or less is not accepted from the edit. Typing 0 brings back the previous
    // value, while the other five targets take zero and negative numbers.
    if (id == c5::kGa && v <= 0) {
      // The Ga target keeps its value and the edit shows it again, so that what is shown is
      // what the search aims at.
      target_text_[i] = Format(kTargetFormats[i], *TargetOf(i));
    } else {
      *TargetOf(i) = v;
      target_text_[i] = shown;
    }
  }
  UpdateData(false);
}

void CMeasureVarC5::OnShiftKillFocus(int id) {
  // Looks for the text that belongs to the edit. It stays null when the id matches no cell, and
  // the typed check is then skipped in favour of a plain read.
  std::string* typed = nullptr;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c)
      if (c5::kShift[r][c] == id) typed = &shift_text_[r][c];
  // A text that is no number, or one "%5.1f" cannot show, is refused and the shift stays.
  if (typed && !ui::UpdateTypedMember(*this, *typed, ui::kAnyNumber.Shown("%5.1f"))) return;
  if (!typed) UpdateData(true);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) {
      if (c5::kShift[r][c] != id) continue;
      std::string shown;
      // The shift is applied with the rounded value, not the raw text. Afterwards the four edits
      // of the row are rewritten from HueShift, so they show whatever the call left in the row.
      ApplyHueShift(r, c, Rounded(shift_text_[r][c], "%5.1f", shown));
      for (int k = 0; k < 4; ++k) shift_text_[r][k] = Format("%5.1f", core::LedMixerState.HueShift[r][k]);
      // The new colour goes to the second side's table, which the graphs draw. Using kSideL + k
      // relies on the L, a and b columns standing next to each other. Row 5 repeats row 0 to close
      // the ring of five hues; it is copied after the write, so a change to row 0 reaches both.
      for (int k = 0; k < 3; ++k) {
        core::SideColourValues[1][r][core::kSideL + k] = core::LedMixerState.Mix[r].lab[k];
        core::SideColourValues[1][5][core::kSideL + k] = core::SideColourValues[1][0][core::kSideL + k];
      }
    }
  UpdateData(false);
  if (redraw_) redraw_();
}

// Stores a typed intensity and moves its bar. The mix is not recomputed here; that is done by
// OnHScroll through Recompute.
void CMeasureVarC5::OnChannelKillFocus(int id) {
  const int k = id - c5::kChannelEdit;
  if (k < 0 || k >= core::kLedChannels) return;
  // No number, or one past its bar's int position (ten times the value): refused, the intensity
  // stays.
  if (!ui::UpdateTypedMember(*this, channel_text_[k], kBarValueRange)) return;
  std::string shown;
  core::LedMixerState.Intensity[k] = Rounded(channel_text_[k], "%6.2f", shown);
  channel_text_[k] = shown;
  // The bar position is ten times the value, cut towards zero: 12.36 puts the bar at 123, while
  // the stored intensity remains 12.36.
  GetDlgItem<ui::ScrollBar>(c5::kChannelBar + k).SetScrollPos(static_cast<int>(core::LedMixerState.Intensity[k] * 10));
  UpdateData(false);
}

// Works as the channel edits do, with the light value and its own bar.
void CMeasureVarC5::OnLightKillFocus() {
  if (!ui::UpdateTypedMember(*this, light_text_, kBarValueRange)) return;  // refused: the light stays
  std::string shown;
  core::LedMixerState.Light = Rounded(light_text_, "%6.2f", shown);
  light_text_ = shown;
  GetDlgItem<ui::ScrollBar>(c5::kLightBar).SetScrollPos(static_cast<int>(core::LedMixerState.Light * 10));
  UpdateData(false);
}

// Copies the reference colours to side 0 and the mixed colours to side 1 of the measurement
// tables, from where the graph areas take them. It relies on ComputeSampleColours or FinishCalc
// having brought Reference and Mix up to date.
void CMeasureVarC5::PublishSampleColours() {
  const core::LedMixerStateRecord& s = core::LedMixerState;
  const int n = s.SampleMode == 1 ? 30 : 5;
  // Spreads one colour over the columns of a table row. Of the luv triple the first value is left
  // out, since lightness is already stored from lab.
  auto put = [](double* row, const core::SampleColourRow& c) {
    row[core::kSideX] = c.xyz[0], row[core::kSideY] = c.xyz[1], row[core::kSideZ] = c.xyz[2];
    row[core::kSideSmallX] = c.xy[0], row[core::kSideSmallY] = c.xy[1];
    row[core::kSideL] = c.lab[0], row[core::kSideA] = c.lab[1], row[core::kSideB] = c.lab[2];
    row[core::kSideU] = c.luv[1], row[core::kSideV] = c.luv[2];
  };
  // The loop includes n, and q % n sends that extra row back to the first sample. With 5 samples
  // row 5 equals row 0, with 30 samples row 30 does, so a curve drawn through the rows closes.
  for (int q = 0; q <= n; ++q) {
    put(core::SideColourValues[0][q], s.Reference[q % n]);
    put(core::SideColourValues[1][q], s.Mix[q % n]);
  }
}

// Follows a change of a bar through to the graphs' tables. Each step uses the one before: the mix
// from the intensities, the 31 bands and sample colours from the mix, then the figures and the
// published rows. The caller still has to redraw.
void CMeasureVarC5::Recompute() {
  core::LedMixerStateRecord& s = core::LedMixerState;
  s.MixedSpectrum = MixChannelSpectra(s.Intensity);
  s.MixedSpectrum31 = ResampleTo31(s.MixedSpectrum);
  // The mixture takes row 0 of side 0, starting at the 400 nm column, so the spectral graph can
  // show it like a measured row. Bands outside the 31 are left as they are.
  for (int j = 0; j < 31; ++j) core::SideSpectra[0][0][core::kSideBand400 + j] = s.MixedSpectrum31[j];
  ComputeSampleColours(s.MixedSpectrum);
  const MixTargets t = CurrentTargets();
  // Five terms are switched on so that MixCost fills the result figures for them. Its return value
  // is not used; the call is made for ResultFigures.
  MixTerms figures;
  for (int k : {kTermChromaticity, kTermGamut, kTermRendering, kTermCct, kTermDuv}) figures.on[k] = true;
  MixCost(figures, s.MixedSpectrum, t, s.ResultFigures);
  PublishSampleColours();
}

// One handler serves the light bar and the channel bars and tells them apart by id. Bars that are
// neither are ignored.
void CMeasureVarC5::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  const bool light = id == c5::kLightBar;
  const int k = id - c5::kChannelBar;
  if (!light && (k < 0 || k >= core::kLedChannels)) return;
  // The end-of-scroll notice carries no new position. Handling it would repeat the whole
  // computation for the value already set.
  if (code == ui::SB_ENDSCROLL) return;
  // The target is held to 0..1000, and a tenth of it is the value: position 437 is stored as 43.7.
  // The whole bar therefore covers 0 to 100.
  const int p = std::clamp(gui::primarydata::ScrollTarget(code, bar.GetScrollPos(), pos, 10, 0, 1000), 0, 1000);
  bar.SetScrollPos(p);
  const double value = p / 10.0;
  if (light) {
    core::LedMixerState.Light = value;
    light_text_ = Format("%5.1f", value);
  } else {
    core::LedMixerState.Intensity[k] = value;
    channel_text_[k] = Format("%5.1f", value);
  }
  UpdateData(false);
  Recompute();
  if (redraw_) redraw_();
}

// Searches intensities for the typed targets. The targets are gathered before the worker starts,
// and the result is put into the shared state after it has ended, both on the window's own thread;
// during the search the two threads meet in the two atomics.
void CMeasureVarC5::OnCalc() {
  UpdateData(true);
  const MixTargets targets = PrepareCalc();
  std::atomic<long> evaluations{0};
  std::atomic<bool> done{false};
  std::array<double, core::kLedChannels> result{};
  {
    // Up to about 900,000 evaluations: the search runs on a worker while a wait window
    // keeps the user interface alive.
    gui::CWaitDlg wait("LED Calc.", *this);
    std::thread worker([&] {
      result = SearchCalc(targets, &evaluations);
      // Stored last and with release order. The loop below reads it with acquire, so once it sees
      // true the writes to result are visible as well.
      done.store(true, std::memory_order_release);
    });
    // Polls every 20 ms and passes on the count. Dividing by 9000 turns it into a percentage of
    // the expected maximum: 450,000 evaluations show as 50, and 900,000 as 100.
    while (!done.load(std::memory_order_acquire)) {
      wait.SetProgress("Calculating ...", static_cast<int>(evaluations.load() / 9000));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The worker refers to locals of this function, so it has to be joined before they go out of
    // scope. The flag alone does not end the thread.
    worker.join();
    wait.Close();
  }
  // Takes the result into the mixer state. The edits, bars, side rows and published colours below
  // are filled from that state and must come after it.
  FinishCalc(result, targets);
  for (int k = 0; k < core::kLedChannels; ++k) {
    channel_text_[k] = Format("%5.1f", core::LedMixerState.Intensity[k]);
    GetDlgItem<ui::ScrollBar>(c5::kChannelBar + k)
        .SetScrollPos(static_cast<int>(core::LedMixerState.Intensity[k] * 10));
  }
  for (int j = 0; j < 31; ++j) core::SideSpectra[0][0][core::kSideBand400 + j] = core::LedMixerState.MixedSpectrum31[j];
  PublishSampleColours();
  UpdateData(false);
  if (redraw_) redraw_();
}

// Returns targets, shifts, intensities and the spectra to zero and makes the mixed colours equal
// to the reference, so the graphs show no difference between the sides. The Fix marks, the Ra type
// and the sample mode are kept.
void CMeasureVarC5::OnClear() {
  core::LedMixerStateRecord& s = core::LedMixerState;
  s.TypedCct = s.TypedDuv = s.TypedRa = s.TypedX = s.TypedY = s.TypedGa = 0;
  target_text_[0] = Format("%5.0f", 0.0);
  target_text_[1] = target_text_[2] = Format("%6.4f", 0.0);
  target_text_[3] = Format("%5.0f", 0.0);
  target_text_[4] = Format("%5.2f", 0.0);
  target_text_[5] = Format("%4.2f", 0.0);
  const int n = s.SampleMode == 1 ? 30 : 5;
  // Every row, so that a later change of the sample mode finds no shifted row either.
  for (int q = 0; q < static_cast<int>(std::size(s.Mix)); ++q) {
    std::copy(std::begin(s.Reference[q].lab), std::end(s.Reference[q].lab), s.Mix[q].lab);
    std::copy(std::begin(s.Reference[q].lch), std::end(s.Reference[q].lch), s.Mix[q].lch);
  }
  std::memset(s.HueShift, 0, sizeof s.HueShift);
  for (auto& row : shift_text_)
    for (auto& t : row) t = "0.0";
  // Rewrites the lab columns of both sides, with the first sample repeated in row n as in
  // PublishSampleColours. The other columns of these rows are not touched here.
  for (int q = 0; q <= n; ++q)
    for (int k = 0; k < 3; ++k) {
      core::SideColourValues[0][q][core::kSideL + k] = s.Reference[q % n].lab[k];
      core::SideColourValues[1][q][core::kSideL + k] = s.Mix[q % n].lab[k];
    }
  s.MixedSpectrum.fill(0);
  s.MixedSpectrum31.fill(0);
  std::fill(std::begin(s.Intensity), std::end(s.Intensity), 0.0);
  // The whole row: bands outside 400..700 nm must not keep what a measurement left there.
  std::fill_n(core::SideSpectra[0][0], core::kSideRowValues, 0.0);
  for (int k = 0; k < core::kLedChannels; ++k) {
    channel_text_[k] = Format("%6.2f", 0.0);
    GetDlgItem<ui::ScrollBar>(c5::kChannelBar + k).SetScrollPos(0);
  }
  light_text_ = Format("%6.2f", 0.0);
  GetDlgItem<ui::ScrollBar>(c5::kLightBar).SetScrollPos(static_cast<int>(s.Light * 10));
  UpdateData(false);
  // The target spectrum read from a file goes too, together with the search targets and the side 1
  // row that displays it. Clearing the spectrum alone would leave its curve in the graph.
  s.TargetSpectrum.fill(0);
  s.SearchX = s.SearchY = s.SearchCct = s.SearchGa = s.SearchRa = s.SearchDuv = 0;
  std::fill_n(core::SideSpectra[1][0], core::kSideRowValues, 0.0);
  if (redraw_) redraw_();
}

// Toggles the mark between 0 and 1. The lamps are painted at once, because nothing here asks for a
// repaint.
void CMeasureVarC5::OnFix(int id) {
  const int k = id - c5::kFixButton;
  if (k < 0 || k >= core::kLedChannels) return;
  core::LedMixerState.Fixed[k] = core::LedMixerState.Fixed[k] ? 0 : 1;
  PaintLamps();
}

// Finds the type by comparing ids, so an id in the registered range that is no button has no
// effect. Choosing the type already set does nothing.
void CMeasureVarC5::OnRaType(int id) {
  for (int t = 0; t < 3; ++t)
    if (c5::kRaTypeButton[t] == id && core::LedMixerState.RaType != t) {
      core::LedMixerState.RaType = t;
      PaintLamps();
    }
}

// Changes the mode and the lamps and nothing else. The mode has its effect when the rows are next
// published or cleared: 5 samples here, 30 after OnEffect.
void CMeasureVarC5::OnSolid() {
  if (core::LedMixerState.SampleMode == 0) return;
  core::LedMixerState.SampleMode = 0;
  PaintLamps();
}

void CMeasureVarC5::OnEffect() {
  if (core::LedMixerState.SampleMode == 1) return;
  core::LedMixerState.SampleMode = 1;
  PaintLamps();
}

void CMeasureVarC5::OnIlluminate() {
  // The settings are written when the illuminant dialog ends with OK; after a cancel the file
  // stays as it was.
  if (gui::colourtools::RunIlluminantDialog() == ui::IDOK) core::AccessSettingsFile(core::kSettingsWriteData);
}

namespace {

// The channel and target files' lines: two tab-separated fields each (a further tab starts
// the second field again), up to the line's carriage return; at most 1000 lines.
std::vector<std::pair<std::string, std::string>> ReadTabLines(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> lines;
  const std::optional<std::vector<std::uint8_t>> bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) return lines;  // a file that does not open reads as nothing
  std::pair<std::string, std::string> line;
  bool second = false;
  for (std::uint8_t b : *bytes) {
    // Stops at 1000 lines, which bounds the work on a large file chosen by mistake.
    if (lines.size() >= 1000) break;
    // A line is stored when its carriage return arrives; text after the last one is not returned.
    // Line feeds are skipped, so a CR LF pair counts as one line end. An empty line is kept as a
    // pair of empty fields, which the fixed line numbers in OnImport depend on.
    if (b == '\r') {
      lines.push_back(line);
      line = {};
      second = false;
    } else if (b == '\n') {
      continue;
    } else if (b == '\t') {
      second = true;
      line.second.clear();
    } else if (second) {
      if (line.second.size() < 15) line.second += static_cast<char>(b);
    } else if (line.first.size() < 15) {
      line.first += static_cast<char>(b);
    }
  }
  return lines;
}

// Reads the number at the start of the text, leading blanks allowed. Text without one gives 0, so
// an empty field counts as zero.
double FieldNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace

// Writes the layout OnImport reads: one line per channel, an empty line, then one line per
// spectrum point. The lines end in CR LF, and the reader needs the CR.
void CMeasureVarC5::OnExport() {
  const std::optional<std::string> path = ChooseDataFile(true, "txt");
  if (!path) return;
  const core::LedMixerStateRecord& s = core::LedMixerState;
  std::string text;
  for (int k = 0; k < core::kLedChannels; ++k) text += Format("Ch.%d\t%6.2f\r\n", k + 1, s.Intensity[k]);
  text += "\r\n";
  // Points are 5 nm apart from 380 nm: i = 4 is 400 nm and i = 34 is 550 nm. The label is for the
  // reader of the file; the import goes by line order.
  for (int i = 0; i < core::kLedPoints; ++i) text += Format("%dnm\t%6.4f\r\n", 380 + 5 * i, s.MixedSpectrum[i]);
  platform::fs::WriteFileAtomically(*path, text);  // a file that cannot be written reports nothing
}

void CMeasureVarC5::OnImport() {
  const std::optional<std::string> path = ChooseDataFile(false, "txt");
  if (!path) return;
  const auto lines = ReadTabLines(*path);
  core::LedMixerStateRecord& s = core::LedMixerState;
  // Lines are taken by position and their first field is ignored. In a file with fewer lines than
  // channels, the remaining channels keep their values.
  for (int k = 0; k < core::kLedChannels && k < static_cast<int>(lines.size()); ++k) {
    s.Intensity[k] = FieldNumber(lines[k].second);
    channel_text_[k] = lines[k].second;
    GetDlgItem<ui::ScrollBar>(c5::kChannelBar + k).SetScrollPos(static_cast<int>(s.Intensity[k] * 10));
  }
  // The spectrum starts at line index 12, after eleven channels and the empty line. It is taken
  // from the file and not mixed from the intensities just read, and points the file does not reach
  // keep their old value.
  for (int i = 0; i < core::kLedPoints && 12 + i < static_cast<int>(lines.size()); ++i)
    s.MixedSpectrum[i] = FieldNumber(lines[12 + i].second);
  s.MixedSpectrum31 = ResampleTo31(s.MixedSpectrum);
  for (int j = 0; j < 31; ++j) core::SideSpectra[0][0][core::kSideBand400 + j] = s.MixedSpectrum31[j];
  UpdateData(false);
  if (redraw_) redraw_();
}

void CMeasureVarC5::OnTargetRead() {
  const std::optional<std::string> path = ChooseDataFile(false, "txt");
  if (!path) return;
  const auto lines = ReadTabLines(*path);
  core::LedMixerStateRecord& s = core::LedMixerState;
  for (int i = 0; i < core::kLedPoints; ++i)
    s.TargetSpectrum[i] = 1 + i < static_cast<int>(lines.size()) ? FieldNumber(lines[1 + i].second) : 0.0;
  const core::Spectrum31Values target31 = ResampleTo31(s.TargetSpectrum);
  // The target goes to row 0 of side 1, opposite the mixture in row 0 of side 0, so the two curves
  // can be compared in one graph.
  for (int j = 0; j < 31; ++j) core::SideSpectra[1][0][core::kSideBand400 + j] = target31[j];
  if (redraw_) redraw_();
}

void CMeasureVarC5::OnCgOutput() { WriteSideCgOutput(); }

const ui::MessageMap* CMeasureVarC5::GetMessageMap() const {
  using M = ui::MessageMapOf<CMeasureVarC5>;
  // Several entries register id ranges, and their handlers receive the id and work out the
  // control. The shift range 2692..2711 spans 20 ids for five rows of four edits, and the channel
  // and Fix ranges end at base + 10 for eleven channels; a change in those counts has to be made
  // here too.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CMeasureVarC5::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, c5::kX, c5::kX, &CMeasureVarC5::OnTargetKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, c5::kY, c5::kY, &CMeasureVarC5::OnTargetKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, c5::kCct, c5::kGa, &CMeasureVarC5::OnTargetKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, 2692, 2711, &CMeasureVarC5::OnShiftKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, c5::kChannelEdit, c5::kChannelEdit + 10,
                          &CMeasureVarC5::OnChannelKillFocus),
          M::KillFocus(c5::kLightEdit, &CMeasureVarC5::OnLightKillFocus),
          M::HScroll(&CMeasureVarC5::OnHScroll),
          M::Clicked(c5::kClear, &CMeasureVarC5::OnClear),
          M::ClickedRange(c5::kFixButton, c5::kFixButton + 10, &CMeasureVarC5::OnFix),
          M::ClickedRange(c5::kRaTypeButton[0], c5::kRaTypeButton[2], &CMeasureVarC5::OnRaType),
          M::Clicked(c5::kSolid, &CMeasureVarC5::OnSolid),
          M::Clicked(c5::kEffect, &CMeasureVarC5::OnEffect),
          M::Clicked(c5::kIlluminate, &CMeasureVarC5::OnIlluminate),
          M::Clicked(c5::kExport, &CMeasureVarC5::OnExport),
          M::Clicked(c5::kTargetRead, &CMeasureVarC5::OnTargetRead),
          M::Clicked(c5::kCgOutput, &CMeasureVarC5::OnCgOutput),
      });
  return &map;
}

}  // namespace gui::gonio
