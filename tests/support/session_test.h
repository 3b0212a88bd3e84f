// The base fixture of the tests that need the core.
#pragma once

#include <gmock/gmock.h>

#include "support/session.h"

namespace kavolt::test {

// The base of the fixtures that need the core.
class SessionTest : public testing::Test, public Session {
 protected:
  using Session::Run;
};

}  // namespace kavolt::test
