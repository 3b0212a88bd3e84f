// The pages that define a new function or edit the current one, as a form or as the text of its
// definition file. The page works on a copy that is current while it is open; leaving the page
// reads it back, checks it and puts it into the function table.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "fit/engine/library/keywords.h"
#include "fit/pages/fitter_page.h"

namespace kavolt::fit {

enum DefinitionControl : int {
  kFormulaEdit = 113,
  kDefinitionLabel = 114,
  kNameEdit = 201,
  kTypeList = 202,
  kParameterNamesEdit = 203,
  kIndependentEdit = 204,
  kDependentEdit = 205,
  kFormList = 206,
  kParameterCountList = 207,
  kUserNamesBox = 208,
  kSaveButton = 209,
  kCancelButton = 210,
  kFileButton = 211,
  kDerivativesBox = 212,
  kFormLabel = 213,
  kSourceEdit = 214,
  kUseCBox = 218,
  kCompileButton = 219,
  kCodeEditorButton = 220,
  kSaveAsButton = 221,
  kAcceptButton = 2501,
  kBuiltInLabel = 2502,
  kFileTextEdit = 1301,
  kFormViewButton = 1302,
  kFileSaveButton = 1303,
  kFileCancelButton = 1304,
  kDefinitionMoreButton = 1902,
};

inline constexpr int kMaxParameterCount = 200;
inline constexpr int kFormulaLimit = 5120;

// The template of the page: the file text, the basic form or the advanced form.
const platform::forms::DialogTemplate& DefinitionTemplate(bool fileText, bool basic);

// A variable list as the form shows it: "x=" and "x=default" become "x", "y=col(B)" stays.
std::string DisplayVariableList(std::string_view stored);
// And back: at most `count` entries, each a name and "=", then its value unless it is empty or
// "default".
std::string StoredVariableList(std::string_view shown, int count);
// The names that stand for a count of parameters: P1,P2,P3; from ten on P1,...,P9,...,Pn.
std::string DefaultParameterNames(int count);

class DefinitionPage : public FitterPage {
 public:
  // Makes or takes the copy that the page works on.
  DefinitionPage(FitObject& fit, PageWindow& window, bool creating);

  const platform::forms::DialogTemplate& Template() const;

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  bool ConfirmLeave() override;
  bool Close() override;
  bool ReadBack() override;
  void Abandon() override;
  void SetCodeReadOnly(CodeKind kind, bool readOnly) override;

 private:
  FitFuncDef& Working() const;
  void Fill();
  void FillForm();
  bool IsCodeFunctionUserOwned() const;
  void SetDefinePageReadOnly(bool readOnly);
  void ApplyTypeLayout(Keyword type);
  void ShowDefaultParamNames();
  void ApplyCompileOption();
  void EnableDerivativesBox(bool readOnly);
  Keyword ChosenForm() const;
  void ShowExampleFormula();
  bool ReadForm();
  bool ReadFileText();
  void Press(int id);
  void Save(bool saveAs);
  void Cancel();
  void WorkOnCode(int button);
  void ResetCompiled(const std::string& name, std::span<const CodeKind> kinds);
  void ResetCompiled(std::span<const CodeKind> kinds);
  bool DiffersFromOrigin() const;

  FitObject& fit_;
  PageWindow& window_;
  bool creating_;
  bool textEdited_ = false;
  bool saving_ = false;
};

}  // namespace kavolt::fit
