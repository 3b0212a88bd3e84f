// ddeclient as a person uses it: it starts Kavolt and feeds it a worksheet of data.
#include "journeys/linked_kavolt.h"

namespace kavolt::journey {
namespace {

const Query kClientDialog{"dialog", "Kavolt DDE Demo"};

class DdeClient : public LinkedKavolt {
 protected:
  // The client, with the Kavolt that its first button starts.
  Program& ConnectedClient() {
    Program& client = Start("ddeclient");
    Step("start Kavolt from the client");
    ClickOn(client, {"push button", "Open Kavolt Command Line.."});
    ExpectKavoltFrom(client, kClientDialog);
    return client;
  }
};

TEST_F(DdeClient, StartsKavoltAndSendsItTheDataOnce) {
  Program& client = ConnectedClient();
  Step("the face tells the connection in words");
  Expect(client, {"image", "Connected to Kavolt"});
  Step("send the data once");
  ClickOn(client, {"push button", "Send Data"});
  ExpectState([&] { return AskKavolt("size(OneTime_A)") == "2000"; },
              "Kavolt to hold the 2000 rows sent");
  Picture(client, kClientDialog, "ddeclient-connected");
}

TEST_F(DdeClient, SendsRealTimeDataUntilStoppedShowsItsAboutBoxAndCloses) {
  Program& client = ConnectedClient();
  Step("start sending: ten rows a second");
  ClickOn(client, {"push button", "Start Sending Data"});
  ExpectState([&] { return AskKavolt("size(RealTime_A) >= 20") == "1"; },
              "two blocks of real-time rows", std::chrono::seconds(10));
  EXPECT_EQ(AskKavolt("RealTime_A[1]"), "0");
  Step("stop sending");
  ClickOn(client, {"push button", "Stop Sending Data"});
  Expect(client, {"push button", "Start Sending Data"});
  Step("the about box opens and closes");
  ClickOn(client, {"push button", "About ddeclient..."});
  Expect(client, {"label", "ddeclient Version 1.0"});
  ClickOn(client, {"push button", "OK"});
  ExpectGone(client, {"dialog", "About ddeclient"});
  Step("close the client, which ends its conversation, the Kavolt it started and itself");
  ExpectKeyboardIn(client, kClientDialog);
  You().Key("alt+F4");
  EXPECT_EQ(client.Itself().WaitForExit(kPatience), 0);
  ExpectKavoltEnded();
}

// Each "Server Graph" button has Kavolt copy that graph to the clipboard, as a picture that a
// program which pastes takes from it.
TEST_F(DdeClient, TheGraphButtonsCopyEachGraphToTheClipboard) {
  Program& client = ConnectedClient();
  Step("make two graphs of different data in Kavolt");
  auto script = test::OpenWhenServed(platform::link::kTopicScript);
  ASSERT_TRUE(script);
  ASSERT_TRUE(
      script->Execute("newsheet Data1 A B; Data1_B[1] = 1; Data1_B[2] = 5; win -t plot").Done());
  ASSERT_TRUE(
      script->Execute("newsheet Data2 A B; Data2_B[1] = 5; Data2_B[2] = 1; win -t plot").Done());
  script->Terminate();
  ExpectKavoltFrom(client, kClientDialog);
  constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
  ASSERT_FALSE(Screen().Clipboard("image/png")) << "a picture before any copy";
  std::optional<std::string> first;
  for (const std::string graph : {"Graph1", "Graph2"}) {
    Step("copy " + graph);
    ClickOn(client, {"push button", "Server " + graph});
    std::optional<std::string> picture;
    ExpectState(
        [&] {
          picture = Screen().Clipboard("image/png");
          return picture && picture->starts_with(kPngSignature) && picture != first;
        },
        "a picture of " + graph + " on the clipboard");
    if (!first) first = picture;
  }
}

}  // namespace
}  // namespace kavolt::journey
