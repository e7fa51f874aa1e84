/*
 * Tests how SettingManager::Load fills its fields from a settings file written into a scratch
 * Program folder, which the platform's executable folder is pointed at for each test. The fixture
 * reads two sample files once per suite. Each test edits their text, by replacing a substring,
 * cutting it short or inverting every byte into pf.dat, then writes it and loads.
 * ExpectSampleValues holds what the unedited samples must give. The failure tests check which
 * fields keep values read before reading stopped and which stay at their defaults. Looping tests
 * make a fresh SettingManager per case so no earlier load carries into the next.
 */
#include "settings/SettingManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <cstdlib>

#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "platform/system/Folders.h"
#include "support/TestFolder.h"

namespace {

class SettingManagerTest : public testing::Test {
protected:
  // Made by the settings tool; the values the tests expect are in ExpectSampleValues.
  static void SetUpTestSuite() {
    // Both samples are static and read once per suite; tests edit copies of them, never the shared
    // strings.
    sample = TestSupport::ReadBytes(std::string(ORVANE_FIXTURES) + "/settings/Preference.xml");
    sampleVersion3 = TestSupport::ReadBytes(std::string(ORVANE_FIXTURES) + "/settings/Preference-v3.xml");
    ASSERT_FALSE(sample.empty());
  }

  // The folder must exist before the executable folder is redirected to it, so that Load looks
  // where LoadPlain and the other tests write.
  void SetUp() override {
    program = scratch.Path() + "Program/";
    std::filesystem::create_directories(program);
    Platform::OverrideExecutableFolder(program);
    files = std::make_unique<IO::FileManager>();
    settings = std::make_unique<Setting::SettingManager>();
  }
  // Objects go in reverse order of creation, and an empty path resets the executable-folder
  // override so a later test does not see this test's folder.
  void TearDown() override {
    settings.reset();
    files.reset();
    Platform::OverrideExecutableFolder("");
  }

  // Only the first occurrence is replaced. A missing `from` is reported as a non-fatal failure
  // naming it, and the text comes back unchanged. For example, replacing "1" with "2" in
  // "<a>1</a><a>1</a>" gives "<a>2</a><a>1</a>".
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos) text.replace(pos, from.size(), to);
    return text;
  }
  // Flips every bit of each byte, so applying it twice returns the input; 'A' (0x41) becomes 0xBE.
  static std::string Inverted(std::string bytes) {
    for (char& c : bytes) c = static_cast<char>(~c);
    return bytes;
  }
  // Overwrites any earlier Preference.xml in the program folder, so one test can load several
  // texts in turn.
  bool LoadPlain(const std::string& text) {
    TestSupport::WriteBytes(program + "Preference.xml", text);
    return settings->Load();
  }

  inline static std::string sample;
  inline static std::string sampleVersion3;
  const TestSupport::TestFolder scratch{"game"};
  std::string program;
  std::unique_ptr<IO::FileManager> files;
  std::unique_ptr<Setting::SettingManager> settings;
};

// Covers records from System through TextEdit, so a load that stops before the last record fails
// some of these checks.
void ExpectSampleValues(const Setting::SettingManager& s) {
  EXPECT_EQ(s.system.window.size.width, 1024);
  EXPECT_EQ(s.system.window.size.height, 576);
  EXPECT_EQ(s.system.window.title, "Orvane サンプル");
  EXPECT_EQ(s.system.companyName, "Orvane");
  EXPECT_EQ(s.system.version, 100);
  EXPECT_EQ(s.system.GetDiskName(), "");
  EXPECT_EQ(s.system.save.thumnailSize.height, 90);
  EXPECT_EQ(s.system.gameFps, 60);
  EXPECT_EQ(s.system.cursorArrow, "UI\\cursor_arrow.png");
  EXPECT_EQ(s.system.GetDayFlagName(), "日付");
  EXPECT_EQ(s.system.routeFlagName, "ルート");
  EXPECT_EQ(s.system.defaultFont.Name, "メイリオ");
  EXPECT_EQ(s.system.defaultFont.size, 20);
  EXPECT_EQ(s.system.defaultFont.foreColor, 0xFFFFFFFFu);
  EXPECT_EQ(s.system.defaultFont.lineColor, 0xFF202020u);
  EXPECT_EQ(s.position.backgroundLower.y, 3);
  EXPECT_EQ(s.position.mostfront.x, 7);
  EXPECT_EQ(s.select.font.size, 24);
  EXPECT_EQ(s.tips.explainFont.foreColor, 0xFF102030u);
  EXPECT_EQ(s.tips.explainPoint.y, 56);
  EXPECT_EQ(s.tips.textBoxColor, 0xFF4080FFu);
  EXPECT_EQ(s.dialog.position.x, 312);
  EXPECT_EQ(s.dialog.messages.GetTitle(), "タイトルに戻りますか？");
  EXPECT_EQ(s.dialog.messages.overWrite, "上書きしますか？");
  EXPECT_EQ(s.dialog.se, "se_dialog");
  EXPECT_EQ(s.voice.mouseThresholdHigh, 8000);
  EXPECT_EQ(s.voice.characterVoiceName, (std::vector<std::string>{"ヒロイン", "友人"}));
  // ASSERT rather than EXPECT, so that a short list ends this function before the [1] index is
  // read.
  ASSERT_EQ(s.bgm.bgm.size(), 2u);
  EXPECT_EQ(s.bgm.bgm[1].name, "bgm02");
  // 4000000000 is above the signed 32-bit maximum of 2147483647, so this passes only if the loop
  // point is kept as unsigned.
  EXPECT_EQ(s.bgm.bgm[1].loopStart, 4000000000u);
  EXPECT_EQ(s.bgm.bgm[1].loopEnd, 1u);
  ASSERT_EQ(s.textBox.textBox.size(), 2u);
  EXPECT_EQ(s.textBox.textBox[1].type, "monologue");
  EXPECT_EQ(s.textBox.textBox[1].nameFont.foreColor, 0xFFFFE0A0u);
  EXPECT_EQ(s.textBox.textBox[1].namePosition.x, 11);
  EXPECT_EQ(s.textBox.textBox[1].GetObjectName(), "TextBox_monologue");
  EXPECT_EQ(s.textBox.textBox[0].isSlide, 1);
  EXPECT_EQ(s.textBox.textBox[1].iconPosition.y, 540);
  EXPECT_EQ(s.place.object15, "Place15");
  EXPECT_EQ(s.history.wordFont.size, 20);
  EXPECT_EQ(s.skinship.clickSe, "se_click");
  EXPECT_EQ(s.special.memorySelectColor, 0xFFFFC040u);
  EXPECT_EQ(s.config.explainFont.withShadow, 0);
  EXPECT_EQ(s.config.characterCount, 2);
  EXPECT_EQ(s.textEdit.textureFile, "UI\\textedit.png");
  EXPECT_EQ(s.textEdit.baseSize.height, 41);
}

TEST_F(SettingManagerTest, ReadsEveryRecordOfTheToolsSample) {
  ASSERT_TRUE(LoadPlain(sample));
  ExpectSampleValues(*settings);
}

// Lists in the version 3 archive have no item_version after their count and must still give every
// sample value.
TEST_F(SettingManagerTest, ArchiveVersionThreeListsHaveNoItemVersion) {
  ASSERT_TRUE(LoadPlain(sampleVersion3));
  ExpectSampleValues(*settings);
}

TEST_F(SettingManagerTest, ItemVersionIsRequiredAboveVersionThreeAndRefusedBelow) {
  // The first count followed by item_version is the character voice name list. Load fails there,
  // yet the voice threshold read before it stays at 8000.
  std::string withoutItemVersion = Replaced(sample, "<count>2</count>\r\n\t\t<item_version>0</item_version>", "<count>2</count>");
  EXPECT_FALSE(LoadPlain(withoutItemVersion));
  EXPECT_EQ(settings->voice.mouseThresholdHigh, 8000);
  EXPECT_TRUE(settings->voice.characterVoiceName.empty());

  // A fresh manager, because the failed load above left values in the old one.
  settings = std::make_unique<Setting::SettingManager>();
  std::string withItemVersion = Replaced(sampleVersion3, "<count>2</count>", "<count>2</count><item_version>0</item_version>");
  EXPECT_FALSE(LoadPlain(withItemVersion));
  EXPECT_TRUE(settings->voice.characterVoiceName.empty());
}

TEST_F(SettingManagerTest, InvertedFileWinsAndNoTemporaryCopyIsLeft) {
  // Preference.xml gets a different title from pf.dat. The sample title passing below shows that
  // the inverted pf.dat is the file read.
  TestSupport::WriteBytes(program + "Preference.xml", Replaced(sample, "Orvane サンプル", "plain"));
  TestSupport::WriteBytes(program + "pf.dat", Inverted(sample));
  const TestSupport::TestFolder tempFolder("private-temp");
  std::string temp = tempFolder.Path();
  // TMPDIR points at an empty private folder, and TemporaryFolder is asserted to follow it, so the
  // emptiness check below covers where Load would put a copy.
  std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", temp.c_str(), 1);
  ASSERT_EQ(Platform::TemporaryFolder(), temp);
  bool loaded = settings->Load();
  // TMPDIR is restored before the ASSERT below, which would otherwise return with TMPDIR still
  // pointing at a folder removed when the test ends.
  saved.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", saved.c_str(), 1);
  ASSERT_TRUE(loaded);
  ExpectSampleValues(*settings);
  EXPECT_TRUE(std::filesystem::is_empty(temp));
  // Loading leaves pf.dat on disk byte for byte as written.
  EXPECT_EQ(TestSupport::ReadBytes(program + "pf.dat"), Inverted(sample));
}

TEST_F(SettingManagerTest, SettingsFileNamesMatchIgnoringLetterCase) {
  TestSupport::WriteBytes(program + "PREFERENCE.XML", sample);
  EXPECT_TRUE(settings->Load());
  EXPECT_EQ(settings->system.gameFps, 60);
}

TEST_F(SettingManagerTest, FileCutAfterVoiceKeepsSystemToVoice) {
  // The 8 is the length of "</Voice>", so the cut keeps that end tag.
  std::string cut = sample.substr(0, sample.find("</Voice>") + 8);
  EXPECT_FALSE(LoadPlain(cut));
  EXPECT_EQ(settings->system.window.title, "Orvane サンプル");
  // 0xFF102030 checked byte by byte: 255, 16 (0x10), 32 (0x20), 48 (0x30).
  EXPECT_EQ(settings->tips.explainFont.foreColor >> 24, 255u);
  EXPECT_EQ((settings->tips.explainFont.foreColor >> 16) & 0xFF, 16u);
  EXPECT_EQ((settings->tips.explainFont.foreColor >> 8) & 0xFF, 32u);
  EXPECT_EQ(settings->tips.explainFont.foreColor & 0xFF, 48u);
  EXPECT_EQ(settings->voice.characterVoiceName.size(), 2u);
  // Every record after Voice stays at its defaults. Config's withShadow is 1 here against 0 in the
  // sample.
  EXPECT_TRUE(settings->bgm.bgm.empty());
  EXPECT_TRUE(settings->textBox.textBox.empty());
  EXPECT_EQ(settings->place.object05, "");
  EXPECT_EQ(settings->config.explainFont.withShadow, 1);
  EXPECT_EQ(settings->config.explainFont.withLine, 1);
  EXPECT_EQ(settings->config.explainFont.foreColor, 0u);
  EXPECT_EQ(settings->textEdit.baseSize.height, 0);
}

TEST_F(SettingManagerTest, FileEndingWithoutTheRootEndTagIsReadWhole) {
  // 11 is the length of "</TextEdit>". The three texts end there, after a line break, or inside an
  // unfinished tag, and none has the root end tag.
  std::string cut = sample.substr(0, sample.find("</TextEdit>") + 11);
  for (const std::string& text : {cut, cut + "\r\n", cut + "\r\n  <junk"}) {
    settings = std::make_unique<Setting::SettingManager>();
    EXPECT_TRUE(LoadPlain(text));
    EXPECT_EQ(settings->textEdit.baseSize.height, 41);
  }
}

// The title screen's stand-in is named after the records; a file without it is read whole
// all the same.
TEST_F(SettingManagerTest, TheElementAfterTheRecordsNamesTheTitleScene) {
  // The records are cut as in the test above and closed with the root end tag. Only the element
  // between them differs, and its absence gives an empty scene name.
  const std::string records = sample.substr(0, sample.find("</TextEdit>") + 11);
  const std::string end = "\r\n</boost_serialization>\r\n";
  const struct {
    std::string after;
    std::string titleScene;
  } cases[] = {
      {"\r\n<TitleSceneName>TestScene</TitleSceneName>", "TestScene"},
      {"", ""},
  };
  for (const auto& [after, titleScene] : cases) {
    settings = std::make_unique<Setting::SettingManager>();
    EXPECT_TRUE(LoadPlain(records + after + end)) << after;
    EXPECT_EQ(settings->titleSceneName, titleScene) << after;
    EXPECT_EQ(settings->textEdit.baseSize.height, 41) << after;
  }
}

// Hex with or without 0x, in either letter case and after leading spaces, is read; empty or
// non-hex text gives 0 without failing the load.
TEST_F(SettingManagerTest, ColourSpellings) {
  const std::pair<std::string, std::uint32_t> cases[] = {
      {"FF102030", 0xFF102030u}, {"ff102030", 0xFF102030u}, {"0xff102030", 0xFF102030u},
      {"0XFF102030", 0xFF102030u}, {"  ff336699", 0xFF336699u}, {"ff0000ff", 0xFF0000FFu},
      {"", 0u}, {"zz", 0u},
  };
  for (const auto& [text, expected] : cases) {
    settings = std::make_unique<Setting::SettingManager>();
    // The sample's TextBoxColor is FF4080FF, which ExpectSampleValues checks as tips.textBoxColor.
    EXPECT_TRUE(LoadPlain(Replaced(sample, "<TextBoxColor>FF4080FF</", "<TextBoxColor>" + text + "</"))) << text;
    EXPECT_EQ(settings->tips.textBoxColor, expected) << text;
  }
}

TEST_F(SettingManagerTest, TextsKeepLineBreaksIndentationAndEntities) {
  // CRLF inside the text becomes LF, entities are decoded, and leading spaces and the tab are
  // kept.
  std::string title = "<Title>  一行目\r\n\t二行目 &amp; &lt;x&gt; &quot;y&apos;\r\n</Title>";
  ASSERT_TRUE(LoadPlain(Replaced(sample, "<Title>Orvane サンプル</Title>", title)));
  EXPECT_EQ(settings->system.window.title, "  一行目\n\t二行目 & <x> \"y'\n");
  EXPECT_EQ(settings->textEdit.baseSize.height, 41);
}

TEST_F(SettingManagerTest, IntegersAcceptSurroundingWhiteSpaceAndSign) {
  // " +30 " is read as 30, so leading and trailing space and an explicit plus sign are allowed.
  ASSERT_TRUE(LoadPlain(Replaced(sample, "<GameFps>60</GameFps>", "<GameFps> +30 </GameFps>")));
  EXPECT_EQ(settings->system.gameFps, 30);
}

// Each fault stops the reading where it stands: what was read before stays.
TEST_F(SettingManagerTest, MalformedFileKeepsWhatWasReadBeforeTheFault) {
  // Each case breaks GameFps: a word, trailing junk, a tag differing in letter case, a value past
  // int range, and a value with no end tag.
  const std::pair<std::string, std::string> cases[] = {
      {"<GameFps>60</GameFps>", "<GameFps>sixty</GameFps>"},
      {"<GameFps>60</GameFps>", "<GameFps>6x0</GameFps>"},
      {"<GameFps>60</GameFps>", "<GameFPS>60</GameFPS>"},
      {"<GameFps>60</GameFps>", "<GameFps>99999999999</GameFps>"},
      {"<GameFps>60</GameFps>", "<GameFps>60"},
  };
  for (const auto& [from, to] : cases) {
    settings = std::make_unique<Setting::SettingManager>();
    std::string text = Replaced(sample, from, to);
    // The unclosed case also drops the rest of the file, so the value is followed by end of input.
    if (to == "<GameFps>60") text = text.substr(0, text.find(to) + to.size());
    EXPECT_FALSE(LoadPlain(text)) << to;
    // Version and thumbnail width come before GameFps, so they keep their values. GameFps gets
    // kFallbackFps, and the fields after it keep their defaults.
    EXPECT_EQ(settings->system.version, 100) << to;
    EXPECT_EQ(settings->system.save.thumnailSize.width, 160) << to;
    EXPECT_EQ(settings->system.gameFps, Setting::SettingManager::kFallbackFps) << to;
    EXPECT_EQ(settings->system.cursorArrow, "") << to;
    EXPECT_EQ(settings->system.defaultFont.withLine, 1) << to;
  }
}

TEST_F(SettingManagerTest, ListCountsAboveTheBoundAreRefusedBeforeAnyItem) {
  // The counts are the unsigned maximum, negative, large but well-formed, and not a number; each
  // must be refused.
  for (const std::string count : {"4294967295", "-1", "5000", "2x"}) {
    settings = std::make_unique<Setting::SettingManager>();
    // Same text in and out: only checks that the Bgm record is present, since Replaced reports
    // when it is not.
    std::string text = Replaced(sample, "<Bgm class_id", "<Bgm class_id");
    // The first count after the Bgm record's start is the bgm list's count. 16 is the length of
    // "<count>2</count>".
    std::size_t list = text.find("<count>2</count>", text.find("<Bgm class_id"));
    text.replace(list, 16, "<count>" + count + "</count>");
    EXPECT_FALSE(LoadPlain(text)) << count;
    EXPECT_EQ(settings->voice.characterVoiceName.size(), 2u);
    // The list stays empty, so the count is checked before any item is added.
    EXPECT_TRUE(settings->bgm.bgm.empty()) << count;
  }
}

TEST_F(SettingManagerTest, ListCutInsideAnItemKeepsTheItemsReadBeforeIt) {
  // The cut falls inside the second item. The list has already been sized from its count of 2, so
  // the second entry exists with an empty name.
  std::size_t secondItem = sample.find("<Name>bgm02</Name>");
  EXPECT_FALSE(LoadPlain(sample.substr(0, secondItem)));
  ASSERT_EQ(settings->bgm.bgm.size(), 2u);
  EXPECT_EQ(settings->bgm.bgm[0].name, "bgm01");
  EXPECT_EQ(settings->bgm.bgm[1].name, "");
}

TEST_F(SettingManagerTest, HeaderFaultsLeaveEveryDefault) {
  // A wrong archive signature, an XML declaration alone, and an empty file. Each fails before any
  // record, leaving defaults such as withShadow 1.
  for (const std::string& text : {Replaced(sample, "serialization::archive", "serialization::archivx"),
                                  std::string("<?xml version=\"1.0\"?>"), std::string()}) {
    settings = std::make_unique<Setting::SettingManager>();
    EXPECT_FALSE(LoadPlain(text));
    EXPECT_EQ(settings->system.window.title, "");
    EXPECT_EQ(settings->system.defaultFont.withShadow, 1);
  }
}

// A size with either side unusable is no game size: both sides fall back together.
TEST_F(SettingManagerTest, AWindowSizeWithOneSideUnusableFallsBackWhole) {
  // Zero or negative on either side gives 1024x576 for both sides, and Load still succeeds; only
  // 1280x720 is taken as given.
  struct Case {
    const char* width;
    const char* height;
    int expectedWidth, expectedHeight;
  } cases[] = {{"0", "576", 1024, 576},   {"1280", "0", 1024, 576}, {"-1280", "720", 1024, 576},
               {"1280", "-720", 1024, 576}, {"1280", "720", 1280, 720}};
  for (const Case& c : cases) {
    settings = std::make_unique<Setting::SettingManager>();
    const std::string text = Replaced(Replaced(sample, "<Width>1024</Width>", std::string("<Width>") + c.width + "</Width>"),
                                      "<Height>576</Height>", std::string("<Height>") + c.height + "</Height>");
    EXPECT_TRUE(LoadPlain(text));
    EXPECT_EQ(settings->system.window.size.width, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(settings->system.window.size.height, c.expectedHeight) << c.width << "x" << c.height;
  }
}

// Every reader of the settings sees the usable rate and size that replace the defaults.
TEST_F(SettingManagerTest, NoSettingsFileLeavesEveryDefaultButTheRateAndSize) {
  // The fresh program folder holds no settings file, so Load fails, yet the rate and window size
  // are filled. The other fields keep their defaults, such as the text edit font's shadow and line
  // flags of 1.
  EXPECT_FALSE(settings->Load());
  EXPECT_EQ(settings->system.gameFps, 60);
  EXPECT_EQ(settings->system.window.size.width, 1024);
  EXPECT_EQ(settings->system.window.size.height, 576);
  EXPECT_EQ(settings->textEdit.font.withShadow, 1);
  EXPECT_EQ(settings->textEdit.font.withLine, 1);
}

}  // namespace
