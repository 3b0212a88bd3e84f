#include "core/script/run_object.h"

#include "core/core.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "coreutil/tokens.h"

namespace kavolt::core {

abi::Outcome RunObject::Perform(abi::Action action, const std::string& member,
                                const std::string& arguments, void*) {
  if (action != abi::Action::RunMethod || !platform::EqualsNoCase(member, "section")) {
    return abi::Outcome::Unknown;
  }
  const auto pieces = coreutil::SplitArguments(arguments);
  if (pieces.size() < 2) Fail("usage: run.section(file, section, arguments)");
  std::vector<std::string> words;
  for (std::size_t i = 2; i < pieces.size(); ++i) {
    for (std::string_view word : coreutil::SplitWords(pieces[i])) words.emplace_back(word);
  }
  core_.Script().RunSection(platform::Unquote(platform::Trim(pieces[0])),
                            platform::Unquote(platform::Trim(pieces[1])), std::move(words));
  return abi::Outcome::Handled;
}

}  // namespace kavolt::core
