#include "platform/ui/menu.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>
#include <functional>

#include "platform/ui/detail.h"

namespace platform::ui {

using namespace detail;

bool Menu::CreatePopupMenu() {
  created_ = true;
  items_.clear();
  return true;
}

void Menu::DestroyMenu() {
  created_ = false;
  items_.clear();
}

bool Menu::AppendMenu(unsigned flags, std::uintptr_t id, std::string_view text) {
  items_.push_back({flags, id, std::string(text), nullptr});
  return true;
}

bool Menu::AppendMenu(unsigned flags, const Menu& submenu, std::string_view text) {
  items_.push_back({flags | MF_POPUP, 0, std::string(text), std::make_shared<Menu>(submenu)});
  return true;
}

bool Menu::InsertMenu(unsigned position, unsigned flags, std::uintptr_t id, std::string_view text) {
  int at = Find(position, flags);
  if (at < 0) at = static_cast<int>(items_.size());
  items_.insert(items_.begin() + at, {flags & ~MF_BYPOSITION, id, std::string(text), nullptr});
  return true;
}

int Menu::Find(unsigned item, unsigned flags) const {
  if (flags & MF_BYPOSITION) return item < items_.size() ? static_cast<int>(item) : -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!(items_[i].flags & (MF_POPUP | MF_SEPARATOR)) && items_[i].id == item) return static_cast<int>(i);
  }
  return -1;
}

bool Menu::DeleteMenu(unsigned position, unsigned flags) {
  const int at = Find(position, flags);
  if (at < 0) return false;
  items_.erase(items_.begin() + at);
  return true;
}

unsigned Menu::CheckMenuItem(unsigned item, unsigned check) {
  const int at = Find(item, check);
  if (at < 0) return ~0u;
  Item& it = items_[static_cast<std::size_t>(at)];
  const unsigned before = it.flags & MF_CHECKED;
  it.flags = (it.flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return before;
}

unsigned Menu::EnableMenuItem(unsigned item, unsigned enable) {
  const int at = Find(item, enable);
  if (at < 0) return ~0u;
  Item& it = items_[static_cast<std::size_t>(at)];
  const unsigned before = it.flags & (MF_GRAYED | MF_DISABLED);
  it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return before;
}

int Menu::GetMenuItemCount() const { return static_cast<int>(items_.size()); }

std::uintptr_t Menu::GetMenuItemID(int position) const {
  if (position < 0 || position >= static_cast<int>(items_.size())) return static_cast<std::uintptr_t>(-1);
  const Item& it = items_[static_cast<std::size_t>(position)];
  if (it.flags & MF_POPUP) return static_cast<std::uintptr_t>(-1);
  return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

std::string Menu::GetMenuString(unsigned item, unsigned flags) const {
  const int at = Find(item, flags);
  return at < 0 ? std::string() : items_[static_cast<std::size_t>(at)].text;
}

namespace {

// True when `id` names an item the user can choose, in the menu or its submenus.
bool Choosable(const Menu& m, std::uintptr_t id) {
  for (const Menu::Item& it : m.Items()) {
    if ((it.flags & MF_POPUP) && it.submenu) {
      if (Choosable(*it.submenu, id)) return true;
    } else if (!(it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) && it.id == id) {
      return true;
    }
  }
  return false;
}

void Fill(QMenu& q, const Menu& m) {
  for (const Menu::Item& it : m.Items()) {
    if (it.flags & MF_SEPARATOR) {
      q.addSeparator();
    } else if ((it.flags & MF_POPUP) && it.submenu) {
      QMenu* sub = q.addMenu(QString::fromStdString(it.text));
      Fill(*sub, *it.submenu);
    } else {
      QAction* a = q.addAction(QString::fromStdString(it.text));
      a->setData(QVariant::fromValue<qulonglong>(it.id));
      a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
      if (it.flags & MF_CHECKED) {
        a->setCheckable(true);
        a->setChecked(true);
      }
    }
  }
}

}  // namespace

int Menu::TrackPopupMenu(unsigned flags, int x, int y, Window owner) {
  std::uintptr_t chosen = 0;
  if (G().menu_chooser) {
    chosen = G().menu_chooser(*this, {x, y});
  } else {
    EnsureQt();
    const QString platform = QGuiApplication::platformName();
    if (platform != "offscreen" && platform != "minimal") {
      // Owned by the owner's window, so that closing it gives that window its focus back
      // and not whichever window the program showed last.
      QWidget* parent = nullptr;
      for (auto n = Access::NodeOf(owner); n && !parent; n = n->parent ? n->parent->shared_from_this() : nullptr)
        if (n->widget) parent = n->widget->window();
      QMenu q(parent);
      Fill(q, *this);
      if (QAction* a = q.exec(QPoint(x, y))) chosen = static_cast<std::uintptr_t>(a->data().toULongLong());
    }
  }
  if (chosen && !Choosable(*this, chosen)) chosen = 0;
  if (flags & TPM_RETURNCMD) return static_cast<int>(chosen);
  if (chosen && !(flags & TPM_NONOTIFY)) owner.PostMessage(WM_COMMAND, chosen & 0xFFFF, 0);
  return chosen ? 1 : 0;
}

}  // namespace platform::ui
