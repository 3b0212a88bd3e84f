// Any bytes as the patcher program's own file: no pack, or a pack whose texts and translation list
// are read as the program reads them.

#include "patch/forms/pack.h"

#include <cstdlib>

#include "fuzz_target.h"
#include "patch/forms/patcher_forms.h"
#include "quiet_reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::patch;
  const auto pack = ReadPack({data, size});
  kavolt::fuzz::QuietReporter reporter;
  const auto patcher = presenters::LoadPatcher(pack, reporter);
  if (patcher.has_value() != pack.has_value()) std::abort();
  if (!patcher) return 0;
  kavolt::fuzz::Accepted();
  if (pack->list.size() > size) std::abort();
  MakerText(patcher->author);
  patcher->list.Translate(patcher->list.Sources(), pack->targetName);
  return 0;
}
