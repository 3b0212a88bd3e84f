#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "platform/link/channel.h"
#include "platform/link/fault_log.h"
#include "platform/link/messages.h"
#include "platform/link/process.h"
#include "platform/link/socket_folder.h"
#include "platform/link/worksheet_block.h"
#include "support/sandbox.h"

namespace kavolt::platform::link {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;
// A user of no account, whose folders no other test of this machine makes.
constexpr uid_t kStranger = 64999;

// A socket folder of its own for each test.
class LinkTest : public ::testing::Test {
 protected:
  LinkTest() : runtime_(sandbox_.Folder() / "run") {
    std::filesystem::create_directory(runtime_);
    chmod(runtime_.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  ~LinkTest() override { unsetenv("XDG_RUNTIME_DIR"); }

  test::Sandbox sandbox_;
  std::filesystem::path runtime_;
};

std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

TEST(WorksheetBlock, HasTheLayoutAndSizeOfThePokedBlock) {
  WorksheetBlock block{.flags = kBlockFlagAlways | kBlockFlagAppend};
  for (int i = 0; i < 10; ++i) {
    for (std::size_t c = 0; c < kBlockColumns; ++c) block.columns[c].push_back(i + 0.25 * c);
  }
  const auto bytes = EncodeBlock(block);
  ASSERT_EQ(bytes.size(), 338U);
  EXPECT_EQ(Word(bytes, 0), 0x2000);
  EXPECT_EQ(Word(bytes, 4), 20);
  EXPECT_EQ(Word(bytes, 6), 4);
  EXPECT_EQ(Word(bytes, 8), 10);
  EXPECT_EQ(Word(bytes, 10) | Word(bytes, 12), 0);
  double third{};  // column 2, row 3: after the 10 of column 1 and 3 of column 2
  std::memcpy(&third, bytes.data() + 14 + 8 * 13, sizeof third);
  EXPECT_EQ(third, 3.25);
  EXPECT_EQ(bytes[334] | bytes[335] | bytes[336] | bytes[337], 0);

  const WorksheetBlock back = DecodeBlock(bytes);
  EXPECT_TRUE(back.Appends());
  EXPECT_EQ(back.columns, block.columns);
  EXPECT_EQ(BlockSize(2000), 64018U);
  EXPECT_EQ(kMaxBlockSize, 2097138U);
}

TEST(WorksheetBlock, RefusesHeadersThatDisagreeWithTheSize) {
  WorksheetBlock block;
  for (auto& column : block.columns) column.assign(3, 1.0);
  const auto good = EncodeBlock(block);
  auto moreRows = good;
  moreRows[8] = 200;
  auto threeColumns = good;
  threeColumns[6] = 3;
  auto longer = good;
  longer.push_back(0);
  const std::vector<std::uint8_t> cut(good.begin(), good.begin() + 10);
  for (const auto& bad : {moreRows, threeColumns, longer, cut}) {
    EXPECT_THROW(DecodeBlock(bad), LinkError);
  }
  block.columns[2].pop_back();
  EXPECT_THROW(EncodeBlock(block), LinkError);
}

TEST(Messages, EveryKindComesBackThroughFramesFedInPieces) {
  const std::vector<std::uint8_t> bytes{0, 1, 2, 255};
  const std::vector<Message> sent{
      Initiate("Kavolt", "KRG"),
      Acknowledge(Answer::Refused, "no such window"),
      Execute("%B=%G; x=1"),
      Poke("OneTime", "DataWorkSheet", bytes),
      Request("Integ.Area"),
      Data("%B", "text\twith tab"),
      Terminate(),
  };
  std::vector<std::uint8_t> stream;
  for (const Message& message : sent) {
    const auto frame = EncodeFrame(message);
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  FrameReader reader;
  std::vector<Message> received;
  for (std::uint8_t byte : stream) {
    reader.Feed(std::span(&byte, 1));
    while (auto message = reader.Next()) received.push_back(*message);
  }
  ASSERT_EQ(received.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(received[i].kind, sent[i].kind);
    EXPECT_EQ(received[i].name, sent[i].name);
    EXPECT_EQ(received[i].topic, sent[i].topic);
    EXPECT_EQ(received[i].text, sent[i].text);
    EXPECT_EQ(received[i].answer, sent[i].answer);
  }
  EXPECT_FALSE(reader.InFrame());
}

TEST(Messages, RefusesBrokenFrames) {
  const std::vector<std::vector<std::uint8_t>> cases{
      {0xFF, 0xFF, 0xFF, 0x7F, 3},         // a length far over the cap
      {0, 0, 0, 0},                        // an empty frame
      {1, 0, 0, 0, 99},                    // no such kind
      {6, 0, 0, 0, 3, 200, 0, 0, 0, 'x'},  // a text longer than its frame
      {2, 0, 0, 0, 7, 0},                  // bytes after a terminate
      {6, 0, 0, 0, 2, 9, 0, 0, 0, 0},      // no such answer
  };
  for (const auto& bytes : cases) {
    FrameReader reader;
    reader.Feed(bytes);
    EXPECT_THROW(reader.Next(), LinkError);
  }
  const std::string big(kMaxFrame, 'x');
  EXPECT_THROW(EncodeFrame(Execute(big)), LinkError);
  WorksheetBlock largest;
  for (auto& column : largest.columns) column.assign(kMaxBlockRows, 0.5);
  EXPECT_NO_THROW(EncodeFrame(Poke("OneTime", "DataWorkSheet", EncodeBlock(largest))));
}

TEST_F(LinkTest, MakesAPrivateFolderAndRefusesOneOthersCouldEnter) {
  const auto folder = SocketFolder();
  EXPECT_EQ(folder, runtime_ / "kavolt");
  struct stat status {};
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700U);

  chmod(folder.c_str(), 0755);
  EXPECT_THROW(SocketFolder(), LinkError);
  EXPECT_THROW(ConnectService("Kavolt"), LinkError);
  chmod(folder.c_str(), 0700);

  std::filesystem::remove(folder);
  std::filesystem::create_directory_symlink(sandbox_.Folder(), folder);
  EXPECT_THROW(SocketFolder(), LinkError);
  std::filesystem::remove(folder);
  for (const char* bad : {"", "../x", "a/b", ".hidden"}) EXPECT_THROW(SocketPath(bad), LinkError);
}

TEST_F(LinkTest, OneServerAServiceAndStaleSocketsAreReplaced) {
  EXPECT_FALSE(ConnectService("Kavolt"));
  {
    auto first = Listener::BindService("Kavolt");
    ASSERT_TRUE(first);
    EXPECT_FALSE(Listener::BindService("Kavolt"));
  }
  // A socket left by a server that died: bound, never listening.
  const auto path = SocketPath("Kavolt");
  const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{.sun_family = AF_UNIX};
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(stale);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(ConnectService("Kavolt"));
  EXPECT_TRUE(Listener::BindService("Kavolt"));
}

TEST_F(LinkTest, ConversesAndReportsAPartnerThatVanishesMidFrame) {
  auto listener = Listener::BindService("Kavolt");
  ASSERT_TRUE(listener);
  auto client = ConnectService("Kavolt");
  ASSERT_TRUE(client);
  std::optional<Channel> server;
  for (int i = 0; i < 100 && !server; ++i) {
    server = listener->Accept();
    if (!server) std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(server);
  client->Send(Execute("x = 1"));
  auto got = server->Receive(1s);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->text, "x = 1");
  EXPECT_FALSE(client->Receive(50ms));  // a server that does not answer: nothing, in time

  const auto frame = EncodeFrame(Execute("cut short"));
  ASSERT_GT(send(server->Descriptor(), frame.data(), 6, 0), 0);
  *server = Channel(-1);
  try {
    client->Receive(1s);
    FAIL() << "no error for a frame cut short";
  } catch (const LinkError& error) {
    EXPECT_NE(std::string(error.what()).find("middle"), std::string::npos);
  }
}

// Runs `body` in a child under another user and returns its exit status.
template <class Body>
int AsUser(uid_t user, Body body) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(user) != 0 || setuid(user) != 0) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LinkTest, RefusesAPeerOfAnotherUserOnBothEnds) {
  if (geteuid() != 0) GTEST_SKIP() << "running a peer as another user needs root";
  // A folder that the other user may enter, so that only the peer check stands in the way.
  const auto open = sandbox_.Folder() / "open";
  std::filesystem::create_directory(open);
  chmod(sandbox_.Folder().c_str(), 0755);
  chmod(open.c_str(), 0777);
  const auto path = open / "service";
  {
    auto listener = Listener::BindPath(path);
    ASSERT_TRUE(listener);
    chmod(path.c_str(), 0777);
    const int status = AsUser(kNobody, [&] {
      try {
        auto channel = ConnectPath(path);  // the server, root, is another user to this child
        return channel ? 1 : 2;
      } catch (const LinkError& error) {
        // Reaching the socket but refusing its owner, not failing to reach it.
        return std::string(error.what()).find("another user") != std::string::npos ? 0 : 3;
      }
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(listener->Accept());  // the child's connection was refused
  }
  // The other way round: a server of another user.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t server = fork();
  if (server == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(90);
    auto listener = Listener::BindPath(open / "theirs");
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(91);
    std::this_thread::sleep_for(2s);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_THROW(ConnectPath(open / "theirs"), LinkError);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
}  // namespace kavolt::platform::link

namespace kavolt::platform::link {
namespace {

// Without XDG_RUNTIME_DIR the sockets lie in the home, so that a folder that another user made
// in /tmp under the name a shared folder would have no longer stops the link.
TEST_F(LinkTest, WithoutARuntimeFolderTheLinkWorksThoughAnotherUserPlantedAFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  const auto planted = std::filesystem::path("/tmp") / ("kavolt-" + std::to_string(kStranger));
  if (std::filesystem::exists(planted)) GTEST_SKIP() << planted << " exists already";
  ASSERT_EQ(mkdir(planted.c_str(), 0700), 0);  // root's, so another user's to the child
  const auto home = sandbox_.Folder() / "home";
  std::filesystem::create_directory(home);
  chmod(sandbox_.Folder().c_str(), 0755);
  ASSERT_EQ(chown(home.c_str(), kStranger, kStranger), 0);
  const int status = AsUser(kStranger, [&] {
    unsetenv("XDG_RUNTIME_DIR");
    setenv("HOME", home.c_str(), 1);
    try {
      if (SocketFolder() != home / ".cache/kavolt/link") return 1;
      auto listener = Listener::BindService("Kavolt");
      auto channel = ConnectService("Kavolt");
      struct stat folder {};
      stat(SocketFolder().c_str(), &folder);
      return listener && channel && (folder.st_mode & 0777) == 0700 ? 0 : 2;
    } catch (const LinkError&) {
      return 3;
    }
  });
  rmdir(planted.c_str());
  EXPECT_EQ(status, 0);
}

TEST(CommandLine, SplitsAtBlanksOutsideQuotesAndKeepsBackslashes) {
  const std::vector<std::pair<std::string_view, std::vector<std::string>>> cases{
      {R"(c:\kavolt60\kavolt60.exe test)", {R"(c:\kavolt60\kavolt60.exe)", "test"}},
      {R"("/opt/my apps/kavolt"  /dde)", {"/opt/my apps/kavolt", "/dde"}},
      {R"(a "" b)", {"a", "", "b"}},
      {"  ", {}},
      {R"(x; rm -rf $HOME)", {"x;", "rm", "-rf", "$HOME"}},
  };
  for (const auto& [line, words] : cases) EXPECT_EQ(SplitCommandLine(line), words) << line;
}

TEST(CommandLine, StartsWithoutAShellAndEndsWhatItStarted) {
  test::Sandbox sandbox;
  // Under a shell this would make the file; as an argument vector it is only echoed.
  const pid_t echo = StartProgram(SplitCommandLine("echo x;touch made"));
  ASSERT_GT(echo, 0);
  int status = 0;
  waitpid(echo, &status, 0);
  EXPECT_FALSE(std::filesystem::exists("made"));
  EXPECT_EQ(StartProgram({"/no/such/program"}), -1);
  EXPECT_EQ(StartProgram({}), -1);

  const pid_t sleeper = StartProgram({"sleep", "30"});
  ASSERT_GT(sleeper, 0);
  int pumped = 0;
  EXPECT_TRUE(EndProgram(sleeper, std::chrono::seconds(5), [&] { ++pumped; }));
  EXPECT_EQ(kill(sleeper, 0), -1);  // reaped
  // One that ignores the request is left running. It says when it ignores it.
  const pid_t stubborn = StartProgram({"sh", "-c", "trap '' TERM; touch ignoring; sleep 30"});
  for (int turn = 0; turn < 500 && !std::filesystem::exists("ignoring"); ++turn)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists("ignoring"));
  EXPECT_FALSE(EndProgram(stubborn, std::chrono::milliseconds(300), {}));
  EXPECT_EQ(kill(stubborn, 0), 0);
  kill(stubborn, SIGKILL);
  waitpid(stubborn, nullptr, 0);
}

}  // namespace
}  // namespace kavolt::platform::link

namespace kavolt::platform::link {
namespace {

// A kind of fault is told once a client process; the rest is counted into summaries at most
// one an interval, with none lost.
TEST(FaultLog, TellsEachKindOnceAClientAndSumsUpTheRest) {
  using namespace std::chrono_literals;
  std::vector<std::string> lines;
  FaultLog log([&](std::string_view line) { lines.emplace_back(line); });
  const FaultLog::Clock::time_point start{};
  log.Note(10, "no message has the kind 77", start);
  log.Note(10, "no message has the kind 78", start + 1ms);  // the same kind
  log.Note(11, "no message has the kind 77", start + 2ms);  // another client
  log.Note(10, "a message is cut short", start + 3ms);      // another kind
  for (int i = 0; i < 1000; ++i) log.Note(10, "a message is cut short", start + 4ms + i * 100us);
  const auto next = log.Flush(start + 500ms);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "a conversation ended: no message has the kind 77",
                       "1 more conversation ended for faults told before",
                       "a conversation ended: no message has the kind 77",
                       "a conversation ended: a message is cut short",
                   }));
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, start + 1ms + 1s);
  EXPECT_EQ(log.Flush(*next), std::nullopt);
  EXPECT_EQ(lines.back(), "1000 more conversations ended for faults told before");
  EXPECT_EQ(log.Flush(*next + 5s), std::nullopt);
  EXPECT_EQ(lines.size(), 5u);
}

}  // namespace
}  // namespace kavolt::platform::link
