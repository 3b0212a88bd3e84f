#include "patch/pe/resources.h"

#include <algorithm>
#include <array>

#include "patch/ansi_text.h"
#include "patch/byte_sink.h"
#include "patch/form/form_resource.h"
#include "patch/pe/resource_tree.h"

namespace kavolt::patch::pe {
namespace {

using platform::Bytes;

constexpr std::string_view kNotStandard = "该资源不是标准格式，本软件不予支持！";
constexpr std::string_view kAuthorMark = "用Lumbrel制作完成";
constexpr std::size_t kDataAlignment = 16;

enum ResourceType : std::uint16_t {
  kIcon = 3,
  kMenu = 4,
  kDialog = 5,
  kStringTable = 6,
  kRawData = 10,
};

using Reader = void (*)(Bytes, Listing&);

struct Kind {
  std::uint16_t type;
  std::string_view word;
  Reader read;
};

constexpr Kind kKinds[] = {
    {kIcon, "", nullptr},
    {kMenu, "MENU", ReadMenu},
    {kDialog, "DIALOG", ReadDialog},
    {kStringTable, "STRING", ReadString},
    {kRawData, "FORM", form::ReadRCData},
};

const Kind* KindOf(const Entry& typeEntry) {
  if (typeEntry.IsNamed() || typeEntry.directory < 0) return nullptr;
  const auto found = std::ranges::find(kKinds, typeEntry.nameField, &Kind::type);
  return found == std::end(kKinds) ? nullptr : found;
}

const std::string& AuthorMark() {
  static const std::string mark = AnsiFromUtf8(kAuthorMark);
  return mark;
}

// The first data entry in the language, else the first in English, else the first.
const Entry* PickLanguage(const Directory& languages, std::uint16_t preferred) {
  const Entry* first = nullptr;
  const Entry* english = nullptr;
  for (const Entry& entry : languages.entries) {
    if (entry.directory != Entry::kLeaf) continue;
    if (entry.nameField == preferred) return &entry;
    if (!english && entry.nameField == kEnglish) english = &entry;
    if (!first) first = &entry;
  }
  return english ? english : first;
}

bool CarriesAuthor(const Kind& kind) { return kind.type == kDialog || kind.type == kRawData; }

// Lists one resource; true when it added lines.
bool ListResource(const Kind& kind, std::uint16_t id, Bytes data, Listing& listing,
                  AuthorLine* author) {
  SectionWriter section(listing, SectionHead(kind.word, id));
  kind.read(data, listing);
  if (CarriesAuthor(kind) && listing.back().find(AuthorMark()) != std::string::npos) {
    if (author) {
      author->kind = kind.type == kDialog ? AuthorKind::Dialog : AuthorKind::Form;
      author->resourceId = id;
      author->control.text = listing.back().substr(1);
    }
    listing.pop_back();
  }
  return section.Close();
}

// ---- the rebuild

// A directory field whose final value is its offset inside its piece plus the size of the pieces
// in front of that piece.
struct Fixup {
  int piece;
  std::size_t position;
};

enum Piece { kRoot, kNames, kLanguages, kDataEntries, kNameStrings, kData, kPieces };

class SectionBuilder {
 public:
  SectionBuilder(Bytes saved, std::uint32_t rva, const ResourceTree& tree, SaveType type,
                 const Listing& translated, std::uint16_t language, const ResourceOptions& options,
                 const AuthorLine& author, Reporter& reporter)
      : saved_(saved),
        rva_(rva),
        tree_(tree),
        type_(type),
        language_(language),
        options_(options),
        author_(author),
        reporter_(reporter),
        sections_(translated) {}

  std::string Build();

 private:
  void WriteName(ByteSink& piece, int pieceIndex, const Entry& entry);
  void WriteSubdirectory(ByteSink& piece, int pieceIndex, int target);
  void WriteType(const Entry& typeEntry);
  void WriteResourceName(const Kind* kind, const Entry& nameEntry);
  void WriteLanguageEntry(std::uint32_t nameField, const DataEntry& templateEntry,
                          std::uint32_t codePage, const std::string& bytes);
  std::string Translate(const Kind* kind, std::uint16_t id, const Entry& listed);
  std::string Linked() const;

  Bytes saved_;
  std::uint32_t rva_;
  const ResourceTree& tree_;
  SaveType type_;
  std::uint16_t language_;
  const ResourceOptions& options_;
  const AuthorLine& author_;
  Reporter& reporter_;
  std::array<ByteSink, kPieces> pieces_;
  std::vector<Fixup> nameFixups_;
  std::vector<Fixup> offsetFixups_;
  std::vector<Fixup> dataFixups_;
  SectionIndex sections_;
  SectionCounter counter_;
};

struct Refused {};

void SectionBuilder::WriteName(ByteSink& piece, int pieceIndex, const Entry& entry) {
  if (!entry.IsNamed()) {
    piece.Put32(entry.nameField);
    return;
  }
  nameFixups_.push_back({pieceIndex, piece.Size()});
  piece.Put32(kNamedBit | static_cast<std::uint32_t>(pieces_[kNameStrings].Size()));
  pieces_[kNameStrings].Append(entry.nameRecord);
}

void SectionBuilder::WriteSubdirectory(ByteSink& piece, int pieceIndex, int target) {
  offsetFixups_.push_back({pieceIndex, piece.Size()});
  piece.Put32(kDirectoryBit | static_cast<std::uint32_t>(pieces_[target].Size()));
}

void SectionBuilder::WriteType(const Entry& typeEntry) {
  if (typeEntry.directory < 0) throw Refused{};
  ByteSink& root = pieces_[kRoot];
  WriteName(root, kRoot, typeEntry);
  WriteSubdirectory(root, kRoot, kNames);
  const Directory& names = tree_.Below(typeEntry);
  pieces_[kNames].Append(names.header);
  const Kind* kind = KindOf(typeEntry);
  for (const Entry& nameEntry : names.entries) WriteResourceName(kind, nameEntry);
}

void SectionBuilder::WriteResourceName(const Kind* kind, const Entry& nameEntry) {
  if (nameEntry.directory < 0) throw Refused{};
  WriteName(pieces_[kNames], kNames, nameEntry);
  WriteSubdirectory(pieces_[kNames], kNames, kLanguages);
  const Directory& languages = tree_.Below(nameEntry);
  if (Peek16(languages.header, kNamedCountOffset) != 0) throw Refused{};
  const bool allLeaves = std::ranges::all_of(
      languages.entries, [](const Entry& e) { return e.directory == Entry::kLeaf; });
  const Entry* listed = PickLanguage(languages, kListedLanguage);
  if (!allLeaves || listed == nullptr) throw Refused{};
  const std::string translated = Translate(kind, nameEntry.Identifier(), *listed);
  const std::uint32_t chinese = (listed->nameField & 0xFFFF0000) | language_;

  std::string header = languages.header;
  if (type_ == SaveType::Chinese) {
    Poke16(header, kIdCountOffset, 1);
    pieces_[kLanguages].Append(header);
    WriteLanguageEntry(chinese, listed->data, 0, translated);
    return;
  }
  const auto found =
      std::ranges::find(languages.entries, std::uint32_t{language_}, &Entry::nameField);
  const bool inserting = found == languages.entries.end();
  const Entry* existing = inserting ? nullptr : &*found;
  if (inserting) Poke16(header, kIdCountOffset, Peek16(header, kIdCountOffset) + 1);
  pieces_[kLanguages].Append(header);
  bool inserted = !inserting;
  for (const Entry& entry : languages.entries) {
    if (!inserted && entry.Identifier() > language_) {
      WriteLanguageEntry(chinese, listed->data, listed->data.codePage, translated);
      inserted = true;
    }
    if (&entry == existing) {
      WriteLanguageEntry(entry.nameField, listed->data, entry.data.codePage, translated);
    } else {
      WriteLanguageEntry(entry.nameField, entry.data, entry.data.codePage,
                         std::string(platform::AsText(DataOf(saved_, rva_, entry.data))));
    }
  }
  if (!inserted) WriteLanguageEntry(chinese, listed->data, listed->data.codePage, translated);
}

void SectionBuilder::WriteLanguageEntry(std::uint32_t nameField, const DataEntry& templateEntry,
                                        std::uint32_t codePage, const std::string& bytes) {
  ByteSink& languages = pieces_[kLanguages];
  languages.Put32(nameField);
  offsetFixups_.push_back({kLanguages, languages.Size()});
  languages.Put32(static_cast<std::uint32_t>(pieces_[kDataEntries].Size()));
  ByteSink& entries = pieces_[kDataEntries];
  dataFixups_.push_back({kDataEntries, entries.Size()});
  entries.Put32(static_cast<std::uint32_t>(pieces_[kData].Size()));
  entries.Put32(static_cast<std::uint32_t>(bytes.size()));
  entries.Put32(codePage);
  entries.Put32(templateEntry.reserved);
  pieces_[kData].Append(bytes);
  pieces_[kData].Align(kDataAlignment);
}

// The listed language's data, through its kind's writer with the lines of its own section.
std::string SectionBuilder::Translate(const Kind* kind, std::uint16_t id, const Entry& listed) {
  const Bytes data = DataOf(saved_, rva_, listed.data);
  if (kind == nullptr) return std::string(platform::AsText(data));
  std::vector<std::string> lines;
  if (kind->read != nullptr) {
    Listing own;
    if (ListResource(*kind, id, data, own, nullptr)) {
      const std::string head = SectionHead(kind->word, id);
      lines = sections_.Extract(head, counter_.Next(head)).value_or(lines);
    }
  }
  switch (kind->type) {
    case kIcon:
      return options_.modifyIcon ? WriteIcon(data) : std::string(platform::AsText(data));
    case kMenu:
      return options_.modifyMenu ? WriteMenu(data, lines) : std::string(platform::AsText(data));
    case kStringTable:
      return options_.modifyString ? WriteString(data, lines) : std::string(platform::AsText(data));
    case kDialog: {
      std::string written = options_.modifyDialog ? WriteDialog(data, lines, options_.font)
                                                  : std::string(platform::AsText(data));
      if (author_.kind == AuthorKind::Dialog && author_.resourceId == id) {
        written = AddAuthorIntoDialog(written, author_.control);
      }
      return written;
    }
    case kRawData: {
      std::string written = options_.modifyForm
                                ? form::WriteRCData(data, lines, options_.formFont, reporter_)
                                : std::string(platform::AsText(data));
      if (author_.kind == AuthorKind::Form && author_.resourceId == id) {
        written = form::AddAuthorIntoForm(written, author_.control, reporter_);
      }
      return written;
    }
    default:
      return std::string(platform::AsText(data));
  }
}

std::string SectionBuilder::Linked() const {
  std::array<std::size_t, kPieces + 1> start{};
  for (int i = 0; i < kPieces; ++i) start[i + 1] = start[i] + pieces_[i].Size();
  std::array<std::string, kPieces> bytes;
  for (int i = 0; i < kPieces; ++i) bytes[i] = pieces_[i].Bytes();
  const auto add = [&](const std::vector<Fixup>& fixups, auto amount) {
    for (const Fixup& fixup : fixups) {
      std::string& piece = bytes[fixup.piece];
      Poke32(piece, fixup.position,
             Peek32(piece, fixup.position) + static_cast<std::uint32_t>(amount(fixup.piece)));
    }
  };
  add(nameFixups_, [&](int) { return start[kNameStrings]; });
  add(offsetFixups_, [&](int piece) { return start[piece + 1]; });
  add(dataFixups_, [&](int) { return start[kData] + rva_; });
  std::string section;
  section.reserve(start[kPieces]);
  for (const std::string& piece : bytes) section += piece;
  return section;
}

std::string SectionBuilder::Build() {
  const Directory& root = tree_.Root();
  pieces_[kRoot].Append(root.header);
  for (const Entry& typeEntry : root.entries) WriteType(typeEntry);
  std::size_t directories = 0;
  for (int i = kRoot; i < kNameStrings; ++i) directories += pieces_[i].Size();
  ByteSink& names = pieces_[kNameStrings];
  names.Append(std::string(
      RoundUp(directories + names.Size(), kDataAlignment) - directories - names.Size(), '\0'));
  return Linked();
}

}  // namespace

namespace {

// Lists the resources of the kinds that `wanted` takes.
template <class Wanted>
void ListKinds(Bytes section, std::uint32_t sectionRva, Listing& listing,
               std::uint16_t preferredLanguage, AuthorLine& author, Wanted wanted) {
  const ResourceTree tree = ParseResourceTree(section, sectionRva);
  for (const Entry& typeEntry : tree.Root().entries) {
    const Kind* kind = KindOf(typeEntry);
    if (kind == nullptr || kind->read == nullptr || !wanted(*kind)) continue;
    for (const Entry& nameEntry : tree.Below(typeEntry).entries) {
      if (nameEntry.directory < 0) continue;
      const Entry* listed = PickLanguage(tree.Below(nameEntry), preferredLanguage);
      if (listed == nullptr) continue;
      ListResource(*kind, nameEntry.Identifier(), DataOf(section, sectionRva, listed->data),
                   listing, &author);
    }
  }
}

}  // namespace

void ReadResource(Bytes section, std::uint32_t sectionRva, Listing& listing,
                  std::uint16_t preferredLanguage, AuthorLine& author) {
  ListKinds(section, sectionRva, listing, preferredLanguage, author,
            [](const Kind&) { return true; });
}

void ReadAuthor(Bytes section, std::uint32_t sectionRva, std::uint16_t preferredLanguage,
                AuthorLine& author) {
  Listing unused;
  ListKinds(section, sectionRva, unused, preferredLanguage, author, CarriesAuthor);
}

std::optional<std::string> WriteResource(Bytes saved, std::uint32_t sectionRva, SaveType type,
                                         const Listing& translated, std::uint16_t language,
                                         const ResourceOptions& options, const AuthorLine& author,
                                         Reporter& reporter) {
  try {
    const ResourceTree tree = ParseResourceTree(saved, sectionRva);
    return SectionBuilder(saved, sectionRva, tree, type, translated, language, options, author,
                          reporter)
        .Build();
  } catch (const Refused&) {
  } catch (const platform::MalformedData&) {
  }
  reporter.Error(kNotStandard);
  return std::nullopt;
}

}  // namespace kavolt::patch::pe
