// NuMethod, the base of the methods of nu script objects.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "framework/nu/nu_property.h"

namespace kavolt::nu {

class NuDLL;

// A method of a script object. A derived class holds its arguments and sub-members as fields, and
// declares them in its constructor.
class NuMethod : public NuScript {
 public:
  NuMethod() = default;
  NuMethod(const NuMethod&) = delete;
  NuMethod& operator=(const NuMethod&) = delete;

  Kind GetKind() const override { return Kind::Method; }
  void Reset() override { ResetArguments(); }

  // Empties the error log, and hands the comma-separated pieces to the declared arguments. If this
  // fails, neither Run nor AfterRun is called.
  virtual bool ParseArguments(std::string_view text, NuDLL& owner);

  // True for success. `result` comes in as -1.
  virtual bool Run(double& result, NuDLL& owner) = 0;

  // Called after Run, however that ended.
  virtual void AfterRun(NuDLL& owner);

  // Called round each access to a sub-member that wants it.
  virtual void OnMemberAccess(NuAccessKind, bool /*before*/) {}

  // The properties that scripts reach as method.member.
  const NuMemberTable& GetSubMemberTable() const { return subMembers_; }

 protected:
  void DeclareArguments(std::vector<NuProperty*> arguments) { arguments_ = std::move(arguments); }
  void DeclareSubMembers(const NuMemberTable& members);  // Adds to those declared before.

  // Sets the defaults of the sub-members, after they have been reset.
  virtual void ResetArguments() {}

  // Unless this is true, arguments lose their case and blanks outside quotes.
  virtual bool KeepRawArguments() const { return false; }

 private:
  std::vector<NuProperty*> arguments_;
  NuMemberTable subMembers_;
};

// RESET: restores the owner's defaults.
class NuReset : public NuMethod {
 public:
  bool Run(double& result, NuDLL& owner) override;
};

// LISTERR: prints the error log, newest first, and leaves it as it is.
class NuListErr : public NuMethod {
 public:
  bool ParseArguments(std::string_view, NuDLL&) override { return true; }
  bool Run(double& result, NuDLL& owner) override;
  void AfterRun(NuDLL&) override {}
};

// LASTERRID: the last error number.
class NuLastErrId : public NuMethod {
 public:
  bool Run(double& result, NuDLL& owner) override;
};

}  // namespace kavolt::nu
