// The Qt prompter cannot be shown headless without blocking; its layout of a message box
// and its translation of file filters are pure functions and tested here.

#include <gtest/gtest.h>

#include "platform/prompt/prompt.h"
#include "platform/ui/qt_prompter.h"

namespace ui = platform::ui;
namespace prompt = platform::prompt;

namespace {

struct Expected {
  unsigned style;
  std::vector<int> answers;
  int default_answer;
  int escape_answer;  // 0: Esc and the close box do nothing
  ui::BoxIcon icon;
};

}  // namespace

TEST(QtPrompter, MessageBoxButtonSetsFollowWindows) {
  using namespace prompt;
  const Expected cases[] = {
      {MB_OK, {IDOK}, IDOK, IDOK, ui::BoxIcon::kNone},
      {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDOK, IDCANCEL, ui::BoxIcon::kQuestion},
      {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, 0, ui::BoxIcon::kNone},
      {MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3,
       {IDYES, IDNO, IDCANCEL},
       IDCANCEL,
       IDCANCEL,
       ui::BoxIcon::kWarning},
      {MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_DEFBUTTON2,
       {IDABORT, IDRETRY, IDIGNORE},
       IDRETRY,
       0,
       ui::BoxIcon::kError},
      {MB_RETRYCANCEL | MB_ICONINFORMATION, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL, ui::BoxIcon::kInformation},
      {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES, 0, ui::BoxIcon::kNone},  // past the last: the first
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.style);
    const ui::BoxLayout layout = ui::LayoutMessageBox(DecodeMessage("text", "caption", c.style));
    std::vector<int> answers;
    int def = 0, esc = 0, defaults = 0;
    for (const ui::BoxButton& b : layout.buttons) {
      answers.push_back(b.answer);
      EXPECT_FALSE(b.label.empty());
      if (b.is_default) {
        def = b.answer;
        ++defaults;
      }
      if (b.is_escape) esc = b.answer;
    }
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(def, c.default_answer);
    EXPECT_EQ(esc, c.escape_answer);
    EXPECT_EQ(layout.closable, c.escape_answer != 0);
    EXPECT_EQ(layout.icon, c.icon);
  }
}

TEST(QtPrompter, WindowsFiltersBecomeQtNameFilters) {
  EXPECT_EQ(ui::QtNameFilters("CSV (*.csv)|*.csv;*.txt|All Files (*.*)|*.*||"),
            (std::vector<std::string>{"CSV (*.csv) (*.csv *.txt)", "All Files (*.*) (*)"}));
  EXPECT_TRUE(ui::QtNameFilters("").empty());
}
