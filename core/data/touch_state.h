#pragma once
// The touch edition's globals. The touch menu window sets them when it opens (from the
// settings block of the drive and of the paint line's data folder) and its screens read them;
// every one lives on the user-interface thread.
//
// Other names met for the same words: TouchBitmapSet for TouchGeneration, PaintLineCode for
// PaintType (the touch menu window copies it into CurrentPaintSystem, the colorant line
// the workers and filters read), RheologyVariant for
// PaintTypeVariant, AreaIndex for Area, JobIdEnabled for WorkNameInTitle, TouchSettingsStatus
// for PaintDataSetStatus.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/work_tables.h"

namespace core {

// The title of every message box of the touch edition's screens.
inline constexpr std::string_view kTouchMessageTitle = "Tavrin";

// 0 the first-generation screen bitmaps ("HRW_"), 1 the second ("HRW2_"), which also has the
// manual button.
extern std::int16_t TouchGeneration;
// The screen shown (0 before the first, 1..7 afterwards) and the one shown before it.
extern std::int32_t CurrentScreen;
extern std::int32_t PreviousScreen;
// 0 until the start-up load of the touch menu window has run; never 0 again.
extern std::int32_t StartupLoaded;
// Paint line 0..8 (settings block +0x912) and area code (+0xCF1) of the installation.
extern std::int16_t PaintType;
extern std::uint8_t Area;
// 1 for areas 1 and 3: the band shows the work's name and screen 2 its job id.
extern std::int32_t WorkNameInTitle;
// The paint line's second-variant switch (settings block +0xA0A).
extern std::uint8_t PaintTypeVariant;
// -1 when the settings block of the paint line's data folder could not be read; the touch
// screens then load, paint and change no work.
extern std::int32_t PaintDataSetStatus;
// The car-maker list index the colour-management page last read from its box (0 the empty
// entry).
extern std::int32_t LastCarMakerSelection;
// The paint line's region in the data text files: 0, 1, or -1 for none.
extern std::int32_t RegionIndex;
// 0 flake-pattern images, non-zero rendered appearance panels. Screens that cycle it go
// 0 -> 1 -> 2; those that flip it use FlipRenderMode.
extern std::int32_t AppearanceRenderMode;
inline std::int32_t FlipRenderMode(std::int32_t mode) { return mode == 0 ? 1 : 0; }
// The job-history screen's words, kept past its closing: the job step of its first column
// (0..7), the last history step holding data (-1 none) and its view (0 appearance pairs,
// 1 sample images). Each opening sets them afresh.
extern std::int32_t FirstShownStep;
extern std::int32_t LastFilledStep;
extern std::int32_t HistoryViewMode;
// The two blink-state words of the touch screens' flashing buttons.
extern std::array<std::int32_t, 2> TouchBlinkState;

// Per work: 0 an ordinary job, 1 or 2 a job taken from the user database (screen 5 sets it);
// non-zero once a coat type was chosen on screen 1. Both go with the work's target data
// (core/data/records/target_files.h).
extern std::array<std::uint8_t, kWorkCount> WorkDbMode;
extern std::array<std::uint8_t, kWorkCount> WorkCoatTypeChosen;
// Per work: 1 once its formula came from the touch database search or the solid CCM.
extern std::array<std::uint8_t, kWorkCount> WorkFormulaOrigin;

// The data folder of each paint line of the touch edition, entry 0 the default (the
// command-file edition has its own, core/data/tables/paint_line.h).
inline constexpr int kPaintLines = 9;
extern const std::array<std::string_view, kPaintLines> TouchPaintLineFolders;

// The folder of the edition's pictures and tools.
inline constexpr std::string_view kTouchPictureFolder = "C:\\Corvane\\TL_HRW";

// The installation's manual of the touch edition: one page per screen, the page of the screen
// shown when the menu's manual button is touched.
inline constexpr std::string_view kTouchManualFolder = "C:\\Corvane\\SubApps\\Manual";
// "C:\Corvane\SubApps\Manual\screen<n>.html".
inline std::string TouchManualPage(int screen) {
  return std::string(kTouchManualFolder) + "\\screen" + std::to_string(screen) + ".html";
}

}  // namespace core

namespace core {

// The per-work person fields of the touch edition, in the target record's complex part:
// the person in charge (32 bytes, of which the target file keeps 16) and the three person
// texts ("name[originator]").
inline char* WorkPersonInCharge(int work) { return reinterpret_cast<char*>(WorkTable[work].ComplexBlock33592); }
inline char* WorkPersonText(int work, int k) { return WorkTable[work].ShortTexts[k]; }
// 1 when the work's result was taken with the paint line's rheology variant; held in memory.
extern std::array<std::int16_t, kWorkCount> WorkRheologyFlag;

}  // namespace core
