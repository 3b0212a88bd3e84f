#include "fit/engine/library/definition_file.h"

#include <fmt/core.h>

#include <algorithm>
#include <variant>

#include "fit/engine/library/lists.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

using D = FitFuncDef;
using K = Keyword;
using Kind = DefinitionLine::Kind;

constexpr std::string_view kLineEnd = "\r\n";

// The kinds of field. Each knows how it is read, and which lines show it.
struct Text {
  std::string D::*field;

  void Read(const platform::IniFile& ini, K section, K key, D& d) const {
    d.*field =
        platform::Trim(ReadIniString(ini, GetFdfSectionName(section), GetFdfSectionName(key)));
  }
  std::vector<std::string> Show(K, const D& d) const {
    // An empty comment keeps the reader from dropping the quotes round a text.
    const std::string& text = d.*field;
    return {platform::Unquote(text) == text ? text : text + ';'};
  }
};

std::optional<K> ReadWord(const platform::IniFile& ini, K section, K key) {
  return GetFdfKeywordId(ReadIniString(ini, GetFdfSectionName(section), GetFdfSectionName(key)));
}

struct Word {
  K D::*field;

  void Read(const platform::IniFile& ini, K section, K key, D& d) const {
    d.*field = ReadWord(ini, section, key).value_or(d.*field);
  }
  std::vector<std::string> Show(K, const D& d) const {
    return {std::string(GetFdfSectionName(d.*field))};
  }
};

struct Setting {
  void Read(const platform::IniFile& ini, K section, K key, D& d) const {
    if (const auto word = ReadWord(ini, section, key)) d.controls[key] = {*word};
  }
  std::vector<std::string> Show(K key, const D& d) const {
    return {std::string(GetFdfSectionName(d.controls[key].value))};
  }
};

struct Number {
  std::int16_t D::*field;
  std::optional<std::int16_t> ifNegative;

  void Read(const platform::IniFile& ini, K section, K key, D& d) const {
    d.*field = ParseOrdinal(ReadIniString(ini, GetFdfSectionName(section), GetFdfSectionName(key)));
    if (d.*field < 0 && ifNegative) d.*field = *ifNegative;
  }
  std::vector<std::string> Show(K, const D& d) const {
    return {d.*field == -1 ? "N/A" : std::to_string(d.*field)};
  }
};

// A whole section as it stands.
struct Body {
  std::string D::*field;

  void Read(const platform::IniFile& ini, K section, K, D& d) const {
    d.*field = TrimTrailingBlanks(ini.Body(GetFdfSectionName(section)).value_or(""));
  }
  std::vector<std::string> Show(K, const D& d) const { return {d.*field}; }
};

// All the keys of a section as one list.
struct List {
  std::string D::*field;

  void Read(const platform::IniFile& ini, K section, K, D& d) const {
    std::vector<std::string> items;
    for (const auto& [key, value] : ini.Entries(GetFdfSectionName(section))) {
      const std::string_view uncommented = TrimTrailingBlanks(value.substr(0, value.find(';')));
      items.push_back(fmt::format("{}={}", key, uncommented));
    }
    d.*field = Join(items, ',');
  }
  std::vector<std::string> Show(K, const D& d) const {
    const auto items = SplitTokens(d.*field, ",");
    return {items.begin(), items.end()};
  }
};

struct Field {
  K key;  // the section's own keyword for a Body or List
  std::variant<Text, Word, Setting, Number, Body, List> kind;
};

struct Section {
  K name;
  std::vector<Field> fields;
};

Section Whole(K name, decltype(Field::kind) kind) { return {name, {{name, kind}}}; }

const std::vector<Section> kLayout = {
    {K::GeneralInformation,
     {{K::FunctionName, Text{&D::name}},
      {K::Description, Text{&D::description}},
      {K::FunctionSource, Text{&D::source}},
      {K::FunctionType, Word{&D::type}},
      {K::FunctionForm, Word{&D::form}},
      {K::ParameterCount, Number{&D::nParaDef}},
      {K::IndependentCount, Number{&D::numIndep}},
      {K::DependentCount, Number{&D::numDepend}},
      {K::AnalyticDerivatives, Word{&D::analyticDerivatives}}}},
    {K::FittingParameters,
     {{K::NamingMethod, Word{&D::namingMethod}},
      {K::Names, Text{&D::names}},
      {K::Meanings, Text{&D::meanings}},
      {K::InitialValues, Text{&D::initialValues}},
      {K::LowerBounds, Text{&D::lowerBounds}},
      {K::UpperBounds, Text{&D::upperBounds}},
      {K::SignificantDigits, Text{&D::significantDigits}}}},
    Whole(K::Formula, Body{&D::formula}),
    Whole(K::Constraints, Body{&D::constraints}),
    Whole(K::Constants, List{&D::constants}),
    Whole(K::ParametersInitialization, Body{&D::parameterInitialization}),
    Whole(K::Initializations, Body{&D::initializations}),
    Whole(K::AfterFitting, Body{&D::afterFitting}),
    Whole(K::OnParamChange, Body{&D::onParamChange}),
    Whole(K::IndependentVariables, List{&D::independents}),
    Whole(K::DependentVariables, List{&D::dependents}),
    {K::Controls,
     {{K::UseConstraints, Word{&D::useConstraints}},
      {K::UseInitializations, Word{&D::useInitializations}},
      {K::UseAfterFitting, Word{&D::useAfterFitting}},
      {K::DuplicateCount, Number{&D::nDup}},
      {K::DuplicateOffset, Number{&D::dupOffset}},
      {K::DuplicateUnit, Number{&D::dupUnit}},
      {K::GenerateCurves, Setting{}},
      {K::CurveSpacing, Setting{}},
      {K::PeaksAfterFitting, Setting{}},
      {K::PeaksDuringFitting, Setting{}},
      {K::PeaksWithBaseline, Setting{}},
      {K::PasteToPlot, Setting{}},
      {K::PasteToLog, Setting{}},
      {K::GenerateResiduals, Setting{}},
      {K::KeepParameters, Setting{}},
      {K::OnParamChangeTiming, Number{&D::onParamChangeTiming}},
      {K::AutoInitialize, Number{&D::autoInitialize, 1}}}},
    {K::CompileFunction,
     {{K::Compile, Number{&D::compile, 0}},
      {K::CompileInitialization, Number{&D::compileInitialization, 1}},
      {K::CompileOnParamChange, Number{&D::compileOnParamChange}}}},
    Whole(K::FunctionHeader, Body{&D::functionHeader}),
    Whole(K::InitializationHeader, Body{&D::initializationHeader}),
};

bool IsLeftToDefault(const Field& field, const D& definition, const ControlDefaults* defaults) {
  return defaults != nullptr && std::holds_alternative<Setting>(field.kind) &&
         definition.controls[field.key] == Control{(*defaults)[field.key], true};
}

// A body is one line here, whatever line breaks it holds.
std::vector<DefinitionLine> Walk(const D& definition, const ControlDefaults* defaults) {
  std::vector<DefinitionLine> lines;
  for (const auto& [section, fields] : kLayout) {
    lines.push_back({Kind::Heading, section});
    for (const Field& field : fields) {
      if (IsLeftToDefault(field, definition, defaults)) continue;
      const auto show = [&](const auto& kind) { return kind.Show(field.key, definition); };
      for (std::string& text : std::visit(show, field.kind)) {
        lines.push_back({field.key == section ? Kind::Text : Kind::Entry, field.key, text});
      }
    }
    lines.push_back({Kind::SectionEnd, section});
  }
  return lines;
}

std::string LineText(const DefinitionLine& line) {
  const std::string_view keyword = GetFdfSectionName(line.keyword);
  if (line.kind == Kind::Heading) return fmt::format("[{}]", keyword);
  if (line.kind == Kind::Entry) return fmt::format("{}={}", keyword, line.text);
  return line.text;
}

bool IsOneOf(K value, std::initializer_list<K> choices) {
  return std::ranges::find(choices, value) != choices.end();
}

}  // namespace

FitFuncDef ReadDefinition(std::string_view text, const ControlDefaults& defaults) {
  const platform::IniFile ini(text);
  FitFuncDef definition;
  std::ranges::transform(defaults.values, definition.controls.values.begin(), [](K value) {
    return Control{value, true};
  });
  for (const Section& section : kLayout) {
    for (const Field& field : section.fields) {
      std::visit([&](const auto& kind) { kind.Read(ini, section.name, field.key, definition); },
                 field.kind);
    }
  }
  return definition;
}

std::optional<std::string> FindDamage(const FitFuncDef& definition) {
  const auto blame = [](K key, std::string_view fault) {
    return fmt::format("\"{}\" {}", GetFdfSectionName(key), fault);
  };
  if (definition.name.empty()) return blame(K::FunctionName, "is missing");
  if (!IsOneOf(definition.type, {K::BuiltIn, K::ExternalDll, K::UserDefined})) {
    return blame(K::FunctionType, "is no type of function");
  }
  if (!IsOneOf(definition.form, {K::Expression, K::YScript, K::Equations})) {
    return blame(K::FunctionForm, "is no form of function");
  }
  // A group library has the last word on the counts, so its functions may leave them out.
  const int least = definition.type == K::BuiltIn ? -1 : 1;
  for (const auto& [key, count, most] :
       {std::tuple{K::ParameterCount, definition.nParaDef, kMaxParameters},
        {K::IndependentCount, definition.numIndep, kMaxVariables},
        {K::DependentCount, definition.numDepend, kMaxVariables}}) {
    if (count < least || count > most) return blame(key, fmt::format("must be 1 to {}", most));
  }
  if (definition.nDup > 0 &&
      (definition.dupOffset < 1 || definition.dupOffset > definition.nParaDef ||
       definition.dupUnit < 1 ||
       definition.nParaDef + definition.nDup * definition.dupUnit > kMaxParameters)) {
    return blame(K::DuplicateCount, "does not fit the parameters");
  }
  return std::nullopt;
}

std::string WriteDefinition(const FitFuncDef& definition, const ControlDefaults* defaults) {
  std::string text;
  for (const DefinitionLine& line : Walk(definition, defaults)) {
    text.append(LineText(line)).append(kLineEnd);
    if (line.kind == Kind::SectionEnd) text += kLineEnd;
  }
  return text;
}

std::vector<DefinitionLine> DefinitionLines(const FitFuncDef& definition) {
  std::vector<DefinitionLine> lines;
  for (const DefinitionLine& line : Walk(definition, nullptr)) {
    if (line.kind != Kind::Text) {
      lines.push_back(line);
    } else if (!line.text.empty()) {
      for (std::string_view text : platform::Split(line.text, '\n')) {
        lines.push_back({Kind::Text, line.keyword, std::string(TrimTrailingBlanks(text))});
      }
    }
  }
  return lines;
}

TextExtent FitFuncDefMeasureText(const FitFuncDef& definition) {
  TextExtent extent;
  for (const DefinitionLine& line : DefinitionLines(definition)) {
    extent.columns = std::max(extent.columns, static_cast<int>(LineText(line).size()));
    ++extent.lines;
  }
  return extent;
}

}  // namespace kavolt::fit
