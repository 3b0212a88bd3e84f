// A string list of 1,000,000 texts against the standard library's sort of the same texts.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "comparison.h"
#include "core/values/value_loader.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

namespace type = nubo::type;
using benchmark::State;

constexpr int kCount = 1'000'000;

nubo::TextList Texts() {
  std::mt19937 engine(1);
  nubo::TextList texts(kCount);
  for (std::string& text : texts) {
    text.resize(4 + engine() % 12);
    for (char& c : text) c = static_cast<char>('a' + engine() % 26);
  }
  return texts;
}

void ListSort(State& state) {
  test::Session session;
  core::ValueLibrary values(session.core);
  const nubo::TextList texts = Texts();
  const core::Value list = values.Create(type::kStringArray);
  for (auto _ : state) {
    list->SetFromTextList(texts);
    list.CallInto(nullptr, "Sort", {1, 0, 0});
  }
}

void PlainSort(State& state) {
  const nubo::TextList texts = Texts();
  nubo::TextList sorted;
  for (auto _ : state) {
    sorted = texts;
    std::ranges::stable_sort(sorted);
    benchmark::DoNotOptimize(sorted.data());
  }
}

const Comparison kSort("string list Sort, 1M texts", ListSort, "std::stable_sort", PlainSort, 1.5);

}  // namespace
}  // namespace kavolt::bench
