// The member tables of the series, each of which extends the one before it.
#pragma once

#include "value/module.h"

namespace kavolt::value {

extern const MemberTable kSeriesMembers;  // all that a series of tuples has
extern const MemberTable kNumberMembers;
extern const MemberTable kComplexMembers;

}  // namespace kavolt::value
