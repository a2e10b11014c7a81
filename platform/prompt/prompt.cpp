#include "platform/prompt/prompt.h"

#include <utility>

#include "platform/thread/thread.h"

namespace platform::prompt {
namespace {

constexpr unsigned kButtonsMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kDefaultMask = 0xF00;

std::mutex g_mutex;
std::shared_ptr<Prompter> g_installed;
std::string g_default_caption = "Orbanth";
std::function<std::string()> g_start_folder;

std::shared_ptr<Prompter> Unattended() {
  static const auto unattended = std::make_shared<UnattendedPrompter>();
  return unattended;
}

// Runs `ask` against the current prompter on the UI thread and hands back its answer.
template <class Result, class Ask>
Result OnUi(Ask ask) {
  Result result{};
  thread::InvokeOnUi([&] { result = ask(*CurrentPrompter()); });
  return result;
}

}  // namespace

std::vector<int> ButtonAnswers(unsigned style) {
  switch (style & kButtonsMask) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

MessageRequest DecodeMessage(std::string_view text, std::string_view caption, unsigned style) {
  MessageRequest r;
  r.text = std::string(text);
  r.caption = std::string(caption);
  r.style = style;
  const unsigned buttons = style & kButtonsMask;
  r.buttons = buttons <= MB_RETRYCANCEL ? static_cast<Buttons>(buttons) : MB_OK;
  switch (style & kIconMask) {
    case MB_ICONERROR:
      r.icon = MB_ICONERROR;
      break;
    case MB_ICONQUESTION:
      r.icon = MB_ICONQUESTION;
      break;
    case MB_ICONWARNING:
      r.icon = MB_ICONWARNING;
      break;
    case MB_ICONINFORMATION:
      r.icon = MB_ICONINFORMATION;
      break;
    default:
      r.icon = MB_ICONNONE;
      break;
  }
  r.answers = ButtonAnswers(style);
  const int index = static_cast<int>((style & kDefaultMask) >> 8);
  r.default_index = index < static_cast<int>(r.answers.size()) ? index : 0;
  r.default_answer = r.answers[static_cast<std::size_t>(r.default_index)];
  return r;
}

int DefaultAnswer(unsigned style) { return DecodeMessage({}, {}, style).default_answer; }

std::string_view AnswerName(int answer) {
  switch (answer) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDABORT:
      return "&Abort";
    case IDRETRY:
      return "&Retry";
    case IDIGNORE:
      return "&Ignore";
    case IDYES:
      return "&Yes";
    case IDNO:
      return "&No";
    default:
      return "";
  }
}

std::vector<FileFilter> ParseFilter(std::string_view filter) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= filter.size();) {
    const std::size_t bar = filter.find('|', start);
    const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
    parts.push_back(filter.substr(start, end - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::vector<FileFilter> out;
  // The filter ends at the first empty label ("||"); a label without patterns is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    FileFilter f;
    f.label = std::string(parts[i]);
    std::string_view list = parts[i + 1];
    for (std::size_t start = 0; start <= list.size();) {
      const std::size_t semi = list.find(';', start);
      const std::size_t end = semi == std::string_view::npos ? list.size() : semi;
      std::string_view p = list.substr(start, end - start);
      while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
      while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
      if (!p.empty()) f.patterns.emplace_back(p);
      if (semi == std::string_view::npos) break;
      start = semi + 1;
    }
    if (f.patterns.empty()) break;
    out.push_back(std::move(f));
  }
  return out;
}

void InstallPrompter(std::shared_ptr<Prompter> prompter) {
  std::lock_guard lock(g_mutex);
  g_installed = std::move(prompter);
}

std::shared_ptr<Prompter> CurrentPrompter() {
  {
    std::lock_guard lock(g_mutex);
    if (g_installed) return g_installed;
  }
  return Unattended();
}

void SetDefaultCaption(std::string caption) {
  std::lock_guard lock(g_mutex);
  g_default_caption = std::move(caption);
}

std::string DefaultCaption() {
  std::lock_guard lock(g_mutex);
  return g_default_caption;
}

int MessageBox(std::string_view text, std::string_view caption, unsigned style) {
  const MessageRequest request = DecodeMessage(text, caption.empty() ? DefaultCaption() : std::string(caption), style);
  return OnUi<int>([&](Prompter& p) { return p.MessageBox(request); });
}

void SetStartFolder(std::function<std::string()> folder) {
  std::lock_guard lock(g_mutex);
  g_start_folder = std::move(folder);
}

std::string StartFolder() {
  std::function<std::string()> folder;
  {
    std::lock_guard lock(g_mutex);
    folder = g_start_folder;
  }
  return folder ? folder() : std::string();
}

std::optional<std::string> PickFile(const FileRequest& request) {
  return OnUi<std::optional<std::string>>([&](Prompter& p) {
    FileRequest r = request;
    if (r.initial_folder.empty()) r.initial_folder = StartFolder();
    return p.PickFile(r);
  });
}

std::optional<std::string> PickFolder(const FolderRequest& request) {
  return OnUi<std::optional<std::string>>([&](Prompter& p) {
    FolderRequest r = request;
    if (r.initial_folder.empty()) r.initial_folder = StartFolder();
    return p.PickFolder(r);
  });
}

std::optional<Login> AskLogin(const LoginRequest& request) {
  return OnUi<std::optional<Login>>([&](Prompter& p) {
    LoginRequest r = request;
    if (r.caption.empty()) r.caption = DefaultCaption();
    return p.AskLogin(r);
  });
}

}  // namespace platform::prompt
