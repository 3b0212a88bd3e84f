// List items whose entries are pictures of a bitmap strip, with a text beside each.
#pragma once

#include "controls/font_list.h"
#include "controls/image_list.h"
#include "controls/owner_draw.h"

namespace kavolt::controls {

class PROPCTRLS_API CImageProperty : public COwnerDrawListProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  // Without an items text the list starts empty and gets a blank text per picture.
  CImageProperty(std::uint32_t nodeId, unsigned bitmapId, int imageWidth, const char* items,
                 int iconFlag);

  int TextToImageGap(std::uint32_t state, int index) const override;
  std::unique_ptr<COwnerCombo> CreateCellEditor(const Rect& cell, ParentWindow& parent,
                                                std::uint32_t id, const char* faceName,
                                                int pointSize) override;

  virtual void OnAddTextContents(unsigned count);
  virtual bool GetImageIndex(int& image, int index) const;

  const ImageList& Images() const { return images_; }

 protected:
  int MaxImageWidth(const Rect& rect) const override;
  void DrawImageInCell(CellCanvas& canvas, const Rect& area, int index,
                       std::uint32_t state) override;
  // 1 when it loaded the pictures, which the caller then gives back; 0 when they were loaded.
  int LoadImages(int* count);
  void ReleaseImages() { images_ = {}; }

 private:
  unsigned bitmapId_;
  int imageWidth_;
  int iconFlag_;
  ImageList images_;
};

// The pictures, then 25 column-offset entries whose values are 100 + offset.
class PROPCTRLS_API CImagePropertyWithColumnOffsets : public CImageProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CImagePropertyWithColumnOffsets(std::uint32_t nodeId, unsigned bitmapId, int imageWidth,
                                  const char* items, int iconFlag);
  using CImageProperty::GetValue;
  using CImageProperty::SetValue;

  // The raw index: an entry before the offsets, or 100 + offset.
  bool SetValue(std::int32_t value) override;
  std::int32_t GetValue() const override;
  bool SetIndex(int index) override;
  int GetIndex() const override;
  bool GetItem(std::string& text, int index) const override;

 private:
  int leading_;
};

class PROPCTRLS_API CFillPatternProperty : public CImageProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static const char ms_cszPatternDensities[];

  CFillPatternProperty(std::uint32_t nodeId, unsigned bitmapId, int imageWidth);

  double GetCellHeightFactor() const override;
  void OnAddTextContents(unsigned count) override;

 protected:
  void DrawImageInCell(CellCanvas& canvas, const Rect& area, int index,
                       std::uint32_t state) override;
};

// The fonts of the shared font list; the value is a font id, 0 for an "Auto" entry.
class PROPCTRLS_API CFontListProperty : public CImageProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static constexpr unsigned kFontTypeIcons = 15000;

  CFontListProperty(std::uint32_t nodeId, int autoEntries);
  using CImageProperty::GetValue;
  using CImageProperty::SetValue;

  std::uint32_t GetViewFlt() const override;
  std::int32_t GetValue() const override;
  bool SetValue(std::int32_t id) override;
  bool GetImageIndex(int& image, int index) const override;

 private:
  CFontManager fonts_;
};

}  // namespace kavolt::controls
