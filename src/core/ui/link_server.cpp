#include "core/ui/link_server.h"

#include <fmt/format.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPixmap>
#include <QSocketNotifier>
#include <QToolTip>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "core/link_conversation.h"
#include "core/project/graph.h"
#include "core/script/script_error.h"
#include "core/ui/app.h"
#include "core/ui/frames.h"
#include "platform/link/socket_folder.h"

namespace kavolt::core::ui {

namespace link = platform::link;

constexpr int kMillisecondsPerSecond = 1000;

struct LinkServer::Service {
  std::string name;
  link::Listener listener;
  std::unique_ptr<QSocketNotifier> notifier;
};

struct LinkServer::Client {
  link::Channel channel;
  LinkConversation conversation;
  std::unique_ptr<QSocketNotifier> notifier;
};

LinkServer::LinkServer(CKavoltApp& app, bool forAutomation, QObject* parent)
    : QObject(parent), app_(app), forAutomation_(forAutomation) {
  connect(&timer_, &QTimer::timeout, this, [this] { RunTimerProcedure(); });
}

// The clients hear that the application is going.
LinkServer::~LinkServer() {
  for (const auto& client : clients_) {
    try {
      client->channel.Send(link::Terminate());
    } catch (const link::LinkError&) {
    }
  }
  app_.GetCore().application = {};
}

std::vector<std::string> LinkServer::Start() {
  InstallHooks();
  std::vector<std::string> names;
  const char* privateName = std::getenv(kPrivateServiceVariable);
  if (privateName != nullptr && *privateName != '\0') {
    names.emplace_back(privateName);
  } else {
    names = {std::string(link::kService), std::string(link::kServiceSingleInstance)};
  }
  std::vector<std::string> served;
  for (const std::string& name : names) {
    try {
      auto listener = link::Listener::BindService(name);
      if (!listener) continue;  // another instance serves it
      auto service = std::make_unique<Service>(Service{name, std::move(*listener), nullptr});
      service->notifier =
          std::make_unique<QSocketNotifier>(service->listener.Descriptor(), QSocketNotifier::Read);
      Service& bound = *service;
      connect(service->notifier.get(), &QSocketNotifier::activated, this,
              [this, &bound] { Accept(bound); });
      services_.push_back(std::move(service));
      served.push_back(name);
    } catch (const link::LinkError& error) {
      std::cerr << "kavolt: cannot serve " << name << ": " << error.what() << '\n';
    }
  }
  return served;
}

void LinkServer::Accept(Service& service) {
  while (auto channel = service.listener.Accept()) {
    auto client = std::make_unique<Client>(
        Client{std::move(*channel), LinkConversation(app_.GetCore(), service.name), nullptr});
    client->notifier =
        std::make_unique<QSocketNotifier>(client->channel.Descriptor(), QSocketNotifier::Read);
    Client& accepted = *client;
    connect(client->notifier.get(), &QSocketNotifier::activated, this,
            [this, &accepted] { Serve(accepted); });
    clients_.push_back(std::move(client));
    hadClient_ = true;
  }
}

// A script may open a dialog whose event loop runs while it waits; the client is not served again
// from inside it.
void LinkServer::Serve(Client& client) {
  client.notifier->setEnabled(false);
  bool open = true;
  try {
    open = client.channel.ReadAvailable();
    while (auto message = client.channel.Next()) {
      for (const link::Message& answer : client.conversation.Answer(*message)) {
        client.channel.Send(answer);
      }
      if (client.conversation.Ended()) {
        open = false;
        break;
      }
    }
  } catch (const link::LinkError& error) {
    std::cerr << "kavolt: a conversation ended: " << error.what() << '\n';
    open = false;
  }
  if (client.conversation.Changed() && app_.MainFrame() != nullptr) {
    client.conversation.ClearChanged();
    app_.MainFrame()->SyncWindows();
  }
  if (!open) return Drop(client);
  client.notifier->setEnabled(true);
}

void LinkServer::Drop(Client& client) {
  client.notifier->setEnabled(false);
  // The notifier is inside its own signal: let it go once the event loop has it back.
  client.notifier.release()->deleteLater();
  std::erase_if(clients_, [&client](const auto& each) { return each.get() == &client; });
  if (forAutomation_ && hadClient_ && clients_.empty() &&
      !app_.GetCore().application.handedToUser) {
    QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
  }
}

void LinkServer::RunTimerProcedure() {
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
    QToolTip::showText({x, y}, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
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
  if (app.MainFrame() != nullptr) app.MainFrame()->close();
}

void NoteTermination(int) {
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
