// The page that sets how the parameters start: their initial values and "Vary?" boxes, the
// function's constants, and the code that initializes the parameters.
#pragma once

#include <initializer_list>
#include <optional>

#include "fit/pages/fitter_page.h"
#include "fit/pages/parameter_rows.h"

namespace kavolt::fit {

// What a screen reader calls the box of the initialization code, which no label heads.
inline constexpr char kInitCodeName[] = "Initialization code";

enum InitControl : int {
  kConstantsEdit = 801,
  kUseCInitBox = 802,
  kInitCodeEdit = 803,
  kConstantsLabel = 805,
  kAutomaticInitBox = 1025,
  kCompileInitButton = 1026,
  kExecuteButton = 1027,
  kInitCodeEditorButton = 220,
};

const platform::forms::DialogTemplate& InitPageTemplate();

// The constants as the page shows them: one entry a line, blanks and other unprintable
// characters dropped.
std::string ConstantsForDisplay(std::string_view stored);

class InitPage : public FitterPage {
 public:
  InitPage(FitObject& fit, PageWindow& window) : fit_(fit), window_(window) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  bool Close() override;
  bool ReadBack() override { return Close(); }
  void ShowParameters() override;
  void ReadParameters() override { Close(); }
  ParameterGrid* RowGrid() override { return grid_.has_value() ? &*grid_ : nullptr; }
  void SetCodeReadOnly(CodeKind kind, bool readOnly) override;

 private:
  std::vector<ParameterRow> CurrentRows() const;
  bool ConstantsLocked() const;
  bool IsParaInitReadOnly() const;
  void SetParaInitReadOnly(bool readOnly);
  void EnableCompiledCommands(bool compiled);
  void OpenInEditor();
  void ResetCompiled(std::initializer_list<CodeKind> kinds);
  void Execute(bool compileOnly);
  bool BuildInitialization(FitFuncDef& function, bool checked);
  std::string RunCompiledInitialization(FitFuncDef& function);

  FitObject& fit_;
  PageWindow& window_;
  std::optional<ParameterGrid> grid_;
  bool textEdited_ = false;
};

}  // namespace kavolt::fit
