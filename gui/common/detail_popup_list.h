#pragma once
// The modeless detail pop-ups a window opened, at most one per item it shows. A pop-up
// reports -1 as its item once the user closed it; the list forgets those as it is asked.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace gui {

// Popup needs `int ItemIndex() const` (-1 once closed).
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

}  // namespace gui
