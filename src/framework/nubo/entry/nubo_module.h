// The module object behind a library's NuboEntry export.
#pragma once

#include <memory>
#include <string_view>

#include "abi/script_object.h"
#include "framework/nubo/entry/object_base.h"

namespace kavolt::nubo {

// What stands behind a library's export NuboEntry: one object, made on the first call.
class NuboModule {
 public:
  using Factory = std::unique_ptr<CNUBOObjBase> (*)();

  explicit NuboModule(Factory create) : create_(create) {}

  // See abi::ScriptObjectEntry.
  abi::Outcome Dispatch(abi::Word context, const char* path, const char* text, void* value,
                        abi::HostCallback callback, std::int32_t code) noexcept;

 private:
  struct Call;

  bool Serve(std::int32_t code, const coreutil::HostLink& host, const char* path,
             std::string_view text, void* value);
  bool List(Call& call);
  bool Access(Call& call, std::string_view name);
  bool CountObjects(Call& call, std::string_view name);
  bool RunMethod(Call& call, std::string_view arguments);

  Factory create_;
  std::unique_ptr<CNUBOObjBase> object_;

  // -1 after a normal call. After a quiet one, how far along the path and name the lookup came.
  std::int32_t status_ = static_cast<std::int32_t>(abi::StatusWord::Normal);
};

}  // namespace kavolt::nubo
