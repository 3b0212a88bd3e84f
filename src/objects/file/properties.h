// The kinds of property that the file object adds to the framework's.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/nu/nu_property.h"
#include "objects/file/errors.h"
#include "objects/file/open_files.h"

namespace kavolt::file {

// NEWACTIONS, ERROR and SYSERR.
struct ErrorState {
  bool IsNew() const { return newActions.Value() != 0; }
  std::int32_t Number(Code code) const { return IsNew() ? code.newNumber : code.oldNumber; }

  // Sets ERROR, although the method goes on.
  void Warn(Code code) { error.SetValue(Number(code)); }

  // Sets ERROR and SYSERR, and has the user told.
  void Report(const Failure& failure);

  nu::NuInt newActions;
  nu::NuInt error;
  nu::NuInt sysErr;
};

// An integer that only NEWACTIONS makes refuse bad values, so whoever uses it checks it again.
class NuChecked : public nu::NuInt {
 public:
  explicit NuChecked(ErrorState& errors) : errors_(errors) {}

  bool SetValue(double value) final;

  // A Failure unless the value is allowed.
  virtual void Check(std::int32_t value) const = 0;

  // The value, which must be allowed, as a T.
  template <class T = std::int32_t>
  T Checked() const {
    Check(Value());
    return static_cast<T>(Value());
  }

 private:
  ErrorState& errors_;
};

// From 0 to an upper bound.
class NuBounded : public NuChecked {
 public:
  NuBounded(ErrorState& errors, std::string_view name, std::int32_t upper)
      : NuChecked(errors), name_(name), upper_(upper) {}

  void Check(std::int32_t value) const override;

 private:
  std::string_view name_;
  std::int32_t upper_;
};

class NuDiscrete : public NuChecked {
 public:
  NuDiscrete(ErrorState& errors, std::string_view name, std::vector<std::int32_t> allowed)
      : NuChecked(errors), name_(name), allowed_(std::move(allowed)) {}

  void Check(std::int32_t value) const override;

 private:
  std::string_view name_;
  std::vector<std::int32_t> allowed_;
};

// The number of the current file.
class NuHFILE : public NuChecked {
 public:
  NuHFILE(ErrorState& errors, OpenFiles& files) : NuChecked(errors), files_(files) {}

  void Check(std::int32_t value) const override { files_.Find(value); }

  FIO_File& Current() const;
  void Select(const FIO_File& file) { NuInt::SetValue(file.number); }
  void ResetToNone() { NuInt::SetValue(kNone); }

 private:
  static constexpr std::int32_t kNone = -1;

  OpenFiles& files_;
};

}  // namespace kavolt::file
