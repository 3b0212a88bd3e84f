#include "fit/engine/state/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

#include "abi/missing.h"
#include "coreutil/number_text.h"
#include "fit/engine/library/function_library.h"
#include "fit/engine/library/lists.h"
#include "platform/integers.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

constexpr std::string_view kSection = "ZAVE Control";
constexpr char kDefaultGroup[] = "Kavolt Basic Functions";
constexpr double kStepAtZero = 1.49e-8;  // the root of the machine precision
constexpr double kLargest = std::numeric_limits<double>::max();

struct Key {
  std::string_view name;
  std::variant<int*, double*, bool*, Keyword*, std::string*> field;
};

std::vector<Key> KeysOf(FitSettings& settings, FunctionLibrary& library) {
  ControlDefaults& controls = library.controlDefaults;
  return {
      {"STEP", &settings.step},
      {"FITNPTS", &settings.xPoints},
      {"NOFITCURVE", &settings.noFitCurve},
      {"ITERATION", &settings.maxIter},
      {"tolerance", &settings.tolerance},
      {"derivStepSize", &settings.derivStep},
      {"initNfitPts", &settings.initNfitPts},
      {"Function Group", &library.funcGroup},
      {"Generate Curves After Fitting", &controls[Keyword::GenerateCurves]},
      {"Curve Point Spacing", &controls[Keyword::CurveSpacing]},
      {"Generate Peaks After Fitting", &controls[Keyword::PeaksAfterFitting]},
      {"Generate Peaks During Fitting", &controls[Keyword::PeaksDuringFitting]},
      {"Paste Parameters to Plot After Fitting", &controls[Keyword::PasteToPlot]},
      {"Paste Parameters to Results Log After Fitting", &controls[Keyword::PasteToLog]},
      {"Enable ToolBar", &settings.enableToolBar},
      {"Generate Peaks with Baseline", &controls[Keyword::PeaksWithBaseline]},
      {"Basic Fitter", &settings.basicFitter},
      {"Keep Parameters", &controls[Keyword::KeepParameters]},
      {"Generate Residue After Fitting", &controls[Keyword::GenerateResiduals]},
      {"minDerivStepSize", &settings.minDerivStep},
      {"maxDerivStepSize", &settings.maxDerivStep},
      {"Simulate On Current Page", &settings.simulateOnPage},
      {"ErrorsWithChiSq", &FitSettings::errorsWithChiSq},
  };
}

// "inf" and "-inf", which expressions do not know, in any case and with an optional sign.
std::optional<double> InfinityWord(std::string_view text) {
  text = platform::Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isinf(value)) {
    return std::nullopt;
  }
  return value;
}

// A text that means nothing leaves the field as it is, and gives false.
struct Reader {
  const HostLink& host;
  const std::string& text;

  bool operator()(double* field) const {
    std::optional<double> value = host.Evaluate(text);
    // A number too large for a double evaluates to nothing; like every other large number, and
    // like infinity itself, it stops at the limit instead.
    if (!value || IsMissing(*value)) value = coreutil::ParseNumber(text);
    if (!value || IsMissing(*value)) value = InfinityWord(text);
    if (!value || IsMissing(*value)) return false;
    *field = std::clamp(*value, -kLargest, kLargest);
    return true;
  }
  bool operator()(int* field) const {
    double value = *field;
    if (!(*this)(&value)) return false;
    *field = platform::SaturateTo<int>(value);
    return true;
  }
  bool operator()(bool* field) const {
    if (!platform::SettingNumber(text)) return false;
    *field = coreutil::LeadingInteger(text) > 0;
    return true;
  }
  bool operator()(Keyword* field) const {
    const std::optional<Keyword> keyword = GetFdfKeywordId(text);
    if (keyword) *field = *keyword;
    return keyword.has_value();
  }
  bool operator()(std::string* field) const {
    *field = text;
    return true;
  }
};

struct Writer {
  std::string operator()(Keyword* field) const { return std::string(GetFdfSectionName(*field)); }
  std::string operator()(std::string* field) const { return *field; }
  std::string operator()(auto* number) const { return coreutil::FormatNumber(*number); }
};

void PublishPointCounts(const HostLink& host, const FitSettings& settings) {
  const double xPoints = settings.xPoints;
  const double initNfitPts = settings.initNfitPts;
  host.Send(abi::Request::PublishSetting, "FITNPTS", &xPoints);
  host.Send(abi::Request::PublishSetting, "initNfitPts", &initNfitPts);
}

}  // namespace

void FitSettings::Load(FunctionLibrary& library) {
  library.funcGroup = kDefaultGroup;
  errorsWithChiSq = false;
  if (const std::optional<std::string> failure = library.SettingsReadFailure()) {
    library.Ui().Inform(*failure + "; the fitter starts with its defaults");
  }
  const platform::IniFile ini = library.ReadSettings();
  unread.clear();
  for (const Key& key : KeysOf(*this, library)) {
    const std::string text = ReadIniString(ini, kSection, key.name);
    if (!text.empty() && !std::visit(Reader{library.Host(), text}, key.field)) {
      unread.emplace(key.name, std::visit(Writer(), key.field));
    }
  }
  PublishPointCounts(library.Host(), *this);
}

std::optional<std::string> FitSettings::Save(FunctionLibrary& library) {
  const auto failure = library.SettingsChangeFailure([&](platform::IniFile& ini) {
    for (const Key& key : KeysOf(*this, library)) {
      const std::string text = std::visit(Writer(), key.field);
      const auto stored = unread.find(key.name);
      if (stored != unread.end() && stored->second == text) continue;
      if (text.empty()) {
        ini.RemoveKey(kSection, key.name);
      } else {
        ini.SetValue(kSection, key.name, text);
      }
    }
  });
  PublishPointCounts(library.Host(), *this);
  return failure;
}

double FitSettings::BoundedStep(double value) const {
  if (absoluteStep) return derivStep;
  return std::min(std::max(std::abs(value * derivStep), minDerivStep), maxDerivStep);
}

double FitSettings::DerivativeStep(double value) const {
  return value == 0 && !absoluteStep ? kStepAtZero : BoundedStep(value);
}

}  // namespace kavolt::fit
