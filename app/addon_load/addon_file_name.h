#pragma once
// The rule for the name an add-on is saved under in the data folder (the loader's ModName): one
// plain file name, of a kind the game imports, and never one of the files the app keeps there.
#include <string_view>

namespace AddonLoad {

class AddonFileName {
 public:
  // The extensions the game imports, compared without regard to case.
  static constexpr std::string_view kExtensions[] = {".mcaddon", ".mcpack", ".mcworld",
                                                     ".mctemplate"};
  // Names of the data folder's own files start with these (the settings store and its journal,
  // the crash reports and their trims); a download must never replace one.
  static constexpr std::string_view kReservedPrefixes[] = {"prefs.sqlite", "crash-reports.jsonl",
                                                           "."};

  // Throws platform::ArgumentError quoting `name` unless it is such a name.
  static void Check(std::string_view name);
};

}  // namespace AddonLoad
