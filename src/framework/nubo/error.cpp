#include "framework/nubo/error.h"

#include <algorithm>

namespace kavolt::nubo {
namespace {

struct Description {
  Error error;
  std::string_view text;
};

constexpr Description kDescriptions[] = {
    {Error::MissingValuePassed, "a missing value cannot be passed"},
    {Error::BadPropertyWrite, "a property is set from exactly one value"},
    {Error::BadPropertyRead, "a property is read without arguments"},
    {Error::NoReturnSlot, "the result has no place to go"},
    {Error::Refused, "an argument cannot be used"},
    {Error::None, "no error"},
    {Error::Failed, "the operation failed"},
    {Error::NoBlock, "there is no such block or element"},
    {Error::ArgumentCount, "wrong number of arguments"},
    {Error::IndexArgument, "an index argument is out of range"},
    {Error::WrongObject, "an argument or the result is of the wrong kind"},
    {Error::NotSupported, "the value does not support the operation"},
    {Error::NotAllocated, "the value has no data"},
    {Error::OutOfRange, "an index is out of range"},
    {Error::NoSource, "there is nothing to assign"},
    {Error::ReadOnly, "the property cannot be set"},
    {Error::NoName, "the object has no name"},
    {Error::PairRefused, "the pair of columns cannot be bound"},
    {Error::PairMismatch, "the pair of columns cannot be bound"},
    {Error::MatrixElementType,
     "the matrix argument does not have the element type that the method needs"},
    {Error::WindowTooSmall, "the window is too small"},
    {Error::PathNotFound, "the path cannot be resolved"},
    {Error::NoExchangeData, "the storage has no data"},
    {Error::OperatorNotSupported, "the value does not support the operator or exchange"},
    {Error::InitFailed, "the value cannot be initialised from its source"},
    {Error::NoTarget, "the reference has no target"},
    {Error::NeedsBlock, "a whole block or a leaf is needed, or the store refused"},
    {Error::NeedsElement, "the subscript names the wrong part of the value"},
    {Error::SeriesSubscript, "the subscript is outside the series"},
    {Error::ArrayDimensions, "the array has the wrong dimensions"},
    {Error::MatrixSubscript, "the subscript is outside the matrix"},
    {Error::PointerIndex, "the index is beyond the last pointer"},
    {Error::ShapeMismatch, "the shapes do not match"},
    {Error::VariantConversion, "the variant cannot be converted"},
    {Error::ArrayAccess, "the array cannot be made or accessed"},
    {Error::VariantArithmetic, "the variants cannot be combined"},
    {Error::FormatMismatch, "the arguments do not match the format"},
    {Error::BadPosition, "the position, the binding or the file is not usable"},
    {Error::WriteRefused, "the column does not allow the change"},
    {Error::WrongElements, "an argument has the wrong element type"},
    {Error::NeedsDoubleMatrix, "the destination must be a matrix of doubles"},
    {Error::EmptyPlaceholder, "the node does not exist"},
    {Error::NotAvailable, "this kind of value does not have the method"},
    {Error::ElementType, "the method does not take this element type"},
    {Error::BadBind, "the reference cannot be bound"},
};

}  // namespace

std::string_view Describe(Error error) {
  const auto found = std::ranges::find(kDescriptions, error, &Description::error);
  return found != std::end(kDescriptions) ? found->text : "unknown error";
}

void Refuse(Error error) { throw Refusal(error); }

}  // namespace kavolt::nubo
