#pragma once
// CStartMenu2 (dialog 214): the window that edition 9 starts with. "Measure Mode" opens the
// appearance measurement window, "Painter Mode" the edition's main window; the menu shows the
// data folder and the primary-data folder of the settings, lets the user choose either by its
// marker file, and opens the data conversion. Closing it ends the program.

#include "platform/gfx/gdi.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kStartMenuId = 214;
inline constexpr int kStartMenuIcon = 239;
inline constexpr int kStartMenuBitmap = 217;
inline constexpr int kStartMenuEdition = 9;

namespace start_ids {
inline constexpr int kPainterMode = 1008;
inline constexpr int kMeasureMode = 1007;
inline constexpr int kDataConvert = 1011;
inline constexpr int kPrimaryFolderPanel = 2113;
inline constexpr int kChoosePrimaryFolder = 1010;
inline constexpr int kDataFolderPanel = 2112;
inline constexpr int kChooseDataFolder = 1009;
inline constexpr int kPicture = 1012;  // shows kStartMenuBitmap
}  // namespace start_ids

class CStartMenu2 : public platform::ui::Dialog {
 public:
  explicit CStartMenu2(platform::ui::Window parent = {});
  ~CStartMenu2() override;

  bool OnInitDialog() override;
  void OnMeasureMode();
  void OnPainterMode();
  void OnChooseDataFolder();
  void OnChoosePrimaryFolder();
  void OnDataConvert();
  void OnPaint();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int kind);
  void DrawDataFolderPanel();
  void DrawPrimaryFolderPanel();
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void DrawFolderPanel(int id, const char* label, const char* folder);
  // Hides the menu behind every window while `run` runs, then shows it again.
  template <typename F>
  void WhileHidden(F run);

  platform::gfx::Brush background_;
};

// Runs the start menu modally (the runner of edition 9).
void RunStartMenu();

}  // namespace app
