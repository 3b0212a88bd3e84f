#include "support/session_test.h"

namespace kavolt {
namespace {

using testing::HasSubstr;

class EditorEntryTest : public test::SessionTest {};

// Without windows the script object says so, and the script goes on.
TEST_F(EditorEntryTest, WithoutWindowsOpensNothingAndSaysSo) {
  test::WriteFile("a.c", "x\r\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Number("editor.open(a.c)"), 0);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("needs a window system"));
}

}  // namespace
}  // namespace kavolt
