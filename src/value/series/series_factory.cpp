#include "value/series/series_factory.h"

#include "value/series/complex_block_value.h"
#include "value/series/local_vector.h"
#include "value/series/pair_vector.h"
#include "value/series/state_vector.h"

namespace kavolt::value {
namespace {

// A series exists even when its declaration fails. Only a failure to bind is reported.
template <class Series, class... Arguments>
ValuePtr Declare(CCallFrame* frame, Arguments... arguments) {
  auto series = std::make_unique<Series>(arguments...);
  const bool failed =
      frame != nullptr && Failed(Guarded([&] { return series->InitFromFrame(*frame); }));
  if (failed && series->IsOfType(type::kBoundSeries | type::kPairSeries))
    ReportError(Error::InitFailed);
  return series;
}

}  // namespace

ValuePtr CreateSeriesValue(TypeCode typeWord, CCallFrame* frame, std::int32_t blocks) {
  const TypeCode code = ElementTypeOf(typeWord);
  if (code == type::kVectorRoot || code == type::kCurveRoot)
    return std::make_unique<CVectorBase>(code);
  if (code == type::kStateSource || code == type::kStateVector) return Declare<CStateVector>(frame);

  const bool local = (typeWord & type::kLocalSeries) != 0;
  Require(blocks <= kMaxBlocks || (typeWord & type::kAnySeries) == 0, Error::Failed);
  if (code == type::kComplexParts && local) return Declare<CComplexBlockValue>(frame, blocks);
  if (ElementSize(code) == 0) return nullptr;

  const SeriesShape shape{code, blocks};
  if (IsNumberTypeCode(code) && (typeWord & type::kBoundSeries) != 0)
    return Declare<CBoundVector>(frame, shape);
  if (local) return Declare<CLocalVector>(frame, shape);
  if (IsNumberTypeCode(code) && (typeWord & type::kPairSeries) != 0)
    return Declare<CBoundPairVector>(frame, shape);
  return nullptr;
}

}  // namespace kavolt::value
