/*
 * Plays back queued answers and records each prompt, so a test can drive code that asks questions.
 * Each kind of prompt has its own queue and a cursor into it; answering advances the cursor, and
 * the entries stay in place until Clear(). Queuing, answering and reading share one mutex, so a
 * test may inspect while another thread is being answered. Answers are matched by kind alone: the
 * order between kinds shows only in the records.
 */
#include <utility>

#include "platform/prompt/prompt.h"

namespace platform::prompt {

// The next queued answer of a kind; `r` learns whether there was one (the caller holds the lock).
template <class T>
std::optional<T> ScriptedPrompter::Next(const std::vector<std::optional<T>>& queue, std::size_t& next, Record& r) {
  // A queued nullopt counts as scripted: the result is nullopt but unanswered_ stays put, so a
  // planned cancel differs from a forgotten answer.
  r.scripted = next < queue.size();
  if (!r.scripted) ++unanswered_;
  return r.scripted ? queue[next++] : std::nullopt;
}

void ScriptedPrompter::QueueAnswer(int answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(answer);
}

void ScriptedPrompter::QueueFile(std::optional<std::string> path, int filter) {
  std::lock_guard lock(mutex_);
  // The path and its filter share next_file_, so both vectors must grow under the same lock.
  files_.push_back(std::move(path));
  file_filters_.push_back(filter);
}

void ScriptedPrompter::QueueFolder(std::optional<std::string> path) {
  std::lock_guard lock(mutex_);
  folders_.push_back(std::move(path));
}

void ScriptedPrompter::QueueLogin(std::optional<Login> login) {
  std::lock_guard lock(mutex_);
  logins_.push_back(std::move(login));
}

std::optional<Login> ScriptedPrompter::AskLogin(const LoginRequest& request) {
  std::lock_guard lock(mutex_);
  Record r;
  r.kind = Kind::kLogin;
  r.login = request;
  // Next() sets r.scripted, so it runs before the record is copied into records_.
  r.given = Next(logins_, next_login_, r);
  records_.push_back(r);
  return r.given;
}

int ScriptedPrompter::MessageBox(const MessageRequest& request) {
  std::lock_guard lock(mutex_);
  Record r;
  r.kind = Kind::kMessage;
  r.message = request;
  r.scripted = next_answer_ < answers_.size();
  r.answer = r.scripted ? answers_[next_answer_++] : request.default_answer;
  if (!r.scripted) ++unanswered_;
  records_.push_back(r);
  return r.answer;
}

std::optional<std::string> ScriptedPrompter::PickFile(const FileRequest& request) {
  std::lock_guard lock(mutex_);
  Record r;
  r.kind = Kind::kFile;
  r.file = request;
  r.scripted = next_file_ < files_.size();
  if (r.scripted) {
    // Read before the cursor moves on the next line, or it would belong to the following pick.
    const int filter = file_filters_[next_file_];
    r.picked = files_[next_file_++];
    // A cancel leaves the caller's variable alone. With filter_index 2, a queued -1 reports 2 and
    // a queued 0 reports 0.
    if (r.picked && request.chosen_filter) *request.chosen_filter = filter >= 0 ? filter : request.filter_index;
  } else
    ++unanswered_;
  records_.push_back(r);
  return r.picked;
}

std::optional<std::string> ScriptedPrompter::PickFolder(const FolderRequest& request) {
  std::lock_guard lock(mutex_);
  Record r;
  r.kind = Kind::kFolder;
  r.folder = request;
  r.picked = Next(folders_, next_folder_, r);
  records_.push_back(r);
  return r.picked;
}

std::vector<ScriptedPrompter::Record> ScriptedPrompter::Records() const {
  std::lock_guard lock(mutex_);
  // The copies keep the caller's chosen_filter pointer, which may be dangling once that call has
  // returned.
  return records_;
}

std::vector<std::string> ScriptedPrompter::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const Record& r : records_)
    if (r.kind == Kind::kMessage) out.push_back(r.message.text);
  return out;
}

std::vector<std::string> ScriptedPrompter::Captions() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const Record& r : records_)
    if (r.kind == Kind::kMessage) out.push_back(r.message.caption);
  return out;
}

std::vector<unsigned> ScriptedPrompter::Styles() const {
  std::lock_guard lock(mutex_);
  std::vector<unsigned> out;
  for (const Record& r : records_)
    if (r.kind == Kind::kMessage) out.push_back(r.message.style);
  return out;
}

std::size_t ScriptedPrompter::Unanswered() const {
  std::lock_guard lock(mutex_);
  return unanswered_;
}

std::size_t ScriptedPrompter::Pending() const {
  std::lock_guard lock(mutex_);
  // No cursor passes the end of its queue, so these unsigned differences cannot wrap.
  return (answers_.size() - next_answer_) + (files_.size() - next_file_) + (folders_.size() - next_folder_) +
         (logins_.size() - next_login_);
}

void ScriptedPrompter::Clear() {
  std::lock_guard lock(mutex_);
  answers_.clear();
  files_.clear();
  file_filters_.clear();
  folders_.clear();
  logins_.clear();
  // A cursor left at 2 over an emptied queue would skip the next two answers queued.
  next_answer_ = next_file_ = next_folder_ = next_login_ = 0;
  records_.clear();
  unanswered_ = 0;
}

}  // namespace platform::prompt
