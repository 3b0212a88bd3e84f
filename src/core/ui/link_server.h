// The application's end of the conversations with other programs: it serves the services whose
// names are free, answers each client through the core, and gives the core's scripts the exit,
// the timer and the clipboard of this application.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/link/channel.h"

class QSocketNotifier;

namespace kavolt::core::ui {

class CKavoltApp;

class LinkServer : public QObject {
 public:
  // An instance started for automation ends when its last client has gone, unless a script has
  // handed it to the user ("doc -mc 1").
  LinkServer(CKavoltApp& app, bool forAutomation, QObject* parent = nullptr);
  ~LinkServer() override;

  // Binds "Kavolt" and the single instance's service where they are free, or only the private
  // service that the environment names for an instance started to serve one program. Returns
  // the names it serves; problems go to stderr, and the application runs on without them.
  std::vector<std::string> Start();

 private:
  struct Service;
  struct Client;

  void Accept(Service& service);
  bool MakeRoomForGuest(Service& service);
  void Admit(const Service& service, platform::link::Channel channel);
  void PauseListening(Service& service);
  void ResumeListening();
  void Serve(std::uint64_t id);
  bool TakeTurn(Client& client);
  bool SendQueued(Client& client);
  bool MakeRoomToRead(Client& client);
  void OnWritable(std::uint64_t id);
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
  std::vector<std::unique_ptr<Service>> services_;
  std::vector<std::unique_ptr<Client>> clients_;
  QTimer timer_;
  QTimer retryListening_;
  QTimer uninitiatedSweep_;
};

// SIGTERM closes the main window as File Exit does, stopping a statement that runs; it asks
// nothing about the windows' data, since nobody is there to answer.
void CloseOnTermination(CKavoltApp& app);

// The environment variable that names an instance's private service.
inline constexpr const char* kPrivateServiceVariable = "KAVOLT_LINK_SERVICE";

}  // namespace kavolt::core::ui
