#pragma once
// CDBCheck (dialog 172 "Data Base Check"): walks the hits of the caller's database list,
// re-simulates each stored step and classes it (database/maintenance/entry_check.h), step
// by step or in automatic runs, and runs the duplicate and coat-type checks, which leave the
// caller's list holding what they found. The state is database_check_core.h's.

#include <string>

#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kDatabaseCheckDialogId = 172;

namespace check_id {
inline constexpr int kAppearance = 1388, kQuantityGraph = 1389, kSparkle = 1390, kImageBands = 1391;
inline constexpr int kColourDifference = 1392, kRecordSheet = 1393, kLegend = 1747;
inline constexpr int kResultList = 1760, kStatistics = 1772;
inline constexpr int kQuantityFirst = 1007, kQuantityLast = 1018, kQuantityLampFirst = 1748;
inline constexpr int kStepMode = 1761, kAutoMode = 1762, kAutoWithStop = 1763, kAutoWithList = 1773;
inline constexpr int kModeLamps[4] = {1766, 1767, 1768, 1774};
inline constexpr int kDuplicateCheck = 1775, kDuplicateLamp = 1776, kCoatCheck = 1777, kCoatLamp = 1778;
inline constexpr int kTop = 1769, kPrev = 1764, kNext = 1765, kStart = 1770, kDataEdit = 1771;
inline constexpr int kImageBar = 1037, kAngleBar = 1038, kLimit = 1000;
}  // namespace check_id

class CDBCheck : public platform::ui::Dialog {
 public:
  CDBCheck();
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // What the unattended run of the opening left: the entries it deleted, -1 when a deletion
  // could not be written or no run took place.
  int unattended_result() const { return unattended_result_; }

 private:
  // The merge's filter (core::DBCheckAutoParams.automatic 1), run inside the opening: the
  // dialog shows the Duplicate Check and Auto with List lamps, deletes and logs the faulty
  // entries of the user database and closes.
  void RunUnattendedChecks();
  void OnPaint();
  void PaintAll();
  void PaintPanel(int id);
  void PaintLamps();
  void OnReturn();
  void OnQuantityButton(int id);
  void OnStepMode();
  void OnAutoMode();
  void OnAutoWithStop();
  void OnAutoWithList();
  void OnPrev();
  void OnNext();
  void OnTop();
  void OnStart();
  void OnDataEdit();
  void OnDuplicateCheck();
  void OnCoatCheck();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnKillFocusLimit();

  std::string limit_text_;
  int unattended_result_ = -1;
};

// Opens the check over the hits of DBHitTable; the caller's list rebuilds from DBHitTable
// afterwards, which a consistency check or "Auto with List" may have replaced.
int RunDatabaseCheck();

// The merge's filter: the check opened with core::DBCheckAutoParams.automatic 1 runs its
// unattended checks and closes itself. The entries deleted, or -1 as unattended_result().
int RunUnattendedDatabaseCheck();

}  // namespace gui::database
