// What the fitter knows about one fitting function.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "abi/fit_function.h"
#include "fit/engine/library/keywords.h"
#include "platform/library.h"

namespace kavolt::fit {

inline constexpr int kMaxParameters = 200;
inline constexpr int kMaxVariables = 64;  // of each kind
inline constexpr std::size_t kMaxFunctionNameLength = 63;

// One T for each of the keys GenerateCurves to KeepParameters.
template <class T>
struct PerControl {
  static constexpr std::size_t IndexOf(Keyword key) {
    return static_cast<std::size_t>(key) - static_cast<std::size_t>(Keyword::GenerateCurves);
  }
  T& operator[](Keyword key) { return values.at(IndexOf(key)); }
  const T& operator[](Keyword key) const { return values.at(IndexOf(key)); }
  bool operator==(const PerControl&) const = default;

  std::array<T, IndexOf(Keyword::KeepParameters) + 1> values;
};

// The fitter's own values for the controls that a definition leaves out.
using ControlDefaults = PerControl<Keyword>;
inline constexpr ControlDefaults kStandardControls{
    {Keyword::Yes, Keyword::UniformOnScale, Keyword::Yes, Keyword::Yes, Keyword::Yes, Keyword::Yes,
     Keyword::Yes, Keyword::No, Keyword::No}};

struct Control {
  Keyword value = Keyword::No;
  bool followsDefault = false;  // `value` is then the default as it was when the file was read
  bool operator==(const Control&) const = default;
};

// A function's code in a library, which stays loaded while a definition refers to it.
struct LibraryBinding {
  std::shared_ptr<platform::Library> library;
  abi::FitFunction* func = nullptr;
  abi::OrdinalFitFunction* ordinalFunc = nullptr;
  abi::FitBlockFunction* blockFunc = nullptr;  // the same function for many points at once

  bool HasEntry() const { return func != nullptr || ordinalFunc != nullptr; }
};

// In the numbers, -1 stands for "N/A".
struct FitFuncDef {
  std::string name;
  std::string path;  // of the file, without ".fdf"
  std::string description;
  std::string source;  // library.function
  Keyword type = Keyword::UserDefined;
  Keyword form = Keyword::Expression;
  std::int16_t nParaDef = -1;
  std::int16_t numIndep = -1;
  std::int16_t numDepend = -1;
  std::int16_t constantCount = 0;
  Keyword analyticDerivatives = Keyword::Off;

  // Lists with an item for each parameter.
  Keyword namingMethod = Keyword::UserDefined;
  std::string names;
  std::string meanings;
  std::string initialValues;
  std::string lowerBounds;
  std::string upperBounds;
  std::string significantDigits;

  // Lists of name=value.
  std::string constants;
  std::string independents;
  std::string dependents;

  std::string formula;
  std::string constraints;
  std::string parameterInitialization;
  std::string initializations;
  std::string afterFitting;
  std::string onParamChange;
  std::string functionHeader;
  std::string initializationHeader;

  Keyword useConstraints = Keyword::Off;
  Keyword useInitializations = Keyword::Off;
  Keyword useAfterFitting = Keyword::Off;
  std::int16_t nDup = -1;
  std::int16_t dupOffset = -1;
  std::int16_t dupUnit = -1;
  PerControl<Control> controls;
  std::int16_t onParamChangeTiming = 0;  // 0 never, 1 once per iteration, 2 after every step
  std::int16_t autoInitialize = 0;       // 1: a session starts with parameterInitialization

  // Bit 0 of each says that the text is Kavolt C, not script.
  std::int16_t compile = 0;
  std::int16_t compileInitialization = 0;
  std::int16_t compileOnParamChange = 0;

  // Not stored in the file.
  bool isModified = false;
  bool isNew = false;
  bool hasPicture = false;  // an equation picture that can be shown
  bool hasCurve = false;    // a sample curve
  LibraryBinding binding;

  // Replaces a text and marks the definition as modified. False if the text is the same.
  bool SetField(std::string FitFuncDef::*field, std::string_view text);
  // Sets or clears bit 0 of a switch word, keeping its other bits; marks the definition as
  // modified when the bit changes.
  void SetSwitch(std::int16_t FitFuncDef::*word, bool on);

  bool IsUserDefined() const { return type == Keyword::UserDefined; }
  bool IsCompiled() const { return IsUserDefined() && (compile & 1) != 0; }
  bool IsYes(Keyword control) const { return controls[control].value == Keyword::Yes; }

  // Whether a call with abi::kFitDerivatives gives them. An uncompiled expression or set of
  // equations has no way to, and a user's code has no names for those of replicas.
  bool HasDerivatives() const {
    if (analyticDerivatives == Keyword::Off) return false;
    return !IsUserDefined() || (nDup <= 0 && (IsCompiled() || form == Keyword::YScript));
  }

  // As many as the counts say, and "x" or "y" for no count; a missing name is empty.
  std::vector<std::string> ParameterNames() const;
  std::vector<std::string> IndependentNames() const;
  std::vector<std::string> DependentNames() const;
};

// The template of a new user-defined function; its name is the last part of `path`.
FitFuncDef DefaultFitFuncDef(const std::string& path);

// True if the two differ in anything that the user can change.
bool FitFuncDefCompare(const FitFuncDef& a, const FitFuncDef& b);

// Switches the parameter initialization off if it has no text. True if it is then compiled code.
bool IsParaInitCompiled(FitFuncDef& definition);

// Recounts the constants, unless a group library has given their number.
int GetFitFuncConstCount(FitFuncDef& definition);

}  // namespace kavolt::fit
