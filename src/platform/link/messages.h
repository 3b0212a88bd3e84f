// What the two ends of a conversation say to each other, and the frames that carry it.
//
// A frame is a 32-bit little-endian length and that many bytes; the first byte is the kind of
// message, then its fields, each text or byte string a 32-bit length and its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/link/worksheet_block.h"

namespace kavolt::platform::link {

// The names that the application's service speaks.
inline constexpr std::string_view kService = "Kavolt";
inline constexpr std::string_view kServiceSingleInstance = "Kavolt.ApplicationSI";
inline constexpr std::string_view kTopicScript = "KRG";
inline constexpr std::string_view kTopicVariable = "Variable";
inline constexpr std::string_view kWorksheetFormat = "DataWorkSheet";
inline constexpr std::string_view kTextFormat = "Text";

enum class Kind : std::uint8_t {
  Initiate = 1,     // service, topic
  Acknowledge = 2,  // answer, text: the server's words when it did not do it
  Execute = 3,      // text: script lines
  Poke = 4,         // item, format name, bytes
  Request = 5,      // item
  Data = 6,         // item, text
  Terminate = 7,
};

enum class Answer : std::uint8_t { Yes = 0, Busy = 1, Refused = 2 };

struct Message {
  Kind kind = Kind::Terminate;
  std::string name;   // the service, or the item
  std::string topic;  // the topic, or the poke's format name
  std::string text;   // executed or answered text; the poke's bytes
  Answer answer = Answer::Yes;
};

Message Initiate(std::string service, std::string topic);
Message Acknowledge(Answer answer, std::string words = {});
Message Execute(std::string text);
Message Poke(std::string item, std::string format, std::span<const std::uint8_t> bytes);
Message Request(std::string item);
Message Data(std::string item, std::string text);
Message Terminate();

// The longest frame: a poke of the largest worksheet block with room for its names.
inline constexpr std::size_t kMaxFrame = kMaxBlockSize + 4096;
inline constexpr std::size_t kFrameHeaderSize = 4;

// The frame that carries a message. Throws LinkError if it would pass the cap.
std::vector<std::uint8_t> EncodeFrame(const Message& message);

// Throws LinkError for a payload that is not a message.
Message DecodeMessage(std::span<const std::uint8_t> payload);

// Collects frames from bytes as they arrive, in any pieces.
class FrameReader {
 public:
  void Feed(std::span<const std::uint8_t> bytes);
  // The next whole message, if one has come. Throws LinkError for a length over the cap or a
  // payload that is no message; the reader is then of no further use.
  std::optional<Message> Next();
  // True when a whole frame waits. Throws LinkError for a length over the cap.
  bool HasMessage() const;
  // True while part of a frame is waiting for the rest.
  bool InFrame() const { return Buffered() != 0; }
  std::size_t Buffered() const { return buffer_.size() - start_; }

 private:
  // The length that the waiting frame announces, once its header has come.
  std::optional<std::uint32_t> WaitingLength() const;

  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0;  // where the bytes not yet taken out begin
};

}  // namespace kavolt::platform::link
