#include "wizard/steps/project_type_step.h"

#include <iterator>

namespace kavolt::wizard {

ProjectTypeStep::ProjectTypeStep(MacroDictionary& dictionary) : dictionary_(dictionary) {
  dictionary_.Set(keys::kProjectTypes[0], "1");
}

ProjectType ProjectTypeStep::Initial() const {
  for (int type = 0; type < static_cast<int>(std::size(keys::kProjectTypes)); ++type) {
    if (dictionary_.Has(keys::kProjectTypes[type])) return static_cast<ProjectType>(type);
  }
  return ProjectType::Empty;
}

void ProjectTypeStep::Leave(ProjectType chosen, Choices& choices) {
  for (std::string_view key : keys::kProjectTypes) dictionary_.Remove(key);
  dictionary_.Set(keys::kProjectTypes[static_cast<int>(chosen)], "1");
  choices.projectType = chosen;
}

}  // namespace kavolt::wizard
