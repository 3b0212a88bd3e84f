#include "core/script/export_command.h"

#include "abi/pdf_export.h"
#include "core/core.h"
#include "core/project/graph_metafile.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/plugin_entry.h"
#include "coreutil/tokens.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace kavolt::core {
namespace {

// Takes the exporter's message while it lives, so that the statement's error can carry it.
class MessageTrap : public platform::Messenger {
 public:
  MessageTrap() : previous_(platform::SetMessenger(this)) {}
  ~MessageTrap() override { platform::SetMessenger(previous_); }

  std::optional<int> Ask(std::string_view text, std::span<const std::string_view>) override {
    message = text;
    return std::nullopt;
  }

  std::string message;

 private:
  platform::Messenger* previous_;
};

// A missing settings file means the defaults, but a pipe or a folder in its place is a mistake.
void RefuseIrregularSettings(const std::filesystem::path& path, std::string_view name) {
  std::error_code unknown;
  const auto status = std::filesystem::status(path, unknown);
  if (!name.empty() && std::filesystem::exists(status) &&
      !std::filesystem::is_regular_file(status)) {
    Fail("export pdf: cannot read {}: it is not a regular file", name);
  }
}

// A PDF written over the file that it is made from would leave neither.
void RefuseOwnSource(std::string_view source, std::string_view target) {
  if (platform::IsSameFile(platform::PathFromText(source), platform::PathFromText(target))) {
    Fail("export pdf: {} is {}, which the export reads; the PDF needs a file of its own", target,
         source);
  }
}

// A graph of the project by that name gives its picture; anything else names a metafile.
std::optional<std::string> PictureOf(Core& core, std::string_view name, std::string_view target) {
  const auto* graph = dynamic_cast<const Graph*>(core.GetProject().FindWindow(name));
  if (graph != nullptr) return GraphMetafile(*graph, core.Datasets());
  RefuseOwnSource(name, target);
  const std::filesystem::path path = platform::PathFromText(name);
  std::optional<std::string> bytes = platform::ReadRegularFile(path);
  if (!bytes) Fail("export pdf: cannot read {}: {}", name, platform::ReadFailure(path));
  return bytes;
}

}  // namespace

void Export(Core& core, std::string_view arguments) {
  const std::vector<std::string_view> words = coreutil::SplitWords(arguments);
  const std::size_t count = words.size();
  if ((count != 3 && count != 4 && count != 6) || !platform::EqualsNoCase(words[0], "pdf")) {
    Fail("usage: export pdf IN OUT [SETTINGS [WIDTH HEIGHT]]");
  }
  const auto path = [&](std::size_t i) {
    return platform::PathFromText(i < count ? words[i] : "");
  };
  const bool sized = count == 6;
  const double width = sized ? core.Script().Evaluate(words[4]) : 0;
  const double height = sized ? core.Script().Evaluate(words[5]) : 0;

  const std::optional<std::string> bytes = PictureOf(core, words[1], words[2]);
  RefuseIrregularSettings(path(3), count > 3 ? words[3] : "");
  if (count > 3) RefuseOwnSource(words[3], words[2]);
  const abi::Metafile metafile{bytes->data(), bytes->size()};

  auto* entry = RequireEntry<abi::PdfExportEntry>(core, abi::kPdfExportName, abi::kPdfExportName);
  MessageTrap trap;
  if (entry(&metafile, path(2).c_str(), path(3).c_str(), sized ? &width : nullptr,
            sized ? &height : nullptr) != 0) {
    return;
  }
  if (trap.message.empty()) Fail("export pdf: {} is not a readable enhanced metafile", words[1]);
  Fail("export pdf: {}: {}", words[2], trap.message);
}

}  // namespace kavolt::core
