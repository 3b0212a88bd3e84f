#include "apps/ddeclient/client_presenter.h"

#include <cmath>

#include "platform/link/process.h"
#include "platform/scoped_value.h"

namespace kavolt::ddeclient {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;

constexpr int kStatic = -1;
constexpr double kPeriod = 300;
constexpr double kNoise = 0.1;
constexpr double kSecondsPerMillisecond = 0.001;

// clang-format off
constexpr forms::ControlTemplate kControls[] = {
    {kConnect, ControlKind::DefaultButton, "Open Kavolt Command Line..", 0, {7, 7, 143, 14}},
    {kCommandLine, ControlKind::Edit, "", forms::style::kAutoHScroll, {7, 24, 143, 12}},
    {kSmile, ControlKind::Custom, "", 0, {66, 40, 24, 24}, kFaceClass},
    {kFrown, ControlKind::Custom, "", 0, {66, 40, 24, 24}, kFaceClass},
    {kNoServer, ControlKind::Label, "No Server Found!", forms::style::kCenter, {7, 67, 143, 8}},
    {kTransferGroup, ControlKind::GroupBox, "Data Transfer to Kavolt:", 0, {7, 78, 143, 29}},
    {kSendData, ControlKind::Button, "Send Data", 0, {13, 89, 60, 14}},
    {kStartStop, ControlKind::Button, "Start Sending Data", 0, {78, 89, 66, 14}},
    {kClipboardGroup, ControlKind::GroupBox, "Copy to Clipboard", 0, {7, 110, 143, 29}},
    {kCopyGraph1, ControlKind::Button, "Server Graph1", 0, {13, 121, 60, 14}},
    {kCopyGraph2, ControlKind::Button, "Server Graph2", 0, {78, 121, 66, 14}},
    {kAbout, ControlKind::Button, kAboutMenuText, 0, {44, 143, 69, 14}},
};

constexpr forms::ControlTemplate kAboutControls[] = {
    {kStatic, ControlKind::Custom, "", 0, {11, 17, 20, 20}, kFaceClass},
    {kStatic, ControlKind::Label, "ddeclient Version 1.0", forms::style::kNoPrefix, {40, 10, 119, 8}},
    {kStatic, ControlKind::Label, "Feeds data to Kavolt over the local link", 0, {40, 25, 130, 8}},
    {forms::kOk, ControlKind::DefaultButton, "OK", 0, {178, 7, 50, 14}},
};
// clang-format on

constexpr forms::DialogTemplate kDialog{
    "Kavolt DDE Demo", {157, 161}, {"MS Sans Serif", 8}, kControls};
constexpr forms::DialogTemplate kAboutDialog{
    "About ddeclient", {235, 55}, {"MS Sans Serif", 8}, kAboutControls};

}  // namespace

std::string_view FaceName(int id) {
  switch (id) {
    case kSmile:
      return "Connected to Kavolt";
    case kFrown:
      return "No connection to Kavolt";
    default:
      return "ddeclient";
  }
}

const forms::DialogTemplate& ClientDialog() { return kDialog; }
const forms::DialogTemplate& AboutDialog() { return kAboutDialog; }

link::WorksheetBlock DataGenerator::Next(int rows, std::uint16_t extraFlags) {
  const auto now = clock_();
  if (!start_) start_ = now;
  link::WorksheetBlock block{.flags =
                                 static_cast<std::uint16_t>(link::kBlockFlagAlways | extraFlags)};
  for (int i = 0; i < rows; ++i, ++counter_) {
    const double c = counter_;
    const double r1 = Draw(), r2 = Draw();
    block.columns[0].push_back(c);
    block.columns[1].push_back((1 + kNoise * r1 / kRandomMax) * std::sin(c / kPeriod));
    block.columns[2].push_back((1 + kNoise * r2 / kRandomMax) * std::cos(c / kPeriod));
    block.columns[3].push_back(static_cast<double>((clock_() - *start_).count()) *
                               kSecondsPerMillisecond);
  }
  return block;
}

std::string DefaultCommandLine() {
  return link::CommandLineFor(link::ProgramBeside("kavolt"), "/dde");
}

void CDdeClientDlg::OnInit() {
  // No label names the command line: it is named by what it holds.
  form().SetName(kCommandLine, "Kavolt command line");
  form().SetText(kCommandLine, DefaultCommandLine());
  form().SetText(kStartStop, kStartSendingText);
  Refresh();
}

void CDdeClientDlg::Refresh() {
  const bool connected = conversation_.IsConnected();
  const bool failed = conversation_.HasFailed();
  form().Enable(kConnect, !connected && !failed);
  form().Show(kConnect, !failed);
  form().Show(kCommandLine, form().Enabled(kConnect));
  form().Show(kSmile, connected);
  form().Show(kFrown, failed);
  form().Show(kNoServer, failed);
  for (int id : {kStartStop, kCopyGraph1, kCopyGraph2, kTransferGroup, kClipboardGroup}) {
    form().Enable(id, connected);
  }
  form().Enable(kSendData, connected && !sending_);
}

void CDdeClientDlg::OnCommand(int id, forms::Notification notification) {
  if (notification != forms::Notification::Clicked) return;
  switch (id) {
    case kConnect:
      return ConnectClicked();
    case kSendData:
      return SendBlock(kOneTimeRows, "OneTime", 0);
    case kStartStop:
      return StartStop();
    case kCopyGraph1:
      conversation_.PostExecute("Clipboard -Copy Graph1");
      return;
    case kCopyGraph2:
      conversation_.PostExecute("Clipboard -Copy Graph2");
      return;
    case kAbout:
      if (showAbout) showAbout();
      return;
    case forms::kCancel:
      OnLeave();
      host().Close(forms::kCancel);
      return;
    default:
      return;
  }
}

// The close box: the conversation ends before the dialog does.
bool CDdeClientDlg::OnLeave() {
  if (timerId_ != 0) setTimer_(std::chrono::milliseconds(0));
  timerId_ = 0;
  conversation_.Disconnect();
  return true;
}

// The wait for an application that was just started serves the window, and a second press then
// would find the attempt made and show it failed: it is the same request, and is let be.
void CDdeClientDlg::ConnectClicked() {
  if (connecting_) return;
  const platform::ScopedValue connecting(connecting_, true);
  std::string commandLine = form().Text(kCommandLine);
  if (commandLine.size() > link::kCommandLineLimit) commandLine.resize(link::kCommandLineLimit);
  conversation_.Connect(commandLine);
  Refresh();
}

void CDdeClientDlg::StartStop() {
  sending_ = !sending_;
  if (sending_) {
    setTimer_(kDataInterval);
    timerId_ = kTimerId;
    form().SetText(kStartStop, kStopSendingText);
  } else {
    setTimer_(std::chrono::milliseconds(0));
    timerId_ = 0;
    form().SetText(kStartStop, kStartSendingText);
  }
}

void CDdeClientDlg::OnTimer(int timerId) {
  if (timerId == timerId_ && timerId_ != 0 && conversation_.IsConnected()) {
    SendBlock(kRealTimeRows, "RealTime", link::kBlockFlagAppend);
  }
}

void CDdeClientDlg::CheckServer() {
  if (conversation_.CheckTerminated()) Refresh();
}

void CDdeClientDlg::SendBlock(int rows, std::string item, std::uint16_t extraFlags) {
  if (!conversation_.IsConnected()) return;
  const bool wasConnected = conversation_.IsConnected();
  conversation_.PokeBlock(std::move(item), generator_.Next(rows, extraFlags));
  if (wasConnected != conversation_.IsConnected()) Refresh();
}

}  // namespace kavolt::ddeclient
