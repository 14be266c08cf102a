#pragma once
// The language numbering. The values are stored in the prefs, so they never change.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Language {

enum class LanguageId : int32_t {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

struct LanguageIdName {
  LanguageId value;
  std::string_view name;
};

// Every value with its name, in numbering order.
std::span<const LanguageIdName> AllLanguageIds();
// Scene files name languages by these names.
inline std::span<const LanguageIdName> EnumNames(LanguageId) {
  return AllLanguageIds();
}
// "English" for English; the number as text for a value outside the enumeration.
std::string LanguageIdToString(LanguageId id);
// The language's name in itself, as a list of languages shows it ("Русский" for Russian); the
// enumeration's name for a language without one of its own here.
std::string LanguageOwnName(LanguageId id);
// The value whose name is exactly `name`, if any.
std::optional<LanguageId> LanguageIdFromName(std::string_view name);

}  // namespace Language
