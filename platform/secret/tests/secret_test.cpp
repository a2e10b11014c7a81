/*
 * Exercises password hashing and sealing against real files in a throwaway configuration folder.
 * The fixture points XDG_CONFIG_HOME at a folder of its own for each test, so the key created by
 * the first Seal is never the user's. Later steps in a test build on that key: they change its
 * mode, delete it or replace it and look at what Seal and Unseal then do.
 */
#include "platform/secret/secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform::secret {
namespace {

class SecretTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHashCost(HashCost::kFast);
    // Process id and test name together keep runs in parallel from sharing a key file.
    home_ = std::filesystem::temp_directory_path() / ("secret_test_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a folder behind under the same process id; an
    // old key there would spoil the tests of key creation.
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
    ::setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(home_); }
  std::filesystem::path home_;
};

TEST_F(SecretTest, HashIsSaltedAndChecksOnlyTheSamePassword) {
  const auto a = HashPassword("*secret");
  const auto b = HashPassword("*secret");
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);  // fresh salt each time
  EXPECT_EQ(a->find("secret"), std::string::npos);
  EXPECT_LT(a->size(), 128u);
  EXPECT_TRUE(VerifyPassword(*a, "*secret"));
  EXPECT_FALSE(VerifyPassword(*a, "secret"));
  EXPECT_FALSE(VerifyPassword(*a, ""));
  EXPECT_FALSE(VerifyPassword("", ""));
  EXPECT_FALSE(VerifyPassword("not a hash", "not a hash"));
}

TEST_F(SecretTest, AStoredHashMayNotAskForMoreWorkThanOurs) {
  SetHashCost(HashCost::kInteractive);
  const auto ours = HashPassword("pw");
  SetHashCost(HashCost::kFast);
  ASSERT_TRUE(ours);
  // An interactive-cost hash still checks while Fast is set, so the ceiling on stored costs is not
  // simply the cost chosen at the moment.
  EXPECT_TRUE(VerifyPassword(*ours, "pw"));
  // The same hash with its cost raised in the file: refused before any work is done (left
  // to the library, the first would allocate 4 GiB and the second run 3,000 passes).
  const std::size_t params = ours->find("m=");
  const std::size_t end = ours->find('$', params);
  ASSERT_NE(params, std::string::npos);
  for (const char* cost : {"m=4194304,t=2,p=1", "m=65536,t=3000,p=1", "m=65536,t=2,p=8", "m=x,t=2,p=1"}) {
    // Only the cost field between "m=" and the next '$' is swapped; salt and hash stay as they
    // were.
    const std::string raised = ours->substr(0, params) + cost + ours->substr(end);
    EXPECT_FALSE(VerifyPassword(raised, "pw")) << cost;
  }
}

TEST_F(SecretTest, SealCreatesPrivateKeyAndRoundTrips) {
  EXPECT_EQ(UserKeyPath(), home_ / "orbanth" / "secret.key");
  const auto sealed = Seal("upload-pw");
  ASSERT_TRUE(sealed);
  EXPECT_EQ(sealed->find("upload-pw"), std::string::npos);
  EXPECT_NE(*sealed, *Seal("upload-pw"));  // fresh nonce
  struct stat st {};
  ASSERT_EQ(::stat(UserKeyPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Unseal(*sealed), "upload-pw");
  EXPECT_EQ(Unseal(*Seal("")), "");
}

TEST_F(SecretTest, UnsealRefusesAlteredTextForeignKeyAndOpenKeyFile) {
  const auto sealed = Seal("pw");
  ASSERT_TRUE(sealed);
  std::string altered = *sealed;
  // Picks a letter that differs from the present one, so the text really changes.
  altered[altered.size() - 3] = altered[altered.size() - 3] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(Unseal(altered));
  EXPECT_FALSE(Unseal("garbage"));
  EXPECT_FALSE(Unseal("s1:"));

  ::chmod(UserKeyPath().c_str(), 0644);  // readable by others: refused, not used
  EXPECT_FALSE(Unseal(*sealed));
  EXPECT_FALSE(Seal("pw"));
  ::chmod(UserKeyPath().c_str(), 0600);
  EXPECT_EQ(Unseal(*sealed), "pw");

  std::filesystem::remove(UserKeyPath());  // another key: the old text no longer opens
  EXPECT_FALSE(Unseal(*sealed));
  EXPECT_FALSE(std::filesystem::exists(UserKeyPath()));  // unsealing never creates a key
  ASSERT_TRUE(Seal("x"));
  // Seal("x") has just made a new key, so this fails on a key that differs, where the check above
  // failed on a missing one.
  EXPECT_FALSE(Unseal(*sealed));
}

}  // namespace
}  // namespace platform::secret
