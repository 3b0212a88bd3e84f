// What the member table of zave says of each member: its kind, what its index counts, and which
// calls it allows while the fitter computes, so that one table rules every fetch and assignment.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "fit/engine/script/member_call.h"

namespace kavolt::fit {

enum class MemberKind : std::uint8_t { Number = 1, Text, Method };

// What a member asks of a call, and how its result is treated.
enum MemberRule : std::uint16_t {
  kNoFunction = 1 << 0,  // works without a current function
  kReadOnly = 1 << 1,

  // What its index counts.
  kOfParameter = 1 << 2,
  kOfDependent = 1 << 3,
  kOfVariable = 1 << 4,
  kMissingPastEnd = 1 << 5,  // a fetch past the last gives the missing value

  // Its result does not become ERR.
  kDirectFetch = 1 << 6,
  kDirect = 1 << 7,

  // Scripts that the fitter runs while it computes may only fetch. Those that it runs between the
  // steps of an operation may do all that leaves the session and its layout standing.
  kAlwaysSafe = 1 << 8,
  kComputesOnFetch = 1 << 9,
  kRestructures = 1 << 10,
};

struct Member {
  std::string_view name;  // empty for those that only the host can call, by id
  std::int32_t id;
  MemberKind kind;
  FitError (*perform)(const MemberCall&);
  std::uint16_t rules = 0;

  bool Has(MemberRule rule) const { return (rules & rule) != 0; }
};

// The dispatcher makes and releases the fit object itself.
inline constexpr std::int32_t kInitId = 1;
inline constexpr std::int32_t kUninitId = 2;

// These two also give a number when called in an unusual way.
inline constexpr std::int32_t kBeginId = 7;
inline constexpr std::int32_t kVaryId = 2561;

// An id with this bit is that of a row, which scripts count from 1 and the fitter from 0.
inline constexpr std::int32_t kRowFlag = 0x1000;

std::span<const Member> ZaveMembers();

// Null if there is none.
const Member* FindZaveMember(std::string_view name);
const Member* FindZaveMember(std::int32_t id);

}  // namespace kavolt::fit
