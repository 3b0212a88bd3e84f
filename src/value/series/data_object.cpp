#include "value/series/data_object.h"

namespace kavolt::value {

Error CDataObject::AttachMethod(CCallFrame& frame) {
  if (frame.GetArgType(0) != type::kNamedObject) return AttachByName(frame);
  const auto name = frame.GetArgObject(0).object->GetTextAt(0, -1);
  if (!name) return Error::NoName;
  return OfferReturnInt(frame, AttachByHostName(*name, frame.GetSubscript()[0]));
}

Error CDataObject::AttachByName(CCallFrame& frame) {
  const std::string name = frame.GetArgCount() > 0 ? frame.GetArgText(0) : "";
  const std::int32_t column = frame.GetArgCount() > 1 ? frame.GetArgInt(1) : -1;
  const std::int32_t block = frame.GetSubscript()[0];
  return OfferReturnInt(frame, DetachBlock(block) && AttachByNameOrColumn(name, column, block));
}

Error CDataObject::DetachMethod(CCallFrame& frame) {
  return OfferReturnInt(frame, DetachBlock(frame.GetSubscript()[0]));
}

}  // namespace kavolt::value
