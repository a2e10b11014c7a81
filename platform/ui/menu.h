#pragma once
// Pop-up menus: built in code, shown at a screen point, answered with the chosen command.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

class Menu {
 public:
  struct Item {
    unsigned flags = MF_STRING;  // MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP
    std::uintptr_t id = 0;
    std::string text;
    std::shared_ptr<Menu> submenu;  // MF_POPUP
  };

  bool CreatePopupMenu();
  void DestroyMenu();
  bool AppendMenu(unsigned flags, std::uintptr_t id = 0, std::string_view text = {});
  bool AppendMenu(unsigned flags, const Menu& submenu, std::string_view text);  // MF_POPUP
  bool InsertMenu(unsigned position, unsigned flags, std::uintptr_t id = 0, std::string_view text = {});
  bool DeleteMenu(unsigned position, unsigned flags);       // MF_BYCOMMAND or MF_BYPOSITION
  unsigned CheckMenuItem(unsigned item, unsigned check);    // the previous state, or ~0u
  unsigned EnableMenuItem(unsigned item, unsigned enable);  // the previous state, or ~0u
  int GetMenuItemCount() const;
  std::uintptr_t GetMenuItemID(int position) const;
  std::string GetMenuString(unsigned item, unsigned flags) const;
  const std::vector<Item>& Items() const { return items_; }

  // Shows the menu at (x, y) in screen pixels until the user chooses or dismisses it. With
  // TPM_RETURNCMD the chosen command is returned (0 when none); otherwise the command goes to
  // `owner` as a click of that id (posted) and the result is nonzero when one was chosen.
  // Grayed, disabled and separator items cannot be chosen. A headless program without a
  // chooser (see user_input.h) gets no choice.
  int TrackPopupMenu(unsigned flags, int x, int y, Window owner);

 private:
  int Find(unsigned item, unsigned flags) const;
  bool created_ = false;
  std::vector<Item> items_;
};

}  // namespace platform::ui
