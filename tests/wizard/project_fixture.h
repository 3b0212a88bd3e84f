// A wizard run that ends in a project on disk, for the tests of what the templates produce.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/wizardhost/expansion/project_builder.h"
#include "support/sandbox.h"
#include "wizard/dialog_app_wiz.h"

namespace kavolt::test {

// The host's side of a run, over the wizard's own object and its installed templates.
class DirectSource : public wizardhost::WizardSource, public wizard::WizardHost {
 public:
  DirectSource() { wizard.Start(); }

  std::optional<std::string> Lookup(std::string_view key) const override;
  std::optional<std::string> LoadTemplate(std::string_view name) const override;
  void CustomizeProject(const ProjectConfigurations& configurations) const override {
    wizard.CustomizeProject(configurations);
  }
  void SetNumberOfSteps(int) override {}

  void Choose(wizard::ProjectType type, wizard::Language language, bool classes = false);

  wizard::DialogAppWiz wizard{*this};
};

std::filesystem::path HostIncludeFolder();

// Builds the project in its folder with make; the output of make, and of what fails.
CommandResult Make(const std::filesystem::path& folder, const std::string& arguments = "");

// The resources of a built library, as a resource script.
std::string ResourcesOf(const std::filesystem::path& library);

std::vector<std::string> FilesIn(const std::filesystem::path& folder);

}  // namespace kavolt::test
