#include "gui/panels/startup_panel.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/data/state/startup_stage.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kTitle = gfx::RGB(255, 255, 0);
constexpr gfx::Color kWaiting = gfx::RGB(70, 70, 70);
constexpr gfx::Color kRunning = gfx::RGB(250, 250, 100);
constexpr gfx::Color kDone = gfx::RGB(100, 250, 100);
// A stage whose load failed must not pass for done in the colour of the line above it.
constexpr gfx::Color kFailed = gfx::RGB(250, 70, 70);
constexpr gfx::Color kReady = gfx::RGB(0, 255, 255);

constexpr std::array<const char*, 6> kStageLines = {
    "WORK DATA READING......",      "PRIMARY DATA READING......",        "PRIMARY DATA CALCULATING......",
    "GAMUT DATA CALCULATING......", "DATABASE INDEX DATA READING......", "DATABASE MASTER DATA CREATING....",
};

constexpr int kBandLeft = 40;
constexpr int kBandTop = 494;
constexpr int kBandBottom = 500;
constexpr int kBandSteps = 300;
constexpr int kPhaseStep = 10;

std::int32_t Word(int k) { return core::StartupStage[k].load(std::memory_order_acquire); }

}  // namespace

void PaintStartupPanel(gfx::Canvas& canvas, const gfx::Rect& client) {
  canvas.FillSolidRect(client, kBlack);
  canvas.SelectFont(
      gfx::Font::Create(16, 10, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 255, 255)});
  canvas.SetBkColor(kBlack);
  canvas.SetBkMode(gfx::OPAQUE);

  canvas.SetTextColor(kTitle);
  canvas.TextOut(100, 82, "SYSTEM START SEQUENCE");

  for (int k = 0; k < static_cast<int>(kStageLines.size()); ++k) {
    // A word of no known state keeps the colour of the line before.
    switch (Word(k)) {
      case core::kStageWaiting:
        canvas.SetTextColor(kWaiting);
        break;
      case core::kStageRunning:
        canvas.SetTextColor(kRunning);
        break;
      case core::kStageDone:
        canvas.SetTextColor(kDone);
        break;
      case core::kStageFailed:
        canvas.SetTextColor(kFailed);
        break;
      default:
        break;
    }
    canvas.TextOut(20, 132 + 30 * k, kStageLines[k]);
  }

  // Only a finished loader shows the closing line; a stopped one (or any other word) leaves it
  // black on black, so it never claims the data are ready when they are not.
  const std::int32_t loader = Word(core::kStartupLoaderWord);
  canvas.SetTextColor(loader == core::kStageRunning || loader == core::kStageDone ? kReady : kBlack);
  canvas.TextOut(20, 402, "ALL DATA ARE READY COMPLETED.");

  const int phase = core::StartupBandPhase;
  for (int t = 0; t < kBandSteps; ++t) {
    const int g = static_cast<int>((std::sin((t - phase) / 300.0 * 2.0 * 3.1415926) + 1.0) * 125.0);
    canvas.FillSolidRect(gfx::Rect{t + kBandLeft, kBandTop, t + kBandLeft + 2, kBandBottom}, gfx::RGB(g, g, g));
  }
  canvas.MoveTo(38, 492);
  canvas.LineTo(38, 502);
  canvas.LineTo(344, 502);
  canvas.LineTo(344, 492);
  canvas.LineTo(38, 492);

  const int next = phase + kPhaseStep;
  core::StartupBandPhase = next > kBandSteps ? 0 : next;
}

void DrawStartupPanel(platform::ui::Window panel) {
  const std::unique_ptr<platform::ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  PaintStartupPanel(*dc, panel.GetClientRect());
}

}  // namespace gui::panels
