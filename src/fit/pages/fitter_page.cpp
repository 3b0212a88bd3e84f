#include "fit/pages/fitter_page.h"

#include "fit/pages/select_function_page.h"

namespace kavolt::fit {
namespace {

using platform::forms::DialogTemplate;

constexpr DialogTemplate kEmptyPage{"", {250, 231}, {}, {}};
constexpr DialogTemplate kEmptyBasicPage{"", {200, 105}, {}, {}};

class EmptyPage : public FitterPage {};

}  // namespace

PageMaking MakeFitterPage(PageCommand command, FitObject& fit, PageWindow& window) {
  const bool basic = window.BasicMode();
  switch (command) {
    case PageCommand::SelectFunction:
      return {std::make_unique<SelectFunctionPage>(fit, window), &SelectFunctionTemplate(basic)};
    default:
      return {std::make_unique<EmptyPage>(), basic ? &kEmptyBasicPage : &kEmptyPage};
  }
}

}  // namespace kavolt::fit
