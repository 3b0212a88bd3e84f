#include "apps/wizardhost/expansion/header_symbols.h"

#include <fmt/format.h>

#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::wizardhost {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeaderExtension = ".h";
constexpr std::string_view kClassHeader = "afxres.h";
// Deeper chains of includes than the platform's headers have are taken for a loop.
constexpr int kMaxIncludeDepth = 32;

struct Directive {
  std::string_view name;      // "define", "include", ...
  std::string_view argument;  // the rest of the line
};

std::optional<Directive> DirectiveOf(std::string_view line) {
  line = platform::Trim(line);
  if (!line.starts_with('#')) return std::nullopt;
  line = platform::TrimLeft(line.substr(1));
  std::size_t end = 0;
  while (end < line.size() && platform::IsLetter(line[end])) ++end;
  return Directive{line.substr(0, end), platform::TrimLeft(line.substr(end))};
}

std::string_view LeadingName(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() &&
         (platform::IsLetter(text[end]) || platform::IsDigit(text[end]) || text[end] == '_')) {
    ++end;
  }
  return text.substr(0, end);
}

// The file named between quotes or angle brackets.
std::string_view IncludedName(std::string_view argument) {
  if (argument.size() < 2 || (argument.front() != '"' && argument.front() != '<')) return {};
  const char close = argument.front() == '"' ? '"' : '>';
  const std::size_t end = argument.find(close, 1);
  return end == std::string_view::npos ? std::string_view{} : argument.substr(1, end - 1);
}

class Scanner {
 public:
  explicit Scanner(std::span<const fs::path> folders) : folders_(folders) {}

  void Scan(const fs::path& header, int depth) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(header, error);
    if (depth > kMaxIncludeDepth || !seen_.insert(canonical.string()).second) return;
    const std::optional<std::string> text = platform::ReadFile(header);
    if (!text) return;
    for (std::string_view line : platform::Split(*text, '\n')) {
      const std::optional<Directive> directive = DirectiveOf(line);
      if (!directive) continue;
      if (directive->name == "define") {
        const std::string_view name = LeadingName(directive->argument);
        if (!name.empty()) symbols.emplace(name);
      } else if (directive->name == "include") {
        if (const auto found = Find(IncludedName(directive->argument), header.parent_path())) {
          Scan(*found, depth + 1);
        }
      }
    }
  }

  std::set<std::string> symbols;

 private:
  std::optional<fs::path> Find(std::string_view name, const fs::path& beside) const {
    if (name.empty()) return std::nullopt;
    std::error_code error;
    if (fs::is_regular_file(beside / name, error)) return beside / name;
    for (const fs::path& folder : folders_) {
      if (fs::is_regular_file(folder / name, error)) return folder / name;
    }
    return std::nullopt;
  }

  std::span<const fs::path> folders_;
  std::set<std::string> seen_;
};

}  // namespace

std::set<std::string> DefinedSymbols(const fs::path& header, std::span<const fs::path> folders) {
  Scanner scanner(folders);
  scanner.Scan(header, 0);
  return std::move(scanner.symbols);
}

std::set<std::string> ClassHeaderSymbols(const fs::path& classHeaderFolder) {
  const fs::path folders[] = {classHeaderFolder, fs::path(kPlatformHeaders)};
  return DefinedSymbols(classHeaderFolder / kClassHeader, folders);
}

std::optional<std::string> SymbolClash(const Project& project,
                                       const std::set<std::string>& headerSymbols) {
  for (const ProjectFile& file : project.files) {
    if (!file.path.ends_with(kHeaderExtension)) continue;
    for (std::string_view line : platform::Split(file.content, '\n')) {
      const std::optional<Directive> directive = DirectiveOf(line);
      if (!directive || directive->name != "define") continue;
      const std::string name(LeadingName(directive->argument));
      if (headerSymbols.contains(name)) {
        return fmt::format(
            "{} is a name of the platform's resource headers: give the resource an id of its "
            "own.",
            name);
      }
    }
  }
  return std::nullopt;
}

}  // namespace kavolt::wizardhost
