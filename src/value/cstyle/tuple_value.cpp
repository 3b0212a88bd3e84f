#include "value/cstyle/tuple_value.h"

#include "value/cstyle/components.h"

namespace kavolt::value {
namespace {

template <class T>
constexpr MethodEntry kPairEntries[] = {ComponentProperty<T, &T::x>("x"),
                                        ComponentProperty<T, &T::y>("y")};

template <class T>
constexpr MemberTable kPairTable{kPairEntries<T>};

constexpr MethodEntry kTripleEntries[] = {ComponentProperty<DoubleTriple, &DoubleTriple::z>("z")};
constexpr MemberTable kTripleTable{kTripleEntries, &kPairTable<DoubleTriple>};

void ReadComponent(const CCallFrame& frame, int i, std::int32_t& component) {
  component = frame.TryArgInt(i).value_or(component);
}

void ReadComponent(const CCallFrame& frame, int i, double& component) {
  component = frame.TryArgDouble(i).value_or(component);
}

}  // namespace

template <TupleElement T>
void CTupleValue<T>::ConstructFromFrame(const CCallFrame& frame) {
  constexpr bool kIsTriple = std::same_as<T, DoubleTriple>;
  T tuple = this->Load(0);
  if (frame.GetArgCount() == 1 && frame.GetArgType(0) == this->GetTypeCode()) {
    frame.GetArg(0).GetTuple(&tuple);
  } else if (frame.GetArgCount() == (kIsTriple ? 3 : 2)) {
    ReadComponent(frame, 0, tuple.x);
    ReadComponent(frame, 1, tuple.y);
    if constexpr (kIsTriple) ReadComponent(frame, 2, tuple.z);
  }
  this->Store(0, tuple);
}

template <TupleElement T>
const MemberTable* CTupleValue<T>::Members() const {
  return std::same_as<T, DoubleTriple> ? &kTripleTable : &kPairTable<T>;
}

template <TupleElement T>
bool CTupleValue<T>::GetTuple(ElementOut out) const {
  return std::holds_alternative<T*>(out) && !Failed(this->ReadElement(out, {}));
}

template <TupleElement T>
bool CTupleValue<T>::SetTuple(const Element& value) {
  return std::holds_alternative<T>(value) && !Failed(this->WriteElement(value, {}));
}

template <TupleElement T>
void* CTupleValue<T>::GetTypedPtr(TypeCode code, const Subscript* at) {
  void* address = nullptr;
  if (code == this->GetTypeCode()) this->LockElement(address, 0, at != nullptr ? *at : Subscript());
  return address;
}

template class CTupleValue<IntPair>;
template class CTupleValue<DoublePair>;
template class CTupleValue<DoubleTriple>;

}  // namespace kavolt::value
