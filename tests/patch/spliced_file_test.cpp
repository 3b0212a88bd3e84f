#include "patch/spliced_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "patch/byte_sink.h"
#include "platform/byte_reader.h"

namespace kavolt::patch {
namespace {

// Fields written over a file of several pieces, at their edges and across them, read back and
// written out as the same fields written over the whole text.
TEST(SplicedFile, GivesTheBytesOfTheWholeWithItsFieldsWrittenOver) {
  const std::string head = "0123456789abcdef";
  const std::string tail = "ghijklmnopqrstuvwxyz";
  SplicedFile spliced;
  spliced.AppendView(head);
  spliced.Append("ABC");
  spliced.AppendView("");
  spliced.AppendView(tail);
  std::string whole = head + "ABC" + tail;
  ASSERT_EQ(spliced.Size(), whole.size());

  std::mt19937 random(7);
  for (const std::size_t offset : {0, 14, 15, 16, 17, 18, 2, 4, 35}) {
    const std::uint32_t value = random();
    spliced.Poke32(offset, value);
    Poke32(whole, offset, value);
  }
  for (std::size_t offset = 0; offset + 4 <= whole.size(); ++offset) {
    EXPECT_EQ(spliced.Peek32(offset), Peek32(whole, offset)) << offset;
  }
  EXPECT_EQ(spliced.Text(), whole);
  EXPECT_THROW(spliced.Peek32(whole.size() - 3), platform::MalformedData);
  EXPECT_THROW(spliced.Poke32(whole.size() - 3, 0), std::out_of_range);
}

}  // namespace
}  // namespace kavolt::patch
