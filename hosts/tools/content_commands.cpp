/*
 * Turns a parsed command line into the options of one content class, runs that class and maps the
 * result to printed lines and an exit status. Each command checks its operand count and its path
 * options first, so a usage error is thrown before that class does anything. Results go to
 * standard output and end with FinishOutput, so a failed write changes the status; problems go
 * through PrintError. A UsageError is left for main to catch, while platform errors in NewAddon
 * and Check are reported here and give kExitFailure.
 */
#include "hosts/tools/content_commands.h"

#include <iostream>

#include "app/editor_tools/addon_scaffold.h"
#include "app/editor_tools/catalogue_records.h"
#include "app/editor_tools/content_check.h"
#include "platform/core/errors.h"

namespace tools {

namespace {

using EditorScripts::AddonPageScripts::AddonScaffold;
using EditorScripts::AddonPageScripts::CatalogueRecords;
using EditorScripts::AddonPageScripts::ContentCheck;

// The content folder of the current folder: where a publisher's tree (and this repository)
// keeps its add-ons and scenes.
constexpr const char* kDefaultContentDir = "content";

// The command word itself is operands[0], so `count` leaves it out and the limits are count + 1.
// For "new a b", count is 1 and three operands exceed 2, so operands[2], "b", is named as the
// extra one. With count 0 the command word alone satisfies the first test, which is why Records
// can pass an empty name.
void RequireOperands(const CommandLine& line, const std::string& command, size_t count,
                     const char* name) {
  if (line.operands.size() < count + 1)
    throw UsageError{command + ": missing " + name + " operand"};
  if (line.operands.size() > count + 1)
    throw UsageError{command + ": extra operand '" + line.operands[count + 1] + "'"};
}

// An option that was not given yields the fallback, but one given with an empty value is a usage
// error and does not quietly become the default.
std::string NonEmpty(const std::optional<std::string>& value, const char* option,
                     const std::string& fallback) {
  if (value && value->empty())
    throw UsageError{std::string("option '") + option + "' needs a path"};
  return value.value_or(fallback);
}

}  // namespace

// Run passes this set to RequireOptionsOf for describe, pack, zip-pack and import, so giving
// --archives to pack, for example, is a usage error.
const std::set<std::string>& ContentCommandOptions() {
  static const std::set<std::string> kOptions = {"--behavior", "--resource",  "--content-dir",
                                                 "--archives", "--catalogue", "--check"};
  return kOptions;
}

int NewAddon(const CommandLine& line) {
  RequireOperands(line, "new", 1, "NAME");
  AddonScaffold::Options options;
  options.name = line.operands[1];
  options.contentDir = NonEmpty(line.contentDir, "--content-dir", kDefaultContentDir);
  // Neither flag: both packs.
  options.behaviourPack = line.behaviourPack || !line.resourcePack;
  // With --behavior alone this is false || !true, so no resource pack is made; with both flags
  // both values are true.
  options.resourcePack = line.resourcePack || !line.behaviourPack;
  std::string folder;
  try {
    folder = AddonScaffold::Make(options);
  } catch (const platform::ArgumentError& error) {
    // A bad argument becomes a usage error with status 2 and the pointer to --help; the other
    // platform errors below give status 1.
    throw UsageError{std::string("new: ") + error.what()};
  } catch (const platform::Error& error) {
    PrintError(error.what());
    return kExitFailure;
  }
  std::cout << folder << '\n';
  return FinishOutput();
}

int Records(const CommandLine& line) {
  RequireOperands(line, "records", 0, "");
  CatalogueRecords::Options options;
  options.contentDir = NonEmpty(line.contentDir, "--content-dir", kDefaultContentDir);
  options.archivesDir = NonEmpty(line.archivesDir, "--archives", TESSARY_BUILT_CONTENT_DIR);
  options.catalogueFile = NonEmpty(line.catalogue, "--catalogue", "");
  options.check = line.check;
  auto result = CatalogueRecords::Update(options);
  for (const auto& note : result.notes) PrintError("warning: " + note);
  if (!result.errors.empty()) {
    for (const auto& error : result.errors) PrintError(error);
    PrintError(result.catalogueFile + " was left as it was");
    return kExitFailure;
  }
  for (const auto& difference : result.differences)
    std::cout << result.catalogueFile << ": " << difference.Text(options.check) << '\n';
  std::string addons = std::to_string(result.addons) + " add-on" + (result.addons == 1 ? "" : "s");
  if (options.check && !result.differences.empty()) {
    // The differences are flushed before the summary goes to standard error, so the two streams
    // keep their order on a terminal.
    int status = FinishOutput();
    PrintError(result.catalogueFile + " is out of date with " + options.contentDir +
               "/addons; run tessary-tools records");
    return status == kExitSuccess ? kExitFailure : status;
  }
  std::cout << result.catalogueFile << ": " << (result.written ? "written, " : "up to date, ")
            << addons << '\n';
  return FinishOutput();
}

int Check(const CommandLine& line) {
  RequireOperands(line, "check", 1, "FILE or FOLDER");
  const std::string& path = line.operands[1];
  ContentCheck::Report report;
  try {
    report = ContentCheck::Check(path);
  } catch (const platform::Error& error) {
    PrintError(error.what());
    return kExitFailure;
  }
  size_t failures = 0;
  for (const auto& finding : report.findings) {
    std::cout << finding.Text() << '\n';
    if (!finding.warning) ++failures;
  }
  if (failures > 0) {
    int status = FinishOutput();
    PrintError(path + ": " + std::to_string(failures) + " finding" + (failures == 1 ? "" : "s"));
    return status == kExitSuccess ? kExitFailure : status;
  }
  using Target = ContentCheck::Target;
  if (report.target == Target::AddonFolder || report.target == Target::ContentFolder) {
    std::cout << path << ": no findings in " << report.addons << " add-on"
              << (report.addons == 1 ? "" : "s") << " (" << report.packs << " pack"
              << (report.packs == 1 ? "" : "s") << ")\n";
  } else {
    std::cout << path << ": passes the import check\n";
  }
  return FinishOutput();
}

}  // namespace tools
