#include "patch/driver.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "patch/file_output.h"
#include "patch/ne/ne_file.h"
#include "patch/pe/pe_file.h"
#include "patch/unpatched_file.h"
#include "platform/byte_reader.h"
#include "platform/files.h"

namespace kavolt::patch {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kNewHeaderField = 60;
constexpr std::size_t kHeaderFieldSize = 4;
constexpr std::size_t kSignatureSize = 4;
constexpr std::string_view kNoFontName = "请首先输入字体名称！";
constexpr std::string_view kNoFontSize = "请首先输入字体大小！";
constexpr std::string_view kBackupNoSpace =
    "无法建立备份文件：\n{}\n汉化没有进行，请检查磁盘空间后再试！";
constexpr std::string_view kBackupNotWritable =
    "无法建立备份文件：\n{}\n该文件夹不允许写入，汉化没有进行！";
constexpr std::string_view kBackupOther = "无法建立备份文件：\n{}\n{}\n汉化没有进行！";
constexpr std::string_view kNothingPatched = "{}\n汉化没有进行，没有文件被修改！";
constexpr std::string_view kDone = "汉化已经完成！";
constexpr std::string_view kBackupSuffix = ".BAK";

struct Signature {
  std::string_view bytes;
  ExecutableKind kind;
};

constexpr Signature kSignatures[] = {
    {std::string_view("PE\0\0", 4), ExecutableKind::Pe},
    {"NE", ExecutableKind::Ne},
    {"LE", ExecutableKind::Le},
    {"LX", ExecutableKind::Lx},
};

bool EqualWithoutCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

template <class File>
std::optional<std::vector<std::string>> OpenedImports(const fs::path& path, Reporter& reporter) {
  File file(reporter);
  file.FileName = path.string();
  if (!file.OpenFile()) return std::nullopt;
  return file.ImportModules();
}

// The modules that the chosen file imports; none, after the message of the file's format, when it
// cannot be patched. Whatever is no NE file is tried as a PE file, whose messages say what it is
// not.
std::optional<std::vector<std::string>> ImportsOf(const fs::path& chosen, Reporter& reporter) {
  if (ProbeExecutable(chosen) == ExecutableKind::Ne)
    return OpenedImports<ne::TNE>(chosen, reporter);
  return OpenedImports<pe::TPE>(chosen, reporter);
}

// The words for a backup that could not be written, by the cause that errno gives.
std::string BackupFailureText(const fs::path& backup, int cause) {
  if (OutOfSpace(cause)) return fmt::format(fmt::runtime(kBackupNoSpace), backup.string());
  if (cause == EACCES || cause == EPERM || cause == EROFS)
    return fmt::format(fmt::runtime(kBackupNotWritable), backup.string());
  errno = cause;
  return fmt::format(fmt::runtime(kBackupOther), backup.string(), platform::LastSystemError());
}

// The file of the folder whose name equals the module's without regard to case.
std::optional<fs::path> FindBeside(const fs::path& folder, std::string_view name) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && EqualWithoutCase(entry.path().filename().string(), name)) {
      return entry.path();
    }
  }
  return std::nullopt;
}

bool IsListed(const std::vector<fs::path>& modules, const fs::path& path) {
  return std::ranges::any_of(modules, [&](const fs::path& listed) {
    std::error_code error;
    return fs::equivalent(listed, path, error);
  });
}

Listing Translate(const Listing& listing, const fs::path& module, const TranslationList& pack,
                  PatchProgress* progress) {
  Listing translated = pack.Translate(listing, module.filename().string());
  if (progress != nullptr) {
    progress->BeginModule(module, listing.size());
    for (std::size_t k = 0; k < listing.size(); ++k)
      progress->Line(k + 1, listing[k], translated[k]);
  }
  return translated;
}

template <class File>
void ApplySetup(File& file, const PatchSetup& setup) {
  file.ModifyDialog = setup.dialogs;
  file.ModifyMenuA = setup.menus;
  file.ModifyString = setup.strings;
  file.ModifyForm = setup.forms;
  file.ModifyIcon = setup.icons;
  file.FontName = setup.fontName;
  file.FontSize = setup.fontSize;
}

ModuleOutcome PatchPe(const fs::path& module, pe::SaveType type, const TranslationList& pack,
                      const PatchSetup& setup, Reporter& reporter, PatchProgress* progress) {
  pe::TPE file(reporter);
  file.FileName = module.string();
  if (!file.OpenFile()) return ModuleOutcome::PassedOver;
  Listing listing;
  file.ReadResource(true, listing, pe::kEnglish);
  // Of the current resources only the author line that an earlier patch left is wanted.
  file.ReadAuthor(pe::kChinese);
  const Listing translated = Translate(listing, module, pack, progress);
  ApplySetup(file, setup);
  const bool saved = file.SaveFile(type, translated);
  file.CloseFile();
  return saved ? ModuleOutcome::Saved : ModuleOutcome::Failed;
}

ModuleOutcome PatchNe(const fs::path& module, const TranslationList& pack, const PatchSetup& setup,
                      Reporter& reporter, PatchProgress* progress) {
  ne::TNE file(reporter);
  file.FileName = module.string();
  if (!file.OpenFile()) return ModuleOutcome::PassedOver;
  Listing listing;
  file.ReadResource(true, listing);
  Listing current;
  file.ReadResource(false, current);
  const Listing translated = Translate(listing, module, pack, progress);
  ApplySetup(file, setup);
  const bool saved = file.SaveFile(translated);
  file.CloseFile();
  return saved ? ModuleOutcome::Saved : ModuleOutcome::Failed;
}

}  // namespace

// Only the field that points to the new header and the header's first bytes are read, however
// long the file.
ExecutableKind ProbeExecutable(const fs::path& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"),
                                                             &std::fclose);
  if (file == nullptr) return ExecutableKind::Unopenable;
  char start[kNewHeaderField + kHeaderFieldSize];
  const std::size_t startSize = std::fread(start, 1, sizeof start, file.get());
  char header[kSignatureSize];
  std::size_t headerSize = 0;
  if (startSize == sizeof start) {
    const std::uint32_t offset =
        platform::ByteReader(platform::AsBytes(std::string_view(start, sizeof start)))
            .Slice(kNewHeaderField, kHeaderFieldSize)
            .Read<std::uint32_t>();
    if (fseeko(file.get(), offset, SEEK_SET) == 0) {
      headerSize = std::fread(header, 1, sizeof header, file.get());
    }
  }
  if (std::ferror(file.get()) != 0) return ExecutableKind::Unopenable;
  if (startSize < sizeof start) return ExecutableKind::Other;
  for (const Signature& signature : kSignatures) {
    if (std::string_view(header, headerSize).substr(0, signature.bytes.size()) == signature.bytes) {
      return signature.kind;
    }
  }
  return ExecutableKind::Other;
}

std::vector<fs::path> BuildModuleList(const fs::path& chosen, Reporter& reporter) {
  std::vector<fs::path> modules;
  std::error_code error;
  if (!fs::exists(chosen, error)) return modules;
  const std::vector<std::string> imports =
      ImportsOf(chosen, reporter).value_or(std::vector<std::string>{});
  modules.push_back(chosen);
  for (const std::string& name : imports) {
    const auto found = FindBeside(fs::absolute(chosen, error).parent_path(), name);
    if (found && !IsListed(modules, *found)) modules.push_back(*found);
  }
  return modules;
}

Backup MakeBackup(const fs::path& chosen, Reporter& reporter) {
  fs::path backup = chosen;
  backup += kBackupSuffix;
  std::error_code error;
  if (fs::exists(backup, error)) return Backup::Kept;
  const auto content = platform::ReadFile(chosen);
  if (!content) {
    reporter.Error(fmt::format(fmt::runtime(kOpenFailed), chosen.string()));
    return Backup::Failed;
  }
  platform::FileReplacement file(backup);
  if (file.Write(*content) && file.Commit() && platform::ReadFile(backup) == content) {
    // A copy kept to be put back keeps the mode too, so that a program stays one to run.
    fs::permissions(backup, fs::status(chosen, error).permissions(), fs::perm_options::replace,
                    error);
    return Backup::Made;
  }
  const int cause = errno;
  fs::remove(backup, error);
  reporter.Error(BackupFailureText(backup, cause));
  return Backup::Failed;
}

ModuleOutcome PatchModule(const fs::path& module, pe::SaveType type, const TranslationList& pack,
                          const PatchSetup& setup, Reporter& reporter, PatchProgress* progress) {
  std::error_code error;
  if (!fs::exists(module, error)) return ModuleOutcome::PassedOver;
  switch (ProbeExecutable(module)) {
    case ExecutableKind::Ne:
      return PatchNe(module, pack, setup, reporter, progress);
    case ExecutableKind::Pe:
      return PatchPe(module, type, pack, setup, reporter, progress);
    default:
      return ModuleOutcome::PassedOver;
  }
}

bool RunPatch(const fs::path& chosen, pe::SaveType type, const TranslationList& pack,
              const PatchSetup& setup, Reporter& reporter, PatchProgress* progress) {
  if (setup.fontName.empty()) {
    reporter.Error(kNoFontName);
    return false;
  }
  if (setup.fontSize <= 0) {
    reporter.Error(kNoFontSize);
    return false;
  }
  const std::string nothingPatched = fmt::format(fmt::runtime(kNothingPatched), chosen.string());
  // A file that cannot be patched gets no backup: the message of its format says why.
  if (!ImportsOf(chosen, reporter)) {
    reporter.Error(nothingPatched);
    return false;
  }
  const Backup backup = MakeBackup(chosen, reporter);
  if (backup == Backup::Failed) return false;
  bool failed = false;
  bool changed = false;
  for (const fs::path& module : BuildModuleList(chosen, reporter)) {
    const ModuleOutcome outcome = PatchModule(module, type, pack, setup, reporter, progress);
    failed = failed || outcome == ModuleOutcome::Failed;
    changed = changed || outcome == ModuleOutcome::Saved;
  }
  if (!changed) {
    std::error_code error;
    if (backup == Backup::Made) fs::remove(fs::path(chosen) += kBackupSuffix, error);
    reporter.Error(nothingPatched);
    return false;
  }
  if (failed) return false;
  reporter.Warning(kDone);
  return true;
}

}  // namespace kavolt::patch
