#include "controls/image_items.h"

#include <algorithm>

#include "controls/column_offset.h"

namespace kavolt::controls {

PROPCTRLS_DEFINE_CLASS(CImageProperty, COwnerDrawListProperty);
PROPCTRLS_DEFINE_CLASS(CImagePropertyWithColumnOffsets, CImageProperty);
PROPCTRLS_DEFINE_CLASS(CFillPatternProperty, CImageProperty);
// The record names the owner-drawn list as the base, whatever the font list is built on.
PROPCTRLS_DEFINE_CLASS(CFontListProperty, COwnerDrawListProperty);

const char CFillPatternProperty::ms_cszPatternDensities[] = "None|Dense|Medium|Sparse";

namespace {

constexpr int kIconSize = 16;
constexpr double kFillPatternHeightFactor = 1.6;
// Pictures sit a little above the image area, so that the strips' margins do not show.
constexpr int kPictureRaise = 2;

enum FontTypePicture { kTrueTypePicture = 0, kBlankPicture = 1, kPrinterPicture = 2 };
constexpr std::uint32_t kFontTypeMask = 0xFFFF;

}  // namespace

CImageProperty::CImageProperty(std::uint32_t nodeId, unsigned bitmapId, int imageWidth,
                               const char* items, int iconFlag)
    : COwnerDrawListProperty(nodeId),
      bitmapId_(bitmapId),
      imageWidth_(imageWidth),
      iconFlag_(iconFlag) {
  if (items != nullptr && items[0] != '\0') InitStrList(items);
}

int CImageProperty::TextToImageGap(std::uint32_t, int) const { return 0; }
int CImageProperty::MaxImageWidth(const Rect&) const { return imageWidth_; }

int CImageProperty::LoadImages(int* count) {
  if (images_.IsLoaded()) return 0;
  images_ = ImageList::Load(bitmapId_, imageWidth_);
  const int pictures = images_.Count();
  if (count != nullptr) *count = pictures;
  if (static_cast<int>(GetSize()) < pictures) OnAddTextContents(static_cast<unsigned>(pictures));
  return 1;
}

void CImageProperty::OnAddTextContents(unsigned count) {
  while (GetSize() < count) AddItem("");
}

bool CImageProperty::GetImageIndex(int& image, int index) const {
  image = index < 0 ? GetIndex() : index;
  return true;
}

std::unique_ptr<COwnerCombo> CImageProperty::CreateCellEditor(const Rect& cell,
                                                              ParentWindow& parent,
                                                              std::uint32_t id,
                                                              const char* faceName, int pointSize) {
  LoadImages(nullptr);
  auto editor = std::make_unique<CImageCombo>(this, &images_);
  if (!editor->Create(parent, cell, id)) {
    ReleaseImages();
    return nullptr;
  }
  OnCreateCellEditor(cell, parent, *editor, faceName, pointSize);
  return editor;
}

void CImageProperty::DrawImageInCell(CellCanvas& canvas, const Rect& area, int index,
                                     std::uint32_t state) {
  const int loaded = LoadImages(nullptr);
  const int gap = ImageToBorderGap(state, index);
  const Point at{area.left - gap, area.top - kPictureRaise};
  const int height = std::min(images_.ImageHeight(), gap + area.Height());
  int image = 0;
  // Only values that name a picture of the strip are drawn; the others leave their place empty.
  if (GetImageIndex(image, index) && image >= 0 && image < images_.Count()) {
    if (iconFlag_ < 1) {
      canvas.DrawImage(images_, image, at, images_.imageWidth, height);
    } else {
      canvas.DrawImage(images_, image, at, kIconSize, kIconSize);
    }
  }
  if (loaded != 0) ReleaseImages();
}

CImagePropertyWithColumnOffsets::CImagePropertyWithColumnOffsets(std::uint32_t nodeId,
                                                                 unsigned bitmapId, int imageWidth,
                                                                 const char* items, int iconFlag)
    : CImageProperty(nodeId, bitmapId, imageWidth, items, iconFlag),
      leading_(static_cast<int>(GetSize())) {
  SetNoTranslate(1);
  std::string text;
  for (int offset = 0; offset < kColumnOffsetCount; ++offset) {
    FormatColumnOffset(text, offset);
    AddItem(text.c_str());
  }
}

bool CImagePropertyWithColumnOffsets::SetValue(std::int32_t value) {
  return CImageProperty::SetIndex(value);
}

std::int32_t CImagePropertyWithColumnOffsets::GetValue() const {
  return CImageProperty::GetIndex();
}

bool CImagePropertyWithColumnOffsets::SetIndex(int index) {
  if (index < 0) return false;
  if (index >= leading_) return SetValue(index - leading_ + kColumnOffsetBase);
  return CImageProperty::SetIndex(index);
}

int CImagePropertyWithColumnOffsets::GetIndex() const {
  const int raw = CImageProperty::GetIndex();
  if (raw >= kColumnOffsetBase && raw < kColumnOffsetBase + kColumnOffsetCount) {
    return leading_ + raw - kColumnOffsetBase;
  }
  return raw;
}

bool CImagePropertyWithColumnOffsets::GetItem(std::string& text, int index) const {
  return CImageProperty::GetItem(text, index < 0 ? GetIndex() : index);
}

CFillPatternProperty::CFillPatternProperty(std::uint32_t nodeId, unsigned bitmapId, int imageWidth)
    : CImageProperty(nodeId, bitmapId, imageWidth, ms_cszPatternDensities, 0) {}

double CFillPatternProperty::GetCellHeightFactor() const { return kFillPatternHeightFactor; }

void CFillPatternProperty::OnAddTextContents(unsigned count) {
  // The density names repeat for each further hatch kind: Dense, Medium, Sparse, Dense, ...
  const unsigned present = GetSize();
  if (present < 2) {
    CImageProperty::OnAddTextContents(count);
    return;
  }
  std::string text;
  for (unsigned source = 1; GetSize() < count; source = source + 1 < present ? source + 1 : 1) {
    GetItem(text, static_cast<int>(source));
    Items().push_back(text);
  }
}

void CFillPatternProperty::DrawImageInCell(CellCanvas& canvas, const Rect& area, int index,
                                           std::uint32_t state) {
  const Rect moved{area.left + 2, area.top + 1, area.right + 2, area.bottom + 1};
  CImageProperty::DrawImageInCell(canvas, moved, index, state);
  Rect frame{area.left, area.top - 1, area.right, area.bottom - 1};
  if ((state & kCellInGrid) != 0) {
    frame.left -= 3;
    frame.right -= 2;
  } else {
    frame.bottom -= 1;
  }
  canvas.FrameRect(frame);
}

CFontListProperty::CFontListProperty(std::uint32_t nodeId, int autoEntries)
    : CImageProperty(nodeId, kFontTypeIcons, kIconSize, nullptr, 0), fonts_(autoEntries) {
  SetNoTranslate(1);
  std::string name;
  for (int i = 0; i < fonts_.GetEntryCount(); ++i) {
    if (fonts_.GetEntryName(i, name) >= 0) AddItem(name.c_str());
  }
}

std::uint32_t CFontListProperty::GetViewFlt() const { return kViewFontLists; }

std::int32_t CFontListProperty::GetValue() const {
  return static_cast<std::int32_t>(fonts_.GetEntryID(GetIndex()));
}

bool CFontListProperty::SetValue(std::int32_t id) {
  const int entry = fonts_.FindEntryByID(static_cast<std::uint32_t>(id));
  if (entry < 0) return false;
  return SetIndex(entry);
}

bool CFontListProperty::GetImageIndex(int& image, int index) const {
  const int type = fonts_.GetEntryType(index < 0 ? GetIndex() : index);
  switch (static_cast<std::uint32_t>(type) & kFontTypeMask) {
    case kTrueTypeFont:
      image = kTrueTypePicture;
      break;
    case kDeviceFont:
      image = kPrinterPicture;
      break;
    default:
      image = kBlankPicture;
      break;
  }
  return true;
}

}  // namespace kavolt::controls
