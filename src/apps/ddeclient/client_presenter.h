// The client's dialog: the controls and their enabling rules, the data it generates and the
// real-time sending, apart from its window.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "apps/ddeclient/conversation.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::ddeclient {

enum ControlId : int {
  kAbout = 16,  // the about box's command
  kConnect = 1001,
  kStartStop = 1004,
  kSmile = 1007,
  kFrown = 1008,
  kNoServer = 1009,
  kCommandLine = 1010,
  kCopyGraph1 = 1011,
  kCopyGraph2 = 1012,
  kTransferGroup = 1014,
  kClipboardGroup = 1015,
  kSendData = 1020,
};

inline constexpr int kTimerId = 666;
inline constexpr std::chrono::milliseconds kDataInterval{1000};
inline constexpr int kOneTimeRows = 2000;
inline constexpr int kRealTimeRows = 10;
inline constexpr std::string_view kFaceClass = "Face";

// What a face tells a screen reader: the connection's state that it shows, or the program
// whose icon it is.
std::string_view FaceName(int id);

const platform::forms::DialogTemplate& ClientDialog();
const platform::forms::DialogTemplate& AboutDialog();

// The rows of the poked blocks. The row counter runs on across blocks and items.
class DataGenerator {
 public:
  using Clock = std::function<std::chrono::milliseconds()>;

  explicit DataGenerator(Clock clock, std::uint32_t seed = 1)
      : clock_(std::move(clock)), random_(seed) {}

  link::WorksheetBlock Next(int rows, std::uint16_t extraFlags);

 private:
  int Draw() { return static_cast<int>(random_() % (kRandomMax + 1)); }

  static constexpr int kRandomMax = 32767;
  Clock clock_;
  std::minstd_rand random_;
  int counter_ = 0;
  std::optional<std::chrono::milliseconds> start_;
};

// The command line that starts the kavolt beside this program as a server.
std::string DefaultCommandLine();

class CDdeClientDlg : public platform::forms::Presenter {
 public:
  // `setTimer` starts the data timer with the interval, or stops it with zero.
  CDdeClientDlg(CDdeConversation& conversation, DataGenerator& generator,
                std::function<void(std::chrono::milliseconds)> setTimer)
      : conversation_(conversation), generator_(generator), setTimer_(std::move(setTimer)) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  bool OnLeave() override;

  void OnTimer(int timerId);
  // Notices an application that ended the conversation, and shows it.
  void CheckServer();
  void Refresh();
  bool Sending() const { return sending_; }

  // Shows the about box; where a dialog of its own has no system menu, a button asks for it.
  std::function<void()> showAbout;

 private:
  void ConnectClicked();
  void StartStop();
  void SendBlock(int rows, std::string item, std::uint16_t extraFlags);

  CDdeConversation& conversation_;
  DataGenerator& generator_;
  std::function<void(std::chrono::milliseconds)> setTimer_;
  bool sending_ = false;
  bool connecting_ = false;
  int timerId_ = 0;
};

}  // namespace kavolt::ddeclient
