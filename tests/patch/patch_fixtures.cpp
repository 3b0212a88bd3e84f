#include "patch_fixtures.h"

#include "patch/ansi_text.h"
#include "patch/byte_sink.h"
#include "support/sandbox.h"

namespace kavolt::patch::test {

bool HaveTool(const std::string& name) {
  return kavolt::test::RunCommand("command -v " + name + " >/dev/null 2>&1").status == 0;
}

std::string MakeIconFile(int size, int bits) {
  const int colours = 1 << bits;
  const int rowBytes = ((size * bits + 31) / 32) * 4;
  const int maskRow = ((size + 31) / 32) * 4;
  ByteSink image;
  for (const std::uint32_t value :
       {40u, static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(2 * size)}) {
    image.Put32(value);
  }
  image.Put16(1);
  image.Put16(static_cast<std::uint16_t>(bits));
  for (int i = 0; i < 6; ++i) image.Put32(0);
  for (int i = 0; i < colours; ++i) image.Put32(static_cast<std::uint32_t>(i * 0x010203));
  for (int row = size - 1; row >= 0; --row) {
    std::string bytes(rowBytes, '\0');
    for (int x = 0; x < size; ++x) {
      const int index = (x + row) % colours;
      if (bits == 8) bytes[x] = static_cast<char>(index);
      if (bits == 4) bytes[x / 2] |= static_cast<char>(x % 2 == 0 ? index << 4 : index);
    }
    image.Append(bytes);
  }
  image.Append(std::string(maskRow * size, '\xFF'));
  ByteSink file;
  file.Put16(0);
  file.Put16(1);
  file.Put16(1);
  file.Put8(static_cast<std::uint8_t>(size));
  file.Put8(static_cast<std::uint8_t>(bits == 4 ? 16 : 0));
  file.Put16(0);
  file.Put16(1);
  file.Put16(static_cast<std::uint16_t>(bits));
  file.Put32(static_cast<std::uint32_t>(image.Size()));
  file.Put32(22);
  file.Append(image.Bytes());
  return file.Take();
}

void BuildPe(const std::string& script, const std::filesystem::path& exe,
             const std::string& linkOptions) {
  kavolt::test::WriteFile("fixture.rc", script);
  kavolt::test::WriteFile("main.c", "int main(void) { return 0; }\n");
  kavolt::test::WriteFile("i32.ico", MakeIconFile(32, 4));
  kavolt::test::WriteFile("i16.ico", MakeIconFile(16, 4));
  kavolt::test::WriteFile("i8.ico", MakeIconFile(32, 8));
  kavolt::test::WriteFile("app.manifest",
                          "<?xml version=\"1.0\"?>\n<assembly manifestVersion=\"1.0\"/>\n");
  const std::string build =
      "i686-w64-mingw32-windres -c 1252 fixture.rc -O coff -o fixture.o && "
      "i686-w64-mingw32-gcc " +
      linkOptions + " main.c fixture.o -o " + exe.string() + " 2>&1";
  const auto result = kavolt::test::RunCommand(build);
  if (result.status != 0) throw std::runtime_error("cannot build the fixture: " + result.output);
}

std::string FixtureScript() {
  return R"(LANGUAGE 9, 1
1 MENU
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&Open", 100
    MENUITEM SEPARATOR
    POPUP "&Recent"
    BEGIN
      MENUITEM "None", 110
    END
    MENUITEM "E&xit", 101
  END
  POPUP "&Help"
  BEGIN
    MENUITEM "&About", 102
  END
END
2 MENUEX
BEGIN
  POPUP "&Edit", 200
  BEGIN
    MENUITEM "&Copy", 201
  END
END
10 DIALOG 0, 0, 160, 80
STYLE 0x80C00040
CAPTION "Settings"
FONT 8, "MS Sans Serif"
BEGIN
  LTEXT "Name:", -1, 5, 5, 40, 10
  EDITTEXT 11, 50, 5, 100, 12
  PUSHBUTTON "OK", 1, 5, 60, 40, 14
  PUSHBUTTON "Cancel", 2, 50, 60, 40, 14
END
11 DIALOG 0, 0, 100, 40
STYLE 0x80C00000
CAPTION ""
BEGIN
  CTEXT "No font here", -1, 5, 5, 90, 10
END
12 DIALOGEX 0, 0, 120, 50
STYLE 0x80C00040
CAPTION "Extended"
FONT 9, "Tahoma", 400, 0, 1
BEGIN
  CONTROL "Check it", 20, "Button", 0x50010003, 5, 5, 100, 10
END
STRINGTABLE
BEGIN
  1 "First string"
  2 "Second string"
  17 "Copyright \251 2020"
END
1 ICON "i32.ico"
2 ICON "i16.ico"
3 ICON "i8.ico"
1 VERSIONINFO
FILEVERSION 1,2,3,4
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "FileDescription", "Fixture"
    END
  END
END
5 RCDATA
BEGIN
  "raw data", 1, 2
END
1 24 "app.manifest"
LANGUAGE 10, 3
1 MENU
BEGIN
  POPUP "&Archivo"
  BEGIN
    MENUITEM "&Abrir", 100
  END
END
)";
}

std::string Shell(const std::string& command) {
  return kavolt::test::RunCommand(command + " 2>&1").output;
}

std::string Sha256(const std::filesystem::path& file) {
  return kavolt::test::RunCommand("sha256sum " + file.string()).output.substr(0, 64);
}

std::string Ansi(std::string_view utf8) { return AnsiFromUtf8(utf8); }

}  // namespace kavolt::patch::test
