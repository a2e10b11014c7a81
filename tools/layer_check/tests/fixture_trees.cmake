# The small trees the check is tested on, written where a test runs so that no source file of
# the project stands for a fault.

# Writes fixture NAME as a fresh tree under DEST.
function(write_fixture_tree name dest)
  file(REMOVE_RECURSE "${dest}")
  # The toolkit's header names are put together here, so that this file itself names none.
  set(toolkit "Q")
  set(image_header "${toolkit}tGui/${toolkit}Image")
  set(painter_header "${toolkit}Painter")
  set(widget_header "${toolkit}Widget")
  if(name STREQUAL "slot_in_gui")
    file(WRITE "${dest}/gui/area/picker.h"
         "#pragma once\nnamespace gui::area {\nclass PickerService;\ncore::ServiceSlot<PickerService>& Pickers();\n}\n")
  elseif(name STREQUAL "slot_below_gui")
    file(WRITE "${dest}/core/data/progress.h"
         "#pragma once\nnamespace core {\nclass ProgressService;\nServiceSlot<ProgressService>& ProgressWindows();\n}\n")
    file(WRITE "${dest}/gui/area/picker.h"
         "#pragma once\n#include \"core/data/progress.h\"\nnamespace gui::area {\nint RunPicker();\n}\n")
  elseif(name STREQUAL "qt_outside_platform")
    file(WRITE "${dest}/platform/ui/qt_types.h" "#pragma once\n#include <${image_header}>\n")
    file(WRITE "${dest}/platform/ui/qt_view.h" "#pragma once\n#include \"platform/ui/qt_types.h\"\n")
    file(WRITE "${dest}/gui/area/view.cpp" "#include <${painter_header}>\nnamespace gui::area {\nvoid Draw() {}\n}\n")
    file(WRITE "${dest}/app/window.cpp" "#include \"platform/ui/qt_view.h\"\nnamespace app {\nvoid Show() {}\n}\n")
  elseif(name STREQUAL "qt_inside_platform")
    file(WRITE "${dest}/platform/ui/window.h" "#pragma once\nnamespace platform::ui {\nvoid Show();\n}\n")
    file(WRITE "${dest}/platform/ui/window.cpp"
         "#include \"platform/ui/window.h\"\n#include <${widget_header}>\nnamespace platform::ui {\nvoid Show() { ${widget_header}().show(); }\n}\n")
    file(WRITE "${dest}/gui/area/dialog.cpp"
         "#include <queue>\n#include \"platform/ui/window.h\"\nnamespace gui::area {\nvoid Open() { platform::ui::Show(); }\n}\n")
  elseif(name STREQUAL "bare_numbers")
    file(WRITE "${dest}/gui/area/dialog.cpp"
         "namespace gui::area {\nbool Tablet(int edition) { return edition == 8 || edition == 10; }\n}\n")
    file(WRITE "${dest}/engine/layers.cpp"
         "namespace engine {\nbool Layered(int coat_type) { return coat_type >= 4 && coat_type <= 7; }\n}\n")
    file(WRITE "${dest}/app/screen.cpp" "namespace app {\nbool Effect(int model) { return model == 41; }\n}\n")
    file(WRITE "${dest}/gui/area/granted.cpp" "namespace gui::area {\nbool Plant(int edition) { return edition == 13; }\n}\n")
    file(WRITE "${dest}/tools/layer_check/bare_numbers.txt"
             "# kind path count reason\nedition gui/area/granted.cpp 2 the fixture grants one more than it uses\n"
             "model app/gone.cpp 1 a file that no longer exists\ncoat engine/layers.cpp 1\n")
  elseif(name STREQUAL "bare_numbers_allowed")
    file(WRITE "${dest}/core/data/tables/profile.h" "#pragma once\nconstexpr bool Tablet(int edition) { return edition == 8; }\n")
    file(WRITE "${dest}/gui/area/tests/dialog_test.cpp" "bool Case(int coat_type) { return coat_type == 3; }\n")
    file(WRITE "${dest}/gui/area/names.cpp"
         "namespace gui::area {\nint editions = 0;\nbool Many() { return editions == 8 || Current().model_count == 2; }\n"
         "bool Granted(int model) { return model != 12; }\n}\n")
    file(WRITE "${dest}/tools/layer_check/bare_numbers.txt"
         "model gui/area/names.cpp 1 the fixture's one granted comparison\n")
  elseif(name STREQUAL "seams")
    # Refused: the case labels of switches on a model and a coat type, a constant that names a
    # model or a scale by its code outside instruments/, a call of the busy gate outside
    # platform/ui, and a gate grant left unused. Let through: a nested switch on another value, enum labels, braces
    # in literals, control ids named ...Model, a model constant in instruments/, the gate's
    # declarations, its calls in platform/ui, in tests and where granted.
    file(WRITE "${dest}/gui/area/switches.cpp"
         "namespace gui::area {\nint Shift(int kind) {\n  switch (core::CurrentInstrumentModel) {\n"
         "    case 12:\n      switch (kind) {\n        case 1:\n          return 2;\n      }\n"
         "      Text(\"{\");\n      return 1;\n    case 15: return 1;\n  }\n"
         "  switch (core::ProfileFor(edition).main_window) {\n    case Window::kTablet:\n      return 3;\n  }\n"
         "  switch (kind) {\n    case 4:\n      return 4;\n  }\n"
         "  switch (WorkTable[CurrentWork].CoatType) {\n    case 3:\n      return 5;\n  }\n  return 0;\n}\n}\n")
    file(WRITE "${dest}/app/models.h"
         "#pragma once\ninline constexpr int kCm36dgModel = 45;\ninline constexpr int kModelCombo = 2856, kModel = 2126;\n"
         "inline constexpr int kCarModel = 1004;\n")
    # The name may hold Model anywhere, and a scale's code counts too; "Models" counts models.
    file(WRITE "${dest}/app/seams.h"
         "#pragma once\nconstexpr int kModelGuide = 43, kModelProfiler = 44;\ninline constexpr int kNoScaleModel = 199;\n"
         "inline constexpr int kModelsListed = 37, kModelTitle = 2301, kModelPane = 250;\n")
    file(WRITE "${dest}/instruments/driver.h" "#pragma once\ninline constexpr int kCm3600dModel = 25;\n")
    file(WRITE "${dest}/app/window.h"
         "#pragma once\nstruct Window {\n  bool RefusesGatedCommands() const override { return busy; }\n};\n")
    file(WRITE "${dest}/app/window.cpp" "void Window::OnClick() {\n  if (area != 2 && RefusesGatedCommands()) return;\n}\n")
    file(WRITE "${dest}/app/granted.cpp" "void Face::OnClick() {\n  if (RefusesGatedCommands()) return;\n}\n")
    file(WRITE "${dest}/app/tests/window_test.cpp" "TEST(Window, Busy) { EXPECT_TRUE(w.RefusesGatedCommands()); }\n")
    file(WRITE "${dest}/platform/ui/message_map.cpp" "int Dispatch() {\n  if (d.RefusesGatedCommands()) return 0;\n}\n")
    file(WRITE "${dest}/tools/layer_check/gate_calls.txt"
         "# gate path count reason\ngate app/granted.cpp 1 the fixture's granted call\ngate app/gone.cpp 1 gone\n")
  elseif(name STREQUAL "language_numbers")
    # Refused: a language code compared with a number, in order and as a case label. Let through:
    # the named codes, names that only look alike, and the language table itself.
    file(WRITE "${dest}/gui/area/texts.cpp"
         "namespace gui::area {\nconst char* Pick(int language) { return language == 5 ? \"ja\" : \"en\"; }\n"
         "bool Five() { return !(core::CurrentLanguage < 0 || core::CurrentLanguage > 4); }\n"
         "int Row() {\n  switch (core::CurrentLanguage) {\n    case 5:\n      return 1;\n"
         "    case core::kLanguageKorean:\n      return 2;\n  }\n  return 0;\n}\n"
         "bool Named(int language) { return language == core::kLanguageJapanese || touch_language == 12; }\n}\n")
    file(WRITE "${dest}/core/data/tables/language_table.h"
             "#pragma once\nconstexpr bool IsFiveLanguageCode(int language) { return language >= 0 && language <= 4; }\n")
    # The named codes are another rule's; here they are granted.
    file(WRITE "${dest}/tools/layer_check/language_pending.txt" "pending gui/area/texts.cpp 2 the fixture's named codes\n")
  elseif(name STREQUAL "language_names")
    # Refused: a language compared by name, as a comparison either way round and as a case label;
    # one more than the layout grant allows; a pending grant above what the file has left; bare
    # codes behind a call of the language. Let through: the language table, the text type, tests,
    # a pending file within its grant, names in comments and literals, a name that only looks alike.
    file(WRITE "${dest}/gui/area/texts.cpp"
         "namespace gui::area {\nconst char* Pick() { return core::CurrentLanguage == core::kLanguageJapanese ? \"ja\" : \"en\"; }\n"
         "bool English(int code) { return kLanguageEnglish != code; }\n"
         "int Row(int code) {\n  switch (code) {\n    case core::kLanguageVietnamese:\n      return 2;\n  }\n  return 0;\n}\n"
         "// == core::kLanguageJapanese in a comment\nconst char* kNote = \"== kLanguageJapanese\";\n"
         "bool Files(int id) { return id == kLanguageFiles; }\n}\n")
    file(WRITE "${dest}/gui/area/layout.cpp"
         "int Column(int code) { return code == core::kLanguageJapanese ? 697 : 686; }\n"
         "int Row(int code) { return code == core::kLanguageJapanese ? 74 : 68; }\n")
    file(WRITE "${dest}/gui/area/pending.cpp" "bool Japanese() { return core::CurrentLanguage == core::kLanguageJapanese; }\n")
    file(WRITE "${dest}/app/converted.cpp" "constexpr core::LocalText kSave{\"Save\", \"保存\"};\n")
    file(WRITE "${dest}/app/hidden.cpp"
         "bool Japanese() { return TouchLanguage(core::CurrentLanguage) == 5; }\n"
         "bool Vietnamese() { return Live(core::CurrentLanguage) != 12; }\n"
         "bool Live() { return std::atomic_ref<std::int32_t>(core::CurrentLanguage).load(std::memory_order_relaxed) == 5; }\n")
    file(WRITE "${dest}/core/data/tables/language_table.h"
         "#pragma once\nconstexpr bool Touch(int code) { return code == kLanguageEnglish || code == kLanguageJapanese; }\n")
    file(WRITE "${dest}/core/data/tables/local_text.h"
         "#pragma once\nswitch (code) {\n  case kLanguageJapanese:\n    return japanese;\n}\n")
    file(WRITE "${dest}/gui/area/tests/texts_test.cpp" "TEST(T, J) { EXPECT_TRUE(code == core::kLanguageJapanese); }\n")
    file(WRITE "${dest}/tools/layer_check/language_choices.txt"
         "# kind path count reason\nlayout gui/area/layout.cpp 1 the fixture's one granted column\n")
    file(WRITE "${dest}/tools/layer_check/language_pending.txt"
         "pending gui/area/pending.cpp 1 not yet converted\npending app/converted.cpp 2 converted since\n")
  elseif(name STREQUAL "global_in_gui")
    # Refused: a plain and an inline variable, one split over two lines, two names in one line.
    # Let through: constants, functions, class members, linkage blocks, tests and code below gui.
    file(WRITE "${dest}/gui/area/words.h"
         "#pragma once\n#include <atomic>\nnamespace gui::area {\nextern int Counter;\n"
         "inline std::atomic<unsigned> WaitPercent{100};\nextern std::int32_t\n    SplitWord;\n"
         "extern int First, Second;\nextern const int kLimit;\ninline constexpr int kRoom = 3;\n"
         "extern const char* const kNames[2];\ninline int Twice(int v) { return 2 * v; }\n"
         "extern int Count(int kind);\nstruct Box {\n  inline static int made = 0;\n};\n"
         "extern template class std::atomic<int>;\nextern \"C\" int c_call();\n}\n")
    file(WRITE "${dest}/gui/area/tests/fixture.h" "#pragma once\nextern int TestWord;\n")
    file(WRITE "${dest}/core/data/state/area_state.h" "#pragma once\nnamespace core {\nextern int Counter;\n}\n")
    file(WRITE "${dest}/gui/area/dialog.cpp" "namespace gui::area {\nint Local = 0;\n}\n")
  elseif(name STREQUAL "gui_wall_cycle")
    # Three areas lean on each other in a ring; a fourth only opens one of them through its door.
    file(WRITE "${dest}/gui/alpha/list.cpp" "#include \"gui/beta/painter.h\"\n")
    file(WRITE "${dest}/gui/beta/painter.h" "#pragma once\n#include \"gui/gamma/model.h\"\n")
    file(WRITE "${dest}/gui/gamma/model.h" "#pragma once\n#include \"gui/alpha/list.h\"\n")
    file(WRITE "${dest}/gui/alpha/list.h" "#pragma once\n")
    file(WRITE "${dest}/gui/delta/open.h" "#pragma once\nint RunDelta();\n")
    file(WRITE "${dest}/gui/delta/dialog.cpp" "#include \"gui/alpha/list.h\"\n")
  elseif(name STREQUAL "gui_namespaces")
    # Refused: an area's namespace by a short name, plain gui outside gui/common, a file that
    # opens another area's namespace only. Let through: gui/common's plain gui, a declaration
    # ahead in another area's namespace beside the file's own, a nested namespace of the area,
    # the shared gui::testing of a test helper, and code outside gui.
    file(WRITE "${dest}/gui/alpha/dialog.cpp" "namespace gui::al {\nint Run() { return 0; }\n}\n")
    file(WRITE "${dest}/gui/beta/painter.h" "#pragma once\nnamespace gui {\nvoid Paint();\n}\n")
    file(WRITE "${dest}/gui/gamma/list.h" "#pragma once\nnamespace gui::alpha {\nclass List;\n}\n")
    file(WRITE "${dest}/gui/common/frame.h" "#pragma once\nnamespace gui {\nstruct Frame {};\n}\n")
    file(WRITE "${dest}/gui/alpha/view.h"
         "#pragma once\nnamespace gui::beta {\nclass Painter;\n}\n\nnamespace gui::alpha {\nnamespace view_id {\n}\n}\n")
    file(WRITE "${dest}/gui/alpha/detail.cpp" "  namespace gui::alpha::detail {\n}\n")
    file(WRITE "${dest}/gui/beta/tests/helper.h" "#pragma once\nnamespace gui::testing {\n}\n")
    file(WRITE "${dest}/app/window.cpp" "namespace gui {\nclass Frame;\n}\nnamespace app {\n}\n")
  elseif(name STREQUAL "gui_door_cycle")
    # Each area opens the other through its door, one leans on the other's painter, and a test
    # leans back: no cycle through walls.
    file(WRITE "${dest}/gui/alpha/open.h" "#pragma once\nint RunAlpha();\n")
    file(WRITE "${dest}/gui/alpha/dialog.cpp" "#include \"gui/alpha/open.h\"\n#include \"gui/beta/open.h\"\n")
    file(WRITE "${dest}/gui/beta/open.h" "#pragma once\nint RunBeta();\n")
    file(WRITE "${dest}/gui/beta/painter.h" "#pragma once\n")
    file(WRITE "${dest}/gui/beta/dialog.cpp"
         "#include \"gui/beta/open.h\"\n#include \"gui/alpha/open.h\"\n#include \"gui/alpha/dialog.h\"\n")
    file(WRITE "${dest}/gui/alpha/dialog.h" "#pragma once\n#include \"gui/common/frame.h\"\n")
    file(WRITE "${dest}/gui/common/frame.h" "#pragma once\n")
    file(WRITE "${dest}/gui/alpha/tests/dialog_test.cpp" "#include \"gui/beta/painter.h\"\n")
    file(WRITE "${dest}/gui/common/open_helper.h" "#pragma once\n#include \"gui/alpha/open.h\"\n")
  else()
    message(FATAL_ERROR "no fixture tree ${name}")
  endif()
endfunction()
