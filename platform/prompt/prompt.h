#pragma once
// Message boxes and the file and folder pickers, all routed through one installed
// Prompter: the Qt one in the desktop editions, a scripted one in tests, and the
// unattended one (the default) which logs and answers the default button, so nothing
// ever blocks a headless run.
//
// Calls may come from any thread: off the UI thread they are carried to it with
// platform::thread::InvokeOnUi and wait for the answer. A Prompter only ever runs on the
// UI thread.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::prompt {

// The Windows values, so the system's code compares styles and answers as written.
enum Buttons : unsigned {
  MB_OK = 0,
  MB_OKCANCEL = 1,
  MB_ABORTRETRYIGNORE = 2,
  MB_YESNOCANCEL = 3,
  MB_YESNO = 4,
  MB_RETRYCANCEL = 5,
};
enum Icon : unsigned {
  MB_ICONNONE = 0,
  MB_ICONERROR = 0x10,
  MB_ICONSTOP = 0x10,
  MB_ICONHAND = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONASTERISK = 0x40,
};
enum DefaultButton : unsigned {
  MB_DEFBUTTON1 = 0,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
};
// Accepted and ignored: every box here is modal to the application and comes to front.
enum Modality : unsigned {
  MB_APPLMODAL = 0,
  MB_SYSTEMMODAL = 0x1000,
  MB_TASKMODAL = 0x2000,
  MB_SETFOREGROUND = 0x10000,
  MB_TOPMOST = 0x40000,
};
enum Answer : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
};

// `MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2` combines values of different enums, which
// C++20 deprecates for the built-in operator; this one gives the plain style word.
template <class A, class B>
concept StyleParts = (std::is_same_v<A, Buttons> || std::is_same_v<A, Icon> || std::is_same_v<A, DefaultButton> ||
                      std::is_same_v<A, Modality>)&&(std::is_same_v<B, Buttons> || std::is_same_v<B, Icon> ||
                                                     std::is_same_v<B, DefaultButton> ||
                                                     std::is_same_v<B, Modality>)&&!std::is_same_v<A, B>;
template <class A, class B>
requires StyleParts<A, B>
constexpr unsigned operator|(A a, B b) { return static_cast<unsigned>(a) | static_cast<unsigned>(b); }

// A message box request with its style word decoded.
struct MessageRequest {
  std::string text{};
  std::string caption{};
  unsigned style = MB_OK;
  Buttons buttons = MB_OK;     // an unknown button set reads as MB_OK
  Icon icon = MB_ICONNONE;     // an unknown icon reads as none
  int default_index = 0;       // 0-based; past the last button falls back to the first
  std::vector<int> answers{};  // the answer of each button, left to right (IDOK, IDCANCEL, ...)
  int default_answer = IDOK;   // answers[default_index]
};

MessageRequest DecodeMessage(std::string_view text, std::string_view caption, unsigned style);

// The answers of the buttons of a button set, left to right.
std::vector<int> ButtonAnswers(unsigned style);

// The answer of the default button (MB_YESNO | MB_DEFBUTTON2 gives IDNO, ...).
int DefaultAnswer(unsigned style);

// The text of a button's answer in English ("OK", "Cancel", "&Yes", ...) for boxes that
// draw their own buttons and for logs; "" for an unknown answer.
std::string_view AnswerName(int answer);

// Every member has a default, so designated initialisers may name only what they set.
// `filter` is a Windows filter, "CSV (*.csv)|*.csv|All (*.*)|*.*||": pairs of a label and
// a ';'-separated pattern list.
struct FileRequest {
  bool save = false;
  std::string title{};
  std::string filter{};
  std::string initial_folder{};
  std::string initial_name{};
  std::string default_extension{};  // without the dot; appended when the typed name has none
  bool must_exist = true;           // open: the chosen file must exist
  bool confirm_overwrite = true;    // save: ask before choosing an existing file
  int filter_index = 0;             // 0-based: the file type shown first
  int* chosen_filter = nullptr;     // when set, receives the 0-based type of the accepted choice
};

struct FileFilter {
  std::string label{};                  // "CSV (*.csv)"
  std::vector<std::string> patterns{};  // {"*.csv"}
};
// The label/pattern pairs of a Windows filter; an empty or malformed tail is dropped.
std::vector<FileFilter> ParseFilter(std::string_view filter);

struct FolderRequest {
  std::string title{};
  std::string initial_folder{};
};

// A user name and password the person is asked for, as a proxy server that wants a login.
struct LoginRequest {
  std::string caption{};
  std::string text{};  // above the two fields
};
struct Login {
  std::string user;
  std::string password;
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual int MessageBox(const MessageRequest& request) = 0;
  virtual std::optional<std::string> PickFile(const FileRequest& request) = 0;
  virtual std::optional<std::string> PickFolder(const FolderRequest& request) = 0;
  // nullopt: the person cancelled; a prompter that cannot ask answers so.
  virtual std::optional<Login> AskLogin(const LoginRequest&) { return std::nullopt; }
};

// The Qt prompter is installed by the UI layer at start-up; an empty pointer goes back
// to the unattended one.
void InstallPrompter(std::shared_ptr<Prompter> prompter);
std::shared_ptr<Prompter> CurrentPrompter();

// The caption of a message box that names none: as the framework's boxes carry the
// application's title, "Orbanth" unless the program sets its own.
void SetDefaultCaption(std::string caption);
std::string DefaultCaption();

// Where a file or folder picker (and the print dialog's PDF file) starts when its request
// names no folder: the program's data folder rather than whatever folder it was started in.
// The function is asked each time (on the UI thread), so a data folder changed later counts;
// it answers the folder in the system's form ("C:\Corvane\Line4") or empty for none.
void SetStartFolder(std::function<std::string()> folder);
std::string StartFolder();

// The calls the system's code makes. Any thread; the prompter runs on the UI thread. An empty
// caption is the default caption; a request without a start folder starts in StartFolder().
// A picked path below the drive root comes back in the drive-letter form, as the system stores it.
int MessageBox(std::string_view text, std::string_view caption = "", unsigned style = MB_OK);
std::optional<std::string> PickFile(const FileRequest& request);
std::optional<std::string> PickFolder(const FolderRequest& request);
std::optional<Login> AskLogin(const LoginRequest& request);

// Logs each message (caption and text) through a sink and answers the default button;
// the pickers answer nullopt (logged too).
class UnattendedPrompter : public Prompter {
 public:
  using Sink = std::function<void(std::string_view)>;
  UnattendedPrompter();  // logs to stderr
  explicit UnattendedPrompter(Sink sink);
  void SetSink(Sink sink);

  int MessageBox(const MessageRequest& request) override;
  std::optional<std::string> PickFile(const FileRequest& request) override;
  std::optional<std::string> PickFolder(const FolderRequest& request) override;
  std::optional<Login> AskLogin(const LoginRequest& request) override;

 private:
  void Log(std::string_view line);
  std::mutex mutex_;
  Sink sink_;
};

// For tests: answers from queues, in order, and a record of every request. A prompt
// with nothing queued for it is recorded, answered with the default button (message) or
// nullopt (pickers), and counted in Unanswered() so the test can fail on it.
class ScriptedPrompter : public Prompter {
 public:
  enum class Kind { kMessage, kFile, kFolder, kLogin };
  struct Record {
    Kind kind = Kind::kMessage;
    MessageRequest message{};             // kMessage
    FileRequest file{};                   // kFile
    FolderRequest folder{};               // kFolder
    LoginRequest login{};                 // kLogin
    std::optional<Login> given{};         // kLogin: the answer given
    bool scripted = true;                 // false: nothing was queued for it
    int answer = 0;                       // kMessage: the answer given
    std::optional<std::string> picked{};  // kFile / kFolder: the answer given
  };

  void QueueAnswer(int answer);
  // `filter`: the 0-based file type the user switches to; -1 keeps the one shown first.
  void QueueFile(std::optional<std::string> path, int filter = -1);
  void QueueFolder(std::optional<std::string> path);
  void QueueLogin(std::optional<Login> login);

  int MessageBox(const MessageRequest& request) override;
  std::optional<std::string> PickFile(const FileRequest& request) override;
  std::optional<std::string> PickFolder(const FolderRequest& request) override;
  std::optional<Login> AskLogin(const LoginRequest& request) override;

  std::vector<Record> Records() const;
  std::vector<std::string> Texts() const;     // texts of the message boxes, in order
  std::vector<std::string> Captions() const;  // captions of the message boxes, in order
  std::vector<unsigned> Styles() const;       // styles of the message boxes, in order
  std::size_t Unanswered() const;             // prompts that found nothing queued
  std::size_t Pending() const;                // queued answers not used yet (all kinds)
  void Clear();                               // forgets queues and records

 private:
  template <class T>
  std::optional<T> Next(const std::vector<std::optional<T>>& queue, std::size_t& next, Record& r);
  mutable std::mutex mutex_;
  std::vector<int> answers_;
  std::vector<std::optional<std::string>> files_;
  std::vector<int> file_filters_;
  std::vector<std::optional<std::string>> folders_;
  std::vector<std::optional<Login>> logins_;
  std::size_t next_answer_ = 0, next_file_ = 0, next_folder_ = 0, next_login_ = 0;
  std::vector<Record> records_;
  std::size_t unanswered_ = 0;
};

}  // namespace platform::prompt
