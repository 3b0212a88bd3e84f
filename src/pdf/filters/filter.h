// The encoders that stream data can pass on their way to the file. Each stage works on blocks, so
// that none holds a whole stream.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kavolt::pdf {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// Serves one stream. A failure of a library is thrown as std::runtime_error.
class IFilter : public ByteSink {
 public:
  static constexpr std::size_t kBufferSize = 4096;

  virtual std::string_view GetName() const = 0;
  virtual std::string GetParams() const { return {}; }

  virtual void Begin(ByteSink& next) { next_ = &next; }
  virtual void End() = 0;

 protected:
  ByteSink* next_ = nullptr;
};

std::unique_ptr<IFilter> MakeAscii85Filter();
std::unique_ptr<IFilter> MakeFlateFilter();
std::unique_ptr<IFilter> MakeRleFilter();

// These two take one row at a time. For a fax, bit 1 is white.
inline constexpr int kMaxJpegSide = 65500;
std::unique_ptr<IFilter> MakeJpegFilter(int width, int height, int components, int quality);
std::unique_ptr<IFilter> MakeFaxFilter(int columns, int rows, bool group4);

}  // namespace kavolt::pdf
