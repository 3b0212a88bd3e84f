// The binary interface between the core and its components: the requests and their records, the
// action codes, the entries' signatures and the host's callback, as plain C types that both sides
// compile alike. It includes only its own headers.
// This header holds the one road from a component back to the core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kavolt::abi {

// A number or an address; the request says which.
using Word = std::intptr_t;

// `context` is the word that the core handed over with the callback; `request` is a Request.
using HostCallback = Word (*)(Word context, std::int32_t request, Word argument, Word data);

// Answers to the requests that do something. Those that look something up answer 0 for nothing.
inline constexpr Word kDone = 0;
inline constexpr Word kRefused = 1;
inline constexpr Word kUnknownRequest = -1;

// The size, terminator included, of every text buffer that is passed without a size.
inline constexpr std::size_t kTextCapacity = 8192;

// The dataset's name, owned by the core. The address stays valid as long as the core does, also
// after the dataset is renamed or deleted; requests about a deleted dataset are refused.
using DatasetHandle = const char*;

// A worksheet or another layer of a window.
enum class LayerHandle : Word { None = 0 };

template <class T>
Word ToWord(T value) {
  if constexpr (std::is_null_pointer_v<T>) {
    return 0;
  } else if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<Word>(value);
  } else {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "pass this by address");
    return static_cast<Word>(value);
  }
}

template <class T>
T FromWord(Word word) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(word);
  } else {
    return static_cast<T>(word);
  }
}

}  // namespace kavolt::abi
