#include "gui/common/explanation.h"

#include "core/data/state/explanation_state.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace text = platform::text;
using ui::ControlKind;

namespace {

// The static holds exactly the 960 x 720 pixels that are shown.
constexpr ui::ControlTemplate kControls[] = {
    {kExplanationPictureId, ControlKind::kFrame, "", 7, 7, 960, 720, ui::SS_BLACKFRAME, 0, ui::kPixels},
    {ui::IDOK, ControlKind::kDefButton, "OK", 540, 440, 50, 14, ui::WS_TABSTOP, 0, ui::kHidden},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 595, 440, 50, 14, ui::WS_TABSTOP, 0, ui::kHidden},
};
constexpr ui::DialogTemplate kTemplate{kExplanationDialogId,
                                       "Explanation",
                                       650,
                                       452,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

constexpr char kPictureFolderFormat[] = "C:\\Corvane\\Data\\Explanation\\%s";
constexpr std::size_t kFormattedLength = 128;  // caption and path buffers, with their NUL

}  // namespace

Explanation::Explanation() : Dialog(kTemplate) {}

void Explanation::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, kExplanationPictureId, picture_);
}

bool Explanation::OnInitDialog() {
  Dialog::OnInitDialog();
  const std::string name = text::FromField(core::ExplanationFileName);
  char caption[kFormattedLength];
  text::CopyToField(text::Format("EXPLAIN:%s", name.substr(0, name.find('.')).c_str()), caption);
  SetWindowText(text::FromField(caption));
  // A path that does not fit its buffer would name another file: it is not loaded at all.
  const std::string path = text::Format(kPictureFolderFormat, name.c_str());
  image_.Destroy();
  core::ExplanationImageLoaded = 0;
  if (path.size() < kFormattedLength && image_.Load(platform::fs::HostPath(path))) core::ExplanationImageLoaded = 1;
  return true;
}

void Explanation::OnPaint() {
  if (core::ExplanationImageLoaded == 1) PaintImage();
}

void Explanation::PaintImage() {
  ui::ClientDC dc(picture_);
  dc.FillRect(picture_.GetClientRect(), gfx::Brush::Solid(gfx::RGB(0, 0, 0)));
  dc.BitBlt(0, 0, 960, 720, image_, 0, 0, gfx::SRCCOPY);
}

const ui::MessageMap* Explanation::GetMessageMap() const {
  using M = ui::MessageMapOf<Explanation>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                   M::Paint(&Explanation::OnPaint),
                                                               });
  return &map;
}

}  // namespace gui
