// What the host does with a wizard once the user finishes: expands the template list and each
// template it names with the wizard's dictionary, and lets the wizard adjust the configurations.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "abi/app_wizard.h"
#include "apps/wizardhost/expansion/project.h"
#include "apps/wizardhost/expansion/template_expander.h"

namespace kavolt::wizardhost {

inline constexpr std::string_view kTemplateList = "NEWPROJ.INF";
inline constexpr std::string_view kConfirmation = "CONFIRM.INF";

// What the host needs of a wizard to make a project.
class WizardSource {
 public:
  virtual ~WizardSource() = default;
  virtual std::optional<std::string> Lookup(std::string_view key) const = 0;
  virtual std::optional<std::string> LoadTemplate(std::string_view name) const = 0;
  virtual void CustomizeProject(const ProjectConfigurations& configurations) const = 0;
};

// A wizard that a library registered.
class PluginSource : public WizardSource {
 public:
  explicit PluginSource(const AppWizardPlugin& plugin) : plugin_(plugin) {}

  std::optional<std::string> Lookup(std::string_view key) const override;
  std::optional<std::string> LoadTemplate(std::string_view name) const override;
  void CustomizeProject(const ProjectConfigurations& configurations) const override;

 private:
  const AppWizardPlugin& plugin_;
};

// The dictionary with the host's own keys: "root" is the project's name, "ROOT" the same in
// upper case.
MacroLookup LookupFor(const WizardSource& wizard, std::string_view projectName);

// The confirmation text, or the error of its template.
Expansion ConfirmationOf(const WizardSource& wizard, std::string_view projectName);

// The project's files and its customised configurations; the message of what failed.
std::optional<std::string> BuildProject(const WizardSource& wizard, std::string_view projectName,
                                        Project& project);

}  // namespace kavolt::wizardhost
