#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include "pdf/filters/filter.h"

// It needs <cstdio> first.
#include <jpeglib.h>

namespace kavolt::pdf {
namespace {

class CJPegFilter : public IFilter {
 public:
  CJPegFilter(int width, int height, int components, int quality)
      : width_(width), height_(height), components_(components), quality_(quality) {
    state_.client_data = this;
    state_.err = jpeg_std_error(&errors_);
    errors_.error_exit = [](j_common_ptr state) { std::longjmp(Of(state).failure_, 1); };
    destination_.init_destination = [](j_compress_ptr state) { Of(state).PassOn(0); };
    destination_.empty_output_buffer = [](j_compress_ptr state) -> boolean {
      Of(state).PassOn(kBufferSize);
      return TRUE;
    };
    destination_.term_destination = [](j_compress_ptr state) {
      Of(state).PassOn(kBufferSize - state->dest->free_in_buffer);
    };
  }

  ~CJPegFilter() override { jpeg_destroy_compress(&state_); }

  std::string_view GetName() const override { return "DCTDecode"; }

  void Begin(ByteSink& next) override {
    IFilter::Begin(next);
    Call([&] {
      jpeg_create_compress(&state_);
      state_.dest = &destination_;
      state_.image_width = width_;
      state_.image_height = height_;
      state_.input_components = components_;
      state_.in_color_space = components_ == 1 ? JCS_GRAYSCALE : JCS_RGB;
      jpeg_set_defaults(&state_);
      jpeg_set_quality(&state_, quality_, TRUE);
      jpeg_start_compress(&state_, TRUE);
    });
  }

  void Write(std::string_view row) override {
    auto* samples = reinterpret_cast<JSAMPLE*>(const_cast<char*>(row.data()));
    Call([&] { jpeg_write_scanlines(&state_, &samples, 1); });
  }

  void End() override {
    Call([&] { jpeg_finish_compress(&state_); });
  }

 private:
  template <class State>
  static CJPegFilter& Of(State* state) {
    return *static_cast<CJPegFilter*>(state->client_data);
  }

  // Left to itself, the library would end the process on an error.
  template <class Calls>
  void Call(const Calls& calls) {
    if (setjmp(failure_) != 0) {
      char message[JMSG_LENGTH_MAX];
      errors_.format_message(reinterpret_cast<j_common_ptr>(&state_), message);
      throw std::runtime_error(message);
    }
    calls();
  }

  void PassOn(std::size_t count) {
    next_->Write({buffer_, count});
    destination_.next_output_byte = reinterpret_cast<JOCTET*>(buffer_);
    destination_.free_in_buffer = kBufferSize;
  }

  int width_;
  int height_;
  int components_;
  int quality_;
  jpeg_compress_struct state_{};
  jpeg_error_mgr errors_{};
  jpeg_destination_mgr destination_{};
  std::jmp_buf failure_;
  char buffer_[kBufferSize];
};

}  // namespace

std::unique_ptr<IFilter> MakeJpegFilter(int width, int height, int components, int quality) {
  return std::make_unique<CJPegFilter>(width, height, components, quality);
}

}  // namespace kavolt::pdf
