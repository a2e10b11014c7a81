/*
 * Turns a test's calls into input on a live dialog and supplies what a person would supply when
 * something modal opens. Driver resolves a control id to a window and hands the action to
 * ui::input. Modal scripts wait in one process-wide queue: RunModal and OnNextModal fill it, the
 * modal hook takes from its front, and the script is posted so that it runs inside the dialog's
 * own loop. ModalAnswers works through a separate list of live sets and replaces a dialog's
 * result. Prompts installs a prompter and two choosers that share one State for queued answers and
 * recorded requests.
 */
#include "platform/testkit/driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include "platform/ui/menu.h"
#include "platform/ui/user_input.h"

namespace platform::testkit {

namespace ui = platform::ui;

// --- Driver

ui::Window Driver::Control(int id) const {
  // A missing id is recorded as a failure without stopping the test: the empty window is still
  // returned, and the caller's action goes on with it.
  ui::Window w = dialog_.GetDlgItem(id);
  if (!w) ADD_FAILURE() << "no control " << id << " in dialog " << dialog_.GetDlgCtrlID();
  return w;
}

bool Driver::Click(int id) { return ui::input::Click(Control(id)); }
bool Driver::DoubleClick(int id) { return ui::input::DoubleClick(Control(id)); }
bool Driver::Type(int id, std::string_view text, bool replace) { return ui::input::Type(Control(id), text, replace); }
bool Driver::Focus(int id) { return ui::input::Focus(Control(id)); }
bool Driver::Leave(int id) { return ui::input::Leave(Control(id)); }

bool Driver::Check(int id, bool checked) {
  ui::Button b(Control(id));
  const int want = checked ? ui::BST_CHECKED : ui::BST_UNCHECKED;
  // The state is read before each click, so a box already in the wanted state gets none. A box
  // that cycles through three states reaches any of them within two clicks; the limit of three
  // ends the loop for one that never gets there.
  for (int i = 0; i < 3 && b.GetCheck() != want; ++i) {
    if (!ui::input::Click(b)) return false;
  }
  return b.GetCheck() == want;
}

bool Driver::Choose(int id, int index) { return ui::input::Choose(Control(id), index); }

bool Driver::Choose(int id, std::string_view item_text) {
  ui::Window w = Control(id);
  // Stays -1 for a control that is neither a combo nor a list box, so such a control fails below
  // just as an unknown text does.
  int index = -1;
  if (w.Kind() == ui::ControlKind::kComboBox)
    index = ui::ComboBox(w).FindStringExact(-1, item_text);
  else if (w.Kind() == ui::ControlKind::kListBox)
    index = ui::ListBox(w).FindStringExact(-1, item_text);
  if (index < 0) {
    ADD_FAILURE() << "no item \"" << item_text << "\" in control " << id;
    return false;
  }
  return ui::input::Choose(w, index);
}

bool Driver::Toggle(int id, int index) { return ui::input::ToggleSelection(Control(id), index); }
bool Driver::ChooseTreeItem(int id, ui::TreeItem item) { return ui::input::ChooseTreeItem(Control(id), item); }
bool Driver::Scroll(int id, int code, int thumb_pos) { return ui::input::Scroll(Control(id), code, thumb_pos); }
bool Driver::Drag(ui::Point from, ui::Point to, int steps, bool right) {
  // A handler may close the dialog in mid-drag. This handle is tested before each further message,
  // and the drag answers false once the window is gone.
  const ui::Window self = dialog_;
  const unsigned down = right ? ui::WM_RBUTTONDOWN : ui::WM_LBUTTONDOWN;
  const unsigned up = right ? ui::WM_RBUTTONUP : ui::WM_LBUTTONUP;
  const unsigned held = right ? ui::MK_RBUTTON : ui::MK_LBUTTON;
  if (!Mouse(down, from, held)) return false;
  // Zero or negative steps become one, so that at least one move arrives at `to` before the
  // release.
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    if (!self.IsWindow()) return false;
    // Multiplying before dividing spreads the rounding and lands the last move exactly on `to`: in
    // whole pixels, 0 to 10 in 4 steps gives 2, 5, 7, 10.
    const ui::Point p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    Mouse(ui::WM_MOUSEMOVE, p, held);
  }
  // The flags are 0 because the button no longer counts as held in its own release message.
  return self.IsWindow() && Mouse(up, to, 0);
}

bool Driver::HasCapture() const {
  const ui::Window c = ui::GetCapture();
  return c && c.GetDialog() == &dialog_;
}

bool Driver::Mouse(unsigned message, ui::Point pt, unsigned flags) {
  return ui::input::Mouse(dialog_, message, pt, flags);
}

bool Driver::LeftClickAt(ui::Point pt) {
  ui::Window self = dialog_;
  // The press alone may end the dialog, so the window is tested before the release is sent. The
  // answer is then false, although the press arrived.
  return Mouse(ui::WM_LBUTTONDOWN, pt, ui::MK_LBUTTON) && self.IsWindow() && Mouse(ui::WM_LBUTTONUP, pt, 0);
}

bool Driver::DoubleClickAt(ui::Point pt) {
  ui::Window self = dialog_;
  // The second press comes as WM_LBUTTONDBLCLK in place of another button down, as Windows reports
  // it. The window is tested between messages because the first click may already close the
  // dialog.
  return LeftClickAt(pt) && self.IsWindow() && Mouse(ui::WM_LBUTTONDBLCLK, pt, ui::MK_LBUTTON) && self.IsWindow() &&
         Mouse(ui::WM_LBUTTONUP, pt, 0);
}

bool Driver::RightClickAt(ui::Point pt) {
  ui::Window self = dialog_;
  return Mouse(ui::WM_RBUTTONDOWN, pt, ui::MK_RBUTTON) && self.IsWindow() && Mouse(ui::WM_RBUTTONUP, pt, 0);
}

bool Driver::RightDoubleClickAt(ui::Point pt) {
  ui::Window self = dialog_;
  return RightClickAt(pt) && self.IsWindow() && Mouse(ui::WM_RBUTTONDBLCLK, pt, ui::MK_RBUTTON) && self.IsWindow() &&
         Mouse(ui::WM_RBUTTONUP, pt, 0);
}

bool Driver::Wheel(ui::Point pt, short delta) { return ui::input::Wheel(dialog_, pt, delta); }
bool Driver::Enter() { return PressKey(ui::VK_RETURN); }
bool Driver::Escape() { return PressKey(ui::VK_ESCAPE); }

bool Driver::PressKey(unsigned vk, unsigned modifiers) {
  // A key goes to the focus; when it is elsewhere, this dialog takes it.
  ui::Window focus = ui::GetFocus();
  // Comparing top-level windows leaves the focus alone when it is on any control inside this
  // dialog's window; only a focus outside it, or none, is moved.
  if (!focus || focus.GetTopLevel() != ui::Window(dialog_).GetTopLevel()) ui::Window(dialog_).SetFocus();
  return ui::input::Key(vk, modifiers);
}

bool Driver::CloseBox() { return ui::input::CloseBox(dialog_); }
bool Driver::FireTimer(std::uintptr_t id) { return ui::input::FireTimer(dialog_, id); }
bool Driver::TimerRunning(std::uintptr_t id) const { return ui::input::TimerRunning(dialog_, id); }
unsigned Driver::TimerInterval(std::uintptr_t id) const { return ui::input::TimerInterval(dialog_, id); }
void Driver::Pump(int ms) { ui::input::ProcessEvents(ms); }
void Driver::Paint() { ui::input::FlushPaint(dialog_); }

std::string Driver::Text(int id) const { return Control(id).GetWindowText(); }
bool Driver::Visible(int id) const { return Control(id).IsWindowVisible(); }
bool Driver::Enabled(int id) const { return Control(id).IsWindowEnabled(); }

int Driver::Focused() const {
  ui::Window f = ui::GetFocus();
  // The dialog itself holding the focus counts as no control, so its own id is never mistaken for
  // a control's.
  if (!f || f.IsDialog()) return 0;
  return f.GetDialog() == &dialog_ ? f.GetDlgCtrlID() : 0;
}

gfx::Color Driver::Pixel(int x, int y) {
  Paint();
  const gfx::Image* img = ui::input::BackingImage(dialog_);
  return img ? img->GetPixel(x, y) : gfx::CLR_INVALID;
}

gfx::Color Driver::Pixel(int id, int x, int y) {
  Paint();
  ui::Point origin;
  const gfx::Image* img = ui::input::BackingImage(Control(id), &origin);
  // `origin` is where the control's client area starts in the image that was returned: with an
  // origin of (40, 20), pixel (3, 5) of the control is read at (43, 25).
  return img ? img->GetPixel(origin.x + x, origin.y + y) : gfx::CLR_INVALID;
}

bool Driver::Screenshot(const std::filesystem::path& path) { return testkit::Screenshot(dialog_, path); }

// --- modal scripts

namespace {

// The id lets RunModal find its own entry again after other scripts have been queued or taken.
struct Script {
  std::uint64_t id = 0;
  std::function<void(Driver&)> run;
};

std::deque<Script>& Queue() {
  static std::deque<Script> q;
  return q;
}

std::uint64_t g_next_script = 1;
bool g_guard = false;

void RunScript(ui::Dialog& dialog, std::function<void(Driver&)> run) {
  ui::Window self = dialog;
  // `dialog` is captured by reference and may be gone when the event runs, so the handle `self` is
  // tested before the reference is used.
  ui::input::Post([&dialog, self, run = std::move(run)] {
    if (!self.IsWindow()) return;  // the dialog ended before its loop ran this
    ui::input::FlushPaint(self);
    // A window with a title bar names itself: a caption left empty or the placeholder
    // "Dialog" tells the user nothing.
    const std::uint32_t style = self.GetStyle();
    const std::string caption = self.GetWindowText();
    // WS_CAPTION is made of two bits, one of them WS_BORDER. Comparing with the whole mask keeps a
    // window that merely has a border from being taken for one with a title bar.
    if ((style & ui::WS_CAPTION) == ui::WS_CAPTION && !(style & ui::WS_CHILD) &&
        (caption.empty() || caption == "Dialog"))
      ADD_FAILURE() << "dialog " << dialog.GetDlgCtrlID() << " shows the caption \"" << caption << "\"";
    Driver d(dialog);
    run(d);
    // A script normally closes the dialog itself, so the handle is tested again first. Without the
    // EndDialog here, DoModal would go on waiting and the test would hang.
    if (self.IsWindow() && dialog.IsModalRunning()) {
      ADD_FAILURE() << "the script left dialog " << dialog.GetDlgCtrlID() << " open";
      dialog.EndDialog(-1);
    }
  });
}

// Takes the front script for the dialog that is opening. With an empty queue the guard decides:
// when set, the dialog fails the test and is cancelled; otherwise it opens untouched.
void Hook(ui::Dialog& dialog) {
  auto& q = Queue();
  if (q.empty()) {
    if (g_guard) {
      ADD_FAILURE() << "modal dialog " << dialog.GetDlgCtrlID() << " \"" << ui::Window(dialog).GetWindowText()
                    << "\" opened without a script";
      ui::Window self = dialog;
      // Posted, so that the dialog is ended from its running loop and not while it is still
      // opening.
      ui::input::Post([&dialog, self] {
        if (self.IsWindow()) dialog.EndDialog(ui::IDCANCEL);
      });
    }
    return;
  }
  Script s = std::move(q.front());
  // The script leaves the queue before it runs, so a modal dialog opened from inside it gets the
  // next script and not the same one.
  q.pop_front();
  RunScript(dialog, std::move(s.run));
}

void EnsureHook() { ui::input::SetModalHook(Hook); }

}  // namespace

namespace {

// The live answer sets, oldest first; the newest that answers an id serves.
std::vector<ModalAnswers*>& AnswerSets() {
  static std::vector<ModalAnswers*> sets;
  return sets;
}

}  // namespace

// Asks the newest set first and falls back to older ones. An empty result means that no set has an
// answer for this id.
std::optional<int> AnswerFromTests(int dialog_id) {
  const std::vector<ModalAnswers*> sets = AnswerSets();  // a stand-in may add or drop a set
  for (auto it = sets.rbegin(); it != sets.rend(); ++it)
    if (const std::optional<int> answer = (*it)->TryAnswer(dialog_id)) return answer;
  return std::nullopt;
}

ModalAnswers::ModalAnswers() {
  AnswerSets().push_back(this);
  ui::input::SetModalAnswerer(AnswerFromTests);
}

ModalAnswers::~ModalAnswers() {
  auto& sets = AnswerSets();
  // Removed by address and not from the end, because sets need not be destroyed in the reverse
  // order of their creation.
  sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
  // The answerer serves all sets, so it is taken out only with the last one.
  if (sets.empty()) ui::input::SetModalAnswerer({});
}

void ModalAnswers::Answer(int dialog_id, std::function<int()> stand_in) {
  entries_.push_back({dialog_id, false, std::move(stand_in)});
}

void ModalAnswers::AnswerNext(int dialog_id, std::function<int()> stand_in) {
  entries_.push_back({dialog_id, true, std::move(stand_in)});
}

// Searches from the newest entry, so a one-time answer added after a lasting one is used first and
// the lasting one serves again afterwards.
std::optional<int> ModalAnswers::TryAnswer(int dialog_id) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->dialog_id != dialog_id) continue;
    std::function<int()> stand_in = it->stand_in;
    // A reverse iterator's base() lies one element past the one it refers to, and erase needs a
    // forward iterator. With entries A, B, C and `it` at C, it.base() is the end, while
    // std::next(it).base() is C.
    if (it->once) entries_.erase(std::next(it).base());
    answered_.push_back(dialog_id);
    return stand_in();
  }
  return std::nullopt;
}

int RunModal(ui::Dialog& dialog, std::function<void(Driver&)> script) {
  EnsureHook();
  const std::uint64_t id = g_next_script++;
  // Goes to the front, ahead of scripts already queued for later dialogs. With script 7 waiting
  // and this one numbered 8, the queue is 8, 7: this dialog takes 8 and one opened from inside it
  // takes 7.
  Queue().push_front({id, std::move(script)});
  const int result = dialog.DoModal();
  auto& q = Queue();
  // If the dialog ended without taking its script, the entry is still queued and would run in some
  // later dialog. The search goes by id because the queue may have changed during DoModal; when
  // the script was taken, nothing matches.
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (it->id == id) {
      q.erase(it);
      break;
    }
  }
  return result;
}

void OnNextModal(std::function<void(Driver&)> script) {
  EnsureHook();
  Queue().push_back({g_next_script++, std::move(script)});
}

std::size_t PendingModalScripts() { return Queue().size(); }

void InstallModalGuard() {
  g_guard = true;
  EnsureHook();
}

std::filesystem::path ScreenshotDir() {
  std::filesystem::path dir;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("ORBANTH_SCREENSHOTS"); env && *env) {
    dir = env;
  } else {
    // One folder per user: a folder left by another account in the shared temporary
    // folder is not ours to write.
    dir = std::filesystem::temp_directory_path() / ("orbanth-screenshots-" + std::to_string(::getuid()));
  }
  std::error_code ec;
  // The error_code form does not throw. An existing folder is no error, and the path is returned
  // even when creation fails.
  std::filesystem::create_directories(dir, ec);
  return dir;
}

bool Screenshot(ui::Window window, const std::filesystem::path& path) {
  const std::filesystem::path full = path.is_relative() ? ScreenshotDir() / path : path;
  return ui::input::Screenshot(window, full);
}

// --- prompts

namespace {

// The scripted prompter, plus what a box closing over the active window does to it.
class BoxPrompter : public prompt::ScriptedPrompter {
 public:
  int MessageBox(const prompt::MessageRequest& request) override {
    const int answer = ScriptedPrompter::MessageBox(request);
    // Comes after the answer is chosen, since it reports that the box has closed.
    ui::input::PromptClosed();
    return answer;
  }
};

}  // namespace

// Held by shared_ptr so that the installed choosers can keep weak references to it.
struct Prompts::State {
  std::shared_ptr<BoxPrompter> scripted = std::make_shared<BoxPrompter>();
  std::shared_ptr<prompt::Prompter> previous;
  std::deque<std::uintptr_t> menu_answers;
  std::vector<std::vector<std::string>> menus;
  std::deque<std::optional<ui::PrintChoice>> printer_answers;
  std::vector<ui::PrintRequest> print_requests;
};

Prompts::Prompts() : state_(std::make_shared<State>()) {
  // Must be read before the next line installs the scripted prompter, or the destructor would put
  // back the wrong one.
  state_->previous = prompt::CurrentPrompter();
  prompt::InstallPrompter(state_->scripted);
  // The choosers are stored outside this object. A weak pointer lets them use the state without
  // prolonging its life, and they answer as if dismissed once it is gone.
  std::weak_ptr<State> weak = state_;
  ui::input::SetMenuChooser([weak](const ui::Menu& menu, ui::Point) -> std::uintptr_t {
    auto s = weak.lock();
    if (!s) return 0;
    std::vector<std::string> texts;
    for (const auto& item : menu.Items()) texts.push_back(item.text);
    // Recorded before the answers are looked at, so a menu nobody prepared for still appears in
    // Menus() and is then dismissed with 0.
    s->menus.push_back(std::move(texts));
    if (s->menu_answers.empty()) return 0;
    const std::uintptr_t id = s->menu_answers.front();
    s->menu_answers.pop_front();
    return id;
  });
  ui::InstallPrinterChooser([weak](const ui::PrintRequest& request) -> std::optional<ui::PrintChoice> {
    auto s = weak.lock();
    if (!s) return std::nullopt;
    s->print_requests.push_back(request);
    if (s->printer_answers.empty()) return std::nullopt;
    auto answer = s->printer_answers.front();
    // A queued nullopt is consumed like any other answer: it cancels one print dialog and leaves
    // the later answers in place.
    s->printer_answers.pop_front();
    return answer;
  });
}

Prompts::~Prompts() {
  ui::input::SetMenuChooser({});
  ui::InstallPrinterChooser({});
  prompt::InstallPrompter(state_->previous);
}

void Prompts::Answer(int answer) { state_->scripted->QueueAnswer(answer); }
void Prompts::AnswerFile(std::optional<std::string> path) { state_->scripted->QueueFile(std::move(path)); }
void Prompts::AnswerFolder(std::optional<std::string> path) { state_->scripted->QueueFolder(std::move(path)); }
void Prompts::AnswerMenu(std::uintptr_t command) { state_->menu_answers.push_back(command); }
void Prompts::AnswerPrinter(std::optional<ui::PrintChoice> choice) {
  state_->printer_answers.push_back(std::move(choice));
}
std::vector<std::string> Prompts::Texts() const { return state_->scripted->Texts(); }
std::vector<std::string> Prompts::Captions() const { return state_->scripted->Captions(); }
std::vector<unsigned> Prompts::Styles() const { return state_->scripted->Styles(); }
std::size_t Prompts::Count() const { return state_->scripted->Texts().size(); }
std::size_t Prompts::Unanswered() const { return state_->scripted->Unanswered(); }
std::vector<std::vector<std::string>> Prompts::Menus() const { return state_->menus; }
std::vector<ui::PrintRequest> Prompts::PrintRequests() const { return state_->print_requests; }
prompt::ScriptedPrompter& Prompts::Scripted() { return *state_->scripted; }

// Drops the waiting menu and printer answers along with the records, so answers for the next step
// must be queued after this call.
void Prompts::Clear() {
  state_->scripted->Clear();
  state_->menu_answers.clear();
  state_->menus.clear();
  state_->printer_answers.clear();
  state_->print_requests.clear();
}

TypedEntry TypeAndLeave(Driver& d, Prompts& prompts, int id, std::string_view typed) {
  // Clearing first limits `said` to the messages of this entry. It also means that menu or printer
  // answers queued before the call are lost.
  prompts.Clear();
  d.Type(id, typed);
  d.Leave(id);
  // Read only after the edit has lost the focus, so both the text and the messages include what
  // its kill-focus handling did.
  return {d.Text(id), prompts.Texts()};
}

// Gives the form of TypedEntry::said, so the two compare directly: "Too large" becomes a list of
// one. The null test comes first because a std::string must not be built from a null pointer.
std::vector<std::string> Saying(const char* message) {
  if (message == nullptr || *message == '\0') return {};
  return {message};
}

}  // namespace platform::testkit
