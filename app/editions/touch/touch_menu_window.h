#pragma once
// COrbanthDlgZQ (dialog 221): the touch edition's main window, a full-screen 1280 x 768 menu
// frame. Its top band (120 pixels) shows the version, the work's name (areas 1 and 3), the
// guidance line of the calculation screens and seven screen tabs; below it one child page is
// visible at a time. It owns the one MainWindowCore of the edition: the pages ask its busy
// gate before they change the work tables, and its calculation controller runs the solid
// CCM of screen 2 on this window's poll timer (so a run goes on, and ends into its own work,
// whichever screen is shown).
//
// The first paint loads the working data (START picture, "DATA READING......", then
// "DATA READ COMPLETED!!") and moves to screen 1.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/editions/touch/hrw_dialog01.h"
#include "app/editions/touch/hrw_dialog02.h"
#include "app/editions/touch/hrw_dialog03.h"
#include "app/editions/touch/hrw_dialog04.h"
#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/hrw_dialog06.h"
#include "app/editions/touch/hrw_dialog07.h"
#include "app/editions/touch/touch_calc_hooks.h"
#include "app/editions/touch/touch_work_access.h"
#include "app/mainwindow/main_window_core.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace app::touch {

inline constexpr int kTouchMenuDialogId = 221;
inline constexpr std::uintptr_t kTouchPollTimer = 1;

class COrbanthDlgZQ : public platform::ui::Dialog, public TouchWorkAccess {
 public:
  explicit COrbanthDlgZQ(platform::ui::Window parent = {});
  ~COrbanthDlgZQ() override;
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The region's data text files, and the hit filters they give the database searches.
  void LoadRegionData();
  void OnPaint();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnTimer(std::uintptr_t id);
  void OnClose();
  // mode 0 shows `screen`, mode 1 the screen shown before.
  void ShowScreen(int screen, int mode);
  void SetGuidanceStep(int set, int step);
  int GuidanceSet() const { return guidance_set_; }
  int GuidanceStep() const { return guidance_step_; }
  void PaintMenuPanel();
  void PaintGuidanceBand(int set, int step);
  // The data load of the first paint.
  void LoadStartupData();
  // Keeps what the shown screen's fields hold; false when the user stays on screen three.
  bool LeaveScreen();
  // Screens 2 and 5 keep what their fields hold.
  void CommitScreenFields();
  // False when the user stays on screen three rather than drop its edits.
  bool MayLeaveJobScreen();
  // The manual button: the installation's manual page of the shown screen, opened with the
  // desktop's opener; a message where the page is not installed.
  void OpenManual();
  // Starts the program that shows a document; false when it could not be started. Tests put
  // a recorder in place of the desktop's opener.
  using DocumentOpener = std::function<bool(const std::filesystem::path&)>;
  void SetDocumentOpener(DocumentOpener opener) { open_document_ = std::move(opener); }

  // TouchWorkAccess
  bool MayAct() const override { return core_.MayAct(); }
  void LoadCurrentWork() override;
  void WorkChanged() override;
  // The reload around a run (screen two's CCM and the runs after it): the work's files, the
  // shown step and candidate, 1000 g for a work without a quantity, and the texture its runs
  // match.
  void LoadCurrentWorkState();

  MainWindowCore& Core() { return core_; }
  HRWDialog01& Screen1() { return page1_; }
  HRWDialog02& Screen2() { return page2_; }
  HRWDialog03& Screen3() { return page3_; }
  HRWDialog03B& Screen3B() { return page3b_; }
  HRWDialog04& Screen4() { return page4_; }
  HRWDialog06& Screen6() { return page6_; }
  HRWDialog07& Screen7() { return page7_; }
  HRWDialog05& Screen5() { return page5_; }

 private:
  std::array<platform::gfx::Image, 8> menu_;
  DocumentOpener open_document_;
  int guidance_set_ = 0, guidance_step_ = 0;
  bool renderer_ = false;  // the screens' ray-traced appearance picture, prepared at start-up
  TouchEditionHooks hooks_;
  MainWindowCore core_;
  HRWDialog01 page1_;
  HRWDialog02 page2_;
  HRWDialog03 page3_;
  HRWDialog03B page3b_;
  HRWDialog04 page4_;
  HRWDialog05 page5_;
  HRWDialog06 page6_;
  HRWDialog07 page7_;
  // The page of a screen, nullptr for a screen this window has no page for; screen 3 is the
  // job page of the work's cans.
  platform::ui::Dialog* Page(int screen);
  std::array<platform::ui::Dialog*, 8> AllPages();
};

void RunTouchWindow();

}  // namespace app::touch
