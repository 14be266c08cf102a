// tessary-tools import as the desktop's stand-in for the game's import: what it refuses and
// why, where it unpacks, that it never writes outside the game folder, and the app's own
// add-ons going through it whole.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/files/zip_tree_writer.h"
#include "platform/files/zip_writer.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/zip_files.h"
#include "tests/platform/files/scratch_disk.h"

namespace {

namespace fs = std::filesystem;
using tessary_test::RawZipBytes;
using tessary_test::ReadFile;
using tessary_test::TempDir;
using tessary_test::WriteFile;
using Files = std::vector<std::pair<std::string, std::string>>;

// The exit codes the tests expect: 1 when a file is refused or cannot be imported, 2 when the
// command line itself is wrong.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Fixed values, because an imported pack's folder is named after its uuid and version and the
// tests spell that path out. The two differ so that the sample packs stay two packs.
const char* const kBehaviourUuid = "243e060e-b188-4e20-82c0-058be55602d2";
const char* const kResourceUuid = "99da30ff-c5e9-44b7-b6fc-029350dd5c66";

using Result = tessary_test::ProgramRun;

// Builds a manifest that passes the check, which tests then break in one place. The version is
// 1.0.0 throughout, hence the "_1.0.0" in the folder names below. The extra pair of braces around
// the module makes "modules" a list of one object. Packs made here share one module uuid, and the
// import takes two of them together without a warning.
nlohmann::json Manifest(const std::string& name, const std::string& uuid, const std::string& type) {
  return {{"format_version", 2},
          {"header", {{"name", name}, {"uuid", uuid}, {"version", {1, 0, 0}}}},
          {"modules",
           {{{"type", type},
             {"uuid", "9591f32f-717c-40de-98f6-48eed3441bb6"},
             {"version", {1, 0, 0}}}}}};
}

// The names directly inside a folder ("name/" for a folder).
std::set<std::string> Listing(const std::string& folder) {
  // A set, so the order in which the disk lists the entries does not matter. A link to a folder
  // gets no slash: `is_directory` follows links, and the second test takes them out again. The
  // link case below relies on that to tell a link from a real folder.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string() +
                 (entry.is_directory() && !entry.is_symlink() ? "/" : ""));
  return names;
}

std::string First(const std::set<std::string>& names) {
  // Gives a failing check one leftover name to print; the test for empty keeps it from reading the
  // first element of an empty set.
  return names.empty() ? "" : *names.begin();
}

class ImportCommandTest : public ::testing::Test {
 protected:
  // The folder has to exist before an import, which refuses a game folder that is not there.
  void SetUp() override {
    game = dir.File("game");
    fs::create_directories(game);
  }

  // Runs with the arguments as given and no working folder, for commands other than import and for
  // command lines that are wrong on purpose.
  Result Tool(const std::vector<std::string>& args) {
    return tessary_test::RunProgram(TESSARY_TOOLS_EXE, args);
  }
  // Names the game folder explicitly, so the import does not depend on the folder the tests are
  // started from.
  Result Import(const std::string& file) { return Tool({"import", "--game-dir", game, file}); }

  // Files zipped (deflated) as zip-pack zips a pack folder, into `archive` beside the game.
  std::string Pack(const std::string& archive, const Files& files) {
    // The files are laid out on disk first because the zip writer takes a folder. Names such as
    // "functions/start.mcfunction" need their parent folder made before the write.
    TempDir folder;
    for (const auto& [name, content] : files) {
      fs::create_directories(fs::path(folder.File(name)).parent_path());
      WriteFile(folder.File(name), content);
    }
    std::string path = dir.File(archive);
    // Some tests make an archive of the same name again for each case; removing the old one keeps
    // its entries out of the new one. Nothing happens if there is none.
    fs::remove(path);
    platform::ZipTreeWriter::WriteTree(folder.Path(), path);
    return path;
  }
  // The files given, as the stored entries of one .mcaddon at `archive`.
  std::string Addon(const std::string& archive, const std::vector<std::string>& files) {
    TempDir folder;
    // Only the file's own name is kept, so the archives lie side by side at the root. Two inputs
    // of the same name would make the copy throw.
    for (const auto& file : files) fs::copy_file(file, folder.File(fs::path(file).filename()));
    std::string path = dir.File(archive);
    fs::remove(path);
    platform::ZipWriter::WriteFolder(folder.Path(), path);
    return path;
  }
  // The module type "data" is what makes the import report a behaviour pack and put it under
  // behavior_packs.
  std::string BehaviourPack(const std::string& archive) {
    return Pack(archive, {{"manifest.json", Manifest("Cosy Cabin", kBehaviourUuid, "data").dump()},
                          {"functions/start.mcfunction", "say hello"}});
  }
  // Differs from the behaviour pack in name, uuid and type, so both can go into one add-on and
  // land in separate folders.
  std::string ResourcePack(const std::string& archive) {
    return Pack(archive, {{"manifest.json",
                           Manifest("Cosy Cabin Resources", kResourceUuid, "resources").dump()},
                          {"textures/blocks/lamp.png", "lamp texture"}});
  }

  // Nothing but archives and the game folder here, and nothing in the game folder.
  void ExpectNothingWritten() {
    // The names allowed are the ones the tests themselves create; a working folder or a file that
    // climbed out of the game folder would show up as something else.
    for (const auto& name : Listing(dir.Path()))
      EXPECT_TRUE(name == "game/" || name == "outside/" || name.ends_with(".mcaddon") ||
                  name.ends_with(".mcpack") || name.ends_with(".mcworld") || name.ends_with(".txt"))
          << name;
    // Not even an empty behavior_packs folder may be there after a refusal.
    EXPECT_TRUE(Listing(game).empty()) << First(Listing(game));
  }

  // The game folder is one level down in `dir`, so whatever lands just outside it is still in a
  // place that `ExpectNothingWritten` lists.
  TempDir dir;
  std::string game;
};

TEST_F(ImportCommandTest, UnpacksEachPackOfAnAddonAndSkipsThemTheSecondTime) {
  std::string addon =
      Addon("cosy.mcaddon", {BehaviourPack("bp.mcpack"), ResourcePack("rp.mcpack")});
  Result first = Import(addon);
  ASSERT_EQ(first.status, kSuccess) << first.err;
  // Warnings go to the error stream, so an empty one means that the sample packs gave no cause for
  // any.
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(first.out,
            "imported Cosy Cabin: behaviour pack 1.0.0\n"
            "imported Cosy Cabin Resources: resource pack 1.0.0\n");
  // A pack goes to its kind's folder, then to a folder named uuid, underscore, version. The name
  // of the archive it came in plays no part.
  std::string bp = game + "/behavior_packs/" + kBehaviourUuid + "_1.0.0";
  std::string rp = game + "/resource_packs/" + kResourceUuid + "_1.0.0";
  EXPECT_EQ(ReadFile(bp + "/functions/start.mcfunction"), "say hello");
  EXPECT_EQ(nlohmann::json::parse(ReadFile(bp + "/manifest.json"))["header"]["name"], "Cosy Cabin");
  EXPECT_EQ(ReadFile(rp + "/textures/blocks/lamp.png"), "lamp texture");
  EXPECT_EQ(Listing(game), (std::set<std::string>{"behavior_packs/", "resource_packs/"}))
      << "no working folder left behind";

  // A changed file shows what the second import does: had it unpacked again, "say hello" would be
  // back.
  WriteFile(bp + "/functions/start.mcfunction", "changed in the game");
  Result again = Import(addon);
  ASSERT_EQ(again.status, kSuccess) << again.err;
  EXPECT_EQ(again.out,
            "Cosy Cabin: behaviour pack 1.0.0 already imported, skipped\n"
            "Cosy Cabin Resources: resource pack 1.0.0 already imported, skipped\n");
  EXPECT_EQ(ReadFile(bp + "/functions/start.mcfunction"), "changed in the game");
}

// The shapes add-ons come in: a .mcpack alone (its pack at the root or in one folder), an
// add-on that pack ran over twice (an .mcaddon inside the .mcaddon), pack folders in an .mcaddon.
TEST_F(ImportCommandTest, FindsThePacksOfEveryShape) {
  std::string manifest = Manifest("Cosy Cabin", kBehaviourUuid, "data").dump();
  // Runs `pack` twice over one folder. The second run finds the first run's archive there beside
  // the pack and takes it in as well, which gives an add-on nested in an add-on.
  auto packedTwice = [&] {
    TempDir folder;
    fs::copy_file(BehaviourPack("bp.mcpack"), folder.File("bp.mcpack"));
    std::string second;
    for (int run = 0; run < 2; ++run) {
      Result packed = Tool({"pack", folder.Path()});
      // A plain expectation, because the asserting kind returns without a value and this lambda
      // returns a string.
      EXPECT_EQ(packed.status, kSuccess) << packed.err;
      // The program prints the archive's path and a newline; the last character is cut off to
      // leave the path.
      second = packed.out.substr(0, packed.out.size() - 1);
    }
    std::string copy = dir.File("twice.mcaddon");
    fs::remove(copy);
    // Copied next to the other archives under a fixed name, so that the result does not depend on
    // the local folder, which goes out of scope here.
    fs::copy_file(second, copy);
    return copy;
  };
  const std::string imported = "imported Cosy Cabin: behaviour pack 1.0.0\n";
  // `make` builds the archive when its case comes up and returns its path, so nothing is packed
  // while the table is set up.
  struct Case {
    const char* what;
    std::function<std::string()> make;
    std::string out;
  };
  const Case cases[] = {
      {"a .mcpack", [&] { return BehaviourPack("bp.mcpack"); }, imported},
      {"a .mcpack with its pack in a folder",
       [&] {
         return Pack("folder.mcpack", {{"Cosy/manifest.json", manifest},
                                       {"Cosy/functions/start.mcfunction", "say hello"}});
       },
       imported},
      // The second archive holds the pack beside the first archive, which holds it too.
      {"an .mcaddon packed twice", packedTwice,
       imported + "Cosy Cabin: behaviour pack 1.0.0 already imported, skipped\n"},
      {"pack folders in an .mcaddon",
       [&] {
         // The readme lies outside both a pack and an archive. It is passed over without a word,
         // as the exact output expected for this case shows.
         return Pack("folders.mcaddon", {{"bp/manifest.json", manifest},
                                         {"bp/functions/start.mcfunction", "say hello"},
                                         {"readme.txt", "not a pack"}});
       },
       imported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases import the same uuid and version, so without a fresh game folder the second one
    // would be skipped as already imported.
    fs::remove_all(game);
    fs::create_directories(game);
    Result result = Import(c.make());
    ASSERT_EQ(result.status, kSuccess) << result.err;
    // Compares the whole output. In the case packed twice this also shows that the repeated pack
    // is reported as skipped and not as an error.
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(
        ReadFile(game + "/behavior_packs/" + kBehaviourUuid + "_1.0.0/functions/start.mcfunction"),
        "say hello");
    EXPECT_EQ(Listing(game), std::set<std::string>{"behavior_packs/"});
  }
}

TEST_F(ImportCommandTest, AWorldIsFoundByItsLevelDat) {
  // Two names are in play: the folder under `worlds` is called "Sky Islet" like the archive, while
  // the messages use the text of levelname.txt, "Sky Islet Start", without its newline.
  std::string world = Pack("Sky Islet.mcworld", {{"level.dat", "level"},
                                                 {"levelname.txt", "Sky Islet Start\n"},
                                                 {"db/CURRENT", "MANIFEST-1"}});
  Result result = Import(world);
  ASSERT_EQ(result.status, kSuccess) << result.err;
  EXPECT_EQ(result.out, "imported Sky Islet Start: world\n");
  EXPECT_EQ(ReadFile(game + "/worlds/Sky Islet/db/CURRENT"), "MANIFEST-1");
  // A world has no uuid in these files, yet it is recognised the second time and skipped like a
  // pack.
  EXPECT_EQ(Import(world).out, "Sky Islet Start: world already imported, skipped\n");

  // Clears away the first world, so that the final check for an empty game folder speaks for the
  // refused archive alone.
  fs::remove_all(game + "/worlds");
  Result noLevel = Import(Pack("flat.mcworld", {{"db/CURRENT", "MANIFEST-1"}}));
  EXPECT_EQ(noLevel.status, kFailure);
  EXPECT_NE(noLevel.err.find(
                "flat.mcworld: has no level.dat at its root, so it is no world [rule level-dat]"),
            std::string::npos)
      << noLevel.err;
  EXPECT_TRUE(Listing(game).empty());
}

// Each refusal names its rule; a refused pack stops the whole file, the sound pack beside it too.
TEST_F(ImportCommandTest, RefusesWhatTheGameRefusesNamingTheRule) {
  // Has a uuid of its own, so the pack cannot be confused with the sound one that goes into the
  // same add-on.
  const nlohmann::json good = Manifest("Broken", "d2bf3a53-1b2c-4d5e-8f90-a1b2c3d4e5f6", "data");
  // Works on a copy of the sound manifest and returns it as text, so a case has the one fault its
  // lambda makes and the next case starts from a sound manifest again.
  auto changed = [&](const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json manifest = good;
    change(manifest);
    return manifest.dump();
  };
  // `rule` is the name in brackets that closes the message, and `says` is how the reason begins.
  // Several faults share a rule: a missing version, one of two numbers and one with a negative
  // number all fall under header-version.
  struct Case {
    const char* what;
    std::string manifest;  // empty: no manifest at all
    const char* rule;
    const char* says;
  };
  const Case cases[] = {
      {"no manifest", "", "manifest", "has no manifest.json, so it is no pack"},
      {"not JSON", "{\"header\": {", "manifest-json", "not JSON: "},
      {"not an object", "[1, 2]", "manifest-json", "not a JSON object"},
      {"no header", changed([](auto& m) { m.erase("header"); }), "header",
       "there is no \"header\""},
      {"no uuid", changed([](auto& m) { m["header"].erase("uuid"); }), "header-uuid",
       "header.uuid is missing"},
      {"no version", changed([](auto& m) { m["header"].erase("version"); }), "header-version",
       "header.version is missing"},
      {"a short version", changed([](auto& m) {
         m["header"]["version"] = {1, 0};
       }),
       "header-version", "header.version [1,0] is neither"},
      {"a negative version", changed([](auto& m) {
         m["header"]["version"] = {1, -1, 0};
       }),
       "header-version", "header.version [1,-1,0] is neither"},
      {"no modules", changed([](auto& m) { m.erase("modules"); }), "modules",
       "there is no \"modules\" list"},
      {"empty modules", changed([](auto& m) { m["modules"] = nlohmann::json::array(); }), "modules",
       "\"modules\" is not a list of at least one module"},
      {"a module without a version", changed([](auto& m) { m["modules"][0].erase("version"); }),
       "modules", "modules[0].version is missing"},
      {"a header uuid that is no UUID",
       changed([](auto& m) { m["header"]["uuid"] = "not-a-uuid"; }), "uuid",
       "header.uuid \"not-a-uuid\" is not a UUID"},
      {"a module uuid without hyphens",
       changed([](auto& m) { m["modules"][0]["uuid"] = "9591f32f717c40de98f648eed3441bb6"; }),
       "uuid", "modules[0].uuid \"9591f32f717c40de98f648eed3441bb6\" is not a UUID"},
      {"a dependency uuid that is no UUID", changed([](auto& m) {
         // The outer braces make a list of one object, which is why the message speaks of
         // dependencies[0].
         m["dependencies"] = {{{"uuid", "xyz"}, {"version", {1, 0, 0}}}};
       }),
       "uuid", "dependencies[0].uuid \"xyz\" is not a UUID"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The icon is there in every case, so the archive without a manifest is still a readable one
    // with a file in it, and the missing manifest is what gets refused.
    Files files = {{"pack_icon.png", "icon"}};
    if (!c.manifest.empty()) files.emplace_back("manifest.json", c.manifest);
    // The sound pack is listed next to the broken one to show that it is held back as well.
    std::string addon =
        Addon("refused.mcaddon", {BehaviourPack("good.mcpack"), Pack("broken.mcpack", files)});
    Result result = Import(addon);
    EXPECT_EQ(result.status, kFailure);
    EXPECT_EQ(result.out, "");
    // The place named goes down to the manifest when there is one. Without it the pack itself is
    // named, as in "refused.mcaddon/broken.mcpack: has no manifest.json".
    std::string where =
        "refused.mcaddon/broken.mcpack" + std::string(c.manifest.empty() ? "" : "/manifest.json");
    EXPECT_NE(result.err.find("tessary-tools: refused: " + where + ": " + c.says),
              std::string::npos)
        << result.err;
    // The newline in the search text makes sure that the rule stands at the end of its line.
    EXPECT_NE(result.err.find("[rule " + std::string(c.rule) + "]\n"), std::string::npos)
        << result.err;
    // The closing line gives the archive's full path, while the refusal above it begins with the
    // bare file name.
    EXPECT_NE(result.err.find("tessary-tools: " + addon + " was not imported\n"), std::string::npos)
        << result.err;
    ExpectNothingWritten();
  }
}

TEST_F(ImportCommandTest, AModuleTypeTheGameDoesNotKnowIsAWarning) {
  nlohmann::json manifest = Manifest("Cosy Cabin", kBehaviourUuid, "data");
  // The first module keeps its type "data", and that is enough to tell the kind of the pack; the
  // added one, at index 1, causes the warning.
  manifest["modules"].push_back({{"type", "shaders"},
                                 {"uuid", "b0a1c2d3-e4f5-4a6b-8c7d-9e0f1a2b3c4d"},
                                 {"version", {1, 0, 0}}});
  Result result = Import(Pack("warned.mcpack", {{"manifest.json", manifest.dump()}}));
  ASSERT_EQ(result.status, kSuccess) << result.err;
  // Compares the whole error stream, so this has to be the only warning and no refusal may follow
  // it.
  EXPECT_EQ(result.err,
            "tessary-tools: warning: warned.mcpack/manifest.json: modules[1].type \"shaders\" is "
            "not a module type the game knows [rule module-type]\n");
  EXPECT_EQ(result.out, "imported Cosy Cabin: behaviour pack 1.0.0\n");

  // With no type it knows, the game cannot tell what the pack is.
  Result unknown = Import(
      Pack("unknown.mcpack", {{"manifest.json", Manifest("X", kResourceUuid, "shaders").dump()}}));
  // The same unknown type is a refusal when it belongs to the only module, since then nothing says
  // which folder the pack should go to.
  EXPECT_EQ(unknown.status, kFailure);
  EXPECT_NE(unknown.err.find("no module has a type the game knows"), std::string::npos)
      << unknown.err;
}

// Entry names that would land outside the pack's folder, and links, refuse the file; nothing is
// written anywhere, least of all where they point.
TEST_F(ImportCommandTest, EntriesThatWouldEscapeTheGameFolderAreRefused) {
  std::string manifest = Manifest("Escape", kBehaviourUuid, "data").dump();
  // A real and empty folder next to the game folder, so an entry that reached it would be seen in
  // its listing.
  std::string outside = dir.File("outside");
  fs::create_directories(outside);
  // The entries are raw because their names could not come from zipping a real folder. For the
  // link the content is the target and the third value is the Unix mode, whose upper bits mark a
  // symbolic link. The long name has 300 + 4 = 304 characters, more than the 255 bytes that common
  // Linux file systems allow for one name.
  struct Case {
    const char* what;
    tessary_test::RawZipEntry entry;
    const char* rule;
  };
  const Case cases[] = {
      {"climbing out", {"../../outside/climbed.txt", "x"}, "entry-path"},
      {"climbing out from a folder", {"textures/../../../outside/climbed.txt", "x"}, "entry-path"},
      {"climbing out with backslashes",
       {"textures\\..\\..\\..\\outside\\climbed.txt", "x"},
       "entry-path"},
      {"an absolute path", {outside + "/absolute.txt", "x"}, "entry-path"},
      {"a drive letter", {"C:/outside/climbed.txt", "x"}, "entry-path"},
      {"a link", {"textures", outside, 0120777}, "entry-link"},
      {"a name part too long", {std::string(300, 'n') + ".png", "x"}, "entry-path"},
      // libzip refuses the archive itself.
      {"two entries of one name", {"manifest.json", manifest}, "archive"},
      {"a file that is also a folder", {"textures", "x"}, "entry-path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string pack = dir.File("escape.mcpack");
    // The odd entry stands between a sound manifest and "textures/leaf.png". The leaf matters for
    // the two entries called "textures": unpacked through the link it would land in the outside
    // folder, and beside a plain file of that name its folder could not be made.
    WriteFile(pack,
              RawZipBytes({{"manifest.json", manifest}, c.entry, {"textures/leaf.png", "leaf"}}));
    Result result = Import(pack);
    EXPECT_EQ(result.status, kFailure);
    EXPECT_NE(result.err.find("[rule " + std::string(c.rule) + "]"), std::string::npos)
        << result.err;
    EXPECT_TRUE(Listing(outside).empty()) << First(Listing(outside));
    // Looks at the game folder and its surroundings after each case, so the sound entries of a
    // refused archive must not have been left there either.
    ExpectNothingWritten();
  }

  // A pack folder of the game that is a link is not followed either.
  fs::create_directory_symlink(outside, game + "/behavior_packs");
  WriteFile(dir.File("fine.mcpack"), RawZipBytes({{"manifest.json", manifest}}));
  Result linked = Import(dir.File("fine.mcpack"));
  EXPECT_EQ(linked.status, kFailure);
  EXPECT_NE(linked.err.find("is a symbolic link; the import writes only inside the game folder"),
            std::string::npos)
      << linked.err;
  EXPECT_TRUE(Listing(outside).empty());
  // The name has no slash, so the link is still a link and was not replaced by a real folder.
  EXPECT_EQ(Listing(game), std::set<std::string>{"behavior_packs"}) << "the working folder is gone";
}

TEST_F(ImportCommandTest, WhatIsNoAddonOrNoGameFolderFailsWithTheReason) {
  std::string pack = BehaviourPack("bp.mcpack");
  WriteFile(dir.File("notes.txt"), "notes");
  WriteFile(dir.File("page.mcaddon"), "<html>Please log in</html>");
  // The arguments are complete command lines, because some cases leave out the game folder or the
  // file, or put the option where it does not belong. `error` is matched straight after the
  // program's name.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {{"import", "--game-dir", game, dir.File("none.mcpack")},
       kFailure,
       "Could not open file '" + dir.File("none.mcpack")},
      {{"import", "--game-dir", dir.File("no-game"), pack},
       kFailure,
       "The game folder '" + dir.File("no-game") + "' does not exist"},
      {{"import", "--game-dir=" + game, dir.File("notes.txt")},
       kFailure,
       "refused: notes.txt: is not a file the game imports (.mcaddon, .mcpack, .mcworld or "
       ".mctemplate) [rule file-type]"},
      {{"import", "--game-dir", game, dir.File("page.mcaddon")},
       kFailure,
       "refused: page.mcaddon: not a readable ZIP archive: ZIP archive check"},
      {{"import", "--game-dir", game}, kUsage, "import: missing FILE operand"},
      {{"import", pack, pack}, kUsage, "import: extra operand"},
      {{"describe", "--game-dir", game, pack}, kUsage, "option '--game-dir' is only for import"},
      {{"import", pack, "--game-dir"}, kUsage, "option '--game-dir' requires an argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Result result = Tool(c.args);
    EXPECT_EQ(result.status, c.status);
    // Nothing may be reported as imported on the standard output when the run fails.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("tessary-tools: " + c.error), std::string::npos) << result.err;
  }
  // One look after the loop is enough, since no case clears the folder and anything written by one
  // of them would still be there.
  EXPECT_TRUE(Listing(game).empty());

  Result help = Tool({"--help"});
  EXPECT_NE(help.out.find("  import FILE "), std::string::npos) << help.out;
  // The text searched for includes the help's line break and indentation, so wrapping that
  // paragraph differently fails this check.
  EXPECT_NE(
      help.out.find(
          "Passing the check does not prove\n                     that the game takes the file."),
      std::string::npos)
      << help.out;
}

TEST_F(ImportCommandTest, TheGameFolderIsTheCurrentFolderWithoutTheOption) {
  std::string pack = BehaviourPack("bp.mcpack");
  // Calls the runner directly, since `Tool` passes no working folder, and starts the program in
  // the game folder itself.
  Result run = tessary_test::RunProgram(TESSARY_TOOLS_EXE, {"import", pack}, game);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_directory(game + "/behavior_packs/" + kBehaviourUuid + "_1.0.0"));
}

TEST_F(ImportCommandTest, AFullDiskImportsNothingAndLeavesNoWorkingFolder) {
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  // 64 KiB is less than the 200 KiB sound file below. That file is one letter repeated and
  // deflates to very little, so the archive is small and it is the unpacking that runs out of
  // room.
  tessary_test::ScratchDisk disk("64k");
  // Two packs: the first unpacks whole, the second overflows, so neither moves into place.
  std::string addon =
      Addon("big.mcaddon",
            {ResourcePack("rp.mcpack"),
             Pack("big.mcpack", {{"manifest.json", Manifest("Big", kBehaviourUuid, "data").dump()},
                                 {"sounds/loud.ogg", std::string(200 * 1024, 's')}})});
  // The archive stays in the ordinary temporary folder and only the game folder is on the small
  // disk, so reading the add-on cannot be what fails.
  Result result = Tool({"import", "--game-dir", disk.Path(), addon});
  EXPECT_EQ(result.status, kFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
  // The listing would show the resource pack had it been moved into place as soon as it was
  // unpacked, and also a working folder left on the full disk.
  EXPECT_TRUE(Listing(disk.Path()).empty()) << First(Listing(disk.Path()));
}

// The add-ons the build made from content/addons import whole: every pack folder of the source
// arrives under its manifest's uuid and version, its files byte for byte.
TEST_F(ImportCommandTest, TheAppsOwnAddonsImportWhole) {
  const std::string source = std::string(TESSARY_SOURCE_DIR) + "/content/addons";
  // The archives are read from the build folder and not made here, so the content has to be built
  // before this test runs.
  const std::string built = std::string(TESSARY_BINARY_DIR) + "/content";
  size_t addons = 0;
  for (const auto& addon : fs::directory_iterator(source)) {
    std::string name = addon.path().filename().string();
    SCOPED_TRACE(name);
    std::string archive = built + "/assets/" + name + ".mcaddon";
    // An add-on's archive lies in one of two places; the second is tried when the first has none,
    // and the assertion then stops the test if neither has it.
    if (!fs::exists(archive)) archive = built + "/server/addons/" + name + ".mcaddon";
    ASSERT_TRUE(fs::exists(archive));
    // The add-ons go into one game folder that is not cleared between them. Two packs sharing a
    // uuid and version would make the later one "already imported" and fail the check of its
    // message.
    Result result = Import(archive);
    ASSERT_EQ(result.status, kSuccess) << result.err;
    EXPECT_EQ(result.err, "");
    ++addons;
    for (const auto& pack : fs::directory_iterator(addon.path())) {
      std::string manifestFile = pack.path().string() + "/manifest.json";
      // An add-on's folder also holds texts, pictures and an icon; whatever has no manifest inside
      // is no pack and is left out of the comparison.
      if (!fs::exists(manifestFile)) continue;
      nlohmann::json manifest = nlohmann::json::parse(ReadFile(manifestFile));
      // The first module's type decides which message and which folder to expect.
      bool resources = manifest["modules"][0]["type"] == "resources";
      // The version is written out here and in the folder name below, so a pack whose manifest
      // moves on from 1.0.0 fails until both are changed.
      EXPECT_NE(result.out.find("imported " + manifest["header"]["name"].get<std::string>() + ": " +
                                (resources ? "resource" : "behaviour") + " pack 1.0.0\n"),
                std::string::npos)
          << result.out;
      std::string imported = game + (resources ? "/resource_packs/" : "/behavior_packs/") +
                             manifest["header"]["uuid"].get<std::string>() + "_1.0.0";
      // Goes through the source and looks up each file in the import. This finds files that are
      // lost or altered, but not extra files that the import might hold.
      for (const auto& file : fs::recursive_directory_iterator(pack.path())) {
        if (!file.is_regular_file()) continue;
        std::string below = fs::relative(file.path(), pack.path()).string();
        EXPECT_EQ(ReadFile(imported + "/" + below), ReadFile(file.path().string())) << below;
      }
    }
  }
  // Without a least number, an empty or misplaced source folder would let the loop run zero times
  // and the test pass.
  EXPECT_GE(addons, 4u);
}

}  // namespace
