// The About box, the list of functions that were changed and not saved, and the warning that a
// new function's file exists already.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::fit {

struct FitObject;
struct FitFuncDef;

enum SaveDialogControl : int {
  kAboutClose = 1601,
  kAboutTitle = 1602,
  kAboutNotice = 1603,
  kAboutAddress = 1604,
  kSaveAllButton = 1401,
  kDiscardAllButton = 1402,
  kUnsavedHeading = 1403,
  kSaveSelectedButton = 1404,
  kUnsavedList = 1405,
  kNewPathEdit = 1801,
  kExistsText = 1803,
  kExistsSave = 1805,
  kExistsCancel = 1806,
};

const platform::forms::DialogTemplate& AboutTemplate();
const platform::forms::DialogTemplate& UnsavedFunctionsTemplate();
const platform::forms::DialogTemplate& FileExistsTemplate();

class AboutDialog : public platform::forms::Presenter {
 public:
  void OnCommand(int id, platform::forms::Notification notification) override;
};

// What the file-exists warning answers.
enum class ExistingFile : int { KeepUnsaved = 0, Overwrite = 1, NewPath = 2 };

class FileExistsDialog : public platform::forms::Presenter {
 public:
  explicit FileExistsDialog(FitFuncDef& function) : function_(function) {}
  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 private:
  FitFuncDef& function_;
};

using FileExistsAsker = std::function<ExistingFile(FitFuncDef&)>;

// Saves a function; a new one whose file exists is first put to the user, who may overwrite it,
// give another path, or leave it unsaved (it then counts as saved). False when a write failed.
bool SaveFunctionWithCheck(FitObject& fit, FitFuncDef& function, const FileExistsAsker& ask);

// Whether a function of the table waits to be saved.
bool HasUnsavedFunctions(const FitObject& fit);

// The list entries: the name, a tab and what kind of change it is.
std::vector<std::string> UnsavedFunctionEntries(const FitObject& fit);

class UnsavedFunctionsDialog : public platform::forms::Presenter {
 public:
  UnsavedFunctionsDialog(FitObject& fit, FileExistsAsker ask) : fit_(fit), ask_(std::move(ask)) {}
  void OnInit() override { Fill(); }
  void OnCommand(int id, platform::forms::Notification notification) override;

 private:
  void Fill();
  void SaveSelected();

  FitObject& fit_;
  FileExistsAsker ask_;
};

}  // namespace kavolt::fit
