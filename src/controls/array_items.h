// Items that hold a whole array in one row, drawn as a compact picture of their contents. The
// integer arrays travel as the XML text of a storage document.
#pragma once

#include <vector>

#include "controls/property.h"

namespace kavolt::controls {

class PROPCTRLS_API CBaseArrayProperty : public CNonEditInPlaceProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CBaseArrayProperty(std::uint32_t nodeId) : CNonEditInPlaceProperty(nodeId) {}
};

class PROPCTRLS_API CIntArrayProperty : public CBaseArrayProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CIntArrayProperty(std::uint32_t nodeId) : CBaseArrayProperty(nodeId) {}
  using CBaseArrayProperty::GetValue;
  using CBaseArrayProperty::SetValue;

  bool SetValue(const std::vector<std::int32_t>& values) override;
  bool GetValue(std::vector<std::int32_t>& values) const override;
  bool GetValue(std::string& text) const override;
  // An empty typed value gives an empty array; a byte count that no whole number of values
  // fills is refused and changes nothing.
  bool SetValue(const char* text) override;

 protected:
  const std::vector<std::int32_t>& Values() const { return values_; }

 private:
  std::vector<std::int32_t> values_;
};

class PROPCTRLS_API CDoubleArrayProperty : public CBaseArrayProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CDoubleArrayProperty(std::uint32_t nodeId) : CBaseArrayProperty(nodeId) {}
  using CBaseArrayProperty::GetValue;
  using CBaseArrayProperty::SetValue;

  bool SetValue(const std::vector<double>& values) override;
  bool GetValue(std::vector<double>& values) const override;

 private:
  std::vector<double> values_;
};

class PROPCTRLS_API CImageArrayProperty : public CIntArrayProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CImageArrayProperty(std::uint32_t nodeId, unsigned bitmapId, int imageWidth, const char* items)
      : CIntArrayProperty(nodeId), bitmapId_(bitmapId), imageWidth_(imageWidth), items_(items) {}

  int DrawCell(CellCanvas& canvas, const Rect* cell, int index, std::uint32_t state) override;

 private:
  unsigned bitmapId_;
  int imageWidth_;
  [[maybe_unused]] const char* items_;
};

class PROPCTRLS_API CColorArrayProperty : public CIntArrayProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CColorArrayProperty(std::uint32_t nodeId) : CIntArrayProperty(nodeId) {}

  int DrawCell(CellCanvas& canvas, const Rect* cell, int index, std::uint32_t state) override;
};

// Each value is a character code minus 33.
class PROPCTRLS_API CCharacterArrayProperty : public CIntArrayProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CCharacterArrayProperty(std::uint32_t nodeId) : CIntArrayProperty(nodeId) {}

  int DrawCell(CellCanvas& canvas, const Rect* cell, int index, std::uint32_t state) override;
};

}  // namespace kavolt::controls
