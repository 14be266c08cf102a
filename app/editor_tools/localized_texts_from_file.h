#pragma once
// Reads a description file that holds the same paragraphs in several languages, one section a
// language, into the paragraph list of an addon page record. A tool for preparing content; the
// running app never calls it. The format is described in docs/content-tools.md.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/language/language_id.h"
#include "app/ui/states/addon_page/list_of_localized_texts.h"

namespace EditorScripts::AddonPageScripts {

class LocalizedTextsFromFile {
 public:
  // The paragraphs of each language, in the order of the file's sections.
  using ParagraphsByLanguage =
      std::vector<std::pair<Language::LanguageId, std::vector<std::string>>>;

  // A larger file is a platform::IOError naming the limit, read no further.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;

  // The paragraphs of the first section, each in every language of the file (in section
  // order). Throws IndexOutOfRangeError when a later section has fewer paragraphs.
  static UI::UIStates::AddonPageScripts::ListOfLocalizedTexts Get(const std::string& path);
  // Throws platform::Error "Неизвестный язык <code>" for an unknown section code and
  // DuplicateKeyError for a language given twice.
  static ParagraphsByLanguage GetByLanguage(const std::string& path);
};

}  // namespace EditorScripts::AddonPageScripts
