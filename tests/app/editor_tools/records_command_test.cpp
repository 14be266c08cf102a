// `tessary-tools records` on a content folder of its own: it makes what a new add-on needs in the
// catalogue, keeps what the publisher set, writes the same bytes twice, and `--check` names each
// difference without writing.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/fixtures/program_run.h"
#include "tests/fixtures/publisher_content.h"
#include "tests/fixtures/shell_quote.h"
#include "tests/fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using tessary_test::ProgramRun;
using tessary_test::ReadFile;
using tessary_test::TempDir;
using tessary_test::WriteFile;

constexpr const char* kRecord = "UI.UIStates.AddonPageScripts.AddonPageData";
constexpr const char* kEntry = "UI.UIStates.AddonPageScripts.CatalogueEntry";
constexpr const char* kCatalogue = "UI.UIStates.AddonPageScripts.Catalogue";

// SHA-256 as coreutils computes it, to hold the tool's digest against another one.
std::string Sha256sum(const std::string& file) {
  TempDir io;
  std::string command =
      "sha256sum " + tessary_test::Quote(file) + " > " + tessary_test::Quote(io.File("sum"));
  EXPECT_EQ(std::system(command.c_str()), 0);
  return ReadFile(io.File("sum")).substr(0, 64);
}

// A content folder with two filled add-ons: "old-pines", which the catalogue already lists as a
// served add-on with a stale description, and "glow-caps", which it does not know yet; their
// built archives are where a build puts them.
class RecordsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    content = dir.File("content");
    archives = dir.File("built");
    for (const char* name : {"old-pines", "glow-caps"})
      tessary_test::FillAddon(tessary_test::NewAddon(TESSARY_TOOLS_EXE, content, name));
    fs::create_directories(archives + "/assets");
    fs::create_directories(archives + "/server/addons");
    WriteFile(archives + "/assets/glow-caps.mcaddon", "glow caps archive");
    WriteFile(archives + "/server/addons/old-pines.mcaddon", "old pines archive, served");
    // An older packaged copy of the served add-on must not be the one described.
    WriteFile(archives + "/assets/old-pines.mcaddon", "stale");
    catalogue = content + "/scenes/catalogue.json";
    fs::create_directories(content + "/scenes");
    ordered_json document = {
        {"objects",
         {{"catalogue",
           {{"type", kCatalogue}, {"fields", {{"Entries", {"$goneEntry", "$oldPinesEntry"}}}}}},
          {"oldPines",
           {{"type", kRecord},
            {"fields",
             {{"ModName", "old-pines.mcaddon"},
              {"IsLoadFromServer", true},
              {"ServerPathToMod", "{server}/addons/old-pines.mcaddon"},
              {"SupportedVersions", "1.0"}}}}},
          {"oldPinesEntry",
           {{"type", kEntry}, {"fields", {{"Record", "$oldPines"}, {"Icon", "$oldPinesIcon"}}}}},
          {"gone", {{"type", kRecord}, {"fields", {{"ModName", "gone.mcaddon"}}}}},
          {"goneEntry", {{"type", kEntry}, {"fields", {{"Record", "$gone"}}}}}}},
        {"sprites",
         {{"oldPines4", {{"file", "images/addons/old-pines/4.png"}}},
          {"banner", {{"file", "images/banner.png"}}}}}};
    WriteFile(catalogue, document.dump(4));
  }

  ProgramRun Records(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"records", "--content-dir", content, "--archives", archives};
    args.insert(args.end(), extra.begin(), extra.end());
    return tessary_test::RunProgram(TESSARY_TOOLS_EXE, args);
  }

  TempDir dir;
  std::string content, archives, catalogue;
};

TEST_F(RecordsCommand, AddsTheNewAddonKeepsThePublishersFieldsAndWritesTheSameBytesTwice) {
  ProgramRun first = Records();
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.err.find("warning: " + catalogue + ": entry goneEntry names gone.mcaddon"),
            std::string::npos)
      << first.err;
  EXPECT_NE(first.out.find(catalogue + ": added record glowCaps"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find(catalogue + ": updated oldPines.SupportedVersions from " + content +
                           "/addons/old-pines/versions.txt"),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find(catalogue + ": removed sprite oldPines4"), std::string::npos)
      << first.out;

  auto document = ordered_json::parse(ReadFile(catalogue));
  auto& objects = document["objects"];
  // The publisher's order, with the new entry at the end; the gone one kept as it was.
  EXPECT_EQ(objects["catalogue"]["fields"]["Entries"],
            ordered_json({"$goneEntry", "$oldPinesEntry", "$glowCapsEntry"}));
  EXPECT_EQ(objects["goneEntry"]["fields"], ordered_json({{"Record", "$gone"}}));
  std::vector<std::string> names;
  for (auto& [name, object] : objects.items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"catalogue", "oldPines", "oldPinesEntry", "gone",
                                             "goneEntry", "glowCaps", "glowCapsEntry"}));

  // The served record keeps its delivery and is described from the served archive.
  const auto& pines = objects["oldPines"]["fields"];
  std::string served = archives + "/server/addons/old-pines.mcaddon";
  EXPECT_EQ(pines["IsLoadFromServer"], true);
  EXPECT_EQ(pines["ServerPathToMod"], "{server}/addons/old-pines.mcaddon");
  EXPECT_EQ(pines["ModSize"], fs::file_size(served));
  EXPECT_EQ(pines["ModSha256"], Sha256sum(served));
  EXPECT_EQ(pines["SupportedVersions"], "1.20.0 – 1.21.50");

  // The new one: a packaged record with every field in its order, its entry and its sprites.
  const auto& caps = objects["glowCaps"]["fields"];
  std::vector<std::string> fields;
  for (auto& [name, value] : caps.items()) fields.push_back(name);
  EXPECT_EQ(fields, (std::vector<std::string>{
                        "ModName", "ModSize", "ModSha256", "LocalizedDescriptions", "Images",
                        "SupportedVersions", "IsLoadFromServer", "ServerPathToMod"}));
  EXPECT_EQ(caps["ModName"], "glow-caps.mcaddon");
  EXPECT_EQ(caps["ModSha256"], Sha256sum(archives + "/assets/glow-caps.mcaddon"));
  EXPECT_EQ(caps["IsLoadFromServer"], false);
  EXPECT_EQ(caps["Images"], ordered_json({"$glowCaps1", "$glowCaps2", "$glowCaps3"}));
  const auto& paragraphs = caps["LocalizedDescriptions"]["LocalizedTexts"];
  ASSERT_EQ(paragraphs.size(), 2u);
  EXPECT_EQ(
      paragraphs[1]["LocalizedDescription"][1],
      ordered_json({{"Language", "Russian"}, {"Item", "glow-caps adds glowing things (ru, 2)"}}));
  const auto& entry = objects["glowCapsEntry"]["fields"];
  EXPECT_EQ(entry["Record"], "$glowCaps");
  EXPECT_EQ(entry["Icon"], "$glowCapsIcon");
  ASSERT_EQ(entry["Title"].size(), 6u);
  EXPECT_EQ(entry["Title"][5], ordered_json({{"Language", "Spanish"}, {"Item", "glow-caps (es)"}}));
  EXPECT_EQ(document["sprites"]["glowCaps2"],
            ordered_json({{"file", "images/addons/glow-caps/2.png"}}));
  EXPECT_EQ(document["sprites"]["glowCapsIcon"],
            ordered_json({{"file", "images/addons/glow-caps/icon.png"}}));
  EXPECT_EQ(document["sprites"]["banner"], ordered_json({{"file", "images/banner.png"}}));
  EXPECT_FALSE(document["sprites"].contains("oldPines4"));

  // Written as two-space JSON with UTF-8 left as it is.
  std::string bytes = ReadFile(catalogue);
  EXPECT_EQ(bytes, document.dump(2, ' ', false) + "\n");
  EXPECT_NE(bytes.find("\"1.20.0 – 1.21.50\""), std::string::npos);

  // A second run finds nothing to change and leaves the file alone.
  struct stat before;
  ASSERT_EQ(::stat(catalogue.c_str(), &before), 0);
  ProgramRun second = Records();
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, catalogue + ": up to date, 2 add-ons\n");
  EXPECT_EQ(ReadFile(catalogue), bytes);
  struct stat after;
  ASSERT_EQ(::stat(catalogue.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "not even rewritten";
  EXPECT_EQ(Records({"--check"}).status, 0);
}

TEST_F(RecordsCommand, CheckNamesEachDifferenceAndWritesNothing) {
  ASSERT_EQ(Records().status, 0);
  WriteFile(content + "/addons/glow-caps/description.txt",
            tessary_test::SixLanguages(1, "Changed"));
  WriteFile(archives + "/server/addons/old-pines.mcaddon", "rebuilt");
  fs::remove(content + "/addons/old-pines/pictures/3.png");
  std::string bytes = ReadFile(catalogue);

  ProgramRun check = Records({"--check"});
  EXPECT_EQ(check.status, 1);
  std::string served = archives + "/server/addons/old-pines.mcaddon";
  for (const std::string& line :
       {catalogue + ": glowCaps.LocalizedDescriptions differs from " + content +
            "/addons/glow-caps/description.txt\n",
        catalogue + ": oldPines.ModSize differs from " + served + "\n",
        catalogue + ": oldPines.ModSha256 differs from " + served + "\n",
        catalogue + ": oldPines.Images differs from " + content + "/addons/old-pines/pictures\n",
        catalogue + ": sprite oldPines3 names a picture no longer in " + content +
            "/addons/old-pines/pictures\n"})
    EXPECT_NE(check.out.find(line), std::string::npos) << line << "in:\n" << check.out;
  EXPECT_NE(check.err.find("is out of date"), std::string::npos) << check.err;
  EXPECT_EQ(ReadFile(catalogue), bytes) << "--check writes nothing";

  // What records cannot make, it names, and the file stays as it was.
  fs::remove(archives + "/assets/glow-caps.mcaddon");
  fs::remove(content + "/addons/old-pines/title.txt");
  ProgramRun broken = Records();
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("no built glow-caps.mcaddon in " + archives), std::string::npos)
      << broken.err;
  EXPECT_NE(broken.err.find(content + "/addons/old-pines/title.txt: missing"), std::string::npos)
      << broken.err;
  EXPECT_NE(broken.err.find(catalogue + " was left as it was"), std::string::npos);
  EXPECT_EQ(ReadFile(catalogue), bytes);
}

TEST_F(RecordsCommand, MakesTheCatalogueFileWhenThereIsNone) {
  fs::remove_all(content + "/scenes");
  ProgramRun run = Records();
  ASSERT_EQ(run.status, 0) << run.err;
  auto document = ordered_json::parse(ReadFile(catalogue));
  EXPECT_EQ(document["objects"]["catalogue"]["fields"]["Entries"],
            ordered_json({"$glowCapsEntry", "$oldPinesEntry"}));
  EXPECT_EQ(document["objects"]["oldPines"]["fields"]["IsLoadFromServer"], false);
}

}  // namespace
