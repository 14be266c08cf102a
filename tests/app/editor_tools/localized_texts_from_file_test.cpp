// Description files read into paragraphs by language and into addon page paragraph lists.
#include "app/editor_tools/localized_texts_from_file.h"

#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "tests/fixtures/app_fixture.h"

namespace EditorScripts::AddonPageScripts {
namespace {

using Language::LanguageId;
using Language::LocalizedString;
using UI::UIStates::AddonPageScripts::ListOfLocalizedStrings;
using UI::UIStates::AddonPageScripts::ListOfLocalizedTexts;
using Paragraphs = LocalizedTextsFromFile::ParagraphsByLanguage;

// Gives each test its own temporary folder and a way to turn a text into a file path, since the
// reader under test takes paths, not text.
class LocalizedTextsFromFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& content) {
    // The counter gives each file a new name, description1.txt, description2.txt and so on, so a
    // test can write several and still read the earlier ones.
    std::string path = dir.File("description" + std::to_string(++_count) + ".txt");
    tessary_test::WriteFile(path, content);
    return path;
  }
  tessary_test::TempDir dir;

 private:
  int _count = 0;
};

// Shows the whole format: a language code, two blank lines before each paragraph, and a blank line
// with a line of hyphens between sections. Used for both ways of reading, so their results can be
// compared.
const char* const kTwoLanguages =
    "en\n\n\nFirst paragraph.\n\n\nSecond paragraph.\n\n---\n"
    "ru\n\n\nПервый абзац.\n\n\nВторой абзац.";

// Each case writes one file and compares the full result. The result is a list of pairs, not a
// map, so the order of the sections counts as well as their texts.
TEST_F(LocalizedTextsFromFileTest, GetByLanguageSplitsSectionsAndParagraphs) {
  struct Case {
    const char* name;
    std::string file;
    Paragraphs expected;
  };
  const Case cases[] = {
      {"two languages with two paragraphs",
       kTwoLanguages,
       {{LanguageId::English, {"First paragraph.", "Second paragraph."}},
        {LanguageId::Russian, {"Первый абзац.", "Второй абзац."}}}},
      {"sections keep the file's order, not the enumeration's",
       "ru\n\n\nА\n\n---\nen\n\n\nB",
       {{LanguageId::Russian, {"А"}}, {LanguageId::English, {"B"}}}},
      {"capital header", "EN\n\n\nHello", {{LanguageId::English, {"Hello"}}}},
      {"a paragraph holding one blank line stays one",
       "de\n\n\nLine one\n\nLine two",
       {{LanguageId::German, {"Line one\n\nLine two"}}}},
      {"trailing line feeds at the end of the file are kept",
       "pt\n\n\nOlá\n\n",
       {{LanguageId::Portuguese, {"Olá\n\n"}}}},
      {"empty and white-space parts are skipped",
       "es\n\n\n \t \n\n\nHola\n\n\n\xC2\xA0\xE3\x80\x80\n\n\n\n\n\nAdiós",
       {{LanguageId::Spanish, {"Hola", "Adiós"}}}},
      {"a header alone gives no paragraphs", "it", {{LanguageId::Italian, {}}}},
      {"Windows line ends",
       "en\r\n\r\n\r\nHi\r\n\r\n---\r\npl\r\n\r\n\r\nCześć\r\n",
       {{LanguageId::English, {"Hi"}}, {LanguageId::Polish, {"Cześć\n"}}}},
      {"longer separator lines",
       "fr\n\n\nBonjour\n\n\n\n------\nid\n\n\nHalo",
       {{LanguageId::French, {"Bonjour"}}, {LanguageId::Indonesian, {"Halo"}}}},
      {"hyphens without a blank line before them are text",
       "en\n\n\nA\n---\nde\n\n\nB",
       {{LanguageId::English, {"A\n---\nde", "B"}}}},
      {"a UTF-8 byte-order mark does not hide the first code",
       "\xEF\xBB\xBF"
       "en\n\n\nHi",
       {{LanguageId::English, {"Hi"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LocalizedTextsFromFile::GetByLanguage(Write(c.file)), c.expected);
  }
}

TEST_F(LocalizedTextsFromFileTest, EveryCodeNamesItsLanguage) {
  const std::pair<const char*, LanguageId> codes[] = {
      {"en", LanguageId::English},    {"ru", LanguageId::Russian}, {"de", LanguageId::German},
      {"fr", LanguageId::French},     {"es", LanguageId::Spanish}, {"it", LanguageId::Italian},
      {"pt", LanguageId::Portuguese}, {"pl", LanguageId::Polish},  {"id", LanguageId::Indonesian},
  };
  // All nine sections go into one file, so a code mapped to the wrong language shows up next to
  // the others and in its place in the order.
  std::string file;
  Paragraphs expected;
  for (const auto& [code, language] : codes) {
    // The separator goes only between sections; the file neither starts nor ends with one.
    if (!file.empty()) file += "\n\n---\n";
    file += std::string(code) + "\n\n\ntext " + code;
    expected.push_back({language, {std::string("text ") + code}});
  }
  EXPECT_EQ(LocalizedTextsFromFile::GetByLanguage(Write(file)), expected);
}

TEST_F(LocalizedTextsFromFileTest, BadFilesFailWithTheirMessages) {
  struct Case {
    const char* name;
    std::string file;
    // Held by reference because type_info cannot be copied; the objects that typeid refers to last
    // until the program ends.
    const std::type_info& type;
    std::string message;
  };
  const Case cases[] = {
      {"unknown code", "xx\n\n\nText", typeid(platform::Error), "Неизвестный язык xx"},
      {"the message carries the lower-cased code", "РУ\n\n\nТекст", typeid(platform::Error),
       "Неизвестный язык ру"},
      {"a header with a trailing blank", "en \n\n\nText", typeid(platform::Error),
       "Неизвестный язык en "},
      {"a header followed by one blank line", "en\n\nText", typeid(platform::Error),
       "Неизвестный язык en\n\ntext"},
      {"an unknown later section", "en\n\n\nA\n\n---\nxx\n\n\nB", typeid(platform::Error),
       "Неизвестный язык xx"},
      {"empty file", "", typeid(platform::Error), "Неизвестный язык "},
      {"a language twice", "en\n\n\nA\n\n---\nEN\n\n\nB", typeid(platform::DuplicateKeyError),
       "An item with the same key has already been added. Key: English"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Write(c.file);
    // Both ways of reading must fail alike, with the same type and the same message, for the same
    // file.
    for (bool byLanguage : {true, false}) {
      try {
        if (byLanguage) {
          LocalizedTextsFromFile::GetByLanguage(path);
        } else {
          LocalizedTextsFromFile::Get(path);
        }
        // Reached only when nothing was thrown. An exception outside the platform::Error family is
        // not caught below and fails the test through the framework.
        ADD_FAILURE() << "no error";
      } catch (const platform::Error& error) {
        // The handler also takes derived errors, so the exact type is compared: a
        // DuplicateKeyError where a plain Error is expected would fail here.
        EXPECT_EQ(typeid(error), c.type) << error.TypeName();
        EXPECT_EQ(error.what(), c.message);
      }
    }
  }
}

TEST_F(LocalizedTextsFromFileTest, MissingFileIsFileNotFound) {
  // The path is only named, not written, and cannot clash with the numbered names that Write
  // gives.
  EXPECT_THROW(LocalizedTextsFromFile::Get(dir.File("none.txt")), platform::FileNotFoundError);
}

TEST_F(LocalizedTextsFromFileTest, FilesOverTheSizeLimitAreRefusedNamingIt) {
  const std::string header = "en\n\n\n";
  const size_t limit = LocalizedTextsFromFile::kMaxFileBytes;
  // Pins the constant to 1048576, the number that the expected message below spells out; a change
  // to the limit has to change both.
  ASSERT_EQ(limit, size_t{1} << 20);
  // At the limit a file is read whole; one byte more is an error before any of it is split.
  std::string atLimit = Write(header + std::string(limit - header.size(), 'A'));
  Paragraphs read = LocalizedTextsFromFile::GetByLanguage(atLimit);
  ASSERT_EQ(read.size(), 1u);
  // The header takes 5 bytes, two letters and three line feeds, so 1048571 letters fill the file
  // to the limit exactly. All of them must come back as one paragraph.
  EXPECT_EQ(read[0].second, std::vector<std::string>{std::string(limit - header.size(), 'A')});

  // One letter more than above, 1048572, for a file of 1048577 bytes.
  std::string overLimit = Write(header + std::string(limit + 1 - header.size(), 'A'));
  // Get must refuse the file as well as GetByLanguage, with a message that names the path and the
  // limit.
  for (bool byLanguage : {true, false}) {
    try {
      if (byLanguage) {
        LocalizedTextsFromFile::GetByLanguage(overLimit);
      } else {
        LocalizedTextsFromFile::Get(overLimit);
      }
      ADD_FAILURE() << "no error";
    } catch (const platform::IOError& error) {
      EXPECT_EQ(error.what(),
                "Could not read file '" + overLimit + "': larger than the limit of 1048576 bytes");
    }
  }
}

TEST_F(LocalizedTextsFromFileTest, GetGivesEachParagraphInEveryLanguageInSectionOrder) {
  // The result is turned round compared with GetByLanguage: the outer list goes by paragraph, the
  // inner one by language in the order of the sections. Two languages with two paragraphs give two
  // entries of two texts.
  ListOfLocalizedTexts expected{{
      ListOfLocalizedStrings{{LocalizedString(LanguageId::English, "First paragraph."),
                              LocalizedString(LanguageId::Russian, "Первый абзац.")}},
      ListOfLocalizedStrings{{LocalizedString(LanguageId::English, "Second paragraph."),
                              LocalizedString(LanguageId::Russian, "Второй абзац.")}},
  }};
  EXPECT_EQ(LocalizedTextsFromFile::Get(Write(kTwoLanguages)), expected);
}

TEST_F(LocalizedTextsFromFileTest, GetCountsTheFirstSectionsParagraphs) {
  // Paragraphs beyond the first section's count are left out.
  std::string longer = Write("de\n\n\nEins\n\n---\nen\n\n\nOne\n\n\nTwo");
  // German comes first with one paragraph, so the count is 1 and the English "Two" does not
  // appear.
  ListOfLocalizedTexts expected{{ListOfLocalizedStrings{
      {LocalizedString(LanguageId::German, "Eins"), LocalizedString(LanguageId::English, "One")}}}};
  EXPECT_EQ(LocalizedTextsFromFile::Get(longer), expected);

  // A later section with fewer is an index error for Get, and fine by language.
  std::string shorter = Write("en\n\n\nOne\n\n\nTwo\n\n---\nde\n\n\nEins");
  // The English section sets the count to 2, but the German one has no second paragraph to give.
  EXPECT_THROW(LocalizedTextsFromFile::Get(shorter), platform::IndexOutOfRangeError);
  // Index 1 is the second section, the German one, which keeps its single paragraph here.
  EXPECT_EQ(LocalizedTextsFromFile::GetByLanguage(shorter).at(1).second.size(), 1u);

  // A first section without paragraphs gives none.
  EXPECT_TRUE(LocalizedTextsFromFile::Get(Write("en\n\n---\nde\n\n\nEins")).LocalizedTexts.empty());
}

// The demo's add-on pages show this file: every possible language, the same paragraph count,
// and no paragraph that would show a stray empty line.
TEST_F(LocalizedTextsFromFileTest, SampleDescriptionIsCompleteInTheSixLanguages) {
  std::string sample = std::string(TESSARY_SOURCE_DIR) + "/content/descriptions/tessary-demo.txt";
  Paragraphs byLanguage = LocalizedTextsFromFile::GetByLanguage(sample);
  std::vector<LanguageId> languages;
  for (const auto& [language, paragraphs] : byLanguage) {
    languages.push_back(language);
    // Get takes its count from the first section, so equal counts mean that no paragraph is
    // dropped and no index error is raised.
    EXPECT_EQ(paragraphs.size(), byLanguage.front().second.size());
    for (const auto& paragraph : paragraphs) {
      EXPECT_FALSE(paragraph.empty());
      EXPECT_NE(paragraph.back(), '\n') << paragraph;
      EXPECT_NE(paragraph.front(), '\n') << paragraph;
    }
  }
  // Compared as a list, so the order of the sections is fixed too, and a seventh language would
  // fail.
  EXPECT_EQ(languages, (std::vector<LanguageId>{LanguageId::English, LanguageId::Russian,
                                                LanguageId::German, LanguageId::Indonesian,
                                                LanguageId::Portuguese, LanguageId::Spanish}));
  // At least two paragraphs, so the sample really exercises the split between them.
  EXPECT_GE(byLanguage.front().second.size(), 2u);
  // Reads the same file the other way and expects one entry for each paragraph of the first
  // section.
  EXPECT_EQ(LocalizedTextsFromFile::Get(sample).LocalizedTexts.size(),
            byLanguage.front().second.size());
}

}  // namespace
}  // namespace EditorScripts::AddonPageScripts
