// Any bytes as what a client sends to the application over the socket: its end takes them in, in
// whatever pieces the socket gives, and answers each whole message through the core, until the
// bytes end, a frame is refused or the client says goodbye.

#include "core/link_conversation.h"

#include <sys/socket.h>
#include <unistd.h>

#include <span>

#include "core/core.h"
#include "fuzz_target.h"
#include "patience.h"
#include "platform/link/channel.h"
#include "platform/link/socket_folder.h"
#include "support/sandbox.h"

namespace {

namespace wire = kavolt::platform::link;

// The client reads nothing, so its answers are thrown away as they come.
void Discard(int descriptor) {
  char block[4096];
  while (recv(descriptor, block, sizeof block, MSG_DONTWAIT) > 0) {
  }
}

bool Agrees(const wire::Message& answer) {
  return answer.kind == wire::Kind::Data ||
         (answer.kind == wire::Kind::Acknowledge && answer.answer == wire::Answer::Yes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  static const test::Sandbox sandbox;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) std::abort();
  // The inputs are far smaller than what the socket holds.
  if (write(ends[0], data, size) != static_cast<ssize_t>(size)) std::abort();
  shutdown(ends[0], SHUT_WR);

  std::ostream nowhere(nullptr);
  core::Core core({.userFolder = "user", .libraryFolder = sandbox.Folder(), .log = &nowhere});
  core::LinkConversation conversation(core, "Kavolt");
  wire::Channel server(ends[1]);
  fuzz::RequestStopSoon();
  try {
    for (bool open = true; open && !conversation.Ended();) {
      open = server.ReadAvailable();
      while (auto message = server.Next()) {
        for (const wire::Message& answer : conversation.Answer(*message)) {
          if (Agrees(answer)) fuzz::Accepted();
          server.Send(answer);
          Discard(ends[0]);
        }
        if (conversation.Ended()) break;
      }
    }
  } catch (const wire::LinkError&) {
  }
  close(ends[0]);
  return 0;
}
