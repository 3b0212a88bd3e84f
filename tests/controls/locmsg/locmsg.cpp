// A translator with a few German words. A translation longer than the buffer is written cut and
// without its terminating zero, as a careless translator might.
#include <cstring>

namespace {

struct Translation {
  const char* english;
  const char* german;
};

constexpr Translation kWords[] = {
    {"Auto", "Automatisch"},
    {"None", "Keine"},
    {"Custom", "Benutzer"},
    {"A", "Ein sehr langer Text"},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void LocalizeString(char* buffer, int size,
                                                                      const char* text,
                                                                      const char*) {
  const char* result = text;
  for (const Translation& word : kWords) {
    if (std::strcmp(word.english, text) == 0) result = word.german;
  }
  const std::size_t length = std::strlen(result);
  const std::size_t room = static_cast<std::size_t>(size);
  std::memcpy(buffer, result, length < room ? length + 1 : room);
}
