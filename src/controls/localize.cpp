#include "controls/localize.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/library.h"
#include "platform/text.h"

namespace kavolt::controls {
namespace {

// The translator's export writes at most `size` bytes of the translation into the buffer.
using LocalizeStringFunction = void(char* buffer, int size, const char* text, const char* section);

constexpr char kTranslatorName[] = "locmsg.so";
constexpr char kTranslatorEntry[] = "LocalizeString";
// A translation may take up to this many bytes a byte of the text.
constexpr std::size_t kGrowthPerByte = 4;

struct Translator {
  std::unique_ptr<platform::Library> library;
  LocalizeStringFunction* localize = nullptr;
  bool failed = false;
};

Translator& Binding() {
  static Translator translator;
  return translator;
}

// Binds the translator on first use; a failure is not retried.
LocalizeStringFunction* FindTranslator() {
  Translator& translator = Binding();
  if (translator.localize != nullptr || translator.failed) return translator.localize;
  // A translator that the application loaded serves; otherwise only the one installed beside
  // the libraries, never one that a search of other folders would find.
  translator.library = platform::Library::IfLoaded(kTranslatorName);
  if (!translator.library) {
    try {
      translator.library =
          std::make_unique<platform::Library>(platform::LibraryFolder() / kTranslatorName);
    } catch (const platform::LibraryError&) {
      translator.failed = true;
      return nullptr;
    }
  }
  translator.localize = translator.library->Find<LocalizeStringFunction>(kTranslatorEntry);
  if (translator.localize == nullptr) {
    translator.failed = true;
    translator.library.reset();
  }
  return translator.localize;
}

Language currentLanguage = Language::English;

}  // namespace

Language InterfaceLanguage() { return currentLanguage; }
void SetInterfaceLanguage(Language language) { currentLanguage = language; }

int kGetLocalized(const char* text, std::string& out, const char* section) {
  const std::string_view source = platform::ViewOf(text);
  LocalizeStringFunction* localize = FindTranslator();
  if (localize == nullptr) {
    out = source;
    return 0;
  }
  // One zero byte beyond what the translator may write keeps a cut translation terminated.
  const std::size_t size = kGrowthPerByte * source.size();
  std::vector<char> buffer(size + 1, '\0');
  const std::string copy(source);
  localize(buffer.data(), static_cast<int>(size), copy.c_str(), section);
  out.assign(buffer.data(), strnlen(buffer.data(), size));
  return 1;
}

}  // namespace kavolt::controls
