#pragma once
// HRWDialog01: touch screen 1, "WORK DATA SELECT". Five work cards at a time (the current
// work lit), a horizontal list scroll bar, DATA CLEAR under each card (a finished colour
// matching is counted first), the person in charge of the current work, and an information
// panel (date, paint line, last data update, counts, instrument, scale).
//
// Each card's contents are read once and kept until that work changes (DATA CLEAR, a person
// chosen, the page shown again), so scrolling and dragging only paint. Cards are read only
// while the page may act on the work tables; a card not read yet then stays empty.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/editions/touch/touch_page.h"
#include "app/editions/touch/touch_rules.h"
#include "app/editions/touch/touch_work_access.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "gui/panels/touch_sample_pictures.h"

namespace app::touch {

inline constexpr int kScreen1DialogId = 354;
inline constexpr int kPersonListId = 1600;

// What a card shows of a work.
struct WorkCard {
  std::string maker, colour_code, person;
  bool searched = false;
  int coat_type = 0;
  bool rheology = false;
  core::AngleSpectra target{};
  std::array<core::AngleSpectra, 4> steps{};
  int last_step = 0;
  core::TextureValues target_texture{}, trial_texture{};
  // The tri-effect instruments' pictures: the target's, then those of steps 0 to 3.
  std::array<gui::panels::SamplePictures, 5> pictures{};
  // The card as last painted, and what it was painted for (current or not, render mode,
  // language); -1 before the first paint.
  platform::gfx::Image face;
  int face_key = -1;
};
// Reads work `w`'s card from its files without touching the current work's tables.
WorkCard ReadWorkCard(int w);

class HRWDialog01 : public TouchPage {
 public:
  HRWDialog01(TouchWorkAccess& access, platform::ui::Window parent);
  bool OnInitDialog() override;
  void OnOK() override {}
  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !access_.MayAct(); }

  void OnPaint();
  void PaintScreenLabels();
  void PaintInfoPanel();
  void PaintWorkCards();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnTimer(std::uintptr_t id);
  void OnShowWindow(bool show, unsigned status);
  void OnSelChangePerson();

  // Commands of the cards' areas.
  void OnCardHeader(int id);
  void OnCardDataClear(int id);
  void OnListScroll();
  void OnAppearanceSquare(int id);

  void SelectCard(int k);
  void ClearWork(int k);
  // Counts work w as a finished colour matching when its first trial was calculated and
  // measured; the counts go to the drive's settings file.
  void CountFinishedWork(int w);

  // The update-message choice of the configuration screen (1: no overdue warning), unsaved
  // choices included; without one, the settings' word.
  void SetUpdateMessageChoice(std::function<int()> choice) { update_message_ = std::move(choice); }
  bool OverdueWarningDrawn() const { return warning_drawn_; }

  static int WorkListTop;
  const WorkListTrack& Track() const { return track_; }
  const MatchCounts& Counts() const { return counts_; }
  // Cards read since the page was shown (a cache hit reads nothing).
  int CardReads() const { return card_reads_; }
  void ForgetCards() { cards_.clear(); }

 private:
  WorkCard* Card(int w);
  void FillPersonList();
  void StepListScroll(int x);

  TouchWorkAccess& access_;
  platform::gfx::Image thumb_;
  WorkListTrack track_;
  int dragging_ = -1;
  bool thumb_press_ = false;  // pressed on the thumb, no drag detected yet
  platform::ui::Point press_at_;
  int press_x_ = 0;
  platform::ui::Point released_at_;  // the last release, for the scroll bar's step
  MatchCounts counts_;
  std::string update_info_;
  std::map<int, WorkCard> cards_;
  int card_reads_ = 0;
  std::function<int()> update_message_;
  bool warning_drawn_ = false;
};

}  // namespace app::touch
