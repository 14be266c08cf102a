// The scene's limits on outside input: depth of the tree, size and nesting of scene files, and
// scenes with many siblings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/core/scene_dump.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_loader.h"
#include "tests/fixtures/temp_dir.h"

using platform::Json;
using platform::Scene;
using platform::ScreenObject;

namespace {

struct Pointer : platform::Component {
  ScreenObject* target = nullptr;
  void Describe(platform::Describer& d) override { d.Field("target", target); }
};

// A chain of `levels` objects named L below the root, as scene JSON.
Json Chain(int levels) {
  Json top = {{"name", "L"}};
  Json* tip = &top;
  for (int i = 1; i < levels; ++i) {
    (*tip)["children"] = Json::array({{{"name", "L"}}});
    tip = &(*tip)["children"][0];
  }
  return top;
}

// A chain of `levels` objects built in code under `parent`; returns the deepest.
ScreenObject* BuildChain(Scene& scene, ScreenObject* parent, int levels) {
  for (int i = 0; i < levels; ++i) parent = scene.CreateObject("L", parent);
  return parent;
}

// The same as a scene file, written out without building the value.
std::string ChainText(int levels) {
  std::string text = R"({"format": 1, "objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

std::string ChainPointer(int levels) {
  std::string pointer = "/objects/0";
  for (int i = 1; i < levels; ++i) pointer += "/children/0";
  return pointer;
}

class SceneLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::TypeRegistry::Instance().Register<Pointer>("Test.Pointer"); }
  tessary_test::TempDir dir;
};

TEST_F(SceneLimitsTest, TreesReachTheDepthLimitAndNoFurther) {
  const int limit = Scene::kMaxDepth;
  struct Case {
    const char* what;
    int levels;
  };
  // Every way outside input makes or walks a tree: a scene file, a copy (a dropdown's items) and
  // the dump command.
  struct Way {
    const char* name;
    std::function<void(int levels)> run;
  };
  const Way ways[] = {
      {"load",
       [](int levels) {
         Scene scene;
         platform::SceneLoader::LoadJson({{"format", 1}, {"objects", Json::array({Chain(levels)})}},
                                         "deep.json", scene);
       }},
      {"instantiate",
       [](int levels) {
         // Half of the levels above the parent, half in the template.
         Scene scene;
         ScreenObject* parent = BuildChain(scene, nullptr, levels / 2);
         ScreenObject* top = scene.CreateObject("Template");
         BuildChain(scene, top, levels - levels / 2 - 1);
         scene.Instantiate(top, parent);
       }},
      {"dump",
       [](int levels) {
         Scene scene;
         BuildChain(scene, nullptr, levels);
         platform::SceneDump::Subtree(*scene.Root()->Child(0));
       }},
  };
  const Case cases[] = {
      {"at the limit", limit},
      {"one past it", limit + 1},
  };
  for (const auto& way : ways) {
    for (const auto& c : cases) {
      bool allowed = c.levels <= limit;
      try {
        way.run(c.levels);
        EXPECT_TRUE(allowed) << way.name << " " << c.what << ": no error";
      } catch (const platform::SceneError& e) {
        EXPECT_FALSE(allowed) << way.name << " " << c.what << ": " << e.what();
        EXPECT_EQ(std::string(way.name), "load");
        EXPECT_EQ(e.Pointer(), ChainPointer(c.levels)) << way.name;
        EXPECT_NE(e.Expected().find("at most 256 levels deep"), std::string::npos) << e.what();
      } catch (const platform::ArgumentError& e) {
        EXPECT_FALSE(allowed) << way.name << " " << c.what << ": " << e.what();
        std::string message = e.what();
        if (std::string(way.name) == "instantiate") {
          EXPECT_NE(message.find("a copy of /Template under /L/"), std::string::npos) << message;
          EXPECT_NE(message.find(std::to_string(c.levels) + " levels deep"), std::string::npos)
              << message;
        } else {
          EXPECT_EQ(std::string(way.name), "dump") << message;
          // The first object past the limit.
          std::string path;
          for (int i = 0; i < c.levels; ++i) path += "/L";
          EXPECT_NE(message.find("cannot dump " + path + ":"), std::string::npos) << message;
        }
      }
    }
  }
}

TEST_F(SceneLimitsTest, OversizedOrOverNestedFilesAreSceneErrorsNamingTheLimit) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  std::string big = R"({"format": 1, "objects": [)";
  big.append(platform::SceneLoader::kMaxFileBytes, ' ');
  big += "]}";
  const Case cases[] = {
      {"larger than the size limit", big,
       "a scene file of at most " + std::to_string(platform::SceneLoader::kMaxFileBytes) +
           " bytes"},
      // Far past the limit: it must not reach the parser or any recursive walk.
      {"20000 levels of arrays", std::string(20000, '[') + std::string(20000, ']'),
       "JSON nested at most 1024 levels deep"},
      {"a deep object chain", ChainText(20000), "JSON nested at most 1024 levels deep"},
      // Brackets inside strings are text.
      {"brackets in a string",
       R"({"format": 1, "objects": [{"name": ")" + std::string(5000, '[') + R"("}, {"name": 3}]})",
       "a non-empty object name"},
  };
  for (const auto& c : cases) {
    std::string path = dir / "scene.json";
    tessary_test::WriteFile(path, c.text);
    Scene scene;
    try {
      platform::SceneLoader::LoadFile(path, scene);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const platform::SceneError& e) {
      EXPECT_EQ(e.File(), path) << c.what;
      EXPECT_NE(e.Expected().find(c.expected), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST_F(SceneLimitsTest, ManySiblingsKeepUniqueNamesAndResolve) {
  const int count = 5000;
  Json objects = Json::array();
  for (int i = 0; i < count; ++i) objects.push_back({{"name", "N" + std::to_string(i)}});
  objects.push_back({{"name", "Refs"},
                     {"components", Json::array({{{"type", "Test.Pointer"},
                                                  {"fields", {{"target", "/N4999"}}}}})}});
  {
    Scene scene;
    platform::SceneLoader::LoadJson({{"format", 1}, {"objects", objects}}, "many.json", scene);
    ASSERT_EQ(scene.Root()->ChildCount(), size_t{count} + 1);
    EXPECT_EQ(scene.Find("/Refs")->GetComponent<Pointer>()->target, scene.Find("/N4999"));
    EXPECT_EQ(scene.Find("/N2500")->SiblingIndex(), 2500u);
  }
  // The same name again, at the top and among children, is still refused where it repeats.
  struct Case {
    const char* what;
    Json objects;
    std::string pointer;
  };
  Json repeatedTop = objects;
  repeatedTop.push_back({{"name", "N17"}});
  Json nested = {{"name", "P"}, {"children", objects}};
  nested["children"].push_back({{"name", "N4999"}});
  const Case cases[] = {
      {"top level", repeatedTop, "/objects/" + std::to_string(count + 1) + "/name"},
      {"children", Json::array({nested}),
       "/objects/0/children/" + std::to_string(count + 1) + "/name"},
  };
  for (const auto& c : cases) {
    Scene scene;
    try {
      platform::SceneLoader::LoadJson({{"format", 1}, {"objects", c.objects}}, "dup.json", scene);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const platform::SceneError& e) {
      EXPECT_EQ(e.Pointer(), c.pointer) << c.what;
      EXPECT_NE(e.Expected().find("unique"), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneLimitsTest, PathsResolveTheSameWhileLoadingAsAfter) {
  // Trees made in code may hold what a scene file cannot: namesakes, empty names, slashes.
  Scene scene;
  auto* a1 = scene.CreateObject("A");
  auto* a2 = scene.CreateObject("A");
  scene.CreateObject("B", a2);
  scene.CreateObject("C", a1);
  scene.CreateObject("", a1);
  scene.CreateObject("x/y");
  scene.CreateObject("D", scene.CreateObject("x"));
  const char* paths[] = {"/A",   "/A/B", "/A/C", "/A/", "//A/C",    "/x/y",
                         "/x/D", "/",    "",     "A",   "/Missing", "/A/C/Deeper"};
  std::vector<ScreenObject*> after;
  for (auto* p : paths) after.push_back(scene.Find(p));
  scene.BeginLoad();
  for (size_t i = 0; i < std::size(paths); ++i)
    EXPECT_EQ(scene.Find(paths[i]), after[i]) << paths[i];
  // A change to the tree while loading is seen at once.
  auto* e = scene.CreateObject("E", a1);
  EXPECT_EQ(scene.Find("/A/E"), e);
  scene.EndLoad();
}

}  // namespace
