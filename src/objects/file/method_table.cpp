#include "objects/file/method_table.h"

#include "objects/file/methods.h"

namespace kavolt::file {
namespace {

using enum NumberKind;

nu::NuMemberTable OpenMembers(FIO& fio) {
  return {{&fio.mode, "MODE"},
          {&fio.fileName, "FILENAME"},
          {&fio.fileName, "NAME"},
          {&fio.wksName, "WKSNAME"},
          {&fio.wksName, "WORKSHEETNAME"}};
}

nu::NuMemberTable AsciiMembers(FIO& fio) {
  AsciiSettings& ascii = fio.ascii;
  return {{&ascii.include, "INCLUDE"},       {&ascii.exclude, "EXCLUDE"},
          {&ascii.readMode, "READMODE"},     {&ascii.stopChar, "STOPCHAR"},
          {&ascii.stopString, "STOPSTRING"}, {&ascii.nTokens, "NTOKENS"},
          {&ascii.nTokens, "TOKENS"},        {&ascii.nLines, "NLINES"},
          {&ascii.nLines, "LINES"},          {&ascii.stopMode, "STOPMODE"}};
}

// It has keywords and a syntax text, but no body.
class NuLDWrite : public NuFileIO {
  using NuFileIO::NuFileIO;

  bool ParseArguments(std::string_view, nu::NuDLL&) override {
    nu::Host().PrintLine("file.LDWrite() is not supported in this version");
    nu::ExplainFailure(0, "not supported; awrite and writerecord write extended numbers");
    return false;
  }
};

constexpr bool kRaw = true;

constexpr char kFileSyntax[] = "([hFile])";
constexpr char kNameSyntax[] = "(filename$)";
constexpr char kImportSyntax[] = "(wksname$[,hFile])";
constexpr char kRealReadSyntax[] = "([hFile])\r\nNote: Affected by .ByteOrder and .Signed!";
constexpr char kRealWriteSyntax[] = "(value[,hFile])\r\nNote: Affected by .ByteOrder and .Signed!";
constexpr char kArraySyntax[] =
    "(dataset$,start,end,binType[,hFile])\r\n"
    "Note: Affected by .nBytes, .ByteOrder, .Signed and .Skip!";
constexpr char kRecordSyntax[] =
    "(wksname$,nRecords,templateString[,hFile])\r\n"
    "Template String:\r\n"
    "\"[-]type [times] | [-]type [times] | skipNumber | ...\"\r\n"
    "  Integral types:\r\n"
    "    by[te]       =  8 bits =  1 byte\r\n"
    "    sh[ort]      = 16 bits =  2 bytes\r\n"
    "    t[byte]      = 24 bits =  3 bytes\r\n"
    "    lo[ng]       = 32 bits =  4 bytes\r\n"
    "    BC[D]        = 80 bits = 10 bytes\r\n"
    "  Floating point types:\r\n"
    "    f[loat]      = 32 bits =  4 bytes\r\n"
    "    d[ouble]     = 64 bits =  8 bytes\r\n"
    "    ld[ouble]    = 80 bits = 10 bytes\r\n"
    "  Special types:\r\n"
    "    [skip]       skipNumber\r\n"
    "Note: Affected by .ByteOrder!";

constexpr MethodDefinition kMethods[] = {
    {"NuListSep", "LISTSEP", "char$",
     "([\"char\"])\r\nNote: Lack of an argument will reset list seperator to \",\".", ListSep},

    {"NuOpen", "OPEN", "filename$ mode", "([filename$][,mode])", Open, kRaw, OpenMembers},
    {"NuClose", "CLOSE", "hFile", kFileSyntax, Close},
    {"NuCloseAll", "CLOSEALL CLOSEALLFILES", "", "()", CloseAll},
    {"NuExists", "EXISTS EXIST", "filename$", kNameSyntax, Exists, kRaw},
    {"NuRemove", "REMOVE DELETE", "filename$", kNameSyntax, Remove, kRaw},
    {"NuSize", "SIZE", "hFile filename$",
     "([[hFile][,filename$]])\r\nNote: only one argument-- hFile OR filename$.", Size, kRaw},

    {"NuGetPos", "GETPOS", "hFile", kFileSyntax, GetPos},
    {"NuSetPos", "SETPOS", "pos hFile", "(pos[,hFile])", SetPos},
    {"NuRewind", "REWIND TOSTART TOBEGIN TOBEGINNING", "hFile", kFileSyntax, Rewind},
    {"NuToEnd", "TOEND FFORWARD FASTFORWARD", "hFile", kFileSyntax, ToEnd},
    {"NuJump", "JUMP", "offset hFile", "(offset[,hFile])", Jump},
    {"NuJumpChunk", "JUMPCHUNK JUMPCHUNKS", "offset nBytes hFile", "(offset[,nBytes][,hFile])",
     JumpChunk},
    {"NuSwitchMode", "SWITCHMODE", "mode hFile", "(mode[,hFile])", SwitchMode},

    {"NuRead", "READ INTEGERREAD INTREAD", "nBytes hFile",
     "([nBytes[,hFile]])\r\nNote: Affected by .ByteOrder and .Signed!",
     [](Call& call) { ReadScalar(call, Integer); }},
    {"NuWrite", "WRITE INTEGERWRITE INTWRITE", "value nBytes hFile",
     "(value[,nBytes][,hFile])\r\nNote: Affected by .ByteOrder and .Signed!",
     [](Call& call) { WriteScalar(call, Integer); }},
    {"NuFRead", "FREAD FLOATREAD", "hFile", kRealReadSyntax,
     [](Call& call) { ReadScalar(call, Float, sizeof(float)); }},
    {"NuFWrite", "FWRITE FLOATWRITE", "value hFile", kRealWriteSyntax,
     [](Call& call) { WriteScalar(call, Float, sizeof(float)); }},
    {"NuDRead", "DREAD DOUBLEREAD", "hFile", kRealReadSyntax,
     [](Call& call) { ReadScalar(call, Float, sizeof(double)); }},
    {"NuDWrite", "DWRITE DOUBLEWRITE", "value hFile", kRealWriteSyntax,
     [](Call& call) { WriteScalar(call, Float, sizeof(double)); }},
    {"NuLDRead", "LDREAD LONGDOUBLEREAD LDOUBLEREAD", "hFile", kRealReadSyntax,
     [](Call& call) { ReadScalar(call, Float, NumberFormat::kMaxWidth); }},
    {"NuLDWrite", "LDWRITE LONGDOUBLEWRITE LDOUBLEWRITE", "value hFile", kRealWriteSyntax, nullptr},

    {"NuARead", "AREAD ARRAYREAD", "dataset$ start end binType hFile", kArraySyntax, ARead},
    {"NuAWrite", "AWRITE ARRAYWRITE", "dataset$ start end binType hFile", kArraySyntax, AWrite},
    {"NuReadRowBin", "READROWBIN", "wksname$ nToken binType hFile",
     "(wksname$,nToken,binType[,hFile])\r\n"
     "Note: Affected by .nBytes, .ByteOrder, .Signed and .Skip!",
     ReadRowBin},
    {"NuReadRecord", "READRECORD RRECORD RECORDREAD RREAD", "wksname$ nRecords template$ hFile",
     kRecordSyntax, ReadRecord},
    {"NuWriteRecord", "WRITERECORD WRECORD RECORDWRITE RWRITE", "wksname$ nRecords template$ hFile",
     kRecordSyntax, WriteRecord},

    {"NuReadRow", "READROW", "wksname$ nToken hFile",
     "(wksname$,nToken[,hFile])\r\nNote: Affected by .ListSep!", ReadRow},
    {"NuLineRow", "LINEROW", "wksname$ hFile",
     "(wksname$[,hFile])\r\nNote: Affected by .ListSep and .nLineMode!", LineRow},
    {"NuTRead", "TREAD", "strVarLetter$ nLine hFile",
     "(strVarLetter,nLine[,hFile])\r\nNote: Affected by .nLineMode and .ListSep!", TRead},
    {"NuLRead", "LREAD", "strVarLetter$ hFile",
     "(strVarLetter[,hFile])\r\nNote: Affected by .nLineMode and .ListSep!", LRead},
    {"NuReadToken", "READTOKEN", "strVarLetter$ nToken hFile",
     "(strVarLetter,nToken[,hFile])\r\nNote: Affected by .nLineMode and .ListSep!", ReadToken},
    {"NuReadArray", "READARRAY", "dataset$ start end hFile",
     "(dataset$,start,end[,hFile])\r\nNote: Affected by .ListSep!", ReadArray},
    {"NuASCII", "ASCII READASCII", "strVarLetter$ wksname$ hFile",
     "([strVarLetter][,wksname$][,hFile])\r\nNote: Heavily influenced by subproperties.", Ascii,
     !kRaw, AsciiMembers},
    {"NuCRead", "CREAD", "strVarLetter$ nChar hFile", "(strVarLetter,nChar[,hFile])", CRead},
    {"NuTWrite", "TWRITE", "text$ hFile", "(\"string\"[,hFile])", TWrite},
    {"NuLWrite", "LWRITE", "text$ hFile", "(\"string\"[,hFile])\r\nNote: affected by .nLineMode!",
     LWrite},

    {"NuMathematica", "MATHEMATICA", "wksname$ hFile", kImportSyntax, Mathematica},
    {"NuSigmaDos", "SIGMADOS", "wksname$ hFile", kImportSyntax, SigmaDos},
    {"NuSigmaWin", "SIGMAWIN", "wksname$ hFile", kImportSyntax, SigmaWin},
    {"NuWav", "WAV", "wksname$ hFile", kImportSyntax, Wav},
    {"NuWksBlock", "WKSBLOCK", "wksname$ colbegin colend rowbegin rowend",
     "(wksname$, colbegin, colend, rowbegin, rowend)", WksBlock},

    {"NuSyntax", "SYNTAX", "method$", "([method])", Syntax},
    {"NuAltSpell", "ALTERNATESPELLINGS ALTERNATESPELLING ALTSPELLINGS ALTSPELLING ALTSPELL",
     "member$", "([method/property])", AltSpell},
    {"NuListAll", "LISTALL LISTALLFILES", "mode$ path$", "([mode][,path])", ListAll},
};

}  // namespace

std::span<const MethodDefinition> MethodTable() { return kMethods; }

std::unique_ptr<NuFileIO> CreateMethod(FIO& fio, const MethodDefinition& definition) {
  if (definition.body == nullptr) return std::make_unique<NuLDWrite>(fio, definition);
  return std::make_unique<NuFileIO>(fio, definition);
}

}  // namespace kavolt::file
