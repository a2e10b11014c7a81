// Service slots: the default serves until a service is installed, a null one is refused, and
// the check of the composition root names every slot left at its default, including one made
// after start-up.

#include "core/data/service_slot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace core {
namespace {

class Answer {
 public:
  virtual ~Answer() = default;
  virtual int Value() = 0;
};

class Fixed final : public Answer {
 public:
  explicit Fixed(int value) : value_(value) {}
  int Value() override { return value_; }

 private:
  int value_;
};

// A slot of this program that nothing installs, as a lower folder's slot would be were the
// composition root to forget it.
ServiceSlot<Answer> g_probe("the test program's probe", std::make_shared<Fixed>(-1));

bool Listed(const std::string& name) {
  const std::vector<std::string> left = ServicesLeftAtDefault();
  return std::find(left.begin(), left.end(), name) != left.end();
}

TEST(ServiceSlot, TheDefaultServesUntilAServiceIsInstalledAndANullOneIsRefused) {
  g_probe.Reset();
  EXPECT_FALSE(g_probe.Installed());
  EXPECT_EQ(g_probe.Get()->Value(), -1);
  EXPECT_FALSE(g_probe.Install(nullptr));
  EXPECT_EQ(g_probe.Get()->Value(), -1);
  ASSERT_TRUE(g_probe.Install(std::make_shared<Fixed>(7)));
  EXPECT_EQ(g_probe.Get()->Value(), 7);
  EXPECT_FALSE(g_probe.Install(nullptr));
  EXPECT_EQ(g_probe.Get()->Value(), 7) << "a null service keeps what was there";
  g_probe.Reset();
  EXPECT_EQ(g_probe.Get()->Value(), -1);
}

TEST(ServiceSlot, TheCheckNamesANamespaceScopeSlotLeftAtItsDefault) {
  g_probe.Reset();
  EXPECT_TRUE(Listed("the test program's probe")) << "known before its first use";
  ASSERT_TRUE(g_probe.Install(std::make_shared<Fixed>(1)));
  EXPECT_FALSE(Listed("the test program's probe"));
  g_probe.Reset();
  EXPECT_TRUE(Listed("the test program's probe"));
}

TEST(ServiceSlot, ASlotMadeAfterStartUpFailsTheCheckEvenWhenInstalled) {
  CloseServiceRegistry();
  {
    ServiceSlot<Answer> late("a slot made on first use", std::make_shared<Fixed>(-1));
    ASSERT_TRUE(late.Install(std::make_shared<Fixed>(2)));
    EXPECT_TRUE(Listed("a slot made on first use (made after start-up)"));
    EXPECT_FALSE(Listed("a slot made on first use"));
  }
  EXPECT_FALSE(Listed("a slot made on first use (made after start-up)")) << "a slot leaves the list with its end";
  // Slots made before the registry closed are judged as before.
  ASSERT_TRUE(g_probe.Install(std::make_shared<Fixed>(3)));
  EXPECT_FALSE(Listed("the test program's probe"));
  g_probe.Reset();
}

}  // namespace
}  // namespace core
