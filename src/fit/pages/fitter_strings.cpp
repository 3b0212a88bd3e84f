#include "fit/pages/fitter_strings.h"

#include <algorithm>

namespace kavolt::fit {
namespace {

struct Text {
  int id;
  std::string_view text;
};

// Sorted by id. The tips of the page commands share their ids with the commands.
constexpr Text kTexts[] = {
    {101, "Select a function category."},
    {103, "Select a function."},
    {105, "Display function's equation."},
    {106, "Display sample curve for the selected function."},
    {107, "Display function's definition file."},
    {108, "Brief desciption of the selected function."},
    {113,
     "Function formula (user-defined function)/description (built-in or external DLL function)."},
    {201, "Function name."},
    {202, "Set function type."},
    {203, "Enter parameter names. Use comma ',' to separate."},
    {204, "Enter independent variable names. Use comma ',' to separate."},
    {205, "Enter dependent variable names. Use comma ',' to separate."},
    {206, "Select function form."},
    {207, "Set the number of parameters."},
    {208, "Enable/disable user-defined parameter names."},
    {209, "Save function definition file to disk."},
    {210, "Cancel function definition/modifications."},
    {211, "Switch to edit the function definition file."},
    {214,
     "Enter the name of the DLL and the fitting function (in the form of 'DLLname.functionName')."},
    {405, "Previous set of parameter values."},
    {406, "Next set of parameter values."},
    {801, "Define constants."},
    {802, "Enable/disable initialization scripts."},
    {803, "Define initialization scripts."},
    {904, "Select a fitting function or change a function category."},
    {905, "Edit the current fitting function."},
    {906, "Define a new fitting function."},
    {907, "Start or continue the fitting session."},
    {908, "Generate results: curves, residuals and reports."},
    {909, "Set the control parameters of the fit."},
    {910, "Set linear constraints on the parameters."},
    {911, "Select the datasets to fit."},
    {912, "Edit the script that initializes the parameters."},
    {913, "Simulate curves with the current parameter values."},
    {914, "Edit the script that runs after fitting."},
    {915, "Set the replicas of the function's parameters."},
    {938, "During Fitting"},
    {939, "Before Fitting"},
    {1008, "Edit the script that runs when the parameters change."},
    {1015, "Edit the script that runs before fitting."},
    {1021, "Enter parameter value."},
    {1301, "Edit function definition file."},
    {1302, "Edit function definition file in a simple form."},
    {1303, "Save function definition file to disk."},
    {1304, "Cancel all changes to function definition file."},
    {kBasicModeHint, "Press button 'Basic Mode' to return to the basic mode."},
    {2000, "Select Function"},
    {2001, "Edit Function"},
    {2002, "Fitting Session"},
    {2003, "Generate Results"},
    {2004, "Control Parameters"},
    {2005, "Parameter Constraints"},
    {2006, "Select Dataset"},
    {2007, "Simulate Curves"},
    {2008, "Define New Function"},
    {2009, "Parameter Initializations"},
    {2010, "After Fitting"},
    {2011, "Replicas"},
    {kEndSessionQuestion, "Do you want to end the fitting session with function '%s'?"},
    {kSystemVariablesMessage,
     "System variables X1,X2,X3,X4,Y1,Y2,Y3,Y4,Z1,Z2,Z3,Z4 cannot be used as parameters or "
     "independent/dependent variables in a fitting function. You must modify the function or "
     "select another function."},
    {kIncorrectDefinitionMessage,
     "Function definition is incorrect. You cannot use it to perform fitting or other "
     "calculations."},
    {kReservedNamesMessage,
     "System variables X, Y, Z, T, I, J, E cannot be used as parameters in a fitting function. "
     "You must modify the function or select another function."},
    {23625, "NonLinear Curve Fitting:  "},
    {kCancelString, "Cancel"},
    {kOkString, "Ok"},
};

static_assert(std::ranges::is_sorted(kTexts, {}, &Text::id));

}  // namespace

std::string_view FitterText(int id) {
  const auto* found = std::ranges::lower_bound(kTexts, id, {}, &Text::id);
  return found != std::end(kTexts) && found->id == id ? found->text : std::string_view{};
}

}  // namespace kavolt::fit
