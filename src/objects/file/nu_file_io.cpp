#include "objects/file/nu_file_io.h"

#include <fmt/core.h>

#include <algorithm>
#include <new>

#include "coreutil/tokens.h"

namespace kavolt::file {
namespace {

// False if `work` fails, and then the script can find out why.
template <class Work>
bool Succeeds(ErrorState& errors, Work work) {
  try {
    work();
    return true;
  } catch (const Failure& failure) {
    errors.Report(failure);
  } catch (const std::bad_alloc&) {
    errors.Report({kOutOfMemory, "out of memory"});
  }
  return false;
}

}  // namespace

NuFileIO::NuFileIO(FIO& fio, const MethodDefinition& definition)
    : fio_(fio), definition_(definition) {
  std::vector<nu::NuProperty*> declared;
  for (std::string_view name : coreutil::SplitWords(definition.arguments)) {
    if (name.ends_with('$')) {
      arguments_.push_back({name, std::make_unique<nu::NuString>()});
    } else {
      arguments_.push_back({name, std::make_unique<nu::NuReal>()});
    }
    declared.push_back(arguments_.back().property.get());
  }
  DeclareArguments(std::move(declared));
  if (definition.subMembers != nullptr) DeclareSubMembers(definition.subMembers(fio));
}

const nu::NuProperty* NuFileIO::Argument(std::string_view name) const {
  const auto found = std::ranges::find(arguments_, name, &NamedArgument::name);
  return found == arguments_.end() ? nullptr : found->property.get();
}

bool NuFileIO::ParseArguments(std::string_view text, nu::NuDLL& owner) {
  if (!NuMethod::ParseArguments(text, owner)) return false;
  ErrorState& errors = fio_.errors;
  errors.error.Reset();
  // Under the old numbering, SYSERR outlives a call that finds no file to work on.
  if (errors.IsNew()) errors.sysErr.Reset();
  const nu::NuProperty* hFile = Argument("hFile");
  if (hFile != nullptr && !Succeeds(errors, [&] { ChooseFile(*hFile); })) return false;
  errors.sysErr.Reset();
  return true;
}

void NuFileIO::ChooseFile(const nu::NuProperty& hFile) {
  if (hFile.IsSet()) {
    fio_.hFile.Select(fio_.files.Find(platform::SaturateTo<std::int32_t>(hFile.GetNumber())));
  } else {
    WithOldNumber(kOldNoCurrentFile, [&] { fio_.hFile.Current(); });
  }
}

bool NuFileIO::Run(double& result, nu::NuDLL&) {
  result = kMissingValue;
  Call call(fio_, *this, result);
  if (!Succeeds(fio_.errors, [&] { definition_.body(call); })) return false;
  if (call.HasOverflowed() && fio_.errors.error.Value() == 0) fio_.errors.Warn(kNotRepresentable);
  return true;
}

void Call::Require(std::string_view argument, Code ifMissing) const {
  if (Has(argument)) return;
  argument.remove_suffix(argument.ends_with('$'));
  throw Failure(ifMissing, fmt::format("the argument {} is missing", argument));
}

std::string Call::Text(std::string_view argument, Code ifMissing) const {
  Require(argument, ifMissing);
  return LatestText(argument);
}

double Call::Number(std::string_view argument, Code ifMissing) const {
  Require(argument, ifMissing);
  return method_.Argument(argument)->GetNumber();
}

std::int32_t Call::Integer(std::string_view argument, Code ifMissing) const {
  Require(argument, ifMissing);
  return LatestInteger(argument);
}

abi::RowRange Call::Rows() const {
  const std::int32_t start = Integer("start");
  const std::int32_t end = Integer("end");
  const std::int64_t count = std::int64_t{end} - start + 1;
  if (count == 0) return {};
  if (count > 0 && start >= 1) return {start - 1, end};
  throw Failure(kBadRows, fmt::format("there are no rows from {} to {}", start, end));
}

std::int32_t Call::Count(std::string_view argument) {
  if (const std::int32_t count = Integer(argument); count != 0) return count;
  if (!IsNew()) result = 0;
  throw Failure(kZeroCount, fmt::format("{} must not be 0", argument));
}

std::string Call::LatestText(std::string_view argument) const {
  return method_.Argument(argument)->GetText().value_or("");
}

std::int32_t Call::LatestInteger(std::string_view argument) const {
  return platform::SaturateTo<std::int32_t>(method_.Argument(argument)->GetNumber());
}

TextSettings Call::GetTextSettings() const {
  return {fio.nLineMode.Checked<LineMode>(), fio.listSep.Checked<char>(), IsNew()};
}

FIO_TypeConverter& Call::Converter() {
  converter_ = FIO_TypeConverter(fio.byteOrder.Checked<ByteOrder>(), IsNew());
  return converter_;
}

}  // namespace kavolt::file
