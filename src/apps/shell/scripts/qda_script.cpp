#include "apps/shell/scripts/qda_script.h"

namespace kavolt::shell {
namespace {

// Counts and codes are read unsigned; the file object gets its byte order, sign and list
// separator back on every way out, also when the file ends early. Texts and names are in the code
// page of the Windows that wrote the file.
constexpr char kScript[] =
    R"(// Imports a QDA data file into the active worksheet: run.section(qdaread, Main). The file is
// asked for, or named before with "getfile -s FILE". ImportResult then is 0 when the file was
// read, 1 when none was picked, 2 when it could not be opened and 3 when it is damaged.

[Main]
run.section(appfile, Init)
run.section(appfile, Open, Kaleidagraph Any)
if (FileCancel != 0) { ImportResult = 1 } else { run.section(, Import) }

[Import]
qdasep = file.listsep
qdasigned = file.signed
file.byteorder = 2
file.listsep = 0
file.signed = 0
qdaopen = 0
if (file.exists(%P%N) != 0) { try { file.open(%P%N, 0); qdaopen = 1 } }
if (qdaopen == 0) { type -b $QDARead.CannotOpen; ImportResult = 2 } else {
  ImportResult = 3
  try run.section(, Read)
  if (qdaopen == 1) { file.close() }
  if (ImportResult == 3) { type -b $QDARead.Damaged }
}
doc -uw
file.byteorder = 0
file.listsep = $(qdasep)
file.signed = $(qdasigned)
del -v qda*

// Nothing goes into the worksheet unless the file holds all that its header promises.
[Read]
qdav = file.read(2)
qdac = file.read(2)
if (qdac <= 511) { run.section(, Check) }
if (qdaneed > 0 && qdaneed <= file.size()) { run.section(, Fill) }

[Check]
qdaneed = 0
if (qdav > 8) { type -b $QDARead.NewVersion }
qdaknown = 0
try { qdatmp = qdav7; qdaknown = 1 }
if (qdav == 7 && qdaknown == 0) { type -b $QDARead.Untested }
file.setpos(512)
for (qdai = 1; qdai <= qdac; qdai += 1) { qdan$(qdai) = file.read(2) }
for (qdai = 1; qdai <= qdac; qdai += 1) { qdat$(qdai) = file.read(2) }
qdasize = 512 + 44 * qdac
qdadate = 8
if (qdav < 8) { qdadate = 4 }
for (qdai = 1; qdai <= qdac; qdai += 1) {
  qdan = qdan$(qdai)
  qdat = qdat$(qdai)
  if (qdat < 0 || qdat > 4) { break }
  if (qdat == 0 || qdat == 4) { qdasize += 6 * qdan + 136 }
  if (qdat == 1) { qdasize += 27 * qdan + 136 }
  if (qdat == 2) { qdasize += (qdadate + 2) * qdan + 136 }
  if (qdat == 3) { qdasize += 10 * qdan + 136 }
}
qdaneed = qdasize

[Fill]
file.setpos(512)
wks.ncols = qdac
run.section(, Rows)
run.section(, Types)
file.jump(40 * qdac)
run.section(, Data)
ImportResult = 0

[Rows]
for (qdai = 1; qdai <= qdac; qdai += 1) {
  qdan = file.read(2)
  wks.col$(qdai).endrow = qdan
  %K = $(wks.col$(qdai).name$)
  %H_%K[1] = qdan
}

[Types]
for (qdai = 1; qdai <= qdac; qdai += 1) {
  qdat = file.read(2)
  qdaf = 7
  %L = ?
  if (qdat == 0) { qdaf = 1; %L = F }
  if (qdat == 1) { qdaf = 2; %L = T }
  if (qdat == 2) { qdaf = 4; %L = C }
  if (qdat == 3) { qdaf = 1; %L = D }
  if (qdat == 4) { qdaf = 1; %L = L }
  wks.col$(qdai).format = qdaf
  wks.col$(qdai).label$ = %L
}
wks.labels()

[Data]
for (qdai = 1; qdai <= qdac; qdai += 1) {
  qdan = wks.col$(qdai).endrow
  %K = $(wks.col$(qdai).name$)
  if (qdan == 0) { %H_%K[1] = 0/0 }
  qdat = qdat$(qdai)
  wks.col$(qdai).label$ = ""
  if (qdat < 0 || qdat > 4) { file.close(); qdaopen = 0; type -b $QDARead.UnknownData; break }
  if (qdat == 1) { run.section(, Texts) } else { run.section(, Numbers) }
  run.section(, Extra)
  run.section(, Name)
}

[Numbers]
qdakind = 1
file.nbytes = 4
if (qdat == 3) { file.nbytes = 8 }
if (qdat == 2) { file.nbytes = qdadate }
if (qdat == 4) { qdakind = 0; file.signed = 1 }
if (qdan > 0) { file.aread(%H_%K, 1, qdan, qdakind) }
file.signed = 0
if (qdat == 2) { run.section(, Dates) }
file.jump(2 * qdan)

// Days from 31 December 1899, or seconds from 1 January 1904, to Julian day numbers.
[Dates]
for (qdar = 1; qdar <= qdan; qdar += 1) {
  if (qdav < 8) { %H_%K[qdar] = %H_%K[qdar] + 2415018 }
  if (qdav >= 8) { %H_%K[qdar] = %H_%K[qdar] / 86400 + 2416480 }
}

[Texts]
file.jump(6 * qdan)
for (qdar = 1; qdar <= qdan; qdar += 1) {
  qdap = file.getpos()
  %T = ""
  file.readtoken(T, 1)
  codepage 1252 T
  %H_%K[qdar]$ = %T
  file.setpos(qdap + 21)
}

// Width, four formats and digits (not used), a spare byte, a flag and the flag bits.
[Extra]
wks.col$(qdai).width = file.read(1)
file.jump(6)
qdab = file.read(1)
if (wks.col$(qdai).format == 4) {
  if (int(qdab / 4) - 2 * int(qdab / 8) == 1) {
    wks.col$(qdai).format = 3
    wks.col$(qdai).subformat = 4
  } else { wks.col$(qdai).subformat = 2 }
}

[Name]
qdap = file.getpos()
%T = ""
file.readtoken(T, 1)
codepage 1252 T
wks.col$(qdai).label$ = %T
file.setpos(qdap + 128)
)";

}  // namespace

std::string_view QdaImportScript() { return kScript; }

}  // namespace kavolt::shell
