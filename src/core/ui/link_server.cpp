#include "core/ui/link_server.h"

#include <fmt/format.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPixmap>
#include <QSocketNotifier>
#include <QToolTip>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "core/link_conversation.h"
#include "core/project/graph.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"
#include "core/script/script_error.h"
#include "core/ui/app.h"
#include "core/ui/command_window.h"
#include "core/ui/frames.h"
#include "coreutil/progress.h"
#include "platform/link/process.h"
#include "platform/link/socket_folder.h"
#include "platform/ui/qt_text.h"

namespace kavolt::core::ui {

namespace link = platform::link;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kMillisecondsPerSecond = 1000;

// One client cannot hold the others up: it is served a few messages a turn, its answers wait in
// a bounded queue of its own, and the unfinished messages of all clients share one bound.
constexpr int kMessagesPerTurn = 64;
constexpr std::size_t kLargestFrame = link::kFrameHeaderSize + link::kMaxFrame;
constexpr std::size_t kMostQueuedBytes = 2 * kLargestFrame;
constexpr std::size_t kMostBufferedBytes = 16 * kLargestFrame;
// A connection that has not opened a topic yet is a guest: guests are few, and stay briefly. At the
// bound, a guest that has had its grace goes for a new one; before that, new ones wait.
constexpr std::size_t kMostUninitiated = 32;
constexpr auto kGuestGrace = 1s;
constexpr auto kInitiateWithin = 10s;
constexpr auto kSweepEvery = 1s;
// Connections taken at one go, so that a flood of them leaves the window its turn.
constexpr int kMostAcceptedATurn = 64;
// An instance without the shared names looks this often whether their holder has ended.
constexpr auto kLookForSharedNamesEvery = 250ms;
// Out of descriptors, the listener waits for a client to go, or looks again after this.
constexpr auto kRetryListeningAfter = 1s;

struct LinkServer::Service {
  std::string name;
  link::Listener listener;
  std::unique_ptr<QSocketNotifier> notifier;
  bool paused = false;
};

struct LinkServer::Client {
  std::uint64_t id;
  pid_t peer;  // its process, whose faults are told once
  link::Channel channel;
  LinkConversation conversation;
  Clock::time_point accepted = Clock::now();
  std::unique_ptr<QSocketNotifier> reading;
  std::unique_ptr<QSocketNotifier> writing;
  bool serving = false;     // its turn is running, perhaps in a dialog's event loop
  bool dropped = false;     // dropped during its turn: it goes when the turn ends
  bool peerClosed = false;  // the client closed its end; what it sent before is still served
};

namespace {

// A notifier may be inside its own signal: it goes once the event loop has it back.
void LetGo(std::unique_ptr<QSocketNotifier>& notifier) {
  if (!notifier) return;
  notifier->setEnabled(false);
  notifier.release()->deleteLater();
}

}  // namespace

LinkServer::LinkServer(CKavoltApp& app, bool forAutomation, QObject* parent)
    : QObject(parent),
      app_(app),
      forAutomation_(forAutomation),
      faults_([](std::string_view line) { std::cerr << "kavolt: " << line << '\n'; }) {
  connect(&timer_, &QTimer::timeout, this, [this] { RunTimerProcedure(); });
  retryListening_.setSingleShot(true);
  retryListening_.setInterval(kRetryListeningAfter);
  connect(&retryListening_, &QTimer::timeout, this, [this] { ResumeListening(); });
  takeOver_.setInterval(kLookForSharedNamesEvery);
  connect(&takeOver_, &QTimer::timeout, this, [this] { TakeSharedNames(); });
  faultSummary_.setSingleShot(true);
  connect(&faultSummary_, &QTimer::timeout, this, [this] { ScheduleFaultSummary(); });
  uninitiatedSweep_.setInterval(kSweepEvery);
  connect(&uninitiatedSweep_, &QTimer::timeout, this, [this] { DropUninitiated(); });
}

// The clients hear that the application is going, as far as they take it now.
LinkServer::~LinkServer() {
  for (const auto& client : clients_) {
    try {
      client->channel.Queue(link::Terminate());
      client->channel.Flush();
    } catch (const link::LinkError&) {
    }
  }
  app_.GetCore().application = {};
}

std::vector<std::string> LinkServer::Start() {
  InstallHooks();
  std::vector<std::string> served;
  const char* privateName = std::getenv(kPrivateServiceVariable);
  if (privateName != nullptr && *privateName != '\0') {
    if (Serve(privateName)) served.emplace_back(privateName);
    return served;
  }
  // The name of the client that started this instance; programs this one starts do not inherit it.
  const char* starterName = std::getenv(link::kStarterServiceVariable.data());
  if (starterName != nullptr && *starterName != '\0') {
    const std::string starter = starterName;
    if (Serve(starter)) served.push_back(starter);
  }
  unsetenv(link::kStarterServiceVariable.data());
  pendingShared_ = {std::string(link::kService), std::string(link::kServiceSingleInstance)};
  const std::vector<std::string> shared = TakeSharedNames();
  served.insert(served.end(), shared.begin(), shared.end());
  if (!pendingShared_.empty()) takeOver_.start();
  return served;
}

// One instance answers the shared names at a time: the one that holds their lock. The others look
// again now and then, and take them over once their holder has ended.
std::vector<std::string> LinkServer::TakeSharedNames() {
  std::vector<std::string> taken;
  try {
    if (!sharedLock_) {
      if (auto lock = link::SharedNamesLock::TryTake()) sharedLock_.emplace(std::move(*lock));
    }
  } catch (const link::LinkError& error) {
    std::cerr << "kavolt: cannot serve " << link::kService << ": " << error.what() << '\n';
    pendingShared_.clear();
  }
  if (!sharedLock_) return taken;
  // A holder that is ending may answer for a moment yet: its names are tried again.
  std::erase_if(pendingShared_, [&](const std::string& name) {
    if (!Serve(name)) return false;
    taken.push_back(name);
    return true;
  });
  if (pendingShared_.empty()) takeOver_.stop();
  return taken;
}

bool LinkServer::Serve(const std::string& name) {
  try {
    auto listener = link::Listener::BindService(name);
    if (!listener) return false;  // another instance serves it
    auto service = std::make_unique<Service>(Service{name, std::move(*listener), nullptr});
    service->notifier =
        std::make_unique<QSocketNotifier>(service->listener.Descriptor(), QSocketNotifier::Read);
    Service& bound = *service;
    connect(service->notifier.get(), &QSocketNotifier::activated, this,
            [this, &bound] { Accept(bound); });
    services_.push_back(std::move(service));
    return true;
  } catch (const link::LinkError& error) {
    std::cerr << "kavolt: cannot serve " << name << ": " << error.what() << '\n';
    return false;
  }
}

void LinkServer::Accept(Service& service) {
  for (int taken = 0; taken < kMostAcceptedATurn; ++taken) {
    auto channel = service.listener.Accept();
    if (!channel) break;
    if (HasRoomForIdle()) {
      Admit(service, std::move(*channel));
    } else if (Greeted(*channel)) {
      // A client that has said what it wants goes ahead of connections that have said nothing.
      const std::uint64_t id = Admit(service, std::move(*channel));
      QTimer::singleShot(0, this, [this, id] { Serve(id); });
    }  // else one more idle connection over the bound, let go at once
  }
  if (service.listener.OutOfDescriptors()) PauseListening(service);
}

// A guest that has sent nothing yet; a greeting that waits to be served is no idling.
bool LinkServer::IsIdle(const Client& client) {
  return !client.conversation.Initiated() && client.channel.Buffered() == 0 &&
         !client.channel.HasArrived();
}

// Below the bound of idle guests, or once the longest-waiting has had its grace, which it then
// loses.
bool LinkServer::HasRoomForIdle() {
  Client* oldest = nullptr;
  std::size_t idle = 0;
  for (const auto& client : clients_) {
    if (!IsIdle(*client)) continue;
    if (oldest == nullptr) oldest = client.get();
    ++idle;
  }
  if (idle < kMostUninitiated) return true;
  if (Clock::now() - oldest->accepted < kGuestGrace) return false;
  Drop(*oldest);
  return true;
}

// Whether a new connection's first message has come whole already.
bool LinkServer::Greeted(link::Channel& channel) {
  try {
    return channel.ReadAvailable(kLargestFrame) && channel.HasMessage();
  } catch (const link::LinkError&) {
    return false;
  }
}

std::uint64_t LinkServer::Admit(const Service& service, link::Channel channel) {
  const pid_t peer = link::PeerProcess(channel.Descriptor());
  auto client = std::make_unique<Client>(
      Client{.id = ++lastId_,
             .peer = peer,
             .channel = std::move(channel),
             .conversation = LinkConversation(app_.GetCore(), service.name)});
  const std::uint64_t id = client->id;
  const int descriptor = client->channel.Descriptor();
  client->reading = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
  client->writing = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Write);
  client->writing->setEnabled(false);
  connect(client->reading.get(), &QSocketNotifier::activated, this, [this, id] { Serve(id); });
  connect(client->writing.get(), &QSocketNotifier::activated, this, [this, id] { OnWritable(id); });
  clients_.push_back(std::move(client));
  hadClient_ = true;
  if (!uninitiatedSweep_.isActive()) uninitiatedSweep_.start();
  return id;
}

// A listener that cannot take its waiting client stays readable; listening on would spin.
void LinkServer::PauseListening(Service& service) {
  service.notifier->setEnabled(false);
  service.paused = true;
  retryListening_.start();
}

void LinkServer::ResumeListening() {
  for (const auto& service : services_) {
    if (!service->paused) continue;
    service->paused = false;
    service->notifier->setEnabled(true);
  }
}

LinkServer::Client* LinkServer::Find(std::uint64_t id) const {
  const auto found =
      std::ranges::find_if(clients_, [id](const auto& each) { return each->id == id; });
  return found == clients_.end() ? nullptr : found->get();
}

// A client may take in whole frames of its own, as long as all clients' unfinished messages stay
// within their common bound.
std::size_t LinkServer::ReadingRoom(const Client& client) const {
  std::size_t others = 0;
  for (const auto& each : clients_) {
    if (each.get() != &client) others += each->channel.Buffered();
  }
  return std::min(kLargestFrame, kMostBufferedBytes - std::min(kMostBufferedBytes, others));
}

// A script may open a dialog whose event loop runs while it waits; the client is not served again
// from inside it. What is left after a turn is served in the next one, after the other clients.
void LinkServer::Serve(std::uint64_t id) {
  Client* client = Find(id);
  if (client == nullptr || client->serving) return;
  client->serving = true;
  client->reading->setEnabled(false);
  const bool guest = !client->conversation.Initiated();
  const bool open = TakeTurn(*client);
  client->serving = false;
  if (guest && client->conversation.Initiated()) ResumeListening();  // a guest's place is free
  if (client->conversation.Changed() && app_.MainFrame() != nullptr) {
    client->conversation.ClearChanged();
    app_.MainFrame()->SyncWindows();
  }
  // A turn that ended open has looked at the waiting frame already, so this throws no more.
  const bool more = open && !client->dropped && client->channel.HasMessage();
  if (!open || client->dropped || (client->peerClosed && !more)) return Drop(*client);
  if (more) {
    QTimer::singleShot(0, this, [this, id] { Serve(id); });
  } else {
    client->reading->setEnabled(true);
  }
}

// Answers what has come, up to a turn's share; false when the conversation is over.
bool LinkServer::TakeTurn(Client& client) {
  try {
    const std::size_t room = ReadingRoom(client);
    if (!client.peerClosed && !client.channel.ReadAvailable(room)) client.peerClosed = true;
    for (int answered = 0; answered < kMessagesPerTurn; ++answered) {
      auto message = client.channel.Next();
      if (!message) break;
      for (const link::Message& answer : client.conversation.Answer(*message)) {
        client.channel.Queue(answer);
      }
      if (client.conversation.Ended()) {
        client.channel.Flush();
        return false;
      }
    }
    if (!SendQueued(client)) return false;
    if (!client.channel.HasMessage() && client.channel.Buffered() >= room && room < kLargestFrame) {
      return MakeRoomToRead(client);
    }
    return true;
  } catch (const link::LinkError& error) {
    EndedInFault(client, error.what());
    return false;
  }
}

// At the common bound of unfinished messages, the client that holds the most of them goes, so that
// a few large frames cannot shut the others out; the client at hand reads on in its next turn.
// False when that is the client at hand.
bool LinkServer::MakeRoomToRead(Client& client) {
  Client* largest = &client;
  for (const auto& each : clients_) {
    if (each->channel.Buffered() > largest->channel.Buffered()) largest = each.get();
  }
  EndedInFault(*largest, fmt::format("the unfinished messages of all clients would pass {} bytes",
                                     kMostBufferedBytes));
  if (largest == &client) return false;
  Drop(*largest);
  return true;
}

// Writes what the client takes now; the rest goes when its socket takes more.
bool LinkServer::SendQueued(Client& client) {
  const bool all = client.channel.Flush();
  client.writing->setEnabled(!all);
  if (client.channel.Queued() <= kMostQueuedBytes) return true;
  EndedInFault(client, fmt::format("the client leaves more than {} bytes of answers unread",
                                   kMostQueuedBytes));
  return false;
}

void LinkServer::OnWritable(std::uint64_t id) {
  Client* client = Find(id);
  if (client == nullptr) return;
  try {
    if (SendQueued(*client)) return;
  } catch (const link::LinkError& error) {
    EndedInFault(*client, error.what());
  }
  Drop(*client);
}

// A client that keeps failing, or many that fail alike, do not fill the error output: a kind of
// fault is told once for each client process, and the rest in a summary at most once a second.
void LinkServer::EndedInFault(const Client& client, std::string_view words) {
  faults_.Note(client.peer, words, Clock::now());
  ScheduleFaultSummary();
}

void LinkServer::ScheduleFaultSummary() {
  const auto next = faults_.Flush(Clock::now());
  if (!next || faultSummary_.isActive()) return;
  faultSummary_.start(std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()));
}

void LinkServer::DropUninitiated() {
  const Clock::time_point now = Clock::now();
  std::vector<std::uint64_t> expired;
  bool waiting = false;
  for (const auto& client : clients_) {
    if (client->conversation.Initiated()) continue;
    waiting = true;
    if (now - client->accepted >= kInitiateWithin) expired.push_back(client->id);
  }
  for (const std::uint64_t id : expired) {
    if (Client* client = Find(id)) Drop(*client);
  }
  if (!waiting) uninitiatedSweep_.stop();
}

// A dropped client frees a descriptor, so a listener that had none listens again.
void LinkServer::Drop(Client& client) {
  if (client.serving) {
    client.dropped = true;
    return;
  }
  LetGo(client.reading);
  LetGo(client.writing);
  std::erase_if(clients_, [&client](const auto& each) { return each.get() == &client; });
  ResumeListening();
  if (forAutomation_ && hadClient_ && clients_.empty() &&
      !app_.GetCore().application.handedToUser) {
    QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
  }
}

// The windows take their input while a statement runs, but the procedure waits for its next turn:
// it must not run in the middle of the statement.
void LinkServer::RunTimerProcedure() {
  if (app_.MainFrame() != nullptr && app_.MainFrame()->Commands().Running()) return;
  const auto& procedures = app_.GetCore().application.procedures;
  const auto found = procedures.find("TimerProc");
  if (found == procedures.end()) return;
  try {
    app_.GetCore().Script().RunNamed(found->second, "TimerProc");
  } catch (const std::exception& error) {
    std::cerr << "kavolt: TimerProc: " << error.what() << '\n';
  }
}

// The code editor's own script object shows the file; it opens nothing for a name that it cannot
// open, so that is found out first.
std::string LinkServer::OpenInEditor(std::string_view path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return fmt::format("there is no file {}", path);
  try {
    app_.GetCore().Objects().Run("editor.open", std::string(path));
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return {};
}

void LinkServer::InstallHooks() {
  ApplicationHooks& hooks = app_.GetCore().application;
  hooks.exit = [] { QTimer::singleShot(0, qApp, [] { QApplication::exit(0); }); };
  hooks.timer = [this](double seconds) {
    if (seconds <= 0) return timer_.stop();
    timer_.start(static_cast<int>(seconds * kMillisecondsPerSecond));
  };
  hooks.copyToClipboard = [this](std::string_view name) -> std::string {
    CMainFrame* frame = app_.MainFrame();
    const Window* window = app_.GetCore().GetProject().FindWindow(name);
    if (frame == nullptr || window == nullptr) return "there is no window to copy";
    frame->SyncWindows();
    CChildFrame* child = frame->FrameOf(*window);
    if (child == nullptr) return "the graph is not shown";
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard == nullptr) return "this display has no clipboard";
    clipboard->setPixmap(child->grab());
    return {};
  };
  hooks.openInEditor = [this](std::string_view path) { return OpenInEditor(path); };
  hooks.showTip = [](std::string_view text, int x, int y) {
    if (text.empty()) return QToolTip::hideText();
    QToolTip::showText({x, y}, platform::ui::ToQString(text));
  };
}

namespace {

int terminationPipe[2] = {-1, -1};

// A script that keeps opening dialogs must not keep the program from closing.
constexpr int kMostModalWindowsAnswered = 100;

// A modal window open when the signal comes (a message box, the dialog a script waits on) is
// answered as cancelled, one a turn so that its own event loop ends first; then the main window
// closes as File Exit closes it. Without this, the main window closes behind the modal one and
// the program goes on running.
void CloseAfterModalWindows(CKavoltApp& app, int roundsLeft) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && roundsLeft > 0) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
    QTimer::singleShot(0, qApp,
                       [&app, roundsLeft] { CloseAfterModalWindows(app, roundsLeft - 1); });
    return;
  }
  if (app.MainFrame() != nullptr) app.MainFrame()->Terminate();
}

// A statement that runs stops at its next step; the windows close once it has.
void NoteTermination(int) {
  coreutil::SetStopRequested(true);
  const char byte = 1;
  [[maybe_unused]] const auto written = write(terminationPipe[1], &byte, 1);
}

}  // namespace

void CloseOnTermination(CKavoltApp& app) {
  if (terminationPipe[0] >= 0 || pipe(terminationPipe) != 0) return;
  auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [&app] {
    char byte = 0;
    [[maybe_unused]] const auto count = read(terminationPipe[0], &byte, 1);
    CloseAfterModalWindows(app, kMostModalWindowsAnswered);
  });
  struct sigaction action {};
  action.sa_handler = NoteTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace kavolt::core::ui
