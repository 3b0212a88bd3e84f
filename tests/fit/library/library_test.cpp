// What the fitter's windows will ask of the library, with their answers given in advance.

#include "fit/engine/library/function_files.h"
#include "library_fixture.h"
#include "platform/messages.h"
#include "support/faults.h"

namespace kavolt::fit {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

class Library : public test::SessionTest, public LibraryUi, public platform::Messenger {
 protected:
  Library() {
    platform::SetMessenger(this);
    test::WriteFile("user/FitFunc/F.fdf", DefinitionText("F", "", "a*x+b"));
    test::WriteFile(
        "user/zave.ini",
        "[Category]\nOne=FitFunc\nTwo=FitFunc\n[One]\nDefault Function=F\nSaveOption=4\n"
        "F=F\nGone=Gone\nGauss=Gauss\n[Two]\nDefault Function=f\nF=F\n");
    library.LoadCategoryFunctions("One");
  }
  ~Library() override { platform::SetMessenger(nullptr); }

  std::optional<int> Ask(std::string_view text, std::span<const std::string_view>) override {
    shown.emplace_back(text);
    return 1;  // No
  }
  std::optional<std::string> RunRenameDialog(std::string_view, std::string_view problem) override {
    shown.emplace_back(problem);
    return names.at(renamings++);
  }
  std::optional<fs::path> ChooseFileToSave(const fs::path&, const PathCheck& accepts) override {
    const auto found = std::ranges::find_if(files, accepts);
    return found == files.end() ? std::optional<fs::path>() : *found;
  }
  std::vector<fs::path> ChooseFilesToAdd() override { return files; }

  std::string Setting(std::string_view section, std::string_view key) {
    return std::string(library.ReadSettings().Value(section, key).value_or("(none)"));
  }

  FunctionLibrary library{core.Host(), *this};
  CNLStdio stdio{library};
  std::vector<std::string> shown, names;
  std::vector<fs::path> files;
  std::size_t renamings = 0;
};

TEST_F(Library, LoadsUserAndShippedFilesAndLeavesOutTheRest) {
  ASSERT_EQ(library.Functions().size(), 2);
  EXPECT_EQ(library.FindFitFuncByName("gauss")->nParaDef, 4);
  EXPECT_THAT(*library.LoadProblem("Gone"), HasSubstr("cannot find"));
  EXPECT_TRUE(library.AreInitializationsLocked() && !library.AreDefinitionsLocked());
  EXPECT_EQ(library.FindCategoryOfFunction("SaveOption"), std::nullopt);

  library.SetCurrent(library.Functions().back());
  library.RemoveFunction(*library.Current());
  EXPECT_EQ(library.Current()->name, "F");
}

TEST_F(Library, SavingUnderAnotherTitleRenamesTheFunctionEverywhere) {
  files = {fs::absolute("Gauss.fdf"), fs::absolute("2F.fdf"), fs::absolute("Deep/G.fdf")};
  FitFuncDef& function = *library.FindFitFuncByName("F");
  ASSERT_TRUE(stdio.SaveFunctionAs(function));
  EXPECT_THAT(shown, ElementsAre(HasSubstr("used by another function"), HasSubstr("not a valid")));
  EXPECT_EQ(function.name, "G");
  for (const char* category : {"One", "Two"}) {
    EXPECT_EQ(Setting(category, "F"), "(none)");
    EXPECT_EQ(Setting(category, "G"), files[2]);
    EXPECT_EQ(Setting(category, "Default Function"), "G");
  }
  library.LoadCategoryFunctions("Two");
  EXPECT_EQ(library.FindFitFuncByName("G")->formula, "a*x+b");
}

TEST_F(Library, AFailedSaveChangesNothing) {
  const std::string settings = test::ReadFile("user/zave.ini");
  FitFuncDef& function = *library.FindFitFuncByName("F");
  const std::string path = function.path;
  function.SetField(&FitFuncDef::formula, "y = a\n[Section]\ny = b");
  EXPECT_FALSE(stdio.SaveFunction(function));
  function.formula = "a";
  fs::create_directory("G.fdf");
  files = {fs::absolute("G.fdf")};
  EXPECT_FALSE(stdio.SaveFunctionAs(function));
  EXPECT_TRUE(function.isModified && function.name == "F" && function.path == path);
  EXPECT_EQ(test::ReadFile("user/zave.ini"), settings);
  EXPECT_THAT(test::ReadFile("user/FitFunc/F.fdf"), HasSubstr("a*x+b"));
}

TEST_F(Library, AFullDiskAKillOrAnUnwritableFolderLeavesTheOldFilesWhole) {
  FitFuncDef& function = *library.FindFitFuncByName("F");
  const std::string formula = "a*x+b" + std::string(300, ' ');
  function.SetField(&FitFuncDef::formula, formula);
  test::ExpectFaultsLeaveFilesWhole("user/FitFunc", {"user/FitFunc/F.fdf", "user/zave.ini"},
                                    [&] { return stdio.SaveFunction(function); });
  const std::string setting(300, 's');
  const auto change = [&](platform::IniFile& ini) { ini.SetValue("Two", "Long", setting); };
  test::ExpectFaultsLeaveFilesWhole("user", {"user/zave.ini"},
                                    [&] { return library.ChangeSettings(change); });

  // What is left of the drafts is no obstacle.
  ASSERT_TRUE(stdio.SaveFunction(function) && library.ChangeSettings(change));
  EXPECT_THAT(test::ReadFile("user/FitFunc/F.fdf"), HasSubstr(formula));
  EXPECT_EQ(Setting("Two", "Long"), setting);
}

TEST_F(Library, AShippedFunctionIsSavedInTheUserFolder) {
  FitFuncDef& gauss = *library.FindFitFuncByName("Gauss");
  const std::string shipped = gauss.path + ".fdf", before = test::ReadFile(shipped);
  gauss.SetField(&FitFuncDef::description, "mine");
  ASSERT_TRUE(stdio.SaveFunction(gauss));
  EXPECT_EQ(test::ReadFile(shipped), before);
  library.LoadCategoryFunctions("One");
  EXPECT_EQ(library.FindFitFuncByName("Gauss")->description, "mine");
}

TEST_F(Library, AddingFilesAsksOnceAndRenamesWhatClashes) {
  for (const char* name : {"A", "F"}) {
    files.push_back(fs::absolute(std::string(name) + ".fdf"));
    test::WriteFile(files.back(), DefinitionText(name, "", "b"));
  }
  names = {std::string(64, 'n'), "B"};
  ASSERT_TRUE(stdio.AddFunctionFiles("Two"));
  EXPECT_THAT(shown, ElementsAre(HasSubstr("copied to the default folder"),
                                 HasSubstr("'F' is used"), HasSubstr("exceed 63")));
  EXPECT_EQ(Setting("Two", "A"), files[0]);
  EXPECT_EQ(Setting("Two", "B"), "B");
  EXPECT_EQ(Setting("Two", "F"), "F");
}

// The fitter's windows answer the library's questions, not the process's messenger.
TEST_F(Library, AsksAndTellsThroughItsOwnInterface) {
  struct Answers : LibraryUi {
    std::optional<int> Ask(const std::string& question,
                           std::initializer_list<std::string_view>) override {
      heard.push_back(question);
      return 0;  // Yes
    }
    void Inform(const std::string& message) override { heard.push_back(message); }
    std::vector<std::string> heard;
  } ui;
  FunctionLibrary own(core.Host(), ui);
  CNLStdio io(own);
  EXPECT_FALSE(io.ValidateFunctionName(*library.FindFitFuncByName("F"), "9lives"));
  fs::permissions("user/zave.ini", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_TRUE(io.AddFunctionFiles("One"));
  EXPECT_THAT(ui.heard, ElementsAre(HasSubstr("not a valid"), HasSubstr("read-only")));
  EXPECT_THAT(shown, testing::IsEmpty());
  EXPECT_NE(fs::status("user/zave.ini").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(Library, RenamingACategoryThatIsNotLoadedLeavesTheLoadedOneCurrent) {
  library.SetCurrent(library.FindFitFuncByName("Gauss"));
  ASSERT_TRUE(library.RenameCategory("Two", "Deux"));
  library.SaveDefaultFunction();
  EXPECT_EQ(library.funcGroup, "One");
  EXPECT_EQ(Setting("Deux", "Default Function"), "f");
  EXPECT_EQ(Setting("One", "Default Function"), "Gauss");
  ASSERT_TRUE(library.RenameCategory("one", "Uno"));
  EXPECT_EQ(library.funcGroup, "Uno");
}

TEST_F(Library, NewFunctionsGetAFreeNameOrTheTemplate) {
  test::WriteFile("user/FitFunc/user1.fdf", "taken");
  library.AddFitFuncToTable(library.NewFitFuncDef());
  EXPECT_EQ(library.Current()->name, "user2");
  EXPECT_FALSE(library.Current()->IsCompiled());
  EXPECT_EQ(library.NewFitFuncDef()->name, "user3");
  test::WriteFile("user/FitFunc/kavolt.fdf", DefinitionText("House", "", "a"));
  EXPECT_EQ(library.NewFitFuncDef()->name, "House");
}

TEST_F(Library, OldListsWaitForTheirConverter) {
  test::WriteFile("user/kavolt.ini",
                  "[FitFunc]\npath=old/\nlist=no\nlist1=p bad q\n[Other]\nk=1\n");
  EXPECT_FALSE(library.ImportOldFunctionLists());
  fs::create_symlink(test::PluginPath("sample_functions"), "user/oldfitread.so");
  ASSERT_TRUE(library.ImportOldFunctionLists());
  EXPECT_EQ(Setting("Category", "Kavolt_list1"), "old/");
  EXPECT_EQ(library.ReadSettings().Body("Kavolt_list1"), "p=p\nq=q\n");
  EXPECT_EQ(test::ReadFile("user/kavolt.ini"), "[Other]\nk=1\n");
}

// The real core, but with an editor.
abi::HostCallback realCallback;
abi::Word WithEditor(abi::Word context, std::int32_t request, abi::Word argument, abi::Word data) {
  const abi::Word answer = realCallback(context, request, argument, data);
  if (request == static_cast<int>(abi::Request::GetCompileServices)) {
    abi::FromWord<abi::CompileServiceTable*>(argument)->edit =
        [](abi::EditorCommand, const abi::CompileDescriptor*) { return abi::EditorDocument{1}; };
  }
  return answer;
}

TEST_F(Library, TakesCodeFromTheEditorOnlyWhileItIsOpenThere) {
  using enum abi::EditorNotice;
  realCallback = core.Host().Callback();
  FunctionLibrary edited({0, WithEditor}, *this);
  edited.AddFitFuncToTable(edited.NewFitFuncDef());
  FitFuncDef& function = *edited.Current();
  function.compile = 1;
  CNLCompileManager& compiler = edited.Compiler();
  const abi::EditedCode code{"#include <a.h>", "\ty = P1;\r\n\t\ty *= x;"};

  EXPECT_EQ(compiler.EditorNoticeMethod(FunctionEdited, &code), compiler.kNoCode);
  EXPECT_EQ(compiler.CompileRequestMethod(CompileFunction), 1);
  EXPECT_EQ(compiler.EditorNoticeMethod(FunctionEdited, &code), compiler.kNotInEditor);
  ASSERT_TRUE(compiler.FindOrCreate(function, CodeKind::Function).OpenInEditor(function));
  EXPECT_EQ(compiler.EditorNoticeMethod(FunctionEdited, &code), 1);
  EXPECT_EQ(function.formula, "y = P1;\r\n\ty *= x;");
  EXPECT_EQ(compiler.CompileRequestMethod(IsFunctionBuilt), 0);
  EXPECT_FALSE(compiler.CompileChecked(function, CodeKind::Function));
  compiler.EditorNoticeMethod(FunctionClosed, nullptr);
  EXPECT_TRUE(compiler.CompileChecked(function, CodeKind::Function));
}

// A change of the code releases its routine, but not while a page only loads its controls; a
// build always takes the code as it stands.
TEST_F(Library, ChangesReleaseTheRoutineUnlessNoticesAreSuspended) {
  using enum abi::EditorNotice;
  library.AddFitFuncToTable(library.NewFitFuncDef());
  FitFuncDef& function = *library.Current();
  function.compile = 1;
  function.formula = "y = P1*x";
  CNLCompileManager& compiler = library.Compiler();
  ASSERT_TRUE(compiler.CompileChecked(function, CodeKind::Function));
  {
    const auto hold = compiler.SuspendNotices();
    compiler.ResetCompiledCode(function, CodeKind::Function);
    EXPECT_EQ(compiler.CompileRequestMethod(IsFunctionBuilt), 1);
  }
  compiler.ResetCompiledCode(function, CodeKind::Function);
  EXPECT_EQ(compiler.CompileRequestMethod(IsFunctionBuilt), 0);

  ASSERT_TRUE(compiler.CompileChecked(function, CodeKind::Function));
  function.formula = "y = ;";  // changed without a notice
  EXPECT_FALSE(compiler.CompileChecked(function, CodeKind::Function));
  EXPECT_EQ(compiler.CompileRequestMethod(IsFunctionBuilt), 0);
}

}  // namespace
}  // namespace kavolt::fit
