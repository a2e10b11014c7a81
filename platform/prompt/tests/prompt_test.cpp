/*
 * Checks how style words and filters are decoded, then how the free functions reach the installed
 * prompter, from the UI thread and from a worker. Most fixture tests install a scripted prompter,
 * make calls, and compare its records with what the calls should have filled in. The installed
 * prompter, the default caption and the start folder are shared by the whole process, so whatever
 * a test changes has to be put back before the next one.
 */
#include "platform/prompt/prompt.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/thread/thread.h"

namespace platform::prompt {
namespace {

// For tests that call the free functions, which need a UI thread and an installed prompter.
class Prompts : public ::testing::Test {
 protected:
  // The thread running the test becomes the UI thread, so prompts from the test body need no
  // hand-over.
  void SetUp() override { thread::SetUiThread(); }
  // Goes back to the unattended prompter even when an assertion ended the test early.
  void TearDown() override { InstallPrompter(nullptr); }
};

TEST(DefaultAnswer, EveryButtonSetWithEveryDefaultButton) {
  struct Case {
    unsigned buttons;
    int first, second, third;  // default answer with MB_DEFBUTTON1, 2, 3
  };
  // A set with two buttons has no third, so MB_YESNO with MB_DEFBUTTON3 gives IDYES, the first,
  // and not the nearest one, IDNO.
  const Case cases[] = {
      {MB_OK, IDOK, IDOK, IDOK},
      {MB_OKCANCEL, IDOK, IDCANCEL, IDOK},
      {MB_ABORTRETRYIGNORE, IDABORT, IDRETRY, IDIGNORE},
      {MB_YESNOCANCEL, IDYES, IDNO, IDCANCEL},
      {MB_YESNO, IDYES, IDNO, IDYES},
      {MB_RETRYCANCEL, IDRETRY, IDCANCEL, IDRETRY},
  };
  for (const Case& c : cases) {
    // Icons and modality bits must not disturb the decoding.
    for (unsigned extra :
         {0u, unsigned{MB_ICONQUESTION}, MB_ICONERROR | MB_TOPMOST, MB_SYSTEMMODAL | MB_SETFOREGROUND}) {
      // For MB_YESNO with the question icon this is 0x24; adding MB_DEFBUTTON2 makes 0x124, which
      // must still give IDNO.
      const unsigned s = c.buttons | extra;
      EXPECT_EQ(DefaultAnswer(s | MB_DEFBUTTON1), c.first) << "buttons " << c.buttons << " extra " << extra;
      EXPECT_EQ(DefaultAnswer(s | MB_DEFBUTTON2), c.second) << "buttons " << c.buttons << " extra " << extra;
      EXPECT_EQ(DefaultAnswer(s | MB_DEFBUTTON3), c.third) << "buttons " << c.buttons << " extra " << extra;
    }
  }
}

TEST(DecodeMessage, SplitsTheStyleWord) {
  // The word is 0x40233: 3 for the buttons, 0x30 for the icon, 0x200 for the third button and
  // 0x40000 for topmost. Index 2 of Yes, No, Cancel is Cancel.
  const MessageRequest r =
      DecodeMessage("Are you sure?", "Clear", MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3 | MB_TOPMOST);
  EXPECT_EQ(r.text, "Are you sure?");
  EXPECT_EQ(r.caption, "Clear");
  EXPECT_EQ(r.buttons, MB_YESNOCANCEL);
  EXPECT_EQ(r.icon, MB_ICONWARNING);
  EXPECT_EQ(r.default_index, 2);
  EXPECT_EQ(r.answers, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
  EXPECT_EQ(r.default_answer, IDCANCEL);

  struct IconCase {
    unsigned style;
    Icon icon;
  };
  // Synonyms share a number, so MB_ICONSTOP and MB_ICONHAND both read as MB_ICONERROR; 0x70 is not
  // a listed icon.
  for (const IconCase c : {IconCase{MB_ICONSTOP, MB_ICONERROR}, IconCase{MB_ICONHAND, MB_ICONERROR},
                           IconCase{MB_ICONQUESTION, MB_ICONQUESTION}, IconCase{MB_ICONEXCLAMATION, MB_ICONWARNING},
                           IconCase{MB_ICONASTERISK, MB_ICONINFORMATION}, IconCase{0x70, MB_ICONNONE}}) {
    EXPECT_EQ(DecodeMessage("", "", c.style).icon, c.icon) << c.style;
  }
  const MessageRequest odd = DecodeMessage("", "", 0x0E);  // no such button set
  EXPECT_EQ(odd.buttons, MB_OK);
  EXPECT_EQ(odd.answers, (std::vector<int>{IDOK}));
}

TEST(ParseFilter, PairsOfLabelAndPatterns) {
  const auto f = ParseFilter("CSV (*.csv)|*.csv|Data (*.dat;*.txt)|*.dat; *.txt|All (*.*)|*.*||");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].label, "CSV (*.csv)");
  EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.csv"}));
  // The space after the semicolon must not become part of the second pattern.
  EXPECT_EQ(f[1].patterns, (std::vector<std::string>{"*.dat", "*.txt"}));
  EXPECT_EQ(f[2].patterns, (std::vector<std::string>{"*.*"}));
  EXPECT_EQ(ParseFilter("Text|*.txt").size(), 1u) << "the closing || is optional";
  EXPECT_TRUE(ParseFilter("").empty());
  EXPECT_EQ(ParseFilter("Text|*.txt|Orphan").size(), 1u) << "a label without patterns is dropped";
}

TEST_F(Prompts, ScriptedPrompterAnswersInOrderAndRecordsEverything) {
  auto scripted = std::make_shared<ScriptedPrompter>();
  // The queues are separate per kind, so all answers can be set up here although the calls below
  // mix the kinds.
  scripted->QueueAnswer(IDNO);
  scripted->QueueAnswer(IDCANCEL);
  scripted->QueueFile("/tmp/a.csv");
  // A scripted cancel: it uses up a queue entry and is not counted as unanswered.
  scripted->QueueFile(std::nullopt);
  scripted->QueueFolder("/tmp/out");
  InstallPrompter(scripted);
  EXPECT_EQ(CurrentPrompter(), scripted);

  EXPECT_EQ(MessageBox("first", "One", MB_YESNO), IDNO);
  EXPECT_EQ(PickFile({.save = true, .title = "Export"}), "/tmp/a.csv");
  EXPECT_EQ(MessageBox("second", "Two", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
  EXPECT_EQ(PickFile({}), std::nullopt);
  EXPECT_EQ(PickFolder({.title = "Where"}), "/tmp/out");
  EXPECT_EQ(scripted->Unanswered(), 0u);
  EXPECT_EQ(scripted->Pending(), 0u);

  // Nothing queued: recorded, answered with the default button, reported.
  EXPECT_EQ(MessageBox("third", "Three", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(PickFolder({}), std::nullopt);
  // The third message and the second folder pick; each found its queue used up.
  EXPECT_EQ(scripted->Unanswered(), 2u);

  EXPECT_EQ(scripted->Texts(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(scripted->Captions(), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(scripted->Styles(),
            (std::vector<unsigned>{MB_YESNO, MB_OKCANCEL | MB_ICONQUESTION, MB_YESNO | MB_DEFBUTTON2}));
  const auto records = scripted->Records();
  // Five scripted prompts and two unanswered ones, kept in call order across the kinds, so index 5
  // is the third message.
  ASSERT_EQ(records.size(), 7u);
  using K = ScriptedPrompter::Kind;
  const K kinds[] = {K::kMessage, K::kFile, K::kMessage, K::kFile, K::kFolder, K::kMessage, K::kFolder};
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].kind, kinds[i]) << i;
  EXPECT_TRUE(records[1].file.save);
  EXPECT_EQ(records[1].file.title, "Export");
  EXPECT_EQ(records[4].folder.title, "Where");
  EXPECT_FALSE(records[5].scripted);
  EXPECT_EQ(records[5].answer, IDNO);
  EXPECT_TRUE(records[0].scripted);

  scripted->Clear();
  EXPECT_TRUE(scripted->Records().empty());
  EXPECT_EQ(scripted->Unanswered(), 0u);
}

// A box that names no caption carries the program's title, whichever way it is called.
TEST_F(Prompts, AMessageWithoutCaptionCarriesTheProgramsTitle) {
  auto scripted = std::make_shared<ScriptedPrompter>();
  InstallPrompter(scripted);
  // Nothing is queued, so the boxes get their default answers; only the captions matter here.
  MessageBox("plain");
  MessageBox("own", "Tavrin");
  SetDefaultCaption("Other");
  // An empty caption given explicitly counts as none, and the new default applies from the next
  // box on.
  MessageBox("renamed", "");
  // The fixture does not reset the caption, so later tests depend on this line.
  SetDefaultCaption("Orbanth");
  EXPECT_EQ(scripted->Captions(), (std::vector<std::string>{"Orbanth", "Tavrin", "Other"}));
}

// A picker that names no folder starts in the start folder, asked at each call; one that names
// its own keeps it.
TEST_F(Prompts, APickerWithoutAFolderStartsInTheStartFolder) {
  auto scripted = std::make_shared<ScriptedPrompter>();
  InstallPrompter(scripted);
  // No start folder function is set yet, so the recorded folder stays empty.
  PickFile({});
  std::string folder = "C:\\Corvane\\Line4";
  // Captures by reference, so changing the variable below is enough for the next picker to start
  // in D:\Other.
  SetStartFolder([&] { return folder; });
  PickFile({});
  PickFolder({});
  PickFile({.initial_folder = "C:\\temp"});
  folder = "D:\\Other";
  PickFolder({});
  // The function refers to a local variable and must be gone before the test ends, so this comes
  // ahead of the ASSERT, which can return early.
  SetStartFolder(nullptr);
  EXPECT_EQ(StartFolder(), "");
  const auto records = scripted->Records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].file.initial_folder, "");
  EXPECT_EQ(records[1].file.initial_folder, "C:\\Corvane\\Line4");
  EXPECT_EQ(records[2].folder.initial_folder, "C:\\Corvane\\Line4");
  EXPECT_EQ(records[3].file.initial_folder, "C:\\temp");
  EXPECT_EQ(records[4].folder.initial_folder, "D:\\Other");
}

// Records the thread each call ran on.
class ThreadCheckingPrompter : public ScriptedPrompter {
 public:
  int MessageBox(const MessageRequest& r) override {
    // Noted before handing on to the base class, which still takes the answer from its queue.
    ran_on = std::this_thread::get_id();
    return ScriptedPrompter::MessageBox(r);
  }
  std::thread::id ran_on;
};

TEST_F(Prompts, AWorkersMessageBoxRunsOnTheUiThread) {
  auto prompter = std::make_shared<ThreadCheckingPrompter>();
  prompter->QueueAnswer(IDRETRY);
  InstallPrompter(prompter);
  int answer = 0;
  std::thread::id worker_id;
  // The lambda writes answer and worker_id without a lock; they are read only after the join.
  thread::Worker worker([&](std::stop_token) {
    worker_id = std::this_thread::get_id();
    answer = MessageBox("Sensor not ready", "Measure", MB_RETRYCANCEL | MB_ICONWARNING);
  });
  // The worker waits inside MessageBox for its answer, so a join that did not pump would never
  // return.
  worker.Join();  // the test's main thread is the UI thread and pumps while joining
  EXPECT_EQ(answer, IDRETRY);
  EXPECT_EQ(prompter->ran_on, std::this_thread::get_id());
  EXPECT_NE(prompter->ran_on, worker_id);
  EXPECT_EQ(prompter->Texts(), (std::vector<std::string>{"Sensor not ready"}));
}

TEST_F(Prompts, UnattendedIsTheDefaultAndLogsCaptionAndText) {
  InstallPrompter(nullptr);
  // The sink set below has to reach the object that MessageBox uses, so this relies on
  // CurrentPrompter() handing out that same one.
  auto unattended = std::dynamic_pointer_cast<UnattendedPrompter>(CurrentPrompter());
  ASSERT_NE(unattended, nullptr) << "before anything is installed, nothing may block";
  std::vector<std::string> lines;
  // The view is only good during the call, so each line is copied into a string.
  unattended->SetSink([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(MessageBox("This data copy to Number 3. Are you OK?", "Master", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBox("Weight Setting is Wrong!"), IDOK);
  EXPECT_EQ(PickFile({.title = "Open target"}), std::nullopt);
  EXPECT_EQ(PickFolder({}), std::nullopt);
  // The sink refers to a local vector and must not outlive it. An empty sink silences the
  // prompter; it does not bring stderr back.
  unattended->SetSink(nullptr);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("Master"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("This data copy to Number 3. Are you OK?"), std::string::npos) << lines[0];
  // Looks for the bare word, since a button name may carry an ampersand, as "&Yes" does.
  EXPECT_NE(lines[0].find("No"), std::string::npos) << "the log shows the answer given: " << lines[0];
  EXPECT_NE(lines[1].find("Weight Setting is Wrong!"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("Open target"), std::string::npos) << lines[2];
}

}  // namespace
}  // namespace platform::prompt
