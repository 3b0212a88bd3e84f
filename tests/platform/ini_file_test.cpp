#include "platform/ini_file.h"

#include <gtest/gtest.h>

namespace kavolt::platform {
namespace {

constexpr std::string_view kSample =
    "; kept\r\n[One]\r\nb = \" 2\"\r\n;c=0\r\nA=1\r\n\r\n[ Free text ]\r\n  y = a*x;\r\nno key";

TEST(IniFile, ReadsKeysInOrderAndBodiesRaw) {
  const IniFile ini(kSample);
  EXPECT_EQ(ini.Text(), kSample);
  EXPECT_EQ(ini.Value("ONE", "B"), " 2");
  EXPECT_EQ(ini.Value("one", "c"), std::nullopt);
  ASSERT_EQ(ini.Entries("one").size(), 2u);
  EXPECT_EQ(ini.Entries("one")[1].key, "A");
  EXPECT_EQ(ini.Body("free TEXT"), "  y = a*x;\r\nno key");
}

TEST(IniFile, ChangesOnlyWhatIsAsked) {
  IniFile ini(kSample);
  ini.SetValue("one", "A", "3");
  ini.SetValue("one", "d", "x\n[Injected]");
  ini.SetValue("New", "k", "v");
  EXPECT_TRUE(ini.RemoveKey("one", "B"));
  EXPECT_TRUE(ini.RenameSection("one", "ONE"));
  EXPECT_EQ(ini.Text(),
            "; kept\r\n[ONE]\r\n;c=0\r\nA=3\r\nd=x [Injected]\r\n\r\n"
            "[ Free text ]\r\n  y = a*x;\r\nno key\r\n[New]\r\nk=v\r\n");
}

}  // namespace
}  // namespace kavolt::platform
