#include "core/script/object_table.h"
#include "core/script/plugin_object.h"
#include "core/script/script_error.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

class NuboObject : public test::SessionTest {
 protected:
  NuboObject() {
    core.Objects().Add("o", std::make_unique<core::PluginObject>(
                                core, "nubosample", core::PluginObject::Protocol::Nubo));
  }
};

TEST_F(NuboObject, ListsItsMembersAndSubObjects) {
  EXPECT_EQ(Run("o.row = 3.9; o.item1.size = -2.5; o.one.keep( a , f(1,2) ); o.="),
            "NUBOVersion = 6.1034\nTITLE$ = \"\"\nRAW = 2\nROW=--\nSQUARE1 = 0\nSQUARE2 = 1\n"
            "ONE.\n  SIZE = 7\n  LAST1$ = a\n  LAST2$ = f(1,2)\n  KEEP()\n"
            "ITEM1.\n  SIZE = -2\n  LAST1$ = --\n  KEEP()\nNONE. <Empty Array>\n");
}

TEST_F(NuboObject, ServesAndRefusesAccesses) {
  EXPECT_EQ(Run("type $(o.row) $(o.square4) $(size(o.item)) $(o.size) $(o.nuboversion$)"),
            "1 9 1 7 6.1034\n");
  for (const char* refused : {"o.raw = 1", "o.row = 0", "o.title = 1", "x = o.square", "x = o.raw1",
                              "x = o.item", "x = o.item2.size", "o.one.last1$ = a", "o.keep()"}) {
    EXPECT_NE(ErrorOf(refused), "") << refused;
  }
  EXPECT_THROW(core.Objects().SetCount("o.one.last", 3), core::ScriptError);
}

TEST_F(NuboObject, AQuietCallOnlyTellsHowFarItCame) {
  const struct {
    int code;
    const char* path;
    const char* name;
    int answer, status;
  } cases[] = {
      {17, nullptr, "row", 1, 1},  {17, "item1", "size", 1, 2},   {18, "nobody", "size", 2, 1},
      {18, nullptr, "raw1", 2, 0}, {2051, nullptr, "item", 1, 0}, {1, "one.keep", "a", 1, 2},
  };
  auto* entry = core.Plugin("nubosample").Find<abi::ScriptObjectEntry>("NuboEntry");
  for (const auto& each : cases) {
    double value = 5;
    std::int32_t status = 99;
    const auto answer = entry(0, each.path, each.name, &value, nullptr, each.code | 0x8000);
    entry(0, nullptr, "", &status, nullptr, 30);
    EXPECT_EQ(std::tuple(int(answer), status, value), std::tuple(each.answer, each.status, 5.0))
        << each.name;
  }
  EXPECT_EQ(Run("type $(o.raw) $(o.item1.size) $(size(o.one.last))"), "0 7 0\n");
}

}  // namespace
}  // namespace kavolt
