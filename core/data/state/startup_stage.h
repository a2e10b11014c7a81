#pragma once
// The start-up loader's stage words, which the standard and tablet main windows follow on
// their timer to draw the start-up panel.
//
// Words 0 to 5 are the stages in their loading order: 0 work data, 1 primary data, 2 the
// optical constants, 3 the gamut tables, 4 the database index and cost data, 5 the database
// master data. Each goes 0 (waiting), 1 (running), then 2 (done) or -2 (its load failed; the
// loader goes on with the next stage). Words 6 to 8 are unused and stay 0. Word 9 is the
// loader's own state: 2 once every stage has run, -1 when it was stopped before that.
// Written by the loader (release), read by the window's timer (acquire); the data tables
// belong to the loader until word 9 is no longer 0.

#include <atomic>
#include <cstdint>

namespace core {

inline constexpr int kStartupStageWords = 10;
inline constexpr int kStartupLoaderWord = 9;

inline constexpr std::int32_t kStageWaiting = 0;
inline constexpr std::int32_t kStageRunning = 1;
inline constexpr std::int32_t kStageDone = 2;
inline constexpr std::int32_t kStageFailed = -2;
inline constexpr std::int32_t kLoaderStopped = -1;  // word 9 only

extern std::atomic<std::int32_t> StartupStage[kStartupStageWords];

// The phase of the start-up panel's moving grey band, 0 to 300 in steps of 10; kept between
// drawings on the user-interface thread only.
extern std::int32_t StartupBandPhase;

}  // namespace core
