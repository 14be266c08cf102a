/*
 * Converts language ids to names and back from one constant table. LanguageIdToString uses the id
 * as an index into it, LanguageIdFromName searches it, and LanguageOwnName has its own short list
 * and falls back on LanguageIdToString.
 */
#include "app/language/language_id.h"

#include <array>
#include <string>

namespace Language {

namespace {
using L = LanguageId;
// Row n must hold the language whose value is n: English is 10 and stands at kNames[10]. The
// compiler refuses too many rows, but not a swapped or missing one; a missing row would shift the
// names after it and leave an empty name at the end. A new language therefore needs its row in
// place and a larger size.
constexpr std::array<LanguageIdName, 43> kNames{{
    {L::Afrikaans, "Afrikaans"},
    {L::Arabic, "Arabic"},
    {L::Basque, "Basque"},
    {L::Belarusian, "Belarusian"},
    {L::Bulgarian, "Bulgarian"},
    {L::Catalan, "Catalan"},
    {L::Chinese, "Chinese"},
    {L::Czech, "Czech"},
    {L::Danish, "Danish"},
    {L::Dutch, "Dutch"},
    {L::English, "English"},
    {L::Estonian, "Estonian"},
    {L::Faroese, "Faroese"},
    {L::Finnish, "Finnish"},
    {L::French, "French"},
    {L::German, "German"},
    {L::Greek, "Greek"},
    {L::Hebrew, "Hebrew"},
    {L::Hungarian, "Hungarian"},
    {L::Icelandic, "Icelandic"},
    {L::Indonesian, "Indonesian"},
    {L::Italian, "Italian"},
    {L::Japanese, "Japanese"},
    {L::Korean, "Korean"},
    {L::Latvian, "Latvian"},
    {L::Lithuanian, "Lithuanian"},
    {L::Norwegian, "Norwegian"},
    {L::Polish, "Polish"},
    {L::Portuguese, "Portuguese"},
    {L::Romanian, "Romanian"},
    {L::Russian, "Russian"},
    {L::SerboCroatian, "SerboCroatian"},
    {L::Slovak, "Slovak"},
    {L::Slovenian, "Slovenian"},
    {L::Spanish, "Spanish"},
    {L::Swedish, "Swedish"},
    {L::Thai, "Thai"},
    {L::Turkish, "Turkish"},
    {L::Ukrainian, "Ukrainian"},
    {L::Vietnamese, "Vietnamese"},
    {L::ChineseSimplified, "ChineseSimplified"},
    {L::ChineseTraditional, "ChineseTraditional"},
    {L::Unknown, "Unknown"},
}};
}  // namespace

std::span<const LanguageIdName> AllLanguageIds() {
  // The span points into the constant table, so it stays valid for the whole run.
  return kNames;
}

std::string LanguageIdToString(LanguageId id) {
  auto index = static_cast<int32_t>(id);
  // An id can hold a number outside the enumeration, for example after a cast: 43 gives "43" and
  // -1 gives "-1", with no read outside the table.
  if (index >= 0 && index < static_cast<int32_t>(kNames.size())) {
    return std::string(kNames[index].name);
  }
  return std::to_string(index);
}

std::optional<LanguageId> LanguageIdFromName(std::string_view name) {
  for (const auto& entry : kNames) {
    // Case counts, so "english" finds nothing.
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

std::string LanguageOwnName(LanguageId id) {
  switch (id) {
    case LanguageId::English:
      return "English";
    case LanguageId::Russian:
      return "Русский";
    case LanguageId::German:
      return "Deutsch";
    case LanguageId::Indonesian:
      return "Bahasa Indonesia";
    case LanguageId::Portuguese:
      return "Português";
    case LanguageId::Spanish:
      return "Español";
    default:
      // French, for example, comes out as "French".
      return LanguageIdToString(id);
  }
}

}  // namespace Language
