#include <string>

#include "comparison.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

constexpr std::size_t kStreamSize = 64 << 20;

// A compound file whose stream in a sub-storage ends in the pattern, so that all of it is searched
// before it is copied.
void MakeFile() {
  std::filesystem::create_directories("in/Sub");
  test::WriteFile("in/Sub/contents", std::string(kStreamSize, 'x') + "end");
  test::RunCommand("cd in && gsf createole ../big.ole Sub 2>&1");
}

void Extract(benchmark::State& state) {
  test::Session session;
  MakeFile();
  session.Run(
      "cfstream.inputfilename$ = big.ole; cfstream.outputpath$ = .; cfstream.pattern$ = end;"
      "cfstream.outputbasefilename$ = s; cfstream.outputfileext$ = bin");
  for (auto _ : state) {
    if (session.Number("cfstream.extractstreams(contents)") != 1) state.SkipWithError("no stream");
  }
}

void Cat(benchmark::State& state) {
  const test::Sandbox sandbox;
  MakeFile();
  for (auto _ : state) test::RunCommand("gsf cat big.ole Sub/contents >s1.bin");
}

const Comparison kExtract("cfstream: extract 64 MB", Extract, "gsf cat", Cat, 1.5);

}  // namespace
}  // namespace kavolt::bench
