// Screen objects, lifecycle hooks, scene files and copies.
#include <gtest/gtest.h>

#include <span>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/scene_event.h"
#include "platform/core/scene_loader.h"
#include "platform/core/unhandled_errors.h"

using platform::Json;

namespace {

// Shared by the hooks of the Probe components and by some listeners, in the order they ran. SetUp
// empties it for each test, and tests empty it again between steps so that an expected list covers
// one step.
std::vector<std::string> g_trace;

// Declared values with a gap, so that a number between them is not one.
enum class Mood { Calm = 0, Busy = 2 };
struct MoodName {
  Mood value;
  const char* name;
};
constexpr MoodName kMoodNames[] = {{Mood::Calm, "Calm"}, {Mood::Busy, "Busy"}};
// The argument's value is not used, only its type, which selects this overload. The span points
// into a constant table of static lifetime, so it stays valid after the return.
std::span<const MoodName> EnumNames(Mood) {
  return kMoodNames;
}

// Writes its hooks to g_trace as "hook:tag", so a test can check order across objects. Its fields
// cover the kinds of value a scene file can give: plain values, references to a component or an
// object, a list, an event and enumerations.
struct Probe : platform::Component {
  std::string tag;
  int count = 0;
  Probe* partner = nullptr;
  platform::ScreenObject* other = nullptr;
  std::vector<std::string> words;
  bool failInAwake = false;
  platform::SceneEvent<> onPing;
  Mood mood = Mood::Calm;
  Mood otherMood = Mood::Calm;

  // The strings here are the keys the scene files in these tests use under "fields", and the
  // method names a binding may give as "method". A name that is not declared here is refused on
  // load, as "colour" and "Fly" are below.
  void Describe(platform::Describer& d) override {
    d.Field("tag", tag);
    d.Field("count", count);
    d.Field("partner", partner);
    d.Field("other", other);
    d.Field("words", words);
    d.Field("failInAwake", failInAwake);
    d.Field("onPing", onPing);
    d.Field("mood", mood);
    d.Field("otherMood", otherMood);
    d.Method("Bump", &Probe::Bump);
    d.Method("Add", &Probe::Add);
  }
  void Bump() { g_trace.push_back("bump:" + tag); }
  // Leaves no trace, so tests see its effect in count instead.
  void Add(int n) { count += n; }

  void Awake() override {
    // Recorded before the throw, so a failing Awake still shows that it was entered.
    g_trace.push_back("awake:" + tag);
    if (failInAwake) throw std::runtime_error("broken");
  }
  void OnEnable() override { g_trace.push_back("enable:" + tag); }
  void OnDisable() override { g_trace.push_back("disable:" + tag); }
  void Start() override { g_trace.push_back("start:" + tag); }
  void Update() override { g_trace.push_back("update:" + tag); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace.clear();
    platform::TypeRegistry::Instance().Register<Probe>("Test.Probe");
    // The handler captures the fixture and appends to its errors, joining the description of the
    // exception to the place it came from with " @ ".
    platform::UnhandledErrors::SetHandler([this](std::exception_ptr e, const std::string& where) {
      errors.push_back(platform::UnhandledErrors::Describe(e).second + " @ " + where);
    });
  }
  // The handler outlives the test unless it is taken away here, and would then hold a pointer to a
  // destroyed fixture.
  void TearDown() override { platform::UnhandledErrors::SetHandler(nullptr); }

  // Builds one scene-file object with a single Probe on it. Only the name is required; by default
  // the object is active, has no children and leaves the Probe's fields as they are in code.
  static Json Object(const std::string& name, Json fields = Json::object(),
                     Json children = Json::array(), bool active = true) {
    // Braces whose elements are pairs starting with a string become a JSON object. The components
    // are wrapped in Json::array to make sure they are a list, even with one entry.
    return {{"name", name},
            {"active", active},
            {"components", Json::array({{{"type", "Test.Probe"}, {"fields", fields}}})},
            {"children", children}};
  }
  void Load(const Json& objects) {
    platform::SceneLoader::LoadJson({{"format", 1}, {"objects", objects}}, "test.json", scene);
  }

  platform::Scene scene;
  std::vector<std::string> errors;
};

TEST_F(SceneTest, AwakeForAllBeforeAnyStartAndStartBeforeFirstUpdate) {
  Load(Json::array({Object("A", {{"tag", "a"}}, Json::array({Object("B", {{"tag", "b"}})})),
                    Object("Off", {{"tag", "off"}}, Json::array(), false)}));
  // Each object is woken and enabled before its child, and no start appears yet. Off is inactive,
  // so loading it runs no hook.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"awake:a", "enable:a", "awake:b", "enable:b"}));
  g_trace.clear();
  scene.RunPendingStarts();
  scene.RunUpdates();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"start:a", "start:b", "update:a", "update:b"}));

  // The inactive object wakes the first time it is switched on, and starts at the next pass.
  g_trace.clear();
  scene.Find("/Off")->SetActive(true);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"awake:off", "enable:off"}));
  g_trace.clear();
  // Switching the parent reaches the child too, so b is disabled and enabled with a. Neither wakes
  // or starts a second time: the only start in the next pass belongs to Off, which woke above.
  scene.Find("/A")->SetActive(false);
  scene.Find("/A")->SetActive(true);
  scene.RunPendingStarts();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"disable:a", "disable:b", "enable:a", "enable:b",
                                               "start:off"}));
}

TEST_F(SceneTest, ComponentWhoseAwakeThrowsGetsNoFurtherHooks) {
  Load(Json::array(
      {Object("A", {{"tag", "a"}, {"failInAwake", true}}), Object("B", {{"tag", "b"}})}));
  scene.RunPendingStarts();
  scene.RunUpdates();
  // After its Awake failed, a gets no enable, start or update, while b goes through its whole
  // sequence. The failure is reported once and does not stop the load.
  EXPECT_EQ(g_trace,
            (std::vector<std::string>{"awake:a", "awake:b", "enable:b", "start:b", "update:b"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Awake of Test.Probe on /A"), std::string::npos);
}

TEST_F(SceneTest, FieldsReferencesAndBindingsAreRead) {
  // A refers to B, which comes later in the file, so references cannot depend on the order of the
  // objects. The same path "/B" gives a Probe for partner and the object itself for other,
  // according to the type of the field.
  Load(Json::array({Object("A", {{"tag", "a"},
                                 {"count", 3},
                                 {"partner", "/B"},
                                 {"other", "/B"},
                                 {"words", {"x", "y"}},
                                 {"mood", "Busy"},
                                 {"otherMood", 2},
                                 {"onPing",
                                  {{{"target", "/B"}, {"method", "Bump"}},
                                   {{"target", "/B"}, {"method", "Add"}, {"arg", 5}}}}}),
                    Object("B", {{"tag", "b"}})}));
  auto* a = scene.Find("/A")->GetComponent<Probe>();
  auto* b = scene.Find("/B")->GetComponent<Probe>();
  EXPECT_EQ(a->count, 3);
  EXPECT_EQ(a->partner, b);
  EXPECT_EQ(a->other, scene.Find("/B"));
  EXPECT_EQ(a->words, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(a->mood, Mood::Busy);
  EXPECT_EQ(a->otherMood, Mood::Busy) << "by number";
  g_trace.clear();
  a->onPing.AddListener([] { g_trace.push_back("code"); });
  a->onPing.Invoke();
  // The scene's bindings run before the listener added in code. The second binding passes its
  // fixed argument 5 to Add, which shows as b's count going from 0 to 5.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"bump:b", "code"}));
  EXPECT_EQ(b->count, 5);
  // Removes the listener added in code and leaves the scene's bindings, so the next raise traces
  // "bump:b" again without "code".
  a->onPing.RemoveAllListeners();
  g_trace.clear();
  a->onPing.Invoke();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"bump:b"}));
}

TEST_F(SceneTest, BadScenesNameFilePointerAndExpectation) {
  struct Case {
    const char* what;
    Json objects;
    // The JSON pointer of the exact value at fault, compared in full, whereas expected only has to
    // occur somewhere in the error's text.
    const char* pointer;
    const char* expected;
  };
  // Mood declares 0 and 2, so 1 falls in the gap, and 3 and -2 lie outside; each is refused, as is
  // "calm", because names are matched by case. The nested element case checks that the pointer
  // goes through children and into the list: "ok" is accepted and 7, at index 1, is reported.
  const Case cases[] = {
      {"unknown type", Json::array({{{"name", "A"}, {"components", {{{"type", "Nope"}}}}}}),
       "/objects/0/components/0/type", "a registered component type"},
      {"unknown field", Json::array({Object("A", {{"colour", 1}})}),
       "/objects/0/components/0/fields/colour", "a field of Test.Probe"},
      {"wrong type", Json::array({Object("A", {{"count", "three"}})}),
       "/objects/0/components/0/fields/count", "an integer"},
      {"unresolved reference", Json::array({Object("A", {{"partner", "/Missing"}})}),
       "/objects/0/components/0/fields/partner", "a path to an existing object"},
      {"unknown method",
       Json::array({Object("A", {{"onPing", {{{"target", "/A"}, {"method", "Fly"}}}}})}),
       "/objects/0/components/0/fields/onPing/0/method", "a method declared"},
      {"fixed argument of the wrong type",
       Json::array(
           {Object("A", {{"onPing", {{{"target", "/A"}, {"method", "Add"}, {"arg", "five"}}}}})}),
       "/objects/0/components/0/fields/onPing/0/arg", "an integer"},
      {"enumeration number between declared ones", Json::array({Object("A", {{"mood", 1}})}),
       "/objects/0/components/0/fields/mood", "one of: Calm, Busy"},
      {"enumeration number past the last", Json::array({Object("A", {{"mood", 3}})}),
       "/objects/0/components/0/fields/mood", "one of: Calm, Busy"},
      {"negative enumeration number", Json::array({Object("A", {{"mood", -2}})}),
       "/objects/0/components/0/fields/mood", "one of: Calm, Busy"},
      {"unknown enumeration name", Json::array({Object("A", {{"mood", "calm"}})}),
       "/objects/0/components/0/fields/mood", "one of: Calm, Busy"},
      {"nested element",
       Json::array(
           {Object("A", Json::object(), Json::array({Object("B", {{"words", {"ok", 7}}})}))}),
       "/objects/0/children/0/components/0/fields/words/1", "a string"},
      {"duplicate sibling", Json::array({Object("A"), Object("A")}), "/objects/1/name", "unique"},
  };
  for (const auto& c : cases) {
    // A new scene for each case, so that objects left by a failed load cannot affect the next one.
    platform::Scene fresh;
    g_trace.clear();
    try {
      platform::SceneLoader::LoadJson({{"format", 1}, {"objects", c.objects}}, "bad.json", fresh);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const platform::SceneError& e) {
      EXPECT_EQ(e.File(), "bad.json") << c.what;
      EXPECT_EQ(e.Pointer(), c.pointer) << c.what;
      EXPECT_NE(e.Expected().find(c.expected), std::string::npos) << c.what << ": " << e.what();
    }
    // Hooks must wait until the whole file is accepted. In the nested element case the parent A is
    // valid and is read before the fault in its child, yet it must not have woken.
    EXPECT_TRUE(g_trace.empty()) << c.what << ": a hook ran for a bad scene";
  }
}

TEST_F(SceneTest, InstantiateRemapsReferencesInsideTheTemplateOnly) {
  // The template is loaded inactive, so it does not wake, and its copy starts inactive as well. It
  // points both inward, to its own Inner, and outward, to Outside, from the top object and from
  // the child.
  Load(Json::array(
      {Object("Outside", {{"tag", "out"}}),
       Object("Template",
              {{"tag", "t"},
               {"partner", "/Template/Inner"},
               {"other", "/Outside"},
               {"onPing", {{{"target", "/Template/Inner"}, {"method", "Bump"}}}}},
              Json::array({Object("Inner", {{"tag", "inner"}, {"partner", "/Outside"}})}), false),
       {{"name", "Holder"}}}));
  g_trace.clear();
  auto* copy = scene.Instantiate(scene.Find("/Template"), scene.Find("/Holder"));
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_TRUE(g_trace.empty()) << "an inactive copy does not wake";
  copy->SetActive(true);
  auto* c = copy->GetComponent<Probe>();
  auto* inner = copy->Find("Inner")->GetComponent<Probe>();
  // The reference inside the template now leads to the copy's own Inner, while those to Outside
  // still lead to the original object.
  EXPECT_EQ(c->partner, inner);
  EXPECT_EQ(c->other, scene.Find("/Outside"));
  EXPECT_EQ(inner->partner, scene.Find("/Outside")->GetComponent<Probe>());
  EXPECT_EQ(copy->Path(), "/Holder/Template");
  // Drops the hooks traced when the copy was switched on, leaving only what the binding does.
  g_trace.clear();
  c->onPing.Invoke();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"bump:inner"}));
  // Remapping must change the copy alone: the template still points to its own Inner.
  EXPECT_EQ(scene.Find("/Template")->GetComponent<Probe>()->partner,
            scene.Find("/Template/Inner")->GetComponent<Probe>());
}

// A copy is named apart from its new siblings, so each copy has a path of its own; below the
// copy the template's names stay, under the copy's own path.
TEST_F(SceneTest, InstantiateNamesEachCopyUniquelyAmongItsSiblings) {
  Load(Json::array(
      {{{"name", "Pool"},
        {"children",
         Json::array({Object("Item", {{"tag", "i"}}, Json::array({Object("Label")})),
                      Object("Tile (1)", {{"tag", "t"}}), Object("Tile (x)", {{"tag", "x"}})})}},
       {{"name", "Other"}}}));
  auto* item = scene.Find("/Pool/Item");
  // The cases share one scene and run in order, so each sees the copies made before it. Copying
  // "Item (1)" drops the number and counts on from "Item"; 1 and 2 are taken by then, which gives
  // "Item (3)". Reordering the rows would change the expected paths.
  struct Case {
    const char* original;
    const char* into;  // null: the original's parent
    const char* path;
  } cases[] = {
      {"/Pool/Item", nullptr, "/Pool/Item (1)"},
      {"/Pool/Item", nullptr, "/Pool/Item (2)"},
      {"/Pool/Item", "/Other", "/Other/Item"},  // free there: the template's own name
      {"/Pool/Item", "/Other", "/Other/Item (1)"},
      {"/Pool/Item (1)", nullptr, "/Pool/Item (3)"},  // not "Item (1) (1)"
      {"/Pool/Tile (1)", nullptr, "/Pool/Tile (2)"},
      {"/Pool/Tile (x)", nullptr, "/Pool/Tile (x) (1)"},  // no number: not a suffix of ours
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto* original = scene.Find(c.original);
    ASSERT_TRUE(original);
    auto* copy = scene.Instantiate(original, c.into ? scene.Find(c.into) : nullptr);
    EXPECT_EQ(copy->Path(), c.path);
    // Looking the path up must lead back to this very copy, which would fail if an earlier sibling
    // had the same name.
    EXPECT_EQ(scene.Find(c.path), copy);
  }
  EXPECT_EQ(scene.Find("/Pool/Item"), item) << "the template keeps its path";
  // The child keeps its plain name, since only the top of a copy is renamed, and is reached
  // through the copy's numbered path.
  auto* label = scene.Find("/Pool/Item (2)/Label");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->Parent(), scene.Find("/Pool/Item (2)"));
}

TEST(EventTest, ListenersAddedOrRemovedDuringARaiseDoNotChangeIt) {
  platform::Event<int> event;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference and so reads the value it
  // has at the time of the raise, not the 0 it starts with.
  platform::EventHandle second = 0;
  event.Add([&](int v) {
    calls.push_back("first" + std::to_string(v));
    event.Remove(second);
    event.Add([&](int) { calls.push_back("late"); });
  });
  second = event.Add([&](int) { calls.push_back("second"); });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second"}));
  calls.clear();
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late"}));
}

}  // namespace
