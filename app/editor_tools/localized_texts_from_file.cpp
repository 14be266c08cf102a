/*
 * Reads a text file of translated paragraphs and regroups it by paragraph. GetByLanguage cuts the
 * file into sections, takes the language code from the head of each and collects the paragraphs
 * under it. Get then turns that table round, so that entry i holds paragraph i in every language.
 * Paragraphs are matched by position alone, so the sections must keep the same order. Bad input
 * ends in an exception, not in a partial result.
 */
#include "app/editor_tools/localized_texts_from_file.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/errors.h"
#include "platform/files/file_ops.h"
#include "platform/files/regex_split.h"

namespace EditorScripts::AddonPageScripts {

namespace {

using Language::LanguageId;

// A blank line, a line of three or more hyphens; the next section starts on the line after.
constexpr std::string_view kSectionSeparator = "[\n]{2,}[-]{3,}\n";
// Two or more blank lines; a single blank line stays inside a paragraph.
constexpr std::string_view kPartSeparator = "[\n]{3,}";

struct SectionCode {
  std::string_view code;
  LanguageId language;
};

// Codes must be lower case here, because the text from the file is lowered before it is compared.
constexpr std::array<SectionCode, 9> kSectionCodes{{
    {"en", LanguageId::English},
    {"ru", LanguageId::Russian},
    {"de", LanguageId::German},
    {"fr", LanguageId::French},
    {"es", LanguageId::Spanish},
    {"it", LanguageId::Italian},
    {"pt", LanguageId::Portuguese},
    {"pl", LanguageId::Polish},
    {"id", LanguageId::Indonesian},
}};

// The whole part has to equal a code: "EN" is found, but "en " with a trailing blank throws, as
// nothing is trimmed.
LanguageId LanguageOfCode(const std::string& part) {
  std::string code = platform::FileOps::ToLower(part);
  for (const auto& entry : kSectionCodes) {
    if (entry.code == code) return entry.language;
  }
  throw platform::Error("Неизвестный язык " + code);
}

// The Unicode white space characters beyond ASCII, in UTF-8: a paragraph of no-break spaces
// is as empty as one of plain blanks.
constexpr std::array<std::string_view, 19> kWideWhiteSpace{
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

// Gives the byte length of the white space character at the front, or 0 when there is none: 1 for
// a tab, 2 for U+00A0, 3 for U+3000. The text must not be empty, since front() is read first.
size_t WhiteSpaceLength(std::string_view text) {
  char c = text.front();
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  for (auto space : kWideWhiteSpace) {
    if (text.starts_with(space)) return space.size();
  }
  return 0;
}

// Steps over whole characters, so a blank followed by U+00A0 takes 1 and then 2 bytes and gives
// true. Empty text gives true as well.
bool IsWhiteSpaceOnly(std::string_view text) {
  while (!text.empty()) {
    size_t length = WhiteSpaceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace

LocalizedTextsFromFile::ParagraphsByLanguage LocalizedTextsFromFile::GetByLanguage(
    const std::string& path) {
  std::string text = platform::FileOps::ReadAllText(path, kMaxFileBytes);
  // Both separators count adjacent line feeds; with Windows line ends a carriage return would
  // stand between them and nothing would match.
  std::erase(text, '\r');

  ParagraphsByLanguage result;
  // For example "en\n\n\nA\n\nB\n\n---\nru\n\n\nC" gives two sections; the first splits into the
  // code "en" and the single paragraph "A\n\nB".
  for (const auto& section : platform::RegexSplit(text, kSectionSeparator)) {
    std::vector<std::string> parts = platform::RegexSplit(section, kPartSeparator);
    LanguageId language = LanguageOfCode(parts.front());
    std::vector<std::string> paragraphs;
    for (size_t i = 1; i < parts.size(); ++i) {
      // Blank parts are dropped so that extra spacing in one language does not shift its later
      // paragraphs against the others.
      if (!IsWhiteSpaceOnly(parts[i])) paragraphs.push_back(std::move(parts[i]));
    }
    bool known = std::any_of(result.begin(), result.end(),
                             [language](const auto& entry) { return entry.first == language; });
    if (known) {
      throw platform::DuplicateKeyError("An item with the same key has already been added. Key: " +
                                        Language::LanguageIdToString(language));
    }
    result.emplace_back(language, std::move(paragraphs));
  }
  return result;
}

UI::UIStates::AddonPageScripts::ListOfLocalizedTexts LocalizedTextsFromFile::Get(
    const std::string& path) {
  ParagraphsByLanguage byLanguage = GetByLanguage(path);
  // The first section in the file sets the count. With 3 paragraphs there, a section of 4 loses
  // its last one and a section of 2 throws.
  const size_t count = byLanguage.front().second.size();
  for (const auto& [language, paragraphs] : byLanguage) {
    if (paragraphs.size() < count) {
      throw platform::IndexOutOfRangeError("Index was outside the bounds of the array: the " +
                                           Language::LanguageIdToString(language) +
                                           " section has " + std::to_string(paragraphs.size()) +
                                           " paragraphs, fewer than the " + std::to_string(count) +
                                           " of the first section");
    }
  }

  UI::UIStates::AddonPageScripts::ListOfLocalizedTexts texts;
  texts.LocalizedTexts.reserve(count);
  // Relies on the check above: each section has at least count paragraphs, so paragraphs[i] stays
  // in range.
  for (size_t i = 0; i < count; ++i) {
    UI::UIStates::AddonPageScripts::ListOfLocalizedStrings paragraph;
    for (const auto& [language, paragraphs] : byLanguage) {
      paragraph.LocalizedDescription.emplace_back(language, paragraphs[i]);
    }
    texts.LocalizedTexts.push_back(std::move(paragraph));
  }
  return texts;
}

}  // namespace EditorScripts::AddonPageScripts
