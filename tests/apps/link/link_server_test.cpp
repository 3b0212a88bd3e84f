// The application's server against clients that misbehave: many that idle, one that never reads,
// many that leave frames unfinished. Each runs against `kavolt /dde` as a process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/link/socket_folder.h"
#include "running_shell.h"

namespace kavolt::test {
namespace {

namespace link = platform::link;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr rlim_t kDescriptorLimit = 128;
constexpr double kMostIdleShareOfACore = 0.1;
constexpr auto kMostAnswerTime = 500ms;

// A raw connection to the application's service; closed with the object.
class RawClient {
 public:
  // Does not wait for a server whose queue of connections is full: then it is not connected.
  RawClient() : descriptor_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = link::SocketPath(link::kService).native();
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    connected_ =
        connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  ~RawClient() { close(descriptor_); }

  bool Connected() const { return connected_; }
  int Descriptor() const { return descriptor_; }

  // Sends all of `bytes`, waiting while the server is slow; false once the server has let go.
  bool SendAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const ssize_t count = send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (count > 0) {
        bytes = bytes.subspan(static_cast<std::size_t>(count));
        continue;
      }
      if (count < 0 && errno != EAGAIN && errno != EINTR) return false;
      pollfd writable{.fd = descriptor_, .events = POLLOUT, .revents = 0};
      poll(&writable, 1, 100);
    }
    return true;
  }

  bool Initiate(std::string_view topic) {
    return SendAll(
        link::EncodeFrame(link::Initiate(std::string(link::kService), std::string(topic))));
  }

  // True once the server has closed this connection, whatever it had answered before.
  bool Dropped() {
    std::array<std::uint8_t, 4096> bytes;
    for (;;) {
      const ssize_t count = recv(descriptor_, bytes.data(), bytes.size(), MSG_DONTWAIT);
      if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) return true;
      if (count < 0) return false;
    }
  }

 private:
  int descriptor_;
  bool connected_ = false;
};

// Waits up to `timeout` for `done`; answers whether it came.
template <class Condition>
bool WaitFor(Condition done, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Connects up to `count` clients, as many as the server's queue takes while it accepts.
std::vector<std::unique_ptr<RawClient>> Connect(int count, std::string_view topic = {}) {
  std::vector<std::unique_ptr<RawClient>> clients;
  auto lastProgress = Clock::now();
  while (static_cast<int>(clients.size()) < count && Clock::now() - lastProgress < 1s) {
    auto client = std::make_unique<RawClient>();
    if (!client->Connected()) {
      std::this_thread::sleep_for(5ms);
      continue;
    }
    if (!topic.empty()) client->Initiate(topic);
    clients.push_back(std::move(client));
    lastProgress = Clock::now();
  }
  return clients;
}

int OpenDescriptors(pid_t pid) {
  std::error_code error;
  const std::filesystem::directory_iterator entries("/proc/" + std::to_string(pid) + "/fd", error);
  return error ? 0
               : static_cast<int>(std::distance(entries, std::filesystem::directory_iterator()));
}

// User and system time that the process has used so far.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the parenthesised name: state is field 3, utime 14 and stime 15.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index >= 14) ticks += std::stol(field);
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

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

  const double cpuBefore = CpuSeconds(shell_.Pid());
  const auto start = Clock::now();
  std::this_thread::sleep_for(2s);  // the window over which the server's time is measured
  const double share = (CpuSeconds(shell_.Pid()) - cpuBefore) /
                       std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_LT(share, kMostIdleShareOfACore);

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
  std::vector<std::uint8_t> requests;
  constexpr int kRequestsPerBatch = 1000;
  for (int i = 0; i < kRequestsPerBatch; ++i) {
    // A long item makes long answers, which carry it back.
    const auto frame = link::EncodeFrame(link::Request(std::string(60, ' ') + std::to_string(i)));
    requests.insert(requests.end(), frame.begin(), frame.end());
  }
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
  // Without a bound the server would hold every unfinished frame, over 80 MB.
  const long grown = ResidentKilobytes(shell_.Pid()) - before;
  EXPECT_LT(grown, 60'000) << dropped() << " of " << kClients << " dropped";
  EXPECT_TRUE(TimedRequest(*first_));
}

}  // namespace
}  // namespace kavolt::test
