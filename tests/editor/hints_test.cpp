#include "editor/text/hints.h"

#include <gtest/gtest.h>

#include "editor/view/text_view_core.h"
#include "fake_surface.h"

namespace kavolt::editor {
namespace {

TEST(EditHint, PositionsFollowAnInsertionAndADeletion) {
  // Insertion of "x\r\nyz" at (2, 1): it ends at (2, 2). Deletion of (2, 1) to (1, 3).
  const EditHint insertion(EditHint::Kind::Insertion, {2, 1}, {2, 2});
  const EditHint deletion(EditHint::Kind::Deletion, {2, 1}, {1, 3});
  struct Case {
    const EditHint& hint;
    TextPos before;
    TextPos after;
  };
  const std::vector<Case> cases = {
      {insertion, {5, 0}, {5, 0}}, {insertion, {2, 1}, {2, 1}},  // exactly at the start stays
      {insertion, {4, 1}, {4, 2}}, {insertion, {0, 3}, {0, 4}}, {deletion, {5, 0}, {5, 0}},
      {deletion, {1, 1}, {1, 1}},  {deletion, {7, 1}, {2, 1}},  {deletion, {0, 2}, {2, 1}},
      {deletion, {0, 3}, {2, 1}},  {deletion, {4, 3}, {5, 1}},  {deletion, {3, 5}, {3, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.hint.AdjustPosition(c.before), c.after) << c.before.column << "," << c.before.line;
  }
}

TEST(EditHint, EveryViewOfABufferFollowsAnEditInAnother) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertSegments(nullptr, {0, 0}, {"one", "two", "three"}, nullptr);
  test::FakeSurface surfaces[2];
  TextViewCore first(surfaces[0]);
  TextViewCore second(surfaces[1]);
  first.AttachBuffer(&buffer);
  second.AttachBuffer(&buffer);
  second.MoveCaretTo({2, 2});
  second.SetSelection({1, 1}, {2, 2});
  buffer.InsertText(&first, {0, 0}, "zero\r", nullptr);
  EXPECT_EQ(second.GetCaret(), (TextPos{2, 3}));
  EXPECT_EQ(second.GetSelection(), (TextRange{{1, 2}, {2, 3}}));
  buffer.DeleteText(nullptr, {0, 0}, {0, 3});
  EXPECT_EQ(second.GetCaret(), (TextPos{2, 0}));
}

}  // namespace
}  // namespace kavolt::editor
