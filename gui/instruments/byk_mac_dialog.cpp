/*
 * Runs a measurement on a BYK-Mac over USB and shows its pictures, spectra and derived values
 * while they arrive. The first paint, or the ReMeasure button, starts RunBykMacMeasurement, which
 * opens the device, reads the planned pictures and then the spectra and texture. Everything read
 * goes into the shared core::BykMacRunRecord, and the Paint methods draw from that record and from
 * pictures_. Its Phase field decides what the main panel shows and whether a paint starts a run.
 * Only the OK button copies the results to core::BykMacResult and saves the pictures.
 */
#include "gui/instruments/byk_mac_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/byk_dialog_state.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/texture_values.h"
#include "gui/gonio/spectrum_locus.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/reflectance_graphs.h"
#include "instruments/byk_mac.h"
#include "instruments/byk_usb_link.h"
#include "instruments/instrument_reply.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"

namespace gui::instruments {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// clang-format off
constexpr ui::ControlTemplate kControls[] = {
    {kBykMacStatusLine, ControlKind::kFrame, "", 2, 2, 462, 17, ui::SS_BLACKFRAME, 0, 0},
    {kBykMacMainPanel, ControlKind::kFrame, "", 2, 20, 294, 220, ui::SS_BLACKFRAME, 0, 0},
    {kBykMacImageGrid, ControlKind::kFrame, "", 298, 20, 272, 220, ui::SS_BLACKFRAME, 0, 0},
    {kBykMacColourValues, ControlKind::kFrame, "", 2, 242, 212, 76, ui::SS_BLACKFRAME, 0, 0},
    {kBykMacReflectance, ControlKind::kFrame, "", 216, 242, 80, 76, ui::SS_BLACKFRAME, 0, 0},
    {kBykMacCameraData, ControlKind::kFrame, "", 298, 242, 124, 76, ui::SS_BLACKFRAME, 0, 0},
    {kBykMacHistograms, ControlKind::kFrame, "", 424, 242, 146, 76, ui::SS_BLACKFRAME, 0, 0},
    {ui::IDOK, ControlKind::kDefButton, "OK.", 510, 2, 60, 17, ui::WS_TABSTOP, 0, 0},
    {kBykMacReMeasure, ControlKind::kButton, "ReMeasure", 467, 2, 40, 17, ui::WS_TABSTOP, 0, 0},
};
// clang-format on

constexpr ui::DialogTemplate kTemplate{kBykMacDialogId,
                                       "Measure BYK-Mac",
                                       572,
                                       320,
                                       "Times New Roman",
                                       12,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls,
                                       false};

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
// Indexed by StatusStep: 0 is preparation, 1 to 4 the pictures, 5 the spectra and 6 the end. A
// failure is shown with a separate text in PaintStatusLine.
constexpr const char* kStatusTexts[7] = {
    "BYK Mac Measuring Function....Prepare Measuring.",
    "Image Reading.....15 Degree Illuminant",
    "Image Reading.....45 Degree Illuminant",
    "Image Reading.....75 Degree Illuminant",
    "Image Reading.....Diffuse Illuminant",
    "Spectrum Reading....-15, 15, 25, 45, 75, 110 Degree",
    "Reading Completed...",
};
// Must stay in ascending order, since BykMacSpectralScale searches for the interval between two
// neighbours. Its loop bound and fallback index are tied to the 33 entries.
constexpr double kScaleSteps[33] = {0.1, 0.2, 0.3,  0.5,  0.8,   1,     2,     3,     4,     5,      8,
                                    10,  20,  30,   40,   50,    80,    100,   120,   150,   200,    250,
                                    300, 500, 1000, 5000, 10000, 20000, 30000, 40000, 50000, 100000, 200000};
// Same order as the illumination index used throughout: 15, 45 and 75 degrees, then diffuse.
constexpr const char* kResultFiles[4] = {"BYKMac_15.bmp", "BYKMac_45.bmp", "BYKMac_75.bmp", "BYKMac_di.bmp"};

// The record is global, so it outlives the dialog; ClearRun is what separates one run from the
// next.
core::BykMacRunRecordType& Run() { return core::BykMacRunRecord; }

// Scales each pause by a shared percentage, multiplying before dividing to keep precision: at 50
// percent, 500 ms becomes 250 ms, and at 0 the pause vanishes.
void Wait(unsigned ms) { ::instruments::WaitMilliseconds(ms * core::BykMacWaitPercent.load() / 100); }

// The fields of a tab-separated list as numbers, each kept to `keep` characters.
std::vector<double> TabNumbers(const std::string& text, std::size_t count, std::size_t keep, bool field_needs_tab) {
  // Fields that are missing or not numeric stay or become 0, so callers can index all `count`
  // values without checking how many arrived.
  std::vector<double> values(count, 0.0);
  std::size_t start = 0;
  for (std::size_t n = 0; n < count && start <= text.size(); ++n) {
    std::size_t tab = text.find('\t', start);
    if (tab == std::string::npos) {
      // Decides the fate of a last field with no tab after it. For "1\t2" and a count of 3 the
      // result is 1, 0, 0 when a tab is required and 1, 2, 0 when it is not.
      if (field_needs_tab) break;
      tab = text.size();
    }
    const std::string field = text.substr(start, std::min(tab - start, keep));
    values[n] = std::strtod(field.c_str(), nullptr);
    start = tab + 1;
  }
  return values;
}

// MS Gothic has a fixed pitch, which keeps the tables padded by printf widths in straight columns.
gfx::Font PanelFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void Text(gfx::Canvas& dc, int x, int y, gfx::Color colour, const char* text) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

// Black panel, black text background, the panel font; nullptr when the control is gone.
std::unique_ptr<ui::ClientDC> BlackPanel(ui::Window panel, int font_height, gfx::Rect& client) {
  if (!panel) return nullptr;
  auto dc = panel.GetDC();
  if (!dc) return nullptr;
  client = panel.GetClientRect();
  // A control's canvas draws into the dialog's image: keep each panel inside its frame.
  dc->IntersectClipRect(client);
  dc->FillSolidRect(client, kBlack);
  dc->SetBkColor(kBlack);
  dc->SelectFont(PanelFont(font_height));
  return dc;
}

// The negative viewport height turns the y axis upwards, so charts can be drawn with zero at the
// bottom. The window extent maps to the full client size: with wx 1150 on a client 575 pixels
// wide, 100 units take 50 pixels. The origin is given in pixels, not in units.
void YUpMapping(gfx::Canvas& dc, const gfx::Rect& client, int wx, int wy, int ox, int oy) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(wx, wy);
  dc.SetViewportExt(client.Width(), -client.Height());
  dc.SetViewportOrg(ox, oy);
}

// Both steps must use the same illuminant and observer, since L*a*b* is relative to the white of
// the light that XYZ was computed for.
void LabOf(const double (&spectrum)[31], double (&lab)[3]) {
  core::ColourTriple xyz{}, out{};
  core::SpectrumToXYZ(std::span<const double>(spectrum, 31), xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  core::XYZToLab(xyz, out, core::kIlluminantCurrent, core::kObserverCurrent);
  for (int c = 0; c < 3; ++c) lab[c] = out[c];
}

}  // namespace

// Compresses flux with a power curve, one for the three directional lights and one for diffuse. A
// directional flux of 2000 gives 100 and a diffuse flux of 1000 gives 150. Negative flux becomes
// black and bright values stop at 255, so the result fits an RGB channel.
int BykMacGreyLevel(float flux, int illumination) {
  if (flux < 0) return 0;
  const double g = illumination < 3 ? 100 * std::pow(flux / 2000.0f, 0.6) : 150 * std::pow(flux / 1000.0f, 0.8);
  return std::min(static_cast<int>(g), 255);
}

// The count-weighted mean bin, cut to a whole number: one pixel in bin 10 and three in bin 20 give
// 70 / 4 = 17. The sums are 64-bit because bin times count, added over a whole picture, can get
// large. An empty histogram gives 0.
int BykMacMeanBin(const std::int32_t (&histogram)[1024]) {
  long long weighted = 0, count = 0;
  for (int b = 0; b < 1024; ++b) {
    weighted += static_cast<long long>(b) * histogram[b];
    count += histogram[b];
  }
  return count == 0 ? 0 : static_cast<int>(weighted / count);
}

// Measures the width of the histogram peak at half height, in units of 20 bins. The histogram is
// smoothed first, so that single noisy bins do not count as the edge of the peak.
float BykMacGraininess(const std::int32_t (&histogram)[1024], int mean_bin, float previous) {
  std::vector<float> in(1024), out(1024);
  for (int k = 0; k < 1024; ++k) in[k] = static_cast<float>(histogram[k]);
  for (int pass = 0; pass < 3; ++pass) {
    // A five-bin moving average; the two bins at either end average only the neighbours that
    // exist.
    for (int k = 2; k <= 1021; ++k) out[k] = (in[k - 2] + in[k - 1] + in[k] + in[k + 1] + in[k + 2]) / 5;
    out[0] = (in[0] + in[1]) / 2;
    out[1] = (in[0] + in[1] + in[2]) / 3;
    out[1022] = (in[1021] + in[1022] + in[1023]) / 3;
    out[1023] = (in[1022] + in[1023]) / 2;
    // The swap makes this pass's output the input of the next, so after the loop `in` holds the
    // result of all three passes.
    in.swap(out);
  }
  const std::vector<float>& s = in;
  // The height is taken at the mean bin, not at the tallest bin, so a lopsided peak is measured
  // against a lower level than its top.
  const float half = 0.5f * s[std::clamp(mean_bin, 0, 1023)];
  int lo = -1, hi = -1;
  // Searches inwards from both ends for the first crossing of the half height, so the outermost
  // flanks count even when there are several peaks.
  for (int k = 0; k <= 1022 && lo < 0; ++k) {
    if (s[k] <= half && half < s[k + 1]) lo = k;
  }
  for (int k = 1023; k >= 2 && hi < 0; --k) {
    if (s[k] <= half && half < s[k - 1]) hi = k;
  }
  // Flanks at bins 100 and 300 give 200 / 20 = 10. If either flank is not found, for instance
  // because the curve is already above half height at bin 0, the caller's previous value is kept.
  return lo >= 0 && hi >= 0 ? static_cast<float>(hi - lo) / 20 : previous;
}

// Rounds the largest value up to the next step for the chart's top: 62 lies between 50 and 80 and
// gives 80, while exactly 50 stays 50. Values above the last step get the last step.
double BykMacSpectralScale(double m) {
  for (int i = 0; i <= 31; ++i) {
    if (kScaleSteps[i] < m && m <= kScaleSteps[i + 1]) return kScaleSteps[i + 1];
  }
  return kScaleSteps[32];
}

std::string BykMacTextureRow(const float (&texture)[10], int angle) {
  static constexpr const char* kRows[3] = {"15:   %5.2f      %5.2f      %5.2f", "45:   %5.2f      %5.2f      %5.2f",
                                           "75:   %5.2f      %5.2f      %5.2f"};
  static constexpr int kSg[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
  static constexpr int kSi[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  static constexpr int kSa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  // The angle is a row index, not degrees: 0, 1 and 2 select the 15, 45 and 75 degree rows, and
  // other values are pulled into that range.
  const int a = std::clamp(angle, 0, 2);
  char line[96];
  std::snprintf(line, sizeof line, kRows[a], texture[kSg[a]], texture[kSi[a]], texture[kSa[a]]);
  return line;
}

CZQMeasureDialogByk::CZQMeasureDialogByk(ui::Window parent) : Dialog(kTemplate, parent) {}

// Takes the number in front of the first tab, so "3\tname" gives 3. Without a tab the whole text
// is parsed, and text that does not start with a number gives 0.
int CZQMeasureDialogByk::DeviceNumberFromList(const std::string& list) {
  return std::atoi(list.substr(0, list.find('\t')).c_str());
}

// The run's readings start empty; the device handle and the two frame buffers keep what the
// last run left, since every run writes them before it reads them.
void CZQMeasureDialogByk::ClearRun() {
  core::BykMacRunRecordType& r = Run();
  // Phase 0 marks a run that has not started; OnPaint starts one when it sees this value.
  r.Phase = 0;
  r.StatusStep = 0;
  r.SpectraValid = 0;
  r.Graininess = 0;
  r.SparkleIndex = 0;
  std::fill(std::begin(r.ImagePresent), std::end(r.ImagePresent), 0);
  // Two-dimensional arrays are cleared as one flat block, so the sizes written here must match the
  // dimensions declared in the record.
  std::fill(&r.GreyHistogram[0][0], &r.GreyHistogram[0][0] + 4 * 1024, 0);
  std::fill(std::begin(r.MeanGrey), std::end(r.MeanGrey), 0);
  std::fill(std::begin(r.ExposureTime), std::end(r.ExposureTime), 0);
  std::fill(std::begin(r.DarkCurrent), std::end(r.DarkCurrent), 0.0f);
  std::fill(&r.MainSpectra[0][0], &r.MainSpectra[0][0] + 6 * 31, 0.0);
  std::fill(&r.SecondSpectra[0][0], &r.SecondSpectra[0][0] + 6 * 31, 0.0);
  std::fill(&r.ExtraCurves[0][0], &r.ExtraCurves[0][0] + 2 * 31, 0.0);
  std::fill(&r.MainLab[0][0], &r.MainLab[0][0] + 6 * 3, 0.0);
  std::fill(&r.SecondLab[0][0], &r.SecondLab[0][0] + 6 * 3, 0.0);
  std::fill(std::begin(r.SharpnessLevel), std::end(r.SharpnessLevel), 0.0f);
  std::fill(std::begin(r.Texture), std::end(r.Texture), 0.0f);
}

// Also called by OnReMeasureButton as the reset before another run, so anything added here happens
// again on each repeat.
bool CZQMeasureDialogByk::OnInitDialog() {
  Dialog::OnInitDialog();
  ClearRun();
  failed_ = false;
  return true;
}

void CZQMeasureDialogByk::PaintPanels() {
  PaintMainPanel();
  PaintImageGrid();
  PaintColourValues();
  PaintReflectanceSurface();
  PaintCameraData();
  PaintHistograms();
}

void CZQMeasureDialogByk::OnPaint() {
  ui::PaintDC dc(*this);
  PaintPanels();
  // The status line keeps what the run painted; the layer's repaint starts from the
  // background, so it is painted again here.
  PaintStatusLine(failed_);
  // Starting from the first paint puts the empty panels on screen before the long blocking run.
  // Phase leaves 0 once the first reading begins, so later paints only redraw. An early connection
  // failure leaves it at 0, and the next paint tries again.
  if (Run().Phase == 0) RunBykMacMeasurement();
}

// The panels are painted after the reset and before the run, so the previous results disappear at
// once instead of staying until they are replaced.
void CZQMeasureDialogByk::OnReMeasureButton() {
  OnInitDialog();
  PaintPanels();
  RunBykMacMeasurement();
}

// The only place where a run's values reach the shared result. Closing the dialog any other way
// leaves the earlier result and picture files as they were.
void CZQMeasureDialogByk::OnOkButton() {
  core::BykMacRunRecordType& run = Run();
  const std::string folder = core::DataPathTable.ImageDataPrefix;
  for (int i = 0; i < 4; ++i) {
    // Pictures not taken in this run are skipped, so a file of that name from an earlier run stays
    // in the folder. The prefix and the name are joined directly, so the prefix has to end with
    // its own separator.
    if (run.ImagePresent[i] == 1) pictures_[i].Save(platform::fs::HostPath(folder + kResultFiles[i]));
  }
  core::BykMacResultRecord& result = core::BykMacResult;
  std::copy(std::begin(run.Texture), std::end(run.Texture), result.Texture.begin());
  result.SpectraValid = run.SpectraValid;
  // Without valid spectra the old ones stay in the result, and SpectraValid tells readers not to
  // use them. The size comes from the destination, so both arrays must keep the same layout.
  if (run.SpectraValid == 1) std::memcpy(result.Spectra, run.MainSpectra, sizeof result.Spectra);
  for (int i = 0; i < 4; ++i) {
    result.ExposureTime[i] = static_cast<float>(run.ExposureTime[i]);
    result.MeanGrey[i] = static_cast<float>(run.MeanGrey[i]);
    result.DarkCurrent[i] = run.DarkCurrent[i];
  }
  EndDialog(ui::IDOK);
}

// Sends one command and reports whether the device accepted it. It may only be called while
// RunBykMacMeasurement has binding_ set.
bool CZQMeasureDialogByk::Command(const std::vector<std::uint8_t>& bytes, int capacity, std::string* answer) {
  // The extra zeroed byte guarantees an end mark even if the reply fills the whole capacity.
  std::vector<char> buffer(static_cast<std::size_t>(capacity) + 1, '\0');
  int length = 0;
  const int status = binding_->FmtCommand(Run().DeviceHandle, bytes.data(), static_cast<int>(bytes.size()),
                                          buffer.data(), capacity, &length);
  // The text ends at the first zero byte. It is copied before the status is judged, so `answer` is
  // overwritten on failure too.
  if (answer) answer->assign(buffer.data(), strnlen(buffer.data(), static_cast<std::size_t>(capacity)));
  return status == 0;
}

void CZQMeasureDialogByk::RunBykMacMeasurement() {
  core::BykMacRunRecordType& run = Run();
  failed_ = false;
  PaintStatusLine(false);
  bool plan[4] = {};
  // The picture plan: BYK-Color has no camera.
  if (core::BykMacResult.SlotIndex == 0 && ::instruments::TraitsOf(core::CurrentInstrumentModel).images ==
                                               ::instruments::InstrumentImages::kBykMacPictures) {
    // Type 4 takes the three directional pictures, type 3 adds the diffuse one and type 1 takes
    // only the diffuse one. Any other type leaves the plan empty, and the run goes straight to the
    // spectra.
    switch (core::MeasureConditions.MeasureType) {
      case 4:
        plan[0] = plan[1] = plan[2] = true;
        break;
      case 3:
        plan[0] = plan[1] = plan[2] = plan[3] = true;
        break;
      case 1:
        plan[3] = true;
        break;
      default:
        break;
    }
  }
  ::instruments::BykUsbComLib binding;
  // The binding lives on this function's stack, so binding_ must be reset to null on every way
  // out, or it would point to a destroyed object.
  binding_ = &binding;
  // For failures before a device is open, so there is nothing to close here. Phase is left alone.
  auto fail_early = [&] {
    run.StatusStep = 6;
    failed_ = true;
    PaintStatusLine(true);
    binding_ = nullptr;
  };
  char text[201] = {};
  binding.VersionDLL(text, 200);
  // An empty version text is taken as no answer from the library; it gets one second chance before
  // the run is given up.
  if (text[0] == '\0') binding.VersionDLL(text, 200);
  if (text[0] == '\0') return fail_early();
  binding.Settings("CheckOnlyUsb 1\r\n");
  char list[201] = {};
  int count = 0;
  // Up to three attempts, stopping as soon as a list arrives. The buffer was zeroed, so an empty
  // first character means nothing was written.
  for (int attempt = 0; attempt < 3 && list[0] == '\0'; ++attempt) binding.ListDevices(list, 200, &count);
  if (list[0] == '\0') return fail_early();
  run.DeviceHandle = 0;
  binding.Open(DeviceNumberFromList(list), &run.DeviceHandle);
  Command({0x00, 0x00}, 200);
  int length = 0;
  binding.Info(run.DeviceHandle, text, 200, &length);

  for (int i = 0; i < 4; ++i) {
    if (!plan[i]) continue;
    run.StatusStep = i + 1;
    PaintStatusLine(false);
    // Must be set before the picture is read, because ReadIlluminationImage ends by painting the
    // main panel, which picks its picture by Phase - 1.
    run.Phase = i + 1;
    // The return value is not used: a picture that fails stays marked absent and the run continues
    // with the next. The two panels below are repainted either way, so values read before the
    // failure still appear.
    ReadIlluminationImage(i);
    PaintCameraData();
    PaintHistograms();
  }
  run.StatusStep = 5;
  PaintStatusLine(false);
  // Switches the main panel from pictures to the spectral chart. SpectraValid is still 0, so the
  // paint that follows only blanks the panel while the instrument measures.
  run.Phase = 5;
  PaintMainPanel();
  // The panels that depend on spectra are redrawn only after the complete sequence succeeds. Both
  // outcomes end at step 6, and failed_ keeps the error text for later repaints.
  if (ReadSpectraAndTexture(true) == 0) {
    PaintMainPanel();
    PaintImageGrid();
    PaintColourValues();
    PaintReflectanceSurface();
    run.StatusStep = 6;
    PaintStatusLine(false);
  } else {
    run.StatusStep = 6;
    failed_ = true;
    PaintStatusLine(true);
  }
  binding.Close(run.DeviceHandle);
  binding_ = nullptr;
}

// Reads one picture, computes its statistics and builds its bitmap. The steps store into the
// record as they go, so a return of -1 can leave dark current, exposure time or texture filled
// while ImagePresent stays 0.
int CZQMeasureDialogByk::ReadIlluminationImage(int i) {
  core::BykMacRunRecordType& run = Run();
  const auto illumination = static_cast<std::uint8_t>(i);
  // 614400 bytes are 640 x 480 pixels of two bytes each. The buffer must have this size before
  // RawCommand receives its pointer.
  frame_answer_.assign(614400, 0);
  if (!Command({0x64, 0x00, illumination}, 200)) return -1;
  Wait(500);
  std::string answer;
  if (!Command({0x66, 0x00, illumination}, 200, &answer)) return -1;
  run.DarkCurrent[i] = static_cast<float>(std::strtod(answer.c_str(), nullptr));
  Wait(100);
  if (!Command({0x68, 0x00, illumination}, 200, &answer)) return -1;
  run.ExposureTime[i] = std::atoi(answer.c_str());
  // A missing or garbled exposure time gives no usable flux.
  if (run.ExposureTime[i] <= 0) return -1;
  if (!Command({0x83, 0x00, 0x00}, 4096)) return -1;
  Wait(100);
  if (!Command({0xA7, 0x00, 0x00}, 4096, &answer)) return -1;
  const std::vector<double> texture = TabNumbers(answer.substr(0, 4096), 10, 63, false);
  // The texture values are not kept per picture: each picture overwrites them, and
  // ReadSpectraAndTexture reads them once more at the end.
  for (int k = 0; k < 10; ++k) run.Texture[k] = static_cast<float>(texture[k]);
  Wait(100);
  const std::uint8_t frame_command[3] = {0x6E, 0x00, 0x00};
  int length = 0;
  if (binding_->RawCommand(run.DeviceHandle, frame_command, 3, frame_answer_.data(), 614400, &length) != 0) return -1;

  // The flux image is shared by all four illuminations and holds only the latest one, so
  // everything derived from it must be computed before the next picture. The histograms are kept
  // per illumination.
  std::memset(run.FluxImage, 0, sizeof run.FluxImage);
  std::memset(run.GreyHistogram[i], 0, sizeof run.GreyHistogram[i]);
  const float exposure = static_cast<float>(run.ExposureTime[i]);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::size_t at = 2 * (640 * static_cast<std::size_t>(y) + x);
      // Pixels arrive row by row as signed 16-bit numbers, low byte first.
      const auto raw = static_cast<std::int16_t>(frame_answer_[at] | (frame_answer_[at + 1] << 8));
      // Dividing by the exposure time makes pictures with different exposures comparable. A raw
      // value of 300 at exposure 1000 gives flux 600, which becomes grey level 48 under a
      // directional light and falls into bin 150.
      const float flux = raw * 2000.0f / exposure;
      run.FluxImage[x][y] = flux;
      run.GreyImage[x][y] = static_cast<std::int16_t>(BykMacGreyLevel(flux, i));
      const long long bin = static_cast<long long>(flux / 4);
      // Bins are 4 flux units wide and cover flux up to just under 4096. Brighter pixels are left
      // out of the histogram and so of the mean, though they still appear in the picture.
      if (bin >= 0 && bin < 1024) ++run.GreyHistogram[i][bin];
    }
  }
  run.MeanGrey[i] = BykMacMeanBin(run.GreyHistogram[i]);
  // Needs the means of all three directional pictures, so it waits for the 75 degree one, the last
  // of them. Means of 120, 60 and 30 give (120 - 30) / 60 = 1.5; a 45 degree mean of 0 gives 0
  // instead of a division by zero.
  if (i == 2) {
    run.SparkleIndex = run.MeanGrey[1] == 0 ? 0.0f
                                            : static_cast<float>(run.MeanGrey[0] - run.MeanGrey[2]) /
                                                  static_cast<float>(run.MeanGrey[1]);
  }
  if (i == 3)
    run.Graininess =
        run.MeanGrey[3] != 0 ? BykMacGraininess(run.GreyHistogram[3], run.MeanGrey[3], run.Graininess) : 0.0f;
  // Averages the absolute difference between four times a pixel and the sum of its four
  // neighbours. An even area gives 0 and fine detail gives large values. The outermost pixels lack
  // a neighbour and are skipped, which leaves 638 x 478 = 304964 pixels for the divisor.
  double sum = 0;
  for (int x = 1; x <= 638; ++x) {
    for (int y = 1; y <= 478; ++y) {
      const auto& f = run.FluxImage;
      sum += std::fabs(4 * f[x][y] - f[x - 1][y] - f[x + 1][y] - f[x][y - 1] - f[x][y + 1]);
    }
  }
  run.SharpnessLevel[i] = static_cast<float>(sum / 304964);

  // The old picture is dropped first, then a blank image file supplies the bitmap that the grey
  // levels are written into. Without that file the statistics stay but the picture counts as
  // absent.
  pictures_[i].Destroy();
  if (!pictures_[i].Load(platform::fs::HostPath(core::BuildSampleImagePath(core::kImageSourceBlank, 0, 0, 0, 0, 1)))) {
    MessageBox("Can not find BYK image file.", "", platform::prompt::MB_OK);
    return -1;
  }
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int g = run.GreyImage[x][y];
      pictures_[i].SetPixel(x, y, gfx::RGB(g, g, g));
    }
  }
  // Set only after the last pixel is written, since the panels and the OK button use a picture as
  // soon as this flag is 1.
  run.ImagePresent[i] = 1;
  PaintMainPanel();
  PaintImageGrid();
  return 0;
}

// Reads the main spectra, a second set, two extra curves and, on request, the texture values. The
// first refused command ends it with -1, and what was stored up to then remains.
int CZQMeasureDialogByk::ReadSpectraAndTexture(bool with_texture) {
  core::BykMacRunRecordType& run = Run();
  if (!Command({0xA3, 0x00}, 1024)) return -1;
  // The longest pause of the run, between the command that precedes the reading and the one that
  // fetches the spectra. BykMacWaitPercent scales it like the others.
  Wait(6000);
  std::string answer;
  if (!Command({0xEB, 0x00}, 8096, &answer)) return -1;
  // 186 values are 6 geometries of 31 bands, stored one geometry after another: geometry 2, band 5
  // is value 67.
  std::vector<double> values = TabNumbers(answer, 186, 127, true);
  for (int g = 0; g < 6; ++g) {
    // The instrument's values are divided by 100 for storage, so 62 becomes 0.62; the painters
    // multiply by 100 again.
    for (int b = 0; b < 31; ++b) run.MainSpectra[g][b] = values[31 * g + b] / 100;
    LabOf(run.MainSpectra[g], run.MainLab[g]);
  }
  // Set as soon as the main spectra are in, so they remain usable for the OK button even if a
  // later command fails.
  run.SpectraValid = 1;
  if (!Command({0xB4, 0x01}, 8096, &answer)) return -1;
  values = TabNumbers(answer, 186, 127, true);
  // Declared outside the loop on purpose: once one geometry overflows, it and all later ones are
  // zeroed, while earlier ones keep their curves. The skipped L*a*b* rows keep the zeros from
  // ClearRun.
  bool overflow = false;
  for (int g = 0; g < 6; ++g) {
    for (int b = 0; b < 31; ++b) {
      run.SecondSpectra[g][b] = values[31 * g + b] / 100;
      if (std::fabs(run.SecondSpectra[g][b]) > 1000) overflow = true;
    }
    // From the first geometry with a value beyond 1000 on, the curves are not usable.
    if (overflow) {
      std::fill(std::begin(run.SecondSpectra[g]), std::end(run.SecondSpectra[g]), 0.0);
    } else {
      LabOf(run.SecondSpectra[g], run.SecondLab[g]);
    }
  }
  const std::uint8_t extra[2] = {0xB1, 0xB2};
  for (int c = 0; c < 2; ++c) {
    if (!Command({extra[c], 0x01}, 8096, &answer)) return -1;
    values = TabNumbers(answer, 31, 127, true);
    // Unlike the flag for the second spectra, this one starts afresh for each curve, so a bad
    // first curve does not discard the second.
    bool bad = false;
    for (int b = 0; b < 31; ++b) {
      run.ExtraCurves[c][b] = values[b] / 100;
      if (std::fabs(run.ExtraCurves[c][b]) > 1000) bad = true;
    }
    if (bad) std::fill(std::begin(run.ExtraCurves[c]), std::end(run.ExtraCurves[c]), 0.0);
  }
  if (with_texture) {
    if (!Command({0x83, 0x00, 0x00}, 4096)) return -1;
    Wait(100);
    if (!Command({0xA7, 0x00, 0x00}, 4096, &answer)) return -1;
    const std::vector<double> texture = TabNumbers(answer.substr(0, 4096), 10, 127, false);
    for (int k = 0; k < 10; ++k) run.Texture[k] = static_cast<float>(texture[k]);
  }
  return 0;
}

// Paints only this line, so it can be called between measuring steps without redrawing the panels.
// The failure text takes precedence over StatusStep.
void CZQMeasureDialogByk::PaintStatusLine(bool failed) {
  ui::Window line = GetDlgItem(kBykMacStatusLine);
  if (!line) return;
  auto dc = line.GetDC();
  if (!dc) return;
  dc->IntersectClipRect(line.GetClientRect());
  dc->FillSolidRect(line.GetClientRect(), kBlack);
  dc->SelectFont(
      gfx::Font::Create(24, 0, 0, 0, gfx::FW_NORMAL, true, false, false, gfx::DEFAULT_CHARSET, "Times New Roman"));
  dc->SetBkColor(kBlack);
  if (failed) {
    Text(*dc, 10, 5, gfx::RGB(255, 50, 50), "No communication!  Please switch instrument ON or check cabel....!");
  } else {
    Text(*dc, 10, 5, gfx::RGB(255, 255, 0), kStatusTexts[std::clamp(Run().StatusStep, 0, 6)]);
  }
}

void CZQMeasureDialogByk::PaintMainPanel() {
  gfx::Rect client;
  auto dc = BlackPanel(GetDlgItem(kBykMacMainPanel), 28, client);
  if (!dc) return;
  const core::BykMacRunRecordType& run = Run();
  const int w = client.Width(), h = client.Height();
  // During phases 1 to 4 the panel shows the picture just taken, once it is complete. Before that,
  // the code falls through to the phase check below and the panel stays black.
  if (run.Phase >= 1 && run.Phase <= 4 && run.ImagePresent[run.Phase - 1] == 1) {
    const gfx::Image& picture = pictures_[run.Phase - 1];
    const int x = (w - picture.Width()) / 2, y = (h - picture.Height()) / 2 + 10;
    Text(*dc, x, 5, gfx::RGB(255, 255, 0), ImagePathText.c_str());
    picture.Draw(*dc, x, y);
    static constexpr const char* kCaptions[4] = {"15 Deg. Image", "45 Deg. Image", "75 Deg. Image", "Diffuse Image"};
    Text(*dc, x, 5, gfx::RGB(255, 255, 0), kCaptions[run.Phase - 1]);
    return;
  }
  if (run.Phase != 5 || run.SpectraValid != 1) return;
  // Sets up a chart area of 1000 x 1000 units with 75 units free on the left and right and 50
  // above and below, where the labels go.
  YUpMapping(*dc, client, 1150, 1100, w * 75 / 1150, h * 1050 / 1100);
  // The largest main value in percent sets the scale. Starting from 0 means negative values do not
  // affect it, and the second spectra are drawn on this scale without influencing it.
  double m = 0;
  for (const auto& row : run.MainSpectra) {
    for (double v : row) m = std::max(m, v * 100);
  }
  const double scale = BykMacSpectralScale(m);

  // The colour field: the spectral colour of each column, darker towards the bottom.
  gfx::Image field = gfx::Image::Create(500, 500);
  for (int j = 0; j < 500; ++j) {
    // The CIE 1931 locus at every nanometre from 380 nm.
    const gonio::LocusPoint& at = gonio::SpectrumLocus(0)[static_cast<std::size_t>(j / 500.0 * 320)];
    const double x = at.x, y = at.y;
    // Converts the locus point from x, y to u' = 4x/d and v' = 9y/d, where 1 - x - y stands for z.
    const double d = x + 15 * y + 3 * (1 - x - y);
    core::ColourTriple xyz{};
    core::LuvToXYZ({100, 4 * x / d, 9 * y / d}, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    // Scales the colour so that its largest component is 100, which gives columns at the dim ends
    // of the spectrum a visible hue too.
    const double top = std::max({xyz[0], xyz[1], xyz[2]});
    if (top > 0) {
      for (double& c : xyz) c = c * 100 / top;
    }
    float rgb[3] = {};
    core::XYZToWorkingRGB(xyz, rgb);
    for (int k = 0; k < 500; ++k) {
      int channel[3];
      for (int c = 0; c < 3; ++c) {
        const float f = std::max(rgb[c], 0.0f);
        // The brightness rises from 50/1200 at the bottom to 549/1200 at the top: a full channel
        // goes from 10 to 116. That keeps the field dark enough for the curves and labels to stand
        // out.
        channel[c] = std::min(static_cast<int>(f * 255.0f * (k + 50) / 1200.0f), 255);
      }
      // Bitmap rows run downwards while k counts upwards, hence 499 - k.
      field.SetPixel(j, 499 - k, gfx::RGB(channel[0], channel[1], channel[2]));
    }
  }
  // The rectangle has its top at 1000 and its bottom at 0 because the y axis points up here.
  field.Draw(*dc, gfx::Rect{0, 1000, 1000, 0});

  char label[32];
  // Each grid line carries two labels: on the left the scale of the spectra, from 0 to `scale`,
  // and on the right a fixed scale from -40 to 40 for the extra curves.
  for (int j = 0; j <= 10; ++j) {
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(110, 110, 110)});
    dc->MoveTo(0, 100 * j);
    dc->LineTo(1000, 100 * j);
    std::snprintf(label, sizeof label, "%5.1f", j * scale / 10);
    Text(*dc, -68, 100 * j + (j == 0 ? 15 : 18), gfx::RGB(200, 200, 200), label);
    std::snprintf(label, sizeof label, "%4.1f", 8.0 * j - 40);
    Text(*dc, 1013, 100 * j + (j == 0 ? 10 : 18), gfx::RGB(100, 200, 200), label);
  }
  // Spreads the 31 bands over 1000 units: band 15, at 550 nm, lands at 500. The grid and the
  // curves share this function, so they stay aligned.
  auto x_of = [](int e) { return static_cast<int>(1000.0 * e / 30); };
  for (int e = 0; e <= 30; ++e) {
    const int nm = 400 + 10 * e;
    const bool major = nm % 100 == 0;
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, major ? gfx::RGB(220, 220, 0) : gfx::RGB(110, 110, 110)});
    if (major) {
      std::snprintf(label, sizeof label, "%3dnm", nm);
      Text(*dc, x_of(e) - 25, -10, gfx::RGB(200, 200, 200), label);
    }
    dc->MoveTo(x_of(e), 0);
    dc->LineTo(x_of(e), 1000);
  }
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(170, 170, 170)});
  const gfx::Point frame[5] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}};
  dc->Polyline(frame);
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(230, 230, 230)});
  // The brighter middle line is the zero of the right-hand scale.
  dc->MoveTo(0, 500);
  dc->LineTo(1000, 500);
  std::snprintf(label, sizeof label, "SCALE:%4.1f", scale);
  Text(*dc, 0, 1040, gfx::RGB(255, 0, 0), label);
  auto curve = [&](const double(&v)[31], gfx::Color colour, auto y_of) {
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, colour});
    dc->MoveTo(x_of(0), y_of(v[0]));
    for (int e = 1; e <= 30; ++e) dc->LineTo(x_of(e), y_of(v[e]));
  };
  for (const auto& c : run.ExtraCurves) {
    // Uses the fixed right-hand scale of 80 units around the middle: 0.2 is 20 percent and lands
    // at 250 + 500 = 750. A curve zeroed during reading shows as a flat line at 500.
    curve(c, gfx::RGB(50, 200, 200), [](double v) { return static_cast<int>(v * 100000 / 80) + 500; });
  }
  // With a scale of 80, a value of 0.62 lands at 775. The main spectra are drawn last so that they
  // lie on top of the others.
  auto scaled = [scale](double v) { return static_cast<int>(v * 100000 / scale); };
  for (const auto& c : run.SecondSpectra) curve(c, gfx::RGB(210, 80, 210), scaled);
  for (const auto& c : run.MainSpectra) curve(c, gfx::RGB(230, 230, 230), scaled);
}

void CZQMeasureDialogByk::PaintImageGrid() {
  gfx::Rect client;
  auto dc = BlackPanel(GetDlgItem(kBykMacImageGrid), 14, client);
  if (!dc) return;
  // Centres a block of two by two tiles, each 280 x 240 pixels. This panel stays in pixel
  // coordinates with y pointing down.
  const int x0 = (client.Width() - 560) / 2, y0 = (client.Height() - 480) / 2;
  const gfx::Point at[4] = {{x0, y0}, {x0 + 280, y0}, {x0, y0 + 240}, {x0 + 280, y0 + 240}};
  const gfx::Point caption[4] = {{x0, 5}, {x0 + 280, 5}, {x0, 505}, {x0 + 280, 505}};
  static constexpr const char* kCaptions[4] = {"15 Degree Illuminant Image", "45 Degree Illuminant Image",
                                               "75 Degree Illuminant Image", "Diffuse Illuminant Image"};
  for (int i = 0; i < 4; ++i) {
    if (Run().ImagePresent[i] != 1) continue;
    const gfx::Image& p = pictures_[i];
    Text(*dc, at[i].x, 5, gfx::RGB(255, 255, 0), ImagePathText.c_str());
    // Copies the middle of the picture without shrinking it. For a 640 x 480 picture the cut
    // starts at 180, 120.
    dc->BitBlt(at[i].x, at[i].y, 280, 240, p, (p.Width() - 280) / 2, (p.Height() - 240) / 2, gfx::SRCCOPY);
    Text(*dc, caption[i].x, caption[i].y, gfx::RGB(255, 255, 0), kCaptions[i]);
  }
}

void CZQMeasureDialogByk::PaintColourValues() {
  ui::Window panel = GetDlgItem(kBykMacColourValues);
  gfx::Rect client;
  auto dc = BlackPanel(panel, 14, client);
  if (!dc) return;
  const core::BykMacRunRecordType& run = Run();
  if (run.SpectraValid != 1) return;
  const int angles = core::MeasureConditions.MeasuredGeometryCount;
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  // With five geometries or fewer the copy starts at row 1, leaving out -15 degrees; with more it
  // takes all six from row 0. The count and band limits keep it inside the 6 x 31 source whatever
  // the measuring conditions say.
  auto set_of = [&](const double(&rows)[6][31]) {
    std::vector<core::Spectrum31> set(10);
    const int first = angles <= 5 ? 1 : 0;
    const int count = angles <= 5 ? std::max(angles, 0) : 6;
    for (int g = 0; g < count && first + g < 6; ++g) {
      for (int b = 0; b < bands; ++b) set[g][b] = rows[first + g][b];
    }
    return set;
  };
  const std::vector<core::ColourTriple> zero(10);
  graphs::FlakeImageLayout layout{client, 500, 200, 0, 0.0f, 1.0f, 20, 120, 20, 180, 200};
  {
    const std::vector<core::Spectrum31> main = set_of(run.MainSpectra);
    graphs::PaintFlakeImage(panel, layout, main, zero, 0, 0);
    // Moves the second set beside the first by changing only the horizontal limits, so both keep
    // the same vertical layout.
    layout.x_left = 120;
    layout.x_right = 150;
    const std::vector<core::Spectrum31> second = set_of(run.SecondSpectra);
    graphs::PaintFlakeImage(panel, layout, second, zero, 0, 0);
  }
  // The flake painters draw on the panel through its window, so a canvas is fetched again for the
  // text. Clipping, background and font belong to a canvas and have to be set once more.
  dc = panel.GetDC();
  if (!dc) return;
  dc->IntersectClipRect(client);
  dc->SetBkColor(kBlack);
  dc->SelectFont(PanelFont(14));
  YUpMapping(*dc, client, 500, 200, 0, client.Height());
  Text(*dc, 170, 190, gfx::RGB(220, 220, 0), "   Angle  :    L*     a*     b*");
  static constexpr const char* kRows[6] = {"-15 Deg. : %6.2f %6.2f %6.2f", " 15 Deg. : %6.2f %6.2f %6.2f",
                                           " 25 Deg. : %6.2f %6.2f %6.2f", " 45 Deg. : %6.2f %6.2f %6.2f",
                                           " 75 Deg. : %6.2f %6.2f %6.2f", "110 Deg. : %6.2f %6.2f %6.2f"};
  char line[96];
  for (int g = 0; g < 6; ++g) {
    // Rows are 15 units apart and follow the geometry order of the record, so these fixed labels
    // must stay in step with MainLab. The dimmer second table below uses the same heights.
    std::snprintf(line, sizeof line, kRows[g], run.MainLab[g][0], run.MainLab[g][1], run.MainLab[g][2]);
    Text(*dc, 170, 190 - 15 * (g + 1), gfx::RGB(200, 200, 200), line);
  }
  Text(*dc, 368, 190, gfx::RGB(120, 120, 0), "   L*     a*     b*");
  for (int g = 0; g < 6; ++g) {
    std::snprintf(line, sizeof line, "%6.2f %6.2f %6.2f", run.SecondLab[g][0], run.SecondLab[g][1],
                  run.SecondLab[g][2]);
    Text(*dc, 368, 190 - 15 * (g + 1), gfx::RGB(100, 100, 100), line);
  }
  Text(*dc, 170, 70, gfx::RGB(220, 220, 0), "       S_G        S_i        S_a");
  for (int a = 0; a < 3; ++a)
    Text(*dc, 170, 55 - 15 * a, gfx::RGB(200, 200, 200), BykMacTextureRow(run.Texture, a).c_str());
  std::snprintf(line, sizeof line, " G:   %5.2f", run.Texture[core::kTextureG]);
  Text(*dc, 400, 40, gfx::RGB(100, 200, 200), line);
}

void CZQMeasureDialogByk::PaintReflectanceSurface() {
  ui::Window panel = GetDlgItem(kBykMacReflectance);
  gfx::Rect client;
  // The call is used only to blank the panel and obtain its rectangle. Its canvas is released at
  // the end of this condition, before the graph is drawn through the window.
  if (!BlackPanel(panel, 14, client)) return;
  core::AngleSpectra sets[2] = {};
  for (int g = 0; g < 6; ++g)
    std::copy(std::begin(Run().MainSpectra[g]), std::end(Run().MainSpectra[g]), sets[0][g].begin());
  static constexpr float kAngles[6] = {-15, 15, 25, 45, 75, 110};
  // Only the first of the two sets is filled; the second stays zero. There is no check of
  // SpectraValid, so before a reading the graph receives zeros.
  graphs::DrawReflectanceGraph(panel, client, sets, kAngles, 6, 0);
}

void CZQMeasureDialogByk::PaintCameraData() {
  gfx::Rect client;
  auto dc = BlackPanel(GetDlgItem(kBykMacCameraData), 14, client);
  if (!dc) return;
  const core::BykMacRunRecordType& run = Run();
  YUpMapping(*dc, client, 500, 200, 0, client.Height());
  Text(*dc, 20, 195, gfx::RGB(200, 200, 200), "   Angle  : ExTime  CntGrv  DarkCur");
  static constexpr const char* kRows[4] = {"  15 Deg. : %6d    %4d   %6.1f", "  45 Deg. : %6d    %4d   %6.1f",
                                           "  75 Deg. : %6d    %4d   %6.1f", "  Diffuse : %6d    %4d   %6.1f"};
  static constexpr gfx::Color kColours[4] = {gfx::RGB(220, 220, 0), gfx::RGB(90, 90, 250), gfx::RGB(50, 250, 10),
                                             gfx::RGB(250, 100, 250)};
  char line[96];
  // All four rows are printed even for pictures that were not planned; those show the zeros left
  // by ClearRun.
  for (int i = 0; i < 4; ++i) {
    std::snprintf(line, sizeof line, kRows[i], run.ExposureTime[i], run.MeanGrey[i], run.DarkCurrent[i]);
    Text(*dc, 20, 195 - 16 * (i + 1), kColours[i], line);
  }
  std::snprintf(line, sizeof line, "Grainess  :%6.2f", run.Graininess);
  Text(*dc, 20, 99, gfx::RGB(60, 200, 180), line);
  std::snprintf(line, sizeof line, "SparkleIDX:%6.2f", run.SparkleIndex);
  Text(*dc, 20, 83, gfx::RGB(60, 200, 180), line);
  static constexpr const char* kLp[4] = {"Lp 15:%7.1f", "Lp 45:%7.1f", "Lp 75:%7.1f", "Lp Df:%7.1f"};
  for (int i = 0; i < 4; ++i) {
    std::snprintf(line, sizeof line, kLp[i], run.SharpnessLevel[i]);
    Text(*dc, 300, 99 - 16 * i, gfx::RGB(200, 200, 200), line);
  }
}

void CZQMeasureDialogByk::PaintHistograms() {
  gfx::Rect client;
  auto dc = BlackPanel(GetDlgItem(kBykMacHistograms), 14, client);
  if (!dc) return;
  const core::BykMacRunRecordType& run = Run();
  YUpMapping(*dc, client, 1100, 1100, client.Width() * 38 / 1100, client.Height() * 1050 / 1100);
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(110, 110, 110)});
  for (int g = 1; g <= 9; ++g) {
    dc->MoveTo(0, 100 * g);
    dc->LineTo(1024, 100 * g);
  }
  for (int h = 1; h <= 31; ++h) {
    dc->MoveTo(32 * h, 0);
    dc->LineTo(32 * h, 1000);
  }
  // One maximum over all four histograms gives them a common scale, so their heights can be
  // compared.
  std::int32_t largest = 0;
  for (const auto& histogram : run.GreyHistogram)
    largest = std::max(largest, *std::max_element(std::begin(histogram), std::end(histogram)));
  // Leaves some space above the highest peak: a largest count of 2000 gives a scale of 2100, and
  // the peak lands at 952 of 1000.
  const float scale = 1.05f * static_cast<float>(largest);
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(170, 170, 170)});
  const gfx::Point frame[5] = {{0, 0}, {0, 1000}, {1024, 1000}, {1024, 0}, {0, 0}};
  dc->Polyline(frame);
  char label[32];
  std::snprintf(label, sizeof label, "SCALE:%4.1f", scale);
  Text(*dc, 0, 1040, gfx::RGB(255, 0, 0), label);
  // With no picture yet the scale is 0. Returning here avoids the division below and leaves the
  // empty grid on display.
  if (scale == 0) return;
  static constexpr gfx::Color kColours[4] = {gfx::RGB(220, 220, 0), gfx::RGB(50, 50, 200), gfx::RGB(50, 180, 50),
                                             gfx::RGB(250, 100, 250)};
  std::vector<gfx::Point> points(1024);
  for (int i = 0; i < 4; ++i) {
    for (int b = 0; b < 1024; ++b) points[b] = {b, static_cast<int>(run.GreyHistogram[i][b] * 1000.0f / scale)};
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, kColours[i]});
    dc->Polyline(points);
  }
}

const ui::MessageMap* CZQMeasureDialogByk::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMeasureDialogByk>;
  // The entry for IDOK routes the OK button to OnOkButton, so the results are stored before the
  // dialog closes. Messages not listed go to the base table.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQMeasureDialogByk::OnPaint),
                                      M::Clicked(ui::IDOK, &CZQMeasureDialogByk::OnOkButton),
                                      M::Clicked(kBykMacReMeasure, &CZQMeasureDialogByk::OnReMeasureButton),
                                  });
  return &map;
}

// True means OK was pressed and core::BykMacResult holds this run's values. The pictures end with
// the dialog, so what the OK button saved is what remains of them.
bool BykMacDialogRunner::Run() {
  CZQMeasureDialogByk dialog;
  return dialog.DoModal() == ui::IDOK;
}

// The dialog is only constructed here, not shown, and serves to hand out its device object. The
// caller owns the returned object.
std::unique_ptr<::instruments::DialogDevice> BykMacDeviceObjects::Open() {
  CZQMeasureDialogByk owner;
  return owner.TakeDeviceObject();
}

}  // namespace gui::instruments
