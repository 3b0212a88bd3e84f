#include "wizard/dialog_app_wiz.h"

#include <fmt/format.h>

#include <algorithm>

#include "wizard/field_checks.h"
#include "wizard/strings.h"

namespace kavolt::wizard {
namespace {

constexpr const char* kLinker = "link.exe";
constexpr const char* kNoEntryPoint = "/NOENTRY";
constexpr const char* kClassLibrary = "mfc";
constexpr const char* kWithoutClassLibrary = "0";

// The message of a field check, as the list steps show it.
std::string Message(StringId id, std::string_view field) {
  return fmt::format("{}\n\n{}", StringOf(id), field);
}

std::optional<std::string> CheckCaption(std::string_view caption) {
  if (!FitsResourceScript(caption)) return Message(StringId::CaptionOutsideCodePage, caption);
  return std::nullopt;
}

std::optional<std::string> CheckIdName(std::string_view idName) {
  if (idName.empty()) return std::string(StringOf(StringId::IdEmpty));
  if (!IsResourceIdName(idName)) return Message(StringId::IdNotAName, idName);
  return std::nullopt;
}

}  // namespace

void DialogAppWiz::Start() {
  dictionary_.Clear();
  choices_ = {};
  steps_ = std::make_unique<StepSet>(dictionary_);
  host_.SetNumberOfSteps(1);
  dictionary_.Set(keys::kHelp, "0");
  dictionary_.Set(keys::kProjectIsLibrary, "1");
}

StepId DialogAppWiz::NextStep() {
  return steps_ ? steps_->chooser.Next(choices_.projectType) : StepId::None;
}

StepId DialogAppWiz::PreviousStep() { return steps_ ? steps_->chooser.Previous() : StepId::None; }

const ListStep* DialogAppWiz::ChosenList() const {
  if (!steps_) return nullptr;
  if (choices_.projectType == ProjectType::Tabbed) return &steps_->tabs;
  if (choices_.projectType == ProjectType::Wizard) return &steps_->pages;
  return nullptr;
}

// Both lists write the resource count and the resource numbers of their rows, and the last one
// made or left wins; the class-wizard file must describe the resources of the chosen type.
void DialogAppWiz::SettleResourceKeys() {
  const ListStep* list = ChosenList();
  const int oldRows =
      std::max({dictionary_.Count(keys::kResourceCount) - 1,
                dictionary_.Count(CountKeyOf(kTabList)), dictionary_.Count(CountKeyOf(kPageList))});
  const int rows = list ? dictionary_.Count(CountKeyOf(list->Kind())) : 0;
  for (int i = rows; i < std::max(oldRows, rows); ++i) {
    dictionary_.Remove(IndexedKey(keys::kResourceNumber, i));
  }
  for (int i = 0; i < rows; ++i) {
    dictionary_.Set(IndexedKey(keys::kResourceNumber, i),
                    std::to_string(kFirstRowResourceNumber + i));
  }
  dictionary_.Set(keys::kResourceCount, std::to_string(rows + 1));
}

std::optional<std::string> DialogAppWiz::CheckFields() const {
  if (choices_.projectType == ProjectType::Empty) return std::nullopt;
  const std::string mainId = dictionary_.Value(keys::kDialogIdName);
  if (auto refused = CheckCaption(dictionary_.Value(keys::kDialogCaption))) return refused;
  if (auto refused = CheckIdName(mainId)) return refused;
  const ListStep* list = ChosenList();
  if (list == nullptr) return std::nullopt;
  const std::vector<ListRow> rows = list->Initial();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (auto refused = CheckCaption(rows[i].caption)) return refused;
    if (auto refused = CheckIdName(rows[i].idName)) return refused;
    // The rows' ids were checked against each other as they were added, not against the main one.
    if (rows[i].idName == mainId) return Message(StringId::IdUsed, mainId);
  }
  return std::nullopt;
}

std::optional<std::string> DialogAppWiz::Finish() {
  SettleResourceKeys();
  return CheckFields();
}

void DialogAppWiz::CustomizeProject(const ProjectConfigurations& configurations) const {
  if (!configurations.count || !configurations.item || !configurations.addToolSettings ||
      !configurations.release) {
    return;
  }
  const int count = configurations.count(configurations.project);
  for (int index = 1; index <= count; ++index) {
    void* configuration = configurations.item(configurations.project, index);
    if (configuration == nullptr) continue;
    configurations.addToolSettings(configurations.project, configuration, kLinker, kNoEntryPoint);
    configurations.addToolSettings(configurations.project, configuration, kClassLibrary,
                                   kWithoutClassLibrary);
    configurations.release(configurations.project, configuration);
  }
}

}  // namespace kavolt::wizard
