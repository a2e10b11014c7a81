// The extra-header editor and the header-text replacement, alone and from their callers.

#include "gui/database/header_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data/state/replace_terms_state.h"
#include "database/store/search_types.h"
#include "gui/database/database_list.h"
#include "gui/database/entry_editor.h"
#include "gui/database/tests/entry_fixture.h"
#include "platform/testkit/driver.h"
#include "platform/ui/dialog_template.h"

namespace gui::database {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using HeaderDialogsTest = testing::StoredEntriesTest;

// Two dialogs run in turn over the same global search criteria: the first proves that Cancel
// throws the typed text away, the second starts from what is stored and writes it back on OK.
TEST_F(HeaderDialogsTest, ExtraHeaderItemsAreTrimmedAndCutOrLeftOnCancel) {
  auto& area = ::database::DBSearchCriteria.header3;
  std::strcpy(area.item64[2], "kept");
  CDBEditHeader3 cancelled;
  testkit::RunModal(cancelled, [](testkit::Driver& d) {
    // Edit ids run column by column, ten rows to a column: offsets 0 to 9 are item16, 10 to 19
    // item64, 20 to 29 item512. Offset 12 is therefore item64[2], the field filled above.
    d.Type(kHeader3FirstEdit + 12, "changed");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_STREQ(area.item64[2], "kept");

  CDBEditHeader3 dialog;
  testkit::RunModal(dialog, [](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kHeader3FirstEdit + 12), "kept");
    // Twenty letters go in and fifteen, A to O, are expected back: the overlong text is cut, not
    // refused.
    d.Type(kHeader3FirstEdit, "ABCDEFGHIJKLMNOPQRST");
    d.Type(kHeader3FirstEdit + 1, "    ");
    d.Type(kHeader3FirstEdit + 20, "  long item  ");
    EXPECT_TRUE(d.Screenshot("extra_header.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_STREQ(area.item16[0], "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(area.item16[1], "");
  EXPECT_STREQ(area.item512[0], "long item");
}

// Every column numbers its rows: each edit has its row's label just left of it, clear of the
// column before.
TEST_F(HeaderDialogsTest, ExtraHeaderRowsAreNumberedInEveryColumn) {
  // The dialog is not run here; the layout is checked on its template, in template units.
  CDBEditHeader3 dialog;
  const ui::DialogTemplate* t = dialog.GetTemplate();
  ASSERT_NE(t, nullptr);
  auto edit = [&](int id) -> const ui::ControlTemplate* {
    // A missing id gives null, so each edit is asserted before it is dereferenced. The neighbour
    // looked up for columns 1 and 2 was asserted one column earlier.
    for (const ui::ControlTemplate& c : t->controls)
      if (c.id == id) return &c;
    return nullptr;
  };
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 10; ++row) {
      const ui::ControlTemplate* e = edit(kHeader3FirstEdit + 10 * col + row);
      ASSERT_NE(e, nullptr);
      const ui::ControlTemplate* before = col > 0 ? edit(kHeader3FirstEdit + 10 * (col - 1) + row) : nullptr;
      // The first column has no neighbour, so its labels may start at the dialog's left edge, 0.
      const int left = before ? before->x + before->cx : 0;
      const std::string label = std::to_string(row + 1);
      bool found = false;
      // The same texts "1" to "10" are wanted in three columns, so position has to tell them
      // apart: the label lies between the previous column's edit and this one, and its top falls
      // within this edit's height.
      for (const ui::ControlTemplate& c : t->controls)
        found = found || (c.kind == ui::ControlKind::kStatic && c.text == label && c.x >= left && c.x + c.cx <= e->x &&
                          c.y >= e->y && c.y < e->y + e->cy);
      EXPECT_TRUE(found) << "column " << col << " row " << row + 1;
    }
  }
  // Offset 29 is row 10 of the third column; its right edge must still fit the dialog's width.
  const ui::ControlTemplate* last = edit(kHeader3FirstEdit + 29);
  EXPECT_LE(last->x + last->cx, t->cx);
}

TEST_F(HeaderDialogsTest, EditorHeader3ItemsAreStoredWithTheEntry) {
  testkit::OnNextModal([](testkit::Driver& d) {
    // The inner script is queued before the click that opens the extra-header dialog, because that
    // dialog is modal and takes its script when it opens.
    testkit::OnNextModal([](testkit::Driver& h) {
      EXPECT_EQ(h.Text(kHeader3FirstEdit), "H3-1");
      h.Type(kHeader3FirstEdit + 10, "medium");
      h.Click(ui::IDOK);
    });
    d.Click(edit_id::kHeader3);
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(EditDatabaseHit(0, 1, 0));
  ::database::DBHeader3Record items;
  // Called for its effect, the result being dropped: reading entry 1 back leaves its extra-header
  // record in the shared buffer that is unpacked next.
  Stored(1);
  ::database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
  EXPECT_STREQ(items.item64[0], "medium");
  EXPECT_STREQ(items.item16[0], "H3-1");
  // The same dialog can also edit the search criteria, as the first test does; opened from the
  // entry editor it must leave them alone.
  EXPECT_STREQ(::database::DBSearchCriteria.header3.item64[0], "");
}

TEST(ReplaceTermsRule, EmptyKeepsBangClearsTextReplacesAndCuts) {
  ::database::DBHeaderRecord header{};
  ::database::DBIndexRecord index{};
  std::strcpy(header.headerText1, "old one");
  std::strcpy(header.headerText4, "old four");
  std::strcpy(index.shortText[3], "old four");
  core::ReplaceTermsRecord terms{};
  // With all terms empty there is nothing to replace, and the result says so.
  EXPECT_FALSE(ApplyReplaceTerms(terms, header, index));
  std::strcpy(terms.text4, "!");
  // The record was zeroed, so the 31 letters are followed by a terminator.
  std::memset(terms.text2, 'x', 31);
  EXPECT_TRUE(ApplyReplaceTerms(terms, header, index));
  EXPECT_STREQ(header.headerText1, "old one");
  EXPECT_STREQ(header.headerText4, "");
  EXPECT_STREQ(index.shortText[3], "");
  EXPECT_EQ(std::string(header.headerText2), std::string(31, 'x'));
  // shortText[n] goes with headerText n+1 but is shorter: 31 letters stay whole in the header and
  // are cut to 10 in the index.
  EXPECT_EQ(std::string(index.shortText[1]), std::string(10, 'x'));
}

TEST_F(HeaderDialogsTest, ListReplaceWritesOnlyTheMarkedEntries) {
  ::database::DBHitTable.selected[0] = 1;
  ::database::DBHitTable.selected[2] = 1;
  prompter_->QueueAnswer(platform::prompt::IDYES);  // "Start Replace, Are you OK?"
  CDBDisp list;
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Type(kReplaceFirstEdit, "NEWA");  // the first text shown: the record's third
    d.Leave(kReplaceFirstEdit);
    // The edits do not follow the record's order: offset 0 reaches headerText3 and offset 3
    // reaches headerText4, where "!" clears the text.
    d.Type(kReplaceFirstEdit + 3, "!");
    d.Leave(kReplaceFirstEdit + 3);
    EXPECT_TRUE(d.Screenshot("replace_terms.png"));
    d.Click(ui::IDOK);
  });
  testkit::RunModal(list, [](testkit::Driver& d) {
    d.Click(list_id::kReplace);
    d.Click(ui::IDCANCEL);
  });
  for (int e : {0, 2}) {
    const auto r = Stored(e);
    EXPECT_STREQ(r.header.headerText3, "NEWA") << e;
    EXPECT_STREQ(r.header.headerText4, "") << e;
    // The first header text was left blank in the dialog, so entries 0 and 2 keep "P-100" and
    // "P-102".
    EXPECT_STREQ(r.header.headerText1, ("P-10" + std::to_string(e)).c_str()) << e;
  }
  const auto untouched = Stored(1);
  EXPECT_STREQ(untouched.header.headerText3, "N1");
  EXPECT_STREQ(untouched.header.headerText4, "B");
}

}  // namespace
}  // namespace gui::database
