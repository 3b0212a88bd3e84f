#include "framework/nubo/storage/xml_wrapper.h"

#include <fmt/format.h>

#include <filesystem>

#include "coreutil/text_rules.h"
#include "framework/nubo/storage/element_tree.h"
#include "framework/nubo/storage/element_values.h"
#include "framework/nubo/storage/storage_names.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/variant.h"

namespace kavolt::nubo {
namespace {

using storage::kDeclaration;

// A first ">" before this position cannot end the declaration.
constexpr std::size_t kDeclarationEnd = std::string_view(kDeclaration).size() - 1;

bool FolderExists(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() || coreutil::IsFolder(folder.string());
}

}  // namespace

bool KCXmlWrapperBase::Adopt(const Element& root) {
  if (!root) return false;
  element_ = root;
  return true;
}

bool KCXmlWrapperBase::Load(std::string_view path, std::int32_t expectedTag) {
  if (path.empty() || !Adopt(Element::Load(platform::PathFromText(path)))) return false;
  return expectedTag == 0 ||
         storage::IntAttribute(element_, storage::kDocumentTagAttribute) == expectedTag;
}

bool KCXmlWrapperBase::CreateEmpty(std::int32_t tag) {
  if (!Adopt(Element::Parse(storage::kEmptyDocument))) return false;
  return tag == 0 || storage::SetIntAttribute(element_, storage::kDocumentTagAttribute, tag);
}

bool KCXmlWrapperBase::Save(std::string_view path) const {
  if (path.empty() || !IsValid()) return false;
  const std::filesystem::path target = platform::PathFromText(path);
  return FolderExists(target) && element_.Save(target);
}

bool KCXmlWrapperBase::GetXmlText(std::string& text) const {
  if (!IsValid()) return false;
  text = element_.GetXmlText();
  return true;
}

std::string KCXmlWrapperBase::NormalizeXmlText(std::string_view text) {
  text = platform::TrimLeft(text);
  if (text.empty()) return kDeclaration;
  const std::size_t close = text.find('>');
  if (close != text.npos && close >= kDeclarationEnd && platform::StartsWithNoCase(text, "<?xml")) {
    return std::string(text);
  }
  return kDeclaration + std::string(text);
}

bool KCXmlWrapperBase::SetXmlText(std::string_view text) {
  if (!IsValid()) return false;
  if (element_.IsRoot()) return Adopt(Element::Parse(NormalizeXmlText(text)));
  const Element parsed = Element::Parse(text);
  if (!parsed) return false;
  // An element that was removed or cloned has no place to be replaced in; it is simply renewed.
  const bool attached = element_.GetParent().IsValid();
  return Adopt(attached ? element_.ReplaceByCopy(parsed, true) : element_.Import(parsed, true));
}

Error KCXmlWrapperBase::ResolveValue(const ObjectRef& ref, ObjectRef& out) const {
  if (!IsValid()) return Error::NotAllocated;
  if (ref.object == nullptr) return Error::Failed;
  const Error error = ref.object->CheckArgType(out);
  if (Failed(error)) return error;
  return out.object != nullptr ? Error::None : Error::Refused;
}

Error KCXmlWrapperBase::StoreValue(const ObjectRef& ref) const {
  ObjectRef target;
  const Error error = ResolveValue(ref, target);
  if (Failed(error)) return error;
  const std::optional<std::vector<std::uint8_t>> bytes = element_.ReadBinary();
  if (!bytes) return Error::OperatorNotSupported;
  std::optional<platform::SafeArray> array = platform::SafeArray::FromBytes(*bytes);
  if (!array) return Error::OperatorNotSupported;
  const bool imported =
      !Failed(target.object->ImportRaw(platform::Variant(*std::move(array)), ref.subscript));
  return imported ? Error::None : Error::OperatorNotSupported;
}

bool KCXmlWrapperBase::CopyElementTo(KCXmlWrapperBase& out, bool deep) const {
  return IsValid() && out.Adopt(element_.Clone(deep));
}

bool KCXmlWrapperBase::RemoveElement() { return IsValid() && element_.Remove(); }

Error KCXmlWrapperBase::ClearData() {
  Release();
  return Error::None;
}

Error KCXmlWrapperBase::ResolveNamePath(NamePath& path, PathStep step, bool create) {
  switch (step) {
    case PathStep::Resolve: {
      KCXmlWrapperBase* target = AsTreeNode(path.target);
      if (target == nullptr) return Error::None;
      const Element end = storage::WalkPath(element_, path.names, create, false, true);
      if (!end) return Error::PathNotFound;
      target->SetNode(end);
      return Error::None;
    }
    case PathStep::Finish:
      if (storage::IsMarked(element_, true)) {
        return storage::RemoveMarkedChain(element_) ? Error::None : Error::Refused;
      }
      if (storage::IsMarked(element_, false)) {
        return storage::ClearMarkerChain(element_) ? Error::None : Error::Refused;
      }
      return Error::None;
    default:
      return Error::Refused;
  }
}

std::string KCXmlWrapperBase::ElementLabel(std::int32_t index) const {
  if (index > 0 || !IsValid()) return "[Invalid]";
  const std::string_view tag = element_.GetTagName();
  if (tag.empty()) return "[Valid]";
  return fmt::format("[{}{}]", tag, element_.HasChildElement() ? "..." : "");
}

bool KCXmlWrapperBase::GetDisplayString(std::string& text, std::int32_t index) const {
  text += ElementLabel(index);
  return true;
}

std::string KCXmlWrapperBase::ClearText(std::span<const std::string> names) const {
  const Element end = storage::WalkPath(element_, names, false, false, false);
  return end ? end.Text() : std::string();
}

bool KCXmlWrapperBase::IsElementValid(const Subscript& at) const {
  return at.IsEmpty() && IsValid() && !storage::IsMarked(element_, false);
}

KCXmlWrapperBase* AsTreeNode(CScriptNuboObject* value) {
  if (value == nullptr || !IsTreeTypeCode(value->GetTypeCode())) return nullptr;
  return dynamic_cast<KCXmlWrapperBase*>(value);
}

}  // namespace kavolt::nubo
