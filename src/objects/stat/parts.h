// Long datasets are read in parts of a fixed size, shared out to several threads (see
// platform/parts.h): a part's work calls nothing and only reads the points.
#pragma once

#include "platform/parts.h"

namespace kavolt::stat {

// A megabyte of points, long enough that handing it to another thread costs little beside it.
inline constexpr int kPart = 1 << 16;

inline int PartCount(int count) { return platform::PartCount(count, kPart); }

// Calls work(part, first, count) for every part of `count` points, on several threads where
// there are several parts, and returns once all are done.
template <class Work>
void ForEachPart(int count, const Work& work) {
  platform::ForEachPart(count, kPart, work);
}

}  // namespace kavolt::stat
