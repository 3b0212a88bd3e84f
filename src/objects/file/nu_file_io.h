// What all methods of the file object have in common.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/nu/nu_method.h"
#include "objects/file/fio.h"
#include "objects/file/token_reader.h"
#include "objects/file/type_converter.h"

namespace kavolt::file {

class Call;

struct MethodDefinition {
  std::string_view className;  // as the error log shows it
  std::string_view keywords;

  // Their names in order. One that ends in "$" is a text. If there is an "hFile", it or else HFILE
  // must name an open file, which becomes the current one before the body runs.
  std::string_view arguments;

  std::string_view syntax;
  void (*body)(Call&);  // It fails by throwing a Failure.
  bool keepsRawArguments = false;
  nu::NuMemberTable (*subMembers)(FIO&) = nullptr;
};

class NuFileIO : public nu::NuMethod {
 public:
  NuFileIO(FIO& fio, const MethodDefinition& definition);

  std::string ClassName() const override { return std::string(definition_.className); }
  std::string_view Syntax() const { return definition_.syntax; }

  bool ParseArguments(std::string_view text, nu::NuDLL& owner) override;
  bool Run(double& result, nu::NuDLL& owner) override;

  // Null if the method has no such argument.
  const nu::NuProperty* Argument(std::string_view name) const;

 private:
  struct NamedArgument {
    std::string_view name;
    std::unique_ptr<nu::NuProperty> property;
  };

  bool KeepRawArguments() const override { return definition_.keepsRawArguments; }
  void ChooseFile(const nu::NuProperty& hFile);

  FIO& fio_;
  const MethodDefinition& definition_;
  std::vector<NamedArgument> arguments_;
};

// One run of a method, as its body sees it.
class Call {
 public:
  Call(FIO& object, const NuFileIO& method, double& out)
      : fio(object), result(out), method_(method) {}

  bool IsNew() const { return fio.errors.IsNew(); }
  FIO_File& File() const { return fio.hFile.Current(); }

  bool Has(std::string_view argument) const { return method_.Argument(argument)->IsSet(); }

  // An argument that was not given is the error `ifMissing`.
  std::string Text(std::string_view argument, Code ifMissing = kArgumentMissing) const;
  double Number(std::string_view argument, Code ifMissing = kArgumentMissing) const;
  std::int32_t Integer(std::string_view argument, Code ifMissing = kArgumentMissing) const;

  std::int32_t IntegerOr(std::string_view argument, std::int32_t fallback) const {
    return Has(argument) ? Integer(argument) : fallback;
  }

  // The arguments `start` and `end`, which count from 1 and include both. The range may be empty.
  abi::RowRange Rows() const;

  // The argument as a count of things to read, of which 0 is refused.
  std::int32_t Count(std::string_view argument);

  // An argument that was not given keeps the value of an earlier call.
  std::string LatestText(std::string_view argument) const;
  std::int32_t LatestInteger(std::string_view argument) const;

  // These check the properties that they go by.
  bool IsSigned() const { return fio.isSigned.Checked<bool>(); }
  TextSettings GetTextSettings() const;

  // An overflow in it is noted in ERROR when the body has succeeded.
  FIO_TypeConverter& Converter();
  bool HasOverflowed() const { return converter_.HasOverflowed(); }

  FIO& fio;
  double& result;  // the missing value to begin with

 private:
  void Require(std::string_view argument, Code ifMissing) const;

  const NuFileIO& method_;
  FIO_TypeConverter converter_;
};

}  // namespace kavolt::file
