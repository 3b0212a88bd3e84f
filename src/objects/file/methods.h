// The bodies of the methods, by the file that holds them.
#pragma once

#include "objects/file/nu_file_io.h"

namespace kavolt::file {

// file_methods.cpp
void Open(Call& call);
void Close(Call& call);
void CloseAll(Call& call);
void SwitchMode(Call& call);
void Exists(Call& call);
void Remove(Call& call);
void Size(Call& call);

// position_methods.cpp
void GetPos(Call& call);
void SetPos(Call& call);
void Rewind(Call& call);
void ToEnd(Call& call);
void Jump(Call& call);
void JumpChunk(Call& call);

// binary_methods.cpp; a scalar without a width takes it from the nBytes argument or NBYTES.
void ReadScalar(Call& call, NumberKind kind, std::optional<int> width = std::nullopt);
void WriteScalar(Call& call, NumberKind kind, std::optional<int> width = std::nullopt);
void ARead(Call& call);
void AWrite(Call& call);
void ReadRowBin(Call& call);
void ReadRecord(Call& call);
void WriteRecord(Call& call);

// token_methods.cpp
void ReadRow(Call& call);
void LineRow(Call& call);
void TRead(Call& call);
void LRead(Call& call);
void ReadToken(Call& call);
void ReadArray(Call& call);
void Ascii(Call& call);

// text_methods.cpp
void ListSep(Call& call);
void CRead(Call& call);
void TWrite(Call& call);
void LWrite(Call& call);

// One file each.
void WksBlock(Call& call);
void Mathematica(Call& call);
void SigmaDos(Call& call);
void SigmaWin(Call& call);
void Wav(Call& call);

// help_methods.cpp
void Syntax(Call& call);
void AltSpell(Call& call);
void ListAll(Call& call);

}  // namespace kavolt::file
