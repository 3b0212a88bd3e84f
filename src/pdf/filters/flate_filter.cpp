#define ZLIB_CONST
#include <zlib.h>

#include <stdexcept>

#include "pdf/filters/filter.h"

namespace kavolt::pdf {
namespace {

class CFlateFilter : public IFilter {
 public:
  CFlateFilter() { Check(deflateInit(&stream_, Z_DEFAULT_COMPRESSION)); }
  ~CFlateFilter() override { deflateEnd(&stream_); }

  std::string_view GetName() const override { return "FlateDecode"; }

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const std::string_view block = bytes.substr(0, kBufferSize);
      stream_.next_in = reinterpret_cast<const Bytef*>(block.data());
      stream_.avail_in = static_cast<uInt>(block.size());
      while (stream_.avail_in > 0) Deflate(Z_NO_FLUSH);
      bytes.remove_prefix(block.size());
    }
  }

  void End() override {
    while (Deflate(Z_FINISH) != Z_STREAM_END) continue;
  }

 private:
  static int Check(int result) {
    if (result != Z_OK && result != Z_STREAM_END) throw std::runtime_error(zError(result));
    return result;
  }

  int Deflate(int flush) {
    char buffer[kBufferSize];
    stream_.next_out = reinterpret_cast<Bytef*>(buffer);
    stream_.avail_out = sizeof buffer;
    const int result = Check(deflate(&stream_, flush));
    next_->Write({buffer, sizeof buffer - stream_.avail_out});
    return result;
  }

  z_stream stream_{};
};

}  // namespace

std::unique_ptr<IFilter> MakeFlateFilter() { return std::make_unique<CFlateFilter>(); }

}  // namespace kavolt::pdf
