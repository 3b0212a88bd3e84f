#include "apps/wizardhost/expansion/project_builder.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/code_page.h"
#include "platform/text.h"

namespace kavolt::wizardhost {
namespace {

constexpr std::string_view kRootKey = "root";
constexpr std::string_view kUpperRootKey = "ROOT";
constexpr std::string_view kResourceScriptExtension = ".rc";
constexpr std::string_view kCSourceExtensions[] = {".c", ".h"};
constexpr int kResourceScriptCodePage = 1252;

void AppendPiece(void* context, const char* bytes, std::size_t size) {
  static_cast<std::string*>(context)->append(bytes, size);
}

// The project's configurations as the wizard sees them, numbered from 1.
ProjectConfigurations ConfigurationsOf(Project& project) {
  ProjectConfigurations configurations{};
  configurations.project = &project;
  configurations.count = [](void* p) {
    return static_cast<std::int32_t>(static_cast<Project*>(p)->configurations.size());
  };
  configurations.item = [](void* p, std::int32_t index) -> void* {
    auto& all = static_cast<Project*>(p)->configurations;
    if (index < 1 || index > static_cast<std::int32_t>(all.size())) return nullptr;
    return &all[index - 1];
  };
  configurations.addToolSettings = [](void*, void* configuration, const char* tool,
                                      const char* setting) {
    static_cast<Configuration*>(configuration)
        ->toolSettings.emplace_back(platform::ViewOf(tool), platform::ViewOf(setting));
  };
  configurations.release = [](void*, void*) {};
  return configurations;
}

// Texts that land in the literals of a resource script or a C source are escaped for its syntax.
LiteralQuoting QuotingOf(std::string_view destination) {
  if (destination.ends_with(kResourceScriptExtension)) return LiteralQuoting::ResourceScript;
  const auto isSource = [&](std::string_view extension) {
    return destination.ends_with(extension);
  };
  return std::ranges::any_of(kCSourceExtensions, isSource) ? LiteralQuoting::CSource
                                                           : LiteralQuoting::AsIs;
}

std::optional<std::string> ExpandFile(const WizardSource& wizard, const MacroLookup& lookup,
                                      const TemplateEntry& entry, ProjectFile& file) {
  const std::optional<std::string> text = wizard.LoadTemplate(entry.templateName);
  if (!text) return fmt::format("The wizard has no template {}.", entry.templateName);
  file.path = entry.destination;
  file.addToProject = entry.addToProject;
  file.excludeFromBuild = entry.excludeFromBuild;
  if (entry.binary) {
    file.content = *text;
    return std::nullopt;
  }
  const bool isScript = entry.destination.ends_with(kResourceScriptExtension);
  Expansion expansion = ExpandTemplate(*text, lookup, QuotingOf(entry.destination));
  if (!expansion.IsGood()) return fmt::format("{}, {}", entry.templateName, expansion.error);
  if (!isScript) {
    file.content = std::move(expansion.text);
    return std::nullopt;
  }
  // The resource compiler reads the script in the code page that it names.
  std::optional<std::string> encoded = platform::FromUtf8(expansion.text, kResourceScriptCodePage);
  if (!encoded) {
    return fmt::format("{} holds characters outside code page {}.", entry.destination,
                       kResourceScriptCodePage);
  }
  file.content = std::move(*encoded);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PluginSource::Lookup(std::string_view key) const {
  const char* value = plugin_.lookup(plugin_.wizard, std::string(key).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> PluginSource::LoadTemplate(std::string_view name) const {
  std::string text;
  if (plugin_.loadTemplate(plugin_.wizard, std::string(name).c_str(), AppendPiece, &text) != 0) {
    return std::nullopt;
  }
  return text;
}

void PluginSource::CustomizeProject(const ProjectConfigurations& configurations) const {
  plugin_.customizeProject(plugin_.wizard, &configurations);
}

MacroLookup LookupFor(const WizardSource& wizard, std::string_view projectName) {
  return [&wizard, name = std::string(projectName)](std::string_view key) {
    if (key == kRootKey) return std::optional(name);
    if (key == kUpperRootKey) return std::optional(platform::ToUpper(name));
    return wizard.Lookup(key);
  };
}

Expansion ConfirmationOf(const WizardSource& wizard, std::string_view projectName) {
  const std::optional<std::string> text = wizard.LoadTemplate(kConfirmation);
  if (!text) return {.error = fmt::format("The wizard has no template {}.", kConfirmation)};
  return ExpandTemplate(*text, LookupFor(wizard, projectName));
}

std::optional<std::string> BuildProject(const WizardSource& wizard, std::string_view projectName,
                                        Project& project) {
  if (auto problem = ProjectNameProblem(projectName)) return problem;
  project = Project{.name = std::string(projectName)};
  const MacroLookup lookup = LookupFor(wizard, projectName);
  const std::optional<std::string> list = wizard.LoadTemplate(kTemplateList);
  if (!list) return fmt::format("The wizard has no template {}.", kTemplateList);
  const Expansion expanded = ExpandTemplate(*list, lookup);
  if (!expanded.IsGood()) return fmt::format("{}, {}", kTemplateList, expanded.error);
  std::string error;
  const auto entries = ReadTemplateList(expanded.text, error);
  if (!entries) return error;
  for (const TemplateEntry& entry : *entries) {
    ProjectFile file;
    if (auto failure = ExpandFile(wizard, lookup, entry, file)) return failure;
    project.files.push_back(std::move(file));
  }
  const ProjectConfigurations configurations = ConfigurationsOf(project);
  wizard.CustomizeProject(configurations);
  return std::nullopt;
}

}  // namespace kavolt::wizardhost
