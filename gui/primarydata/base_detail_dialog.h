#pragma once
// CBaseDataDetail (dialog 168 "Base Data Detail Information"): five metallic or pearl
// colorants side by side with colour strips, lightness-flop graphs, image-band bars and
// sample pictures; read-only. Openers construct it, run it and read nothing back.

#include <functional>
#include <map>
#include <string>

#include "gui/primarydata/open.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::primarydata {

inline constexpr int kBaseDetailDialogId = 168;

namespace detail_id {
inline constexpr int kPicture = 1732, kMetallicLamp = 1737, kPearlLamp = 1738;
inline constexpr int kNumber = 1751, kFlop = 1762, kImage = 1763, kDistribution = 1754, kColor = 1755;
inline constexpr int kFlops[4] = {1752, 1759, 1760, 1761};
inline constexpr int kImages[4] = {1753, 1756, 1757, 1758};
inline constexpr int kPrevious = 1733, kNext = 1734, kMetallic = 1735, kPearlescent = 1736;
}  // namespace detail_id

// The sample pictures of the viewer, each file loaded once while the window is open; a file
// that cannot be loaded gives nullptr (its tile stays black). Kept rather than read again at
// every paint: the window is modal and nothing can replace a picture while it is open, and
// every button press repaints all five columns, up to 85 files from disk each time.
class DetailPictures {
 public:
  const platform::gfx::Image* Get(const std::string& path);
  int Loads() const { return loads_; }

 private:
  std::map<std::string, platform::gfx::Image> images_;
  int loads_ = 0;
};

// Paints the five columns of the order on show into `client` of `dc`.
void PaintBaseDetail(platform::gfx::Canvas& dc, platform::gfx::Size client, DetailPictures& pictures);

class CBaseDataDetail : public platform::ui::Dialog {
 public:
  CBaseDataDetail();
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  const DetailPictures& Pictures() const { return pictures_; }

 private:
  void PaintDetail();
  void PaintCategoryLamps();
  void OnButton(int id);

  DetailPictures pictures_;
};

}  // namespace gui::primarydata
