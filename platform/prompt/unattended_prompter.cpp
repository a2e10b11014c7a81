/*
 * Answers prompts at once without asking anyone: a message box gets its default answer, the
 * pickers and the login nullopt. Each prompt is first passed to Log(), which holds the mutex while
 * the sink runs, so entries from several threads do not mix. A sink must therefore not prompt
 * through, or call SetSink() on, the same prompter.
 */
#include <cstdio>
#include <string>
#include <utility>

#include "platform/prompt/prompt.h"

namespace platform::prompt {

UnattendedPrompter::UnattendedPrompter()
    : sink_([](std::string_view line) {
        // A string_view need not end in a zero byte, so it is written by length.
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
      }) {}

UnattendedPrompter::UnattendedPrompter(Sink sink) : sink_(std::move(sink)) {}

void UnattendedPrompter::SetSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void UnattendedPrompter::Log(std::string_view line) {
  std::lock_guard lock(mutex_);
  // An empty sink drops the line; the prompt is still answered.
  if (sink_) sink_(line);
}

int UnattendedPrompter::MessageBox(const MessageRequest& request) {
  std::string line = "[message";
  if (!request.caption.empty()) line += " \"" + request.caption + "\"";
  line += "] ";
  line += request.text;
  line += " -> ";
  line += AnswerName(request.default_answer);
  Log(line);
  return request.default_answer;
}

std::optional<std::string> UnattendedPrompter::PickFile(const FileRequest& request) {
  Log(std::string(request.save ? "[save file" : "[open file") +
      (request.title.empty() ? "" : " \"" + request.title + "\"") + "] -> cancelled");
  return std::nullopt;
}

std::optional<std::string> UnattendedPrompter::PickFolder(const FolderRequest& request) {
  Log(std::string("[folder") + (request.title.empty() ? "" : " \"" + request.title + "\"") + "] -> cancelled");
  return std::nullopt;
}

std::optional<Login> UnattendedPrompter::AskLogin(const LoginRequest& request) {
  Log("[login] " + request.caption + ": " + request.text + " -> cancelled");
  return std::nullopt;
}

}  // namespace platform::prompt
