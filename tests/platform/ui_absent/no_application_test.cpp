#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/ui/application.h"

namespace kavolt::platform::ui {
namespace {

// A process without a QApplication, or with only a core application, opens no window.
TEST(Application, NoWindowsWithoutAQApplication) {
  EXPECT_FALSE(WindowsAvailable());
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication core(argc, argv);
  EXPECT_FALSE(WindowsAvailable());
}

}  // namespace
}  // namespace kavolt::platform::ui
