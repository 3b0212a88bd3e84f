#include "windows.h"

#include <QApplication>
#include <cstdlib>
#include <memory>

namespace kavolt::bench {

void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  static std::unique_ptr<QApplication> application = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    static int argc = 1;
    static char name[] = "kavolt-bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
  }();
}

}  // namespace kavolt::bench
