#include "platform/dynlib/dynlib.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace platform::dynlib {
namespace {

namespace fs = std::filesystem;

const fs::path kProbe = DYNLIB_PROBE_FILE;    // libdynlibprobe.so in a folder of its own
const fs::path kBeside = DYNLIB_BESIDE_FILE;  // libdynlibbeside.so beside the test program

using AddFn = int(int, int);

class DynlibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("ORBANTH_LIBRARY_PATH");
    SetLibrarySearchPath({});
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("orbanth-dynlib-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    ::unsetenv("ORBANTH_LIBRARY_PATH");
    SetLibrarySearchPath({});
    fs::remove_all(dir);
  }

  fs::path dir;
};

TEST(LinuxNameFor, MapsWindowsNames) {
  const struct {
    const char* windows;
    const char* linux_name;
  } cases[] = {
      {"BykDiffCalculation.dll", "libbykdiffcalculation.so"},
      {"bykusbcom.dll", "libbykusbcom.so"},
      {"QRBmp.DLL", "libqrbmp.so"},
      {"CMMISDK_x86.dll", "libcmmisdk_x86.so"},
      {"WSC32", "libwsc32.so"},
      {"C:\\Corvane\\Bin\\BYKCommunication.dll", "libbykcommunication.so"},
      {"libfoo.so", "libfoo.so"},
      {"libFoo.so.1", "libFoo.so.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(LinuxNameFor(c.windows), c.linux_name) << c.windows;

  MapLibrary("QRBmp.dll", "/opt/qr/libqrstandin.so");
  EXPECT_EQ(LinuxNameFor("qrbmp.DLL"), "/opt/qr/libqrstandin.so");  // Windows names ignore case
  EXPECT_EQ(LinuxNameFor("D:\\Tools\\QRBmp.dll"), "/opt/qr/libqrstandin.so");
  MapLibrary("QRBmp.dll", "");
  EXPECT_EQ(LinuxNameFor("QRBmp.dll"), "libqrbmp.so");
}

TEST_F(DynlibTest, OpensByMappedWindowsNameAndCalls) {
  MapLibrary("ProbeVendor.dll", kProbe);
  std::string error;
  auto lib = Library::Open("ProbeVendor.dll", &error);
  MapLibrary("ProbeVendor.dll", "");
  ASSERT_TRUE(lib) << error;
  EXPECT_EQ(fs::canonical(lib->path()), fs::canonical(kProbe));

  auto* add = lib->Function<AddFn>("orbanth_probe_add", &error);
  ASSERT_NE(add, nullptr) << error;
  EXPECT_EQ(add(2, 3), 1005);

  // Bound locally: the entry does not leak into the global symbol scope.
  EXPECT_EQ(::dlsym(RTLD_DEFAULT, "orbanth_probe_add"), nullptr);

  Library moved = std::move(*lib);  // the handle goes with the object
  EXPECT_EQ(lib->Symbol("orbanth_probe_add"), nullptr);
  ASSERT_NE(moved.Function<AddFn>("orbanth_probe_add"), nullptr);
  EXPECT_EQ(moved.Function<AddFn>("orbanth_probe_add")(40, 2), 1042);
}

TEST_F(DynlibTest, SearchOrderEnvironmentThenProgramThenExecutableFolder) {
  const fs::path env_folder = dir / "env";
  fs::create_directories(env_folder);
  fs::copy_file(kProbe, env_folder / kProbe.filename());

  SetLibrarySearchPath({dir / "empty", kProbe.parent_path()});
  std::string error;
  auto lib = Library::Open("DynlibProbe.dll", &error);
  ASSERT_TRUE(lib) << error;
  EXPECT_EQ(fs::canonical(lib->path()), fs::canonical(kProbe));

  ::setenv("ORBANTH_LIBRARY_PATH", ("/nonexistent::" + env_folder.string()).c_str(), 1);
  auto from_env = Library::Open("DynlibProbe.dll", &error);
  ASSERT_TRUE(from_env) << error;
  EXPECT_EQ(fs::canonical(from_env->path()), fs::canonical(env_folder / kProbe.filename()));
  ASSERT_NE(from_env->Function<AddFn>("orbanth_probe_add"), nullptr);

  // Nothing configured: the folder of the executable.
  ::unsetenv("ORBANTH_LIBRARY_PATH");
  SetLibrarySearchPath({});
  auto beside = Library::Open("DynlibBeside.dll", &error);
  ASSERT_TRUE(beside) << error;
  EXPECT_EQ(fs::canonical(beside->path()), fs::canonical(kBeside));
}

TEST_F(DynlibTest, SystemLoaderIsTheLastResort) {
  std::string error;
  auto libm = Library::Open("libm.so.6", &error);
  ASSERT_TRUE(libm) << error;
  EXPECT_TRUE(libm->path().is_absolute()) << libm->path();
  auto* cos_fn = libm->Function<double(double)>("cos");
  ASSERT_NE(cos_fn, nullptr);
  EXPECT_EQ(cos_fn(0.0), 1.0);
}

TEST_F(DynlibTest, MissingLibraryOrEntryIsAValueWithAMessage) {
  SetLibrarySearchPath({dir});
  std::string error;
  EXPECT_FALSE(Library::Open("NoSuchVendor.dll", &error));
  EXPECT_NE(error.find("NoSuchVendor.dll"), std::string::npos) << error;
  EXPECT_NE(error.find("libnosuchvendor.so"), std::string::npos) << error;
  EXPECT_NE(error.find(dir.string()), std::string::npos) << error;

  EXPECT_FALSE(Library::Open("/nonexistent/libprobe.so", &error));
  EXPECT_NE(error.find("/nonexistent/libprobe.so"), std::string::npos) << error;
  EXPECT_FALSE(Library::Open("", &error));

  auto lib = Library::Open(kProbe.string(), &error);
  ASSERT_TRUE(lib) << error;
  EXPECT_EQ(lib->Symbol("NoSuchEntry", &error), nullptr);
  EXPECT_NE(error.find("NoSuchEntry"), std::string::npos) << error;
  EXPECT_EQ(lib->Function<AddFn>("NoSuchEntry"), nullptr);
}

TEST_F(DynlibTest, AFileThatIsNoLibraryStopsTheSearchWithTheLoadersMessage) {
  // The broken copy comes first in the order; the good one after it must not be taken
  // silently in its place.
  std::ofstream(dir / kProbe.filename()) << "not an ELF file\n";
  ::setenv("ORBANTH_LIBRARY_PATH", dir.c_str(), 1);
  SetLibrarySearchPath({kProbe.parent_path()});
  std::string error;
  EXPECT_FALSE(Library::Open("DynlibProbe.dll", &error));
  EXPECT_NE(error.find((dir / kProbe.filename()).string()), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::dynlib
