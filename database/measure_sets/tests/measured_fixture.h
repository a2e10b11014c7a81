/*
 * Puts the measured-list globals into a known start state before a test and writes a measure-data
 * set with matching pictures for it to work on. MakeSet packs the output of Record back to back
 * into one file and saves a picture per record through Picture. Stored and PictureWidth read the
 * files again, so a test can compare what is on disk with what Record(i) yields. Paths go through
 * Host before the fixture's own file calls, and SetUp has to run before the helpers because it
 * creates the folder and names the set.
 */
#pragma once
// A measure-data set of n records beside its images, in a private drive root, for the
// measured-data list tests.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace database::testing {

namespace codec = core::measure_codec;

class MeasuredSetTest : public core::testing::DataFolderTest {
 protected:
  static constexpr const char* kSet = "C:\\m\\Lot.mdat";

  // These globals outlive a single test, so they are reset here to keep results independent of the
  // test order. The base SetUp comes first.
  void SetUp() override {
    DataFolderTest::SetUp();
    // Both counts match the six geometries that Record fills.
    core::MeasureConditions.GeometryCount = 6;
    core::MeasureConditions.MeasuredGeometryCount = 6;
    core::MeasureConditions.MeasureType = 1;
    const float angles[6] = {-15, 15, 25, 45, 75, 110};
    std::copy(std::begin(angles), std::end(angles), core::MeasureConditions.AspecularAngles);
    platform::text::CopyToField(kSet, core::SettingsBlock.MeasureDataSetPath);
    core::ClearMeasurementResult();
    core::ClearMeasurementAreas();
    core::ClearMarks(core::MeasureSetMarks);
    core::MeasureListScrollMode = 1;
    core::MeasureListTop = 0;
    core::MeasureListSelectMode = 0;
    core::MeasureListAnchor = -1;
    core::MeasureListLoaded = -1;
    core::MeasureDataSetRecordCount = 0;
    core::CurrentWork = 0;
    platform::text::CopyToField("WORK-A", core::WorkTable[0].Name);
    std::filesystem::create_directories(Host("C:\\m"));
  }

  // Record i's fields: ID "S%02d" (from 1), spectra that identify it, its texture values.
  static codec::MeasureSetRecord Record(int i) {
    // Single values repeat between records, so compare whole spectra. Record 2 at g = 1, b = 0
    // holds 0.1 + 0.02 + 0.031 = 0.151, and its texture value 3 is 2.75.
    codec::MeasureSetRecord r{};
    r.id = platform::text::Format("S%02d", i + 1);
    r.comment = platform::text::Format("comment %d", i + 1);
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 31; ++b)
        r.spectra[g][b] = 0.1f + 0.01f * static_cast<float>(i) + 0.001f * static_cast<float>(g * 31 + b);
    for (int k = 0; k < 10; ++k) r.texture[k] = static_cast<float>(i) + 0.25f * static_cast<float>(k);
    r.instrument = 7;
    return r;
  }
  // A set of n records; each record has a "_M" image whose width is its index + 1.
  void MakeSet(int n) {
    // Record i starts at byte i * kSize, with no header before record 0.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n) * codec::set::kSize);
    for (int i = 0; i < n; ++i) {
      codec::Pack(Record(i),
                  std::span(bytes).subspan(static_cast<std::size_t>(i) * codec::set::kSize, codec::set::kSize));
      Picture(ImagePath(i, 1), i + 1);
    }
    Put(kSet, bytes);
  }
  static std::string ImagePath(int record, int view) {
    return core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, record, 0, 0, view);
  }
  static void Picture(const std::string& path, int width) {
    std::filesystem::create_directories(Host(path).parent_path());
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
    // calling test.
    ASSERT_TRUE(platform::gfx::Image::Create(width, 3).Save(Host(path)));
  }
  // The width of a picture, 0 when there is none.
  static int PictureWidth(const std::string& path) {
    platform::gfx::Image image;
    return image.Load(Host(path)) ? image.Width() : 0;
  }
  static codec::MeasureSetRecord Stored(int i) {
    const auto bytes = Bytes(kSet);
    codec::MeasureSetRecord r{};
    // A file too short for the whole record i gives a zeroed record; i = 2 needs 3 * kSize bytes.
    if (bytes.size() < static_cast<std::size_t>(i + 1) * codec::set::kSize) return r;
    codec::Unpack(std::span(bytes).subspan(static_cast<std::size_t>(i) * codec::set::kSize, codec::set::kSize), r);
    return r;
  }
  // A result of 0 stands for an empty file as well as for one whose size cannot be had.
  static std::uint64_t SizeOf(const std::string& path) { return platform::fs::FileSize(path).value_or(0); }
};

}  // namespace database::testing
