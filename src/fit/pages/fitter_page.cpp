#include "fit/pages/fitter_page.h"

namespace kavolt::fit {
namespace {

using platform::forms::DialogTemplate;

constexpr DialogTemplate kEmptyPage{"", {250, 231}, {}, {}};
constexpr DialogTemplate kEmptyBasicPage{"", {200, 105}, {}, {}};

class EmptyPage : public FitterPage {};

}  // namespace

PageMaking MakeFitterPage(PageCommand, FitObject&, PageWindow& window) {
  return {std::make_unique<EmptyPage>(), window.BasicMode() ? &kEmptyBasicPage : &kEmptyPage};
}

}  // namespace kavolt::fit
