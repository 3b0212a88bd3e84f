// The script words that driving programs send, windowless: what they do to the project, and the
// words they fail with where only an application with windows could do them.

#include <gmock/gmock.h>

#include "core/link_conversation.h"
#include "core/project/graph.h"
#include "core/project/project.h"
#include "platform/byte_reader.h"
#include "platform/link/worksheet_block.h"
#include "support/session.h"

namespace kavolt {
namespace {

using testing::HasSubstr;

TEST(LinkWords, ClearWorkSheetMakesOrEmptiesAndActivates) {
  test::Session session;
  session.Run("ClearWorkSheet DDEDATA");
  EXPECT_EQ(session.Number("size(DDEDATA_D)"), 0);
  session.Run("DDEDATA_A[1]=1; DDEDATA_B[3]=2; newsheet Other X Y; ClearWorkSheet ddedata");
  EXPECT_EQ(session.Number("size(DDEDATA_B)"), 0);
  EXPECT_EQ(session.Run("type %H"), "DDEDATA\n");
}

// What another program pokes into a worksheet is written whole or refused whole: a line whose
// second cell its column cannot hold, and a block with a column that the project has no room for,
// leave the worksheet as it was.
TEST(LinkWords, APokeThatAColumnRefusesWritesNothing) {
  namespace link = platform::link;
  test::Session session;
  session.Run("newsheet Poked A B; Poked_A[1] = 1; Poked_B[1] = 2");
  core::LinkConversation conversation(session.core, std::string(link::kService));
  const auto answer = [&](const link::Message& message) {
    const std::vector<link::Message> answers = conversation.Answer(message);
    return answers.empty() ? link::Answer::Refused : answers.back().answer;
  };
  ASSERT_EQ(answer(link::Initiate(std::string(link::kService), std::string(link::kTopicScript))),
            link::Answer::Yes);
  const auto unchanged = [&] {
    EXPECT_EQ(session.Column("Poked_A"), std::vector<double>{1});
    EXPECT_EQ(session.Column("Poked_B"), std::vector<double>{2});
  };

  session.Data("Poked_B").SetKind(abi::CellKind::Int);  // as a component may make a column
  const std::string line = "7\tnot a number\n";
  EXPECT_EQ(answer(link::Poke("Poked", std::string(link::kTextFormat), platform::AsBytes(line))),
            link::Answer::Refused);
  unchanged();

  session.FillProject();
  link::WorksheetBlock block;
  for (auto& column : block.columns) column = {5, 6, 7};
  const std::vector<std::uint8_t> bytes = link::EncodeBlock(block);
  EXPECT_EQ(answer(link::Poke("Poked", std::string(link::kWorksheetFormat), bytes)),
            link::Answer::Refused);
  unchanged();
}

TEST(LinkWords, IntegratesByTrapezoidsAlongX) {
  test::Session session;
  session.SetColumn("S_A", {0, 1, 3, 4});
  session.SetColumn("S_B", {0, 2, 2, 0});
  session.Run("integ S_B");
  EXPECT_EQ(session.Number("integ.area"), 1 + 4 + 1);
  EXPECT_THAT(session.ErrorOf("integ"), HasSubstr("usage"));
  EXPECT_NE(session.ErrorOf("integ NoSuch_B"), "");
}

TEST(LinkWords, OpensAGraphOfTheCurrentDatasetAndRunsInAWindow) {
  test::Session session;
  session.Run("ClearWorkSheet D; D_A[1]=1; D_B[1]=5; D_A[2]=2; D_B[2]=7");
  session.Run("win -O Plot1 (x1=0;x2=80;y1=-1;y2=10)");
  const auto* graph = dynamic_cast<core::Graph*>(session.core.GetProject().FindWindow("Plot1"));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->layer.Datasets().size(), 1U);
  EXPECT_EQ(graph->layer.Datasets()[0]->Name(), "D_B");
  ASSERT_TRUE(graph->layer.x && graph->layer.y);
  EXPECT_EQ(graph->layer.x->to, 80);
  EXPECT_EQ(graph->layer.y->from, -1);

  EXPECT_EQ(session.Run("win -a D; win -o PLOT1 {integ %C; type %H}"), "Plot1\n");
  EXPECT_EQ(session.Number("integ.area"), 6);
  EXPECT_EQ(session.Run("type %H"), "D\n");  // the active window is back
  EXPECT_THAT(session.ErrorOf("win -O D (x1=0)"), HasSubstr("no graph"));
  EXPECT_THAT(session.ErrorOf("win -O Plot1 (z1=0)"), HasSubstr("no axis setting"));
  EXPECT_THAT(session.ErrorOf("win -o Nothing {x=1}"), HasSubstr("no window"));
}

TEST(LinkWords, KnowsTheProgramAndTheProject) {
  test::Session session;
  const std::string folder = session.Run("%B=system.path.program$; type %B");
  EXPECT_TRUE(folder.starts_with('/') && folder.ends_with("/\n")) << folder;
  EXPECT_EQ(session.Run("type %G"), "UNTITLED\n");
  EXPECT_EQ(session.Run("type %Y"), folder);
  EXPECT_EQ(session.Number("system.version"), 1);
}

TEST(LinkWords, DocumentOptions) {
  test::Session session;
  session.core.application.modified = true;
  session.Run("doc -s; doc -mc 1");
  EXPECT_FALSE(session.core.application.modified);
  EXPECT_TRUE(session.core.application.handedToUser);
  EXPECT_THAT(session.ErrorOf("doc -o x.kpj"), HasSubstr("no project files"));
  session.Run("def TimerProc {exit}");
  EXPECT_EQ(session.core.application.procedures.at("timerproc"), "exit");
}

TEST(LinkWords, WordsThatNeedTheApplicationSayWhyWithoutIt) {
  test::Session session;
  session.Run("win -t plot");
  const std::pair<const char*, const char*> cases[] = {
      {"exit", "no application"},
      {"timer 5", "no application"},
      {"Clipboard -Copy Graph1", "no clipboard"},
      {"Clipboard -Copy NoGraph", "no graph NoGraph"},
      {"Clipboard Graph1", "usage"},
      {"ed.open(a.c)", "no editor"},
  };
  for (const auto& [script, words] : cases) {
    EXPECT_THAT(session.ErrorOf(script), HasSubstr(words)) << script;
  }
  std::string copied;
  session.core.application.copyToClipboard = [&](std::string_view name) {
    copied = name;
    return std::string();
  };
  session.Run("Clipboard -Copy Graph1");
  EXPECT_EQ(copied, "Graph1");
}

}  // namespace
}  // namespace kavolt
