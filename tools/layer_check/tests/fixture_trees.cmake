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
         "#pragma once\nnamespace gui {\nclass PickerService;\ncore::ServiceSlot<PickerService>& Pickers();\n}\n")
  elseif(name STREQUAL "slot_below_gui")
    file(WRITE "${dest}/core/data/progress.h"
         "#pragma once\nnamespace core {\nclass ProgressService;\nServiceSlot<ProgressService>& ProgressWindows();\n}\n")
    file(WRITE "${dest}/gui/area/picker.h"
         "#pragma once\n#include \"core/data/progress.h\"\nnamespace gui {\nint RunPicker();\n}\n")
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
  else()
    message(FATAL_ERROR "no fixture tree ${name}")
  endif()
endfunction()
