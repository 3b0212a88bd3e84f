// Step 2: the language that handles the dialog's events, and for Kavolt C whether in a class.
#pragma once

#include "wizard/choices.h"
#include "wizard/macro_dictionary.h"

namespace kavolt::wizard {

class LanguageStep {
 public:
  struct Answer {
    Language language = Language::KavoltC;
    bool useClasses = false;
  };

  explicit LanguageStep(MacroDictionary& dictionary);

  Answer Initial() const;
  // Classes are offered only for a simple dialog handled in Kavolt C.
  static bool OffersClasses(ProjectType type, Language language);
  void Leave(const Answer& answer, Choices& choices);

 private:
  MacroDictionary& dictionary_;
};

}  // namespace kavolt::wizard
