// The first page of the fitter window: the function categories, the functions of the current
// one, a brief description and a preview of the chosen function, and the commands that manage
// categories and functions.
#pragma once

#include <string>
#include <vector>

#include "fit/pages/fitter_page.h"

namespace kavolt::fit {

enum SelectFunctionControl : int {
  kCategoryList = 101,
  kFunctionList = 103,
  kPreviewArea = 104,
  kEquationRadio = 105,
  kCurveRadio = 106,
  kFileRadio = 107,
  kDescription = 108,
  kCloseButton = 1701,
  kNewButton = 1702,
  kEditButton = 1703,
  kStartFittingButton = 1901,
  kMoreButton = 1902,
  kSelectDatasetButton = 1905,
};

inline constexpr char kBasicCategory[] = "Kavolt Basic Functions";
inline constexpr char kDeleteCategoryCaption[] = "Delete Category";
inline constexpr char kDeleteFunctionCaption[] = "Delete Function";
// What a screen reader calls the boxes that no label names: the page's text of the function, and
// on the basic page its list and its description.
inline constexpr char kDefinitionName[] = "Function definition";
inline constexpr char kFormulaName[] = "Formula";
inline constexpr char kFunctionListName[] = "Functions";
inline constexpr char kDescriptionName[] = "Description";

const platform::forms::DialogTemplate& SelectFunctionTemplate(bool basic);

// The categories in the order that zave.ini lists them; the basic one when it lists none.
std::vector<std::string> ListCategories(const FitObject& fit);

class SelectFunctionPage : public FitterPage {
 public:
  SelectFunctionPage(FitObject& fit, PageWindow& window) : fit_(fit), window_(window) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  bool ConfirmLeave() override;
  bool Close() override;
  void RunMenuCommand(int id) override;
  void Refresh() override { Init(); }

  // What the preview shows for the current function, after the rules of the page.
  PageMemory::Preview Preview() const { return window_.Memory().preview; }

 private:
  void Init();
  void NameUnlabelledBoxes();
  void NameDescription();
  void FillCategories();
  void RefreshFunctionLists();
  void ShowSelectedFunction();
  void ChooseCategory();
  void ChooseFunction();
  void LoadCategory(const std::string& name);

  int NewCategory();
  int RenameSelectedCategory();
  int DeleteSelectedCategory();
  int DeleteSelectedFunction();
  int AddFunctionsToCategory();

  FitObject& fit_;
  PageWindow& window_;
};

}  // namespace kavolt::fit
