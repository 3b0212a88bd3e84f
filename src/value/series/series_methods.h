// The script methods of the local and the bound series. docs/values.md gives their arguments.
#pragma once

#include "value/series/series.h"

namespace kavolt::value::series {

// element_methods.cpp
Error Append(CSeries& self, CCallFrame& frame);
Error SetAt(CSeries& self, CCallFrame& frame);
Error InsertAt(CSeries& self, CCallFrame& frame);
Error RemoveAt(CSeries& self, CCallFrame& frame);
Error RemoveMissing(CSeries& self, CCallFrame& frame);
Error TrimLeft(CSeries& self, CCallFrame& frame);
Error TrimRight(CSeries& self, CCallFrame& frame);
Error UBound(CSeries& self, CCallFrame& frame);
Error LBound(CSeries& self, CCallFrame& frame);

// copy_methods.cpp
Error GetSubVector(CSeries& self, CCallFrame& frame);
Error SetSubVector(CSeries& self, CCallFrame& frame);
Error ToBytes(CSeries& self, CCallFrame& frame);
Error FromBytes(CSeries& self, CCallFrame& frame);
Error ToSafeArray(CSeries& self, CCallFrame& frame);
Error ToVariantMethod(CSeries& self, CCallFrame& frame);

// statistics_methods.cpp
Error Sum(CSeries& self, CCallFrame& frame);
Error MinMax(CSeries& self, CCallFrame& frame);
Error Difference(CSeries& self, CCallFrame& frame);
Error MovingAverage(CSeries& self, CCallFrame& frame);
Error FindInRange(CSeries& self, CCallFrame& frame);

// frequency_count.cpp
Error FrequencyCount(CSeries& self, CCallFrame& frame);

// order_methods.cpp
Error Sort(CSeries& self, CCallFrame& frame);
Error Reorder(CSeries& self, CCallFrame& frame);
Error CircularShift(CSeries& self, CCallFrame& frame);

// complex_methods.cpp
Error GetRealParts(CSeries& self, CCallFrame& frame);
Error GetImaginaryParts(CSeries& self, CCallFrame& frame);
Error GetAmplitudes(CSeries& self, CCallFrame& frame);
Error GetPhases(CSeries& self, CCallFrame& frame);
Error ConjugateElements(CSeries& self, CCallFrame& frame);
Error Compose(CSeries& self, CCallFrame& frame);

}  // namespace kavolt::value::series
