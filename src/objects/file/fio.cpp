#include "objects/file/fio.h"

#include "coreutil/tokens.h"
#include "objects/file/method_table.h"

namespace kavolt::file {

FIO::FIO() {
  DeclareMembers(PropertyTable(), CreateMethods());
  SetDefaults();
}

// NEWACTIONS comes first, so that it is off when the properties that it guards are reset to 0.
nu::NuMemberTable FIO::PropertyTable() {
  return {
      {&errors.newActions, "NEWACTIONS"},
      {&errors.newActions, "NEWACTION"},
      {&errors.newActions, "NEW"},
      {&fileName, "FILENAME"},
      {&fileName, "NAME"},
      {&wksName, "WKSNAME"},
      {&wksName, "WORKSHEETNAME"},
      {&mode, "MODE"},
      {&mode, "OPENMODE"},
      {&hFile, "HFILE"},
      {&nBytes, "NBYTES"},
      {&nBytes, "NBYTE"},
      {&byteOrder, "BYTEORDER"},
      {&isSigned, "SIGNED"},
      {&skip, "SKIP"},
      {&nLineMode, "NLINEMODE"},
      {&nLineMode, "NLINESMODE"},
      {&listSep, "LISTSEP"},
      {&errors.error, "ERROR"},
      {&errors.sysErr, "SYSERR"},
  };
}

nu::NuMemberTable FIO::CreateMethods() {
  nu::NuMemberTable table = {{&reset_, "RESET"}};
  for (const MethodDefinition& definition : MethodTable()) {
    methods_.push_back(CreateMethod(*this, definition));
    for (std::string_view keyword : coreutil::SplitWords(definition.keywords)) {
      table.push_back({methods_.back().get(), keyword});
    }
  }
  return table;
}

void FIO::SetDefaults() {
  NuDLL::SetDefaults();
  hFile.ResetToNone();
  nBytes.SetValue(1);
  listSep.SetValue(kDefaultSeparator);
  ascii.nTokens.SetValue(1);
  ascii.nLines.SetValue(1);
}

}  // namespace kavolt::file

KAVOLT_EXPORT kavolt::abi::Outcome NUDLL(kavolt::abi::Word context, const char* methodName,
                                         const char* name, void* value,
                                         kavolt::abi::HostCallback callback, std::int32_t code) {
  static kavolt::file::FIO object;
  return object.Dispatch(context, methodName, name, value, callback, code);
}
