// ddesample's steps as a person clicks them, with the Kavolt that its first step starts.
#include <cstdlib>
#include <fstream>

#include "apps/link/running_shell.h"
#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

class DdeSample : public Journey {
 protected:
  // The Kavolt that the sample starts uses the desktop's folders; it shows no tip, and the
  // journey sees its service where the sample does.
  void SetUp() override {
    Journey::SetUp();
    const auto& environment = Screen().ProgramEnvironment();
    const std::filesystem::path user =
        std::filesystem::path(environment.at("XDG_CONFIG_HOME")) / "kavolt";
    std::filesystem::create_directories(user);
    std::ofstream(user / "kavolt.ini") << "[Tips]\nStartUp=0\n";
    setenv("XDG_RUNTIME_DIR", environment.at("XDG_RUNTIME_DIR").c_str(), 1);
  }
};

TEST_F(DdeSample, TheAreaShowsAsTheFormShowsNumbers) {
  Program& sample = Start("ddesample");
  Step("start Kavolt");
  ClickOn(sample, {"push button", "Load Kavolt"});
  ExpectState([] { return test::OpenWhenServed(platform::link::kTopicVariable).has_value(); },
              "Kavolt to serve");
  Step("wait for Kavolt's window, which comes over the sample's");
  ExpectState(
      [&] {
        for (const auto& application : Applications()) {
          if (application.ProcessId() != sample.Itself().Id() &&
              application.Find({"frame", "Kavolt 1.0"}))
            return true;
        }
        return false;
      },
      "Kavolt's window to show");
  Step("bring the sample back over Kavolt's window, by its title bar");
  const Box form = Expect(sample, {"filler", "Kavolt DDE"}).Place().value();
  constexpr int kIntoTheTitleBar = 8;
  You().Click(form.CentreX(), form.y - kIntoTheTitleBar);
  Step("pass the curve");
  ClickOn(sample, {"push button", "Pass Data"});
  Expect(sample, {"push button", "Busy"});
  Expect(sample, {"push button", "Pass Data"});
  Step("integrate it");
  ClickOn(sample, {"push button", "Integrate Area Under Curve"});
  Expect(sample, {"label", "200.06"});
  Step("shut Kavolt down");
  ClickOn(sample, {"push button", "Shut Down Kavolt via DDE"});
  ExpectState([] { return !platform::link::ConnectService(platform::link::kService); },
              "Kavolt to end");
}

}  // namespace
}  // namespace kavolt::journey
