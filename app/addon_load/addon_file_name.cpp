/*
 * Accepts a name by returning and refuses it by throwing. The plain-name check runs first, then
 * the reserved prefixes, then the extensions, so "prefs.sqlite.mcpack" is refused although its
 * ending is a good one.
 */
#include "app/addon_load/addon_file_name.h"

#include <string>

#include "platform/core/errors.h"
#include "platform/files/paths.h"

namespace AddonLoad {

namespace {

constexpr std::string_view kWhat = "The add-on file name";

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the letters of `text` are folded, so `prefix` must already be lower case: an upper-case
// letter in either of the header's tables would never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != prefix[i]) return false;
  return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  // The length test must come first: the subtraction is unsigned, so a shorter text would wrap
  // round and make substr throw. For "World.McPack" and ".mcpack" it gives 12 - 7 = 5, and the
  // tail ".McPack" matches once folded.
  return text.size() >= suffix.size() &&
         StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

void AddonFileName::Check(std::string_view name) {
  platform::Paths::CheckPlainFileName(name, kWhat);
  // Case does not matter here either: some data folders are on file systems that ignore it.
  for (std::string_view prefix : kReservedPrefixes) {
    if (StartsWithNoCase(name, prefix))
      throw platform::ArgumentError(std::string(kWhat) +
                                    " names one of the app's own files in the data folder "
                                    "(prefs.sqlite..., crash-reports.jsonl... or a name "
                                    "starting with '.'): '" +
                                    std::string(name) + "'");
  }
  for (std::string_view extension : kExtensions) {
    // The extension alone is no name.
    if (name.size() > extension.size() && EndsWithNoCase(name, extension)) return;
  }
  throw platform::ArgumentError(std::string(kWhat) +
                                " must end in .mcaddon, .mcpack, .mcworld or .mctemplate, the "
                                "kinds the game imports: '" +
                                std::string(name) + "'");
}

}  // namespace AddonLoad
