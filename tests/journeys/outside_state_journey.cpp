// What another program left in the user's settings does not keep the application from starting:
// the workspace that the editor last had may now be named by anything at all.
#include <sys/stat.h>

#include <fstream>

#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class OutsideState : public Journey {
 protected:
  // Starts the application with `workspace` as the editor's last workspace, and has a person type
  // a statement that writes zave.ini once the command window takes it.
  void StartsWithWorkspace(const std::string& workspace) {
    std::ofstream(UserFolder() / "kavolt.ini")
        << "[Tips]\nStartUp=0\n[CodeEditor]\nWorkspace=" << workspace << "\n";
    Program& kavolt = StartKavolt({}, true);
    Step("type a statement in the command window");
    FocusOn(kavolt, {"text", "Statement"});
    You().Type("zave.addcategory(Started)\n");
    const std::filesystem::path settings = UserFolder() / "zave.ini";
    ExpectState(
        [&] {
          return std::filesystem::exists(settings) &&
                 test::ReadFile(settings).find("\nStarted=") != std::string::npos;
        },
        "zave.ini to list the category Started");
  }
};

TEST_F(OutsideState, AWorkspaceThatIsAPipeDoesNotHoldUpTheStart) {
  const std::filesystem::path pipe = Folder() / "workspace";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  StartsWithWorkspace(pipe.string());
}

TEST_F(OutsideState, AWorkspaceThatNeverEndsDoesNotHoldUpTheStart) {
  StartsWithWorkspace("/dev/zero");
}

}  // namespace
}  // namespace kavolt::journey
