// The plain properties, which also serve as the arguments of methods.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "abi/missing.h"
#include "framework/nu/nu_script.h"
#include "platform/integers.h"

namespace kavolt::nu {

class NuProperty : public NuScript {
 public:
  // A script asks for an optional result by assigning this to it.
  static constexpr double kMarkerValue = 1234;

  // Takes the text of an argument. False if it is of no use.
  bool SetFromText(std::string_view text) { return isSet_ = Parse(text); }

  // Whether the argument was given in this call. If not, it keeps its earlier value.
  bool IsSet() const { return isSet_; }
  void ClearSetFlag() { isSet_ = false; }

  virtual double GetNumber() const { return kMissingValue; }
  bool IsMarkerValue() const { return GetNumber() == kMarkerValue; }

 private:
  virtual bool Parse(std::string_view text) = 0;

  bool isSet_ = false;
};

class NuNumeric : public NuProperty {
 public:
  Kind GetKind() const override { return Kind::Number; }
  void Reset() override { SetValue(0); }

 private:
  // The host evaluates the text as an expression.
  bool Parse(std::string_view text) override {
    const auto value = Host().Evaluate(text);
    return value && SetValue(*value);
  }
};

class NuInt : public NuNumeric {
 public:
  std::int32_t Value() const { return value_; }

  bool SetValue(double value) override {
    value_ = platform::SaturateTo<std::int32_t>(value);
    return true;
  }

  std::optional<double> GetValue() const override { return value_; }
  double GetNumber() const override { return value_; }

 private:
  std::int32_t value_ = 0;
};

class NuReal : public NuNumeric {
 public:
  double Value() const { return value_; }

  bool SetValue(double value) override {
    value_ = value;
    return true;
  }

  std::optional<double> GetValue() const override { return value_; }
  double GetNumber() const override { return value_; }

 private:
  double value_ = 0;
};

class NuBool : public NuNumeric {
 public:
  bool Value() const { return flag_; }
  void SetFlag(bool flag) { flag_ = flag; }

  bool SetValue(double value) override {
    SetFlag(value < 0 || value > 0);  // NaN is false.
    return true;
  }

  std::optional<double> GetValue() const override { return flag_; }

 private:
  bool flag_ = false;
};

class NuString : public NuProperty {
 public:
  const std::string& Text() const { return text_; }
  bool IsEmpty() const { return text_.empty(); }

  // True once a text, even an empty one, has been assigned.
  bool HasText() const { return hasText_; }

  Kind GetKind() const override { return Kind::Text; }

  bool SetText(std::string_view text) override {
    text_ = text;
    hasText_ = true;
    return true;
  }

  std::optional<std::string> GetText() const override { return text_; }

  void Reset() override {
    text_.clear();
    hasText_ = false;
  }

 private:
  bool Parse(std::string_view text) override { return SetText(text); }

  std::string text_;
  bool hasText_ = false;
};

using NuWksName = NuString;
using NuDataSetName = NuString;
using NuMatrixName = NuString;

}  // namespace kavolt::nu
