// The rows' WH and BK buttons: the row's own fields go to the measurement window and come
// back on OK, nothing else of the record moves.

#include "gui/primarydata/panel_measurement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/data/records/appearance_export.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/vexa_measure_dialog.h"
#include "gui/primarydata/editor_core.h"
#include "gui/primarydata/primary_data_dialog.h"
#include "gui/primarydata/record_fields.h"
#include "gui/primarydata/tests/primary_folder_fixture.h"
#include "platform/bytes/bytes.h"
#include "platform/testkit/driver.h"

namespace gui::primarydata {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

// Each test drives the whole editor modally: Click presses the real row button, and the scripted
// window lambda runs in place of the measurement dialog. Inside that lambda
// core::MeasurementResult holds what the editor handed over, and whatever the lambda writes there
// counts as the measurement. After Click returns, the tests read the record buffers directly.
class PanelMeasurementTest : public testing::PrimaryFolderTest {
 protected:
  // Runs the editor, shows `kind` (and `mode`), and clicks `button` once; the measurement
  // window (`dialog`) is answered by `window`.
  void Click(int kind, int mode, int button, std::function<int()> window, std::function<void()> before = {},
             int dialog = measurement::kMeasureDialogId) {
    testkit::Prompts prompts;
    testkit::ModalAnswers answers;
    // The answer has to be registered before the editor runs, because the button opens its window
    // inside RunModal.
    answers.Answer(dialog, std::move(window));
    CZQBasedataDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(kKindButton0 + kind);
      // Any nonzero mode clicks the same button, the second one; 0 leaves the mode the editor
      // opened with.
      if (mode) d.Click(kModeButton0 + 1);
      // Runs with the editor open and the row's kind on show, so seeded bytes are in the buffers
      // when the button is pressed.
      if (before) before();
      d.Click(button);
      d.Click(ui::IDCANCEL);
    });
  }
  // Reads one double of a spectrum block laid out as 31 bands per geometry: geometry 4, band 0
  // lies 4 * 31 * 8 = 992 bytes past the offset.
  static double Spectrum(int kind, RecordPart part, std::uint32_t offset, int g, int b) {
    return ByteReader(RecordPartBytes(kind, part)).F64(offset + static_cast<std::uint32_t>(g * 31 + b) * 8);
  }
};

TEST_F(PanelMeasurementTest, FlopControlC07OverBlackTakesBackOnlyItsFields) {
  // A block takes 10 geometries * 31 bands * 8 bytes = 2480 bytes, and C07 has index 6, so its
  // block starts at 17432 + 14880 = 32312.
  constexpr std::uint32_t kC07Black = 17432 + 6 * 2480;
  // That is byte 688; the white side of the same row lies 448 bytes earlier, at 240.
  constexpr std::uint32_t kTexBlackC07 = 7 * 64 + 6 * 40;  // texture group of C01..C07, black side
  auto prepare = [] {
    ByteWriter main(RecordPartBytes(3, RecordPart::kMain));
    // Band 0 of geometry g gets 0.1 * (g + 1), so a mixed-up geometry shows: 0.2 belongs to
    // geometry 1 and 0.8 to geometry 7.
    for (int g = 0; g < 10; ++g) main.F64(kC07Black + static_cast<std::uint32_t>(g * 31) * 8, 0.1 * (g + 1));
    ByteWriter tex(core::PrimaryRecordBuffers.ff.ImgE);
    tex.F32(kTexBlackC07 + 4, 7.0f);  // stored position 1 is Sa15
    tex.F32(6 * 40 + 4, 9.0f);        // the white side of C07
  };
  core::MeasurementResultRecord seen{};
  Click(
      3, 0, 1217,
      [&] {
        // The copy must come first: it keeps what the editor handed over before the lines below
        // replace it with measured values.
        seen = core::MeasurementResult;
        core::MeasurementResult.Spectra[0][0] = 0.55;
        core::MeasurementResult.Spectra[4][0] = 0.45;
        core::MeasurementResult.TextureValues[core::kTextureSa15] = 3.0f;
        return ui::IDOK;
      },
      prepare);
  EXPECT_EQ(seen.ViewerArgs[0], 4) << "black";
  EXPECT_EQ(seen.ViewerArgs[2], 3);
  EXPECT_EQ(seen.ViewerArgs[3], 16) << "the row word of C07";
  EXPECT_DOUBLE_EQ(seen.Spectra[1][0], 0.2);
  EXPECT_EQ(seen.TextureValues[core::kTextureSa15], 7.0f) << "texture in the order the window reads it";

  EXPECT_DOUBLE_EQ(Spectrum(3, RecordPart::kMain, kC07Black, 0, 0), 0.55);
  EXPECT_DOUBLE_EQ(Spectrum(3, RecordPart::kMain, kC07Black, 4, 0), 0.45);
  EXPECT_DOUBLE_EQ(Spectrum(3, RecordPart::kMain, kC07Black, 7, 0), 0.8) << "beyond the geometry count";
  ByteReader tex(core::PrimaryRecordBuffers.ff.ImgE);
  EXPECT_EQ(tex.F32(kTexBlackC07 + 4), 3.0f);
  EXPECT_EQ(tex.F32(6 * 40 + 4), 9.0f) << "the white side stays";
}

TEST_F(PanelMeasurementTest, CancelChangesNothing) {
  // The snapshot is taken in the step just before the button, so changes made by opening the
  // editor or choosing the kind do not count.
  auto before = std::make_unique<core::PrimaryRecordBuffersRecord>();
  Click(
      1, 0, 1145,
      [] {
        core::MeasurementResult.Spectra[0][0] = 0.9;
        return ui::IDCANCEL;
      },
      [&] { *before = core::PrimaryRecordBuffers; });
  EXPECT_EQ(std::memcmp(before.get(), &core::PrimaryRecordBuffers, sizeof *before), 0);
}

TEST_F(PanelMeasurementTest, PearlC02UsesTheSecondImageRecords) {
  constexpr std::uint32_t kRow1Grid = 1 * 1568;  // white half, row 1 of three
  core::MeasurementResultRecord seen{};
  Click(
      2, 0, 1206,
      [&] {
        seen = core::MeasurementResult;
        // The first grid index is the level and matches the index of the image record: level 2
        // must land in ImgA[2].
        core::MeasurementResult.Grids[2][0][0][0] = 4.0f;
        return ui::IDOK;
      },
      [] {
        ByteWriter(core::PrimaryRecordBuffers.ep.ImgA[1]).F32(kRow1Grid, 2.5f);
        // The same offset in the first image records gets a different value, so reading 8.0
        // instead of 2.5 would reveal the wrong set.
        ByteWriter(core::PrimaryRecordBuffers.ep.Img[1]).F32(kRow1Grid, 8.0f);
      });
  EXPECT_EQ(seen.Grids[1][0][0][0], 2.5f);
  EXPECT_EQ(ByteReader(core::PrimaryRecordBuffers.ep.ImgA[2]).F32(kRow1Grid), 4.0f);
  EXPECT_EQ(ByteReader(core::PrimaryRecordBuffers.ep.Img[2]).F32(kRow1Grid), 0.0f) << "level 2 stays";
  EXPECT_EQ(ByteReader(core::PrimaryRecordBuffers.ep.Img[1]).F32(kRow1Grid), 8.0f);
}

TEST_F(PanelMeasurementTest, AbsorptionEbRowsMeasureOnlyForSolidPanels) {
  int opened = 0;
  // Both Click calls take a copy of this lambda, but it captures by reference, so the openings add
  // up in one counter.
  auto window = [&] {
    ++opened;
    core::MeasurementResult.Spectra[0][0] = 0.3;
    return ui::IDOK;
  };
  Click(0, 0, 1175, window);
  EXPECT_EQ(Spectrum(0, RecordPart::kMix, 0, 0, 0), 0.0) << "mode 0: the window opens, no field changes";
  Click(0, 1, 1175, window);
  EXPECT_EQ(Spectrum(0, RecordPart::kMix, 0, 0, 0), 0.3);
  EXPECT_EQ(opened, 2);
}

// With the image-based instrument, the absorption EB rows of the ordinary panels (which hold
// no field) still go through its window; those of the solid panels measure in the plain one.
TEST_F(PanelMeasurementTest, AbsorptionEbRowsTakeTheVexaWindowOnlyOnOrdinaryPanels) {
  // Chooses the image-based instrument for both clicks; the value is global, so the test puts it
  // back to 0 at its end.
  core::DeltaEVariant = 20;
  int vexa = 0, plain = 0;
  // Each click answers a different dialog id, so the two counters tell which window the button
  // opened.
  Click(
      0, 0, 1175, [&] { return ++vexa, ui::IDCANCEL; }, {}, measurement::kVexaDialogId);
  Click(0, 1, 1175, [&] { return ++plain, ui::IDCANCEL; });
  EXPECT_EQ(vexa, 1);
  EXPECT_EQ(plain, 1);
  core::DeltaEVariant = 0;
}

TEST_F(PanelMeasurementTest, VexaWindowShowsTheRowsMeasurementAndNoStaleRecord) {
  core::DeltaEVariant = 20;
  // The Vexa file of metallic row "1" holds colorant 0 over white only: BK lies beyond its end.
  Zeros(core::VexaPrimaryPath(1, "1"), core::kVexaPrimaryRecordSize, 1);
  constexpr std::uint32_t kLevel1Black = 7512;
  // The starting values of shown and comment would fail the expectations below, so those also
  // prove that the window was reached.
  float stale = 0, shown = 0;
  char comment = 'x';
  Click(
      1, 0, 1146,
      [&] {
        stale = ByteReader(core::VexaPrimaryRecord).F32(core::vexa::kLImage);
        shown = core::AppearanceExportRecord.Reflectance[0][0];
        comment = core::AppearanceExportRecord.Comment[0];
        return ui::IDCANCEL;
      },
      [] {
        ByteWriter main(RecordPartBytes(1, RecordPart::kMain));
        for (int g = 0; g < 5; ++g) main.F64(kLevel1Black + static_cast<std::uint32_t>(g * 31) * 8, 0.3);
        // Seeded after the editor has opened, so only the button press itself can clear it.
        ByteWriter(core::VexaPrimaryRecord).F32(core::vexa::kLImage, 55.0f);  // another row's picture
        core::AppearanceExportRecord.Comment[0] = 'x';
      },
      measurement::kVexaDialogId);
  EXPECT_EQ(stale, 0.0f) << "a record beyond the file reads as zeros, not as the last one";
  EXPECT_FLOAT_EQ(shown, 0.3f) << "the export block is built from the row handed over";
  EXPECT_EQ(comment, '\0');
  core::DeltaEVariant = 0;
}

}  // namespace
}  // namespace gui::primarydata
