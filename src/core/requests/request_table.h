// Connects request numbers to the functions that answer them.
//
// An answer is a function of (Core&[, argument[, data]]) with the types that the request documents:
//   T*, numbers, enumerations   the word as it came
//   T&                          a record; a null address is refused
//   std::string_view            a text; a null address is the empty text
//   Dataset&, Worksheet&        found from the handle; an unknown one is refused
//   Ignored                     a word that is not used
//   Context                     in the argument's place only: the call's context and its argument
// It returns bool for done or refused, or else what it looked up, for which a refusal is 0. An
// exception is a refusal too.
#pragma once

#include <array>
#include <exception>
#include <string_view>
#include <type_traits>

#include "abi/host.h"
#include "abi/requests.h"
#include "core/core.h"
#include "core/project/project.h"
#include "core/script/object_table.h"

namespace kavolt::core {

struct Ignored {};

struct Context {
  abi::Word context;
  abi::Word argument;
};

namespace detail {

// Turns a word into a parameter of type T; false if there is none to be had.
template <class T>
class Parameter {
 public:
  Parameter(Core&, abi::Word context, abi::Word word) : context_(context), word_(word) {}
  explicit operator bool() const { return true; }

  T operator*() const {
    if constexpr (std::is_same_v<T, Ignored>) {
      return {};
    } else if constexpr (std::is_same_v<T, Context>) {
      return {context_, word_};
    } else if constexpr (std::is_same_v<T, std::string_view>) {
      return platform::ViewOf(abi::FromWord<const char*>(word_));
    } else {
      return abi::FromWord<T>(word_);
    }
  }

 private:
  abi::Word context_;
  abi::Word word_;
};

template <class T>
class Parameter<T&> {
 public:
  Parameter(Core& core, abi::Word, abi::Word word) {
    if constexpr (std::is_same_v<const T, const Dataset>) {
      target_ = core.Datasets().FromHandle(abi::FromWord<abi::DatasetHandle>(word));
    } else if constexpr (std::is_same_v<const T, const Worksheet>) {
      target_ = core.GetProject().FindWorksheet(abi::FromWord<abi::LayerHandle>(word));
    } else {
      target_ = abi::FromWord<T*>(word);
    }
  }

  explicit operator bool() const { return target_ != nullptr; }
  T& operator*() const { return *target_; }

 private:
  T* target_;
};

template <auto kAnswer, class Result, class Argument = Ignored, class Data = Ignored>
abi::Word Call(Core* core, abi::Word context, abi::Word argumentWord, abi::Word dataWord) {
  constexpr bool kIsAction = std::is_same_v<Result, bool>;
  constexpr abi::Word kRefusal = kIsAction ? abi::kRefused : 0;
  if (core == nullptr) return kRefusal;
  try {
    const Parameter<Argument> argument(*core, context, argumentWord);
    const Parameter<Data> data(*core, context, dataWord);
    if (!argument || !data) return kRefusal;
    Result result;
    if constexpr (std::is_invocable_v<decltype(kAnswer), Core&>) {
      result = kAnswer(*core);
    } else if constexpr (std::is_invocable_v<decltype(kAnswer), Core&, Argument>) {
      result = kAnswer(*core, *argument);
    } else {
      result = kAnswer(*core, *argument, *data);
    }
    if constexpr (kIsAction) return result ? abi::kDone : kRefusal;
    return abi::ToWord(result);
  } catch (const std::exception& error) {
    core->Objects().NoteCause(error.what());
    return kRefusal;
  }
}

template <auto kAnswer, class Result, class... Parameters>
constexpr auto Adapt(Result (*)(Core&, Parameters...)) {
  return &Call<kAnswer, Result, Parameters...>;
}

}  // namespace detail

class RequestTable {
 public:
  using Handler = abi::Word (*)(Core*, abi::Word context, abi::Word argument, abi::Word data);

  RequestTable();

  template <auto kAnswer>
  void Add(abi::Request request) {
    handlers_.at(static_cast<std::size_t>(request)) = detail::Adapt<kAnswer>(kAnswer);
  }

  Handler Find(std::uint32_t request) const {
    const Handler handler = request < handlers_.size() ? handlers_[request] : nullptr;
    return handler != nullptr ? handler : &RefuseUnknown;
  }

 private:
  static abi::Word RefuseUnknown(Core*, abi::Word, abi::Word, abi::Word) {
    return abi::kUnknownRequest;
  }

  std::array<Handler, 1 << 16> handlers_{};
};

}  // namespace kavolt::core
