#include "platform/forms/edit_rules.h"

#include <gtest/gtest.h>

namespace kavolt::platform::forms {
namespace {

TEST(EditKeys, ListEditorsCommitOnEnterAndEscape) {
  EXPECT_EQ(ActionForKey(EditKey::Enter, true, false), EditKeyAction::Commit);
  EXPECT_EQ(ActionForKey(EditKey::Escape, true, false), EditKeyAction::Commit);
  EXPECT_EQ(ActionForKey(EditKey::Enter, false, false), EditKeyAction::Default);
  EXPECT_EQ(ActionForKey(EditKey::Escape, false, false), EditKeyAction::Default);
  EXPECT_EQ(ActionForKey(EditKey::Tab, false, false), EditKeyAction::FocusNext);
  EXPECT_EQ(ActionForKey(EditKey::Tab, true, true), EditKeyAction::FocusPrevious);
  EXPECT_EQ(ActionForKey(EditKey::Other, true, false), EditKeyAction::Default);
}

TEST(EditLimits, BindTypingButKeepALongerStoredText) {
  struct Case {
    const char* text;
    std::size_t from, to;
    const char* typed;
    const char* result;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"abc", 3, 3, "def", "abcde"},
           {"abc", 1, 2, "XYZW", "aXYZc"},
           {"abcdefgh", 8, 8, "x", "abcdefgh"},  // longer than the limit: kept, nothing added
           {"abcdefgh", 0, 8, "xyzuvw", "xyzuv"},
           {"abcdefgh", 2, 3, "", "abdefgh"},
       }) {
    EXPECT_EQ(TypeWithinLimit(c.text, c.from, c.to, c.typed, 5), c.result) << c.text;
  }
}

}  // namespace
}  // namespace kavolt::platform::forms
