// The application that other programs drive stays usable while a client misbehaves: the window and
// the other clients go on.
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>

#include "apps/link/misbehaving_clients.h"
#include "apps/link/running_shell.h"
#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

namespace link = platform::link;
using test::Clock;

constexpr rlim_t kDescriptorLimit = 128;
constexpr double kMostIdleShareOfACore = 0.1;
constexpr auto kMostAnswerTime = 500ms;

class LinkServer : public Journey {
 protected:
  // kavolt as a client program starts it. The journey's own clients use the desktop's socket
  // folder, where the program serves.
  Program& StartServing() {
    setenv("XDG_RUNTIME_DIR", Screen().ProgramEnvironment().at("XDG_RUNTIME_DIR").c_str(), 1);
    // The desktop is shared: a Kavolt of an earlier journey must have gone, or it keeps the name.
    ExpectState([] { return !link::ConnectService(link::kService); }, "no Kavolt to serve yet");
    Program& kavolt = StartKavolt({"/dde"});
    Step("wait for the window and the service");
    Expect(kavolt, {"text", "Statement"});
    variables_ = test::OpenWhenServed(link::kTopicVariable);
    EXPECT_TRUE(variables_);
    return kavolt;
  }

  // How long another client waits for the answer to a request; nothing when it fails.
  std::optional<Clock::duration> TimedRequest() {
    const auto start = Clock::now();
    if (variables_->Request("6*7").words != "42") return std::nullopt;
    return Clock::now() - start;
  }

  void OpenTheFitter(Program& kavolt) {
    FocusOn(kavolt, {"text", "Statement"});
    You().Type("zave.control()\n");
    Expect(kavolt, {"frame", "NonLinear Curve Fitting:  Select Function"});
  }

  std::optional<link::Conversation> variables_;
};

TEST_F(LinkServer, AClientThatNeverReadsHoldsUpNeitherTheWindowNorOtherClients) {
  Program& kavolt = StartServing();
  Step("a client sends 200,000 requests and reads no answer");
  test::RawClient flood;
  ASSERT_TRUE(flood.Connected());
  ASSERT_TRUE(flood.Initiate(link::kTopicVariable));
  const std::vector<std::uint8_t> requests = test::ManyRequests(1000);
  std::atomic<bool> sending = true;
  std::thread sender([&] {
    for (int batch = 0; batch < 200 && flood.SendAll(requests); ++batch) {
    }
    sending = false;
  });
  Step("another client asks meanwhile");
  Clock::duration slowest{};
  for (int asked = 0; sending || asked < 5; ++asked) {
    const auto took = TimedRequest();
    if (!took) break;
    slowest = std::max(slowest, *took);
  }
  sender.join();
  EXPECT_LT(slowest, kMostAnswerTime);
  Step("the person goes on in the window");
  OpenTheFitter(kavolt);
}

TEST_F(LinkServer, AtTheDescriptorLimitTheApplicationIdlesAndServesAgainLater) {
  Program& kavolt = StartServing();
  const pid_t pid = kavolt.Itself().Id();
  Step("200 clients connect and idle while the application has 128 descriptors");
  const rlimit limit{.rlim_cur = kDescriptorLimit, .rlim_max = kDescriptorLimit};
  ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &limit, nullptr), 0);
  auto idle = test::Connect(200, link::kTopicScript);
  int previous = -1;
  ExpectState(
      [&] {
        const int now = test::OpenDescriptors(pid);
        return std::exchange(previous, now) == now && now >= static_cast<int>(kDescriptorLimit) - 1;
      },
      "every descriptor to be taken");
  EXPECT_LT(test::ShareOfACore(pid, 2s), kMostIdleShareOfACore);
  Step("the clients go, and a new one is served");
  idle.clear();
  auto later = test::OpenWhenServed(link::kTopicVariable);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->Request("6*7").words, "42");
  OpenTheFitter(kavolt);
}

}  // namespace
}  // namespace kavolt::journey
