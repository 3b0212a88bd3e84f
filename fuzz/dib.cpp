// A bitmap file, and what is done with a bitmap once it is read.

#include "apps/shell/dib/dib.h"

#include <sstream>
#include <string>

#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::shell;
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  CKKDIB bitmap;
  if (!bitmap.Read(file)) return 0;
  kavolt::fuzz::Accepted();
  CKKDIBPal palette;
  if (palette.Create(bitmap)) bitmap.RemapToPalette(&palette);
  CKKDIB target;
  bitmap.CopyRect(target, 2, 3, 40, 40, 1, 0, 5);
  std::ostringstream out;
  bitmap.Write(out);
  return 0;
}
