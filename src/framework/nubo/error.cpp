#include "framework/nubo/error.h"

namespace kavolt::nubo {

std::string_view Describe(Error error) {
  switch (error) {
    case Error::MissingValuePassed:
      return "a missing value cannot be passed";
    case Error::BadPropertyWrite:
      return "a property is set from exactly one value";
    case Error::BadPropertyRead:
      return "a property is read without arguments";
    case Error::NoReturnSlot:
      return "the result has no place to go";
    case Error::Refused:
      return "an argument cannot be used";
    case Error::None:
      return "no error";
    case Error::Failed:
      return "the operation failed";
    case Error::NoBlock:
      return "there is no such block or element";
    case Error::ArgumentCount:
      return "wrong number of arguments";
    case Error::IndexArgument:
      return "an index argument is out of range";
    case Error::WrongObject:
      return "an argument or the result is of the wrong kind";
    case Error::NotSupported:
      return "the value does not support the operation";
    case Error::NotAllocated:
      return "the value has no data";
    case Error::OutOfRange:
      return "an index is out of range";
    case Error::NoSource:
      return "there is nothing to assign";
    case Error::ReadOnly:
      return "the property cannot be set";
    case Error::NoName:
      return "the object has no name";
    case Error::PairRefused:
    case Error::PairMismatch:
      return "the pair of columns cannot be bound";
    case Error::MatrixElementType:
      return "the matrix argument does not have the element type that the method needs";
    case Error::WindowTooSmall:
      return "the window is too small";
    case Error::PathNotFound:
      return "the path cannot be resolved";
    case Error::NoExchangeData:
      return "the storage has no data";
    case Error::OperatorNotSupported:
      return "the value does not support the operator or exchange";
    case Error::InitFailed:
      return "the value cannot be initialised from its source";
    case Error::NoTarget:
      return "the reference has no target";
    case Error::NeedsBlock:
      return "a whole block or a leaf is needed, or the store refused";
    case Error::NeedsElement:
      return "the subscript names the wrong part of the value";
    case Error::SeriesSubscript:
      return "the subscript is outside the series";
    case Error::ArrayDimensions:
      return "the array has the wrong dimensions";
    case Error::MatrixSubscript:
      return "the subscript is outside the matrix";
    case Error::PointerIndex:
      return "the index is beyond the last pointer";
    case Error::ShapeMismatch:
      return "the shapes do not match";
    case Error::VariantConversion:
      return "the variant cannot be converted";
    case Error::ArrayAccess:
      return "the array cannot be made or accessed";
    case Error::VariantArithmetic:
      return "the variants cannot be combined";
    case Error::FormatMismatch:
      return "the arguments do not match the format";
    case Error::BadPosition:
      return "the position, the binding or the file is not usable";
    case Error::WriteRefused:
      return "the column does not allow the change";
    case Error::WrongElements:
      return "an argument has the wrong element type";
    case Error::NeedsDoubleMatrix:
      return "the destination must be a matrix of doubles";
    case Error::EmptyPlaceholder:
      return "the node does not exist";
    case Error::NotAvailable:
      return "this kind of value does not have the method";
    case Error::ElementType:
      return "the method does not take this element type";
    case Error::BadBind:
      return "the reference cannot be bound";
  }
  return "unknown error";
}

void Refuse(Error error) { throw Refusal(error); }

}  // namespace kavolt::nubo
