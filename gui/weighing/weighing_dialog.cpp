#include "gui/weighing/weighing_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "gui/common/edition_colours.h"
#include "gui/common/owner_drawn_button.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/flake_painters.h"
#include "gui/weighing/colour_check_painter.h"
#include "gui/weighing/open.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/scale_protocol.h"
#include "platform/fs/fs.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"
#include "platform/ui/controls.h"

namespace gui::weighing {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;

namespace {

constexpr const char* kStepCaptions[15] = {"1", "2",  "3",  "4",  "5",  "6",  "7", "8",
                                           "9", "10", "11", "12", "13", "14", "15"};

int StepButtonId(int b) {
  if (b == 0) return ids::kCup;
  if (b == 15) return ids::kStep15;
  return ids::kStep1 + b - 1;
}

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t button = ui::WS_TABSTOP;
  c.push_back({ids::kBanner, ControlKind::kFrame, "", 8, 6, 700, 30});
  c.push_back({ids::kTable, ControlKind::kFrame, "", 8, 42, 360, 380});
  c.push_back({ids::kGauge, ControlKind::kFrame, "", 374, 42, 200, 380});
  c.push_back({ids::kColour, ControlKind::kFrame, "", 580, 42, 212, 380});
  c.push_back(
      {ids::kCurrentVolume, ControlKind::kEdit, "", 580, 410, 60, 12, ui::WS_BORDER | ui::WS_DISABLED, 0, ui::kHidden});
  c.push_back({ids::kCup, ControlKind::kOwnerDrawButton, "CUP", 800, 42, 40, 16, button});
  for (int b = 1; b <= 15; ++b)
    c.push_back({StepButtonId(b), ControlKind::kOwnerDrawButton, kStepCaptions[b - 1], 800 + ((b - 1) % 2) * 42,
                 62 + ((b - 1) / 2) * 20, 40, 16, button});
  c.push_back({ids::kTare, ControlKind::kOwnerDrawButton, "Tare", 800, 230, 82, 20, button});
  c.push_back({ids::kNext, ControlKind::kOwnerDrawButton, "Next", 800, 256, 82, 20, button});
  c.push_back({ids::kCorrection, ControlKind::kOwnerDrawButton, "Correction", 800, 282, 82, 20, button});
  c.push_back({ui::IDOK, ControlKind::kOwnerDrawButton, "OK", 800, 370, 82, 22, button});
  c.push_back({ui::IDCANCEL, ControlKind::kOwnerDrawButton, "Cancel", 800, 398, 82, 22, button});
  return c;
}

const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kWeighingDialogId,
                                    "Weighing",
                                    890,
                                    428,
                                    "MS Shell Dlg",
                                    8,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// The dialog's texts in English, Japanese and Chinese.
struct Caption {
  int id;
  core::LocalText text;
};
const Caption kCaptions[] = {
    {ids::kCorrection, {.english = "Correction", .japanese = "修正計量", .chinese = "修正称重"}},
    {ids::kNext, {.english = "Next", .japanese = "次へ", .chinese = "下一頁"}},
    {ids::kTare, {.english = "Tare", .japanese = "ゼロリセット", .chinese = "零点重置"}},
    {ui::IDOK, {.english = "OK", .japanese = "ＯＫ", .chinese = "ＯＫ"}},
    {ui::IDCANCEL, {.english = "Cancel", .japanese = "戻る", .chinese = "返回"}},
    {ids::kCup, {.english = "CUP", .japanese = "ｶｯﾌﾟ", .chinese = "容器"}},
};

constexpr core::LocalText kItemHeader{.english = "ITEM", .japanese = "アイテム", .chinese = "項目"};
constexpr core::LocalText kTargetHeader{.english = " TARGET", .japanese = " 目標値", .chinese = " 目標量"};
constexpr core::LocalText kMeasureHeader{.english = " MEASURE", .japanese = " 計量値", .chinese = " 称重値"};
constexpr core::LocalText kDeltaHeader{.english = " DELTA", .japanese = "  差 ", .chinese = "  差 "};
constexpr core::LocalText kTotalHeader{.english = "TOTAL", .japanese = "合計", .chinese = "合計"};
constexpr core::LocalText kRemainHeader{.english = "REMAIN", .japanese = "残塗料", .chinese = "残油漆"};
constexpr core::LocalText kCupHeader{.english = "CUP", .japanese = "カップ", .chinese = "容器"};
// The left-over table's own spellings.
constexpr core::LocalText kRemainCupHeader{.english = "  CUP  ", .japanese = " カップ", .chinese = "  容器 "};
constexpr core::LocalText kRemainWeighing{.english = "WEIGHING", .japanese = "残塗料", .chinese = "残油漆"};
constexpr core::LocalText kBaseLayerWeighing{
    .english = "BASE LAYER WEIGHING", .japanese = "残塗料（第１ベース）", .chinese = "残油漆（第１層）"};
constexpr core::LocalText kTopLayerWeighing{
    .english = "TOP LAYER WEIGHING", .japanese = "残塗料（第２ベース）", .chinese = "残油漆（第２層）"};
constexpr core::LocalText kFirstBaseRemain{
    .english = "Remain (First Base)", .japanese = "残塗料（第１ベース）", .chinese = "残油漆（第１層）"};
constexpr core::LocalText kSecondBaseRemain{
    .english = "Remain (Second Base)", .japanese = "残塗料（第２ベース）", .chinese = "残油漆（第２層）"};
constexpr core::LocalText kCupName{.english = "CUP", .japanese = "ｶｯﾌﾟ", .chinese = "容器"};
constexpr core::LocalText kNoCupWeight{.english = "No Measured Cup Weight Data.",
                                       .japanese = "カップ重量が計測されていません.",
                                       .chinese = "未測量容器称重"};
constexpr core::LocalText kCorrectionTooLarge{
    .english =
        "Correction Multiple is %3.1f and more than %3.1f Times.\r\n If you want to carry out weighing, "
        "please click Yes.",
    .japanese =
        "修正倍率が %3.1fで %3.1f 倍以上の値です.\r\n "
        "もし、修正計量を続行したい場合、[Yes]ボタンをクリックしてください.",
    .chinese = "修正倍数 %3.1f（限制是%3.1f倍数）\r\n 要継続修正称重，[Yes]"};
constexpr core::LocalText kDifferenceLines[3] = {
    {.english = "H.L. :%5.1f", .japanese = "ﾊｲﾗｲﾄ:%5.1f", .chinese = " 15°:%5.1f"},
    {.english = "FACE :%5.1f", .japanese = "ﾌｪｰｽ :%5.1f", .chinese = " 45°:%5.1f"},
    {.english = "SHADE:%5.1f", .japanese = "ｼｪｰﾄﾞ:%5.1f", .chinese = "105°:%5.1f"}};

// The tables' font follows the character set the colorant names are written in.
gfx::Font TableFont() {
  if (core::CurrentCharacterSet == 1)
    return gfx::Font::Create(18, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
  if (core::CurrentCharacterSet == 2)
    return gfx::Font::Create(18, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::GB2312_CHARSET, "SimSun");
  return gfx::Font::Create(18, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

const char* WeightFormat() {
  switch (core::CurrentWeightDecimals) {
    case 1:
      return "%7.2fg";
    case 2:
      return "%7.3fg";
    default:
      return "%7.1fg";
  }
}
const char* CupLineFormat() {
  switch (core::CurrentWeightDecimals) {
    case 1:
      return ":%6.2fg";
    case 2:
      return ":%6.3fg";
    default:
      return ":%6.1fg";
  }
}

// The coat the weighing edition weighs, by the job's mode: its second coat (2, or 5 when it
// was weighed in this step already) or the single or first one. The REMAIN row reads the same
// coat as the cup fallback: the edition's opener sets 1 + layer (3 more once weighed), so 1 and
// 4 are the first coat and 2 and 5 the second, and the row shows the paint of the coat on the
// scale, never the other coat's batch.
int WeighedCoat(int mode) { return mode == 2 || mode == 5 ? 1 : 0; }
bool WeighedAlready(int mode) { return mode >= 3 && mode <= 5; }

core::HistoryRecord* ShownTrial() {
  const int t = core::CurrentHistoryStep;
  return t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t] : nullptr;
}

}  // namespace

float TrialCupGrams(const core::WeighingJobRecord& job) {
  core::HistoryRecord* h = ShownTrial();
  return h ? h->CupGrams[WeighedCoat(job.weigh_mode)] : 0.0f;
}

double TrialRemainGrams(const core::WeighingJobRecord& job) {
  core::HistoryRecord* h = ShownTrial();
  if (!h) return 0.0;
  // What the coat held before this step, or after it once the coat was weighed in it; a single
  // coat (and every weighing outside the weighing edition) keeps it in the step's own totals.
  const int mode = job.weigh_mode;
  const double* totals =
      mode == 0 || mode == 3 ? h->StepDoubles : core::TrialLayerTotals(*h, job.coat_type, WeighedCoat(mode));
  return totals[WeighedAlready(mode) ? 2 : 0];
}

void CWeighingDlg::SetTareWaits(int settle_ms, int step_ms) { ScaleLink::SetTareWaits(settle_ms, step_ms); }

CWeighingDlg::CWeighingDlg(ui::Window parent)
    : Dialog(Template(), parent), run_(StandardWeighingFor(core::CurrentEdition())) {}

CWeighingDlg::~CWeighingDlg() { RunScaleReader(false); }

bool CWeighingDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  for (const Caption& caption : kCaptions) SetDlgItemText(caption.id, caption.text.Current());
  const int t = core::CurrentHistoryStep;
  const double reference = t >= 0 && t < core::kHistorySteps ? database::TrialBatchTotal(core::HistoryTable[t]) : 0.0;
  run_.Open(core::WeighingJob, core::CurrentWeightDecimals, reference);
  if (const int bases = run_.RemainingBases(); bases > 0) {
    // Left-over weighing: the cup button weighs the first base, button "1" the second; the
    // buttons and the correction that do nothing here say so.
    for (int b = 0; b <= 15; ++b) SetDlgItemText(StepButtonId(b), b < bases ? kStepCaptions[b] : "-");
    SetDlgItemText(ids::kCorrection, "-");
  }
  // The complete formula's colour (of a job prepared from a trial), and what is in the cup
  // already.
  expected_ = CupColour{};
  if (core::WeighingJob.caller_flag == 1) PredictWhole(run_, expected_);
  difference_picture_ = gfx::Image();
  difference_picture_.Load(platform::fs::HostPath("C:\\Corvane\\TL_STD\\COLORDIFF.bmp"));
  Resimulate(0.0);
  if (instruments::ScaleReaderRunning()) instruments::StopScaleReaderThread();
  instruments::CloseScalePort();
  first_paint_ = true;
  return true;
}

std::string CWeighingDlg::ComponentName(int c) const {
  if (run_.RemainingBases() > 0) {
    const bool second = run_.Step() == 2;
    return std::string((second ? kSecondBaseRemain : kFirstBaseRemain).Current());
  }
  if (c < 0) return std::string(kCupName.Current());
  const core::WeighingComponent& k = run_.Component(c);
  const int category = std::clamp(k.kind, 0, 4) == 4 ? 3 : k.kind;
  if (k.colorant < 0 || k.colorant >= core::kColorantSlots) return "";
  return std::string(core::ColorantName[category][k.colorant]);
}

double CWeighingDlg::Reading() const { return ScaleLink::Reading(); }

void CWeighingDlg::OnPaint() {
  { ui::PaintDC dc(*this); }
  PaintBanner();
  PaintTable();
  {
    ui::Window gauge = GetDlgItem(ids::kGauge);
    ui::ClientDC dc(gauge);
    dc.FillSolidRect(gauge.GetClientRect(), gfx::RGB(0, 0, 0));
  }
  PaintGauge(true);
  PaintColourCheck();
  if (first_paint_) {
    first_paint_ = false;
    StartWeighingSession();
  }
}

void CWeighingDlg::StartWeighingSession() {
  run_.StartSession();
  PaintBanner();
  if (instruments::CheckScaleConnection() != 0) {
    run_.StopSession();
    return;
  }
  core::ScaleThreadMode.store(1, std::memory_order_release);
  RunScaleReader(true);
}

void CWeighingDlg::RunScaleReader(bool start) { scale_.Run(*this, start); }

void CWeighingDlg::OnTimer(std::uintptr_t id) {
  if (id != kScaleTimer) return;
  const double r = Reading();
  if (run_.RemainingBases() > 0) {
    run_.RemainTick(r);
    PaintBanner();
    PaintGauge();
  } else {
    const int t = core::CurrentHistoryStep;
    const bool append_trial = !core::CurrentEdition().weighing_workflow && core::CurrentCorrectionMix == 1 && t > 0;
    if (run_.Tick(r, append_trial)) {
      SelectStepButton(1);
      return;
    }
    if (run_.Phase() != kIdle && run_.StepComponent() >= 0) Resimulate(r);
    PaintBanner();
    PaintGauge();
    PaintTable();
    PaintColourCheck();
  }
  // The weighing edition's display scale, in both weighings: its Next key moves on, its
  // Complete key saves once every component is weighed.
  if (core::CurrentEdition().weighing_workflow && instruments::ScaleHasDisplay(core::CurrentScaleModel)) {
    const int key = core::ReadScaleReading().Status;
    if (key == 2) {
      OnNext();
      core::SetScaleStatus(1);
    } else if (key == 3 && run_.Step() > run_.ComponentCount()) {
      OnOK();
    }
  }
}

void CWeighingDlg::Resimulate(double reading) { PredictCup(run_, reading, predicted_); }

void CWeighingDlg::TareScale() {
  scale_.Tare(*this, run_, [this] { PaintBanner(); });
}

void CWeighingDlg::GoToStep(int step) {
  if (!run_.GoToStep(step, Reading())) return;
  Invalidate();
  UpdateScaleDisplay(false);  // the tare starts the reader again
  TareScale();
  Invalidate();
}

// The weighing edition's display scale shows the step's target and colorant, and the
// completion past the last one.
void CWeighingDlg::UpdateScaleDisplay(bool restart) {
  if (!core::CurrentEdition().weighing_workflow || !instruments::ScaleHasDisplay(core::CurrentScaleModel)) return;
  if (run_.ComponentCount() <= 0 || run_.Step() <= 0) return;
  double preset = 0.0;
  const std::string text = StepDisplayText(run_, ComponentName(run_.StepComponent()), core::CurrentWeightDecimals,
                                           core::CurrentLanguage, &preset);
  scale_.ShowOnScale(*this, preset, text, restart);
}

void CWeighingDlg::SelectStepButton(int b) {
  if (run_.RemainingBases() > 0) {
    if (run_.GoToRemainStep(b, Reading())) Invalidate();  // no tare: the prompt asks for one
    PaintBanner();
    PaintTable();
    return;
  }
  GoToStep(b);
  PaintBanner();
  PaintTable();
}

void CWeighingDlg::OnTare() { TareScale(); }
void CWeighingDlg::OnNext() {
  if (run_.RemainingBases() > 0) return SelectStepButton(-1);
  GoToStep(-1);
}

void CWeighingDlg::OnStepButton(int id) {
  int b = -1;
  for (int k = 0; k <= 15; ++k)
    if (StepButtonId(k) == id) b = k;
  if (b >= 0) SelectStepButton(b);
}

void CWeighingDlg::OnCorrection() {
  double m = 0.0;
  const CorrectionCheck check = run_.CheckCorrection(TrialCupGrams(core::WeighingJob), &m);
  if (check == CorrectionCheck::kNotNow) return;
  if (check == CorrectionCheck::kNoCup) {
    MessageBox(kNoCupWeight.Current(), "", platform::prompt::MB_OK);
    return;
  }
  if (check == CorrectionCheck::kAsk) {
    const double limit = run_.Edition().correction_limit;
    const std::string text = Format(kCorrectionTooLarge.Current().data(), m, limit);
    if (MessageBox(text, "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  }
  run_.ApplyCorrection(m);
  Invalidate();
  UpdateScaleDisplay(true);
}

void CWeighingDlg::OnLButtonDblClk(unsigned, ui::Point pt) {
  if (!(pt.x > 10 && pt.x < 38 && pt.y > 648 && pt.y < 685)) return;
  if (MessageBox("Weighing Virtual Simulation", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  run_.WeighVirtually();
  Resimulate(0.0);  // the colour check follows the grams
  Invalidate();
}

void CWeighingDlg::OnOK() {
  RunScaleReader(false);
  run_.WriteBack(core::WeighingJob);
  EndDialog(ui::IDOK);
}

void CWeighingDlg::OnCancel() {
  RunScaleReader(false);
  EndDialog(ui::IDCANCEL);
}

// ---- Painters.

// The tablet editions give the dialog and its buttons their own colours, the pairs their
// other dialogs use: the text's white goes on the blue face and its black on the light grey
// one (the other way round the white would not be read on the light grey). The other
// editions keep the standard background and draw only the buttons' texts and edges.
gfx::Brush CWeighingDlg::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  const gfx::Brush standard = Dialog::OnCtlColor(dc, wnd, ctl_color);
  const core::EditionProfile& edition = core::CurrentEdition();
  if (ctl_color != ui::CTLCOLOR_DLG || !edition.tablet_dialogs) return standard;
  return gfx::Brush::Solid(ToColour(edition.dialog_colours.background));
}

void CWeighingDlg::OnDrawItem(int id, ui::DrawItemStruct& item) {
  if (item.hDC != nullptr) {
    gfx::Canvas& dc = *item.hDC;
    const core::EditionProfile& edition = core::CurrentEdition();
    if (edition.tablet_dialogs) dc.FillSolidRect(item.rcItem, ToColour(edition.dialog_colours.button_face));
    if (edition.tablet_dialogs) dc.SetTextColor(ToColour(edition.dialog_colours.button_text));
    DrawButtonTextAndEdges(dc, item, GetDlgItemText(id));
  }
  Dialog::OnDrawItem(id, item);
}

void CWeighingDlg::PaintBanner() {
  ui::Window banner = GetDlgItem(ids::kBanner);
  ui::ClientDC dc(banner);
  dc.FillSolidRect(banner.GetClientRect(), gfx::RGB(0, 0, 0));
  dc.SelectFont(GothicFont(24));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(BannerColour(run_.Banner()));
  const int c = run_.StepComponent();
  // The banner panel of this dialog's layout is 30 high and 700 wide, so the prompt's baseline
  // moves up from 16 to fit the 24 font, and the work ID keeps the right-hand place the text's
  // x = 880 gives in a wider panel.
  dc.TextOut(30, 4, run_.BannerText(run_.Step() == 0 ? ComponentName(-1) : ComponentName(c), core::CurrentLanguage));
  dc.SelectFont(GothicFont(20));
  dc.SetTextColor(gfx::RGB(190, 190, 190));
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  dc.TextOut(banner.GetClientRect().Width() - 260, 6, Format("ID:%.64s", w.Name));
}

void CWeighingDlg::PaintTable() {
  if (run_.RemainingBases() > 0) return PaintRemainTable();
  ui::Window table = GetDlgItem(ids::kTable);
  ui::ClientDC dc(table);
  dc.FillSolidRect(table.GetClientRect(), gfx::RGB(0, 0, 0));
  dc.SelectFont(TableFont());
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  const gfx::Color plain = gfx::RGB(220, 220, 220), current = gfx::RGB(230, 180, 30);
  const char* wf = WeightFormat();
  dc.SetTextColor(plain);
  dc.TextOut(66, 10, kItemHeader.Current());
  dc.TextOut(260, 10, kTargetHeader.Current());
  // The headings stand a little right of their columns' figures.
  dc.TextOut(360, 10, kMeasureHeader.Current());
  dc.TextOut(460, 10, kDeltaHeader.Current());
  dc.SetTextColor(run_.Step() == 0 ? current : plain);
  // A correction added to the batch in the can shows what the can held; the cup is below.
  const int t = core::CurrentHistoryStep;
  const bool adding = core::CurrentCorrectionMix != 0 && t > 0 && t < core::kHistorySteps;
  if (adding) {
    dc.TextOut(66, 40, kRemainHeader.Current());
    dc.TextOut(350, 40, Format(wf, TrialRemainGrams(core::WeighingJob)));
  } else {
    dc.TextOut(66, 40, kCupHeader.Current());
    dc.TextOut(350, 40, Format(wf, run_.Cup()));
  }
  dc.TextOut(260, 40, "--------");
  dc.TextOut(445, 40, "--------");
  const int rows = std::min(run_.ComponentCount(), 15);
  for (int k = 0; k < rows; ++k) {
    const int y = 40 + 30 * (k + 1);
    const int c = run_.OrderAt(k);
    const core::WeighingComponent& comp = run_.Component(c);
    // The colorant's flake image over the viewing angles; a balance material's stays black.
    if (const core::AngleSpectra* swatch = SwatchSpectra(comp.kind, comp.colorant))
      graphs::PaintFlakeChip(table, *swatch, 6, 40, y - 2, y + 20);
    const gfx::Color row = run_.Step() == k + 1 ? current : plain;
    dc.SetTextColor(row);
    dc.TextOut(46, y, Format("%-24s", ComponentName(c).c_str()));
    const WeighingRun::TableLine line = run_.Line(k);
    dc.TextOut(260, y, Format(wf, line.target));
    dc.TextOut(350, y, Format(wf, line.weighed));
    const double d = line.Delta();
    dc.SetTextColor(d > 0.1 ? gfx::RGB(250, 70, 70) : d < -0.1 ? gfx::RGB(250, 250, 0) : row);
    dc.TextOut(445, y, Format(wf, d));
  }
  const WeighingRun::TableLine total = run_.TotalLine(rows);
  dc.SetTextColor(plain);
  // Right below the fifteenth row, whatever height the panel has.
  const int bottom = 538;
  if (adding && core::CurrentCorrectionMix == 1) {
    dc.TextOut(10, bottom, kCupHeader.Current());
    dc.TextOut(65, bottom, Format(CupLineFormat(), static_cast<double>(TrialCupGrams(core::WeighingJob))));
  }
  dc.TextOut(170, bottom, kTotalHeader.Current());
  dc.TextOut(260, bottom, Format(wf, total.target));
  dc.TextOut(350, bottom, Format(wf, total.weighed));
  dc.TextOut(445, bottom, Format(wf, total.Delta()));
}

void CWeighingDlg::PaintRemainTable() {
  ui::Window table = GetDlgItem(ids::kTable);
  ui::ClientDC dc(table);
  dc.FillSolidRect(table.GetClientRect(), gfx::RGB(0, 0, 0));
  PaintRemainRows(dc, run_, core::WeighingJob, core::CurrentLanguage);
}

// Left-over weighing: per base the gross weight read, its cup and what remains of the paint.
void PaintRemainRows(gfx::Canvas& dc, const WeighingRun& run, const core::WeighingJobRecord& job, int language) {
  dc.SelectFont(TableFont());
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(220, 220, 220));
  dc.TextOut(66, 8, kItemHeader.For(language));
  dc.TextOut(260, 8, kMeasureHeader.For(language));
  dc.TextOut(360, 8, kRemainCupHeader.For(language));
  dc.TextOut(460, 8, kRemainHeader.For(language));
  dc.SetTextColor(run.Step() == 0 ? gfx::RGB(230, 180, 30) : gfx::RGB(220, 220, 220));
  const char* wf = WeightFormat();
  const auto row = [&](int y, const char* label, double gross, double cup) {
    dc.TextOut(66, y, label);
    dc.TextOut(260, y, Format(wf, gross));
    dc.TextOut(345, y, Format(wf, cup));
    dc.TextOut(445, y, Format(wf, gross - cup));
  };
  if (run.RemainingBases() == 1) {
    row(40, kRemainWeighing.For(language).data(), run.StepWeighed(0), job.scale_value);
  } else if (run.RemainingBases() == 2) {
    row(40, kBaseLayerWeighing.For(language).data(), run.StepWeighed(0), job.remain_cup_weights[0]);
    row(72, kTopLayerWeighing.For(language).data(), run.StepWeighed(1), job.remain_cup_weights[1]);
  }
}

void CWeighingDlg::PaintGauge(bool redraw) {
  ui::Window panel = GetDlgItem(ids::kGauge);
  ui::ClientDC dc(panel);
  // Past the last component the gauge has no target (0 g): it shows the lines of a step not
  // begun rather than a red ACTUAL and a DELTA against nothing for what is still in the cup.
  const int step = run_.RemainingBases() > 0 || run_.StepComponent() >= 0 ? run_.Step() : 0;
  // Once weighing has started, every paint redraws the scale (see the edition's dialog).
  PaintWeightGauge(dc, run_.GaugeState(), step, step > 0, run_.SessionActive(), redraw || run_.Phase() != kIdle,
                   StandardGaugeLayout(core::CurrentLanguage, core::CurrentWeightDecimals), gauge_memory_);
}

// How far the cup's colour lies from the whole formula's at 15, 45 and 110 degrees: the two
// appearances side by side, ΔE*ab per angle, and the chart on its picture.
void CWeighingDlg::PaintColourCheck() {
  ui::Window panel = GetDlgItem(ids::kColour);
  const gfx::Rect rc = panel.GetClientRect();
  {
    ui::ClientDC dc(panel);
    dc.FillSolidRect(rc, gfx::RGB(0, 0, 0));
  }
  if (core::ColourViewsEnabled == 0) return;
  const ColourDifferences d = DifferencesOf(expected_.spectra, predicted_.spectra);
  const double s = ChartScale(d);
  const int horizontal[2] = {10, 200}, vertical[2] = {15, 295};
  const core::AngleSpectra pair[2] = {expected_.spectra, predicted_.spectra};
  core::ColourTriple triples[2][10] = {};
  const core::TextureValues textures[2] = {expected_.texture, predicted_.texture};
  graphs::PaintAppearancePair(panel, gfx::Rect{0, rc.Height(), rc.Width(), 0}, 1, 1, 1, 1.0f, 1.0f, horizontal,
                              vertical, 500, pair, triples, 0, textures, 0, 0);
  ui::ClientDC dc(panel);
  dc.SelectFont(GothicFont(18));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(180, 180, 180));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(140, 140, 140)});
  dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
  for (int i = 0; i < 3; ++i) {
    const int y = 100 + 70 * i;
    dc.Ellipse(152, y - 3, 159, y + 4);
    dc.MoveTo(155, y);
    dc.LineTo(203, y);
    dc.TextOut(205, y - 7, Format(kDifferenceLines[i].Current().data(), d.d[2 * i][3]));
  }
  dc.SelectFont(GothicFont(14));
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(40, 360, Format("SCALE:%4.1f", s));
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.TextOut(160, 360, "Da*-Db*");
  dc.TextOut(215, 360, "DL*");
  dc.TextOut(270, 360, "DFlp");
  if (!difference_picture_.IsNull()) {
    dc.BitBlt(40, 380, difference_picture_.Width(), difference_picture_.Height(), difference_picture_, 0, 0,
              gfx::SRCCOPY);
    dc.IntersectClipRect(40, 380, 40 + difference_picture_.Width(), 380 + difference_picture_.Height());
  } else {
    DrawChartAxes(dc, rc, kStandardChart);
  }
  DrawDifferenceChart(dc, rc, d, s, predicted_.spectra[0][0] != 0.0, kStandardChart);
}

const ui::MessageMap* CWeighingDlg::GetMessageMap() const {
  using M = ui::MessageMapOf<CWeighingDlg>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CWeighingDlg::OnPaint),
                                      M::CtlColor(&CWeighingDlg::OnCtlColor),
                                      M::DrawItem(&CWeighingDlg::OnDrawItem),
                                      M::Timer(&CWeighingDlg::OnTimer),
                                      M::Clicked(ids::kTare, &CWeighingDlg::OnTare),
                                      M::Clicked(ids::kCorrection, &CWeighingDlg::OnCorrection),
                                      M::Clicked(ids::kNext, &CWeighingDlg::OnNext),
                                      M::ClickedRange(ids::kCup, ids::kStep1 + 13, &CWeighingDlg::OnStepButton),
                                      M::ClickedRange(ids::kStep15, ids::kStep15, &CWeighingDlg::OnStepButton),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CWeighingDlg::OnLButtonDblClk),
                                  });
  return &map;
}

int RunWeighing() {
  CWeighingDlg dialog;
  return dialog.DoModal();
}

}  // namespace gui::weighing
