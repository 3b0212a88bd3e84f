// The nu framework: the script objects of the file and statistics libraries, built of properties
// and methods that parse their own arguments, linked statically into each library so that each
// has its own state. It may include abi, platform and coreutil. This header holds NuDLL, the one
// script object of a library of the framework.
#pragma once

#include <string_view>
#include <vector>

#include "abi/script_object.h"
#include "framework/nu/nu_method.h"

namespace kavolt::nu {

// The one script object of a library. The derived class declares its tables, which are searched and
// listed before those of this class, and its export NUDLL hands every call to Dispatch.
class NuDLL : public Nuobj {
 public:
  NuDLL(const NuDLL&) = delete;
  NuDLL& operator=(const NuDLL&) = delete;

  // See abi::ScriptObjectEntry.
  abi::Outcome Dispatch(abi::Word context, const char* methodName, const char* name, void* value,
                        abi::HostCallback callback, std::int32_t code) noexcept;

  // Clears ERROR and resets the declared members. An override then sets its own defaults.
  virtual void SetDefaults();

  NuInt error;    // ERROR
  NuInt warnMsg;  // WARNMSG
  NuString msg;   // MSG

 protected:
  NuDLL();

  // Tables declared later, by a class further derived, come first.
  void DeclareMembers(NuMemberTable properties, NuMemberTable methods);
  const NuMemberTable& Properties() const { return levels_.front().properties; }
  const NuMemberTable& Methods() const { return levels_.front().methods; }

  // Each of these tries the declared tables, then the ones common to all objects.
  virtual abi::Outcome Access(std::string_view name, NuAccess access);
  virtual abi::Outcome Run(std::string_view methodName, std::string_view arguments, double& result);
  virtual abi::Outcome AccessSub(std::string_view methodName, std::string_view name,
                                 NuAccess access);
  virtual void ListAll();

  // Asked about a name that a table lacks. `methodName` is empty unless it is the unknown one.
  virtual abi::Outcome UnknownMember(std::string_view methodName, std::string_view name,
                                     NuAccess access);

  abi::Outcome AccessMember(std::string_view name, NuAccess access, const NuMemberTable& table,
                            NuMethod* notify = nullptr);
  abi::Outcome RunMethod(NuMethod& method, std::string_view arguments, double& result);
  NuMethod* FindMethod(std::string_view name) const;
  static void ListMembers(const NuMemberTable& table, std::string_view prefix = {});
  static void ResetMembers(const NuMemberTable& table);

  bool IsQuiet() const { return status_ != abi::StatusWord::Normal; }

 private:
  struct Tables {
    NuMemberTable properties;
    NuMemberTable methods;
  };

  abi::Outcome Serve(abi::Action action, const char* methodName, std::string_view name,
                     void* value);
  abi::Outcome Conclude(abi::Outcome outcome);

  NuListErr listErr_;
  NuLastErrId lastErrId_;
  std::vector<Tables> levels_;  // The last is that of this class.
  abi::StatusWord status_ = abi::StatusWord::Normal;
};

}  // namespace kavolt::nu
