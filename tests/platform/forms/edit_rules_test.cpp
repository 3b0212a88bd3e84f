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

}  // namespace
}  // namespace kavolt::platform::forms
