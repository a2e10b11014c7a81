#pragma once
// The modeless detail pop-ups a chart window opened, one per entry it shows. A pop-up reports
// -1 once the user closed it; the list forgets those as it is asked.

#include <cstddef>
#include <memory>
#include <vector>

namespace gui::colourtools {

class DetailPopup {
 public:
  virtual ~DetailPopup() = default;
  virtual int source_index() const = 0;
};

class DetailPopupList {
 public:
  // 1 when a pop-up is open for index s (0 for a negative one, without a sweep); drops the
  // closed ones on the way.
  int FindDetailPopup(int s);
  void Add(std::unique_ptr<DetailPopup> popup) { popups_.push_back(std::move(popup)); }
  // Forgets every pop-up; the windows close with them.
  void CloseAll() { popups_.clear(); }
  std::size_t size() const { return popups_.size(); }

 private:
  std::vector<std::unique_ptr<DetailPopup>> popups_;
};

}  // namespace gui::colourtools
