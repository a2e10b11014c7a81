#pragma once
// CGCMSParam (dialog 292 "RUDU Parameter Setting"): the editor of the goniometer's machine
// parameters: unit pulses and offsets, filter factors, home-position intervals, holding
// time, tilt compensation and angle limits, and the six calibration reference sets read
// from CSV files with the coefficient tables recomputed. OK saves the parameter file;
// Return reads it again.

#include <string>

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui::gonio {

inline constexpr int kRuduParamDialogId = 292;

namespace rp {
inline constexpr int kCoefficientTable = 2185, kCoefficientChart = 2177;
// The coefficient edit of wavelength index a (390 + 10 a nm).
int CoefficientEdit(int a);
inline constexpr int kTiltPulse = 2178, kTiltOffset = 2179, kTrTiltPulse = 2180, kTrTiltOffset = 2181;
inline constexpr int kRotatePulse = 2182, kRotateOffset = 2183;
inline constexpr int kSampleNd[4] = {2186, 2187, 2188, 2189};
inline constexpr int kReferenceNd[4] = {2191, 2192, 2193, 2194};
inline constexpr int kG1 = 2196, kNdRead = 2225, kNdDefault = 2226;
inline constexpr int kTiltHome = 2284, kRotateHome = 1001, kHoldingTime = 2285;
inline constexpr int kTiltCompensation = 2197;  // .. 2211, tilt -70 + 10 n
inline constexpr int kLimits[3] = {2286, 2287, 2288};
// Per reference set 0..5: its read button, clear button and plot.
inline constexpr int kRead[6] = {2190, 2195, 2212, 2213, 2227, 2228};
inline constexpr int kClear[6] = {2219, 2220, 2221, 2222, 2231, 2232};
inline constexpr int kPlot[6] = {2214, 2215, 2216, 2217, 2229, 2230};
inline constexpr int kCsvOutput = 2234, kViewing = 2233;
// White-plate and black-calibration controls, and the unit file's choice.
inline constexpr int kReadFileData = 2175, kPlateName = 2176, kDataClear = 2218, kBlackCoef = 2184;
inline constexpr int kUnitRead = 2223, kUnitDefault = 2224;
}  // namespace rp

class CGCMSParam : public platform::ui::Dialog {
 public:
  explicit CGCMSParam(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnTableChange();
  void OnCoefficientKillFocus(int id);
  // The member text of numeric edit `id` of OnEditKillFocus; null for any other control.
  std::string* NumberText(int id, platform::ui::NumberRange& range);
  void OnEditKillFocus(int id);
  void OnNdRead();
  void OnReadFileData();
  void OnUnitRead();
  void OnNdDefault();
  void OnReadSet(int id);
  void OnClearSet(int id);
  void OnCsvOutput();
  void OnViewing();
  void OnPaint();

  void PaintCoefficientChart();
  void PaintReferencePlot(int set);

 private:
  void ShowCoefficients();
  void ShowAll();
  std::string coefficient_[35];
  std::string unit_[6];
  std::string nd_[9];  // sample 0..3, reference 0..3, G1
  std::string home_[3];
  std::string tilt_[15];
  std::string limit_[3];
};

int RunRuduParamDialog();

}  // namespace gui::gonio
