// The help picture, the initial-charge warning and the palette comment dialogs, run headless.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/state/explanation_state.h"
#include "gui/common/explanation.h"
#include "gui/common/message.h"
#include "gui/common/message_dlg.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/user_input.h"

namespace gui {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

constexpr gfx::Color kRed = gfx::RGB(255, 0, 0);
constexpr gfx::Color kGreen = gfx::RGB(0, 255, 0);
constexpr gfx::Color kBlue = gfx::RGB(0, 0, 255);
constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kWhite = gfx::RGB(255, 255, 255);

// Fixture for the dialogs that read pictures from the data folder: a test saves its picture there,
// names it with Open, then runs the dialog.
class MessageDialogsTest : public testing::DriveRootTest {
 protected:
  static std::filesystem::path PicturePath(const std::string& name) {
    return platform::fs::HostPath("C:\\Corvane\\Data\\Explanation\\" + name);
  }
  // The ASSERT leaves only this helper when saving fails; the calling test goes on and fails at
  // its own checks.
  static void SavePicture(const std::string& name, const gfx::Image& image) {
    std::filesystem::create_directories(PicturePath(name).parent_path());
    ASSERT_TRUE(image.Save(PicturePath(name)));
  }
  // Only puts the name into the shared field that the dialog takes its picture from, so it has to
  // come before RunModal.
  static void Open(const std::string& name) { platform::text::CopyToField(name, core::ExplanationFileName); }
};

// Whether any pixel of the rectangle (client pixels of control `id`) has colour `c`.
bool AnyPixel(testkit::Driver& d, int id, gfx::Rect r, gfx::Color c) {
  // Painting first brings the pixels up to date before they are read.
  d.Paint();
  ui::Point origin;
  // The image may hold more than the control, so `origin` moves the rectangle from the control's
  // pixels to the image's.
  const gfx::Image* image = ui::input::BackingImage(d.Control(id), &origin);
  if (!image) return false;
  // Right and bottom are left out: {960, 0, 966, 720} reads columns 960 to 965 and rows 0 to 719.
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (image->GetPixel(origin.x + x, origin.y + y) == c) return true;
    }
  }
  return false;
}

// A picture larger than the dialog shows: blue, with marks just inside and just outside the
// 960 x 720 pixels that are shown.
TEST_F(MessageDialogsTest, ExplanationShowsTheTopLeftOfItsPictureOneToOne) {
  gfx::Image picture = gfx::Image::Create(1000, 800);
  picture.Fill(kBlue);
  // The static covers columns 0 to 959 and rows 0 to 719, and its frame takes the outermost ring,
  // so (958, 718) is the last picture pixel left in view. Scaling or shifting the picture would
  // move the red mark off it.
  picture.SetPixel(958, 718, kRed);
  // Column 960 and row 720 are the first ones that must stay hidden, so green seen beside the
  // static means the picture ran past its edge.
  for (int y = 0; y < 800; ++y) picture.SetPixel(960, y, kGreen);
  for (int x = 0; x < 1000; ++x) picture.SetPixel(x, 720, kGreen);
  SavePicture("MAIN-1.bmp", picture);
  Open("MAIN-1.bmp");
  testkit::Prompts prompts;

  Explanation dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(ui::Window(dlg).GetWindowText(), "EXPLAIN:MAIN-1");
    EXPECT_EQ(core::ExplanationImageLoaded, 1);
    // The static's one-pixel frame is drawn over the picture's outer ring, as the framework's is.
    EXPECT_EQ(d.Pixel(kExplanationPictureId, 1, 1), kBlue);
    EXPECT_EQ(d.Pixel(kExplanationPictureId, 958, 718), kRed);
    EXPECT_EQ(d.Pixel(kExplanationPictureId, 500, 400), kBlue);
    // Past the static's right and bottom edges the picture does not continue.
    const gfx::Rect frame = d.Control(kExplanationPictureId).GetWindowRect();
    EXPECT_EQ(frame.Width(), 960);
    EXPECT_EQ(frame.Height(), 720);
    EXPECT_FALSE(AnyPixel(d, kExplanationPictureId, {960, 0, 966, 720}, kGreen));
    EXPECT_FALSE(AnyPixel(d, kExplanationPictureId, {0, 720, 960, 726}, kGreen));
    EXPECT_FALSE(d.Visible(ui::IDOK));
    EXPECT_FALSE(d.Visible(ui::IDCANCEL));
    d.Escape();
  });
  // With both buttons hidden, Escape still ends the dialog, as a cancel.
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(prompts.Count(), 0u);
}

// A picture that cannot be had leaves the flag at 0 and the area empty, without a message.
TEST_F(MessageDialogsTest, ExplanationWithoutItsPictureOpensEmpty) {
  gfx::Image small = gfx::Image::Create(20, 20);
  small.Fill(kRed);
  // The name a 128-character path buffer would cut a long name down to: it must not be shown.
  const std::string long_name = std::string(99, 'A') + ".bmp";
  // The folder with its closing backslash is 28 characters; 99 more make 127, and the terminator
  // fills a buffer of 128. The file therefore bears exactly the cut name, without its extension,
  // while the full name has no file.
  SavePicture(std::string(99, 'A'), small);
  struct Case {
    std::string name;
    std::string caption;
  };
  // The caption drops the extension, keeps a name without a dot whole, and is not shortened for
  // the long name.
  const std::vector<Case> cases = {
      {"MEASURE-4.bmp", "EXPLAIN:MEASURE-4"},
      {"NODOT", "EXPLAIN:NODOT"},
      {long_name, "EXPLAIN:" + std::string(99, 'A')},
  };
  testkit::Prompts prompts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 20));
    // Starting from 1 shows that opening the dialog clears the flag itself; from 0 the check below
    // would prove nothing.
    core::ExplanationImageLoaded = 1;  // from an earlier run
    Open(c.name);
    Explanation dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(ui::Window(dlg).GetWindowText(), c.caption);
      EXPECT_EQ(core::ExplanationImageLoaded, 0);
      // (10, 10) lies inside the 20 x 20 red picture, so loading the file with the cut name would
      // show red here.
      EXPECT_EQ(d.Pixel(kExplanationPictureId, 10, 10), ui::GetSysColor(ui::COLOR_3DFACE));
      d.CloseBox();
    });
  }
  EXPECT_EQ(prompts.Count(), 0u);
}

// Writes a screenshot for people to look at; the test checks that the file is made and does not
// compare its contents.
TEST_F(MessageDialogsTest, ExplanationScreenshot) {
  // A plain help picture: a frame of the window it explains with its regions named.
  gfx::Image picture = gfx::Image::Create(960, 720);
  {
    // The canvas lives only in this block, so it is gone before the picture is saved.
    gfx::Canvas dc(picture);
    dc.FillSolidRect(0, 0, 960, 720, gfx::RGB(250, 250, 240));
    dc.SelectFont(gfx::Font::Create(-28, 0, 0, 0, gfx::FW_BOLD, false, false, false, 0, "Arial"));
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.TextOut(40, 30, "Spectral graph panel");
    dc.SelectFont(gfx::Font::Create(-18, 0, 0, 0, gfx::FW_NORMAL, false, false, false, 0, "Arial"));
    dc.SelectPen({gfx::PS_SOLID, 2, gfx::RGB(40, 40, 40)});
    dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(0, 0, 0)));
    // The rectangle is filled with the black brush, so it has to be drawn before the two curves or
    // it would cover them.
    dc.Rectangle(40, 90, 560, 500);
    dc.SelectPen({gfx::PS_SOLID, 2, gfx::RGB(255, 80, 80)});
    dc.MoveTo(60, 420);
    dc.LineTo(200, 300);
    dc.LineTo(360, 200);
    dc.LineTo(540, 160);
    dc.SelectPen({gfx::PS_SOLID, 2, gfx::RGB(80, 200, 255)});
    dc.MoveTo(60, 440);
    dc.LineTo(200, 330);
    dc.LineTo(360, 240);
    dc.LineTo(540, 210);
    dc.SetTextColor(gfx::RGB(30, 30, 30));
    dc.TextOut(600, 120, "Red: target reflectance");
    dc.TextOut(600, 160, "Blue: trial reflectance");
    dc.TextOut(600, 200, "Double-click: enlarged graph");
    dc.TextOut(600, 240, "Scroll bar: image angle");
    dc.TextOut(40, 540, "Right double-click a region of the main window to see its help picture.");
  }
  SavePicture("MAIN-2.bmp", picture);
  Open("MAIN-2.bmp");
  Explanation dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Screenshot("explanation.png"));
    d.Escape();
  });
  EXPECT_TRUE(std::filesystem::exists(testkit::ScreenshotDir() / "explanation.png"));
}

TEST(CMessageWarning, DrawsTheThreeLinesInTheirColours) {
  struct Case {
    double level;
    std::string line;
  };
  // The level is set to one decimal and padded to four characters: 1.54 gives " 1.5", hence two
  // blanks after "is", and 12.34 gives "12.3".
  for (const Case& c : std::vector<Case>{{1.54, "FINAL DE LEVEL is  1.5"}, {12.34, "FINAL DE LEVEL is 12.3"}}) {
    // A recording canvas keeps each call as text, so order, colours and positions can be checked
    // without a window.
    auto dc = gfx::Canvas::Recording({600, 260});
    CMessage::DrawWarning(*dc, {0, 0, 560, 240}, c.level);
    const std::vector<std::string> calls = dc->Calls();
    const std::vector<std::string> want = {
        "SelectFont(36,0,0,0,400,0,0,0,128,\"MS Gothic\")",
        "SetTextColor(RGB(255,65,40))",
        "TextOut(150,40,\"WARNNING!!\")",
        "SetTextColor(RGB(255,65,255))",
        "TextOut(40,110,\"NEED CHECK INITIAL CHARGE.\")",
        "SetTextColor(RGB(255,0,0))",
        "TextOut(45,180,\"" + c.line + "\")",
    };
    // Each search starts at the previous match, so the wanted calls must come in this order,
    // though others may stand between them.
    auto at = calls.begin();
    for (const std::string& w : want) {
      at = std::find(at, calls.end(), w);
      ASSERT_NE(at, calls.end()) << "missing or out of order: " << w;
    }
  }
}

TEST_F(MessageDialogsTest, CMessageShowsTheWarningOnBlackAndClosesWithOk) {
  // The dialog takes its level from this global, so it is set before the dialog runs.
  FinalDeLevel = 1.54;
  CMessage dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(ui::Window(dlg).GetWindowText(), "Initial Formulation Warnning");
    EXPECT_EQ(d.Pixel(kMessagePanelId, 5, 5), kBlack);
    // The last line starts at 180 and the font is 36 high, so it ends at 216; row 230 is bare
    // panel.
    EXPECT_EQ(d.Pixel(kMessagePanelId, 500, 230), kBlack);
    // Each line on the canvas's own opaque white background, in its colour.
    EXPECT_EQ(d.Pixel(kMessagePanelId, 151, 41), kWhite);
    // Each rectangle is one line's band, from its TextOut height down 36 pixels, such as 40 to 76.
    // One pixel of the exact colour is enough, as smoothed edges may differ.
    EXPECT_TRUE(AnyPixel(d, kMessagePanelId, {150, 40, 330, 76}, gfx::RGB(255, 65, 40)));
    EXPECT_TRUE(AnyPixel(d, kMessagePanelId, {40, 110, 300, 146}, gfx::RGB(255, 65, 255)));
    EXPECT_TRUE(AnyPixel(d, kMessagePanelId, {45, 180, 300, 216}, gfx::RGB(255, 0, 0)));
    EXPECT_TRUE(d.Screenshot("message.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
}

TEST_F(MessageDialogsTest, CMessageDlgIsGreyAndKeepsTheEditedComment) {
  CMessageDlg dlg;
  dlg.label = "Palette 12";
  dlg.comment = "old";
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(ui::Window(dlg).GetWindowText(), "Message");
    EXPECT_EQ(d.Text(kMessageLabelId), "Palette 12");
    EXPECT_EQ(d.Text(kMessageCommentId), "old");
    EXPECT_EQ(d.Pixel(2, 2), gfx::RGB(157, 157, 150));
    const gfx::Rect label = d.Control(kMessageLabelId).GetClientRect();
    // The far corner is clear of the short text at the left, so it shows the label's background,
    // which must match the dialog's grey.
    EXPECT_EQ(d.Pixel(kMessageLabelId, label.right - 2, label.bottom - 2), gfx::RGB(157, 157, 150));
    EXPECT_TRUE(AnyPixel(d, kMessageLabelId, {0, 0, label.right / 2, label.bottom}, kWhite));
    d.Type(kMessageCommentId, "metallic silver, lot 7");
    // Leaving the field is what carries the text into `comment`; the next check sees it there
    // before OK is pressed.
    d.Leave(kMessageCommentId);
    EXPECT_EQ(dlg.comment, "metallic silver, lot 7");
    EXPECT_TRUE(d.Screenshot("message_dlg.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(dlg.comment, "metallic silver, lot 7");

  // A second, untouched dialog shows that Cancel is reported as such and not as OK.
  CMessageDlg back;
  EXPECT_EQ(testkit::RunModal(back, [](testkit::Driver& d) { d.Click(ui::IDCANCEL); }), ui::IDCANCEL);
}

}  // namespace
}  // namespace gui
