// The property grid's items and their editors, propctrls, without Qt (its widgets are in ui).
// The one library whose classes are its interface: the core links it and includes its headers,
// and it may include abi, platform, coreutil and framework. This header holds the base of every row
// of a property grid: the grid asks an item for its text, edit type, list,
// row height and drawing, and hands edited values back through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/cell_canvas.h"
#include "controls/runtime_class.h"

namespace kavolt::controls {

class ParentWindow;
class COwnerCombo;

// How the grid edits a row.
enum enEditType : std::int32_t {
  kEditNone = 0,
  kEditFlag = 1,
  kEditText = 2,
  kEditChoice = 3,
  kEditSuggestions = 4,
  kEditByItem = 5,
  kEditIcon = 6,
  kEditNotInPlace = 7,
};

// Bits of the state with which a cell or a list entry is drawn.
enum enCellState : std::uint32_t {
  kCellPlain = 0,
  kCellSelected = 0x0001,
  kCellInGrid = 0x1000,
  kCellInList = 0x2000,
};

enum enEventType : std::int32_t { kEventClick = 1, kEventOther = 2 };

enum enAlignment : std::int32_t { kAlignDefault = 0, kAlignOwnerDrawn = 2 };

// A pair of integer ends; a negative end is automatic.
struct tagRANGE {
  std::int32_t from = 0;
  std::int32_t to = 0;
};

// The view filter bits of the rows.
inline constexpr std::uint32_t kViewBranchKind0 = 0x40000;
inline constexpr std::uint32_t kViewBranchOther = 0x80000;
inline constexpr std::uint32_t kViewColorLists = 0x100000;
inline constexpr std::uint32_t kViewFontLists = 0x200000;
inline constexpr std::uint32_t kViewOthers = 0x400000;

inline constexpr std::uint32_t kNoTranslateBit = 0x10000;

class PROPCTRLS_API CProperty : public CObject {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CProperty(std::uint32_t nodeId) : nodeId_(nodeId) {}
  ~CProperty() override;

  void SetRealLevel(std::int32_t level) { realLevel_ = level; }
  std::int32_t GetRealLevel() const { return realLevel_; }
  void SetDirty(bool dirty) { dirty_ = dirty; }
  bool IsDirty() const { return dirty_; }
  std::uint32_t GetNodeId() const { return nodeId_; }
  void SetStrData(const char* text);
  bool GetStrData(std::string& text) const;
  void SetNoTranslate(int on);
  int IsNoTranslate() const { return (flags_ & kNoTranslateBit) != 0 ? 1 : 0; }
  std::uint32_t Flags() const { return flags_; }

  virtual bool IsType(std::uint32_t type) const;
  virtual bool GetSpecLabel(std::string& label) const;
  virtual bool SetValue(double value);
  virtual bool SetValue(std::int32_t value) = 0;
  virtual bool SetValue(const tagRANGE& range);
  virtual bool SetValue(const std::vector<double>& values);
  virtual bool SetValue(const std::vector<std::int32_t>& values);
  virtual bool SetValue(const char* text);
  virtual bool GetValue(double& value) const;
  virtual std::int32_t GetValue() const = 0;
  virtual bool GetValue(std::vector<double>& values) const;
  virtual bool GetValue(std::vector<std::int32_t>& values) const;
  virtual bool GetValue(std::string& text) const;
  virtual bool GetKCValue(std::string& text) const;
  virtual bool SetKCValue(const char* text);
  virtual bool SetShowLimits(int show);
  virtual bool GetItem(std::string& text, int index) const;
  virtual bool GetDisplayValue(std::string& text) const;
  virtual bool GetKCItem(std::string& text, int index) const;
  virtual bool GetActionRect(Rect& out, const Rect* cell, enEventType event, int* word);
  virtual double GetCellHeightFactor() const;
  virtual enEditType GetEditType(int* word) const = 0;
  virtual enAlignment GetAlignment() const;
  virtual int IsViewFltMatch(std::uint32_t mask) const;
  virtual std::uint32_t GetViewFlt() const;
  virtual int OnSpecialCommand(std::uint32_t command, int* word);
  virtual int ImageToBorderGap(std::uint32_t state, int index) const;
  virtual int DrawCell(CellCanvas& canvas, const Rect* cell, int index, std::uint32_t state);
  // Takes the item over. The current sub-item is deleted unless it is the one given.
  virtual void SetSubProp(CProperty* sub);
  virtual CProperty* GetSubProp(std::int32_t* counter) const;

 protected:
  virtual int GetOwnerDrawRect(Rect& out, const Rect* cell, std::uint32_t state, int index) const;
  virtual int MaxImageWidth(const Rect& rect) const;

 private:
  std::int32_t realLevel_ = -1;
  bool dirty_ = false;
  std::uint32_t nodeId_;
  std::string strData_;
  std::unique_ptr<CProperty> sub_;
  std::uint32_t flags_ = 0;
};

class PROPCTRLS_API CEditableProperty : public CProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CEditableProperty(std::uint32_t nodeId) : CProperty(nodeId) {}

  void SetRowWhenEditStart(std::int32_t row) { editRow_ = row; }
  std::int32_t GetRowWhenEditStart() const { return editRow_; }
  void CancelEdit() { cancelled_ = true; }
  void SetFromMouseDown(bool fromMouse) { fromMouse_ = fromMouse; }

  bool GetItem(std::string& text, int index) const override;
  int ImageToBorderGap(std::uint32_t state, int index) const override;

  virtual int GetEditMask(std::string& mask) const;
  virtual int IsDoubleClickToEdit() const;
  virtual const char* GetComboString();
  virtual int TextToImageGap(std::uint32_t state, int index) const;
  // The editor window, owned by the caller; none when the item has no window of its own.
  virtual std::unique_ptr<COwnerCombo> CreateCellEditor(const Rect& cell, ParentWindow& parent,
                                                        std::uint32_t id, const char* faceName,
                                                        int pointSize);
  virtual bool StartEdit(std::int32_t row);
  virtual bool AfterEdit(const int* value, const char* text);
  virtual bool ValidateEdit(const std::string& text);
  virtual bool DoModal(ParentWindow* parent);
  virtual bool DoEditing(ParentWindow* parent, Point* point);

 protected:
  bool IsEditFromMouseDown() const { return fromMouse_; }
  int GetOwnerDrawRect(Rect& out, const Rect* cell, std::uint32_t state, int index) const override;

 private:
  std::int32_t editRow_ = -1;
  bool cancelled_ = false;
  bool fromMouse_ = false;
  std::string savedText_;
};

class PROPCTRLS_API CBranchProperty : public CProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CBranchProperty(std::uint32_t nodeId, int kind) : CProperty(nodeId), kind_(kind) {}
  using CProperty::GetValue;
  using CProperty::SetValue;

  int GetKind() const { return kind_; }
  bool SetValue(std::int32_t value) override;
  std::int32_t GetValue() const override;
  enEditType GetEditType(int* word) const override;
  std::uint32_t GetViewFlt() const override;
  CProperty* GetSubProp(std::int32_t* counter) const override;

 private:
  int kind_;
};

class PROPCTRLS_API CNonEditInPlaceProperty : public CProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CNonEditInPlaceProperty(std::uint32_t nodeId) : CProperty(nodeId) {}
  using CProperty::GetValue;
  using CProperty::SetValue;

  bool SetValue(std::int32_t value) override;
  std::int32_t GetValue() const override;
  enEditType GetEditType(int* word) const override;
};

}  // namespace kavolt::controls
