#include "platform/link/messages.h"

#include <fmt/format.h>

#include "platform/byte_reader.h"
#include "platform/link/socket_folder.h"

namespace kavolt::platform::link {
namespace {

struct Layout {
  Kind kind;
  bool name;
  bool topic;
  bool text;
  bool answer;
};

// Which fields each kind carries, in the order they are written.
constexpr Layout kLayouts[] = {
    {Kind::Initiate, true, true, false, false},    {Kind::Acknowledge, false, false, true, true},
    {Kind::Execute, false, false, true, false},    {Kind::Poke, true, true, true, false},
    {Kind::Request, true, false, false, false},    {Kind::Data, true, false, true, false},
    {Kind::Terminate, false, false, false, false},
};

const Layout* FindLayout(std::uint8_t kind) {
  for (const Layout& layout : kLayouts) {
    if (static_cast<std::uint8_t>(layout.kind) == kind) return &layout;
  }
  return nullptr;
}

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutString(std::vector<std::uint8_t>& out, std::string_view text) {
  PutWord(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

std::string TakeString(ByteReader& reader) {
  const auto length = reader.Read<std::uint32_t>();
  return std::string(AsText(reader.Take(length)));
}

std::uint32_t ReadLength(std::span<const std::uint8_t> header) {
  return static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
         static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
}

}  // namespace

Message Initiate(std::string service, std::string topic) {
  return {.kind = Kind::Initiate, .name = std::move(service), .topic = std::move(topic)};
}
Message Acknowledge(Answer answer, std::string words) {
  return {.kind = Kind::Acknowledge, .text = std::move(words), .answer = answer};
}
Message Execute(std::string text) { return {.kind = Kind::Execute, .text = std::move(text)}; }
Message Poke(std::string item, std::string format, std::span<const std::uint8_t> bytes) {
  return {.kind = Kind::Poke,
          .name = std::move(item),
          .topic = std::move(format),
          .text = std::string(AsText(bytes))};
}
Message Request(std::string item) { return {.kind = Kind::Request, .name = std::move(item)}; }
Message Data(std::string item, std::string text) {
  return {.kind = Kind::Data, .name = std::move(item), .text = std::move(text)};
}
Message Terminate() { return {.kind = Kind::Terminate}; }

std::vector<std::uint8_t> EncodeFrame(const Message& message) {
  const Layout* layout = FindLayout(static_cast<std::uint8_t>(message.kind));
  if (layout == nullptr) throw LinkError("no such kind of message");
  std::vector<std::uint8_t> frame(kFrameHeaderSize, 0);
  frame.push_back(static_cast<std::uint8_t>(message.kind));
  if (layout->answer) frame.push_back(static_cast<std::uint8_t>(message.answer));
  if (layout->name) PutString(frame, message.name);
  if (layout->topic) PutString(frame, message.topic);
  if (layout->text) PutString(frame, message.text);
  const std::size_t payload = frame.size() - kFrameHeaderSize;
  if (payload > kMaxFrame) {
    throw LinkError(
        fmt::format("a message of {} bytes is over the limit of {}", payload, kMaxFrame));
  }
  for (std::size_t i = 0; i < kFrameHeaderSize; ++i) {
    frame[i] = static_cast<std::uint8_t>(payload >> (8 * i));
  }
  return frame;
}

Message DecodeMessage(std::span<const std::uint8_t> payload) {
  try {
    ByteReader reader(payload);
    const auto kind = reader.Read<std::uint8_t>();
    const Layout* layout = FindLayout(kind);
    if (layout == nullptr) throw LinkError(fmt::format("no message has the kind {}", kind));
    Message message{.kind = layout->kind};
    if (layout->answer) {
      const auto answer = reader.Read<std::uint8_t>();
      if (answer > static_cast<std::uint8_t>(Answer::Refused)) {
        throw LinkError(fmt::format("no acknowledgement has the answer {}", answer));
      }
      message.answer = static_cast<Answer>(answer);
    }
    if (layout->name) message.name = TakeString(reader);
    if (layout->topic) message.topic = TakeString(reader);
    if (layout->text) message.text = TakeString(reader);
    if (reader.Remaining() != 0) throw LinkError("a message carries bytes after its fields");
    return message;
  } catch (const MalformedData&) {
    throw LinkError("a message is cut short");
  }
}

// What was taken out is dropped once it is at least half the buffer, so that many small frames
// cost a copy of the rest now and then rather than one at each frame.
void FrameReader::Feed(std::span<const std::uint8_t> bytes) {
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<std::uint32_t> FrameReader::WaitingLength() const {
  if (Buffered() < kFrameHeaderSize) return std::nullopt;
  const std::uint32_t length = ReadLength(std::span(buffer_).subspan(start_));
  if (length == 0 || length > kMaxFrame) {
    throw LinkError(
        fmt::format("a frame of {} bytes is outside the limit of 1 to {}", length, kMaxFrame));
  }
  return length;
}

bool FrameReader::HasMessage() const {
  const auto length = WaitingLength();
  return length && Buffered() - kFrameHeaderSize >= *length;
}

std::optional<Message> FrameReader::Next() {
  if (!HasMessage()) return std::nullopt;
  const std::uint32_t length = *WaitingLength();
  Message message = DecodeMessage(std::span(buffer_).subspan(start_ + kFrameHeaderSize, length));
  start_ += kFrameHeaderSize + length;
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  return message;
}

}  // namespace kavolt::platform::link
