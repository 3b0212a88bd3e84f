// A journey of a program that drives Kavolt over the link: the Kavolt it starts uses the
// desktop's folders and shows no tip, and the journey talks to it where the program does.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "apps/link/running_shell.h"
#include "journeys/support/journey.h"

namespace kavolt::journey {

class LinkedKavolt : public Journey {
 protected:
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
  std::string AskKavolt(const std::string& expression,
                        std::string_view service = platform::link::kService) {
    auto variables = test::OpenWhenServed(platform::link::kTopicVariable, service);
    if (!variables) return "no conversation";
    const platform::link::Reply reply = variables->Request(expression);
    return reply.Done() ? reply.words : "refused: " + reply.words;
  }

  // Kavolt, started by `client`, serves `service` and shows its window, which comes over the
  // client's; the person brings the client's `window` back to the front by its title bar.
  // `windows` Kavolt windows show then, counting those of instances that ran before.
  void ExpectKavoltFrom(Program& client, const Query& window,
                        std::string_view service = platform::link::kService, int windows = 1) {
    ExpectState(
        [&] { return test::OpenWhenServed(platform::link::kTopicVariable, service).has_value(); },
        "Kavolt to serve");
    Step("wait for Kavolt's window, which may come over the client's");
    ExpectState(
        [&] {
          int shown = 0;
          for (const auto& application : Applications()) {
            if (application.ProcessId() != client.Itself().Id() &&
                application.Find({"frame", "Kavolt 1.0"}))
              ++shown;
          }
          return shown >= windows;
        },
        "Kavolt's window to show");
    Step("bring the client back to the front, by its title bar");
    const Box form = Expect(client, window).Place().value();
    constexpr int kIntoTheTitleBar = 8;
    You().Click(form.CentreX(), form.y - kIntoTheTitleBar);
  }

  void ExpectKavoltEnded() {
    ExpectState([] { return !platform::link::ConnectService(platform::link::kService); },
                "Kavolt to end");
  }
};

}  // namespace kavolt::journey
