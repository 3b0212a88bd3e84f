#include "apps/wizardhost/expansion/host_options.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kavolt::test {
namespace {

using testing::ElementsAre;

wizardhost::ReadOptions Read(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  return wizardhost::TakeHostOptions(static_cast<int>(argv.size()), argv.data());
}

std::vector<std::string> Rest(const wizardhost::ReadOptions& read) {
  return {read.rest.begin(), read.rest.end()};
}

TEST(HostOptions, TakesItsOwnAndLeavesTheToolkitsOptions) {
  std::vector<std::string> arguments = {"kavolt-wizard", "-display", ":7",       "--name",
                                        "Foo",           "-name",    "wizard",   "--location",
                                        "/tmp/x",        "--wizard", "other.so", "--stray"};
  const wizardhost::ReadOptions read = Read(arguments);
  EXPECT_TRUE(read.good);
  EXPECT_EQ(read.options.name, "Foo");
  EXPECT_EQ(read.options.location, "/tmp/x");
  EXPECT_EQ(read.options.wizard, "other.so");
  EXPECT_THAT(Rest(read),
              ElementsAre("kavolt-wizard", "-display", ":7", "-name", "wizard", "--stray"));
}

TEST(HostOptions, AnOptionWithoutItsValueIsWrongUsage) {
  for (const char* option : {"--name", "--location", "--wizard"}) {
    std::vector<std::string> arguments = {"kavolt-wizard", option};
    EXPECT_FALSE(Read(arguments).good) << option;
  }
  std::vector<std::string> help = {"kavolt-wizard", "--help"};
  EXPECT_TRUE(Read(help).options.help);
}

}  // namespace
}  // namespace kavolt::test
