// The file object, fileobj: text, binary numbers, records and foreign imports for scripts. It
// may include abi, platform, coreutil and framework/nu, reaches the core only through the host's
// callback, and owns its open files and their numbers. This header holds FIO, the object itself,
// with its properties and settings.
#pragma once

#include <memory>
#include <vector>

#include "framework/nu/nu_dll.h"
#include "objects/file/properties.h"

namespace kavolt::file {

// The sub-properties of ASCII.
struct AsciiSettings {
  // The bits of STOPMODE.
  enum Stop : std::int32_t { kAtCharacter = 1, kAtString = 2, kAfterTokens = 4, kAfterLines = 8 };

  explicit AsciiSettings(ErrorState& errors) : readMode(errors, "READMODE", 1) {}

  bool Stops(Stop condition) const { return (stopMode.Value() & condition) != 0; }

  nu::NuString include;
  nu::NuString exclude;
  NuBounded readMode;
  nu::NuString stopChar;
  nu::NuString stopString;
  nu::NuInt nTokens;
  nu::NuInt nLines;
  nu::NuInt stopMode;
};

// The script object `file`: its properties and its open files. See method_table.cpp for what it
// does.
class FIO : public nu::NuDLL {
 public:
  static constexpr char kDefaultSeparator = ',';

  FIO();

  // Leaves the files open.
  void SetDefaults() final;

  using NuDLL::Methods;
  using NuDLL::Properties;

  ErrorState errors;
  OpenFiles files;
  NuHFILE hFile{errors, files};

  nu::NuString fileName;
  nu::NuString wksName;
  NuBounded mode{errors, "MODE", 2};

  NuDiscrete nBytes{errors, "NBYTES", {1, 2, 3, 4, 8, 10}};
  NuBounded byteOrder{errors, "BYTEORDER", 2};
  NuBounded isSigned{errors, "SIGNED", 1};
  nu::NuInt skip;

  NuBounded nLineMode{errors, "NLINEMODE", 2};
  NuBounded listSep{errors, "LISTSEP", 255};
  AsciiSettings ascii{errors};

 private:
  nu::NuMemberTable PropertyTable();
  nu::NuMemberTable CreateMethods();

  nu::NuReset reset_;
  std::vector<std::unique_ptr<nu::NuMethod>> methods_;
};

}  // namespace kavolt::file
