#include "every_kind.h"

#include "controls/array_items.h"
#include "controls/color_items.h"
#include "controls/font_list.h"
#include "controls/image_items.h"
#include "controls/list_items.h"
#include "controls/range_items.h"
#include "controls/text_items.h"

namespace kavolt::examples {

using namespace controls;

void AddEveryKindOfItem(core::ui::PropertyGrid& grid) {
  GetPropctrlsFontList()->GetFonts(nullptr, false);
  grid.AddRow("Appearance", new CBranchProperty(1, 0));
  auto* text = new CTextProperty(2);
  text->SetValue("Sample text");
  grid.AddRow("Text", text);
  auto* masked = new CMaskedTextProperty(3);
  masked->SetValue("A-12");
  grid.AddRow("Masked text", masked);
  auto* composite = new CCompositeProperty(4);
  composite->SetValue("x; y; z");
  grid.AddRow("Composite", composite);
  auto* flag = new CBoolProperty(5, "Visible");
  flag->SetValue(std::int32_t{1});
  grid.AddRow("Flag", flag);
  auto* integer = new CIntProperty(6, 0);
  integer->SetValue(std::int32_t{-7});
  grid.AddRow("Integer", integer);
  auto* icon = new CIconProperty(7);
  icon->SetValue(std::int32_t{3});
  grid.AddRow("Icon", icon);
  auto* dropInt = new CDropDownIntProperty(8, nullptr, 0);
  dropInt->SetValue(std::int32_t{12});
  grid.AddRow("Drop-down integer", dropInt);
  auto* fontSize = new CDropDownFontSizes(9);
  fontSize->SetValue(std::int32_t{10});
  grid.AddRow("Font size", fontSize);
  auto* number = new CDoubleProperty(10);
  number->SetValue(3.25);
  grid.AddRow("Number", number);
  grid.AddRow("Missing number", new CDoubleProperty(11));
  auto* dropDouble = new CDropDownDoubleProperty(12, "|0.5|1|2");
  dropDouble->SetValue(1.0);
  grid.AddRow("Drop-down number", dropDouble);
  auto* thickness = new CDropDownLineThickness(13);
  thickness->SetValue(1.5);
  grid.AddRow("Line thickness", thickness);
  auto* sizes = new CDropDownSizesWithColumnOffsets(14);
  sizes->SetValue("Col(offset 2)");
  grid.AddRow("Size", sizes);
  auto* range = new CRangeProperty(15, 1, 100);
  range->SetKCValue("005 - 050");
  grid.AddRow("Rows", range);
  auto* rangeEx = new CRangePropertyEx(16, "[1:100]Points");
  rangeEx->SetValue("[1*:100]");
  grid.AddRow("Range", rangeEx);
  auto* list = new CStrListProperty(17, "Linear|Logarithmic|Reciprocal");
  list->SetIndex(1);
  grid.AddRow("Scale", list);
  auto* indexed = new CStrIndexedListProperty(18, nullptr);
  indexed->AddItem("First");
  indexed->AddItem("Second");
  grid.AddRow("Indexed", indexed);
  auto* character = new CStrCharacterListProperty(19, nullptr);
  character->SetIndex(32);
  grid.AddRow("Character", character);
  auto* color = new CColorProperty(20);
  color->SetIndex(1);
  grid.AddRow("Colour", color);
  auto* advanced = new CAdvancedColorProperty(21, 1 | 2 | 8);
  advanced->SetValue(0x1FF8000);
  grid.AddRow("Advanced colour", advanced);
  auto* colorCtrl = new CColorCtrlProperty(22, 0xFF);
  colorCtrl->SetValue(0x20000300);
  grid.AddRow("Colour menu", colorCtrl);
  auto* symbols = new CImageProperty(23, 414, 16, "Square|Circle|Up|Down|Diamond", 0);
  symbols->SetIndex(1);
  grid.AddRow("Symbol", symbols);
  auto* withOffsets =
      new CImagePropertyWithColumnOffsets(24, 660, 32, "Plain|Arrow|Open arrow|Barbed", 0);
  withOffsets->SetIndex(1);
  grid.AddRow("Line end", withOffsets);
  auto* pattern = new CFillPatternProperty(25, 13173, 32);
  pattern->SetIndex(5);
  grid.AddRow("Fill pattern", pattern);
  auto* fonts = new CFontListProperty(26, 1);
  fonts->SetIndex(2);
  grid.AddRow("Font", fonts);
  grid.AddRow("Line end offset",
              new CImagePropertyWithColumnOffsets(37, 660, 32, "Plain|Arrow", 0));
  static_cast<CListProperty*>(grid.Item(grid.RowCount() - 1))->SetIndex(4);
  auto* ints = new CIntArrayProperty(27);
  ints->SetValue(std::vector<std::int32_t>{1, 2});
  grid.AddRow("Integers", ints);
  auto* doubles = new CDoubleArrayProperty(28);
  grid.AddRow("Doubles", doubles);
  auto* images = new CImageArrayProperty(29, 414, 16, nullptr);
  images->SetValue(std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7});
  grid.AddRow("Symbols", images);
  auto* colors = new CColorArrayProperty(30);
  colors->SetValue(std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  grid.AddRow("Colours", colors);
  auto* characters = new CCharacterArrayProperty(31);
  characters->SetValue(std::vector<std::int32_t>{32, 33, 34});
  grid.AddRow("Characters", characters);
  grid.AddRow("Not in place", new CNonEditInPlaceProperty(32));
  grid.AddRow("Ticks", new CImageProperty(33, 403, 32, "In|Out|Across|None", 0));
  grid.AddRow("Connector", new CImageProperty(34, 25004, 32, "Straight|Elbow|Corner", 0));
  grid.AddRow("Interior", new CImageProperty(35, 415, 16, nullptr, 0));
  grid.AddRow("Line style", new CImageProperty(36, 401, 32, "Solid|Dash|Dot", 0));
}

}  // namespace kavolt::examples
