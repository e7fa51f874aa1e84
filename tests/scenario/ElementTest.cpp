#include "scenario/Element.h"

#include <gtest/gtest.h>

#include "scenario/ElementCollector.h"

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

Scenario::Element Make(const Attributes& attributes) {
  Scenario::Element element;
  for (const auto& [name, value] : attributes) element.AddAttribute(name, value);
  return element;
}

Attributes Read(const std::string& text) {
  Scenario::Element element;
  element.FromString(text);
  return Attributes(element.attributes.begin(), element.attributes.end());
}

TEST(ElementTest, AttributesKeepTheirFirstValueAndAnAbsentOneReadsEmpty) {
  Scenario::Element element = Make({{"a", "1"}, {"a", "2"}});
  EXPECT_EQ(element.GetAttribute("a"), "1");
  EXPECT_EQ(element.GetAttribute("A"), "") << "names are compared exactly";
  EXPECT_EQ(element.GetAttribute("b"), "");
  EXPECT_EQ(element.attributes.size(), 1u) << "reading adds nothing";
  EXPECT_EQ(Scenario::Element().line, 0);
}

TEST(ElementTest, TextFormListsAttributesInNameOrder) {
  EXPECT_EQ(Make({}).ToString(), "");
  EXPECT_EQ(Make({{"b", "2"}, {"a", "1"}}).ToString(), "[a=1],[b=2],");
  // Double-byte names are ordered by their characters, after every ASCII name.
  EXPECT_EQ(Make({{"名前", "x"}, {"z", "y"}}).ToString(), "[z=y],[名前=x],");
  EXPECT_EQ(Read(""), Attributes{});
}

// Texts written in the plain form, as saves already hold them, read as the expression
// reads them.
TEST(ElementTest, PlainTextFormReadsAsTheExpressionParsesIt) {
  struct Case {
    std::string text;
    Attributes expected;
  };
  const Case cases[] = {
      {"[a=1],[b=2],", {{"a", "1"}, {"b", "2"}}},
      {"[a=1 b=2],", {{"a", "1 b=2"}}},
      {"[a=],[b=c],", {{"a", "],[b=c"}}},
      {"[a=x]],", {{"a", "x]"}}},
      {"junk[a=1],more", {{"a", "1"}}},
      {"[a=1]", {}},
      {"[a=1],[a=2],", {{"a", "1"}}},
      {"[file=bg\\sky],[name=表示],", {{"file", "bg\\sky"}, {"name", "表示"}}},
      // 0x83 0x5D is a double-byte character whose trail byte is "]": before a comma it ends the value.
      {"[a=\x83],],[b=1],", {{"a", "\x83"}, {"b", "1"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.expected) << c.text;
}

TEST(ElementTest, EveryNameAndValueSurvivesTheRoundTrip) {
  const Attributes cases[] = {
      {{"a", "1"}, {"b", "2"}},
      {{"value", "a],b"}, {"name", "x"}},
      {{"a=b", "c"}},
      {{"k", "100%"}, {"p", "[x=y],"}},
      {{"k", "\x83]"}, {"m", "\x83],"}},
      {{"layer", "立ち絵左"}, {"file", "%25"}},
      {{"text", "a\nb"}, {"z", "],"}},
  };
  for (const Attributes& attributes : cases) {
    const std::string text = Make(attributes).ToString();
    Scenario::Element copy;
    copy.FromString(text);
    EXPECT_EQ(copy.attributes, Make(attributes).attributes) << text;
  }
  EXPECT_EQ(Make({{"a", "1"}, {"b", "表"}}).ToString(), "[a=1],[b=表],") << "plain pairs stay plain";
}

TEST(ElementTest, EmptyNamesAndValuesAreNotWritten) {
  EXPECT_EQ(Make({{"a", ""}, {"b", "c"}}).ToString(), "[b=c],");
  EXPECT_EQ(Make({{"", "x"}}).ToString(), "");
}

TEST(ElementCollectorTest, QueueHandsOutInOrderAndSwapsWhole) {
  Scenario::ElementCollector first;
  Scenario::ElementCollector second;
  EXPECT_EQ(first.PopFront(), nullptr);
  first.Clear();
  for (const char* name : {"a", "b", "c"}) {
    first.elements.push_back(std::make_unique<Scenario::Element>());
    first.elements.back()->name = name;
  }
  second.elements.push_back(std::make_unique<Scenario::Element>());
  second.elements.back()->name = "x";
  first.Swap(second);
  first.Swap(first);
  ASSERT_EQ(first.elements.size(), 1u);
  EXPECT_EQ(first.PopFront()->name, "x");
  EXPECT_EQ(second.PopFront()->name, "a");
  EXPECT_EQ(second.PopFront()->name, "b");
  second.Clear();
  EXPECT_TRUE(second.elements.empty());
}

}  // namespace
