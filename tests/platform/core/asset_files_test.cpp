// Asset tables in files of their own beside the scene ("assetFiles"), merged into the scene's,
// and parameter records that name each other in any order of their names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/named_asset.h"
#include "platform/core/record_assets.h"
#include "platform/core/scene.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_loader.h"
#include "tests/fixtures/temp_dir.h"

using platform::Json;

namespace {

// An asset of a table that is not a record table: a line of text.
struct Note : platform::NamedAsset {
  // The same string keys the JSON table, the registered section and the AddAsset call, so a
  // "$name" reference to a note resolves only while all of these agree.
  static const char* AssetKind() { return "testNotes"; }
  std::string text;
};

// A record that names another record and a note.
struct Link : platform::NamedAsset {
  // This is the "type" value that LinkRecord writes. The records themselves sit in the "objects"
  // table, unlike notes, whose kind is also their table's name.
  static const char* AssetKind() { return "Test.Link"; }
  // Plain pointers that own nothing: a test may follow them only while the scene it loaded is
  // alive.
  Link* Next = nullptr;
  Note* Says = nullptr;
  std::vector<Link*> Others;
  // The strings given here are the keys under "fields" in the JSON and the last part of the error
  // pointers, as in /objects/a/fields/Next, so renaming one breaks the expected messages.
  void Describe(platform::Describer& d) {
    d.Field("Next", Next);
    d.Field("Says", Says);
    d.Field("Others", Others);
  }
};

class AssetFilesTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once, before the first test of the suite, so both kinds are known by the
  // time anything loads. The "known asset table" message lists objects and testNotes, so
  // registering a further table changes that expectation.
  static void SetUpTestSuite() {
    platform::RecordAssets::Register<Link>();
    platform::SceneLoader::RegisterAssetSection(
        Note::AssetKind(), [](const Json& table, platform::ReadContext& ctx, platform::Scene& s) {
          for (auto& [name, value] : table.items()) {
            platform::ReadContext::Scope item(ctx, name);
            // Checked before get<std::string>() below, which on a non-string would throw
            // nlohmann's own type_error instead of a scene error carrying the place.
            if (!value.is_string()) ctx.Fail("a note");
            auto note = std::make_shared<Note>();
            note->SetAssetName(name);
            note->text = value.get<std::string>();
            // The local shared_ptr ends with this iteration, so the scene's share is what keeps
            // the note alive for the records that point to it.
            s.AddAsset(Note::AssetKind(), name, note);
          }
        });
  }

  // nlohmann turns a braced list into an object when every element is a pair starting with a
  // string, and into an array otherwise. So {{"Next", "$a"}} becomes an object, while {"$mid",
  // "$zulu"} stays a list. A bare {} default-constructs the parameter, which makes "fields" null
  // rather than an empty object.
  static Json LinkRecord(Json fields) { return {{"type", "Test.Link"}, {"fields", fields}}; }

  tessary_test::TempDir dir;
};

// Writes the scene with `assets` and `assetFiles`, and each of `files`, into `folder`.
std::string Write(const tessary_test::TempDir& folder, const Json& assets, const Json& assetFiles,
                  const std::vector<std::pair<std::string, std::string>>& files = {}) {
  Json scene = {{"format", 1}, {"assets", assets}, {"objects", Json::array()}};
  // Passing nullptr leaves the key out altogether, and any other value is written as it is, which
  // lets a case supply a malformed "assetFiles".
  if (!assetFiles.is_null()) scene["assetFiles"] = assetFiles;
  tessary_test::WriteFile(folder.File("scene.json"), scene.dump(2));
  for (auto& [name, text] : files) tessary_test::WriteFile(folder.File(name), text);
  return folder.File("scene.json");
}

// The cast is unchecked and holds because the lookup uses Link's own kind. A null result stays
// null through it, so callers assert before following the pointer.
Link* FindLink(platform::Scene& scene, const std::string& name) {
  return static_cast<Link*>(scene.FindAsset(Link::AssetKind(), name));
}

TEST_F(AssetFilesTest, FilesBesideTheSceneMergeIntoItsTablesAndRecordsNameEachOtherInAnyOrder) {
  std::filesystem::create_directories(dir.File("catalogue"));
  // "alpha" names "zulu", read after it by name, and "mid" of the other file, which names a note
  // of the first file; "zulu" names a note of the scene's own table.
  Json first = {{"objects",
                 {{"alpha", LinkRecord({{"Next", "$zulu"}, {"Others", {"$mid", "$zulu"}}})},
                  {"zulu", LinkRecord({{"Says", "$hello"}})}}},
                {"testNotes", {{"bye", "Bye"}}}};
  // "mid" points back to "zulu" and "bye" in the first file, so references cross between the files
  // in both directions.
  Json second = {{"objects", {{"mid", LinkRecord({{"Next", "$zulu"}, {"Says", "$bye"}})}}}};
  // The two paths are relative to the scene's folder, one through a subfolder and one with a
  // leading "./".
  std::string path =
      Write(dir, {{"testNotes", {{"hello", "Hello"}}}}, {"catalogue/first.json", "./second.json"},
            {{"catalogue/first.json", first.dump()}, {"second.json", second.dump()}});
  platform::Scene scene;
  platform::SceneLoader::LoadFile(path, scene);
  Link* alpha = FindLink(scene, "alpha");
  Link* mid = FindLink(scene, "mid");
  Link* zulu = FindLink(scene, "zulu");
  ASSERT_TRUE(alpha && mid && zulu);
  EXPECT_EQ(alpha->Next, zulu);
  // The list keeps the order written in the record, mid before zulu, not the order in which the
  // records were read.
  EXPECT_EQ(alpha->Others, (std::vector<Link*>{mid, zulu}));
  EXPECT_EQ(mid->Next, zulu);
  ASSERT_TRUE(zulu->Says && mid->Says);
  EXPECT_EQ(zulu->Says->text, "Hello");
  EXPECT_EQ(mid->Says->text, "Bye");
  // The check reads the same files the same way.
  EXPECT_NO_THROW(platform::SceneLoader::CheckFile(path, {}));
}

TEST_F(AssetFilesTest, BadAssetFilesAndRecordsAreSceneErrorsNamingTheFileAndPointer) {
  struct Case {
    const char* what;
    Json assets;
    Json assetFiles;
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;  // with FOLDER for the temporary folder
  };
  // A valid file defining "b", for cases where the fault lies elsewhere: in the list's second
  // entry, or in a clash with the scene's own "b".
  const Json good = {{"objects", {{"b", LinkRecord({})}}}};
  // Messages are compared whole, so each place and wording matters. In the broken JSON case the
  // text is 12 bytes long, hence the error at byte 13. In the cycle case reading starts at a, goes
  // on to b and then c, and the error is placed at c's Next, the reference that closes the loop.
  const Case cases[] = {
      {"assetFiles not a list",
       Json::object(),
       "cat.json",
       {},
       "FOLDER/scene.json: at /assetFiles: expected an array of asset file paths"},
      {"an absolute path",
       Json::object(),
       {"/etc/hostname"},
       {},
       "FOLDER/scene.json: at /assetFiles/0: expected the path of an asset file, relative to the "
       "scene's folder"},
      {"a path that is no string",
       Json::object(),
       {7},
       {},
       "FOLDER/scene.json: at /assetFiles/0: expected the path of an asset file, relative to the "
       "scene's folder"},
      {"a missing file",
       Json::object(),
       {"cat.json", "nope.json"},
       {{"cat.json", good.dump()}},
       "FOLDER/scene.json: at /assetFiles/1: expected a readable asset file (there is no file "
       "FOLDER/nope.json)"},
      {"a file listed twice",
       Json::object(),
       {"cat.json", "sub/../cat.json"},
       {{"cat.json", good.dump()}},
       "FOLDER/scene.json: at /assetFiles/1: expected an asset file not listed before"},
      {"a file that is not JSON",
       Json::object(),
       {"cat.json"},
       {{"cat.json", "{\"objects\": "}},
       "FOLDER/cat.json: at /: expected valid JSON (byte 13: [json.exception.parse_error.101] "
       "parse error at line 1, column 13: syntax error while parsing value - unexpected "
       "end of input; expected '[', '{', or a literal)"},
      {"a file that is no object",
       Json::object(),
       {"cat.json"},
       {{"cat.json", "[]"}},
       "FOLDER/cat.json: at /: expected an object of asset tables"},
      {"a file naming files",
       Json::object(),
       {"cat.json"},
       {{"cat.json", R"({"assetFiles": ["x.json"]})"}},
       "FOLDER/cat.json: at /assetFiles: expected an asset table; an asset file names no asset "
       "files of its own"},
      {"an unknown table in a file",
       Json::object(),
       {"cat.json"},
       {{"cat.json", R"({"colours": {}})"}},
       "FOLDER/cat.json: at /colours: expected a known asset table (one of: objects, "
       "testNotes)"},
      {"a name in the scene and a file",
       {{"objects", {{"b", LinkRecord({})}}}},
       {"cat.json"},
       {{"cat.json", good.dump()}},
       "FOLDER/cat.json: at /objects/b: expected an asset name defined once (\"b\" is also "
       "defined in FOLDER/scene.json at /assets/objects/b)"},
      {"a name in two files",
       Json::object(),
       {"one.json", "two.json"},
       {{"one.json", R"({"testNotes": {"n": "x"}})"}, {"two.json", R"({"testNotes": {"n": "y"}})"}},
       "FOLDER/two.json: at /testNotes/n: expected an asset name defined once (\"n\" is also "
       "defined in FOLDER/one.json at /testNotes/n)"},
      {"a bad field in a file's record",
       Json::object(),
       {"cat.json"},
       {{"cat.json", R"({"objects": {"a": {"type": "Test.Link", "fields": {"Next": 3}}}})"}},
       "FOLDER/cat.json: at /objects/a/fields/Next: expected a reference \"$name\" to a Test.Link "
       "asset"},
      {"a record naming one that is missing",
       {{"objects", {{"a", LinkRecord({{"Next", "$x"}})}}}},
       nullptr,
       {},
       "FOLDER/scene.json: at /assets/objects/a/fields/Next: expected a reference \"$name\" to a "
       "Test.Link asset (no asset named 'x')"},
      {"a record naming itself",
       {{"objects", {{"a", LinkRecord({{"Next", "$a"}})}}}},
       nullptr,
       {},
       "FOLDER/scene.json: at /assets/objects/a/fields/Next: expected a record that does not "
       "name itself through others (a -> a)"},
      {"records naming each other in a cycle, across files",
       {{"objects", {{"a", LinkRecord({{"Next", "$b"}})}, {"c", LinkRecord({{"Next", "$a"}})}}}},
       {"cat.json"},
       {{"cat.json", R"({"objects": {"b": {"type": "Test.Link", "fields": {"Next": "$c"}}}})"}},
       "FOLDER/scene.json: at /assets/objects/c/fields/Next: expected a record that does not "
       "name itself through others (a -> b -> c -> a)"},
      {"an error inside a record read early, at its own place",
       {{"objects", {{"a", LinkRecord({{"Next", "$b"}})}}}},
       {"cat.json"},
       {{"cat.json", R"({"objects": {"b": {"type": "Test.Link", "fields": {"Says": "$no"}}}})"}},
       "FOLDER/cat.json: at /objects/b/fields/Says: expected a reference \"$name\" to a testNotes "
       "asset (no asset named 'no')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so a cat.json left by one cannot satisfy or upset the next.
    tessary_test::TempDir folder;
    std::string path = Write(folder, c.assets, c.assetFiles, c.files);
    std::string expected = c.message;
    // Replaces every occurrence, since the duplicate-name messages hold two paths; 6 is the length
    // of "FOLDER". The loop ends only if the folder's own path does not contain that word.
    for (size_t at; (at = expected.find("FOLDER")) != std::string::npos;)
      expected.replace(at, 6, folder.Path());
    platform::Scene scene;
    try {
      platform::SceneLoader::LoadFile(path, scene);
      // ADD_FAILURE records the failure without leaving the test, so the remaining cases still
      // run. An exception of another type is not caught here and would end the loop.
      ADD_FAILURE() << "loaded";
    } catch (const platform::SceneError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

TEST_F(AssetFilesTest, AChainOfRecordsDeeperThanTheLimitIsAnErrorNotACrash) {
  // Each record names the next in name order, so reading the first reads all others inside it.
  Json records = Json::object();
  // Two more records than the limit, so the chain is too deep even if the first record is not
  // counted. With the 64 of the message below that makes 66 records, r000000 to r000065.
  const size_t count = platform::RecordAssets::kMaxChain + 2;
  // Zero-padded to six digits so that name order equals number order: 2 gives r000002 and 10 gives
  // r000010, whereas unpadded r10 would sort before r2. An index of seven digits would make the
  // subtraction wrap around.
  auto name = [](size_t i) {
    return "r" + std::string(6 - std::to_string(i).size(), '0') + std::to_string(i);
  };
  // The last record names nothing, so the chain ends there and the depth limit, not the cycle
  // check, is what must stop the load.
  for (size_t i = 0; i < count; ++i)
    records[name(i)] = i + 1 < count ? LinkRecord({{"Next", "$" + name(i + 1)}}) : LinkRecord({});
  platform::Scene scene;
  try {
    platform::SceneLoader::LoadFile(Write(dir, {{"objects", records}}, nullptr), scene);
    ADD_FAILURE() << "loaded";
  } catch (const platform::SceneError& e) {
    // The 64 is spelled out here while the count comes from kMaxChain, so a change of the limit
    // needs this text changed too.
    EXPECT_EQ(e.Expected(), "records that name each other at most 64 deep");
  }
}

}  // namespace
