// The editor's tests name the shared silent host as their own.
#pragma once

#include "support/silent_host.h"

namespace kavolt::editor::test {

using kavolt::test::SilentHost;

}  // namespace kavolt::editor::test
