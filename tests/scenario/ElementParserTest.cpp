#include "scenario/ElementParser.h"

#include <gtest/gtest.h>

namespace {

// One element as "name" or "name a=1 b=2" (attributes in map order); a letter as its value
// alone, with "\n" for the closing line feed.
std::vector<std::string> Parse(const std::string& line, const Scenario::PlayerNames* names = nullptr) {
  std::vector<std::unique_ptr<Scenario::Element>> elements;
  Scenario::ElementParser().Parse(line, elements, names);
  std::vector<std::string> shown;
  for (const auto& element : elements) {
    if (element->name == "letter" && element->attributes.size() == 1) {
      shown.push_back(element->GetAttribute("value"));
      continue;
    }
    std::string text = element->name;
    for (const auto& [name, value] : element->attributes) text += " " + name + "=" + value;
    shown.push_back(text);
  }
  return shown;
}

struct LineCase {
  std::string line;
  std::vector<std::string> elements;
};

TEST(ElementParserTest, LinesBecomeTheirElements) {
  const LineCase cases[] = {
      {"Hello<pb>", {"H", "e", "l", "l", "o", "pb", "\n"}},
      {"<bgm name=\"a\"><pb>", {"bgm name=a", "pb"}},
      {"  \t<se name=\"s\" time=\"500\">\t ", {"se name=s time=500"}},
      {"＠Name", {"name value=Name"}},
      {"＠", {"name value="}},
      {"abc＠Def", {"a", "b", "c", "name value=Def", "\n"}},
      {"  ＠Name", {"name value=Name"}},
      {"", {}},
      {" \t ", {}},
      // Quoted values may hold ">" and "/"; names are the first word.
      {"<x a=\"1>2\">", {"x a=1>2"}},
      {"<movie file=\"a/b\" >", {"movie file=a/b"}},
      {"< set  a = \"1\"  b=\"two words\">", {"set a=1 b=two words"}},
      {"<x a=\"1\" a=\"2\">", {"x a=1"}},
      {"</if>", {"/if"}},
      {"< >", {""}},
      {"<>>", {">"}},
      // A "<" that opens no tag is text.
      {"<x a=\"\">", {"<", "x", " ", "a", "=", "\"", "\"", ">", "\n"}},
      {"a<b", {"a", "<", "b", "\n"}},
      {"<x a=\"1>", {"<", "x", " ", "a", "=", "\"", "1", ">", "\n"}},
      // Attributes need double quotes.
      {"<wait time=500>", {"wait"}},
      {"<set a=1 b=\"2\">", {"set a=1 b=2"}},
      // Double-byte characters are one letter each, also with a 0x5C trail byte (表, ソ).
      {"表示ソ<pb>", {"表", "示", "ソ", "pb", "\n"}},
      {"ｱ半角", {"ｱ", "半", "角", "\n"}},
      // A lead byte that ends the line is a letter of its own.
      {"a\x83", {"a", "\x83", "\n"}},
      {"%name%です", {"%", "n", "a", "m", "e", "%", "で", "す", "\n"}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(Parse(c.line), c.elements) << c.line;
}

TEST(ElementParserTest, LongLinesOfOpenMarksBlanksOrQuotesAreReadWhole) {
  const std::size_t size = 50000;
  std::vector<std::string> marks(size, "<");
  marks.push_back("\n");
  EXPECT_EQ(Parse(std::string(size, '<')), marks);
  // The first "<" opens a tag that runs to the only ">".
  EXPECT_EQ(Parse(std::string(size, '<') + "pb>"), std::vector<std::string>{std::string(size - 1, '<') + "pb"});

  std::vector<std::string> open{"<", "x", " ", "a", "=", "\""};
  open.insert(open.end(), size, "b");
  open.push_back("\n");
  EXPECT_EQ(Parse("<x a=\"" + std::string(size, 'b')), open);

  const std::string blanks(size, ' ');
  EXPECT_EQ(Parse("<ruby" + std::string(100, ' ') + "x>"), std::vector<std::string>{"ruby"});
  EXPECT_EQ(Parse("<set" + blanks + "a" + blanks + "=" + blanks + "\"1\"" + blanks + ">"),
            std::vector<std::string>{"set a=1"});
}

TEST(ElementParserTest, PlayerNamesGoInAsPlainText) {
  const Scenario::PlayerNames names{"<pb>＠太郎", "山\"田"};
  const LineCase cases[] = {
      {"%name%です", {"<", "p", "b", ">", "＠", "太", "郎", "で", "す", "\n"}},
      {"<set file=\"%family%\">%family%", {"set file=山\"田", "山", "\"", "田", "\n"}},
      {"a＠%name%", {"a", "name value=<pb>＠太郎", "\n"}},
      {"%nam%", {"%", "n", "a", "m", "%", "\n"}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(Parse(c.line, &names), c.elements) << c.line;

  const Scenario::PlayerNames empty;
  EXPECT_EQ(Parse("%name%<pb>", &empty), std::vector<std::string>{"pb"}) << "no text, no line feed";
}

TEST(ElementParserTest, NamesAreReplacedFromTheLeftAndNotSearchedAgain) {
  const Scenario::PlayerNames names{"%family%", "F"};
  std::string text = "%name%/%family%";
  EXPECT_TRUE(Scenario::ReplacePlaceholders(text, names));
  EXPECT_EQ(text, "%family%/F");
  std::string plain = "name";
  EXPECT_FALSE(Scenario::ReplacePlaceholders(plain, names));
}

}  // namespace
