// The app's own add-ons in content/addons: their records and catalogue entries agree with their
// folders (`tessary-tools records --check`), their packs carry game manifests, the build made
// their archives with our tools, and every picture has its drawing.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/editor_tools/localized_texts_from_file.h"
#include "app/language/language_id.h"
#include "app/ui/states/addon_page/list_of_localized_texts.h"
#include "platform/core/describer.h"
#include "tests/fixtures/shell_quote.h"
#include "tests/fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;
using tessary_test::ReadFile;
using tessary_test::TempDir;
using tessary_test::WriteFile;

// These strings are initialized in the order of their declaration, so a path must come after the
// ones it is joined from.
const std::string kSource = TESSARY_SOURCE_DIR;
const std::string kContent = kSource + "/content";
const std::string kAddons = kContent + "/addons";
// The app's catalogue file beside its scene holds the page records; before the scene names one,
// the scene's own assets hold them.
const std::string kCatalogue = kContent + "/scenes/catalogue.json";
// What the build makes, as opposed to the sources above: `assets` holds the packaged files and
// `server` those to be served.
const std::string kBuiltContent = std::string(TESSARY_BINARY_DIR) + "/content";
const std::string kBuiltAssets = kBuiltContent + "/assets";
const std::string kBuiltServer = kBuiltContent + "/server";
// The braces are literal text in the record: for sky-islet.mcaddon the whole path reads
// {server}/addons/sky-islet.mcaddon.
constexpr const char* kServerPrefix = "{server}/addons/";

using tessary_test::Quote;

// The status stays -1 unless the command exits by itself, so a command killed by a signal cannot
// pass for a 0 or a 1.
struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Runs the command through the system shell, so paths in it must already be quoted. The
// redirection is added at the end and therefore applies to the last command of a compound line.
Outcome Shell(const std::string& command) {
  Outcome run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  char buffer[4096];
  // Reads to the end of the output before pclose waits for the command; otherwise a command with
  // much to print could block on a full pipe.
  while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
    run.output.append(buffer, count);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// `tessary-tools records --check` on the app's add-on folders and built archives.
Outcome CheckRecords(const std::string& catalogue) {
  // The catalogue is a parameter so that a test can check an altered copy against the real folders
  // and archives. The tests expect status 0 for agreement and 1 for differences.
  return Shell(Quote(TESSARY_TOOLS_EXE) + " records --check --content-dir " + Quote(kContent) +
               " --archives " + Quote(kBuiltContent) + " --catalogue " + Quote(catalogue));
}

// Tells page records apart from the catalogue's other objects, such as the entries with a title.
constexpr const char* kRecordType = "UI.UIStates.AddonPageScripts.AddonPageData";

// The app's catalogue file.
ordered_json CatalogueTables() {
  // The ordered type keeps the keys in file order, so a changed copy dumped from it differs from
  // the catalogue only where it was edited.
  return ordered_json::parse(ReadFile(kCatalogue));
}

json RecordsFile() {
  // Goes through text to get from the ordered type to plain json, which the other helpers and
  // tests work with.
  return json::parse(CatalogueTables().dump());
}

// The fields of each add-on page record, by the folder its ModName names.
std::map<std::string, json> Records() {
  std::map<std::string, json> records;
  // Held in a variable because items() refers into the document, which must outlive the loop.
  json file = RecordsFile();
  for (auto& [name, asset] : file["objects"].items()) {
    if (asset["type"] != kRecordType) continue;
    std::string mod = asset["fields"]["ModName"];
    // Cuts the eight characters of the suffix: sky-islet.mcaddon, 17 long, gives sky-islet. The
    // key is thus the folder name under content/addons, which the tests rely on to build paths.
    records[mod.substr(0, mod.size() - std::string(".mcaddon").size())] = asset["fields"];
  }
  return records;
}

// The pack folders of one add-on: its subfolders with a manifest.
std::vector<fs::path> PackFolders(const std::string& addon) {
  std::vector<fs::path> packs;
  for (auto& entry : fs::directory_iterator(kAddons + "/" + addon)) {
    // A plain file such as title.txt drops out here too, since nothing exists below it.
    if (fs::exists(entry.path() / "manifest.json")) packs.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting gives the same order of packs in every run.
  std::sort(packs.begin(), packs.end());
  return packs;
}

// Checks the committed catalogue, then an unedited copy, then a copy with five edits. The middle
// step shows that neither the new location nor the rewritten text causes differences, so those in
// the last step come from the edits.
TEST(ContentAddons, RecordsAgreeWithTheDescriptionFiles) {
  const std::string hint = "run tessary-tools records to bring them up to date";
  Outcome committed = CheckRecords(kCatalogue);
  EXPECT_EQ(committed.status, 0) << committed.output << hint;
  TempDir dir;
  std::string copy = dir.File("catalogue.json");
  WriteFile(copy, CatalogueTables().dump(2, ' ', false) + "\n");
  Outcome same = CheckRecords(copy);
  EXPECT_EQ(same.status, 0) << same.output << hint;

  // A record edited by hand, away from its folder, is caught field by field.
  ordered_json changed = CatalogueTables();
  // The second paragraph's third language: one text deep in the nested lists is enough to mark the
  // whole field as different.
  changed["objects"]["skyIslet"]["fields"]["LocalizedDescriptions"]["LocalizedTexts"][1]
         ["LocalizedDescription"][2]["Item"] = "Ein anderer Absatz.";
  changed["objects"]["pastelBlocks"]["fields"]["SupportedVersions"] = "1.0";
  changed["objects"]["cosyCabin"]["fields"]["Images"].erase(0);
  changed["objects"]["cosyCabinEntry"]["fields"]["Title"][1]["Item"] = "Другое имя";
  // With the record gone there is nothing to compare, so the tool has to find this one starting
  // from the add-on's folder.
  changed["objects"].erase("lanternMoths");
  std::string text = changed.dump(2, ' ', false) + "\n";
  WriteFile(copy, text);
  Outcome stale = CheckRecords(copy);
  EXPECT_EQ(stale.status, 1);
  // One expected message for each edit, so the check must go on after its first difference. Each
  // names the catalogue, the record and field, and the source it departs from.
  for (const std::string& line :
       {"skyIslet.LocalizedDescriptions differs from " + kAddons + "/sky-islet/description.txt",
        "pastelBlocks.SupportedVersions differs from " + kAddons + "/pastel-blocks/versions.txt",
        "cosyCabin.Images differs from " + kAddons + "/cosy-cabin/pictures",
        "cosyCabinEntry.Title differs from " + kAddons + "/cosy-cabin/title.txt",
        "no record lanternMoths (for " + kAddons + "/lantern-moths)"})
    EXPECT_NE(stale.output.find(copy + ": " + line), std::string::npos) << line << stale.output;
  EXPECT_EQ(ReadFile(copy), text) << "--check writes nothing";
}

TEST(ContentAddons, RecordsReadAsPageFieldsInTheAppsSixLanguages) {
  using UI::UIStates::AddonPageScripts::ListOfLocalizedTexts;
  // Compared as a whole set with each paragraph's languages, so a language too many fails just as
  // a missing one does.
  const std::set<Language::LanguageId> shown = {
      Language::LanguageId::English,    Language::LanguageId::Russian,
      Language::LanguageId::German,     Language::LanguageId::Indonesian,
      Language::LanguageId::Portuguese, Language::LanguageId::Spanish};
  json sprites = RecordsFile()["sprites"];
  int packaged = 0, served = 0;
  for (auto& [name, record] : Records()) {
    SCOPED_TRACE(name);
    ListOfLocalizedTexts texts;
    platform::ReadContext context("records.json");
    // Reads the record into the typed field and compares it with what the description file parses
    // to, so both readers must arrive at the same paragraphs.
    platform::FieldTraits<ListOfLocalizedTexts>::Read(texts, record["LocalizedDescriptions"],
                                                      context);
    EXPECT_EQ(texts, EditorScripts::AddonPageScripts::LocalizedTextsFromFile::Get(
                         kAddons + "/" + name + "/description.txt"));
    ASSERT_FALSE(texts.LocalizedTexts.empty());
    for (const auto& paragraph : texts.LocalizedTexts) {
      std::set<Language::LanguageId> languages;
      for (const auto& text : paragraph.LocalizedDescription) languages.insert(text.Language);
      EXPECT_EQ(languages, shown);
    }

    EXPECT_GE(record["Images"].size(), 3u);
    for (const auto& image : record["Images"]) {
      // An image is a reference with a one-character mark before the sprite's name, as in $on; the
      // sprite table is keyed by the bare name.
      std::string sprite = image.get<std::string>().substr(1);
      // Stops the test here, because indexing an unknown name below would add a null entry and
      // then throw on reading its file.
      ASSERT_TRUE(sprites.contains(sprite)) << sprite;
      EXPECT_TRUE(
          fs::is_regular_file(kBuiltAssets + "/" + sprites[sprite]["file"].get<std::string>()))
          << sprite << " is not among the packaged assets";
    }
    EXPECT_FALSE(record["SupportedVersions"].get<std::string>().empty());

    std::string mod = record["ModName"];
    // The flag decides where the archive must lie: under the server folder with a matching server
    // path, or among the packaged assets.
    if (record["IsLoadFromServer"].get<bool>()) {
      ++served;
      EXPECT_EQ(record["ServerPathToMod"], kServerPrefix + mod);
      EXPECT_TRUE(fs::is_regular_file(kBuiltServer + "/addons/" + mod));
    } else {
      ++packaged;
      EXPECT_TRUE(fs::is_regular_file(kBuiltAssets + "/" + mod));
    }
  }
  // Without these minimums an empty catalogue would skip the loop and pass; they also make sure
  // both branches above have run.
  EXPECT_GE(packaged, 3);
  EXPECT_GE(served, 1);
}

TEST(ContentAddons, EveryPackHasAGameManifest) {
  // Accepts lower-case version 4 ids only: the third group starts with 4 and the fourth with 8, 9,
  // a or b.
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  // Three non-negative whole numbers: [1, 0, 0] passes, while "1.0.0", [1, 0] and [1, 0, -1] do
  // not.
  auto isVersion = [](const json& v) {
    return v.is_array() && v.size() == 3 &&
           std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number_unsigned(); });
  };
  // Lives across all add-ons, so an id shared by two packs of different add-ons is caught as well;
  // the sets in the loop start anew for each add-on.
  std::set<std::string> seen;
  for (auto& [addon, record] : Records()) {
    std::set<std::string> headers, dependencies;
    ASSERT_FALSE(PackFolders(addon).empty()) << addon;
    for (const auto& pack : PackFolders(addon)) {
      SCOPED_TRACE(pack.string());
      json manifest = json::parse(ReadFile((pack / "manifest.json").string()));
      EXPECT_EQ(manifest["format_version"], 2);
      const json& header = manifest["header"];
      EXPECT_TRUE(header["name"].is_string() && header["description"].is_string());
      EXPECT_TRUE(isVersion(header["version"]) && isVersion(header["min_engine_version"]));
      // A missing id becomes an empty string, which fails the pattern below with a readable
      // message instead of an exception.
      std::vector<std::string> ids = {header.value("uuid", "")};
      // Only header ids are collected as targets, so a dependency that names a module's id fails
      // the check after the loop.
      headers.insert(ids[0]);
      ASSERT_FALSE(manifest["modules"].empty());
      for (const auto& module : manifest["modules"]) {
        EXPECT_TRUE(module["type"] == "data" || module["type"] == "resources") << module;
        EXPECT_TRUE(isVersion(module["version"]));
        ids.push_back(module.value("uuid", ""));
      }
      for (const auto& id : ids) {
        EXPECT_TRUE(std::regex_match(id, uuid)) << id;
        EXPECT_TRUE(seen.insert(id).second) << id << " is used twice";
      }
      // A manifest without dependencies gives an empty array and adds nothing.
      for (const auto& dependency : manifest.value("dependencies", json::array()))
        dependencies.insert(dependency.value("uuid", ""));
      EXPECT_TRUE(fs::is_regular_file(pack / "pack_icon.png"));
    }
    // Waits until all packs of the add-on are read, because a pack may depend on one that sorts
    // after it.
    for (const auto& dependency : dependencies)
      EXPECT_TRUE(headers.count(dependency)) << addon << " depends on a pack it lacks";
  }
}

// Unpacks each built add-on and compares it with its source folders, which also catches an archive
// left from before a manifest was edited. It needs the unzip command on the machine.
TEST(ContentAddons, TheBuildPackedEveryPackFolder) {
  for (auto& [addon, record] : Records()) {
    SCOPED_TRACE(addon);
    std::string mod = record["ModName"];
    std::string archive = record["IsLoadFromServer"].get<bool>() ? kBuiltServer + "/addons/" + mod
                                                                 : kBuiltAssets + "/" + mod;
    TempDir dir;
    ASSERT_EQ(Shell("unzip -q " + Quote(archive) + " -d " + Quote(dir.Path())).status, 0);
    std::set<std::string> expected, found;
    // A pack folder `data` in sky-islet would be expected as sky-islet-data.mcpack. The sets must
    // be equal, so a stray file in the archive fails too.
    for (const auto& pack : PackFolders(addon))
      expected.insert(addon + "-" + pack.filename().string() + ".mcpack");
    for (auto& entry : fs::directory_iterator(dir.Path())) found.insert(entry.path().filename());
    EXPECT_EQ(found, expected);
    for (const auto& pack : PackFolders(addon)) {
      std::string mcpack = dir.File(addon + "-" + pack.filename().string() + ".mcpack");
      // Prints the entry's bytes to the output. Shell mixes in the error stream, so any complaint
      // by unzip also breaks the comparison.
      Outcome manifest = Shell("unzip -p " + Quote(mcpack) + " manifest.json");
      EXPECT_EQ(manifest.output, ReadFile((pack / "manifest.json").string())) << mcpack;
    }
  }
}

// Width and height of a PNG, from its header chunk.
std::pair<int, int> PngSize(const std::string& file) {
  std::string bytes = ReadFile(file);
  // The 8-byte signature, the chunk's length and type take 16 bytes, then width and height 4 each,
  // hence 24. Anything else gives 0 by 0, which matches no drawing of a real size.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  // PNG numbers have the high byte first: 00 00 01 00 is 256. The casts keep a byte of 0x80 or
  // more from turning negative where char is signed.
  auto at = [&](size_t i) {
    return (static_cast<unsigned char>(bytes[i]) << 24) |
           (static_cast<unsigned char>(bytes[i + 1]) << 16) |
           (static_cast<unsigned char>(bytes[i + 2]) << 8) |
           static_cast<unsigned char>(bytes[i + 3]);
  };
  return {static_cast<int>(at(16)), static_cast<int>(at(20))};
}

// Nothing here is copied in: each picture of the add-ons and each flag is the rendering of a
// drawing in content/art, at the drawing's size (content/tools/render_art.sh).
TEST(ContentArt, EveryPictureIsTheRenderingOfItsDrawing) {
  const std::string art = kSource + "/content/art";
  // Needs width before height inside the svg tag, both as bare whole numbers. The space required
  // before `width` keeps an attribute like stroke-width from matching.
  const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
  std::set<std::string> drawn;
  for (auto& entry : fs::recursive_directory_iterator(art)) {
    if (entry.path().extension() != ".svg") continue;
    // A drawing and its picture share the path below their roots: art/assets/images/flags/en.svg
    // stands for content/assets/images/flags/en.png.
    std::string rel = fs::relative(entry.path(), art).replace_extension(".png").string();
    drawn.insert(rel);
    SCOPED_TRACE(rel);
    std::smatch match;
    std::string svg = ReadFile(entry.path().string());
    ASSERT_TRUE(std::regex_search(svg, match, size));
    EXPECT_EQ(PngSize(kSource + "/content/" + rel),
              std::make_pair(std::stoi(match[1]), std::stoi(match[2])));
  }
  // The other direction: the first loop finds drawings without a fitting picture, this one
  // pictures without a drawing, the pack icons inside the add-ons included.
  for (const char* folder : {"addons", "assets/images/flags"}) {
    for (auto& entry : fs::recursive_directory_iterator(kSource + "/content/" + folder)) {
      if (entry.path().extension() != ".png") continue;
      std::string rel = fs::relative(entry.path(), kSource + "/content").string();
      EXPECT_TRUE(drawn.count(rel)) << rel << " has no drawing in content/art";
    }
  }
  // Names the flags outright, since a flag lacking both drawing and picture would slip through
  // both loops.
  for (const char* code : {"en", "ru", "de", "id", "pt", "es"})
    EXPECT_TRUE(drawn.count(std::string("assets/images/flags/") + code + ".png")) << code;
}

}  // namespace
