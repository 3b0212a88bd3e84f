#include "framework/nu/nu_script.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/integers.h"
#include "platform/text.h"

namespace kavolt::nu {
namespace {

template <class T>
bool Deliver(const std::optional<T>& value, double& out) {
  if (value) out = *value;
  return value.has_value();
}

}  // namespace

std::string Nuobj::ClassName() const {
  const std::unique_ptr<char, void (*)(void*)> full(
      __cxxabiv1::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr), std::free);
  std::string_view name = platform::ViewOf(full.get());
  name = name.substr(0, name.find('<'));
  return std::string(name.substr(name.rfind(':') + 1));
}

bool NuScript::Access(NuAccess access, int index) {
  switch (access.Kind()) {
    case NuAccessKind::AssignNumber:
      return IsIndexed() ? SetElementValue(access.Number(), index) : SetValue(access.Number());
    case NuAccessKind::FetchNumber:
      return Deliver(IsIndexed() ? GetElementValue(index) : GetValue(), access.Number());
    case NuAccessKind::AssignText:
      return IsIndexed() ? SetElementText(access.Text(), index) : SetText(access.Text());
    case NuAccessKind::FetchText: {
      const auto text = IsIndexed() ? GetElementText(index) : GetText();
      return text && platform::CopyToTextBuffer(*text, access.Text());
    }
    case NuAccessKind::AssignCount:
      return SetSize(platform::SaturateTo<int>(access.Number()));
    case NuAccessKind::FetchCount:
      return Deliver(GetSize(), access.Number());
  }
  return false;
}

}  // namespace kavolt::nu
