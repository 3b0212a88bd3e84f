// A first look at a compound file's directory, before the library that reads the file sees it.
#pragma once

namespace kavolt::cfstream {

// The library walks the tree of directory entries by recursion, so that a crafted file of a few
// megabytes can exhaust the stack. This walks it with bounded memory and without recursion, and
// throws platform::MalformedData for a file in which a path of links is longer than
// kMaxLinkPath, an entry is reached twice, a name is too long, or the directory cannot be read.
// The file is read through `descriptor` at given offsets, so that its position is kept.
void CheckDirectory(int descriptor);

inline constexpr int kMaxLinkPath = 1000;

}  // namespace kavolt::cfstream
