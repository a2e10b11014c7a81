#pragma once
// HRWDialog07 (dialog 360): the touch edition's configuration page. Drop-down lists hold the
// working values of the installation's settings until SAVE CONFIG.; the base-paint price
// panel pages through every named colorant; the default and first-step quantities keep their
// floors. A saved change of area, paint type or language ends the program.

#include <string>
#include <string_view>

#include "app/editions/touch/touch_page.h"
#include "core/data/touch_configuration.h"

namespace app::touch {

inline constexpr int kScreen7DialogId = 360;
namespace screen7 {
inline constexpr int kPrice = 1000, kDefaultTop = 1001, kDefaultBase = 1002;
inline constexpr int kLanguage = 2607, kPaintType = 2608, kColorimeter = 2609, kScale = 2610, kCostDisplay = 2611;
inline constexpr int kMatchingCount = 2612, kArea = 2613, kUpdateMessage = 2614, kPreparation = 2615;
inline constexpr int kSearchFirst = 2616, kSearchSecond = 2617, kSearchRange = 2618, kWeighingSimulation = 2619;
inline constexpr int kScalePort = 2620, kColorimeterPort = 2621, kFirstStepBase = 2622, kFirstStepTop = 2623;
inline constexpr int kMaxWorks = 2624, kAutoAddOn = 2625, kAddress = 2815, kIndicator = 2867;
}  // namespace screen7

// The paint lines of the edition: the bare name (the data folder's last component) and the
// name a list shows (paint line 3 names its variant).
std::string_view PaintLineBareName(int paint_type);
std::string PaintLineDisplayName(int paint_type, int variant);
// The name in the texts of `language`.
std::string PaintLineDisplayName(int paint_type, int variant, int language);

// The PAINT TYPE list of an area: the row of a paint type (-1 none) and back; the variant
// flag tells paint type 3's two rows of the Japan area apart.
int PaintTypeToRow(int area, int paint_type, int variant);
int RowToPaintType(int area, int row, int& variant);
struct AreaDefault {
  int row, paint_type;
};
AreaDefault DefaultPaintTypeRow(int area);

// The colorimeter rows of a layout: model and measure type; -1 for a model the layout lacks.
struct InstrumentRow {
  int model, measure_type;
};
InstrumentRow InstrumentOfRow(int layout, int row);
int RowOfInstrument(int layout, int model);
// The scale rows: row 0 none; rows 1..4 the models 103, 102, 100, 101.
int ScaleModelOfRow(int row);
int RowOfScale(int present, int model);

// The language rows: 0 Japanese (5), 1 English (0), 2 Vietnamese (12).
int LanguageOfRow(int row);
int RowOfLanguage(int code);

class HRWDialog07 : public TouchPage {
 public:
  explicit HRWDialog07(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  // Enter moves on to the next control; the page stays.
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  // The colorimeter's indicator static paints the wired (black) or wireless (yellow) patch.
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void PaintScreen();
  void PaintLabels();
  void PaintPriceList();
  void OnShowWindow(bool show, unsigned status);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  // Commands of the areas that need more than their handler.
  void OnPageBack();
  void OnPageForward();
  void OnPriceRowArea();
  void FillChoiceLists();

  void OnSelLanguage();
  void OnSelPaintType();
  void OnSelColorimeter();
  void OnSelArea();
  void OnSelOther(int id);
  void OnSelPreparation();
  void OnSelFirstStepBase() { FirstStepChosen(false); }
  void OnSelFirstStepTop() { FirstStepChosen(true); }
  void OnKillFocusPrice();
  void OnKillFocusDefaultBase() { CommitDefaultQuantity(false); }
  void OnKillFocusDefaultTop() { CommitDefaultQuantity(true); }

  void SelectPriceRow(int row);
  void TurnPricePage(int forward);
  void ToggleConnection();
  void SaveConfiguration();
  void OpenManual();
  void StartWorkerRegistration();

  // The working values, for the tests.
  struct Working {
    int language_row = 1, area = 0, paint_type = 0, variant = 0;
    int instrument_row = 0, instrument_port = 0, connection = 0;
    int scale_row = 0, scale_port = 0;
    int cost = 0, matching = 0, update_message = 0, simulation = 0, preparation = 0;
    int search[3] = {};
    float default_base = 0, default_top = 0;
    int max_works = 0, auto_add_on = 0;
  };
  using TouchPage::Hits;
  const Working& Values() const { return w_; }
  const core::PriceList& Prices() const { return prices_; }
  int PricePage() const { return page_; }
  int SelectedPrice() const { return selected_; }

 private:
  void ShowAddress();
  bool ShowsConnectionPatch() const;
  void CommitDefaultQuantity(bool top);
  void FirstStepChosen(bool top);
  void FillFirstStep(int id, std::uint8_t& code, float default_quantity);
  void ShowPrice();

  Working w_;
  platform::ui::Point released_at_;  // the last release, for the price list's row
  int opening_language_row_ = 1, opening_area_ = 0, opening_paint_type_ = 0;
  core::PriceList prices_;
  int page_ = 0, selected_ = 0;
};

}  // namespace app::touch
