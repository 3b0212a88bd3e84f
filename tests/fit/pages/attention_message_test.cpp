#include "fit/pages/attention_message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavolt::fit {
namespace {

using testing::ElementsAre;

TEST(FitterMessage, FormatsWithTheArgumentsGivenAtAnyLength) {
  const std::string longName(5000, 'x');
  struct Case {
    const char* format;
    std::array<const char*, 3> arguments;
    std::string expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"File %s exists.", {"a.fdf", nullptr, nullptr}, "File a.fdf exists."},
           {"%s and %s", {nullptr, "second", nullptr}, " and second"},  // two, the first null
           {"%s, %s, %s", {"a", nullptr, "c"}, "a, , c"},
           {"%s%% of %5s", {"42", "all", nullptr}, "42% of   all"},
           {"%d of %s", {"42", nullptr, nullptr}, "%d of 42"},  // only texts are given
           {"%s and %s", {"one", nullptr, nullptr}, "one and %s"},
           {"none %s", {nullptr, nullptr, nullptr}, "none %s"},
           {"trailing %", {"x", nullptr, nullptr}, "trailing %"},
           {"%s!", {longName.c_str(), nullptr, nullptr}, longName + "!"},
       }) {
    EXPECT_EQ(FormatMessage(c.format, c.arguments), c.expected) << c.format;
  }
}

TEST(FitterMessage, QuestionsEndWithCancelWhichAnswersNone) {
  const MessageDialog question = Question("Save?", {"Yes", "No"});
  EXPECT_THAT(question.buttons, ElementsAre("Yes", "No", "Cancel"));
  EXPECT_EQ(question.Template(), MessageTemplate::ThreeButtons);
  EXPECT_EQ(AnswerOf(question, 1), 0);
  EXPECT_EQ(AnswerOf(question, 2), 1);
  EXPECT_EQ(AnswerOf(question, 3), std::nullopt);
  EXPECT_EQ(AnswerOf(question, 0), std::nullopt);

  EXPECT_EQ(Notice("Done").Template(), MessageTemplate::OneButton);
  EXPECT_EQ(Question("?", {"A"}).Template(), MessageTemplate::TwoButtons);
  EXPECT_EQ(Question("?", {"A", "B", "C"}).Template(), std::nullopt);
}

TEST(FitterMessage, HasTheButtonsAskedFor) {
  const auto dialog = FitterMessage(3, "%s exists.", {"a.fdf"}, {"Replace", "Keep", nullptr});
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->text, "a.fdf exists.");
  EXPECT_THAT(dialog->buttons, ElementsAre("Replace", "Keep", ""));
  EXPECT_FALSE(dialog->closable);
  EXPECT_EQ(dialog->Template(), MessageTemplate::ThreeButtons);
  EXPECT_EQ(FitterMessage(0, "x", {}, {}), std::nullopt);
  EXPECT_EQ(FitterMessage(4, "x", {}, {}), std::nullopt);
}

}  // namespace
}  // namespace kavolt::fit
