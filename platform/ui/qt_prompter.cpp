#include "platform/ui/qt_prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHelpEvent>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolTip>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/fs/fs.h"
#include "platform/ui/detail.h"

namespace platform::ui {

using namespace detail;

BoxLayout LayoutMessageBox(const prompt::MessageRequest& request) {
  BoxLayout layout;
  const std::vector<int>& answers = request.answers;
  bool has_cancel = false;
  for (int a : answers) has_cancel = has_cancel || a == IDCANCEL;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    BoxButton b;
    b.answer = answers[i];
    b.label = std::string(prompt::AnswerName(answers[i]));
    b.is_default = static_cast<int>(i) == request.default_index;
    b.is_escape = has_cancel ? answers[i] == IDCANCEL : (answers.size() == 1 && answers[i] == IDOK);
    layout.buttons.push_back(std::move(b));
  }
  layout.closable = false;
  for (const BoxButton& b : layout.buttons) layout.closable = layout.closable || b.is_escape;
  switch (request.icon) {
    case prompt::MB_ICONERROR:
      layout.icon = BoxIcon::kError;
      break;
    case prompt::MB_ICONQUESTION:
      layout.icon = BoxIcon::kQuestion;
      break;
    case prompt::MB_ICONWARNING:
      layout.icon = BoxIcon::kWarning;
      break;
    case prompt::MB_ICONINFORMATION:
      layout.icon = BoxIcon::kInformation;
      break;
    default:
      layout.icon = BoxIcon::kNone;
      break;
  }
  return layout;
}

std::vector<std::string> QtNameFilters(std::string_view windows_filter) {
  std::vector<std::string> out;
  for (const prompt::FileFilter& f : prompt::ParseFilter(windows_filter)) {
    std::string patterns;
    for (const std::string& p : f.patterns) {
      if (!patterns.empty()) patterns += ' ';
      patterns += (p == "*.*") ? std::string("*") : p;  // a Windows "*.*" also matches names without a dot
    }
    out.push_back(f.label + " (" + patterns + ")");
  }
  return out;
}

std::string QtNamePattern(std::string_view initial_name) {
  if (initial_name.find_first_of("*?") == std::string_view::npos) return {};
  std::string patterns;
  std::size_t start = 0;
  while (start <= initial_name.size()) {
    const std::size_t end = std::min(initial_name.find(';', start), initial_name.size());
    const std::string_view p = initial_name.substr(start, end - start);
    if (!p.empty()) {
      if (!patterns.empty()) patterns += ' ';
      patterns += p == "*.*" ? std::string_view("*") : p;
    }
    start = end + 1;
  }
  return patterns;
}

namespace {

QWidget* ActiveWidget() {
  auto n = Access::NodeOf(GetActiveWindow());
  return n ? n->widget : nullptr;
}

QMessageBox::Icon QtIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kError:
      return QMessageBox::Critical;
    case BoxIcon::kQuestion:
      return QMessageBox::Question;
    case BoxIcon::kWarning:
      return QMessageBox::Warning;
    case BoxIcon::kInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

QMessageBox::ButtonRole Role(int answer) {
  switch (answer) {
    case IDOK:
      return QMessageBox::AcceptRole;
    case IDYES:
      return QMessageBox::YesRole;
    case IDNO:
      return QMessageBox::NoRole;
    case IDCANCEL:
      return QMessageBox::RejectRole;
    case IDABORT:
      return QMessageBox::DestructiveRole;
    default:
      return QMessageBox::ActionRole;
  }
}

}  // namespace

int QtPrompter::MessageBox(const prompt::MessageRequest& request) {
  const BoxLayout layout = LayoutMessageBox(request);
  QMessageBox box(QtIcon(layout.icon), QString::fromStdString(request.caption), QString::fromStdString(request.text),
                  QMessageBox::NoButton, ActiveWidget());
  std::vector<std::pair<QPushButton*, int>> buttons;
  for (const BoxButton& b : layout.buttons) {
    QPushButton* q = box.addButton(QString::fromStdString(b.label), Role(b.answer));
    buttons.emplace_back(q, b.answer);
    if (b.is_default) box.setDefaultButton(q);
    if (b.is_escape) box.setEscapeButton(q);
  }
  if (!layout.closable) box.setWindowFlag(Qt::WindowCloseButtonHint, false);
  // A window manager cuts a title wider than its box: the box is made wide enough for its
  // caption, with room for the title bar's buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int title = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) + 120;
    grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  box.exec();
  int answer = request.default_answer;
  for (const auto& [q, a] : buttons) {
    if (box.clickedButton() == q) answer = a;
  }
  PromptClosed();
  return answer;
}

namespace {
// The system names its folders in the drive-letter form ("C:\Corvane\Line4"); the dialog
// opens on the host folder that form stands for and hands back the form the system stores,
// so that a path kept in the settings opens the next pick where this one ended.
// A folder that is not there opens on its nearest existing parent, as a Windows dialog opens on
// a folder of its own: Qt would show the working folder and offer the missing folder's last
// name as the file name.
QString StartFolder(const std::string& initial) {
  if (initial.empty()) return QString();
  std::filesystem::path folder = fs::HostPath(initial);
  std::error_code ec;
  while (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    std::filesystem::path parent = folder.parent_path();
    if (parent == folder) break;
    folder = std::move(parent);
  }
  return QString::fromStdString(folder.string());
}
std::string Chosen(const QString& host) { return fs::SystemPath(host.toStdString()); }

// A host path as the program shows it: in the drive-letter form where it lies on a drive.
QString DriveForm(const QString& text) {
  if (!text.startsWith(QLatin1Char('/'))) return text;
  return QString::fromStdString(fs::SystemPath(text.toStdString()));
}

class DriveFormPaths : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    QVariant value = QIdentityProxyModel::data(index, role);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return DriveForm(value.toString());
    return value;
  }
};

constexpr char kDriveForm[] = "orbanthDriveForm";

// Qt's file dialog names the folder it shows ("Look in", its list of parents and its tip) by
// the host path; the program names its folders in the drive-letter form. The combo box keeps
// its model (the dialog fills it) under a proxy that shows each path as the program does.
void ShowDriveForm(QFileDialog& dlg) {
  auto* look = dlg.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
  if (look == nullptr || look->property(kDriveForm).toBool()) return;
  QAbstractItemModel* paths = look->model();
  const int current = look->currentIndex();
  auto* proxy = new DriveFormPaths(look);
  paths->setParent(proxy);  // a combo box deletes a model of its own that it is given a new one for
  proxy->setSourceModel(paths);
  look->setModel(proxy);
  look->setCurrentIndex(current);
  look->setProperty(kDriveForm, true);
}

class FileDialogWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* object, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      if (auto* dlg = qobject_cast<QFileDialog*>(object)) ShowDriveForm(*dlg);
    } else if (e->type() == QEvent::ToolTip) {
      auto* look = qobject_cast<QComboBox*>(object);
      if (look != nullptr && look->property(kDriveForm).toBool()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), DriveForm(look->toolTip()), look);
        return true;
      }
    }
    return false;
  }
};

// The dialog's name box knows host paths only. A path typed there in the system's drive-letter
// form, in which the program and the dialog's "Look in" name its folders, is put into the host
// form it stands for before the dialog checks it, as a Windows dialog would take it.
class SystemPathDialog : public QFileDialog {
 public:
  SystemPathDialog(QWidget* parent, const QString& caption, const QString& folder)
      : QFileDialog(parent, caption, folder) {}
  void accept() override {
    if (auto* edit = findChild<QLineEdit*>("fileNameEdit")) {
      const std::string typed = edit->text().trimmed().toStdString();
      const bool drive_form = typed.size() >= 2 && typed[1] == ':' &&
                              std::isalpha(static_cast<unsigned char>(typed[0])) &&
                              (typed.size() == 2 || typed[2] == '\\' || typed[2] == '/');
      if (drive_form) edit->setText(QString::fromStdString(fs::HostPath(typed).string()));
    }
    QFileDialog::accept();
  }
};
}  // namespace

void detail::ShowDriveFormsInFileDialogs() {
  auto* app = QCoreApplication::instance();
  if (app == nullptr || app->property(kDriveForm).toBool()) return;
  app->installEventFilter(new FileDialogWatch(app));
  app->setProperty(kDriveForm, true);
}

std::optional<std::string> QtPrompter::PickFile(const prompt::FileRequest& request) {
  ShowDriveFormsInFileDialogs();
  SystemPathDialog dlg(ActiveWidget(), QString::fromStdString(request.title), StartFolder(request.initial_folder));
  dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(request.save || !request.must_exist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters;
  for (const std::string& f : QtNameFilters(request.filter)) filters << QString::fromStdString(f);
  // A Windows dialog lists only the files an initial name such as "*.spi" matches; Qt would
  // take it for a file name and list every file.
  const std::string pattern = QtNamePattern(request.initial_name);
  if (filters.empty() && !pattern.empty()) filters << QString::fromStdString(pattern);
  if (!filters.empty()) {
    dlg.setNameFilters(filters);
    if (request.filter_index >= 0 && request.filter_index < filters.size())
      dlg.selectNameFilter(filters[request.filter_index]);
  }
  if (!request.initial_name.empty() && pattern.empty()) dlg.selectFile(QString::fromStdString(request.initial_name));
  if (!request.default_extension.empty()) dlg.setDefaultSuffix(QString::fromStdString(request.default_extension));
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
  const bool ok = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().empty();
  PromptClosed();
  if (!ok) return std::nullopt;
  if (request.chosen_filter) {
    const auto chosen = filters.indexOf(dlg.selectedNameFilter());
    *request.chosen_filter = chosen >= 0 ? static_cast<int>(chosen) : request.filter_index;
  }
  return Chosen(dlg.selectedFiles().front());
}

std::optional<std::string> QtPrompter::PickFolder(const prompt::FolderRequest& request) {
  ShowDriveFormsInFileDialogs();
  SystemPathDialog dlg(ActiveWidget(), QString::fromStdString(request.title), StartFolder(request.initial_folder));
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setOption(QFileDialog::ShowDirsOnly, true);
  const bool ok = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().empty();
  PromptClosed();
  if (!ok || dlg.selectedFiles().front().isEmpty()) return std::nullopt;
  return Chosen(dlg.selectedFiles().front());
}

std::optional<prompt::Login> QtPrompter::AskLogin(const prompt::LoginRequest& request) {
  QDialog dialog(ActiveWidget());
  dialog.setWindowTitle(QString::fromStdString(request.caption));
  auto* form = new QFormLayout(&dialog);
  auto* text = new QLabel(QString::fromStdString(request.text));
  text->setWordWrap(true);
  form->addRow(text);
  auto* user = new QLineEdit;
  auto* password = new QLineEdit;
  password->setEchoMode(QLineEdit::Password);
  form->addRow("User name:", user);
  form->addRow("Password:", password);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  PromptClosed();
  if (!accepted) return std::nullopt;
  return prompt::Login{user->text().toStdString(), password->text().toStdString()};
}

}  // namespace platform::ui
