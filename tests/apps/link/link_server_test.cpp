// The application's server against clients that misbehave: many that idle, one that never reads,
// many that leave frames unfinished. Each runs against `kavolt /dde` as a process.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <sstream>

#include "misbehaving_clients.h"
#include "running_shell.h"

namespace kavolt::test {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool kCheckedMemory = true;
#else
constexpr bool kCheckedMemory = false;
#endif

constexpr rlim_t kDescriptorLimit = 128;
constexpr double kMostIdleShareOfACore = 0.1;
constexpr auto kMostAnswerTime = 500ms;

class LinkServerTest : public ::testing::Test {
 protected:
  // The server is up once a conversation opens; that first conversation is kept.
  void SetUp() override {
    ASSERT_GT(shell_.Pid(), 0);
    first_ = OpenWhenServed(link::kTopicVariable);
    ASSERT_TRUE(first_);
  }

  // Answers how long the request took, or nothing when it failed.
  static std::optional<Clock::duration> TimedRequest(link::Conversation& conversation) {
    const auto start = Clock::now();
    const link::Reply reply = conversation.Request("6*7");
    if (!reply.Done() || reply.words != "42") return std::nullopt;
    return Clock::now() - start;
  }

  Sandbox sandbox_;
  std::filesystem::path runtime_ = UsePrivateRuntime(sandbox_.Folder());  // before the shell
  RunningShell shell_{{"/dde"}};
  std::optional<link::Conversation> first_;
};

// Out of descriptors, the listener waits instead of failing to accept over and over, and takes
// clients again once some have gone.
TEST_F(LinkServerTest, AtTheDescriptorLimitItIdlesAndListensAgainWhenClientsGo) {
  const rlimit limit{.rlim_cur = kDescriptorLimit, .rlim_max = kDescriptorLimit};
  ASSERT_EQ(prlimit(shell_.Pid(), RLIMIT_NOFILE, &limit, nullptr), 0) << std::strerror(errno);
  auto idle = Connect(200, link::kTopicScript);
  // Every descriptor is taken once the count stops growing at the limit.
  int previous = -1;
  ASSERT_TRUE(WaitFor(
      [&] {
        const int now = OpenDescriptors(shell_.Pid());
        return std::exchange(previous, now) == now && now >= static_cast<int>(kDescriptorLimit) - 1;
      },
      10s));

  EXPECT_LT(ShareOfACore(shell_.Pid(), 2s), kMostIdleShareOfACore);

  idle.clear();
  auto later = OpenWhenServed(link::kTopicVariable, link::kService, 10s);
  ASSERT_TRUE(later);
  EXPECT_TRUE(TimedRequest(*later));
}

// Guests that never open a topic are few at a time: the longest-waiting goes for a new one, and
// all go after a while.
TEST_F(LinkServerTest, ConnectionsThatNeverInitiateAreBoundedAndTimedOut) {
  auto guests = Connect(40);
  ASSERT_EQ(guests.size(), 40u);
  const auto dropped = [&guests] {
    return std::ranges::count_if(guests, [](const auto& guest) { return guest->Dropped(); });
  };
  ASSERT_TRUE(WaitFor([&] { return dropped() >= 8; }, 5s));
  EXPECT_LT(dropped(), 40);
  EXPECT_TRUE(WaitFor([&] { return dropped() == 40; }, 20s));
  EXPECT_TRUE(TimedRequest(*first_));  // an initiated conversation stays
}

// A client that floods the server and never reads its answers does not hold up another one;
// its answers pile up only to a bound, and then it is let go.
TEST_F(LinkServerTest, AClientThatNeverReadsDoesNotHoldUpTheOthers) {
  RawClient flood;
  ASSERT_TRUE(flood.Connected());
  ASSERT_TRUE(flood.Initiate(link::kTopicVariable));
  const std::vector<std::uint8_t> requests = ManyRequests(1000);
  std::atomic<bool> sending = true;
  std::thread sender([&] {
    for (int batch = 0; batch < 200 && flood.SendAll(requests); ++batch) {
    }
    sending = false;
  });
  Clock::duration slowest{};
  int answered = 0;
  for (; sending || answered < 5; ++answered) {
    const auto took = TimedRequest(*first_);
    ASSERT_TRUE(took);
    slowest = std::max(slowest, *took);
  }
  sender.join();
  EXPECT_LT(slowest, kMostAnswerTime) << answered << " requests";
  EXPECT_TRUE(WaitFor([&] { return flood.Dropped(); }, 10s));
}

// Many clients each leaving a large frame unfinished cannot make the server hold them all.
TEST_F(LinkServerTest, UnfinishedFramesOfAllClientsShareOneBound) {
  constexpr int kClients = 40;
  constexpr std::size_t kPartial = 2'000'000;
  const long before = ResidentKilobytes(shell_.Pid());
  auto clients = Connect(kClients, link::kTopicScript);
  ASSERT_EQ(clients.size(), static_cast<std::size_t>(kClients));
  std::vector<std::uint8_t> unfinished(kPartial, 0);
  const std::uint32_t announced = link::kMaxFrame;
  std::memcpy(unfinished.data(), &announced, sizeof(announced));
  unfinished[4] = static_cast<std::uint8_t>(link::Kind::Poke);
  for (auto& client : clients) client->SendAll(unfinished);

  const auto dropped = [&clients] {
    return std::ranges::count_if(clients, [](const auto& client) { return client->Dropped(); });
  };
  EXPECT_TRUE(WaitFor([&] { return dropped() > 0; }, 10s));
  // Without a bound the server would hold every unfinished frame, over 80 MB. With checked
  // memory freed blocks are kept aside, so the process's size tells nothing there.
  const long grown = ResidentKilobytes(shell_.Pid()) - before;
  if (!kCheckedMemory) {
    EXPECT_LT(grown, 60'000) << dropped() << " of " << kClients << " dropped";
  }
  EXPECT_TRUE(TimedRequest(*first_));
}

// A process that keeps connecting and says nothing holds up no client that says what it wants:
// such a client is served ahead of the idle connections.
TEST_F(LinkServerTest, AClientThatGreetsGoesAheadOfConnectionsThatKeepComing) {
  constexpr int kFlooders = 8;
  constexpr std::size_t kHeldByEach = 100;
  std::atomic<bool> flooding = true;
  std::atomic<int> made = 0;
  std::vector<std::thread> flood;
  for (int i = 0; i < kFlooders; ++i) {
    flood.emplace_back([&] {
      std::deque<std::unique_ptr<RawClient>> idle;
      while (flooding) {
        auto client = std::make_unique<RawClient>(RawClient::kWaitForRoom);
        if (client->Connected()) ++made;
        idle.push_back(std::move(client));
        if (idle.size() > kHeldByEach) idle.pop_front();
      }
    });
  }
  // A queue that holds the listener shut keeps even the flood's connections out.
  EXPECT_TRUE(WaitFor([&] { return made > 1000; }, 10s)) << made << " connections made";
  Clock::duration slowest{};
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    auto conversation = OpenWhenServed(link::kTopicVariable, link::kService, 30s);
    const bool answered = conversation && TimedRequest(*conversation);
    slowest = std::max(slowest, Clock::now() - start);
    EXPECT_TRUE(answered) << i;
  }
  flooding = false;
  for (std::thread& flooder : flood) flooder.join();
  // Held up behind the flood, a client waited 19 s; the checked build serves several times slower.
  const auto servedWithin = kCheckedMemory ? 6s : 2s;
  EXPECT_LT(slowest, servedWithin) << made << " connections made";
}

// Clients that send garbage are let go; the error output tells each kind of fault once a client
// process and sums up the rest, instead of a line for each.
TEST(LinkServerFaults, GarbageFromManyConnectionsTakesAFewLines) {
  Sandbox sandbox;
  UsePrivateRuntime(sandbox.Folder());
  const std::filesystem::path errors = sandbox.Folder() / "errors.txt";
  RunningShell shell({"/dde"}, errors);
  ASSERT_TRUE(OpenWhenServed(link::kTopicVariable));
  constexpr int kConnections = 100;
  const std::vector<std::uint8_t> garbage = {8, 0, 0, 0, 0xEE, 1, 2, 3, 4, 5, 6, 7};
  const auto start = Clock::now();
  for (int i = 0; i < kConnections; ++i) {
    RawClient client;
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.SendAll(garbage));
    ASSERT_TRUE(WaitFor([&] { return client.Dropped(); }, 5s)) << i;
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start);
  // The summary of the last faults comes a second after the one before at most.
  ASSERT_TRUE(WaitFor(
      [&] { return ReadFile(errors).find(" more conversations ended") != std::string::npos; }, 3s));
  std::this_thread::sleep_for(1100ms);
  std::istringstream lines(ReadFile(errors));
  int told = 0;
  int summaries = 0;
  std::size_t summed = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("kavolt: a conversation ended")) ++told;
    if (line.find("ended for faults told before") != std::string::npos) {
      ++summaries;
      summed += std::stoul(line.substr(line.find(' ') + 1));
    }
  }
  EXPECT_EQ(told, 1) << ReadFile(errors);
  EXPECT_LE(summaries, seconds.count() + 2) << ReadFile(errors);
  EXPECT_EQ(summed, kConnections - 1u) << ReadFile(errors);
  EXPECT_TRUE(OpenWhenServed(link::kTopicVariable));
}

}  // namespace
}  // namespace kavolt::test
