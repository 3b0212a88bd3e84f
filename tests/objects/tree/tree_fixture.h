// The tree objects' tests' fixture: trees and nodes of the built library, through the core.
#pragma once

#include <string>
#include <vector>

#include "abi/tree_types.h"
#include "support/value_fixture.h"

namespace kavolt::test {

using abi::TreeTypeId;
using testing::ElementsAre;

constexpr nubo::TypeCode CodeOf(TreeTypeId id) { return static_cast<nubo::TypeCode>(id); }

inline constexpr nubo::TypeCode kTree = CodeOf(TreeTypeId::Tree);
inline constexpr nubo::TypeCode kTreeNode = CodeOf(TreeTypeId::TreeNode);
inline constexpr nubo::TypeCode kChildren = kTreeNode | abi::kCollectionFlag;

// Trees and nodes from the built library, made and used through the core.
class TreeTest : public ValueTest {
 protected:
  // A tree whose root holds what `content` describes.
  Value TreeOf(std::string_view content) {
    Value tree = Create(kTree);
    tree.Set("XML", "<KavoltStorage>" + std::string(content) + "</KavoltStorage>");
    return tree;
  }

  static std::string Xml(const ValueRef& node) { return node.Get<std::string>("XML"); }

  // What a method or property delivers as a node.
  Value Fetch(const ValueRef& node, std::string_view method, const Arguments& arguments = {}) {
    Value out = Create(kTreeNode);
    node.CallInto(&*out, method, arguments);
    return out;
  }
  Value FetchProperty(const ValueRef& node, std::string_view property) {
    Value out = Create(kTreeNode);
    EXPECT_EQ(node.TryInvoke(nubo::MemberKind::Getter, property, {}, &*out), Error::None);
    return out;
  }

  Value Doubles(const std::vector<double>& numbers) {
    Value series = Create(type::kLocalSeries | type::kDouble, {static_cast<int>(numbers.size())});
    for (std::size_t i = 0; i < numbers.size(); ++i) series[static_cast<int>(i)].Write(numbers[i]);
    return series;
  }

  static std::vector<double> ElementsOf(const ValueRef& series) {
    return Elements(series, series->GetDisplayCount());
  }

  nubo::Error SetAt(const ValueRef& node, const std::vector<std::string>& names,
                    std::string_view property, const core::Argument& value) {
    return node.TryInvokeAt(names, nubo::MemberKind::Setter, property, {value}, nullptr);
  }
};

}  // namespace kavolt::test
