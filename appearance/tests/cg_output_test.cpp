/*
 * Checks the CG output from the dispatcher down to single bytes. Output puts an output type and a
 * model into the shared settings and calls WriteCgOutput, which chooses the writers; other tests
 * call one writer directly. The results are read back from the output folder and compared by size,
 * header fields and selected cells, along with the prompter's messages. The remaining tests cover
 * the spectral table of the in-plane model, the half-angle conversion, file names made from
 * material names, and writes that fail.
 */
#include "appearance/cg/cg_output.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <fstream>

#include "appearance/cg/brdf_chunk.h"
#include "appearance/cg/cg_grids.h"
#include "appearance/tests/cg_test_support.h"
#include "platform/crt/crt.h"

namespace {

using appearance_test::CgTest;

class CgOutputTest : public CgTest {
 protected:
  // The settings stay as set after the call, so a later direct call of a writer in the same test
  // runs under them.
  void Output(int type, int model, std::string_view name = "MTRL") {
    core::SettingsBlock.CgOutputTypeSetting = static_cast<std::int16_t>(type);
    core::SettingsBlock.BrdfResourceSetting = static_cast<std::int16_t>(model);
    appearance::WriteCgOutput(sample_, name);
  }
  // The error code makes a missing folder an empty list and not an exception, which the cases that
  // write nothing may rely on. Sorted because a directory is read in no fixed order.
  std::vector<std::string> BrdfFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Brdf(""), ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CgOutputTest, TypeAWritesTheGridTheSixBitmapsAndTheOffsetGrid) {
  platform::crt::CrtSrand(1);
  Output(0, 0);
  const auto g = Read(Brdf("MTRL.gbrdf"));
  // Four axis headers of 12 bytes, then 91 x 91 x 1 x 91 cells of three floats: 48 + 753571 x 12 =
  // 9042900.
  ASSERT_EQ(g.size(), 9042900u);
  const std::int32_t counts[4] = {91, 91, 1, 91};
  const float ends[4] = {90, 90, 0, 180};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Int32At(g, 12 * k), counts[k]);
    EXPECT_EQ(FloatAt(g, 12 * k + 4), 0.0f);
    EXPECT_EQ(FloatAt(g, 12 * k + 8), ends[k]);
  }
  // Light at 45, view at 30 in the plane of the light's mirror (15 aspecular): bright; at the
  // grazing view of 90 degrees the cosine takes it to (nearly) 0.
  const auto cell = [&](int a, int b, int c, int ch) { return FloatAt(g, 48 + 12 * (8281 * a + 91 * b + c) + 4 * ch); };
  EXPECT_GT(cell(45, 30, 0, 1), 10.0f);
  // Compared with the bright cell and not with 0, since the cosine of 90 degrees is not exactly 0
  // in floating point.
  EXPECT_LT(cell(45, 90, 0, 1), 1e-3f * cell(45, 30, 0, 1));

  const auto t = Read(Brdf("MTRL.gtbrdf"));
  // Two axis headers, 24 bytes, and 6 x 11 = 66 blocks of 196608 bytes.
  ASSERT_EQ(t.size(), 12976152u);
  EXPECT_EQ(Int32At(t, 0), 6);
  EXPECT_EQ(FloatAt(t, 8), 75.0f);
  EXPECT_EQ(Int32At(t, 12), 11);
  EXPECT_EQ(FloatAt(t, 16), -75.0f);
  for (int n = 1; n <= 6; ++n) EXPECT_TRUE(std::filesystem::exists(Brdf("MTRL_" + std::to_string(n) + ".bmp"))) << n;
  EXPECT_EQ(Messages(), std::vector<std::string>{"Output completed."});
}

// The in-plane model keeps a spectral table per group beside its colours: each band follows
// the rows' common level, so the table keeps the sample's spectral shape at every step.
TEST_F(CgOutputTest, InPlaneModelBuildsEachGroupsSpectralTable) {
  const appearance::IncidenceCgModel model(spectra_, 1);
  ASSERT_EQ(model.group_count(), 1);
  const appearance::IncidenceGroupSpectralTable& table = model.spectral_table(0);
  for (int step : {100, 110, 130}) {
    // Band 30 is the divisor below, so it has to be above zero first. Dividing by it cancels the
    // level, which changes from step to step, and leaves the spectral shape.
    ASSERT_GT(table[step][30], 0.0f) << step;
    for (int b : {0, 12, 25})
      EXPECT_NEAR(table[step][b] / table[step][30], spectra_[0][b] / spectra_[0][30], 1e-4) << step << " " << b;
  }
}

TEST_F(CgOutputTest, GridFilesHaveTheirExactSizesAndHeaders) {
  Output(1, 0);
  const auto n = Read(Brdf("MTRL.nbrdf"));
  // A DDS header of 128 bytes and 64 x 64 x 64 texels of four bytes: 128 + 1048576.
  ASSERT_EQ(n.size(), 1048704u);
  EXPECT_EQ(std::string(n.begin(), n.begin() + 4), "DDS ");
  const std::pair<std::size_t, std::uint32_t> dds[] = {
      {4, 124},         {8, 0x00801007},   {12, 64},          {16, 64},          {20, 0},           {24, 64},
      {28, 0},          {76, 32},          {80, 0x41},        {84, 0},           {88, 32},          {92, 0x00FF0000},
      {96, 0x0000FF00}, {100, 0x000000FF}, {104, 0xFF000000}, {108, 0x00001002}, {112, 0x00200000}, {116, 0}};
  for (const auto& [off, value] : dds) EXPECT_EQ(static_cast<std::uint32_t>(Int32At(n, off)), value) << off;
  // Every cell of the five-angle volume is valid; slice 0 (light at the horizon) is black.
  bool all_alpha = true, slice0_black = true;
  // The channel masks above put alpha in the highest byte, which is the fourth in the file. A
  // slice is 64 x 64 = 4096 texels.
  for (std::size_t p = 128; p < n.size(); p += 4) all_alpha = all_alpha && n[p + 3] == 255;
  for (std::size_t p = 128; p < 128 + 4 * 4096; p += 4) slice0_black = slice0_black && !n[p] && !n[p + 1] && !n[p + 2];
  EXPECT_TRUE(all_alpha);
  EXPECT_TRUE(slice0_black);

  Output(2, 0);
  const auto p = Read(Brdf("MTRL.pbrdf"));
  // A leading count, four axes of 12 bytes and 131072 cells of three floats: 4 + 48 + 1572864.
  ASSERT_EQ(p.size(), 1572916u);
  EXPECT_EQ(Int32At(p, 0), 3);
  EXPECT_EQ(Int32At(p, 4), 64);
  EXPECT_EQ(FloatAt(p, 12), 90.0f);
  EXPECT_EQ(Int32At(p, 28), 1);
  EXPECT_EQ(FloatAt(p, 48), 180.0f);

  appearance::WriteRbrdfFile(sample_, "MTRL");
  const auto r = Read(Brdf("MTRL.rbrdf"));
  // 180 header bytes, 61 x 61 x 61 cells of 6 bytes and two closing zero bytes: 180 + 1361886 + 2.
  // The headers give 60 steps, which makes 61 points.
  ASSERT_EQ(r.size(), 1362068u);
  EXPECT_STREQ(reinterpret_cast<const char*>(r.data()), "KVRRTT20130717");
  EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 64), "Corvane for RTT format Color ERDF");
  EXPECT_EQ(Int32At(r, 128), 3);
  EXPECT_EQ(Int32At(r, 132), 60);
  EXPECT_EQ(Int32At(r, 168), 60);
  EXPECT_EQ(FloatAt(r, 176), 180.0f);
  EXPECT_EQ(r[1362066], 0);
  EXPECT_EQ(r[1362067], 0);

  appearance::WriteBrdfFiveAngle(sample_, "MTRL");
  const auto b = Read(Brdf("MTRL.brdf"));
  ASSERT_EQ(b.size(), 719228u);
  const std::pair<std::size_t, const char*> tags[] = {{0, "OGMD"},   {8, "BRDF"},   {16, "TYPE"},  {28, "AXIS"},
                                                      {44, "CSTM"},  {180, "AXIS"}, {196, "ARNG"}, {212, "AXIS"},
                                                      {228, "CSTM"}, {340, "AXIS"}, {356, "ARNG"}, {372, "CVOF"}};
  for (const auto& [off, tag] : tags) EXPECT_EQ(std::string(b.begin() + off, b.begin() + off + 4), tag) << off;
  // Counts the bytes after the tag and this length, 719228 - 8. The CVOF length further down works
  // the same way: its data starts at 380, and 719228 - 380 = 718848.
  EXPECT_EQ(Int32At(b, 4), 719220);
  EXPECT_EQ(Int32At(b, 12), 719148);
  EXPECT_EQ(Int32At(b, 24), 300120821);
  // The half-angle axis is 32 floats from offset 52 up to the next AXIS at 180; 0 to 5 in half
  // steps fills entries 0 to 10.
  EXPECT_EQ(FloatAt(b, 52 + 4 * 11), 6.0f);  // after 0 .. 5 in half steps
  EXPECT_EQ(FloatAt(b, 52 + 4 * 31), 90.0f);
  EXPECT_EQ(FloatAt(b, 236 + 4 * 11), 76.0f);  // after 0 .. 50, 55 .. 75
  EXPECT_EQ(Int32At(b, 376), 718848);
  // The message is streamed only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(CgOutputTest, GlossVariantAddsItsTermToHalfAngleZeroOnly) {
  appearance::WriteBrdfFiveAngle(sample_, "PLAIN");
  // Set after PLAIN is written, so only the gloss writers and the later copies run with it; PLAIN2
  // still has to equal PLAIN, which shows that the five-angle writer does not use it.
  bands_[0] = 40.0f;  // (40 / 40)^2 x 0.05
  appearance::WriteBrdfGloss(sample_, "GLOSS");
  const auto plain = Read(Brdf("PLAIN.brdf")), gloss = Read(Brdf("GLOSS.brdf"));
  ASSERT_EQ(gloss.size(), plain.size());
  EXPECT_EQ(Int32At(gloss, 24), 301120821);
  // One half angle holds 1872 cells, 26 x 72, and there are 32 of them. Cells 0 and 1871 are the
  // ends of the first and take the term; 1872 opens the second and must not.
  for (std::size_t cell : {0u, 1871u, 1872u, 50000u}) {
    const std::size_t off = 380 + 12 * cell;
    const float added = FloatAt(gloss, off) - FloatAt(plain, off);
    EXPECT_NEAR(added, cell < 1872 ? 0.05f : 0.0f, 1e-6f) << cell;
  }
  // The later copies write exactly their originals' files.
  appearance::WriteBrdfFiveAngle2(sample_, "PLAIN2");
  appearance::WriteBrdfGloss2(sample_, "GLOSS2");
  appearance::WriteBrdfGloss3(sample_, "GLOSS3");
  // Compared inside EXPECT_TRUE, so a mismatch does not print two files of 719228 bytes.
  EXPECT_TRUE(Read(Brdf("PLAIN2.brdf")) == plain);
  EXPECT_TRUE(Read(Brdf("GLOSS2.brdf")) == gloss);
  EXPECT_TRUE(Read(Brdf("GLOSS3.brdf")) == gloss);
}

TEST(HalfDifferenceDirections, MirroredAboutTheHalfVector) {
  struct Case {
    float in[4];
    float out[4];
  };
  // With the half vector on the normal, a difference of 30 degrees puts the two directions 30
  // degrees to either side, at azimuths 0 and 180. With no difference either, both azimuths have
  // to come back as 0.
  const Case cases[] = {
      {{0, 0, 30, 0}, {30, 0, 30, 180}},
      {{0, 40, 0, 70}, {0, 0, 0, 0}},  // both along the normal, whatever the azimuths
  };
  for (const Case& c : cases) {
    float d[4];
    appearance::HalfDifferenceToDirections(c.in, d);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(d[k], c.out[k], 1e-3f) << c.in[1] << " " << k;
  }
}

TEST_F(CgOutputTest, DispatchChoosesWritersByOutputTypeAndModel) {
  struct Case {
    int type, model;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {1, 3, {"M.nbrdf", "M.nbrdf_l"}},  // the spectral model falls back to five angles
      {1, 7, {"M.nbrdf_l"}},             // no model: the texture file alone
      {0, -1, {}},
      {0, 4, {}},
      {6, 0, {}},
      {2, 1, {"M.pbrdf"}},
      {2, 2, {"M.pbrdf"}},
      {1, 2, {"M.nbrdf", "M.nbrdf_l"}},
  };
  for (const Case& c : cases) {
    // Emptied before each case, or the files of the case before would be listed too.
    std::filesystem::remove_all(Brdf(""));
    Output(c.type, c.model, "M");
    EXPECT_EQ(BrdfFiles(), c.files) << c.type << "/" << c.model;
  }
  EXPECT_TRUE(Messages().empty());

  // The five-angle .nbrdf of model 3 is the one of model 0.
  Output(1, 3, "A");
  Output(1, 0, "B");
  EXPECT_EQ(Read(Brdf("A.nbrdf")), Read(Brdf("B.nbrdf")));
}

TEST_F(CgOutputTest, AWorkWithoutANameExportsAsKvrMtrl) {
  core::CurrentWork = 0;
  // An empty name in the current work makes the export fall back to KVR_MTRL.
  core::WorkTable[0].Name[0] = '\0';
  core::SettingsBlock.CgOutputTypeSetting = 2;
  core::SettingsBlock.BrdfResourceSetting = 0;
  appearance::ExportCgMaterial(sample_);
  EXPECT_EQ(Read(Brdf("KVR_MTRL.pbrdf")).size(), 1572916u);
}

TEST_F(CgOutputTest, MaterialNamesBecomeFileNamesInsideTheOutputFolder) {
  struct Case {
    const char* material;
    const char* file;
  };
  // Nothing of the output may appear beside the output folder.
  const std::filesystem::path outside = Brdf("").parent_path();
  // Goes into subfolders too, so a name such as RED 1/2 taken as a path would show up.
  auto listing = [](const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const Case& c : {Case{"RED 1/2", "RED 1_2.nbrdf_l"}, Case{"..\\up", "_._up.nbrdf_l"},
                        Case{"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h.nbrdf_l"}, Case{"Pearl 3", "Pearl 3.nbrdf_l"}}) {
    std::filesystem::remove_all(Brdf(""));
    // The folder has to exist before the first listing, or its creation could count as a change.
    std::filesystem::create_directories(Brdf(""));
    const auto before = listing(outside);
    // Type 1 with model 7 writes the texture file alone, so one name is expected per material.
    Output(1, 7, c.material);
    EXPECT_EQ(BrdfFiles(), std::vector<std::string>{c.file}) << c.material;
    auto after = listing(outside);
    std::erase(after, (Brdf("") / c.file).string());
    EXPECT_EQ(after, before) << c.material;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CgOutputTest, UnopenableFolderFailsBothTypeBFilesWithTheirMessages) {
  std::filesystem::create_directories(Brdf("").parent_path().parent_path());
  // An ordinary file where a folder is needed makes both opens fail. Two messages are expected, so
  // the first failure must not keep the second file from being tried.
  std::ofstream(Brdf("").parent_path()) << "not a folder";
  Output(1, 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Can not Open BRDF File.", "Can not Open BRDF_L File."}));
}

TEST_F(CgOutputTest, AShortWriteFailsAndLeavesTheOldFileWhole) {
  Output(2, 0);
  const auto before = Read(Brdf("MTRL.pbrdf"));
  ASSERT_EQ(before.size(), 1572916u);
  // If the spectra were the same, a file wrongly replaced would still equal the old one.
  spectra_[0][0] = 0.5;  // a different grid
  // A file size limit below the grid: the kernel stops the write part-way.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
  // export can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 1048576 bytes, below the 1572916 of the grid. Only the soft limit is lowered, so it can be
  // raised again without privileges.
  small.rlim_cur = 1 << 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Output(2, 0);
  // Put back before the checks, since the limit holds for any file this process writes.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Can not write BRDF File."});
  EXPECT_EQ(Read(Brdf("MTRL.pbrdf")), before);
  EXPECT_FALSE(std::filesystem::exists(Brdf("MTRL.pbrdf.part")));
}

TEST_F(CgOutputTest, TextureFileOfZeroTexturesIsOneGaussianRow) {
  appearance::WriteNbrdfLFile(sample_, "T");
  const auto f = Read(Brdf("T.nbrdf_l"));
  // 128 header bytes and 32 rows of 2048 floats: 128 + 32 x 8192.
  ASSERT_EQ(f.size(), 262272u);
  EXPECT_EQ(Int32At(f, 8), 0x0000100F);
  EXPECT_EQ(Int32At(f, 16), 2048);
  EXPECT_EQ(Int32At(f, 84), 114);
  // Si and Sa raised to 0.1: sigma 0.3, amplitude 4.0; row 0 is (g - mean) x 4.
  double mean = 0;
  for (int c = 0; c < 2048; ++c) mean += std::exp(-(c / 2048.0) * (c / 2048.0) / 0.09);
  mean /= 2048;
  for (int c : {0, 500, 2047}) {
    const double x = c / 2048.0;
    EXPECT_NEAR(FloatAt(f, 128 + 4 * c), (std::exp(-x * x / 0.09) - mean) * 4.0, 1e-5) << c;
  }
  // With the mean taken off, the row has to average to zero.
  double row0_sum = 0;
  for (int c = 0; c < 2048; ++c) row0_sum += FloatAt(f, 128 + 4 * c);
  EXPECT_NEAR(row0_sum / 2048, 0.0, 1e-5);
  // The second row starts 8192 bytes after the first. Its factor is about 1e-220, far below the
  // smallest float, so it is stored as 0.
  EXPECT_NEAR(FloatAt(f, 128 + 8192 + 4 * 0), 0.0f, 1e-30f);  // E = exp(-506.25)
}

}  // namespace
