#include "fit/engine/library/binding.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "fit/engine/library/lists.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

bool CheckFunctionSourceName(std::string_view name) {
  return !name.empty() &&
         (platform::IsLetter(name.front()) || std::ranges::all_of(name, platform::IsDigit));
}

std::string MapGroupLibraryName(const std::string& name) {
  return platform::EqualsNoCase(name, abi::kBuiltInGroupName) ? abi::kGroupLibraryName : name;
}

void FindEntry(LibraryBinding& binding, const std::string& name, FitFuncDef& definition) {
  const platform::Library& library = *binding.library;
  if (definition.type != Keyword::ExternalDll) {
    if (auto* getFunc = library.Find<abi::GetFuncEntry>(abi::kGetFuncName)) {
      binding.func = getFunc(name.c_str(), &definition.numIndep, &definition.numDepend,
                             &definition.nParaDef, &definition.constantCount);
    }
    if (auto* getBlock = library.Find<abi::GetBlockEntry>(abi::kGetBlockName)) {
      binding.blockFunc = binding.func != nullptr ? getBlock(name.c_str()) : nullptr;
    }
  } else if (platform::IsDigit(name.front())) {
    const std::string symbol = fmt::format("{}{}", abi::kOrdinalPrefix, ParseOrdinal(name));
    binding.ordinalFunc = library.Find<abi::OrdinalFitFunction>(symbol.c_str());
  } else {
    binding.func = library.Find<abi::FitFunction>(name.c_str());
  }
}

// A function may not touch the arrays when it is only asked, but gets some in case it does.
bool QueryDerivatives(const HostLink& host, abi::FitFunction& func) {
  double scratch[kMaxParameters + 1] = {};
  const std::int32_t answer =
      func(abi::kFitQuery, host.Callback(), 0, 0, 0, scratch, scratch, scratch, scratch, scratch);
  return static_cast<std::int16_t>(answer) != 0;
}

}  // namespace

std::shared_ptr<platform::Library> LoadLibraryFromHost(const HostLink& host,
                                                       const std::string& fileName) {
  const auto path = host.AskText(abi::Request::LocateLibrary, fileName.c_str());
  if (!path) throw platform::LibraryError(fmt::format("there is no library {}", fileName));
  return std::make_shared<platform::Library>(*path);
}

bool LoadFitFuncLibrary(const HostLink& host, FitFuncDef& definition) {
  if (definition.IsUserDefined()) return true;
  const LibraryBinding previous = std::exchange(definition.binding, {});  // stays loaded meanwhile
  const std::size_t dot = definition.source.rfind('.');
  if (dot == std::string::npos || dot == 0) return true;
  const std::string libraryName = definition.source.substr(0, dot);
  const std::string name = definition.source.substr(dot + 1);
  if (!CheckFunctionSourceName(name)) return true;
  // Only the program's and the user's folders are searched; a path would reach past them.
  if (!platform::IsPlainFileName(libraryName)) {
    return Fail(host, fmt::format("cannot load function {}: the library {} is not a plain name",
                                  definition.name, libraryName));
  }

  LibraryBinding binding;
  try {
    binding.library = LoadLibraryFromHost(host, MapGroupLibraryName(libraryName));
  } catch (const platform::LibraryError& error) {
    return Fail(host, fmt::format("cannot load function {}: {}", definition.name, error.what()));
  }
  FindEntry(binding, name, definition);
  if (!binding.HasEntry()) {
    return Fail(host, fmt::format("the library {} has no function {}", libraryName, name));
  }
  const bool hasDerivatives = binding.func != nullptr && QueryDerivatives(host, *binding.func);
  definition.analyticDerivatives = hasDerivatives ? Keyword::On : Keyword::Off;
  definition.binding = std::move(binding);
  return true;
}

}  // namespace kavolt::fit
