#pragma once
// What a detail pop-up shows: the item of its source, with the identity of a database hit
// (set code, entry, step) taken when the pop-up opens and kept by the pop-up itself, and the
// owner's list of its open pop-ups, at most one per item.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gui::db {

// PaletteMode values: where the item comes from.
inline constexpr int kSourceDatabaseHits = 1;
inline constexpr int kSourceMeasuredList = 2;
inline constexpr int kSourceMeasureFile = 3;
inline constexpr int kSourceHistory = 4;
inline constexpr int kSourceOutputs = 5;

struct DetailItem {
  int source = 0;
  int index = -1;       // the item of the source
  bool target = false;  // the view's own target entry, not an item of the source
  int set_code = 0;
  int entry = -1;
  int step = 0;
};

// The database hit `index` of DBHitTable as a detail item; nothing for an index outside the
// table.
std::optional<DetailItem> DatabaseHitItem(int index);

// Only a database hit (never a view's target) can be edited, taken into the work as a hit,
// or exported as a database result.
inline bool ItemIsDatabaseEntry(const DetailItem& item) {
  return item.source == kSourceDatabaseHits && !item.target && item.entry >= 0;
}

inline constexpr const char* kDetailAlreadyOpen = "The detail dialog has ALREADY been popuped!";

// The pop-ups an owner created. Popup needs `int ItemIndex() const` (-1 once closed).
template <class Popup>
class DetailPopupList {
 public:
  // Drops the closed pop-ups; true when `index` has an open one (the caller then says
  // kDetailAlreadyOpen and opens none).
  bool IsOpen(int index) {
    std::erase_if(popups_, [](const std::unique_ptr<Popup>& p) { return p->ItemIndex() < 0; });
    return std::any_of(popups_.begin(), popups_.end(),
                       [&](const std::unique_ptr<Popup>& p) { return p->ItemIndex() == index; });
  }
  // The open pop-up of `index`, or null.
  Popup* Find(int index) const {
    for (const auto& p : popups_)
      if (p->ItemIndex() == index) return p.get();
    return nullptr;
  }
  Popup& Add(std::unique_ptr<Popup> popup) {
    popups_.push_back(std::move(popup));
    return *popups_.back();
  }
  std::size_t size() const { return popups_.size(); }
  // Every pop-up goes, open or not, before the owner's window closes.
  void Clear() { popups_.clear(); }

 private:
  std::vector<std::unique_ptr<Popup>> popups_;
};

}  // namespace gui::db
