/*
 * Runs the CG export writers on the fixture's sample and checks what they leave behind: sizes,
 * offsets and text of the files, progress positions, prompter messages and the arguments given to
 * outside tools. Where a writer starts a program, a stub is copied to that program's path; its
 * exit code comes from an .exit file beside it and its arguments come back in an .args file. The
 * writers read shared settings, work table and texture values, so a test fills these before the
 * call, and the spectral and OPTIS writers also need HandOverCgSample first.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <mutex>
#include <sstream>

#include "appearance/cg/converter.h"
#include "appearance/cg/layered_material.h"
#include "appearance/cg/spectral_export.h"
#include "appearance/cg/texture_exports.h"
#include "appearance/tests/cg_test_support.h"
#include "core/data/global_objects.h"
#include "core/data/state/export_progress.h"
#include "core/data/texture_values.h"
#include "platform/crt/crt.h"
#include "platform/gfx/bmp_codec.h"
#include "platform/process/process.h"
#include "platform/text/text.h"

namespace {

using appearance_test::CgTest;

// Splits at line feeds alone, so the carriage return of a CR LF file stays on its line and the
// expected strings below carry it. A file that cannot be opened gives an empty list, which lets a
// caller poll for one that has yet to appear.
std::vector<std::string> Lines(const std::filesystem::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(CgTest, SpectralFileIsWrittenWholeAndItsProgressEndsOnlyAtTheClose) {
  std::vector<int> positions;
  appearance::HandOverCgSample(sample_, "SPTR");
  ASSERT_EQ(appearance::WritePsbrdfFile([&](int p) { positions.push_back(p); }), 1);
  EXPECT_EQ(std::filesystem::file_size(Brdf("SPTR.psbrdf")), appearance::kPsbrdfFileSize);
  // 0 at the start, one position a block, 333 after the last spectral row, 999 after the
  // last colour row, then 1000.
  ASSERT_EQ(positions.size(), 2u + appearance::kSpectralBlocks);
  EXPECT_EQ(positions.front(), 0);
  // Index 1 + 1 + 8281 - 1 = 8282 skips the opening 0 and one block ahead of the rows, and lands
  // on the last of the 91 x 91 = 8281 spectral rows.
  EXPECT_EQ(positions[1 + 1 + 8281 - 1], 333);
  EXPECT_EQ(positions[positions.size() - 2], 999);
  EXPECT_EQ(positions.back(), 1000);
  // Covers entries 0 to 8282, the climb from 0 to 333.
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.begin() + 1 + 8282));

  // The first spectral row (light at the horizon) is zero, the XYZ rows start where they should.
  std::ifstream f(Brdf("SPTR.psbrdf"), std::ios::binary);
  // A header of 52 bytes and one row of 22444 bytes, that is 5611 floats.
  std::vector<char> head(52 + 22444);
  f.read(head.data(), static_cast<std::streamsize>(head.size()));
  std::int32_t three, phi_steps;
  std::memcpy(&three, head.data(), 4);
  std::memcpy(&phi_steps, head.data() + 40, 4);
  EXPECT_EQ(three, 3);
  EXPECT_EQ(phi_steps, 180);
  EXPECT_TRUE(std::all_of(head.begin() + 52, head.end(), [](char c) { return c == 0; }));
}

// The nameless run goes first, so its 0 is read before the named export has driven the shared
// position to 1000.
TEST_F(CgTest, SpectralExportThroughTheDefaultRunnerAndANamelessOne) {
  appearance::CgProgressRunners().Reset();
  // The sbrdf worker under an empty name: nothing written, the position stays at 0.
  appearance::RunSbrdfExport(sample_, "");
  EXPECT_EQ(core::ExportProgressPosition.load(), 0);
  EXPECT_FALSE(std::filesystem::exists(Brdf(".sbrdf")));
  appearance::RunSbrdfExport(sample_, "S");
  EXPECT_EQ(core::ExportProgressPosition.load(), 1000);
  EXPECT_EQ(std::filesystem::file_size(Brdf("S.sbrdf")), appearance::kSbrdfFileSize);
  std::filesystem::remove(Brdf("S.sbrdf"));
}

// Linear between flop 3 and 6 and held at the end values outside: 4.5 is halfway, so 1 + 0.5 x
// (3.14159 - 1) = 2.070795, while 2.9 stays at 1 and 7 at 3.14159.
TEST(AxfFlopFactor, RunsFromOneToPi) {
  const std::pair<double, float> cases[] = {
      {2.9, 1.0f}, {3.0, 1.0f}, {4.5, 2.070795f}, {6.0, 3.14159f}, {7.0, 3.14159f}};
  for (const auto& [flop, factor] : cases) EXPECT_NEAR(appearance::AxfFlopFactor(flop), factor, 1e-6f) << flop;
}

// Puts the stub where the export looks for its converter. A test picks the status with ExitWith,
// runs the writer, then reads Arguments and the prompter's messages.
class ConverterTest : public CgTest {
 protected:
  void SetUp() override {
    CgTest::SetUp();
    core::DataFolder = "C:\\Corvane\\Data";
    program_ = appearance::ConverterProgram();
    std::filesystem::create_directories(program_.parent_path());
    // With its default options copy_file throws when the target exists, so the program's folder
    // has to start without a converter in each test.
    std::filesystem::copy_file(CG_STUB_TOOL, program_);
  }
  // The temporary stream closes at the end of the statement, so the code is on disk before the
  // converter starts. The file stays until the next call replaces it.
  void ExitWith(int code) { std::ofstream(program_.string() + ".exit") << code; }
  std::vector<std::string> Arguments() const { return Lines(program_.string() + ".args"); }
  std::filesystem::path program_;
};

TEST_F(ConverterTest, CarPaintInputOfThreeGeometriesAndTheConverterArguments) {
  // A zero pair in slot 3 ends the list of geometries there, which leaves three.
  core::SettingsBlock.WorkingGeometry.IncidenceTheta[3] = 0;
  core::SettingsBlock.WorkingGeometry.DetectionTheta[3] = 0;
  // Ten different values, so that a number found in the file names its source: the 1.5 expected at
  // offsets 44 and 48 is entry 1.
  for (int k = 0; k < 10; ++k) texture_[k] = 0.5f + k;
  ExitWith(1);
  appearance::WriteAxfCarPaint(sample_, "CAR");
  const std::string input = platform::fs::HostPath("C:\\Corvane\\Data\\BRDF\\Input.dat").string();
  const auto f = Read(input);
  // 56 bytes ahead of the records and three records of 20 bytes: 56 + 3 x 20 = 116. A record is
  // five floats, the two elevations and then three colour values with Y in the middle, so record 2
  // starts at 56 + 40.
  ASSERT_EQ(f.size(), 116u);
  EXPECT_EQ(Int32At(f, 52), 3);
  EXPECT_EQ(FloatAt(f, 0), 0.5f);
  EXPECT_EQ(FloatAt(f, 36), 9.5f);
  EXPECT_EQ(FloatAt(f, 44), 1.5f);
  EXPECT_EQ(FloatAt(f, 48), 1.5f);
  EXPECT_EQ(FloatAt(f, 56), -45.0f);  // record 0: illumination and detection elevation
  EXPECT_EQ(FloatAt(f, 60), 30.0f);
  EXPECT_EQ(FloatAt(f, 56 + 40 + 4), 0.0f);  // record 2's detection
  EXPECT_GT(FloatAt(f, 56 + 12), 1.0f);      // Y of row 0
  EXPECT_EQ(Arguments(),
            (std::vector<std::string>{"0", input, platform::fs::HostPath("C:\\Corvane\\BRDF\\CAR.axf").string()}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"NG. arguments for Quorvex invalid."});
}

TEST_F(ConverterTest, ExitCodesAndMissingGeometry) {
  const std::pair<int, const char*> codes[] = {{0, "Quorvex Completed."}, {7, "NG. unknown error."}};
  for (const auto& [code, text] : codes) {
    // Messages pile up in the prompter; without the clear, the second code would also see the text
    // of the first.
    prompter_->Clear();
    ExitWith(code);
    appearance::WriteAxfCarPaint(sample_, "");
    EXPECT_EQ(Messages(), std::vector<std::string>{text}) << code;
  }
  // Without a name the output path is the fixed Output.axf.
  EXPECT_EQ(Arguments().back(), platform::fs::HostPath("C:\\Corvane\\BRDF\\Output.axf").string());

  // A converter that ended without a status to read back (ended children reaped at once) is
  // not reported as one that failed.
  prompter_->Clear();
  // The stub is told to succeed, so the message expected below can come only from the lost status
  // and not from a failing converter.
  ExitWith(0);
  const auto previous = std::signal(SIGCHLD, SIG_IGN);
  appearance::WriteAxfCarPaint(sample_, "");
  // The disposition belongs to the whole process. Left ignored, it would take the exit status away
  // from later tests that wait for a child.
  std::signal(SIGCHLD, previous);
  EXPECT_EQ(Messages(), std::vector<std::string>{"NG. AxF output process cannot get return value."});

  prompter_->Clear();
  // The runs above left an Input.dat; it has to go first, or the last check would find the old
  // file and not show whether this call wrote one.
  std::filesystem::remove(platform::fs::HostPath("C:\\Corvane\\Data\\BRDF\\Input.dat"));
  std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
  appearance::WriteAxfCarPaint(sample_, "CAR");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Angle Diffinition Error. Check Spectrophotometer Setting."});
  EXPECT_FALSE(std::filesystem::exists(platform::fs::HostPath("C:\\Corvane\\Data\\BRDF\\Input.dat")));
}

// The first argument tells the converter which job it has, 0 for car paint and 1 here, where the
// setting file follows as a fourth argument.
TEST_F(ConverterTest, SvbrdfWritesTheImageDataAndPassesTheSettingFile) {
  // The space in the name shows that the path reaches the converter as one argument and is not
  // split.
  core::VrFilePath = "C:\\Corvane\\csv\\set 1.csv";
  ExitWith(0);
  appearance::WriteAxfSvbrdf(sample_, "SV", 1);
  const std::string base = platform::fs::HostPath("C:\\Corvane\\Data\\Data\\S2P_Data").string();
  // One MiB, 1024 x 1024 bytes.
  EXPECT_EQ(std::filesystem::file_size(base + ".daB"), 1048576u);
  EXPECT_TRUE(std::filesystem::exists(base));
  EXPECT_EQ(Arguments(),
            (std::vector<std::string>{"1", base, platform::fs::HostPath("C:\\Corvane\\BRDF\\SV.axf").string(),
                                      platform::fs::HostPath(core::VrFilePath).string()}));
  EXPECT_TRUE(Messages().empty());  // type F says nothing on success
  // A global that would otherwise still name this setting file when the next test runs.
  core::VrFilePath.clear();
}

// Supplies a template of 200 lines that each hold their own number, so a line copied through
// unchanged can be told from one the writer replaced. The stream closes when SetUp returns, before
// a test body reads the template.
class LayeredMaterialTest : public CgTest {
 protected:
  void SetUp() override {
    CgTest::SetUp();
    const auto info = platform::fs::HostPath("C:\\Corvane\\Information\\");
    std::filesystem::create_directories(info);
    std::ofstream xml(info / "LREFERENCE.xml", std::ios::binary);
    for (int k = 0; k < 200; ++k) xml << "<line" << k << "/>\r\n";
  }
};

TEST_F(LayeredMaterialTest, UserTextIsEscapedAndTheToolGetsItsArguments) {
  const auto tool = platform::fs::HostPath("C:\\Tools\\LayerTool");
  std::filesystem::create_directories(tool.parent_path());
  std::filesystem::copy_file(CG_STUB_TOOL, tool);
  platform::text::CopyToField("C:\\Tools\\LayerTool", core::SettingsBlock.LayerToolPath);
  core::CurrentWork = 0;
  // Holds the five characters XML reserves, so that each has to come out as its entity in the Name
  // attribute.
  platform::text::CopyToField("Red \"<Candy>\" & 'Co'", core::WorkTable[0].Name);
  appearance::WriteMultiLayerMaterialXml(sample_, "M&M");

  const auto lines = Lines(Brdf("LMSCP_M&M.xml"));
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines[93],
            "    <MultiLayerMaterial Name=\"Red &quot;&lt;Candy&gt;&quot; &amp; &apos;Co&apos;\" "
            "ProfileId=\"profile_srgb\">\r");
  // Inside the XML the ampersand of the material name is escaped, while the files on disk and the
  // /XML: argument keep it plain.
  EXPECT_EQ(lines[12], "            <File Path=\"c:\\Corvane\\BRDF\\LMSCP_M&amp;M_0.bmp\" />\r");
  EXPECT_EQ(lines[11], "<line11/>\r");
  EXPECT_EQ(lines[29].rfind("                    <Rgb R=\"", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(Brdf("LMSCP_M&M_0.bmp")));
  EXPECT_TRUE(std::filesystem::exists(Brdf("LMSCP_M&M_1.bmp")));
  // The tool was started without waiting: wait for its record.
  std::vector<std::string> args;
  // Polls up to 500 times with a pause of 0.01 s, about five seconds, and stops once three
  // arguments are there. If the tool never records them, the assertion below ends the test before
  // args is indexed.
  for (int i = 0; i < 500 && args.size() < 3; ++i) {
    platform::process::Process::Start("/bin/sleep", {"0.01"})->Wait(-1);
    args = Lines(tool.string() + ".args");
  }
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], "/Mode:Create");
  EXPECT_EQ(args[2], "/XML:" + platform::fs::HostPath("C:\\Corvane\\BRDF\\LMSCP_M&M.xml").string());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LayeredMaterialTest, TemplateOfMoreThanThreeHundredSlotsIsRefused) {
  {
    // Opening truncates the 200-line template of SetUp, and the inner block closes the stream so
    // that all 301 lines are on disk before the writer reads them. 301 is the first count above
    // the limit of 300.
    std::ofstream xml(platform::fs::HostPath("C:\\Corvane\\Information\\LREFERENCE.xml"), std::ios::binary);
    for (int k = 0; k < 301; ++k) xml << "x\r\n";
  }
  appearance::WriteMultiLayerMaterialXml(sample_, "M");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Line Size is too big! More than 300."});
  EXPECT_FALSE(std::filesystem::exists(Brdf("LMSCP_M.xml")));
}

TEST_F(LayeredMaterialTest, NoGrainKeepsTheTemplateBitmapAndBlackensTheColourOne) {
  const auto blank = platform::fs::HostPath("C:\\Corvane\\Information\\Blamk1024_1024.bmp");
  // A colour with three different channels, which neither a grey noise bitmap nor a black one
  // could produce by chance. One buffer serves all 1024 rows.
  std::vector<std::uint32_t> row(1024, 0x00336699u);
  platform::fs::WriteFileAtomically(blank.string(),
                                    platform::gfx::EncodeBmp24(1024, 1024, [&](int) { return row.data(); }));
  appearance::WriteMultiLayerMaterialXml(sample_, "G0");  // all texture values 0
  const auto grey = platform::gfx::DecodeBmp(Read(Brdf("LMSCP_G0_0.bmp")));
  const auto colour = platform::gfx::DecodeBmp(Read(Brdf("LMSCP_G0_1.bmp")));
  ASSERT_TRUE(grey && colour);
  EXPECT_TRUE(std::all_of(grey->pixels.begin(), grey->pixels.end(),
                          [](std::uint32_t p) { return (p & 0xFFFFFF) == 0x336699; }));
  EXPECT_TRUE(
      std::all_of(colour->pixels.begin(), colour->pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) == 0; }));

  // With grain the noise follows the shared generator: the same seed, the same bitmap.
  texture_[core::kTextureSg15] = 3;
  // Seeded again before each export; otherwise the second would go on in the generator's sequence
  // and its noise would differ from the first.
  platform::crt::CrtSrand(7);
  appearance::WriteMultiLayerMaterialXml(sample_, "G1");
  platform::crt::CrtSrand(7);
  appearance::WriteMultiLayerMaterialXml(sample_, "G2");
  EXPECT_EQ(Read(Brdf("LMSCP_G1_0.bmp")), Read(Brdf("LMSCP_G2_0.bmp")));
  EXPECT_NE(Read(Brdf("LMSCP_G1_0.bmp")), Read(Brdf("LMSCP_G0_0.bmp")));
}

TEST(GrainExponent, FromTheTextureValues) {
  float zero[10] = {};
  // The divisor is zero here as well, and the result has to be a plain 0 and not a NaN.
  EXPECT_EQ(appearance::GrainExponent(zero), 0.0);
  // Only Sg values: V / 3, since Sa15 + Si45 + Sa45 is 0.
  float sg[10] = {3, 0, 0, 2, 0, 0, 1, 0, 0, 0};
  // Entries 0, 3 and 6 weigh 2, 1.5 and 1, so V = 6 + 3 + 1 = 10 and the exponent is 10 / 3.
  EXPECT_DOUBLE_EQ(appearance::GrainExponent(sg), (3 * 2.0 + 2 * 1.5 + 1) / 3);
  float all[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  EXPECT_DOUBLE_EQ(appearance::GrainExponent(all), 45.0 / 3);
}

}  // namespace

namespace {

TEST_F(CgTest, OptisTextHasItsLinesAndItsProgressEndsAtTheClose) {
  std::vector<int> positions;
  appearance::HandOverCgSample(sample_, "OPT");
  ASSERT_EQ(appearance::WriteOptisBrdfFiveAngle([&](int p) { positions.push_back(p); }), 1);
  const auto lines = Lines(Brdf("OPT.brdf"));
  // Fits 7 opening lines, 217 blocks of 40 lines and the closing one: 7 + 8680 + 1. A block is its
  // mean, the counts 37 and 73, the azimuth line and 37 receiver rows.
  ASSERT_EQ(lines.size(), 8688u);
  EXPECT_EQ(lines[0], "OPTIS - brdf surface file v3.0\r");
  EXPECT_EQ(lines[5], "0\t15\t30\t45\t60\t75\t90\r");
  EXPECT_EQ(lines[8], "37\t73\r");
  EXPECT_EQ(lines[9].substr(0, 6), "\t0\t5\t1");  // the azimuths start under the receiver labels
  EXPECT_EQ(lines[10].substr(0, 5), " 0.0\t");
  EXPECT_EQ(lines[46].substr(0, 5), "90.0\t");
  EXPECT_EQ(lines.back(), "End of File\r");
  EXPECT_EQ(positions.back(), 1000);
  EXPECT_EQ(positions[positions.size() - 2], 999);

  // All values zero: every value and mean prints as 0.0000 eight wide.
  for (auto& row : spectra_) row.fill(0.0);
  // Handed over again because the call carries the new file name along with the sample.
  appearance::HandOverCgSample(sample_, "ZERO");
  ASSERT_EQ(appearance::WriteOptisBrdfFiveAngle([](int) {}), 1);
  const auto zero = Lines(Brdf("ZERO.brdf"));
  EXPECT_EQ(zero[7], "  0.0000\r");
  // Skips the five characters of the row label and its tab, then takes one value of eight
  // characters with its tab.
  EXPECT_EQ(zero[10].substr(5, 9), "  0.0000\t");
}

TEST_F(CgTest, TexturePairFileTakesEachAnglesOwnPair) {
  // Sa and Si of each angle: 15 degrees (2, 3), 45 (1.5, 2.5), 75 (1, 2).
  texture_[core::kTextureSa15] = 2;
  texture_[core::kTextureSi15] = 3;
  texture_[core::kTextureSa45] = 1.5f;
  texture_[core::kTextureSi45] = 2.5f;
  texture_[core::kTextureSa75] = 1;
  texture_[core::kTextureSi75] = 2;
  texture_[core::kTextureG] = 4.5f;
  appearance::WritePibrdfFile(texture_, "PI");
  const auto f = Read(Brdf("PI.pibrdf"));
  ASSERT_EQ(f.size(), appearance::kPibrdfFileSize);
  EXPECT_EQ(Int32At(f, 40), 37);
  EXPECT_EQ(FloatAt(f, 52), 4.5f);
  EXPECT_EQ(FloatAt(f, 60), 3200.0f);
  // Light at 45, view at 30 in the same azimuth: 15 degrees from the mirror direction.
  const std::size_t cell = 64 + ((9 * 19 + 6) * 37 + 0) * 8;
  EXPECT_NEAR(FloatAt(f, cell), 2.0f, 1e-3f);
  EXPECT_NEAR(FloatAt(f, cell + 4), 3.0f, 1e-3f);
  // Each distribution sums to 1.
  const auto sum = [&](std::size_t off, int n) {
    float s = 0;
    for (int i = 0; i < n; ++i) s += FloatAt(f, off + 4 * i);
    return s;
  };
  // The grid ends at 64 + 19 x 19 x 37 x 8 = 106920. Two distributions of 100 floats follow, 400
  // bytes each, and from 107720 on rows of 46 floats, 184 bytes each.
  EXPECT_NEAR(sum(106920, 100), 1.0f, 1e-5f);
  EXPECT_NEAR(sum(107320, 100), 1.0f, 1e-5f);
  for (int n : {0, 49}) EXPECT_NEAR(sum(107720 + 184 * n, 46), 1.0f, 1e-5f) << n;
}

}  // namespace

#include "appearance/cg/p3dexf_export.h"
#include "core/data/records/appearance_export.h"

namespace {

TEST_F(CgTest, ExportRecordAndItsReport) {
  auto& r = core::AppearanceExportRecord;
  // The record is global, so it is emptied before the few values looked for in the report are set.
  r = core::AppearanceExportFields{};
  platform::text::CopyToField("ID-7", r.Id);
  r.Reflectance[0][0] = 0.4567f;
  r.Texture[0] = 1.25f;  // Sg15
  r.Texture[3] = 2.5f;   // Si15
  // The last cell of its map, so the report has to run through the final row and column before the
  // next heading.
  r.PeakMap[1][599][599] = 7;
  ASSERT_EQ(appearance::WriteP3dexfFiles(), 0);
  EXPECT_EQ(std::filesystem::file_size(Brdf("P3DEXF.dat")), core::kAppearanceExportRecordSize);
  const auto bytes = Read(Brdf("P3DEXF.txt"));
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("ID:\tID-7\r\nComment:\t\r\nSP TYPE:\t0\r\n\r\n", 0), 0u);
  // Reflectance is printed in percent with two decimals: 0.4567 becomes 45.67.
  EXPECT_NE(text.find("\r\n1\t 45.67\t  0.00"), std::string::npos);
  // This heading ends in a bare line feed, unlike the CR LF of the lines around it, and the check
  // holds it to that.
  EXPECT_NE(text.find("Portable Spectrophotometer Sg,Si,Sa,Gr\nAngle"), std::string::npos);
  EXPECT_NE(text.find("15 deg.\t 1.25\t 2.50\t 0.00\r\n"), std::string::npos);
  EXPECT_NE(text.find("Vexa Peak Position 60 deg.\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t7\r\n\r\nVexa Peak Position 60"), std::string::npos);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Output Completed."});

  // The report's folder entry taken by a folder: the record stays, the report fails.
  prompter_->Clear();
  // A folder under the report's name makes the open fail whatever rights the user running the test
  // has.
  std::filesystem::remove(Brdf("P3DEXF.txt"));
  std::filesystem::create_directories(Brdf("P3DEXF.txt"));
  EXPECT_EQ(appearance::WriteP3dexfFiles(), -1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Can't Open Result !!"});
  EXPECT_TRUE(std::filesystem::exists(Brdf("P3DEXF.dat")));
}

}  // namespace
