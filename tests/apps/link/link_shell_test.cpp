#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cmath>
#include <csignal>
#include <memory>
#include <random>

#include "coreutil/number_text.h"
#include "misbehaving_clients.h"
#include "platform/link/process.h"
#include "platform/link/socket_folder.h"
#include "running_shell.h"

namespace kavolt::test {
namespace {

namespace link = platform::link;
using namespace std::chrono_literals;

class LinkShellTest : public ::testing::Test {
 protected:
  LinkShellTest() { UsePrivateRuntime(sandbox_.Folder()); }

  double RequestNumber(link::Conversation& variables, const std::string& expression) {
    const link::Reply reply = variables.Request(expression);
    EXPECT_TRUE(reply.Done()) << expression << ": " << reply.words;
    return coreutil::ParseNumber(reply.words).value_or(std::nan(""));
  }

  Sandbox sandbox_;
};

link::WorksheetBlock SeededBlock(int rows, int first, std::uint16_t flags) {
  std::mt19937 random(static_cast<unsigned>(first + 7));
  std::uniform_real_distribution<double> noise(-1, 1);
  link::WorksheetBlock block{.flags = flags};
  for (int i = 0; i < rows; ++i) {
    block.columns[0].push_back(first + i);
    for (std::size_t c = 1; c < link::kBlockColumns; ++c) block.columns[c].push_back(noise(random));
  }
  return block;
}

TEST_F(LinkShellTest, PokedBlocksFillAndExtendTheNamedWorksheet) {
  RunningShell shell;
  auto krg = OpenWhenServed(link::kTopicScript);
  ASSERT_TRUE(krg);
  auto variables = OpenWhenServed(link::kTopicVariable);
  ASSERT_TRUE(variables);

  const auto once = SeededBlock(2000, 0, link::kBlockFlagAlways);
  ASSERT_TRUE(krg->PokeBlock("OneTime", once).Done());
  EXPECT_EQ(RequestNumber(*variables, "size(OneTime_A)"), 2000);
  const char* columns[] = {"A", "B", "C", "D"};
  for (std::size_t c = 0; c < link::kBlockColumns; ++c) {
    for (int row : {0, 1, 999, 1999}) {
      const std::string cell = fmt::format("OneTime_{}[{}]", columns[c], row + 1);
      EXPECT_EQ(RequestNumber(*variables, cell), once.columns[c][static_cast<std::size_t>(row)]);
    }
  }
  // A second poke without the append flag replaces the contents.
  ASSERT_TRUE(krg->PokeBlock("OneTime", SeededBlock(5, 0, link::kBlockFlagAlways)).Done());
  EXPECT_EQ(RequestNumber(*variables, "size(OneTime_A)"), 5);

  for (int first : {2000, 2010}) {
    const auto block = SeededBlock(10, first, link::kBlockFlagAlways | link::kBlockFlagAppend);
    ASSERT_TRUE(krg->PokeBlock("RealTime", block).Done());
  }
  EXPECT_EQ(RequestNumber(*variables, "size(RealTime_A)"), 20);
  EXPECT_EQ(RequestNumber(*variables, "RealTime_A[11]"), 2010);
  EXPECT_TRUE(krg->Terminate(5s));
}

TEST_F(LinkShellTest, RefusesWhatItCannotDoInWordsAndGoesOnServing) {
  RunningShell shell;
  auto krg = OpenWhenServed(link::kTopicScript);
  ASSERT_TRUE(krg);
  EXPECT_THROW(link::Conversation::Open(link::kService, "NoSuchTopic"), link::LinkError);

  const link::Reply failed = krg->Execute("no_such_dataset[1] = 3");
  EXPECT_EQ(failed.answer, link::Answer::Refused);
  EXPECT_FALSE(failed.words.empty());
  EXPECT_EQ(krg->Execute("doc -o x.kpj").answer, link::Answer::Refused);
  EXPECT_EQ(krg->Request("%A").answer, link::Answer::Refused);  // values come from Variable

  auto block = link::EncodeBlock(SeededBlock(3, 0, link::kBlockFlagAlways));
  block[8] = 4;  // the header claims more rows than the block holds
  EXPECT_EQ(krg->Poke("OneTime", link::kWorksheetFormat, block).answer, link::Answer::Refused);
  EXPECT_EQ(krg->Poke("OneTime", "Bitmap", block).answer, link::Answer::Refused);

  // Partners that break off mid-frame, or announce more than any frame may hold.
  for (const std::vector<std::uint8_t>& bytes : {std::vector<std::uint8_t>{40, 0, 0, 0, 3, 1},
                                                 std::vector<std::uint8_t>{255, 255, 255, 255}}) {
    auto raw = link::ConnectService(link::kService);
    ASSERT_TRUE(raw);
    ASSERT_EQ(send(raw->Descriptor(), bytes.data(), bytes.size(), 0),
              static_cast<ssize_t>(bytes.size()));
  }
  auto variables = OpenWhenServed(link::kTopicVariable);
  ASSERT_TRUE(variables);
  ASSERT_TRUE(krg->Execute("n = 6*7").Done());
  EXPECT_EQ(RequestNumber(*variables, "n"), 42);
}

// The steps of the sample form: the project text, a curve poked line by line, its area, the end.
TEST_F(LinkShellTest, RunsTheSampleFormsStepsToTheEnd) {
  RunningShell shell;
  auto variables = OpenWhenServed(link::kTopicVariable);
  ASSERT_TRUE(variables);
  ASSERT_TRUE(variables->Execute("%B=%G.KPJ is open using Kavolt in %Y").Done());
  const link::Reply project = variables->Request("%B");
  EXPECT_TRUE(project.words.starts_with("UNTITLED.KPJ is open using Kavolt in /")) << project.words;
  EXPECT_TRUE(project.words.ends_with("/")) << project.words;

  auto krg = OpenWhenServed(link::kTopicScript);
  ASSERT_TRUE(krg);
  ASSERT_TRUE(krg->Execute("ClearWorkSheet DDEDATA").Done());
  ASSERT_TRUE(krg->Execute("win -O DDEPlot (x1=0;x2=80;y1=-1;y2=10)").Done());
  std::vector<std::pair<double, double>> points;
  float x = -4;
  for (int line = 0; line < 80; ++line) {
    x += 0.1F;
    const float y = 20 * std::exp(-x * x / 2) / std::sqrt(2 * 3.14F);
    const std::string xText = fmt::format("{:8.1f}", (4 + x) * 10);
    const std::string yText = fmt::format("{:10.2f}", y);
    points.emplace_back(std::stod(xText), std::stod(yText));
    ASSERT_TRUE(krg->PokeText("DDEData", xText + "\t" + yText + "\r\n").Done());
  }
  EXPECT_EQ(RequestNumber(*variables, "size(DDEDATA_A)"), 80);
  EXPECT_EQ(RequestNumber(*variables, "DDEDATA_A[1]"), 1.0);
  EXPECT_EQ(RequestNumber(*variables, "DDEDATA_A[80]"), 80.0);

  double area = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    area += (points[i].first - points[i - 1].first) * (points[i].second + points[i - 1].second) / 2;
  }
  ASSERT_TRUE(variables->Execute("win -o DDEPLOT {integ %C}").Done());
  EXPECT_NEAR(RequestNumber(*variables, "Integ.Area"), area, 1e-9);

  ASSERT_TRUE(variables->Execute("doc -s;def TimerProc {exit};timer 1;").Done());
  EXPECT_EQ(shell.Wait(15s), 0);
}

}  // namespace
}  // namespace kavolt::test

namespace kavolt::test {
namespace {

// What the instance that answers `service` keeps in %A.
std::string MarkOf(std::string_view service) {
  auto variables = link::Conversation::Open(service, link::kTopicVariable);
  return variables ? variables->Request("%A").words : "nobody";
}

// One instance answers the shared names; when it ends, however it ends, the instance that a
// client started takes them over, while its starter reaches it by its own name throughout.
TEST(LinkShellNames, ASurvivingInstanceTakesTheSharedNamesOver) {
  for (const int signal : {SIGTERM, SIGKILL}) {
    Sandbox sandbox;
    UsePrivateRuntime(sandbox.Folder());
    auto first = std::make_unique<RunningShell>();
    auto holder = OpenWhenServed(link::kTopicScript);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->Execute("%A=first").Done());
    constexpr std::string_view kStarted = "Kavolt.started.test";
    setenv(link::kStarterServiceVariable.data(), kStarted.data(), 1);
    RunningShell second;
    unsetenv(link::kStarterServiceVariable.data());
    auto started = OpenWhenServed(link::kTopicScript, kStarted);
    ASSERT_TRUE(started);
    ASSERT_TRUE(started->Execute("%A=second").Done());
    EXPECT_EQ(MarkOf(link::kService), "first");
    EXPECT_EQ(MarkOf(link::kServiceSingleInstance), "first");

    holder.reset();
    kill(first->Pid(), signal);
    ASSERT_TRUE(first->Wait(15s)) << signal;
    EXPECT_TRUE(WaitFor([] { return MarkOf(link::kService) == "second"; }, 5s)) << signal;
    EXPECT_TRUE(WaitFor([] { return MarkOf(link::kServiceSingleInstance) == "second"; }, 5s));
    EXPECT_EQ(MarkOf(kStarted), "second");
  }
}

}  // namespace
}  // namespace kavolt::test
