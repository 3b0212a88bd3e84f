// Changing the element type of a plane. Integers keep their low bits, a complex number leaves as
// its real part, and a real one enters as such.
#pragma once

#include "value/matrix/plane/plane.h"

namespace kavolt::value {

// How a floating number is cut to an integer: it stops at the limits of an int, or does not.
enum class Narrowing { Saturating, Wrapping };

// The planes have equally many elements.
void ConvertElements(const PlaneView& from, const PlaneView& to,
                     Narrowing narrowing = Narrowing::Saturating);
CBuffer2D Converted(const PlaneView& plane, ElementType type,
                    Narrowing narrowing = Narrowing::Saturating);

// A single element of any type, made from a number by wrapping.
CBuffer2D ElementFrom(double value, ElementType type);

double RealAt(const PlaneView& plane, Cell cell);

// A plane in a given element type, which is copied only if it has another.
class PlaneAs {
 public:
  PlaneAs(const PlaneView& plane, ElementType type)
      : copy_(plane.type == type ? CBuffer2D(type) : Converted(plane, type)),
        view_(plane.type == type ? plane : copy_.View()) {}
  PlaneAs(const PlaneAs&) = delete;
  PlaneAs& operator=(const PlaneAs&) = delete;

  const PlaneView& View() const { return view_; }

 private:
  CBuffer2D copy_;
  PlaneView view_;
};

}  // namespace kavolt::value
