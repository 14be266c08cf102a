/*
 * Judges the three text files of an add-on folder and appends what it finds to the caller's list;
 * a platform error while reading one becomes a finding instead of ending the run. The first pass
 * looks at structure: description.txt and title.txt share the path from parsing through the lookup
 * by language to their own rules, while versions.txt is taken as plain text. The second pass reads
 * the raw text of all three again for placeholder lines, so it also covers a file whose sections
 * did not parse.
 */
#include "app/editor_tools/addon_texts_check.h"

#include <algorithm>
#include <filesystem>

#include "app/editor_tools/localized_texts_from_file.h"
#include "app/editor_tools/placeholders.h"
#include "platform/core/errors.h"
#include "platform/files/file_ops.h"

namespace EditorScripts::AddonPageScripts {

namespace {

using Paragraphs = LocalizedTextsFromFile::ParagraphsByLanguage;

// Keeps a finding to one line when an error message has several. Without a line break find gives
// npos, and substr then takes the whole text.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// Just 1 is singular, so an empty section reads as "0 paragraphs".
std::string Count(size_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Line breaks inside the text stay, which the one-line checks rely on: "\n Cabin \n" becomes
// "Cabin", while "Cabin\nTwo\n" still holds a break. Text of nothing but blanks gives an empty
// string.
std::string Trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\n");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\n") - start + 1);
}

// The file's sections, or none with a finding saying why.
std::optional<Paragraphs> Read(const std::string& file, const char* what,
                               std::vector<ContentFinding>& findings) {
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) {
    findings.push_back({file, std::string("is missing; it holds ") + what});
    return std::nullopt;
  }
  try {
    return LocalizedTextsFromFile::GetByLanguage(file);
  } catch (const platform::Error& error) {
    findings.push_back(
        {file, "does not read as the description format: " + FirstLine(error.what())});
    return std::nullopt;
  }
}

// The shown languages' sections, in the app's order; a finding for each that is missing.
std::vector<const Paragraphs::value_type*> Shown(const std::string& file,
                                                 const Paragraphs& sections,
                                                 std::vector<ContentFinding>& findings) {
  // The pointers lead into the caller's `sections`, which must outlive the result and stay
  // unchanged while it is in use.
  std::vector<const Paragraphs::value_type*> shown;
  for (const auto& language : AddonFolder::ShownLanguages()) {
    auto it = std::find_if(sections.begin(), sections.end(),
                           [&](const auto& section) { return section.first == language.language; });
    if (it == sections.end()) {
      findings.push_back({file, "has no section for " +
                                    Language::LanguageIdToString(language.language) + " (" +
                                    language.code + ")"});
    } else {
      shown.push_back(&*it);
    }
  }
  return shown;
}

void Description(const AddonFolder& addon, std::vector<ContentFinding>& findings) {
  std::string file = addon.File(AddonFolder::kDescription);
  auto sections = Read(file, "the page's paragraphs in the six languages", findings);
  if (!sections) return;
  auto shown = Shown(file, *sections, findings);
  // The page shows as many paragraphs as the first section has; the parser drops the rest.
  const auto& first = sections->front();
  // An empty first section gives no count to hold the others to, so this finding takes the place
  // of the comparison below.
  if (first.second.empty()) {
    findings.push_back({file, "has no paragraph in its first section"});
    return;
  }
  for (const auto* section : shown) {
    // With 3 paragraphs in the first section, a section of 2 is reported as "2 paragraphs" against
    // "3". The first section equals itself and so is never reported here.
    if (section->second.size() == first.second.size()) continue;
    findings.push_back({file, "the " + Language::LanguageIdToString(section->first) +
                                  " section has " + Count(section->second.size(), "paragraph") +
                                  ", the " + Language::LanguageIdToString(first.first) +
                                  " section " + std::to_string(first.second.size())});
  }
}

void Title(const AddonFolder& addon, std::vector<ContentFinding>& findings) {
  std::string file = addon.File(AddonFolder::kTitle);
  auto sections = Read(file, "the add-on's name in the six languages", findings);
  if (!sections) return;
  for (const auto* section : Shown(file, *sections, findings)) {
    std::string language = Language::LanguageIdToString(section->first);
    // The front() in the other branch is reached only with exactly one paragraph; an empty section
    // ends here.
    if (section->second.size() != 1) {
      findings.push_back({file, "the " + language + " section has " +
                                    Count(section->second.size(), "paragraph") +
                                    "; a title is one line"});
    } else if (Trimmed(section->second.front()).find('\n') != std::string::npos) {
      findings.push_back({file, "the " + language + " title is more than one line"});
    }
  }
}

void Versions(const AddonFolder& addon, std::vector<ContentFinding>& findings) {
  std::string file = addon.File(AddonFolder::kVersions);
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) {
    findings.push_back({file, "is missing; it holds the supported game versions, one line"});
    return;
  }
  std::string text;
  // Trimming comes before the one-line test, so a line break at the end of the file does not count
  // as a second line.
  try {
    text = Trimmed(platform::FileOps::ReadAllText(file, LocalizedTextsFromFile::kMaxFileBytes));
  } catch (const platform::Error& error) {
    findings.push_back({file, FirstLine(error.what())});
    return;
  }
  // At most one of these two findings is made, since empty text holds no line break.
  if (text.empty()) findings.push_back({file, "is empty; give the supported game versions"});
  if (text.find('\n') != std::string::npos)
    findings.push_back({file, "is more than one line; the page shows one"});
}

}  // namespace

void AddonTextsCheck::PlaceholderLines(const std::string& file, const std::string& text,
                                       std::vector<ContentFinding>& findings) {
  auto lines = Placeholders::MarkedLines(text);
  if (lines.empty()) return;
  std::string numbers;
  for (int line : lines) numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
  findings.push_back({file, std::string(lines.size() == 1 ? "line " : "lines ") + numbers +
                                (lines.size() == 1 ? " is" : " are") +
                                " placeholder text from `tessary-tools new` (starting with " +
                                std::string(Placeholders::kMarker) + "); write the real text"});
}

void AddonTextsCheck::Check(const AddonFolder& addon, std::vector<ContentFinding>& findings) {
  Description(addon, findings);
  Title(addon, findings);
  Versions(addon, findings);
  for (const char* name :
       {AddonFolder::kDescription, AddonFolder::kTitle, AddonFolder::kVersions}) {
    std::string file = addon.File(name);
    try {
      PlaceholderLines(file,
                       platform::FileOps::ReadAllText(file, LocalizedTextsFromFile::kMaxFileBytes),
                       findings);
    } catch (const platform::Error&) {
      // A file that cannot be read has its finding above.
    }
  }
}

}  // namespace EditorScripts::AddonPageScripts
