// The framework's own behaviour, seen from an object of the core and with real values as arguments.

#include "framework/nubo/collection.h"
#include "support/value_fixture.h"

namespace kavolt::test {
namespace {

using nubo::CCallFrame;
using nubo::MemberKind;

class Label : public nubo::CKKSRObj {
 public:
  explicit Label(std::string text) : text_(std::move(text)) {}
  std::string GetText() const override { return text_; }

 private:
  std::string text_;
};

class Shelf : public nubo::KCCollectionBase {
 public:
  Shelf() : KCCollectionBase(type::kStorage) {}

  bool IsNotEmpty() override { return true; }
  Error NextItem(std::int32_t&, CScriptNuboObject&) override { return Error::NotSupported; }

  Error Count(std::int32_t& out) override {
    out = static_cast<std::int32_t>(labels_.size());
    return Error::None;
  }

  // The type of what the argument stands for, if that is a series.
  Error Item(CCallFrame& frame) override {
    return frame.SetReturnInt(frame.GetArgObject(0, type::kAnySeries).object->GetTypeCode());
  }

  std::int32_t DoShow(std::int32_t mode) override { return 100 + mode; }
  bool HasItems() const override { return true; }

  CKKSRObj* GetFirstItem() override {
    next_ = 0;
    return GetNextItem();
  }

  CKKSRObj* GetNextItem() override { return next_ < labels_.size() ? &labels_[next_++] : nullptr; }

 private:
  std::vector<Label> labels_{Label("b"), Label("A"), Label("a")};
  std::size_t next_ = 0;
};

class Framework : public ValueTest {
 protected:
  Shelf object;
  ValueRef shelf{values, {&object}};
};

TEST_F(Framework, MembersMatchExactlyByKindAndAreInherited) {
  EXPECT_EQ(shelf.Call("Count"), 3);
  EXPECT_EQ(shelf.Call("Show"), 101);
  EXPECT_EQ(shelf.Call("Show", {3}), 103);
  EXPECT_EQ(shelf.Call("Show", {"no number"}), 101);
  EXPECT_EQ(object.FindMember("show", MemberKind::Method), nullptr);
  EXPECT_EQ(object.FindMember("Count", MemberKind::Getter), nullptr);
}

TEST_F(Framework, BadFramesAnswerTheirCodes) {
  const Value series = Create(type::kLocalSeries | type::kInt, {}, 2);
  EXPECT_EQ(shelf.Call("Item", {series[1]}), type::kLocalSeries | type::kInt);
  EXPECT_EQ(shelf.TryCall("Item", {1}), Error::WrongObject);
  EXPECT_EQ(shelf.TryCall("Item"), Error::ArgumentCount);
  EXPECT_EQ(shelf.TryCall("Item", {core::Argument()}), Error::ArgumentCount);
  EXPECT_EQ(shelf.TryCall("Select", {1, 2}), Error::None);
  EXPECT_EQ(shelf.TryCall("Select", {1, 2, 3}), Error::ArgumentCount);
  EXPECT_EQ(shelf.TryCall("Select", {1, "text"}), Error::Refused);
  EXPECT_EQ(shelf.TryCall("GetStorage", {"name", 0}), Error::WrongObject);
  EXPECT_EQ(shelf.TryInvoke(MemberKind::Method, "Count", {}, nullptr), Error::NoReturnSlot);
}

TEST_F(Framework, AHandleReadsAndShowsAsValidOrNot) {
  nubo::Host() = core.Host();
  core::NamedObject named("Data1_A");
  EXPECT_EQ(ValueRef(values, {&named}).Read<double>(), 1);
  EXPECT_EQ(ValueRef(values, {&named}).Display(), "object");
  EXPECT_EQ(shelf.Read<double>(), 0);
  EXPECT_EQ(shelf.Display(), "storage[Invalid Object]");
  nubo::Host() = {};
}

TEST_F(Framework, ItemsAreSortedStablyWithoutCase) {
  std::string order;
  for (const nubo::CKKSRObj* item : object.CollectItems()) order += item->GetText();
  EXPECT_EQ(order, "Aab");
}

TEST_F(Framework, AnArchiveWithAnOlderSchemaIsRefused) {
  const auto serialize = [](nubo::CSRBase&& stored, nubo::CSRArchive archive) {
    stored.Serialize(archive);
  };
  EXPECT_THROW(serialize(Shelf(), {.loading = true, .objectSchema = 0x12}),
               nubo::CSRArchiveException);
  EXPECT_NO_THROW(serialize(Shelf(), {.loading = true, .objectSchema = 0xF012}));
  EXPECT_NO_THROW(serialize(Shelf(), {.marker = 0, .loading = true}));
  EXPECT_NO_THROW(serialize(Shelf(), {.loading = false}));
  EXPECT_NO_THROW(serialize(Label(""), {.loading = true}));
}

}  // namespace
}  // namespace kavolt::test
