// The roots of the framework's classes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "abi/script_object.h"
#include "framework/nu/host.h"

namespace kavolt::nu {

class Nuobj {
 public:
  Nuobj() = default;
  Nuobj(const Nuobj&) = default;
  Nuobj& operator=(const Nuobj&) = default;
  virtual ~Nuobj() = default;

  // As the error log shows it: by default the name of the object's own class.
  virtual std::string ClassName() const;

  // Whether an error has been logged since the current method began.
  virtual bool HasFailed() const { return HasLoggedError(); }

  // Logs the code under the class's name. `reason` is for the user.
  template <class Code>
  void LogError(Code code, std::string_view reason) const {
    LogScriptError(static_cast<std::int32_t>(code), ClassName());
    ExplainFailure(static_cast<std::int32_t>(code), reason);
  }
};

enum class NuAccessKind {
  AssignNumber,
  FetchNumber,
  AssignText,
  FetchText,
  AssignCount,
  FetchCount
};

// One access by the host: its kind, and the number, text or buffer that goes with it.
class NuAccess {
 public:
  NuAccess(NuAccessKind kind, void* value) : kind_(kind), value_(value) {}

  NuAccessKind Kind() const { return kind_; }
  bool IsText() const { return Is(NuAccessKind::AssignText, NuAccessKind::FetchText); }
  bool IsCount() const { return Is(NuAccessKind::AssignCount, NuAccessKind::FetchCount); }

  double& Number() const { return *static_cast<double*>(value_); }
  char* Text() const { return static_cast<char*>(value_); }

 private:
  bool Is(NuAccessKind a, NuAccessKind b) const { return kind_ == a || kind_ == b; }

  NuAccessKind kind_;
  void* value_;
};

// A member that scripts can reach. It overrides the operations that it serves; the others refuse.
class NuScript : public Nuobj {
 public:
  enum class Kind { Number, Text, Method };

  virtual Kind GetKind() const = 0;

  // An indexed member is reached as its keyword followed by an element number from 1.
  virtual bool IsIndexed() const { return false; }

  virtual bool SetValue(double) { return false; }
  virtual std::optional<double> GetValue() const { return std::nullopt; }
  virtual bool SetText(std::string_view) { return false; }
  virtual std::optional<std::string> GetText() const { return std::nullopt; }

  // Elements count from 0 here.
  virtual bool SetElementValue(double, int) { return false; }
  virtual std::optional<double> GetElementValue(int) const { return GetValue(); }
  virtual bool SetElementText(std::string_view, int) { return false; }
  virtual std::optional<std::string> GetElementText(int) const { return GetText(); }
  virtual bool SetSize(int) { return false; }
  virtual std::optional<int> GetSize() const { return std::nullopt; }

  // Whether the method that owns this member is told of every access.
  virtual bool WantsAccessNotice() const { return false; }

  virtual void Reset() {}

  // Carries out the access through the operations above; `index` is for indexed members.
  bool Access(NuAccess access, int index = 0);
};

struct NuMemberEntry {
  NuScript* member;
  std::string_view keyword;
};

// Several entries may name one member.
using NuMemberTable = std::vector<NuMemberEntry>;

}  // namespace kavolt::nu
