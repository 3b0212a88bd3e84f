// The application's end of the conversations with other programs: it serves the services whose
// names are free, answers each client through the core, and gives the core's scripts the exit,
// the timer and the clipboard of this application.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/link/channel.h"
#include "platform/link/fault_log.h"
#include "platform/link/shared_names.h"

class QSocketNotifier;

namespace kavolt::core::ui {

class CKavoltApp;

class LinkServer : public QObject {
 public:
  // An instance started for automation ends when its last client has gone, unless a script has
  // handed it to the user ("doc -mc 1").
  LinkServer(CKavoltApp& app, bool forAutomation, QObject* parent = nullptr);
  ~LinkServer() override;

  // Binds "Kavolt" and the single instance's service when no other instance holds them, and
  // takes them over when their holder ends; binds beside them the private name of the client
  // that started this instance, if any. An instance started to serve one program binds only
  // the private service that the environment names. Returns the names it serves now; problems
  // go to stderr, and the application runs on without them.
  std::vector<std::string> Start();

 private:
  struct Service;
  struct Client;

  std::vector<std::string> TakeSharedNames();
  bool Serve(const std::string& name);
  void Accept(Service& service);
  static bool IsIdle(const Client& client);
  bool HasRoomForIdle();
  static bool Greeted(platform::link::Channel& channel);
  std::uint64_t Admit(const Service& service, platform::link::Channel channel);
  void PauseListening(Service& service);
  void ResumeListening();
  void Serve(std::uint64_t id);
  bool TakeTurn(Client& client);
  bool SendQueued(Client& client);
  bool MakeRoomToRead(Client& client);
  void OnWritable(std::uint64_t id);
  void EndedInFault(const Client& client, std::string_view words);
  void ScheduleFaultSummary();
  void DropUninitiated();
  void Drop(Client& client);
  Client* Find(std::uint64_t id) const;
  std::size_t ReadingRoom(const Client& client) const;
  void InstallHooks();
  void RunTimerProcedure();
  std::string OpenInEditor(std::string_view path);

  CKavoltApp& app_;
  bool forAutomation_;
  bool hadClient_ = false;
  std::uint64_t lastId_ = 0;
  // Let go after the services, so that their sockets are gone before another instance binds anew.
  std::optional<platform::link::SharedNamesLock> sharedLock_;
  std::vector<std::unique_ptr<Service>> services_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::vector<std::string> pendingShared_;
  QTimer takeOver_;
  QTimer timer_;
  QTimer retryListening_;
  QTimer uninitiatedSweep_;
  platform::link::FaultLog faults_;
  QTimer faultSummary_;
};

// SIGTERM closes the main window as File Exit does, stopping a statement that runs; it asks
// nothing about the windows' data, since nobody is there to answer.
void CloseOnTermination(CKavoltApp& app);

// The environment variable that names an instance's private service.
inline constexpr const char* kPrivateServiceVariable = "KAVOLT_LINK_SERVICE";

}  // namespace kavolt::core::ui
