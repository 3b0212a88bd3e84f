// Derives the shipped definition files, zave.ini and the manual's list from the function table.

#include <fmt/core.h>

#include <filesystem>
#include <stdexcept>

#include "fit/engine/library/definition_file.h"
#include "fit/engine/library/library_folders.h"
#include "fit/engine/library/lists.h"
#include "fit/functions/function_table.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kavolt {
namespace {

namespace fs = std::filesystem;
using fit::Keyword;
using fitfuncs::Family;
using fitfuncs::FitFuncEntry;

struct Category {
  Family family;
  std::string_view name;
  std::string_view defaultFunction;
};

constexpr Category kCategories[] = {
    {Family::Peak, "Peak Functions", "Gauss"},
    {Family::LineShape, "Spectroscopy", "Voigt5"},
    {Family::Chromatography, "Chromatography", "GaussMod"},
    {Family::Exponential, "Exponential", "ExpDec1"},
    {Family::Growth, "Growth and Yield", "MnMolecular"},
    {Family::Sigmoid, "Sigmoidal", "Boltzman"},
    {Family::Pharmacology, "Pharmacology", "Response1"},
    {Family::Polynomial, "Polynomial", "Line"},
    {Family::Rational, "Rational", "Rational"},
    {Family::Adsorption, "Adsorption", "Freundlich"},
    {Family::Power, "Power", "Allometric1"},
    {Family::Logarithm, "Logarithm", "Log2P1"},
    {Family::Wave, "Waves and Pulses", "Sine"},
    {Family::ExpectedValue, "Expected Value Forms", "Exp2PEVP"},
};

// The category that a new user starts in repeats the most used functions; the first is its default.
constexpr std::string_view kBasicCategory = "Kavolt Basic Functions";
constexpr std::string_view kBasicFunctions[] = {"Gauss",    "Lorentz",     "GaussAmp", "ExpDec1",
                                                "ExpDec2",  "ExpGro1",     "Line",     "Parabola",
                                                "Boltzman", "Allometric1", "Hill",     "Logistic"};

// In the manual, whatever follows this line is generated.
constexpr std::string_view kListMark = "<!-- The rest is written by tools/function-catalog. -->\n";

void Write(const fs::path& path, std::string_view content) {
  if (platform::ReplaceFile(path, content)) return;
  throw std::runtime_error(path.string() + ": " + platform::LastSystemError());
}

bool HasDerivatives(const FitFuncEntry& entry) {
  return entry.func(abi::kFitQuery, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr,
                    nullptr) != 0;
}

std::string Equations(const FitFuncEntry& entry) {
  return fmt::format("{}{}y={}", entry.where, entry.where.empty() ? "" : "; ", entry.formula);
}

fit::FitFuncDef Define(const FitFuncEntry& entry) {
  const auto forEachParameter = [&](const char* item) {
    return fit::Join(std::vector<std::string>(entry.ParameterCount(), item), ',');
  };
  std::vector<std::string> independents;
  for (auto name : platform::Split(entry.independents, ',')) {
    independents.push_back(fmt::format("{}=", name));
  }
  // Starting from an empty file leaves the controls to the user's settings.
  fit::FitFuncDef definition = fit::ReadDefinition("", fit::kStandardControls);
  definition.name = entry.name;
  definition.source = fmt::format("{}.{}", abi::kBuiltInGroupName, entry.name);
  definition.type = Keyword::BuiltIn;
  definition.form = Keyword::Equations;
  definition.nParaDef = entry.ParameterCount();
  definition.numIndep = entry.IndependentCount();
  definition.numDepend = 1;
  definition.analyticDerivatives = HasDerivatives(entry) ? Keyword::On : Keyword::Off;
  definition.names = entry.parameters;
  definition.initialValues = forEachParameter("--(V)");
  definition.lowerBounds = definition.upperBounds = forEachParameter("--(X,OFF)");
  definition.independents = fit::Join(independents, ',');
  definition.dependents = "y=";
  definition.formula = Equations(entry);
  definition.onParamChangeTiming = definition.autoInitialize = 0;
  definition.compileInitialization = definition.compileOnParamChange = 0;
  if (entry.IsReplicable()) {
    definition.nDup = 0;
    definition.dupOffset = 2;
    definition.dupUnit = static_cast<std::int16_t>(entry.ParameterCount() - 1);
  }
  return definition;
}

void WriteData(const fs::path& folder) {
  const fs::path functions = folder / fit::kFunctionFolderName;
  fs::create_directories(functions);
  platform::IniFile ini;
  const auto addCategory = [&](std::string_view name, std::string_view defaultFunction) {
    ini.SetValue("Category", name, fit::kFunctionFolderName);
    ini.SetValue(name, "Default Function", defaultFunction);
  };
  ini.SetValue("ZAVE Control", "ITERATION", "200");
  ini.SetValue("ZAVE Control", "Function Group", kBasicCategory);
  addCategory(kBasicCategory, kBasicFunctions[0]);
  for (std::string_view name : kBasicFunctions) ini.SetValue(kBasicCategory, name, name);
  for (const Category& category : kCategories) {
    addCategory(category.name, category.defaultFunction);
    for (const FitFuncEntry& entry : fitfuncs::FitFuncTable()) {
      if (entry.family != category.family) continue;
      ini.SetValue(category.name, entry.name, entry.name);
      Write(fit::WithDefinitionExtension(functions / entry.name),
            fit::WriteDefinition(Define(entry), &fit::kStandardControls));
    }
  }
  Write(folder / "zave.ini", ini.Text());
}

std::string ManualList() {
  std::string text;
  for (const Category& category : kCategories) {
    text += fmt::format("\n### {}\n\n| function | parameters | formula | |\n|---|---|---|---|\n",
                        category.name);
    for (const FitFuncEntry& entry : fitfuncs::FitFuncTable()) {
      if (entry.family != category.family) continue;
      text +=
          fmt::format("| {} | {} | `{}` | {}{} |\n", entry.name, entry.parameters, Equations(entry),
                      HasDerivatives(entry) ? "D" : "", entry.IsReplicable() ? "R" : "");
    }
  }
  return text;
}

// False if the manual was out of date.
bool UpdateManual(const fs::path& path, bool mayWrite) {
  const std::string present = platform::ReadFile(path).value_or("");
  const std::size_t mark = present.find(kListMark);
  if (mark == std::string::npos) throw std::runtime_error(path.string() + " has no list");
  const std::string wanted = present.substr(0, mark + kListMark.size()) + ManualList();
  if (mayWrite) Write(path, wanted);
  return present == wanted;
}

int Run(std::string_view command, const fs::path& path) {
  if (command == "data") {
    WriteData(path);
  } else if (command == "manual") {
    UpdateManual(path, true);
  } else if (command != "check") {
    fmt::print(stderr, "usage: function-catalog (data FOLDER | manual FILE | check FILE)\n");
    return 2;
  } else if (!UpdateManual(path, false)) {
    throw std::runtime_error("out of date; run function-catalog manual " + path.string());
  }
  return 0;
}

}  // namespace
}  // namespace kavolt

int main(int argc, char** argv) try {
  return argc == 3 ? kavolt::Run(argv[1], argv[2]) : kavolt::Run("", "");
} catch (const std::exception& error) {
  fmt::print(stderr, "function-catalog: {}\n", error.what());
  return 1;
}
