#include "framework/nubo/collection.h"

namespace kavolt::nubo {
namespace {

Error CountMethod(KCCollectionBase& self, CCallFrame& frame) {
  std::int32_t count = 0;
  Check(self.Count(count));
  return frame.SetReturnInt(count);
}

// No collection has a selection to change, so the call is only checked.
Error SelectMethod(KCCollectionBase& /*self*/, CCallFrame& frame) {
  frame.ExpectArgs(2);
  frame.GetArgHandle(0);
  frame.GetArgHandle(1);
  return Error::None;
}

constexpr MethodEntry kEntries[] = {
    Method<&KCCollectionBase::Item>("Item"),
    Method<CountMethod>("Count"),
    Method<SelectMethod>("Select"),
};

}  // namespace

constinit const MemberTable KCCollectionBase::kMembers{kEntries, &KavoltCObject::kMembers};

}  // namespace kavolt::nubo
