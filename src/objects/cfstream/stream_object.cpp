// The script object, and the export of its library.

#include <functional>

#include "framework/nubo/entry/nubo_module.h"
#include "objects/cfstream/stream_extractor.h"
#include "platform/text.h"

namespace kavolt::cfstream {
namespace {

class CStreamExtractObj : public nubo::CNUBOObjBase {
 public:
  CStreamExtractObj() {
    using nubo::NuboProperty;
    properties_ = {
        NuboProperty::Field("INPUTFILENAME", settings_.inputFile),
        NuboProperty::Field("PATTERN", settings_.pattern),
        NuboProperty::Field("OUTPUTPATH", settings_.outputFolder),
        NuboProperty::Field("OUTPUTBASEFILENAME", settings_.baseName),
        NuboProperty::Field("OUTPUTFILEEXT", settings_.extension),
        NuboProperty::Field("OUTPUTFILENAMES", written_),
    };
    methods_ = {{"EXTRACTSTREAMS", std::bind_front(&CStreamExtractObj::ExtractStreams, this)}};
  }

 private:
  // The result is the number of files written, or else a negative status.
  bool ExtractStreams(double& result, const Arguments& arguments) {
    result = 0;
    written_.clear();
    if (arguments.empty()) return false;
    const ExtractStatus status =
        CStreamExtractor(settings_, platform::Unquote(arguments[0]), written_).Run();
    result = status == ExtractStatus::Done ? std::ssize(written_) : static_cast<int>(status);
    return true;
  }

  ExtractSettings settings_;
  std::vector<std::string> written_;
};

std::unique_ptr<nubo::CNUBOObjBase> Create() { return std::make_unique<CStreamExtractObj>(); }

}  // namespace

KAVOLT_EXPORT abi::Outcome NuboEntry(abi::Word context, const char* path, const char* text,
                                     void* value, abi::HostCallback callback, std::int32_t code) {
  static nubo::NuboModule library(Create);
  return library.Dispatch(context, path, text, value, callback, code);
}

}  // namespace kavolt::cfstream
