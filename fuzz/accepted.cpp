#include "fuzz_target.h"

namespace kavolt::fuzz {
namespace {

bool accepted = false;

}  // namespace

void Accepted() { accepted = true; }

bool TakeAccepted() {
  const bool was = accepted;
  accepted = false;
  return was;
}

}  // namespace kavolt::fuzz
