#include "variables/VariableCollector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VariableCollector, OrdersByCp932CharacterCodesNotBytes) {
  Variable::VariableCollector<int> collector;
  // Half-width ｱ (0xB1) comes before あ (0x82A0) although its byte is larger; a name
  // that begins a longer one comes first.
  for (const char* name : {"あい", "ｱ", "あ", "B", "a", "ア"}) collector.Add(name, 0);
  std::vector<std::string> names;
  for (const auto& entry : collector) names.push_back(entry.first);
  std::vector<std::string> expected = {"B", "a", "ｱ", "あ", "あい", "ア"};
  EXPECT_EQ(names, expected);
}

TEST(VariableCollector, AddNeverOverwritesAndRefusesEmptyNames) {
  Variable::VariableCollector<std::string> collector;
  EXPECT_TRUE(collector.Add("key", "first"));
  EXPECT_FALSE(collector.Add("key", "second"));
  EXPECT_FALSE(collector.Add("", "x"));
  EXPECT_FALSE(collector.Exists(""));
  std::string value = "preset";
  collector.Get("missing", value);
  EXPECT_EQ(value, "preset");
  collector.Get("key", value);
  EXPECT_EQ(value, "first");
  EXPECT_EQ(collector.size(), 1u);
}

}  // namespace
