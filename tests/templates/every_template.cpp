#include "templates/every_template.h"

#include "apps/ddeclient/client_presenter.h"
#include "apps/ddesample/sample_form.h"
#include "apps/shell/app/splash.h"
#include "apps/shell/app/tip_presenter.h"
#include "controls/editor_forms.h"
#include "core/ui/matrix_dimensions.h"
#include "core/ui/tip_dialog.h"
#include "editor/dialogs/customize_sheet.h"
#include "editor/dialogs/find_dialogs.h"
#include "editor/dialogs/find_in_files_dialog.h"
#include "editor/dialogs/host_code_bar.h"
#include "editor/dialogs/margins_dialog.h"
#include "editor/dialogs/new_file_dialog.h"
#include "editor/dialogs/options_dialog.h"
#include "editor/dialogs/windows_dialog.h"
#include "fit/pages/category_name_dialog.h"
#include "fit/pages/constraints_page.h"
#include "fit/pages/control_page.h"
#include "fit/pages/dataset_page.h"
#include "fit/pages/definition_page.h"
#include "fit/pages/fitter_window_form.h"
#include "fit/pages/init_page.h"
#include "fit/pages/rename_dialog.h"
#include "fit/pages/replicas_page.h"
#include "fit/pages/results_page.h"
#include "fit/pages/save_dialogs.h"
#include "fit/pages/select_function_page.h"
#include "fit/pages/session_page.h"
#include "fit/pages/simulate_page.h"
#include "fit/pages/wizard_dialog.h"
#include "objects/db/query/query_pages.h"
#include "patch/forms/patcher_forms.h"

namespace kavolt::test {

std::vector<NamedTemplate> EveryTemplate() {
  return {
      {"ddeclient", ddeclient::ClientDialog()},
      {"ddeclient about", ddeclient::AboutDialog()},
      {"ddesample", ddesample::SampleTemplate()},
      {"splash", shell::SplashTemplate()},
      {"shell tip", shell::TipDialogTemplate()},
      {"range editor", controls::RangeEditorTemplate()},
      {"range control", controls::RangeControlTemplate()},
      {"palette editor", controls::PaletteEditorTemplate()},
      {"matrix dimensions", core::ui::MatrixDimensionsDialog()},
      {"core tip", core::ui::TipDialog()},
      {"tool bars page", editor::ToolBarsPageTemplate()},
      {"commands page", editor::CommandsPageTemplate()},
      {"find", editor::FindDialogTemplate()},
      {"replace", editor::ReplaceDialogTemplate()},
      {"find in files", editor::FindInFilesDialogTemplate()},
      {"host code bar", editor::HostCodeBarTemplate()},
      {"margins", editor::MarginsDialogTemplate()},
      {"new file", editor::NewFileDialogTemplate()},
      {"editor options", editor::OptionsDialogTemplate()},
      {"windows", editor::WindowsDialogTemplate()},
      {"category name", fit::CategoryNameTemplate()},
      {"constraints", fit::ConstraintsTemplate()},
      {"control", fit::ControlPageTemplate()},
      {"datasets", fit::DatasetTemplate(false)},
      {"datasets basic", fit::DatasetTemplate(true)},
      {"definition", fit::DefinitionTemplate(false, false)},
      {"definition basic", fit::DefinitionTemplate(false, true)},
      {"definition file", fit::DefinitionTemplate(true, false)},
      {"fitter window", fit::FitterWindowTemplate()},
      {"initialization", fit::InitPageTemplate()},
      {"rename", fit::RenameTemplate()},
      {"replicas", fit::ReplicasTemplate()},
      {"results", fit::ResultsTemplate()},
      {"about fitter", fit::AboutTemplate()},
      {"unsaved functions", fit::UnsavedFunctionsTemplate()},
      {"file exists", fit::FileExistsTemplate()},
      {"select function", fit::SelectFunctionTemplate(false)},
      {"select function basic", fit::SelectFunctionTemplate(true)},
      {"session", fit::SessionTemplate(false)},
      {"session basic", fit::SessionTemplate(true)},
      {"simulate", fit::SimulateTemplate()},
      {"fitting wizard", fit::WizardTemplate()},
      {"general constraints", fit::GeneralConstraintsTemplate()},
      {"query sources", db::kSourcePageTemplate},
      {"query columns", db::kColumnPageTemplate},
      {"patcher main", patch::presenters::MainFormTemplate()},
      {"patcher author", patch::presenters::AuthorFormTemplate()},
      {"patcher setup", patch::presenters::SetupFormTemplate()},
      {"patcher progress", patch::presenters::ProgressFormTemplate()},
  };
}

}  // namespace kavolt::test
