#include "core/script/known_objects.h"

#include "core/script/link_commands.h"
#include "core/script/plugin_object.h"
#include "core/script/run_object.h"
#include "core/script/type_object.h"
#include "core/script/wks_object.h"

namespace kavolt::core {
namespace {

using Protocol = PluginObject::Protocol;

struct Plugin {
  std::string_view name;
  std::string_view library;
  Protocol protocol;
};

constexpr Plugin kPlugins[] = {
    {"file", "fileobj", Protocol::Nudll},    //
    {"stat", "statobj", Protocol::Nudll},    //
    {"db", "dbobj", Protocol::Nudll},        //
    {"zave", "curvefit", Protocol::Fitter},  //
    {"cfstream", "cfstream", Protocol::Nubo}, {"editor", "codeedit", Protocol::Editor},
};

template <class Object>
std::unique_ptr<ScriptObject> Create(Core& core) {
  return std::make_unique<Object>(core);
}

struct OwnObject {
  std::string_view name;
  std::unique_ptr<ScriptObject> (*create)(Core&);
};

constexpr OwnObject kOwnObjects[] = {
    {"ed", CreateEditorObject},      //
    {"integ", CreateIntegObject},    //
    {"run", Create<RunObject>},      //
    {"system", CreateSystemObject},  //
    {"type", Create<TypeObject>},    //
    {"wks", Create<WksObject>},
};

}  // namespace

std::unique_ptr<ScriptObject> CreateKnownObject(Core& core, std::string_view name) {
  for (const Plugin& plugin : kPlugins) {
    if (!platform::EqualsNoCase(plugin.name, name)) continue;
    return std::make_unique<PluginObject>(core, plugin.library, plugin.protocol);
  }
  for (const OwnObject& object : kOwnObjects) {
    if (platform::EqualsNoCase(object.name, name)) return object.create(core);
  }
  return nullptr;
}

}  // namespace kavolt::core
