// The export of the library: the module, made on the first call with the windows' services, serves
// every call, and ends when the library is unloaded.

#include "abi/export.h"
#include "objects/db/db_module.h"
#include "objects/db/ui/query_dialog.h"

namespace kavolt::db {

KAVOLT_EXPORT abi::Outcome NUDLL(abi::Word context, const char* method, const char* name,
                                 void* value, abi::HostCallback callback, std::int32_t code) {
  DbModule* module = nullptr;
  try {
    static DbModule made(ui::MakeQueryWindows());
    module = &made;
  } catch (...) {  // the module is made again on the next call; nothing may reach the core
    return abi::Outcome::Refused;
  }
  return module->Object().Dispatch(context, method, name, value, callback, code);
}

}  // namespace kavolt::db
