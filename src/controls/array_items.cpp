#include "controls/array_items.h"

#include <algorithm>
#include <cstring>

#include "controls/color_value.h"
#include "controls/image_list.h"
#include "controls/list_items.h"
#include "framework/nubo/storage/element_values.h"
#include "framework/nubo/storage/xml_wrapper.h"

namespace kavolt::controls {

PROPCTRLS_DEFINE_CLASS(CBaseArrayProperty, CNonEditInPlaceProperty);
PROPCTRLS_DEFINE_CLASS(CIntArrayProperty, CBaseArrayProperty);
PROPCTRLS_DEFINE_CLASS(CDoubleArrayProperty, CBaseArrayProperty);
PROPCTRLS_DEFINE_CLASS(CImageArrayProperty, CIntArrayProperty);
PROPCTRLS_DEFINE_CLASS(CColorArrayProperty, CIntArrayProperty);
PROPCTRLS_DEFINE_CLASS(CCharacterArrayProperty, CIntArrayProperty);

namespace {

constexpr std::size_t kValueBytes = sizeof(std::int32_t);
constexpr double kMinimumStep = 1.0;

// The values as consecutive little-endian words.
std::vector<std::uint8_t> ToBytes(const std::vector<std::int32_t>& values) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(values.size() * kValueBytes);
  for (const std::int32_t value : values) {
    const auto word = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < kValueBytes; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    }
  }
  return bytes;
}

std::vector<std::int32_t> FromBytes(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::int32_t> values(bytes.size() / kValueBytes);
  for (std::size_t v = 0; v < values.size(); ++v) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < kValueBytes; ++i) {
      word |= static_cast<std::uint32_t>(bytes[v * kValueBytes + i]) << (8 * i);
    }
    values[v] = static_cast<std::int32_t>(word);
  }
  return values;
}

}  // namespace

bool CIntArrayProperty::SetValue(const std::vector<std::int32_t>& values) {
  values_ = values;
  return true;
}

bool CIntArrayProperty::GetValue(std::vector<std::int32_t>& values) const {
  values = values_;
  return true;
}

bool CIntArrayProperty::GetValue(std::string& text) const {
  nubo::KCXmlWrapperBase storage;
  if (!storage.CreateEmpty(0)) return false;
  if (!nubo::storage::WriteBytes(storage.Node(), ToBytes(values_))) return false;
  return storage.GetXmlText(text);
}

bool CIntArrayProperty::SetValue(const char* text) {
  if (text == nullptr) return false;
  nubo::KCXmlWrapperBase storage;
  if (!storage.CreateEmpty(0) || !storage.SetXmlText(text)) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = storage.Node().ReadBinary();
  if (!bytes || bytes->size() % kValueBytes != 0) return false;
  values_ = FromBytes(*bytes);
  return true;
}

bool CDoubleArrayProperty::SetValue(const std::vector<double>& values) {
  values_ = values;
  return true;
}

bool CDoubleArrayProperty::GetValue(std::vector<double>& values) const {
  values = values_;
  return true;
}

int CImageArrayProperty::DrawCell(CellCanvas& canvas, const Rect* cell, int index,
                                  std::uint32_t state) {
  const ImageList images = ImageList::Load(bitmapId_, imageWidth_);
  Rect area;
  GetOwnerDrawRect(area, cell, state, index);
  canvas.PushClip(area);
  int x = 0;
  for (const std::int32_t value : Values()) {
    if (x >= area.Width()) break;
    // Only values from 0 to the last picture are drawn; the others leave their place empty.
    if (value >= 0 && value < images.Count()) {
      canvas.DrawImage(images, value, {area.left + x, area.top}, imageWidth_, images.ImageHeight());
    }
    x += imageWidth_;
  }
  canvas.PopClip();
  return 1;
}

int CColorArrayProperty::DrawCell(CellCanvas& canvas, const Rect* cell, int index,
                                  std::uint32_t state) {
  Rect area;
  GetOwnerDrawRect(area, cell, state, index);
  const std::vector<std::int32_t>& values = Values();
  const double step = values.empty()
                          ? kMinimumStep
                          : std::max(kMinimumStep, double(area.Width()) / double(values.size()));
  const ColorRamp ramp{static_cast<int>(values.size()), values.data(), step};
  DrawColorSample(canvas, kIncrementBit, 0, area, &ramp);
  return 1;
}

int CCharacterArrayProperty::DrawCell(CellCanvas& canvas, const Rect* cell, int index,
                                      std::uint32_t state) {
  Rect area;
  GetOwnerDrawRect(area, cell, state, index);
  std::string text;
  for (const std::int32_t value : Values()) {
    text += CStrCharacterListProperty::CharacterText((value & 0xFF) +
                                                     CStrCharacterListProperty::kFirstCode);
  }
  canvas.TextOut({area.left, area.top}, text, false);
  return 1;
}

}  // namespace kavolt::controls
