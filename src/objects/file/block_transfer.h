// Binary numbers between a file and the caller, singly or as a run of records. A run of any length
// needs no more memory than one buffer. Whatever goes wrong is a Failure.
#pragma once

#include <cstdint>
#include <functional>

#include "objects/file/buffered_file.h"
#include "objects/file/record_template.h"
#include "objects/file/type_converter.h"

namespace kavolt::file {

double ReadNumber(BufferedFile& file, NumberFormat format, FIO_TypeConverter& converter);
void WriteNumber(BufferedFile& file, NumberFormat format, FIO_TypeConverter& converter,
                 double value);

// Records and their fields count from 0.
using FieldSink = std::function<void(std::int32_t record, std::int32_t field, double value)>;
using FieldSource = std::function<double(std::int32_t record, std::int32_t field)>;

// Reads `count` records, or as many whole ones as the file holds, and answers their number, which
// is at least 1. The position ends behind the run or at the end of the file, also on failure.
std::int32_t ReadRecords(BufferedFile& file, const RecordTemplate& layout, std::int32_t count,
                         FIO_TypeConverter& converter, const FieldSink& sink);

// Skipped bytes are written as zeros.
void WriteRecords(BufferedFile& file, const RecordTemplate& layout, std::int32_t count,
                  FIO_TypeConverter& converter, const FieldSource& source);

}  // namespace kavolt::file
