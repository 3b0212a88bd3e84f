// runfile FILE: opens a Kavolt project in a new Kavolt, or a C source in the running one's editor.
// It shows nothing; whatever fails ends it silently.

#include <memory>
#include <string>

#include "apps/runfile/launcher.h"
#include "platform/link/automation.h"
#include "platform/link/process.h"

int main(int argc, char** argv) {
  using namespace kavolt;
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine.append(i > 1 ? " " : "").append(argv[i]);
  std::shared_ptr<platform::link::AutomationObject> object;
  runfile::Run(commandLine,
               [&object](std::string_view className) -> std::optional<runfile::Executor> {
                 auto created = platform::link::AutomationObject::Create(
                     className, platform::link::ProgramBeside("kavolt"));
                 if (!created) return std::nullopt;
                 object = std::make_shared<platform::link::AutomationObject>(std::move(*created));
                 return [object](const std::string& line) { return object->Execute(line); };
               });
  if (object) object->Release();
  return 0;
}
