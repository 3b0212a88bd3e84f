#include "wizard/steps/language_step.h"

namespace kavolt::wizard {

LanguageStep::LanguageStep(MacroDictionary& dictionary) : dictionary_(dictionary) {
  dictionary_.Set(keys::kLanguages[0], "1");
  dictionary_.Set(keys::kUseClasses, "1");
}

LanguageStep::Answer LanguageStep::Initial() const {
  Answer answer;
  if (!dictionary_.Has(keys::kLanguages[0]) && dictionary_.Has(keys::kLanguages[1])) {
    answer.language = Language::Scrivel;
  }
  answer.useClasses = dictionary_.Has(keys::kUseClasses);
  return answer;
}

bool LanguageStep::OffersClasses(ProjectType type, Language language) {
  return type == ProjectType::Simple && language == Language::KavoltC;
}

void LanguageStep::Leave(const Answer& answer, Choices& choices) {
  for (std::string_view key : keys::kLanguages) dictionary_.Remove(key);
  dictionary_.Remove(keys::kUseClasses);
  dictionary_.Set(keys::kLanguages[static_cast<int>(answer.language)], "1");
  if (answer.useClasses) dictionary_.Set(keys::kUseClasses, "1");
  choices.language = answer.language;
}

}  // namespace kavolt::wizard
