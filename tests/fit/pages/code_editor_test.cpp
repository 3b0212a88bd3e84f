// The Kavolt C code of the definition and initialization pages, with the real core and its
// compiler, and in place of the code editor that this core lacks, one that records what it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fit/engine/state/fit_object.h"
#include "fit/pages/definition_page.h"
#include "fit/pages/init_page.h"
#include "support/scripted_messenger.h"
#include "support/session_test.h"
#include "support/silent_host.h"

namespace kavolt::fit {
namespace {

using abi::EditorCommand;
using platform::forms::Notification;

struct EditorCall {
  EditorCommand command;
  std::string code;
};
std::vector<EditorCall> editorCalls;

abi::HostCallback realCallback;
abi::Word WithEditor(abi::Word context, std::int32_t request, abi::Word argument, abi::Word data) {
  const abi::Word answer = realCallback(context, request, argument, data);
  if (request == static_cast<int>(abi::Request::GetCompileServices)) {
    abi::FromWord<abi::CompileServiceTable*>(argument)->edit =
        [](EditorCommand command, const abi::CompileDescriptor* source) {
          editorCalls.push_back({command, source != nullptr ? source->code : ""});
          return abi::EditorDocument{1};
        };
  }
  return answer;
}

class NoWindow : public PageWindow {
 public:
  void Post(int command) override { posted.push_back(command); }
  void UpdateCommandStates() override {}
  bool BasicMode() const override { return false; }
  bool ModeSwitching() const override { return false; }
  PageMemory& Memory() override { return memory; }
  bool& FormFileSwitch() override { return formFileSwitch; }
  bool& SavedFlag() override { return saved; }
  bool EndSession(bool) override { return true; }
  void PromptSaveModified() override {}
  void CloseWindow() override {}
  std::optional<std::string> AskCategoryName(std::string_view,
                                             std::span<const std::string>) override {
    return std::nullopt;
  }

  PageMemory memory;
  bool formFileSwitch = false;
  bool saved = false;
  std::vector<int> posted;
};

class CodeOfPages : public test::SessionTest {
 protected:
  CodeOfPages() {
    editorCalls.clear();
    realCallback = core.Host().Callback();
    FunctionLibrary& library = fit.library;
    library.AddFitFuncToTable(library.NewFitFuncDef());
    FitFuncDef& function = *library.Current();
    function.SetField(&FitFuncDef::name, "Line");
    function.form = Keyword::Equations;
    function.compile = 1;
    function.compileInitialization = 1;
    function.SetField(&FitFuncDef::formula, "y = P1*x;");
    function.SetField(&FitFuncDef::parameterInitialization, "P1 = 2;");
  }

  template <class Page>
  void Open(Page& page) {
    page.Attach(&form, &host);
    page.OnInit();
  }

  // Types `text` into the control, as the page hears of it.
  template <class Page>
  void Type(Page& page, int control, std::string_view text) {
    form.SetText(control, text);
    page.OnCommand(control, Notification::Changed);
  }

  bool IsBuilt(CodeKind kind) {
    const CNLCompiledCode* code = fit.library.Compiler().Lookup(*fit.Function(), kind);
    return code != nullptr && code->IsBuilt();
  }

  // Compile was refused with the message that the code is open in the editor.
  void ExpectLeftToEditor(const std::string& code) {
    ASSERT_EQ(messenger.asked.size(), 1U);
    EXPECT_EQ(messenger.asked[0].text, code +
                                           " 'Line' is currently open in Code Loom.\n"
                                           "Please use Code Loom to perform compilation.");
  }

  FitObject fit{HostLink{0, WithEditor}};
  NoWindow window;
  platform::forms::Form form;
  test::SilentHost host;
  test::ScriptedMessenger messenger;
};

// The editor gets the code as the page shows it, and a second press only brings it forward. While
// it is open there the page only shows it, and Compile leaves the build to the editor.
TEST_F(CodeOfPages, TheDefinitionPageHandsItsCodeToTheEditor) {
  DefinitionPage page(fit, window, false);
  Open(page);
  Type(page, kFormulaEdit, "y = P1*x*x;");
  page.OnCommand(kCodeEditorButton, Notification::Clicked);
  page.OnCommand(kCodeEditorButton, Notification::Clicked);
  ASSERT_EQ(editorCalls.size(), 2U);
  EXPECT_EQ(editorCalls[0].command, EditorCommand::OpenFunction);
  EXPECT_EQ(editorCalls[0].code, "y = P1*x*x;");
  EXPECT_EQ(editorCalls[1].command, EditorCommand::Activate);

  page.OnInit();
  EXPECT_TRUE(form.ReadOnly(kFormulaEdit));
  EXPECT_FALSE(form.Enabled(kUseCBox));
  page.OnCommand(kCompileButton, Notification::Clicked);
  ExpectLeftToEditor("Fitting function");
  EXPECT_EQ(host.status, "Error during compilation");
  EXPECT_FALSE(IsBuilt(CodeKind::Function));

  fit.library.Compiler().EditorNoticeMethod(abi::EditorNotice::FunctionClosed, nullptr);
  page.SetCodeReadOnly(CodeKind::Function, false);
  EXPECT_FALSE(form.ReadOnly(kFormulaEdit));
  page.OnCommand(kCompileButton, Notification::Clicked);
  EXPECT_EQ(host.status, "Compiled successfully.");
  EXPECT_TRUE(IsBuilt(CodeKind::Function));
}

// Filling the page leaves the routine built; a typed change of the code releases it.
TEST_F(CodeOfPages, OnlyATypedChangeReleasesTheRoutine) {
  DefinitionPage page(fit, window, false);
  Open(page);
  page.OnCommand(kCompileButton, Notification::Clicked);
  ASSERT_TRUE(IsBuilt(CodeKind::Function));
  page.OnInit();
  EXPECT_TRUE(IsBuilt(CodeKind::Function));
  Type(page, kFormulaEdit, "y = P1;");
  EXPECT_FALSE(IsBuilt(CodeKind::Function));
}

// What each change of the definition concerns is built again; the parameters are part of both
// routines.
TEST_F(CodeOfPages, TheDefinitionPageReleasesWhatAChangeConcerns) {
  struct Case {
    int control;
    Notification notification;
    bool releasesInitialization;
  };
  constexpr Case kChanges[] = {
      {kFormulaEdit, Notification::Changed, false},
      {kNameEdit, Notification::Changed, true},
      {kTypeList, Notification::SelectionChanged, false},
      {kFormList, Notification::SelectionChanged, false},
      {kParameterNamesEdit, Notification::Changed, true},
      {kParameterCountList, Notification::SelectionChanged, true},
      {kUserNamesBox, Notification::Clicked, true},
  };
  for (const Case& change : kChanges) {
    SCOPED_TRACE(change.control);
    DefinitionPage page(fit, window, false);
    Open(page);
    form.SetChecked(kUserNamesBox, true);
    CNLCompileManager& compiler = fit.library.Compiler();
    for (CodeKind kind : {CodeKind::Function, CodeKind::Initialization})
      ASSERT_TRUE(compiler.CompileChecked(*fit.Function(), kind));
    page.OnCommand(change.control, change.notification);
    EXPECT_FALSE(IsBuilt(CodeKind::Function));
    EXPECT_EQ(IsBuilt(CodeKind::Initialization), !change.releasesInitialization);
    page.Close();
  }
}

// Cancel takes the page back to the function as it was, and so its routine too: the code that was
// compiled and then cancelled is not what the function computes.
TEST_F(CodeOfPages, CancelLeavesNoRoutineOfTheCancelledCode) {
  DefinitionPage page(fit, window, false);
  Open(page);
  Type(page, kFormulaEdit, "y = P1*x*x;");
  page.OnCommand(kCompileButton, Notification::Clicked);
  ASSERT_EQ(host.status, "Compiled successfully.");
  page.OnCommand(kCancelButton, Notification::Clicked);
  ASSERT_EQ(form.Text(kFormulaEdit), "y = P1*x;");
  const CNLCompiledCode* code = fit.library.Compiler().Lookup(*fit.Function(), CodeKind::Function);
  ASSERT_NE(code, nullptr);
  EXPECT_FALSE(code->IsBuilt() && code->IsChangedFrom(*fit.Function()));
}

// Analytic derivatives are offered for compiled code and for the Y-Script form, as the form is
// chosen.
TEST_F(CodeOfPages, TheFormChosenOffersTheDerivatives) {
  fit.Function()->compile = 0;
  DefinitionPage page(fit, window, false);
  Open(page);
  const struct {
    Keyword form;
    bool offered;
  } kForms[] = {{Keyword::YScript, true}, {Keyword::Expression, false}, {Keyword::YScript, true}};
  for (const auto& chosen : kForms) {
    SCOPED_TRACE(static_cast<int>(chosen.form));
    form.Select(kFormList, static_cast<int>(chosen.form) - static_cast<int>(Keyword::Expression));
    page.OnCommand(kFormList, Notification::SelectionChanged);
    EXPECT_EQ(form.Enabled(kDerivativesBox), chosen.offered);
  }
}

// A built-in function's initialization is only shown: it can be neither edited nor switched to
// compiled code.
TEST_F(CodeOfPages, ABuiltInFunctionsInitializationCannotBeSwitched) {
  fit.Function()->type = Keyword::BuiltIn;
  InitPage page(fit, window);
  Open(page);
  EXPECT_TRUE(form.ReadOnly(kInitCodeEdit));
  EXPECT_FALSE(form.Enabled(kUseCInitBox));
}

TEST_F(CodeOfPages, TheInitializationPageHandsItsCodeToTheEditor) {
  InitPage page(fit, window);
  Open(page);
  EXPECT_TRUE(form.Enabled(kInitCodeEditorButton));
  Type(page, kInitCodeEdit, "P1 = 3;");
  page.OnCommand(kInitCodeEditorButton, Notification::Clicked);
  ASSERT_EQ(editorCalls.size(), 1U);
  EXPECT_EQ(editorCalls[0].command, EditorCommand::OpenInitialization);
  EXPECT_EQ(editorCalls[0].code, "P1 = 3;");
  page.SetCodeReadOnly(CodeKind::Initialization, true);
  EXPECT_TRUE(form.ReadOnly(kInitCodeEdit));
  EXPECT_TRUE(form.ReadOnly(kConstantsEdit));
  EXPECT_FALSE(form.Enabled(kUseCInitBox));
  page.OnCommand(kCompileInitButton, Notification::Clicked);
  ExpectLeftToEditor("Parameter initialization function");
}

// The constants are declared in both routines, the initialization code only in its own.
TEST_F(CodeOfPages, TheInitializationPageReleasesWhatAChangeConcerns) {
  struct Case {
    int control;
    bool releasesFunction;
  };
  for (const Case& change : {Case{kInitCodeEdit, false}, Case{kConstantsEdit, true}}) {
    SCOPED_TRACE(change.control);
    InitPage page(fit, window);
    Open(page);
    CNLCompileManager& compiler = fit.library.Compiler();
    for (CodeKind kind : {CodeKind::Function, CodeKind::Initialization})
      ASSERT_TRUE(compiler.CompileChecked(*fit.Function(), kind));
    page.OnInit();
    EXPECT_TRUE(IsBuilt(CodeKind::Initialization));
    page.OnCommand(change.control, Notification::Changed);
    EXPECT_FALSE(IsBuilt(CodeKind::Initialization));
    EXPECT_EQ(IsBuilt(CodeKind::Function), !change.releasesFunction);
  }
}

}  // namespace
}  // namespace kavolt::fit
