// Project templates and the template list. The input is "KEY=VALUE" lines, a line "----", and
// the template.

#include <cstdlib>
#include <map>

#include "apps/wizardhost/expansion/project.h"
#include "apps/wizardhost/expansion/template_expander.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  std::string_view input = platform::AsText({data, size});
  constexpr std::string_view kSeparator = "\n----\n";
  std::map<std::string, std::string, std::less<>> dictionary;
  if (const std::size_t end = input.find(kSeparator); end != std::string_view::npos) {
    for (std::string_view line : platform::Split(input.substr(0, end), '\n')) {
      const std::size_t equals = line.find('=');
      if (equals != std::string_view::npos) {
        dictionary[std::string(line.substr(0, equals))] = line.substr(equals + 1);
      }
    }
    input.remove_prefix(end + kSeparator.size());
  }
  const wizardhost::MacroLookup lookup = [&](std::string_view key) -> std::optional<std::string> {
    const auto found = dictionary.find(key);
    if (found == dictionary.end()) return std::nullopt;
    return found->second;
  };
  const wizardhost::ExpansionLimits limits{.maxLoopCount = 64, .maxOutput = 1 << 20};
  for (const auto quoting :
       {wizardhost::LiteralQuoting::AsIs, wizardhost::LiteralQuoting::ResourceScript,
        wizardhost::LiteralQuoting::CSource}) {
    const wizardhost::Expansion expansion = ExpandTemplate(input, lookup, quoting, limits);
    if (!expansion.IsGood() && !expansion.text.empty()) std::abort();
    if (expansion.IsGood() && !expansion.text.empty()) fuzz::Accepted();
    if (expansion.text.size() > limits.maxOutput + input.size() * 64) std::abort();
    std::string error;
    // No destination of a list that reads leaves the project's folder.
    if (const auto entries = wizardhost::ReadTemplateList(expansion.text, error)) {
      for (const auto& entry : *entries) {
        if (entry.destination.starts_with('/')) std::abort();
        for (const std::string_view part : platform::Split(entry.destination, '/'))
          if (part == ".." || part == ".") std::abort();
      }
    }
  }
  return 0;
}
