#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <bit>
#include <cstring>
#include <thread>

#include "apps/ddeclient/window/client_window.h"
#include "coreutil/number_text.h"
#include "link/running_shell.h"
#include "link/slow_server.h"
#include "platform/ui/screenshots.h"
#include "support/scripted_messenger.h"

namespace kavolt::ddeclient {
namespace {

using namespace std::chrono_literals;
namespace forms = platform::forms;

constexpr std::chrono::milliseconds kFixedTick{5000};

// The block's columns as its bytes lay them out, read without the code that wrote them.
std::vector<std::vector<double>> ReadColumns(const std::vector<std::uint8_t>& bytes) {
  const std::uint16_t rows = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
  std::vector<std::vector<double>> columns(4, std::vector<double>(rows));
  for (std::size_t c = 0; c < 4; ++c) {
    for (std::size_t r = 0; r < rows; ++r) {
      std::uint64_t raw = 0;
      for (int b = 7; b >= 0; --b) raw = raw << 8 | bytes[14 + 8 * (c * rows + r) + b];
      columns[c][r] = std::bit_cast<double>(raw);
    }
  }
  return columns;
}

double RequestNumber(link::Conversation& variables, const std::string& expression) {
  const link::Reply reply = variables.Request(expression);
  EXPECT_TRUE(reply.Done()) << expression << ": " << reply.words;
  return coreutil::ParseNumber(reply.words).value_or(std::nan(""));
}

void Click(ClientWindow& window, int id) {
  auto* button = window.Dialog().findChild<QPushButton*>(QString("c%1").arg(id));
  ASSERT_NE(button, nullptr) << id;
  ASSERT_TRUE(button->isEnabled()) << id;
  button->click();
}

class DdeClientTest : public ::testing::Test {
 protected:
  DdeClientTest() { test::UsePrivateRuntime(sandbox_.Folder()); }
  test::Sandbox sandbox_;
};

TEST_F(DdeClientTest, StartsTheShellSendsDataAndEndsWhatItStarted) {
  test::ScriptedMessenger messages;
  ClientWindow window([] { return kFixedTick; });
  window.Open();
  EXPECT_EQ(window.Dialog().windowTitle(), "Kavolt DDE Demo");
  EXPECT_TRUE(window.Form().Text(kCommandLine).ends_with("kavolt /dde"));
  EXPECT_FALSE(window.Form().Enabled(kSendData));

  Click(window, kConnect);
  ASSERT_TRUE(window.Conversation().IsConnected());
  const pid_t shell = window.Conversation().StartedProcess();
  ASSERT_GT(shell, 0);
  EXPECT_TRUE(window.Form().Visible(kSmile));
  EXPECT_FALSE(window.Form().Visible(kCommandLine));
  platform::ui::SaveScreenshot(window.Dialog(), "ddeclient-connected-offscreen");

  Click(window, kSendData);
  auto variables = test::OpenWhenServed(link::kTopicVariable);
  ASSERT_TRUE(variables);
  EXPECT_EQ(RequestNumber(*variables, "size(OneTime_A)"), 2000);
  DataGenerator same([] { return kFixedTick; });
  const auto expected = ReadColumns(link::EncodeBlock(same.Next(2000, 0)));
  const char* names[] = {"A", "B", "C", "D"};
  for (std::size_t c = 0; c < 4; ++c) {
    for (std::size_t row : {0UL, 1UL, 777UL, 1999UL}) {
      EXPECT_EQ(RequestNumber(*variables, fmt::format("OneTime_{}[{}]", names[c], row + 1)),
                expected[c][row]);
    }
  }
  EXPECT_EQ(expected[0][1999], 1999);

  Click(window, kStartStop);
  EXPECT_EQ(window.Form().Text(kStartStop), kStopSendingText);
  EXPECT_TRUE(window.Form().Enabled(kSendData));  // until the next refresh
  // Two sends of the stream show that it goes on.
  constexpr double kTwoSends = 2 * kRealTimeRows;
  // The dataset is there from the first send on.
  const auto sent = [&] {
    const link::Reply reply = variables->Request("size(RealTime_A)");
    return reply.Done() ? coreutil::ParseNumber(reply.words).value_or(0) : 0;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return sent() >= kTwoSends; }, 10'000));
  Click(window, kStartStop);
  const double realTime = RequestNumber(*variables, "size(RealTime_A)");
  EXPECT_GE(realTime, kTwoSends);
  EXPECT_EQ(std::fmod(realTime, kRealTimeRows), 0);
  EXPECT_EQ(RequestNumber(*variables, "RealTime_A[1]"), 2000);

  // No graph of that name: the shell's words come back in a message.
  Click(window, kCopyGraph1);
  ASSERT_EQ(messages.asked.size(), 1U);
  EXPECT_NE(messages.asked[0].text.find("Graph1"), std::string::npos);

  variables->Terminate(5s);
  window.Dialog().close();  // the close box
  EXPECT_FALSE(window.Conversation().IsConnected());
  EXPECT_EQ(kill(shell, 0), -1) << "the started shell was not asked to quit and reaped";
}

TEST_F(DdeClientTest, AnApplicationThatEndsLetsTheClientConnectAgain) {
  test::ScriptedMessenger messages;
  ClientWindow window;
  window.Open();
  Click(window, kConnect);
  ASSERT_TRUE(window.Conversation().IsConnected());
  const pid_t shell = window.Conversation().StartedProcess();
  auto other = test::OpenWhenServed(link::kTopicScript);
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->Execute("exit").Done());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Conversation().IsConnected(); }));
  EXPECT_FALSE(window.Conversation().IsConnected());
  EXPECT_FALSE(window.Conversation().HasFailed());
  EXPECT_TRUE(window.Form().Enabled(kConnect));
  EXPECT_TRUE(window.Form().Visible(kCommandLine));
  EXPECT_EQ(test::WaitForExit(shell, 10s), 0);
  EXPECT_TRUE(messages.asked.empty());
}

// A server that answers the initiate at once and each execute only after a while.
void SlowServer(link::Listener& listener) {
  std::optional<link::Channel> channel;
  for (int i = 0; i < 200 && !channel; ++i) {
    channel = listener.Accept();
    if (!channel) std::this_thread::sleep_for(10ms);
  }
  if (!channel) return;
  try {
    while (auto message = channel->Receive(5s)) {
      if (message->kind == link::Kind::Terminate) return channel->Send(link::Terminate());
      if (message->kind == link::Kind::Execute) std::this_thread::sleep_for(300ms);
      channel->Send(link::Acknowledge(
          message->kind == link::Kind::Execute ? link::Answer::Refused : link::Answer::Yes,
          "refused in words"));
    }
  } catch (const link::LinkError&) {
  }
}

TEST_F(DdeClientTest, OneExecuteAtATimeAndRefusalsInTheServersWords) {
  auto listener = link::Listener::BindService(link::kService);
  ASSERT_TRUE(listener);
  std::thread server(SlowServer, std::ref(*listener));
  test::ScriptedMessenger messages;
  CDdeConversation* self = nullptr;
  bool asked = false;
  CDdeConversation conversation([&] {
    if (std::exchange(asked, true)) return;
    self->PostExecute("second");  // while the first waits for its answer
  });
  self = &conversation;
  ASSERT_TRUE(conversation.Connect("unused"));
  EXPECT_FALSE(conversation.PostExecute("first"));
  ASSERT_EQ(messages.asked.size(), 2U);
  EXPECT_EQ(messages.asked[0].text, kBusyText);
  EXPECT_EQ(messages.asked[1].text, "refused in words");
  EXPECT_EQ(messages.asked[1].caption, kMessageCaption);
  conversation.Disconnect();
  server.join();
  EXPECT_TRUE(messages.asked.size() == 2U) << "no timeout message after a goodbye in time";
}

TEST_F(DdeClientTest, TheAboutButtonShowsTheAboutBox) {
  ClientWindow window;
  window.Open();
  QString title, line;
  QTimer::singleShot(0, [&] {
    QWidget* about = QApplication::activeModalWidget();
    ASSERT_NE(about, nullptr);
    title = about->windowTitle();
    for (auto* label : about->findChildren<QLabel*>()) line += label->text();
    platform::ui::SaveScreenshot(*about, "ddeclient-about");
    about->close();
  });
  Click(window, kAbout);
  EXPECT_EQ(title, "About ddeclient");
  EXPECT_TRUE(line.contains("ddeclient Version 1.0"));
  window.Dialog().close();
}

TEST_F(DdeClientTest, ASecondPressWhileTheApplicationStartsShowsNoFailure) {
  test::ScriptedMessenger messages;
  ClientWindow window;
  window.Open();
  bool failureShown = false;
  QTimer::singleShot(0, [&] {
    Click(window, kConnect);
    failureShown = window.Form().Visible(kFrown) || window.Form().Visible(kNoServer);
  });
  Click(window, kConnect);
  EXPECT_FALSE(failureShown);
  EXPECT_TRUE(window.Conversation().IsConnected());
  EXPECT_TRUE(window.Form().Visible(kSmile));
  EXPECT_TRUE(messages.asked.empty());
  const pid_t shell = window.Conversation().StartedProcess();
  window.Dialog().close();
  EXPECT_EQ(kill(shell, 0), -1);
}

// The window is served while an answer is awaited; its close box then must not take the
// conversation from under the transaction, which ends first.
TEST_F(DdeClientTest, ClosingWhileAnAnswerIsAwaitedEndsTheConversationAfterIt) {
  test::SlowServer server;
  test::ScriptedMessenger messages;
  ClientWindow window;
  window.Open();
  Click(window, kConnect);
  ASSERT_TRUE(window.Conversation().IsConnected());
  bool closed = false;
  QTimer::singleShot(0, [&] { closed = window.Dialog().close(); });
  const auto start = std::chrono::steady_clock::now();
  Click(window, kCopyGraph1);
  EXPECT_TRUE(closed);
  // A conversation taken from under its transaction leaves that one to wait out its time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, link::kAnswerTimeout / 2);
  EXPECT_EQ(server.Lines(), std::vector<std::string>{"Clipboard -Copy Graph1"});
  EXPECT_FALSE(window.Conversation().IsConnected());
  EXPECT_TRUE(messages.asked.empty()) << messages.asked[0].text;
}

TEST_F(DdeClientTest, ClosingWhileTheStartedApplicationIsAwaitedEndsTheWait) {
  test::ScriptedMessenger messages;
  ClientWindow window;
  window.Open();
  window.Form().SetText(kCommandLine, "sleep 60");  // starts, and never serves
  QTimer::singleShot(0, [&] { window.Dialog().close(); });
  const auto start = std::chrono::steady_clock::now();
  Click(window, kConnect);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kStartTimeout / 2);
  EXPECT_FALSE(window.Conversation().IsConnected());
  EXPECT_EQ(window.Conversation().StartedProcess(), 0);
}

TEST_F(DdeClientTest, ACommandLineThatCannotStartLeavesTheFailedState) {
  test::ScriptedMessenger messages;
  ClientWindow window;
  window.Open();
  window.Form().SetText(kCommandLine, std::string(250, 'x'));
  Click(window, kConnect);
  ASSERT_EQ(messages.asked.size(), 1U);
  EXPECT_EQ(messages.asked[0].text, kNoConnectionText);
  EXPECT_TRUE(window.Conversation().HasFailed());
  EXPECT_TRUE(window.Form().Visible(kFrown));
  EXPECT_TRUE(window.Form().Visible(kNoServer));
  EXPECT_FALSE(window.Form().Visible(kConnect));
  platform::ui::SaveScreenshot(window.Dialog(), "ddeclient-failed");
  // No second attempt, and no second message.
  EXPECT_FALSE(window.Conversation().Connect("kavolt"));
  EXPECT_EQ(messages.asked.size(), 1U);
  window.Dialog().close();
}

}  // namespace
}  // namespace kavolt::ddeclient
