// The texts that property items take from scripts and stored settings: integer arrays as storage
// documents, range texts and specifications, typed numbers and column offsets.

#include <cstdlib>
#include <string>

#include "controls/array_items.h"
#include "controls/font_list.h"
#include "controls/range_items.h"
#include "controls/text_items.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::controls;
  const std::string text(kavolt::platform::AsText({data, size}));

  // A text that an array takes reads back as the same values.
  CIntArrayProperty array(1);
  if (array.SetValue(text.c_str())) {
    kavolt::fuzz::Accepted();
    std::vector<std::int32_t> values;
    array.GetValue(values);
    std::string stored;
    CIntArrayProperty copy(2);
    if (!array.GetValue(stored) || !copy.SetValue(stored.c_str())) std::abort();
    std::vector<std::int32_t> again;
    copy.GetValue(again);
    if (again != values) std::abort();
  }

  CRangePropertyEx range(3, text.c_str());
  range.SetValue(text.c_str());
  std::string shown;
  range.GetDisplayValue(shown);
  CRangeProperty pair(4, text.c_str());
  pair.ValidateEdit(text);
  // A pair that is taken keeps the order of its ends.
  if (pair.SetKCValue(text.c_str()) && pair.GetValue() >= pair.GetSecond()) std::abort();

  CDropDownSizesWithColumnOffsets sizes(5);
  sizes.SetValue(text.c_str());
  sizes.GetValue(shown);
  CIntProperty integer(6, 1);
  integer.ValidateEdit(text);
  MakeFontId(text);
  return 0;
}
