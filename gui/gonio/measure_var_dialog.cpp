/*
 * Runs the BRDF measurement window: start-up, data-folder changes, painting of the graph areas and
 * the mouse handling on them. State is shared through the globals in core: GonioGraphSettings
 * holds the split, the frame size and the drawing flag, AppearanceGraphPane the current area, and
 * AppearancePaneRedraw how much the next draw covers. Mouse input selects an area, moves the bars
 * of the graph page and the pop-up, applies the new position to the view and ends in
 * DrawGraphAreas. A new data folder is agreed to by the user first, then saved, and then sends the
 * window through OnInitDialog a second time.
 */
#include "gui/gonio/measure_var_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "core/colour/gamut_solids.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/munsell_tables.h"
#include "core/data/records/data_folder_tree.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/startup_settings.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/measure_var_state.h"
#include "core/data/state/side_images.h"
#include "database/exchange/shader_viewer_launch.h"
#include "database/store/entry_registration.h"
#include "gui/gonio/gonio_painters.h"
#include "gui/gonio/graph_areas.h"
#include "gui/gonio/open.h"
#include "instruments/gonio/gonio_angle_tables.h"
#include "instruments/gonio/gonio_files.h"
#include "instruments/gonio/gpib_layer.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::gonio {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr gfx::Color kWindowColour = gfx::RGB(105, 115, 105);

// The template is a function-local static, so it is built at the first opening and reused after
// that. The left column ends at 155 and the frame starts at 156, both in dialog units; a wider tab
// control needs the frame moved with it.
const ui::DialogTemplate& Template() {
  static const ui::ControlTemplate controls[] = {
      {ui::IDOK, ControlKind::kDefButton, "OK", 53, 368, 50, 14, ui::WS_TABSTOP},
      {ui::IDCANCEL, ControlKind::kButton, "Return", 104, 368, 50, 14, ui::WS_TABSTOP},
      {mv::kFrame, ControlKind::kFrame, "", 156, 2, 398, 394},
      {mv::kTab, ControlKind::kTab, "", 0, 26, 155, 326},
      {mv::kPicture, ControlKind::kRect, "", 2, 2, 142, 23, ui::SS_GRAYRECT},
      {mv::kDataPath, ControlKind::kEdit, "", 2, 354, 116, 12, ui::WS_BORDER | ui::ES_AUTOHSCROLL | ui::WS_TABSTOP},
      {mv::kRef, ControlKind::kButton, "Ref.", 120, 354, 34, 12, ui::WS_TABSTOP},
      {mv::kShader, ControlKind::kButton, "Shader", 2, 368, 50, 14, ui::WS_TABSTOP},
      {mv::kDbCheck, ControlKind::kButton, "DB Check", 2, 385, 50, 11, ui::WS_TABSTOP},
      {mv::kDbCalc, ControlKind::kButton, "DB Calc", 53, 385, 50, 11, ui::WS_TABSTOP},
      {mv::kDbSave, ControlKind::kButton, "DB Save", 104, 385, 50, 11, ui::WS_TABSTOP},
  };
  static const ui::DialogTemplate t{
      kMeasureVarDialogId,
      "BRDF Measure",
      556,
      397,
      "Arial",
      12,
      ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_THICKFRAME | ui::WS_MINIMIZEBOX | ui::WS_MAXIMIZEBOX,
      controls};
  return t;
}

// The measured data of an earlier opening.
void ClearMeasurementTables() {
  std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
  std::memset(core::SideColourValues, 0, sizeof core::SideColourValues);
  std::memset(core::SideFilterCode, 0, sizeof core::SideFilterCode);
  std::memset(core::SideSampleName, 0, sizeof core::SideSampleName);
  std::memset(core::SideOperator, 0, sizeof core::SideOperator);
  for (auto& name : core::SideFileName) name.clear();  // the files the data page read
  std::memset(core::GeometryErrorFlags, 0, sizeof core::GeometryErrorFlags);
  std::memset(core::SideEffectValues, 0, sizeof core::SideEffectValues);
  std::memset(core::SideFilled, 0, sizeof core::SideFilled);
  for (auto& s : core::SideImageStats) s = {};
  for (int& a : core::GonioGraphSettings.aspectMode) a = 0;
  // The sample images of the previous opening, loaded and on file.
  core::ClearSideImageSlots();
  for (int side = 0; side < core::kSideCount; ++side) core::DeleteSideImageFiles(side);
}

}  // namespace

CMeasureVar::CMeasureVar() : Dialog(Template()) {
  // The pages get a callback instead of a pointer to the window. It captures this, which holds
  // because the window owns the pages through its unique_ptr members. The configuration page takes
  // no callback. A call that comes while drawing is off does nothing, because DrawGraphAreas
  // checks the flag first.
  auto redraw = [this] { DrawGraphAreas(); };
  c1_ = std::make_unique<CMeasureVarC1>(redraw);
  c2_ = std::make_unique<CMeasureVarC2>(redraw);
  c3_ = std::make_unique<CMeasureVarC3>();
  c4_ = std::make_unique<CMeasureVarC4>(redraw);
  c5_ = std::make_unique<CMeasureVarC5>(redraw);
}

CMeasureVar::~CMeasureVar() = default;

void CMeasureVar::DoDataExchange(ui::DataExchange& dx) { ui::DDX_Text(dx, mv::kDataPath, data_path_); }

// Maps a tab index to its page. The order is that of the tab captions, not of the member numbers:
// tab 1 is c4_ and tab 3 is c2_. An index outside 0..4 gives null, so OnTabChange checks the range
// before it uses the result.
ui::Dialog* CMeasureVar::Page(int tab) const {
  switch (tab) {
    case 0:
      return c1_.get();
    case 1:
      return c4_.get();
    case 2:
      return c3_.get();
    case 3:
      return c2_.get();
    case 4:
      return c5_.get();
    default:
      return nullptr;
  }
}

// Runs at the opening and again from TakeDataFolder. Whatever must happen once per window is
// guarded, the pop-up by its pointer and the tabs and pages by drawingEnabled; the rest reloads
// the tables and resets the views for the folder now in use.
bool CMeasureVar::OnInitDialog() {
  Dialog::OnInitDialog();
  // One pop-up for the window's life, also when the initialisation runs again.
  if (!popup_) {
    popup_ = std::make_unique<graphs::C3DSettingDialog>(this);
    popup_->CreatePopup();
    popup_->SetOwnerKind(graphs::kOwnerAppearanceMeasure);
  }
  drag_ = AreaDragState{};
  // The window reads its settings and loads its tables itself: the start menu opens it before
  // any main window has done so, and a new data folder comes back through here.
  core::ReadStartupSettings(
      {.more_live_values = [] { core::MeasureConditions.MeasureType = core::SettingsBlock.MeasureTypeSetting; },
       .open_trace_log = true,
       .before_step =
           [](core::StartupStep step) {
             if (step == core::StartupStep::kGeometry) instruments::gonio::RUDU_Read_Write_MachineParam(0);
           }});
  data_path_ = core::DataFolder;
  core::LoadUserIlluminants();
  core::LoadAllPrimaryData();
  core::LoadMunsellTables();
  database::ManageDatabaseEntry(4, 0, 0);
  ResetAllAreaViews();
  ClearMeasurementTables();
  auto& g = core::GonioGraphSettings;
  core::AppearancePaneRedraw = 0;
  // The record is zeroed first and the spans are set afterwards. In the other order the assignment
  // would wipe the 100s again.
  core::AreaScaleSettings = core::AreaScaleSettingsRecord{};
  for (auto& area : core::AreaScaleSettings.scaleSpan)
    for (float& span : area) span = 100;
  // The flag is 0 at a fresh opening because OnOK and OnCancel clear it, and it is 1 when a folder
  // change comes back through here. Without this test the second run would insert five more tabs
  // and create the pages again.
  if (g.drawingEnabled == 0) {
    auto tab = GetDlgItem<ui::TabCtrl>(mv::kTab);
    const char* const kCaptions[5] = {" Graph ", " Data ", "Configration", "Gonio-Measure", "LED Cube"};
    for (int i = 0; i < 5; ++i) tab.InsertItem(i, kCaptions[i]);
    tab.SetCurSel(0);
    g.currentTab = 0;
    g.splitX = g.splitY = 0.5f;
    g.multiArea = 1;
    for (ui::Dialog* page :
         {static_cast<ui::Dialog*>(c1_.get()), static_cast<ui::Dialog*>(c2_.get()), static_cast<ui::Dialog*>(c3_.get()),
          static_cast<ui::Dialog*>(c4_.get()), static_cast<ui::Dialog*>(c5_.get())}) {
      // The pages are created as children and moved 2 right and 90 down, which leaves room for the
      // picture and the tab row above them. The graph page alone is shown afterwards, matching tab
      // 0 selected above.
      page->Create(*this);
      const ui::Rect r = page->GetClientRect();
      page->MoveWindow(r.left + 2, r.top + 90, r.Width(), r.Height());
    }
    c1_->ShowWindow(ui::SW_SHOW);
  }
  core::CurrentGeometryCoordinates = core::SettingsBlock.GeometryCoordinateSetting;
  // The definition's rows are in the system its coordinate setting names: rows kept in
  // goniometer coordinates already are the targets, and converting them as normal angles
  // would send the goniometer to wrong positions. So the tables are rebuilt by that setting.
  instruments::gonio::RebuildAngleTables();
  // The step constants follow the unit fitted; the tilt & rotate unit keeps the machine's own.
  if (core::SettingsBlock.GonioOptionSetting != core::kOptionTiltRotate)
    instruments::gonio::SelectAxisStepAngles(core::SettingsBlock.GonioOptionSetting);
  // The colour-space bodies, for a window opened from the start menu before any main window.
  core::BuildOptimalColourSolid();
  core::BuildDisplayGamutSolid();
  core::BuildModelColourGrid();
  UpdateData(false);
  // The frame size is the client area less the left column and the bottom margin, the same sum as
  // in OnSize. The flag goes to 1 before ShowWindow, because OnSize returns early while it is 0
  // and the frame would then not follow the size the window is shown at.
  const ui::Rect client = GetClientRect();
  g.graphWidth = client.Width() - kFrameLeft;
  g.graphHeight = client.Height() - kFrameBottomMargin;
  g.drawingEnabled = 1;
  // Asked for maximised; the platform layer places every dialog at its template size,
  // fitted to the screen, and the frame follows the window through WM_SIZE.
  ShowWindow(ui::SW_SHOWMAXIMIZED);
  return true;
}

// Drawing is switched off before the window closes, so a late redraw from a page returns at once.
// The cleared flag also makes the next opening build its tabs and pages again; OnCancel does the
// same for the other way out.
void CMeasureVar::OnOK() {
  core::GonioGraphSettings.drawingEnabled = 0;
  Dialog::OnOK();
}

void CMeasureVar::OnCancel() {
  core::GonioGraphSettings.drawingEnabled = 0;
  Dialog::OnCancel();
}

// Paints into the frame control's own device context. With multiArea 0 the current area fills the
// frame; with 1 the frame is split in four. AppearancePaneRedraw decides how much of the split
// frame is painted: 0 means the four areas, anything else the current one. A caller that changed a
// single view sets it to 1 just before the call.
void CMeasureVar::DrawGraphAreas() {
  auto& g = core::GonioGraphSettings;
  if (g.drawingEnabled == 0) return;
  ui::Window frame = GetDlgItem(mv::kFrame);
  auto dc = frame.GetDC();
  if (!dc) return;
  const int rows = CountGeometryRows();
  const ui::Rect client = frame.GetClientRect();
  const int right = client.right, bottom = client.bottom;
  const int sides = SideSelectionOf(g.showSideA, g.showSideB);
  // The pane number indexes the graph kinds and the area rectangles, so a value outside 0..3 is
  // pulled into range here; 7 would paint area 3.
  const int current = std::clamp<int>(core::AppearanceGraphPane, 0, 3);
  // Each area is a picture of its own: a curve under a fixed scale smaller than its data ends
  // at the area's edge instead of running into the neighbouring area.
  auto paint = [&](int area, const gfx::Rect& r) {
    // A split dragged to the edge leaves areas without width or height, and no image is created
    // for those.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    gfx::Image image = gfx::Image::Create(r.Width(), r.Height());
    PaintGonioArea(image, {rows, sides, area, core::AppearancePaneGraphKinds[area]});
    dc->BitBlt(r.left, r.top, r.Width(), r.Height(), image, 0, 0, gfx::SRCCOPY);
  };
  if (g.multiArea == 0) {
    paint(current, {0, 0, right, bottom});
  } else if (g.multiArea == 1) {
    for (int k = 0; k < 4; ++k)
      if (core::AppearancePaneRedraw == 0 || k == current) paint(k, FourAreaRect(k, right, bottom, g.splitX, g.splitY));
    // The split lines are drawn after the areas, since an area's picture would otherwise cover
    // them. SplitPixels turns the fraction into pixels from the stored graph size.
    dc->SelectPen({gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
    const int x = SplitPixels(g.graphWidth, g.splitX), y = SplitPixels(g.graphHeight, g.splitY);
    dc->MoveTo(x, 0);
    dc->LineTo(x, g.graphHeight - 1);
    dc->MoveTo(0, y);
    dc->LineTo(g.graphWidth - 2, y);
  }
  // The flag is good for one draw. Reset here, it lets the next plain redraw, such as one from
  // OnPaint, cover the whole frame again.
  core::AppearancePaneRedraw = 0;
  if (popup_) popup_->DrawViewAxes();
}

void CMeasureVar::OnPaint() {
  ui::PaintDC dc(*this);
  // A repaint turns drawing on by itself, so DrawGraphAreas does not return early here.
  core::GonioGraphSettings.drawingEnabled = 1;
  DrawGraphAreas();
}

void CMeasureVar::OnSize(unsigned, int cx, int cy) {
  auto& g = core::GonioGraphSettings;
  // The size is stored before the early return, so it is current even when drawing is off. In a
  // very small window the differences can reach zero or below; the frame control is therefore
  // given at least 1 by 1 pixel, while the stored values stay as computed.
  g.graphWidth = cx - kFrameLeft;
  g.graphHeight = cy - kFrameBottomMargin;
  if (g.drawingEnabled == 0) return;
  ui::Window frame = GetDlgItem(mv::kFrame);
  if (!frame) return;
  // SWP_NOMOVE makes the two zeros irrelevant: the frame keeps its corner and changes its size
  // alone.
  frame.SetWindowPos(ui::ZOrder::kTop, 0, 0, std::max(g.graphWidth, 1), std::max(g.graphHeight, 1),
                     ui::SWP_NOMOVE | ui::SWP_NOZORDER);
  DrawGraphAreas();
}

// The dialog background and the static texts share one colour, so labels do not stand out as
// boxes. The text background has to be set along with the brush, because the glyph cells are
// filled with it. Other controls get the base class's colours.
gfx::Brush CMeasureVar::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  if (ctl_color == ui::CTLCOLOR_DLG) return gfx::Brush::Solid(kWindowColour);
  if (ctl_color == ui::CTLCOLOR_STATIC) {
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    dc.SetBkColor(kWindowColour);
    return gfx::Brush::Solid(kWindowColour);
  }
  return Dialog::OnCtlColor(dc, wnd, ctl_color);
}

// The index is checked because a tab control reports -1 when nothing is selected. The loop then
// shows the chosen page and hides the other four, so exactly one stays visible.
void CMeasureVar::OnTabChange() {
  const int tab = GetDlgItem<ui::TabCtrl>(mv::kTab).GetCurSel();
  if (tab < 0 || tab > 4) return;
  core::GonioGraphSettings.currentTab = tab;
  for (int t = 0; t < 5; ++t) Page(t)->ShowWindow(t == tab ? ui::SW_SHOW : ui::SW_HIDE);
}

void CMeasureVar::OnShader() {
  // Every row of the measurement, whether the matching uses it or not; 400..700 nm from the
  // fixed band layout.
  const int n = core::MeasureConditions.MeasuredGeometryCount;
  // More than 100 rows launches nothing. Below that the count is held within the table's rows, so
  // a negative count gives empty lists instead of a huge allocation.
  if (n > 100) return;
  const int rows = std::clamp(n, 0, core::kSideRows);
  std::vector<core::Spectrum31> a(rows), b(rows);
  // Copies 31 bands for the two sides, starting at the 400 nm column. With 10 nm between bands, j
  // = 15 is 550 nm and j = 30 is 700 nm.
  for (int r = 0; r < rows; ++r)
    for (int j = 0; j < 31; ++j) {
      a[r][j] = core::SideSpectra[0][r][core::kSideBand400 + j];
      b[r][j] = core::SideSpectra[1][r][core::kSideBand400 + j];
    }
  core::TextureValues ta{}, tb{};
  std::copy(std::begin(core::SideEffectValues[0].texture_values), std::end(core::SideEffectValues[0].texture_values),
            ta.begin());
  std::copy(std::begin(core::SideEffectValues[1].texture_values), std::end(core::SideEffectValues[1].texture_values),
            tb.begin());
  database::LaunchShaderViewer(a, b, ta, tb, core::SideEffectValues[0].image_values[0],
                               core::SideEffectValues[1].image_values[0]);
}

// Returns true when the folder may be replaced. A running goniometer activity refuses outright;
// otherwise the question is asked when one of the sides holds data, and with both empty the change
// goes through without a prompt.
bool CMeasureVar::MayChangeDataFolder() {
  // The run writes into the open sides and files; the sides are discarded with the folder.
  if (instruments::gonio::GonioActivity::Current() != instruments::gonio::GonioActivityKind::kNone) {
    MessageBox(instruments::gonio::GonioActivity::kBusyText, {}, platform::prompt::MB_OK);
    return false;
  }
  if (core::SideHoldsData(0) || core::SideHoldsData(1))
    return MessageBox("The measured data of Side A and Side B will be cleared. Are you Sure?", {},
                      platform::prompt::MB_YESNO) == ui::IDYES;
  return true;
}

// The order matters. The folder goes into the settings block and the settings file before
// OnInitDialog, which reads the settings again and then loads the tables and fills the path edit
// from DataFolder. The paths are rebuilt before those loads for the same reason. The caller must
// already have the consent of MayChangeDataFolder, since the measured sides are cleared on the
// way.
void CMeasureVar::TakeDataFolder(const std::string& folder) {
  core::DataFolder = folder;
  platform::text::CopyToField(folder, core::SettingsBlock.DataFolderSetting);
  core::AccessSettingsFile(core::kSettingsWriteSystem);
  core::BuildDataPaths();
  OnInitDialog();
  DrawGraphAreas();
}

void CMeasureVar::OnDataPathKillFocus() {
  UpdateData(true);
  // The name is cut to 255 characters before the comparison, as OnRef also does, so what is
  // compared is what would be stored.
  const std::string folder = data_path_.substr(0, 255);
  const std::string previous = core::DataFolder;
  // Leaving the edit without a change keeps everything as it is: initialising the window again
  // clears the measured sides, which tabbing through the edit must not do.
  if (folder == previous) return;
  // Puts the old folder back into the member and the edit. DataFolder itself has not been touched
  // yet, so this is enough to undo the change. It returns nothing, which lets the refusals below
  // write it as their return statement.
  auto keep_previous = [&] {
    data_path_ = previous;
    UpdateData(false);
  };
  if (!MayChangeDataFolder()) return keep_previous();
  // Checked before anything is saved: a folder is taken only when it holds data or was built.
  // The first colorant's file is looked for rather than read: reading it goes through the data
  // paths of the folder in use and unpacks into the loaded colorant tables.
  if (!platform::fs::FileExists(folder + "\\PrimaryData\\cldata.dat")) {
    if (MessageBox("Nothing Data Path. Do you want to create new Data File?", {}, platform::prompt::MB_YESNO) !=
        ui::IDYES)
      return keep_previous();
    // The result lists what could not be built, and an empty list means success. On failure the
    // window stays on the previous folder, though parts that were built before the failure are not
    // removed here.
    std::vector<std::string> failed = core::BuildDataFolderTree(folder);
    if (!failed.empty()) {
      MessageBox("The new data folder could not be built: " + failed.front(), {}, platform::prompt::MB_OK);
      return keep_previous();
    }
    // The copies read from the previous folder, which is still the one in use; TakeDataFolder
    // switches over after the questions. Each part can be declined on its own.
    const std::pair<const char*, core::DataFolderPart> copies[] = {
        {"Do you want to copy Primary Data File?", core::DataFolderPart::kPrimaryData},
        {"Do you want to copy Work Data File?", core::DataFolderPart::kWorkData},
        {"Do you want to copy Data Base File?", core::DataFolderPart::kDatabase}};
    for (auto [question, part] : copies)
      if (MessageBox(question, {}, platform::prompt::MB_YESNO) == ui::IDYES) {
        const auto not_copied = core::CopyDataFolderPart(previous, folder, part);
        failed.insert(failed.end(), not_copied.begin(), not_copied.end());
      }
    // A failed copy is reported but does not stop the change: the new tree exists, so the folder
    // is taken below. The message names the first failure and adds "and others" when the list is
    // longer.
    if (!failed.empty())
      MessageBox("Not copied: " + failed.front() + (failed.size() > 1 ? " and others" : ""), {},
                 platform::prompt::MB_OK);
  }
  TakeDataFolder(folder);
}

void CMeasureVar::OnRef() {
  platform::prompt::FileRequest request;
  request.initial_name = "*.pit";
  request.default_extension = "pit";
  const auto path = platform::prompt::PickFile(request);
  if (!path) return;
  // The folder of a one-character marker file ("A.pit"); anything else marks no data folder.
  const auto slash = path->find_last_of('\\');
  const std::string name = slash == std::string::npos ? *path : path->substr(slash + 1);
  // The name has to be one character plus the extension, so five in length. For "D:\work\A.PIT"
  // the name is "A.PIT", the extension becomes ".pit" and the folder taken is "D:\work". A name of
  // another length leaves the extension empty and fails the test below.
  std::string extension = name.size() == 5 ? name.substr(1) : std::string();
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can have for non-ASCII letters.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (slash == std::string::npos || extension != ".pit") {
    MessageBox("Choose the reference file of a data folder (a one-character name with .pit).", {},
               platform::prompt::MB_OK);
    return;
  }
  if (!MayChangeDataFolder()) return;
  TakeDataFolder(path->substr(0, slash).substr(0, 255));
}

// The graph kind of the current area, with the same clamp as in DrawGraphAreas, so that mouse
// handling and painting agree on the area.
int CMeasureVar::CurrentKind() const {
  return core::AppearancePaneGraphKinds[std::clamp<int>(core::AppearanceGraphPane, 0, 3)];
}

// More than a test: a hit also changes the current area and asks for a full redraw. On a miss
// nothing is changed. Callers that go on to check the graph kind must call this first, since
// CurrentKind reads the area selected here.
bool CMeasureVar::HitAndSelect(ui::Point pt) {
  const auto& g = core::GonioGraphSettings;
  const ui::Rect client = GetDlgItem(mv::kFrame).GetClientRect();
  const int area = HitArea(pt.x, pt.y, client.right, client.bottom, g.multiArea == 1, g.splitX, g.splitY);
  if (area < 0) return false;
  core::AppearancePaneRedraw = 0;
  core::AppearanceGraphPane = g.multiArea == 1 ? area : 0;
  return true;
}

// Starts a drag of the split lines when the point lies on one. The old drag flag is cleared first,
// so a press elsewhere ends a drag whose release was missed. The starting point and split are kept
// because the later positions are computed from them and not from the previous move.
bool CMeasureVar::PressSplit(ui::Point pt) {
  auto& g = core::GonioGraphSettings;
  g.splitterDragging = 0;
  if (!SplitHit(pt.x, pt.y, g.graphWidth, g.graphHeight, g.multiArea == 1, g.splitX, g.splitY)) return false;
  g.splitterDragging = 1;
  g.dragStartX = pt.x;
  g.dragStartY = pt.y;
  g.dragStartSplitX = g.splitX;
  g.dragStartSplitY = g.splitY;
  return true;
}

// The bars on the graph page are the reference for the view position; the pop-up has bars of its
// own, and SetBars moves both sets so they do not drift apart.
int CMeasureVar::PageBar(int id) const { return c1_->GetDlgItem<ui::ScrollBar>(id).GetScrollPos(); }

void CMeasureVar::SetBars(int id, int position) {
  c1_->GetDlgItem<ui::ScrollBar>(id).SetScrollPos(position);
  if (popup_) popup_->SetBarPosition(id, position);
}

// Begins turning a 3D view. A press on a flat graph returns false but has still made that area the
// current one. The mouse is captured so that moves and the button release arrive even when the
// pointer leaves the window.
bool CMeasureVar::StartRotation(ui::Point pt) {
  if (!HitAndSelect(pt) || !Is3DKind(CurrentKind())) return false;
  drag_.rotateDragging = 1;
  drag_.rotateAnchorX = static_cast<std::int16_t>(pt.x);
  drag_.rotateAnchorY = static_cast<std::int16_t>(pt.y);
  drag_.rotateStepX = drag_.rotateStepY = 0;
  ui::SetCapture(*this);
  return true;
}

void CMeasureVar::OnLButtonDown(unsigned flags, ui::Point pt) {
  // The split lines are tested before the areas. A point on a line can also lie inside an area,
  // and the other order would turn a view instead of moving the split.
  if (PressSplit(pt)) {
    Dialog::OnLButtonDown(flags, pt);
    return;
  }
  if (!StartRotation(pt)) return;
  DrawGraphAreas();
  Dialog::OnLButtonDown(flags, pt);
}

void CMeasureVar::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  if (PressSplit(pt)) {
    Dialog::OnLButtonDblClk(flags, pt);
    return;
  }
  if (!StartRotation(pt)) return;
  // The pop-up appears near the top right corner of the window: with the right edge at 1400 its
  // left side stands at 1030, 10 pixels below the window's top. It keeps its own size.
  if (popup_) {
    const ui::Rect own = GetWindowRect(), pop = popup_->GetWindowRect();
    popup_->SetWindowPos(ui::ZOrder::kTopMost, own.right - 370, own.top + 10, pop.Width(), pop.Height(),
                         ui::SWP_SHOWWINDOW);
    popup_->ShowWindow(ui::SW_SHOW);
  }
  DrawGraphAreas();
  Dialog::OnLButtonDblClk(flags, pt);
}

void CMeasureVar::OnMouseMove(unsigned flags, ui::Point pt) {
  auto& g = core::GonioGraphSettings;
  // A split drag excludes the rest. Rotation and zoom are separate tests below, so with both
  // buttons held one move can do both.
  if (g.splitterDragging == 1) {
    g.splitX = DraggedSplit(g.graphWidth, g.dragStartSplitX, g.dragStartX, pt.x);
    g.splitY = DraggedSplit(g.graphHeight, g.dragStartSplitY, g.dragStartY, pt.y);
    DrawGraphAreas();
    Dialog::OnMouseMove(flags, pt);
    return;
  }
  const int area = std::clamp<int>(core::AppearanceGraphPane, 0, 3), kind = CurrentKind();
  if (drag_.rotateDragging == 1) {
    // Horizontal movement drives the turn bar and vertical movement the tilt bar. In both cases
    // the bar is moved first and its new position is then applied to the view.
    const int h = DragBarPosition(drag_.rotateAnchorX, pt.x, 10, drag_.rotateStepX, PageBar(c1::kTurnBar));
    SetBars(c1::kTurnBar, h);
    ApplyTurnBar(kind, area, h);
    const int v = DragBarPosition(drag_.rotateAnchorY, pt.y, 10, drag_.rotateStepY, PageBar(c1::kTiltBar));
    SetBars(c1::kTiltBar, v);
    ApplyTiltBar(kind, area, v);
    if (popup_) popup_->ShowPositions(popup_->Positions());
    // Set right before the draw, since DrawGraphAreas clears it: a drag repaints the turned area
    // and leaves the other three alone.
    core::AppearancePaneRedraw = 1;
    DrawGraphAreas();
  }
  if (drag_.zoomDragging == 1) {
    // The magnification stays within its bar, so the points stay in front of the eye.
    const int m = std::clamp(DragBarPosition(drag_.zoomAnchorY, pt.y, 3, drag_.zoomStep, PageBar(c1::kZoomBar)), 0,
                             graphs::kZoomBarMax);
    SetBars(c1::kZoomBar, m);
    ApplyMagnificationBar(kind, area, m);
    if (popup_) popup_->ShowPositions(popup_->Positions());
    core::AppearancePaneRedraw = 1;
    DrawGraphAreas();
  }
}

// Clears the anchors and steps along with the flag, so the next rotation starts from nothing, then
// gives up the mouse and makes this window active again. Shared by the two button releases.
void CMeasureVar::EndRotation() {
  drag_.rotateStepX = drag_.rotateStepY = 0;
  drag_.rotateAnchorX = drag_.rotateAnchorY = 0;
  drag_.rotateDragging = 0;
  ui::ReleaseCapture();
  ui::SetActiveWindow(*this);
}

void CMeasureVar::OnLButtonUp(unsigned flags, ui::Point pt) {
  auto& g = core::GonioGraphSettings;
  if (g.splitterDragging == 1) {
    // The split is computed once more from the release point, so the final position does not
    // depend on a last move message having arrived.
    g.splitX = DraggedSplit(g.graphWidth, g.dragStartSplitX, g.dragStartX, pt.x);
    g.splitY = DraggedSplit(g.graphHeight, g.dragStartSplitY, g.dragStartY, pt.y);
    g.splitterDragging = 0;
    DrawGraphAreas();
    Dialog::OnLButtonUp(flags, pt);
    return;
  }
  if (drag_.rotateDragging == 1) {
    EndRotation();
    // The capture belongs to the window and not to a button. Releasing it for the rotation ends it
    // for a zoom in progress too, so the zoom is ended here as well; OnRButtonUp does the reverse.
    if (drag_.zoomDragging == 1) {
      drag_.zoomStep = 0;
      drag_.zoomDragging = 0;
      ui::ReleaseCapture();
    }
  }
}

void CMeasureVar::OnRButtonDown(unsigned flags, ui::Point pt) {
  // As with the left button, the area is selected even when its graph is flat and no zoom begins.
  if (!HitAndSelect(pt) || !Is3DKind(CurrentKind())) return;
  drag_.zoomDragging = 1;
  drag_.zoomAnchorY = static_cast<std::int16_t>(pt.y);
  drag_.zoomStep = 0;
  ui::SetCapture(*this);
  Dialog::OnRButtonDown(flags, pt);
}

void CMeasureVar::OnRButtonUp(unsigned flags, ui::Point pt) {
  if (drag_.zoomDragging == 1) {
    drag_.zoomStep = 0;
    drag_.zoomDragging = 0;
    ui::ReleaseCapture();
    if (drag_.rotateDragging == 1) EndRotation();
  }
  Dialog::OnRButtonUp(flags, pt);
}

bool CMeasureVar::OnMouseWheel(unsigned, short delta, ui::Point pt) {
  // The point arrives in screen pixels; the hit test takes it from the window's corner.
  const ui::Rect own = GetWindowRect();
  if (!HitAndSelect({pt.x - own.left, pt.y - own.top}) || !popup_) return false;
  // The direction of the wheel counts, not its amount: a delta of 120 and one of 240 both add 10.
  // From position 5 a turn the other way gives -5, which the clamp below raises to 0.
  int p = popup_->Positions().p + (delta > 0 ? 10 : delta < 0 ? -10 : 0);
  // The view follows the bar's own range: past its end the bar stays put, and a view taken
  // from the unclamped value would show a position the bar cannot hold.
  p = std::clamp(p, 0, graphs::kZoomBarMax);
  popup_->SetBarPosition(graphs::kView3DBarPerspective, p);
  popup_->ShowPositions(popup_->Positions());
  ApplyPerspectiveBar(CurrentKind(), core::AppearanceGraphPane, p);
  core::AppearancePaneRedraw = 1;
  DrawGraphAreas();
  return true;
}

bool CMeasureVar::OnCopyData(ui::Window, const ui::CopyData& data) {
  // The message carries three integers in the order turn, tilt, magnification. They go to the
  // graph page's bars directly and not through SetBars, so the pop-up's bars are not written back
  // to. Nothing is drawn here; the flag limits the next DrawGraphAreas to the current area, as
  // when OnViewRedraw arrives with lparam 1.
  const int h = data.IntAt(0), v = data.IntAt(1), m = data.IntAt(2);
  c1_->GetDlgItem<ui::ScrollBar>(c1::kTurnBar).SetScrollPos(h);
  c1_->GetDlgItem<ui::ScrollBar>(c1::kTiltBar).SetScrollPos(v);
  c1_->GetDlgItem<ui::ScrollBar>(c1::kZoomBar).SetScrollPos(m);
  ApplyViewMessage(CurrentKind(), core::AppearanceGraphPane, h, v, m);
  core::AppearancePaneRedraw = 1;
  return true;
}

std::intptr_t CMeasureVar::OnViewRedraw(std::uintptr_t, std::intptr_t lparam) {
  if (lparam == 1) DrawGraphAreas();
  return 1;
}

void CMeasureVar::OnDestroy() {
  // The pop-up's window goes before its object. The reset leaves a null pointer, which the other
  // methods test before they use the pop-up.
  if (popup_) {
    popup_->DestroyWindow();
    popup_.reset();
  }
}

const ui::MessageMap* CMeasureVar::GetMessageMap() const {
  using M = ui::MessageMapOf<CMeasureVar>;
  // One table serves the class and is built at the first use. It is chained to the base dialog's
  // map, which receives what is not listed here.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CMeasureVar::OnPaint),
                                      M::Size(&CMeasureVar::OnSize),
                                      M::CtlColor(&CMeasureVar::OnCtlColor),
                                      M::SelChange(mv::kTab, &CMeasureVar::OnTabChange),
                                      M::Clicked(mv::kShader, &CMeasureVar::OnShader),
                                      M::Clicked(mv::kRef, &CMeasureVar::OnRef),
                                      M::KillFocus(mv::kDataPath, &CMeasureVar::OnDataPathKillFocus),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CMeasureVar::OnLButtonDown),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CMeasureVar::OnLButtonDblClk),
                                      M::Mouse(ui::WM_LBUTTONUP, &CMeasureVar::OnLButtonUp),
                                      M::Mouse(ui::WM_RBUTTONDOWN, &CMeasureVar::OnRButtonDown),
                                      M::Mouse(ui::WM_RBUTTONUP, &CMeasureVar::OnRButtonUp),
                                      M::Mouse(ui::WM_MOUSEMOVE, &CMeasureVar::OnMouseMove),
                                      M::MouseWheel(&CMeasureVar::OnMouseWheel),
                                      M::CopyData(&CMeasureVar::OnCopyData),
                                      M::Message(graphs::kViewRedrawMessage, &CMeasureVar::OnViewRedraw),
                                      M::Destroy(&CMeasureVar::OnDestroy),
                                  });
  return &map;
}

// Modal: the call returns when the window closes, with the dialog's result. The window object
// lives on this stack frame for that time, and its pages go with it.
int RunMeasureVarDialog() {
  CMeasureVar dlg;
  return dlg.DoModal();
}

}  // namespace gui::gonio
