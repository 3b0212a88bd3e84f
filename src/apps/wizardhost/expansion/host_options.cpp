#include "apps/wizardhost/expansion/host_options.h"

#include <string_view>

namespace kavolt::wizardhost {

ReadOptions TakeHostOptions(int argc, char** argv) {
  ReadOptions read;
  if (argc > 0) read.rest.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool valued = argument == "--wizard" || argument == "--name" || argument == "--location";
    if (valued && i + 1 >= argc) {
      read.good = false;
      break;
    }
    if (argument == "--help") {
      read.options.help = true;
    } else if (argument == "--version") {
      read.options.version = true;
    } else if (argument == "--wizard") {
      read.options.wizard = argv[++i];
    } else if (argument == "--name") {
      read.options.name = argv[++i];
    } else if (argument == "--location") {
      read.options.location = argv[++i];
    } else {
      read.rest.push_back(argv[i]);
    }
  }
  return read;
}

}  // namespace kavolt::wizardhost
