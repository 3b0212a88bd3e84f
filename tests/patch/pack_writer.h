// Appends a translation pack to a program, as the tool that makes patchers does; for the tests.
#pragma once

#include <string>

#include "patch/forms/pack.h"

namespace kavolt::patch::test {

// The pack's bytes with its size behind them; texts are given in UTF-8 and stored in the
// listing's code page, the list as it stands.
std::string PackBytes(const TranslationPack& pack);

// A sample pack whose list translates the main PE fixture.
TranslationPack SamplePack();

}  // namespace kavolt::patch::test
