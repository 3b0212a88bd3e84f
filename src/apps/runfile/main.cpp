// runfile FILE: opens a C source in the running Kavolt's editor. It shows nothing, and whatever
// fails ends it silently with status 1, and ends an instance that it started for the call; only a
// project, which Kavolt does not open, is refused in words.

#include <iostream>
#include <memory>
#include <string>

#include "apps/runfile/launcher.h"
#include "platform/link/automation.h"
#include "platform/link/process.h"
#include "platform/program_start.h"

int main(int argc, char** argv) {
  using namespace kavolt;
  platform::StartProgram();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine.append(i > 1 ? " " : "").append(argv[i]);
  std::shared_ptr<platform::link::AutomationObject> object;
  const runfile::Outcome outcome = runfile::Run(
      commandLine, [&object](std::string_view className) -> std::optional<runfile::Executor> {
        auto created = platform::link::AutomationObject::Create(
            className, platform::link::ProgramBeside("kavolt"));
        if (!created) return std::nullopt;
        object = std::make_shared<platform::link::AutomationObject>(std::move(*created));
        return [object](const std::string& line) { return object->Execute(line); };
      });
  if (object && outcome.opened) object->Release();
  if (object && !outcome.opened) object->ReleaseAndEndStarted();
  if (outcome.refusal) std::cerr << "runfile: " << *outcome.refusal << '\n';
  return outcome.opened ? 0 : 1;
}
