// Calls every member of every kind of value with bad frames. No call may crash, and one that is
// refused must leave the value as it was.

#include <fmt/format.h>

#include <cmath>
#include <deque>
#include <functional>
#include <random>

#include "framework/nubo/kavolt_c_object.h"
#include "platform/variant.h"
#include "support/value_fixture.h"

namespace kavolt::test {
namespace {

using nubo::CScriptNuboObject;
using nubo::MemberKind;
using nubo::Subscript;

struct Kind {
  const char* name;
  nubo::TypeCode code;
  std::int32_t count = 0;
  // For a typed pointer, which has no data, since it cannot know the extent of any.
  std::uint32_t declaration = 0;
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// Of the kinds that can be bound, those of doubles are.
bool IsBound(const Kind& kind) {
  return nubo::ElementTypeOf(kind.code) == type::kDouble &&
         (kind.code & (type::kBoundSeries | type::kPairSeries | type::kBoundMatrix)) != 0;
}

constexpr Kind kKinds[] = {
    {"Chars", type::kChar, 4},
    {"Doubles", type::kDouble, 4},
    {"BitField", type::kBitField | type::kShort, 3},
    {"Complex", type::kComplex, 4},
    {"IntPair", type::kIntPair},
    {"DoublePair", type::kDoublePair},
    {"DoubleTriple", type::kDoubleTriple, 4},
    {"Pointer", type::kPointer},
    {"View", type::kView},
    {"TypedPointer", type::kPointer, 0, type::kShort},
    {"ComplexPointerToPointer", type::kPointer, 0, 1U << 28 | type::kComplex},
    {"TableOfPointers", type::kPointer, 0, 3U << 24 | type::kDouble},
    {"String", type::kString},
    {"Strings", type::kString, 2},
    {"StringArray", type::kStringArray},
    {"File", type::kFile},
    {"StdioFile", type::kStdioFile},
    {"Variant", type::kVariant},
    {"VectorRoot", type::kVectorRoot},
    {"ByteSeries", type::kLocalSeries | type::kByte},
    {"IntSeriesOfTwoBlocks", type::kLocalSeries | type::kInt, 2},
    {"DoubleSeries", type::kLocalSeries | type::kDouble},
    {"ComplexSeries", type::kLocalSeries | type::kComplex},
    {"TwoPartSeries", type::kLocalSeries | type::kComplexParts},
    {"TupleSeries", type::kLocalSeries | type::kDoubleTriple},
    {"BoundSeries", type::kBoundSeries | type::kDouble},
    {"UnboundSeries", type::kBoundSeries | type::kShort},
    {"PairSeries", type::kPairSeries | type::kDouble},
    {"UnboundPairSeries", type::kPairSeries | type::kInt},
    {"StateSeries", type::kStateVector},
    {"MatrixRoot", type::kMatrixRoot},
    {"CharMatrix", type::kLocalMatrix | type::kChar},
    {"FloatMatrixOfTwoLayers", type::kLocalMatrix | type::kFloat, 2},
    {"DoubleMatrix", type::kLocalMatrix | type::kDouble},
    {"ComplexMatrix", type::kLocalMatrix | type::kComplex},
    {"BoundMatrix", type::kBoundMatrix | type::kDouble},
    {"UnboundMatrix", type::kBoundMatrix | type::kUShort},
};

constexpr Subscript kSubscripts[] = {
    {},          {0},    {1},     {-1},    {-2},      {4},       {INT32_MAX},
    {INT32_MIN}, {0, 0}, {1, -5}, {0, 99}, {0, 0, 0}, {9, 9, 9},
};

constexpr int kMostArguments = 7;
constexpr int kMixedFrames = 40;

class Sweep : public ValueTest, public testing::WithParamInterface<Kind> {
 protected:
  void RenewHostData() {
    SetColumn("S_X", {1, 2, 3, 4});
    SetColumn("S_Y", {3, kMissingValue, 1, 2});
    if (core.GetProject().FindMatrix("Grid") == nullptr) core.GetProject().AddMatrix("Grid", 4, 4);
  }

  // With some content, where the kind can have any.
  Value Make(const Kind& kind) {
    Value value = kind.declaration != 0 ? values.CreatePointer({kind.declaration}, kind.count)
                                        : Create(kind.code, {}, kind.count);
    auto* object = dynamic_cast<nubo::KavoltCObject*>(&*value);
    const Subscript block = kind.count > 0 ? Subscript(0) : Subscript();
    if (kind.code == type::kStringArray) {
      value->SetFromTextList({"b", "", "a"});
    } else if (kind.code == type::kString) {
      value->SetText("a %d,b");
    } else if (kind.code == type::kVariant) {
      value.Call("CreateArray", {static_cast<int>(platform::VarType::Variant), 2, 3, 0, 0});
    } else if (kind.code == type::kFile || kind.code == type::kStdioFile) {
      WriteFile("data", "0123456789\nabcdefghij\n");
      value.TryCall("Open", {"data", 2});
    } else if (value->IsOfType(type::kLocalSeries)) {
      value->SetSizeAt(4, block);
    } else if (value->IsOfType(type::kLocalMatrix)) {
      value->ResizeLayer(4, 4, block);
    } else if (IsBound(kind)) {
      RenewHostData();
      object->AttachByHostName(value->IsOfType(type::kAnyMatrix) ? "Grid" : "S_Y", 0);
    }
    if (object != nullptr && value->IsOfType(type::kAnySeries | type::kAnyMatrix)) {
      ForEachCell(
          [&, next = 0](const Subscript& at) mutable { value->SetElement(next++ * 7 % 5, at); });
    }
    return value;
  }

  template <class Visit>
  static void ForEachCell(Visit visit) {
    for (int i = 0; i < 5; ++i) {
      visit(Subscript(i));
      for (int j = 0; j < 5; ++j) visit(Subscript(i, j)), visit(Subscript(0, i, j));
    }
  }

  static std::string Content(const Value& value) {
    std::string content = value.Display();
    if (std::string text; value->FormatText(text)) content += text;
    ForEachCell([&](const Subscript& at) {
      if (std::string text; !Failed(value->FormatElement(text, at))) content += ' ' + text;
    });
    return content;
  }

  // Arguments of every kind, good ones among them so that a call gets past its first checks.
  std::vector<CScriptNuboObject*> MakeObjects(std::deque<Value>& owner) {
    for (double number : {0.5, 1e300, kMissingValue, double{NAN}})
      owner.push_back(Create(type::kDouble, {number}));
    owner.push_back(Create(type::kInt));
    owner.push_back(Create(type::kUInt, {0xDEADBEEF}));
    owner.push_back(Create(type::kChar, {"S_X"}, 4));
    owner.push_back(values.CreatePointer({type::kChar}));
    owner.push_back(Create(type::kLocalSeries | type::kDouble));
    for (const Kind& kind : kKinds) {
      // One that shared its data with the value under test could change that as an argument.
      if (!IsBound(kind)) owner.push_back(Make(kind));
    }
    std::vector<CScriptNuboObject*> objects{nullptr, &name_, &range_, &source_};
    for (const Value& value : owner) objects.push_back(&*value);
    return objects;
  }

  template <class Range>
  auto Pick(const Range& range) {
    return range[random_() % std::size(range)];
  }

  CScriptNuboObject* Integer(std::deque<Value>& owner, int number) {
    return &*owner.emplace_back(Create(type::kInt, {number}));
  }

  std::vector<CScriptNuboObject*> MixArguments(int count,
                                               const std::vector<CScriptNuboObject*>& objects,
                                               CScriptNuboObject* self, std::deque<Value>& owner) {
    constexpr int kIntegers[] = {0, 1, 2, 3, -1, INT32_MAX, INT32_MIN};
    std::vector<CScriptNuboObject*> arguments(count);
    for (auto& argument : arguments) {
      const auto draw = random_() % 10;
      argument = draw == 0 ? self : draw < 5 ? Integer(owner, Pick(kIntegers)) : Pick(objects);
    }
    return arguments;
  }

  Subscript MostlyGoodSubscript() {
    if (random_() % 4 == 0) return Pick(kSubscripts);
    return GetParam().count > 0 ? Subscript(Pick(std::array{0, 0, 1})) : Subscript();
  }

  void ExpectUnchangedIfRefused(const std::function<Error(CScriptNuboObject&)>& operation) {
    const Value value = Make(GetParam());
    const std::string before = Content(value);
    const Error error = operation(*value);
    EXPECT_TRUE(!Failed(error) || Content(value) == before)
        << before << " became " << Content(value);
  }

  void SweepMember(const nubo::MethodEntry& entry, MemberKind kind);

  std::mt19937 random_;
  core::NamedObject name_{"No_Such"};
  core::SourceObject range_{{}, type::kRange};
  core::SourceObject source_{{}, type::kSourceReference};
};

void Sweep::SweepMember(const nubo::MethodEntry& entry, MemberKind kind) {
  std::deque<Value> owner;
  const std::vector<CScriptNuboObject*> objects = MakeObjects(owner);
  const Value number = Create(type::kInt);
  Value value = Make(GetParam());
  std::string before = Content(value);

  const auto call = [&](std::vector<CScriptNuboObject*> arguments, CScriptNuboObject* result,
                        Subscript at) {
    nubo::CCallFrame frame(arguments, result, at);
    const Error error = value->Invoke(entry.Body(kind), frame);
    if (Content(value) == before) return error;
    // A result that cannot be delivered does not undo the work.
    if (Failed(error) && error != Error::NoReturnSlot) {
      std::string types;
      for (int i = 0; i < frame.GetArgCount(); ++i)
        types += fmt::format(" {:#x}", frame.GetArgType(i));
      ADD_FAILURE() << entry.name << " answered " << static_cast<int>(error) << " to" << types
                    << " and changed\n  " << before << "\nto\n  " << Content(value);
    }
    value = Make(GetParam());
    before = Content(value);
    return error;
  };
  // Only the argument counts that the member takes are worth many frames.
  std::vector<int> counts;
  const Subscript block = GetParam().count > 0 ? Subscript(0) : Subscript();
  for (int count = 0; count <= kMostArguments; ++count) {
    call(std::vector<CScriptNuboObject*>(count), nullptr, block);
    if (call(std::vector(count, Integer(owner, 1)), &*number, block) != Error::ArgumentCount)
      counts.push_back(count);
  }
  for (int i = 0; i < kMixedFrames && !counts.empty() && !HasFailure(); ++i) {
    const auto arguments = MixArguments(Pick(counts), objects, &*value, owner);
    CScriptNuboObject* result = random_() % 4 == 0 ? Pick(objects) : &*number;
    call(arguments, result, MostlyGoodSubscript());
  }
}

TEST_P(Sweep, MembersSurviveBadFrames) {
  const Value value = Make(GetParam());
  for (const nubo::MemberTable* table = value->Members(); table != nullptr; table = table->base) {
    for (const nubo::MethodEntry& entry : table->entries) {
      for (MemberKind kind : {MemberKind::Method, MemberKind::Getter, MemberKind::Setter}) {
        if (entry.Body(kind) != nullptr) SweepMember(entry, kind);
      }
    }
  }
}

TEST_P(Sweep, OperationsSurviveBadSubscripts) {
  for (const Subscript& at : kSubscripts) {
    const auto attempt = [&](const char* name, auto operation) {
      SCOPED_TRACE(fmt::format("{} at {} indices from {}", name, at.Count(), at[0]));
      ExpectUnchangedIfRefused(operation);
    };
    void* address = nullptr;
    Complex number;
    platform::Variant variant;
    attempt("read", [&](auto& value) { return value.GetElement(number, at); });
    attempt("write", [&](auto& value) { return value.SetElement(1e300, at); });
    attempt("parse", [&](auto& value) { return value.ParseElement("unknown", at); });
    attempt("lock", [&](auto& value) { return value.LockElement(address, INT32_MAX, at); });
    attempt("resize", [&](auto& value) { return value.SetSubscriptSize(INT32_MAX, at); });
    attempt("shrink", [&](auto& value) { return value.ResizeAt(-7, at); });
    attempt("reshape", [&](auto& value) { return value.ResizeLayer(-2, -2, at); });
    attempt("copy", [&](auto& value) { return value.CopyDataIn(&number, INT32_MAX, 1); });
    attempt("export", [&](auto& value) { return value.ExportRaw(variant, at); });
    attempt("import", [&](auto& value) { return value.ImportRaw(platform::Variant(1), at); });
    attempt("to variant", [&](auto& value) { return value.GetElementVariant(variant, at); });
    attempt("from variant",
            [&](auto& value) { return value.SetElementVariant(platform::Variant::Null(), at); });
  }
}

TEST_P(Sweep, OperatorsSurviveBadOperands) {
  std::deque<Value> owner;
  for (CScriptNuboObject* operand : MakeObjects(owner)) {
    for (OpCode code :
         {OpCode::Assign, OpCode::Multiply, OpCode::Divide, OpCode::Xor, OpCode::Less}) {
      SCOPED_TRACE(fmt::format("code {}, type {:#x}", static_cast<int>(code),
                               operand != nullptr ? operand->GetTypeCode() : 0));
      nubo::OperatorOptions options;
      ExpectUnchangedIfRefused([&](auto& value) {
        return value.ApplyOperator(MostlyGoodSubscript(), code, {operand, MostlyGoodSubscript()},
                                   options);
      });
    }
  }
}

TEST_P(Sweep, DeclarationsSurviveBadFrames) {
  std::deque<Value> owner;
  const std::vector<CScriptNuboObject*> objects = MakeObjects(owner);
  for (int i = 0; i < kMixedFrames * kMostArguments; ++i) {
    Arguments arguments;
    for (auto* object : MixArguments(i % kMostArguments + 1, objects, nullptr, owner)) {
      arguments.emplace_back(ValueRef(values, {object}));
    }
    try {
      Content(Create(GetParam().code, arguments, GetParam().count));
    } catch (const core::ValueError&) {
      // A refusal is as good as a value that can be read and deleted.
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Values, Sweep, testing::ValuesIn(kKinds),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace kavolt::test
