// The Qt prompter's layout of a message box and its translation of file filters are pure
// functions; its pickers run headless, answered from inside their loop as a user would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/fs/fs.h"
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
  // An initial name with wildcards is what a Windows dialog lists by.
  EXPECT_EQ(ui::QtNamePattern("*.spi"), "*.spi");
  EXPECT_EQ(ui::QtNamePattern("*.csv;*.txt"), "*.csv *.txt");
  EXPECT_EQ(ui::QtNamePattern("*.*"), "*");
  EXPECT_EQ(ui::QtNamePattern("Result.csv"), "");
}

namespace {

// Runs `answer` on the next file dialog once it is the modal window; the poll is bounded so
// that a picker which never opens ends the test instead of hanging it.
void AnswerNextFileDialog(std::function<void(QFileDialog&)> answer) {
  auto* poll = new QTimer;
  auto polls = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, polls, answer] {
    if (auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      answer(*dlg);
    } else if (++*polls > 5000) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "no file dialog opened";
    }
  });
  poll->start(1);
}

class QtPickers : public testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = platform::fs::DriveRoot();
    root_ = std::filesystem::temp_directory_path() / ("orbanth_pickers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "C" / "Data" / "csv");
    std::ofstream(root_ / "C" / "Data" / "csv" / "a.csv") << "1\n";
    std::filesystem::create_directories(root_ / "outside");
    platform::fs::SetDriveRoot(root_);
  }
  void TearDown() override {
    platform::fs::SetDriveRoot(saved_root_);
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path saved_root_, root_;
  ui::QtPrompter prompter_;
};

}  // namespace

// A folder or file picked below the drive root comes back in the drive-letter form the
// settings store, and a start folder in that form opens the dialog on its host folder, so a
// stored pick opens the next one where it ended; a folder in no drive stays a host path.
TEST_F(QtPickers, HandBackTheSystemsPathForm) {
  QString opened_on;
  AnswerNextFileDialog([&](QFileDialog& dlg) {
    opened_on = dlg.directory().absolutePath();
    dlg.selectFile(QString::fromStdString((root_ / "C" / "Data").string()));
    static_cast<QDialog&>(dlg).accept();  // the dialog's own check of the choice runs
  });
  const auto folder = prompter_.PickFolder({.title = "Please select", .initial_folder = "C:\\Data\\csv"});
  EXPECT_EQ(opened_on.toStdString(), (root_ / "C" / "Data" / "csv").string());
  EXPECT_EQ(folder, std::optional<std::string>("C:\\Data"));

  AnswerNextFileDialog([&](QFileDialog& dlg) {
    opened_on = dlg.directory().absolutePath();
    dlg.selectFile(QString::fromStdString((root_ / "C" / "Data" / "csv" / "a.csv").string()));
    static_cast<QDialog&>(dlg).accept();  // the dialog's own check of the choice runs
  });
  const auto file = prompter_.PickFile({.initial_folder = folder.value_or("")});
  EXPECT_EQ(opened_on.toStdString(), (root_ / "C" / "Data").string());
  EXPECT_EQ(file, std::optional<std::string>("C:\\Data\\csv\\a.csv"));

  AnswerNextFileDialog([&](QFileDialog& dlg) {
    dlg.selectFile(QString::fromStdString((root_ / "outside").string()));
    static_cast<QDialog&>(dlg).accept();  // the dialog's own check of the choice runs
  });
  EXPECT_EQ(prompter_.PickFolder({}), std::optional<std::string>((root_ / "outside").string()));

  AnswerNextFileDialog([](QFileDialog& dlg) { dlg.reject(); });
  EXPECT_EQ(prompter_.PickFolder({}), std::nullopt);
}

// "Look in" names the folder as the program shows its folders, in the drive-letter form,
// while the path picked still comes from the host folder; a folder in no drive keeps its host path.
TEST_F(QtPickers, LookInShowsTheDriveForm) {
  QString look_in, parents;
  AnswerNextFileDialog([&](QFileDialog& dlg) {
    if (auto* look = dlg.findChild<QComboBox*>("lookInCombo")) {
      look_in = look->currentText();
      look->showPopup();  // lists the parents
      for (int i = 0; i < look->count(); ++i) parents += look->itemText(i) + "|";
      look->hidePopup();
    }
    dlg.selectFile(QString::fromStdString((root_ / "C" / "Data" / "csv" / "a.csv").string()));
    static_cast<QDialog&>(dlg).accept();
  });
  EXPECT_EQ(prompter_.PickFile({.initial_folder = "C:\\Data\\csv"}),
            std::optional<std::string>("C:\\Data\\csv\\a.csv"));
  EXPECT_EQ(look_in.toStdString(), "C:\\Data\\csv");
  EXPECT_TRUE(parents.startsWith("C:\\Data\\csv|C:\\Data|C:\\|")) << parents.toStdString();

  AnswerNextFileDialog([&](QFileDialog& dlg) {
    if (auto* look = dlg.findChild<QComboBox*>("lookInCombo")) look_in = look->currentText();
    dlg.reject();
  });
  EXPECT_EQ(prompter_.PickFolder({.initial_folder = (root_ / "outside").string()}), std::nullopt);
  EXPECT_EQ(look_in.toStdString(), (root_ / "outside").string());
}

namespace {

// Types `typed` into the dialog's name box and presses its accept button. The dialog's own
// refusal is a box of its own: its text goes to `refusal` and it is answered, so that the pick
// ends.
void TypeAndAccept(QFileDialog& dlg, const std::string& typed, std::string& refusal) {
  if (auto* edit = dlg.findChild<QLineEdit*>("fileNameEdit")) edit->setText(QString::fromStdString(typed));
  QTimer::singleShot(0, &dlg, [&refusal] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      refusal = box->text().toStdString();
      box->accept();
    }
  });
  static_cast<QDialog&>(dlg).accept();
  if (dlg.isVisible()) dlg.reject();
}

}  // namespace

// What is typed into the dialog's name box: a host path, with or without the separator its
// completion leaves, or the system's own drive-letter form, in which the program and "Look in"
// show its folders; a folder that is not there is still refused by the dialog's own check.
TEST_F(QtPickers, TakeATypedPathInTheHostsOrTheSystemsForm) {
  const std::string outside = (root_ / "outside").string();
  struct Case {
    std::string typed;
    std::optional<std::string> picked;
    bool refused_by_the_dialog = false;
  } const cases[] = {
      {outside + "/", outside}, {(root_ / "C" / "Data").string(), "C:\\Data"}, {"C:\\Data\\csv", "C:\\Data\\csv"},
      {"c:/data", "C:\\Data"},  {"C:\\Nothing", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string refusal;
    AnswerNextFileDialog([&](QFileDialog& dlg) { TypeAndAccept(dlg, c.typed, refusal); });
    EXPECT_EQ(prompter_.PickFolder({.initial_folder = "C:\\"}), c.picked);
    EXPECT_EQ(!refusal.empty(), c.refused_by_the_dialog) << refusal;
  }
  std::string refusal;
  AnswerNextFileDialog([&](QFileDialog& dlg) { TypeAndAccept(dlg, "C:\\Data\\csv\\a.csv", refusal); });
  EXPECT_EQ(prompter_.PickFile({.initial_folder = "C:\\"}), std::optional<std::string>("C:\\Data\\csv\\a.csv"));
  EXPECT_EQ(refusal, "");
}

// A start folder that is not there opens on its nearest existing parent, with no name typed in:
// the missing folder's last name is no file to open.
TEST_F(QtPickers, AMissingStartFolderOpensOnItsNearestParent) {
  QString opened_on, typed = "unread";
  AnswerNextFileDialog([&](QFileDialog& dlg) {
    opened_on = dlg.directory().absolutePath();
    if (auto* edit = dlg.findChild<QLineEdit*>("fileNameEdit")) typed = edit->text();
    dlg.reject();
  });
  EXPECT_EQ(prompter_.PickFile({.initial_folder = "C:\\Data\\formula\\in\\", .initial_name = "*.csv"}), std::nullopt);
  EXPECT_EQ(opened_on.toStdString(), (root_ / "C" / "Data").string());
  EXPECT_EQ(typed.toStdString(), "");
}

// A picker opened with "*.spi" as its name, as the camera import opens it, lists the .spi
// files only and offers no file name that Open would hand back.
TEST_F(QtPickers, WildcardInitialNameListsOnlyItsFiles) {
  std::ofstream(root_ / "C" / "Data" / "csv" / "cube.spi") << "1\n";
  QStringList shown_filters;
  QString typed;
  AnswerNextFileDialog([&](QFileDialog& dlg) {
    shown_filters = dlg.nameFilters();
    if (auto* edit = dlg.findChild<QLineEdit*>("fileNameEdit")) typed = edit->text();
    dlg.reject();
  });
  platform::prompt::FileRequest request;
  request.initial_folder = "C:\\Data\\csv";
  request.initial_name = "*.spi";
  request.default_extension = "spi";
  request.must_exist = false;
  EXPECT_EQ(prompter_.PickFile(request), std::nullopt);
  EXPECT_EQ(shown_filters, QStringList{"*.spi"});
  EXPECT_TRUE(typed.isEmpty()) << typed.toStdString();
}
