#include "platform/program_start.h"

#include <csignal>

namespace kavolt::platform {

void StartProgram() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kavolt::platform
