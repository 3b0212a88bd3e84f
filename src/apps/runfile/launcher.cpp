#include "apps/runfile/launcher.h"

#include <algorithm>
#include <cctype>

#include "platform/link/automation.h"

namespace kavolt::runfile {
namespace {

namespace link = platform::link;

constexpr std::string_view kProjectPrefix = "%B=system.path.program$;doc -o ";
constexpr std::string_view kSourcePrefix = "%B=system.path.program$;ed.open(";
constexpr std::string_view kHandToUser = "doc -mc 1";

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         std::ranges::equal(text.substr(text.size() - end.size()), end, [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

bool ParenthesesPair(std::string_view name) {
  int depth = 0;
  for (char c : name) {
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (depth < 0) return false;
  }
  return depth == 0;
}

// Relative names are read from the program folder, which the script holds in %B.
std::string Place(std::string_view name) {
  return name.starts_with('/') ? std::string(name) : "%B" + std::string(name);
}

}  // namespace

bool IsSafeFileName(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (std::iscntrl(c) || c == ';' || c == '{' || c == '}' || c == '"') return false;
    const char next = i + 1 < name.size() ? name[i + 1] : '\0';
    if (c == '/' && next == '/') return false;
    if (c == '$' && next == '(') return false;
    if (c == '%' && std::isalpha(static_cast<unsigned char>(next))) return false;
  }
  return ParenthesesPair(name);
}

std::optional<Launch> Classify(std::string_view c) {
  if (c.empty()) return std::nullopt;
  std::optional<Launch> launch;
  if (EndsWithNoCase(c, ".kpj")) {
    launch = Launch{link::kApplicationClass, std::string(kProjectPrefix) + Place(c) + ";"};
  } else if (EndsWithNoCase(c, ".c") || EndsWithNoCase(c, ".cpp")) {
    launch = Launch{link::kSingleInstanceClass, std::string(kSourcePrefix) + Place(c) + ");"};
  }
  if (!launch || !IsSafeFileName(c)) return std::nullopt;
  return launch;
}

Outcome Run(std::string_view commandLine, const Creator& create) {
  const auto launch = Classify(commandLine);
  if (!launch) return {};
  if (launch->className == link::kApplicationClass) {
    return {.refusal = std::string(commandLine) +
                       ": project files are not opened: Kavolt keeps no projects"};
  }
  const auto execute = create(launch->className);
  return {.opened = execute && (*execute)(std::string(kHandToUser)) && (*execute)(launch->line)};
}

}  // namespace kavolt::runfile
