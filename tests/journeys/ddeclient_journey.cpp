// ddeclient as a person uses it: it starts Kavolt and feeds it a worksheet of data.
#include <cstdlib>
#include <fstream>

#include "apps/link/running_shell.h"
#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

class DdeClient : public Journey {
 protected:
  // The Kavolt that the client starts uses the desktop's folders; it shows no tip, and the
  // journey asks it for values where the client talks to it.
  void SetUp() override {
    Journey::SetUp();
    const auto& environment = Screen().ProgramEnvironment();
    const std::filesystem::path user =
        std::filesystem::path(environment.at("XDG_CONFIG_HOME")) / "kavolt";
    std::filesystem::create_directories(user);
    std::ofstream(user / "kavolt.ini") << "[Tips]\nStartUp=0\n";
    setenv("XDG_RUNTIME_DIR", environment.at("XDG_RUNTIME_DIR").c_str(), 1);
  }

  // What Kavolt says an expression is, asked over the link.
  std::string AskKavolt(const std::string& expression) {
    auto variables = test::OpenWhenServed(platform::link::kTopicVariable);
    if (!variables) return "no conversation";
    const platform::link::Reply reply = variables->Request(expression);
    return reply.Done() ? reply.words : "refused: " + reply.words;
  }
};

TEST_F(DdeClient, StartsKavoltAndSendsItTheDataOnce) {
  Program& client = Start("ddeclient");
  Step("start Kavolt from the client");
  ClickOn(client, {"push button", "Open Kavolt Command Line.."});
  ExpectState([] { return test::OpenWhenServed(platform::link::kTopicVariable).has_value(); },
              "Kavolt to serve");
  Step("wait for Kavolt's window, which may come over the client's");
  ExpectState(
      [&] {
        for (const auto& application : Applications()) {
          if (application.ProcessId() != client.Itself().Id() &&
              application.Find({"frame", "Kavolt 1.0"}))
            return true;
        }
        return false;
      },
      "Kavolt's window to show");
  Step("bring the client back to the front, by its title bar");
  const Box form = Expect(client, {"dialog", "Kavolt DDE Demo"}).Place().value();
  constexpr int kIntoTheTitleBar = 8;
  You().Click(form.CentreX(), form.y - kIntoTheTitleBar);
  Step("send the data once");
  ClickOn(client, {"push button", "Send Data"});
  ExpectState([&] { return AskKavolt("size(OneTime_A)") == "2000"; },
              "Kavolt to hold the 2000 rows sent");
}

}  // namespace
}  // namespace kavolt::journey
