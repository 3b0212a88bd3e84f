// The core's side of the code editor's link: the table that the editor registers its link with,
// the busy and stop bytes that it reads, and the file search of find in files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "abi/run_control.h"

namespace kavolt::core {

// Hands every line that holds the text to the sink, numbered from 1; the number of them, or -1
// when the file cannot be read.
int SearchFile(const std::filesystem::path& file, std::string_view text, std::int32_t flags,
               abi::HitSink sink, abi::Word sinkContext);

class EditorHost {
 public:
  EditorHost();
  EditorHost(const EditorHost&) = delete;
  EditorHost& operator=(const EditorHost&) = delete;

  const abi::EditorHostTable& Table() const { return table_; }
  // The link that the editor registered; null before and after.
  const abi::EditorLinkTable* Link() const { return link_; }
  const abi::EditorLinkTable* const* LinkCell() const { return &link_; }

  // A stop that the editor asked for ends with the script that it stopped.
  void SetBusy(bool on);
  void SetStop(bool on) { flags_[kStopByte] = on ? 1 : 0; }
  // The editor's stop: the stop byte, and the stop that the interpreter heeds.
  void RequestStop(bool on);

 private:
  static constexpr std::size_t kBusyByte = 0;
  static constexpr std::size_t kStopByte = 1;

  std::array<volatile std::uint8_t, 4> flags_{};
  bool stopAsked_ = false;
  const abi::EditorLinkTable* link_ = nullptr;
  abi::EditorHostTable table_;
};

}  // namespace kavolt::core
