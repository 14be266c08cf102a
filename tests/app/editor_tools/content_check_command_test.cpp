// `tessary-tools new` and `tessary-tools check` as a publisher runs them: a new add-on's folder
// holds exactly what check calls placeholders, a filled one passes, and each rule of check finds
// its fault in a real content folder, naming the file.
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/fixtures/program_run.h"
#include "tests/fixtures/publisher_content.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/fixtures/zip_files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using tessary_test::ProgramRun;
using tessary_test::ReadFile;
using tessary_test::TempDir;
using tessary_test::WriteFile;

// Runs the built tools program and hands back its exit status and its two output streams, which
// the tests compare as text. Most calls name the folder they mean in an argument; a `cwd` is given
// where `new` has to find its default content folder by itself.
ProgramRun Tools(const std::vector<std::string>& args, const std::string& cwd = "") {
  return tessary_test::RunProgram(TESSARY_TOOLS_EXE, args, cwd);
}

// Cuts at each '\n' and drops whatever follows the last one, so "a\nb\n" gives a and b, "a\nb"
// gives a alone, and an empty text gives no lines. The line counts below therefore count finished
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The ordered type keeps the keys as they stand in the file, so a manifest read, edited and
// written back differs in the edited part and perhaps in spacing, not in key order. Text that is
// not JSON throws, which fails the running test.
ordered_json ReadJson(const std::string& file) {
  return ordered_json::parse(ReadFile(file));
}

void WriteJson(const std::string& file, const ordered_json& json) {
  WriteFile(file, json.dump(2));
}

TEST(NewCommand, MakesTheFolderWhosePlaceholdersCheckFindsExactly) {
  TempDir dir;
  std::string folder = tessary_test::NewAddon(TESSARY_TOOLS_EXE, dir.Path(), "glow-mushrooms");
  // The path that comes back is the resolved one, so the temporary folder is resolved too before
  // the comparison; a temporary folder reached through a link would fail it otherwise.
  EXPECT_EQ(folder, fs::canonical(dir.Path()).string() + "/addons/glow-mushrooms");

  ProgramRun check = Tools({"check", dir.Path()});
  // Placeholders count as findings, so a fresh add-on makes check exit with 1, not 0.
  EXPECT_EQ(check.status, 1) << check.out;
  std::set<std::string> named;
  for (const auto& line : Lines(check.out)) {
    EXPECT_NE(line.find("placeholder"), std::string::npos) << line;
    // A finding reads "file: message", so the text before the first ": " is the file. The set
    // drops repeats, which is why the number of lines is compared separately further down.
    named.insert(line.substr(0, line.find(": ")));
  }
  std::string in = dir.Path() + "/addons/glow-mushrooms/";
  // Eleven files in all: a manifest and an icon for both packs, three texts, three pictures and
  // the add-on's own icon. Comparing whole sets catches a placeholder that check overlooks as well
  // as a file it names wrongly.
  std::set<std::string> expected;
  for (const char* file :
       {"behavior_pack/manifest.json", "behavior_pack/pack_icon.png", "resource_pack/manifest.json",
        "resource_pack/pack_icon.png", "description.txt", "title.txt", "versions.txt",
        "pictures/1.png", "pictures/2.png", "pictures/3.png", "icon.png"})
    expected.insert(in + file);
  EXPECT_EQ(named, expected) << check.out;
  // The set of names would hide a file reported twice; eleven lines for eleven names rules that
  // out.
  EXPECT_EQ(Lines(check.out).size(), expected.size()) << "one line a file";

  // The manifests: format 2, fresh version-4 uuids, the two packs depending on each other.
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  auto bp = ReadJson(in + "behavior_pack/manifest.json");
  auto rp = ReadJson(in + "resource_pack/manifest.json");
  std::set<std::string> uuids;
  // Pointers let one loop go over both manifests without copying them.
  for (const auto* manifest : {&bp, &rp}) {
    EXPECT_EQ((*manifest)["format_version"], 2);
    for (const auto& id : {(*manifest)["header"]["uuid"], (*manifest)["modules"][0]["uuid"]}) {
      EXPECT_TRUE(std::regex_match(id.get<std::string>(), uuid)) << id;
      uuids.insert(id.get<std::string>());
    }
  }
  // Two packs with a header and a module uuid each give four values, and the set keeps four only
  // if no two are equal.
  EXPECT_EQ(uuids.size(), 4u);
  EXPECT_EQ(bp["header"]["name"], "Glow Mushrooms");
  EXPECT_EQ(bp["modules"][0]["type"], "data");
  EXPECT_EQ(rp["modules"][0]["type"], "resources");
  // A dependency points at the uuid in the other pack's header, not at the one of its module.
  EXPECT_EQ(bp["dependencies"][0]["uuid"], rp["header"]["uuid"]);
  EXPECT_EQ(rp["dependencies"][0]["uuid"], bp["header"]["uuid"]);

  // Filled in, it passes, and the summary counts it.
  tessary_test::FillAddon(folder);
  // The same folder is checked again after filling, so the change from 1 to 0 comes from the
  // filled files alone.
  check = Tools({"check", dir.Path()});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  // The whole output is compared, so a warning or any further line would fail here too.
  EXPECT_EQ(check.out, dir.Path() + ": no findings in 1 add-on (2 packs)\n");
}

TEST(NewCommand, RefusesWhatItCannotMakeAndLosesNothing) {
  TempDir dir;
  // The folder sits under `content` because the runs below start in the temporary folder and name
  // no content folder, so the tool looks in ./content.
  fs::create_directories(dir.File("content/addons/taken"));
  WriteFile(dir.File("content/addons/taken/notes.txt"), "mine");
  // Status 1 stands for a sound command that cannot be carried out, here because the folder
  // exists; status 2 is for a command line refused as such. "-glow" is in the second group with a
  // different message from the other bad names, since its leading hyphen makes it read as an
  // option.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;
  } cases[] = {
      {{"new", "taken"}, 1, "is there already"},
      {{"new", "Glow_Mushrooms"}, 2, "no add-on folder name"},
      {{"new", "-glow"}, 2, "invalid option"},
      {{"new", "glow--mushrooms"}, 2, "no add-on folder name"},
      {{"new"}, 2, "missing NAME operand"},
      {{"new", "glow", "--check"}, 2, "option '--check' is only for records"},
      {{"new", "glow", "-o", "x"}, 2, "option '-o' is only for pack and zip-pack"},
  };
  for (const auto& c : cases) {
    // The last argument labels the case; for the call without a name that is "new" itself.
    SCOPED_TRACE(c.args[c.args.size() - 1]);
    ProgramRun run = Tools(c.args, dir.Path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    // Errors go to the error stream, so a refused run has to leave the standard output empty.
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  // The file put into the folder beforehand shows whether the refused `new taken` wrote over it.
  EXPECT_EQ(ReadFile(dir.File("content/addons/taken/notes.txt")), "mine");
  // Listing the parent folder after all the refusals shows that none of them left a half-made
  // add-on behind.
  std::vector<std::string> left;
  for (auto& entry : fs::directory_iterator(dir.File("content/addons")))
    left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"taken"});

  // The default content folder is ./content; one pack when one flag is given.
  ProgramRun made = Tools({"new", "moths", "--resource"}, dir.Path());
  // Stops the test on failure, since the lines after it read files that exist only if the run
  // succeeded.
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(fs::exists(dir.File("content/addons/moths/resource_pack/manifest.json")));
  EXPECT_FALSE(fs::exists(dir.File("content/addons/moths/behavior_pack")));
  // With a single pack there is no partner to depend on, so the manifest has no such key at all,
  // not an empty list.
  EXPECT_FALSE(ReadJson(dir.File("content/addons/moths/resource_pack/manifest.json"))
                   .contains("dependencies"));
}

// Two filled add-ons, "alpha" with both packs and "beta" with a resource pack.
class CheckCommand : public ::testing::Test {
 protected:
  // Both add-ons are filled so that check starts without findings; whatever it reports after a
  // case has changed something then comes from that change.
  void SetUp() override {
    alpha = tessary_test::NewAddon(TESSARY_TOOLS_EXE, dir.Path(), "alpha");
    beta = tessary_test::NewAddon(TESSARY_TOOLS_EXE, dir.Path(), "beta", "--resource");
    tessary_test::FillAddon(alpha);
    tessary_test::FillAddon(beta);
  }
  std::string Manifest(const std::string& addon, const char* pack) {
    return addon + "/" + pack + "/manifest.json";
  }

  // The two paths point into `dir`. They stay valid when the rule test empties and restores the
  // folder, because it is restored at the same path.
  TempDir dir;
  std::string alpha, beta;
};

TEST_F(CheckCommand, EachRuleFindsItsFaultNamingTheFile) {
  // `spoil` runs later, inside the loop, while the file and message texts are built with the
  // table. A case should break one thing only, since the loop insists on exactly one finding.
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string file;     // the finding's file, relative to the content folder ("" passes)
    std::string message;  // part of the finding (of the output, when it passes)
  };
  const std::string a = "addons/alpha/", b = "addons/beta/";
  Case cases[] = {
      {"the same uuid in two add-ons",
       [&] {
         auto mine = ReadJson(Manifest(alpha, "resource_pack"));
         auto theirs = ReadJson(Manifest(beta, "resource_pack"));
         // Beta takes alpha's uuid, not the reverse: alpha's packs depend on each other by uuid,
         // so changing alpha's would break a dependency as well and give a second finding.
         theirs["header"]["uuid"] = mine["header"]["uuid"];
         WriteJson(Manifest(beta, "resource_pack"), theirs);
       },
       b + "resource_pack/manifest.json", "is also header.uuid of " + dir.Path() + "/" + a},
      {"a dependency on no pack",
       [&] {
         auto manifest = ReadJson(Manifest(alpha, "behavior_pack"));
         manifest["dependencies"][0]["uuid"] = "0b7c1e5e-3f1a-4c7e-9b2d-6a1f0c3d4e5f";
         WriteJson(Manifest(alpha, "behavior_pack"), manifest);
       },
       a + "behavior_pack/manifest.json",
       "dependencies[0].uuid 0b7c1e5e-3f1a-4c7e-9b2d-6a1f0c3d4e5f is no pack of this add-on"},
      {"a dependency on another add-on's pack",
       [&] {
         auto manifest = ReadJson(Manifest(alpha, "behavior_pack"));
         // This uuid does belong to a pack, but one of beta, so the message differs from the one
         // for a uuid found nowhere.
         manifest["dependencies"][0]["uuid"] =
             ReadJson(Manifest(beta, "resource_pack"))["header"]["uuid"];
         WriteJson(Manifest(alpha, "behavior_pack"), manifest);
       },
       a + "behavior_pack/manifest.json", "is a pack of the add-on beta"},
      {"a dependency on the game's own module by name passes",
       [&] {
         auto manifest = ReadJson(Manifest(alpha, "behavior_pack"));
         // This entry has a module name in place of a uuid, so there is no pack for check to look
         // up.
         manifest["dependencies"].push_back(
             {{"module_name", "@minecraft/server"}, {"version", "1.8.0"}});
         WriteJson(Manifest(alpha, "behavior_pack"), manifest);
       },
       "", ""},
      {"a module type the game does not know is a warning that passes",
       [&] {
         auto manifest = ReadJson(Manifest(alpha, "behavior_pack"));
         // The extra module has a well-formed uuid of its own and a version, which leaves its type
         // as the one thing to remark on. It is appended, hence index 1 in the message.
         manifest["modules"].push_back({{"type", "future_kind"},
                                        {"uuid", "5d4c3b2a-1f0e-4d9c-8b7a-6f5e4d3c2b1a"},
                                        {"version", {1, 0, 0}}});
         WriteJson(Manifest(alpha, "behavior_pack"), manifest);
       },
       "", "warning: modules[1].type \"future_kind\" is not a module type the game knows"},
      {"a manifest the import check refuses",
       [&] {
         auto manifest = ReadJson(Manifest(beta, "resource_pack"));
         manifest.erase("header");
         WriteJson(Manifest(beta, "resource_pack"), manifest);
       },
       b + "resource_pack/manifest.json", "[rule header]"},
      {"a missing pack icon", [&] { fs::remove(beta + "/resource_pack/pack_icon.png"); },
       b + "resource_pack/pack_icon.png", "is missing"},
      {"a language missing from the description",
       [&] {
         std::string text = ReadFile(alpha + "/description.txt");
         // Cuts from the divider before the "es" section to the end of the text. If the divider
         // were not found, the whole text would be written back and the case would fail for want
         // of a finding.
         WriteFile(alpha + "/description.txt", text.substr(0, text.find("\n\n---\nes")));
       },
       a + "description.txt", "has no section for Spanish (es)"},
      {"a paragraph missing in one language",
       [&] {
         std::string text = tessary_test::SixLanguages(2, "Two paragraphs");
         // The newlines ahead of the paragraph go with it, so no stray blank lines remain to cause
         // another finding. If the text were absent, `erase` would throw.
         std::string ru = "\n\n\nTwo paragraphs (ru, 2)";
         text.erase(text.find(ru), ru.size());
         WriteFile(alpha + "/description.txt", text);
       },
       a + "description.txt", "the Russian section has 1 paragraph, the English section 2"},
      {"a title of two lines",
       [&] {
         std::string text = ReadFile(beta + "/title.txt");
         // "beta (de)" is 9 characters long; its space becomes a newline, and the other titles
         // stay as they are.
         text.replace(text.find("beta (de)"), 9, "beta\n(de)");
         WriteFile(beta + "/title.txt", text);
       },
       b + "title.txt", "the German title is more than one line"},
      {"two pictures", [&] { fs::remove(alpha + "/pictures/3.png"); }, a + "pictures",
       "holds 2 pictures (.png); the page shows at least 3"},
      {"a picture of the wrong size",
       [&] { tessary_test::DrawPicture(beta + "/pictures/2.png", 1080, 600); },
       b + "pictures/2.png", "is 1080 × 600; a picture of the page is 1080 × 608"},
      {"an icon of the wrong size",
       [&] { tessary_test::DrawPicture(alpha + "/icon.png", 128, 128); }, a + "icon.png",
       "is 128 × 128; the add-on's icon is 256 × 256"},
      {"a picture that is no picture", [&] { WriteFile(alpha + "/pictures/1.png", "<html>"); },
       a + "pictures/1.png", "is no picture the app reads"},
      {"placeholder text left", [&] { WriteFile(beta + "/versions.txt", "TODO: 1.20\n"); },
       b + "versions.txt", "line 1 is placeholder text"},
      {"a catalogue record whose file the game does not import",
       [&] {
         // The catalogue lies beside `addons`, not in it, so this case also shows that check looks
         // at the content folder as a whole.
         fs::create_directories(dir.File("scenes"));
         WriteJson(dir.File("scenes/catalogue.json"),
                   {{"objects",
                     {{"alpha",
                       {{"type", "UI.UIStates.AddonPageScripts.AddonPageData"},
                        {"fields", {{"ModName", "alpha.zip"}}}}}}}});
       },
       "scenes/catalogue.json",
       "record alpha: ModName \"alpha.zip\" is not a file the game imports"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir saved;
    // The copy has to be taken before `spoil` runs, as it is what the next case starts from.
    fs::copy(dir.Path(), saved.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    c.spoil();
    ProgramRun run = Tools({"check", dir.Path()});
    if (c.file.empty()) {
      EXPECT_EQ(run.status, 0) << run.out;
      // A passing case may still print a warning, which is looked for here. An empty message is
      // found in any text, so such a case rests on the status alone.
      EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.status, 1);
      auto lines = Lines(run.out);
      // Ends the test unless there is exactly one line: with none, `lines[0]` would be out of
      // range, and with more the case has spoiled too much.
      ASSERT_EQ(lines.size(), 1u) << run.out;
      EXPECT_EQ(lines[0].substr(0, lines[0].find(": ")), dir.Path() + "/" + c.file) << lines[0];
      EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
      EXPECT_EQ(run.err, "tessary-tools: " + dir.Path() + ": 1 finding\n");
    }
    // Emptying the folder first removes what a case added, such as the `scenes` folder, which
    // copying over the top would leave for the next case.
    fs::remove_all(dir.Path());
    fs::copy(saved.Path(), dir.Path(), fs::copy_options::recursive);
  }
}

TEST_F(CheckCommand, AFileOrAPackFolderGoesThroughTheImportCheck) {
  // The pack folder as it stands, then zipped and packed as the build does.
  ProgramRun pack = Tools({"check", beta + "/resource_pack"});
  EXPECT_EQ(pack.status, 0) << pack.out;
  // Given one pack folder, check prints a line for that pack in place of the summary with counts.
  EXPECT_EQ(pack.out, beta + "/resource_pack: passes the import check\n");
  ProgramRun zipped = Tools({"zip-pack", beta + "/resource_pack", "-o", dir.File("beta.mcpack")});
  ASSERT_EQ(zipped.status, 0) << zipped.err;
  EXPECT_EQ(Tools({"check", dir.File("beta.mcpack")}).status, 0);

  // The first case uses the very bytes that have just passed as a .mcpack, so only the name's
  // ending can be what is refused. The last is a readable archive with a faulty manifest, and its
  // finding names the file inside the archive.
  struct Case {
    const char* name;
    std::string bytes;
    std::string finding;
  } cases[] = {
      {"beta.zip", ReadFile(dir.File("beta.mcpack")), "beta.zip: is not a file the game imports"},
      {"page.mcaddon", "<html>not found</html>", "page.mcaddon: not a readable ZIP archive"},
      {"bare.mcpack",
       tessary_test::ZipArchiveBytes({{"manifest.json", R"({"format_version": 2})"}}),
       "bare.mcpack/manifest.json: there is no \"header\" [rule header]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File(c.name), c.bytes);
    ProgramRun run = Tools({"check", dir.File(c.name)});
    EXPECT_EQ(run.status, 1);
    // Position 0 means that the output begins with the full path followed by the finding, with
    // nothing printed before it.
    EXPECT_EQ(run.out.find(dir.File(c.finding)), 0u) << run.out;
  }
  ProgramRun none = Tools({"check", dir.File("nothing")});
  EXPECT_EQ(none.status, 1);
  // A path that does not exist is an error of the run and not a finding, so the message is looked
  // for on the error stream although the status is 1 as well.
  EXPECT_NE(none.err.find("There is no file or folder " + dir.File("nothing")), std::string::npos)
      << none.err;
}

}  // namespace
