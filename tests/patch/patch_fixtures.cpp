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

namespace kavolt::patch::test {
namespace {

constexpr std::uint16_t kIdFlag = 0x8000;
constexpr std::uint16_t kDialogType = 5;

std::string Compiler16() { return HaveTool("wrc") ? "wrc" : "wrc-stable"; }

}  // namespace

std::vector<Resource16> CompileResources16(const std::string& script) {
  kavolt::test::WriteFile("fixture16.rc", script);
  const auto result =
      kavolt::test::RunCommand(Compiler16() + " -m16 -r fixture16.rc -o fixture16.res 2>&1");
  if (result.status != 0) throw std::runtime_error("cannot compile: " + result.output);
  const std::string bytes = kavolt::test::ReadFile("fixture16.res");
  platform::ByteReader reader(platform::AsBytes(bytes));
  std::vector<Resource16> resources;
  while (reader.Remaining() > 0) {
    if (reader.Read<std::uint8_t>() != 0xFF) throw std::runtime_error("named resource type");
    const std::uint16_t type = reader.Read<std::uint16_t>();
    if (reader.Read<std::uint8_t>() != 0xFF) throw std::runtime_error("named resource");
    const std::uint16_t id = reader.Read<std::uint16_t>();
    reader.Skip(2);
    const std::uint32_t size = reader.Read<std::uint32_t>();
    // The empty entry in front of a dialog claims 4 bytes that belong to the real one.
    if (type == kDialogType && size == 4 && reader.Remaining() > 3 &&
        platform::ByteReader(reader).Read<std::uint8_t>() == 0xFF) {
      continue;
    }
    resources.push_back({static_cast<std::uint16_t>(type | kIdFlag),
                         static_cast<std::uint16_t>(id | kIdFlag),
                         std::string(platform::AsText(reader.Take(size)))});
  }
  return resources;
}

void WriteResourceFile16(const std::filesystem::path& path,
                         const std::vector<Resource16>& resources) {
  ByteSink out;
  for (const Resource16& resource : resources) {
    out.Put8(0xFF);
    out.Put16(resource.type & ~kIdFlag);
    out.Put8(0xFF);
    out.Put16(resource.id & ~kIdFlag);
    out.Put16(0x1030);
    out.Put32(static_cast<std::uint32_t>(resource.data.size()));
    out.Append(resource.data);
  }
  kavolt::test::WriteFile(path, out.Bytes());
}

std::string BuildWineModule(const std::filesystem::path& resources) {
  kavolt::test::WriteFile("module.spec", "1 pascal Foo() Foo\n");
  const std::string winebuild = HaveTool("winebuild") ? "winebuild" : "winebuild-stable";
  const auto result = kavolt::test::RunCommand(
      winebuild + " --dll --fake-module -m16 -b i686-linux-gnu -E module.spec -r " +
      resources.string() +
      " -o module.dll16 -F module.dll 2>&1 && "
      "i686-w64-mingw32-objcopy -O binary --only-section=.rdata module.dll16 module.ne 2>&1");
  if (result.status != 0) throw std::runtime_error("cannot build the module: " + result.output);
  return kavolt::test::ReadFile("module.ne");
}

std::string GenerateNe(const std::vector<Resource16>& resources, const NeLayout& layout) {
  constexpr std::uint32_t kNeOffset = 0x40;
  const std::uint32_t resourceUnit = 1u << layout.resourceShift;
  const std::uint32_t segmentUnit = 1u << layout.segmentShift;
  ByteSink tables;  // everything behind the NE header, offsets from the header
  const std::uint16_t segmentTable = 0x40;
  const std::uint16_t resourceTable = segmentTable + 8 * layout.segments;
  std::uint32_t tableSize = 2 + 2;  // shift and the closing 0
  std::vector<std::uint16_t> types;
  for (const Resource16& r : resources) {
    if (std::ranges::find(types, r.type) == types.end()) types.push_back(r.type);
  }
  tableSize += static_cast<std::uint32_t>(types.size() * 8 + resources.size() * 12);
  const std::uint16_t resident = static_cast<std::uint16_t>(resourceTable + tableSize);
  const std::string residentNames = std::string("\x04TEST\0\0\0", 7) + std::string(1, '\0');
  const std::uint16_t moduleTable = static_cast<std::uint16_t>(resident + residentNames.size());
  const std::uint16_t importTable = static_cast<std::uint16_t>(moduleTable + 2);
  const std::string importNames = std::string(1, '\0') +
                                  "\x06"
                                  "HELPER";
  const std::uint16_t entryTable = static_cast<std::uint16_t>(importTable + importNames.size());
  const std::uint32_t headerEnd = kNeOffset + entryTable + 2;

  // Resources from the next unit on, with one unit of filler after the first.
  std::uint32_t position = RoundUp(headerEnd, std::max(resourceUnit, 16u));
  std::vector<std::pair<std::uint32_t, std::uint32_t>> places;  // offset, length in units
  std::string area;
  const std::uint32_t dataStart = position;
  for (std::size_t i = 0; i < resources.size(); ++i) {
    const std::uint32_t length = RoundUp(resources[i].data.size(), resourceUnit);
    places.push_back({position >> layout.resourceShift, length >> layout.resourceShift});
    std::string data = resources[i].data;
    data.resize(length, '\0');
    area += data;
    position += length;
    if (i == 0) {
      area += std::string(resourceUnit, '\x5A');
      position += resourceUnit;
    }
  }
  const std::uint32_t segmentsStart = RoundUp(position, segmentUnit);
  area.resize(segmentsStart - dataStart, '\0');
  std::string segments;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> segmentPlaces;
  for (int s = 0; s < layout.segments; ++s) {
    const std::uint32_t at = segmentsStart + static_cast<std::uint32_t>(segments.size());
    std::string content =
        "segment " + std::to_string(s) + std::string(40 + 30 * s, static_cast<char>('a' + s));
    segmentPlaces.push_back(
        {at >> layout.segmentShift, static_cast<std::uint32_t>(content.size())});
    content.resize(RoundUp(content.size(), segmentUnit), '\0');
    segments += content;
  }
  const std::uint32_t nonResident = segmentsStart + static_cast<std::uint32_t>(segments.size());
  const std::string nonResidentNames = std::string(
      "\x07"
      "Fixture\0\0\0",
      11);

  ByteSink header;
  header.Append(std::string_view("NE"));
  header.Put8(5);
  header.Put8(0);
  header.Put16(entryTable);
  header.Put16(2);
  header.Put32(0);
  header.Put16(0x8001);
  header.Put16(1);
  header.Put16(0);
  header.Put16(0);
  header.Put32(0);
  header.Put32(0);
  header.Put16(static_cast<std::uint16_t>(layout.segments));
  header.Put16(1);  // one module reference
  header.Put16(static_cast<std::uint16_t>(nonResidentNames.size()));
  header.Put16(segmentTable);
  header.Put16(resourceTable);
  header.Put16(resident);
  header.Put16(moduleTable);
  header.Put16(importTable);
  header.Put32(nonResident);
  header.Put16(0);
  header.Put16(static_cast<std::uint16_t>(layout.segmentShift));
  header.Put16(static_cast<std::uint16_t>(resources.size()));
  header.Put8(2);
  header.Put8(0x08);  // a fast-load area
  header.Put16(static_cast<std::uint16_t>(segmentsStart >> layout.segmentShift));
  header.Put16(static_cast<std::uint16_t>(segments.size() >> layout.segmentShift));
  header.Put16(0);
  header.Put16(0x0300);

  ByteSink table;
  table.Put16(static_cast<std::uint16_t>(layout.resourceShift));
  for (const std::uint16_t type : types) {
    table.Put16(type);
    table.Put16(static_cast<std::uint16_t>(std::ranges::count(resources, type, &Resource16::type)));
    table.Put32(0);
    for (std::size_t i = 0; i < resources.size(); ++i) {
      if (resources[i].type != type) continue;
      table.Put16(static_cast<std::uint16_t>(places[i].first));
      table.Put16(static_cast<std::uint16_t>(places[i].second));
      table.Put16(0x1030);
      table.Put16(resources[i].id);
      table.Put32(0);
    }
  }
  table.Put16(0);

  ByteSink file;
  file.Append(std::string_view("MZ"));
  file.Append(std::string(58, '\0'));
  file.Put32(kNeOffset);
  file.Append(header.Bytes());
  for (const auto& [offset, length] : segmentPlaces) {
    file.Put16(static_cast<std::uint16_t>(offset));
    file.Put16(static_cast<std::uint16_t>(length));
    file.Put16(0);
    file.Put16(static_cast<std::uint16_t>(length));
  }
  file.Append(table.Bytes());
  file.Append(residentNames);
  file.Put16(1);  // the module's name in the imported names
  file.Append(importNames);
  file.Put16(0);
  std::string bytes = file.Take();
  bytes.resize(dataStart, '\0');
  return bytes + area + segments + nonResidentNames;
}

}  // namespace kavolt::patch::test
