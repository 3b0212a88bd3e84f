#include "framework/nubo/kavolt_c_object.h"

#include "platform/text.h"

namespace kavolt::nubo {
namespace {

Error ShowMethod(KavoltCObject& self, CCallFrame& frame) {
  self.PrepareShow(frame.GetSubscript());
  return frame.SetReturnInt(self.DoShow(frame.TryArgInt(0).value_or(1)));
}

Error GetStorageMethod(KavoltCObject& self, CCallFrame& frame) {
  CScriptNuboObject* handle = frame.GetReturnObject(type::kStorage);
  if (handle == nullptr) return Error::WrongObject;
  const std::string name = platform::ToUpper(frame.TryArgText(0).value_or(""));
  return handle->SetPointer(self.MakeStorage(name, frame.GetSubscript(), frame.GetArgInt(1) != 0));
}

Error GetStorageNamesMethod(KavoltCObject& self, CCallFrame& frame) {
  if (!self.IsElementValid(frame.GetSubscript())) return frame.SetReturnInt(0);
  const ObjectRef list = frame.GetArgObject(0, type::kStringArray);
  TextList names;
  const bool filled = self.FillStorageNames(names, frame.GetSubscript());
  Check(list.object->SetFromTextList(names));
  return frame.SetReturnInt(filled);
}

constexpr MethodEntry kEntries[] = {
    Method<ShowMethod>("Show"),
    Method<GetStorageMethod>("GetStorage"),
    Method<GetStorageNamesMethod>("GetStorageNames"),
    Method<&KavoltCObject::GetName>("GetName"),
};

}  // namespace

constinit const MemberTable KavoltCObject::kMembers{kEntries};

bool KavoltCObject::FormatText(std::string& text) const {
  text = Name();
  return true;
}

}  // namespace kavolt::nubo
