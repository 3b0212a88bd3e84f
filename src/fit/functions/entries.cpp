// How the fitter finds the functions.

#include "abi/script_object.h"
#include "fit/functions/function_table.h"
#include "platform/text.h"

namespace kavolt::fitfuncs {

KAVOLT_EXPORT abi::FitFunction* Get_Func(const char* name, std::int16_t* independentCount,
                                         std::int16_t* dependentCount, std::int16_t* parameterCount,
                                         std::int16_t* constantCount) {
  const FitFuncEntry* entry = FindFunction(platform::ViewOf(name));
  if (entry == nullptr) return nullptr;
  if (independentCount != nullptr) *independentCount = entry->IndependentCount();
  if (dependentCount != nullptr) *dependentCount = 1;
  if (parameterCount != nullptr) *parameterCount = entry->ParameterCount();
  if (constantCount != nullptr) *constantCount = 0;
  return entry->func;
}

// Only functions of one independent variable have a block form.
KAVOLT_EXPORT abi::FitBlockFunction* Get_Block(const char* name) {
  const FitFuncEntry* entry = FindFunction(platform::ViewOf(name));
  if (entry == nullptr || entry->IndependentCount() != 1) return nullptr;
  return Functions().BlockFormOf(*entry);
}

KAVOLT_EXPORT abi::FitFunction* get_funx(const char* name) {
  return Get_Func(name, nullptr, nullptr, nullptr, nullptr);
}

// Group libraries have this entry, but none gives a list through it.
KAVOLT_EXPORT abi::Word get_funx_list(abi::Word) { return 0; }

}  // namespace kavolt::fitfuncs
