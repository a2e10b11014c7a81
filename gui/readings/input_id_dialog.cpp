/*
 * Lays out and runs the ID and comment dialog over the shared bytes of IdDialogRecord. The two
 * edit boxes write their fields into those bytes when they lose the focus, while the four toggles
 * change only flags and staged copies held by the dialog. OnOk writes both texts once more and, in
 * EDIT mode, unpacks the record, applies the toggles and packs it back. The caller therefore sets
 * up the record and the mode beforehand and stores the record after IDOK. Painting unpacks the
 * same bytes, so the panels follow the record as it stands.
 */
#include "gui/readings/input_id_dialog.h"

#include <algorithm>
#include <cstring>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_exchange.h"
#include "gui/readings/identifier_panels.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace codec = core::measure_codec;
using ui::ControlKind;

namespace {

// PaintAll lights lamp k from toggles_[k], so the lamp frames must stay in the order of the four
// toggle buttons, each at its button's y (4, 27, 50, 73).
constexpr ui::ControlTemplate kControls[] = {
    {ui::IDOK, ControlKind::kDefButton, "OK", 507, 181, 59, 27, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 507, 211, 59, 16, ui::WS_TABSTOP},
    {-1, ControlKind::kStatic, "ID", 344, 0, 40, 8},
    {kInputIdTextId, ControlKind::kEdit, "", 344, 8, 161, 15, ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_AUTOHSCROLL},
    {-1, ControlKind::kStatic, "Comment", 344, 23, 40, 8},
    {kInputIdCommentId, ControlKind::kEdit, "", 344, 32, 161, 47,
     ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_MULTILINE | ui::ES_WANTRETURN | ui::ES_AUTOHSCROLL},
    {kInputIdBannerId, ControlKind::kFrame, "", 238, 0, 105, 122, ui::SS_SUNKEN},
    {kInputIdGraphId, ControlKind::kFrame, "", 238, 123, 105, 105, ui::SS_SUNKEN},
    {kInputIdImageId, ControlKind::kFrame, "", 1, 0, 236, 227, ui::SS_SUNKEN},
    {kInputIdGlossId, ControlKind::kFrame, "", 344, 81, 161, 147, ui::SS_SUNKEN},
    {kInputIdMeasureReloadId, ControlKind::kButton, "Measure Data Re-Load", 515, 4, 51, 20,
     ui::WS_TABSTOP | ui::BS_MULTILINE},
    {kInputIdImageReloadId, ControlKind::kButton, "Image Data Re-Load", 515, 27, 51, 20,
     ui::WS_TABSTOP | ui::BS_MULTILINE},
    {kInputIdMeasureDeleteId, ControlKind::kButton, "Measure Data Delete", 515, 50, 51, 20,
     ui::WS_TABSTOP | ui::BS_MULTILINE},
    {kInputIdImageDeleteId, ControlKind::kButton, "Image Data Delete", 515, 73, 51, 20,
     ui::WS_TABSTOP | ui::BS_MULTILINE},
    {kInputIdLamps[0], ControlKind::kFrame, "", 507, 4, 6, 20, ui::SS_SUNKEN},
    {kInputIdLamps[1], ControlKind::kFrame, "", 507, 27, 6, 20, ui::SS_SUNKEN},
    {kInputIdLamps[2], ControlKind::kFrame, "", 507, 50, 6, 20, ui::SS_SUNKEN},
    {kInputIdLamps[3], ControlKind::kFrame, "", 507, 73, 6, 20, ui::SS_SUNKEN},
};
constexpr ui::DialogTemplate kTemplate{kInputIdDialogId,
                                       "ID and Comment",
                                       568,
                                       228,
                                       "Meiryo UI",
                                       11,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// The counts come from shared settings and index the 10 x 31 arrays, so they are clamped first: a
// GeometryCount of 12 gives 10, and -1 gives 0, which makes the copy loops do nothing.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// Comments keep their line breaks as CR LF, however the edit box reports them.
std::string WithCrLf(const std::string& text) {
  // Dropping each CR and putting one before each LF turns both "a\nb" and "a\r\nb" into "a\r\nb".
  // A second pass changes nothing, so losing the focus and then pressing OK does not double the
  // breaks.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n') out += '\r';
    out += text[i];
  }
  return out;
}

// A view of the shared bytes, not a copy: what PutText and Pack write through it is at once what
// the caller will store.
std::span<std::uint8_t> Record() { return {core::IdDialogRecord, sizeof core::IdDialogRecord}; }

}  // namespace

CInputID::CInputID() : Dialog(kTemplate) {}

void CInputID::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, kInputIdTextId, id_);
  ui::DDX_Text(dx, kInputIdCommentId, comment_);
}

bool CInputID::OnInitDialog() {
  // The members are filled ahead of the base call because nothing after it in this method sends
  // them to the edit boxes.
  id_ = codec::GetText(Record(), codec::set::kId, codec::set::kIdWidth);
  comment_ = codec::GetText(Record(), codec::set::kComment, codec::set::kCommentWidth);
  Dialog::OnInitDialog();
  std::fill(std::begin(toggles_), std::end(toggles_), 0);
  std::memset(staged_spectra_, 0, sizeof staged_spectra_);
  // The toggles act on a stored record only, so the other modes hide buttons and lamps alike, and
  // OnOk skips the toggles there too.
  const int show = core::IdDialogMode == core::kIdEdit ? ui::SW_SHOW : ui::SW_HIDE;
  for (int id : {kInputIdMeasureReloadId, kInputIdImageReloadId, kInputIdMeasureDeleteId, kInputIdImageDeleteId})
    GetDlgItem<ui::Window>(id).ShowWindow(show);
  for (int id : kInputIdLamps) GetDlgItem<ui::Window>(id).ShowWindow(show);
  id_panels::LoadPreviewImages(previews_, 0, core::MeasureConditions.MeasureType, core::MeasureListLoaded);
  if (core::IdDialogMode == core::kIdEdit)
    id_panels::LoadPreviewImages(previews_, 1, core::MeasureConditions.MeasureType, core::MeasureListLoaded);
  return true;
}

// Texts go into their fields cut to the field (63 and 189 characters).
void CInputID::OnIdKillFocus() {
  // Must come first: until then id_ holds the earlier text, and PutText would write that into the
  // record.
  UpdateData(true);
  codec::PutText(id_, Record(), codec::set::kId, codec::set::kIdWidth);
  UpdateData(false);
}

void CInputID::OnCommentKillFocus() {
  UpdateData(true);
  // Only the record receives the CR LF form; comment_ keeps the line breaks the box reported.
  codec::PutText(WithCrLf(comment_), Record(), codec::set::kComment, codec::set::kCommentWidth);
  UpdateData(false);
}

void CInputID::OnMeasureReload() {
  // Switching on takes a copy of the current measurement, and switching off only drops the flag,
  // so the next switch on copies afresh. The record itself stays unchanged until OnOk.
  if (toggles_[0] == 0) {
    for (int g = 0; g < Geometries(); ++g)
      for (int b = 0; b < Bands(); ++b)
        staged_spectra_[g][b] =
            core::MeasurementResult.Spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
    toggles_[0] = 1;
  } else {
    toggles_[0] = 0;
  }
  PaintAll();
}

void CInputID::OnImageReload() {
  if (toggles_[1] == 0) {
    const auto& m = core::MeasurementResult;
    // Entry 0 of each table is staged. The byte counts are those of the staged fields, so the
    // source entries must keep the same layout.
    std::memcpy(staged_image_.grid, m.Grids[0], sizeof staged_image_.grid);
    std::memcpy(staged_image_.rows, m.Rows[0], sizeof staged_image_.rows);
    std::memcpy(staged_image_.histogram, m.Histograms[0], sizeof staged_image_.histogram);
    std::memcpy(staged_image_.ranges, m.Ranges[0], sizeof staged_image_.ranges);
    toggles_[1] = 1;
  } else {
    toggles_[1] = 0;
  }
  PaintAll();
}

void CInputID::OnMeasureDelete() {
  // Independent of the re-load toggle: both may be on, and OnOk then lets the delete win.
  toggles_[2] = toggles_[2] == 0 ? 1 : 0;
  PaintAll();
}

void CInputID::OnImageDelete() {
  toggles_[3] = toggles_[3] == 0 ? 1 : 0;
  PaintAll();
}

void CInputID::OnOk() {
  // Enter presses the default button without moving the focus, so a box still being edited has not
  // written its text yet.
  OnIdKillFocus();
  OnCommentKillFocus();
  if (core::IdDialogMode == core::kIdEdit) {
    static codec::MeasureSetRecord r;
    // Unpacked after the texts are written, so that Pack carries them along; a record unpacked
    // earlier would put the old ID and comment back.
    codec::Unpack(Record(), r);
    if (toggles_[2] == 1) {
      // Both go together, because the list's rows fall back to Lab when the spectrum is zero and
      // would still show a colour.
      std::memset(r.spectra, 0, sizeof r.spectra);
      std::memset(r.lab, 0, sizeof r.lab);
    } else if (toggles_[0] == 1) {
      for (int g = 0; g < Geometries(); ++g) {
        // Starts at zero so that bands past Bands() add nothing to the Lab values, which are
        // worked out anew to match the new spectrum.
        double curve[31] = {};
        for (int b = 0; b < Bands(); ++b) {
          r.spectra[g][b] = static_cast<float>(staged_spectra_[g][b]);
          curve[b] = staged_spectra_[g][b];
        }
        const core::ColourTriple lab = core::SpectrumToLab(curve);
        for (int k = 0; k < 3; ++k) r.lab[g][k] = static_cast<float>(lab[static_cast<std::size_t>(k)]);
      }
    }
    if (toggles_[3] == 1) {
      r.image = codec::ImageAngle{};
    } else if (toggles_[1] == 1) {
      r.image = staged_image_;
      core::IdDialogImageChanged = 1;
    }
    codec::Pack(r, Record());
  }
  // After a cancel, texts written on loss of focus are still in IdDialogRecord, but OnSave and
  // OnDataEdit store only on IDOK.
  EndDialog(ui::IDOK);
}

void CInputID::PaintAll() {
  static codec::MeasureSetRecord shown;
  codec::Unpack(Record(), shown);
  // Holds pointers into shown and the dialog's own arrays, so toggles and staged values are read
  // as they are at this moment.
  const id_panels::Curves curves{shown.spectra, staged_spectra_, toggles_};
  id_panels::PaintModeAndAppearance(GetDlgItem<ui::Window>(kInputIdBannerId), core::IdDialogMode,
                                    core::MeasureListLoaded, curves);
  // Draws through a client DC, so a toggle's handler can refresh the panels at once without
  // waiting for a paint message.
  auto paint = [&](int id, auto&& painter) {
    ui::Window panel = GetDlgItem<ui::Window>(id);
    const gfx::Rect r = panel.GetClientRect();
    ui::ClientDC dc(panel);
    painter(dc, gfx::Size{r.Width(), r.Height()});
  };
  paint(kInputIdGraphId, [&](gfx::Canvas& dc, gfx::Size s) { id_panels::PaintSpectralGraph(dc, s, curves); });
  const bool image_delete = toggles_[id_panels::kImageDelete] != 0;
  paint(kInputIdImageId, [&](gfx::Canvas& dc, gfx::Size s) {
    // The current instrument picks the painter, and both maps are drawn from the measurement
    // areas, not from the unpacked record.
    if (instruments::DeliversBispectralMatrix(core::CurrentInstrumentModel))
      id_panels::PaintGuideMap(dc, s, core::MeasurementAreas.Gonio, image_delete);
    else if (instruments::DeliversSurfaceMaps(core::CurrentInstrumentModel))
      id_panels::PaintProfilerMap(dc, s, core::MeasurementAreas.Surface, image_delete);
    else
      id_panels::PaintImagePanel(dc, s, core::MeasureConditions.MeasureType, previews_,
                                 toggles_[id_panels::kImageReload] != 0, image_delete);
  });
  for (int k = 0; k < 4; ++k)
    paint(kInputIdLamps[k], [&](gfx::Canvas& dc, gfx::Size s) { id_panels::PaintToggleLamp(dc, s, toggles_[k]); });
  paint(kInputIdGlossId,
        [&](gfx::Canvas& dc, gfx::Size s) { id_panels::PaintGlossPanel(dc, s, core::MeasurementAreas.Gloss); });
}

void CInputID::OnPaint() {
  // Needed although PaintAll uses DCs of its own: it validates the update region, without which
  // Windows would keep sending paint messages.
  ui::PaintDC dc(*this);
  PaintAll();
}

const ui::MessageMap* CInputID::GetMessageMap() const {
  using M = ui::MessageMapOf<CInputID>;
  // Built on the first call and then shared. Messages not listed, such as a click on Cancel, go on
  // to the Dialog map.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CInputID::OnPaint),
                                      M::Clicked(ui::IDOK, &CInputID::OnOk),
                                      M::KillFocus(kInputIdTextId, &CInputID::OnIdKillFocus),
                                      M::KillFocus(kInputIdCommentId, &CInputID::OnCommentKillFocus),
                                      M::Clicked(kInputIdMeasureReloadId, &CInputID::OnMeasureReload),
                                      M::Clicked(kInputIdImageReloadId, &CInputID::OnImageReload),
                                      M::Clicked(kInputIdMeasureDeleteId, &CInputID::OnMeasureDelete),
                                      M::Clicked(kInputIdImageDeleteId, &CInputID::OnImageDelete),
                                  });
  return &map;
}

}  // namespace gui::readings
