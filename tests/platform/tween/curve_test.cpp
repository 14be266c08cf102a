// Keyframed curves: Hermite evaluation, and curves in scene files (inline and from the table).
#include <gtest/gtest.h>

#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/core/scene_dump.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/register_platform_types.h"
#include "platform/tween/curve.h"

using platform::AnimationCurve;
using platform::Json;
using platform::Keyframe;

namespace {

// The name labels a failure message and, once cleaned up by the suite's name generator, becomes
// part of the test's name, so each row needs a name that stays distinct after that.
struct EvaluateCase {
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

class CurveEvaluate : public ::testing::TestWithParam<EvaluateCase> {};

TEST_P(CurveEvaluate, MatchesHermite) {
  const auto& c = GetParam();
  EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

// A key lists time, value, in tangent and out tangent. Only the first key's out tangent (2) is
// nonzero, so the curve leaves 0 steeply and arrives flat at 1.
const AnimationCurve kEaseOut({{0, 0, 0, 2}, {1, 1, 0, 0}});
// With every tangent flat, the middle of a segment is the mean of its two end values: at 0.75 that
// is (1.2 + 1) / 2 = 1.1, which the "second segment" row expects.
const AnimationCurve kOvershoot({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});

// The rows cover both the formula and its edges. Outside the key span the nearest end value holds,
// an empty curve gives 0, and an infinite tangent keeps the left key's value until the next key,
// so 0.9 still reads 2. On a longer span the position is scaled first: Linear(0, 10, 4, 30) at 1
// is a quarter of the way from 10 to 30, which is 15.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveEvaluate,
    ::testing::Values(
        EvaluateCase{"linear inside", AnimationCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f},
        EvaluateCase{"linear over a longer span", AnimationCurve::Linear(0, 10, 4, 30), 1, 15},
        // Flat tangents give the smoothstep 3s^2 - 2s^3.
        EvaluateCase{"flat tangents", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        EvaluateCase{"flat tangents, middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // h10 * m0 + h01 * v1 = 0.125 * 2 + 0.5 * 1.
        EvaluateCase{"out tangent of the first key", kEaseOut, 0.5f, 0.75f},
        EvaluateCase{"segment whose keys are 2 s apart", AnimationCurve::EaseInOut(0, 0, 2, 10), 1,
                     5},
        EvaluateCase{"through a middle key above 1", kOvershoot, 0.5f, 1.2f},
        EvaluateCase{"second segment", kOvershoot, 0.75f, 1.1f},
        EvaluateCase{"before the first key", AnimationCurve::Linear(0.5f, 3, 1, 4), 0, 3},
        EvaluateCase{"after the last key", AnimationCurve::Linear(0, 0, 1, 1), 7, 1},
        EvaluateCase{"one key", AnimationCurve({{0.3f, 0.6f, 5, 5}}), 0.9f, 0.6f},
        EvaluateCase{"no keys", AnimationCurve(), 0.5f, 0},
        EvaluateCase{
            "infinite tangent steps",
            AnimationCurve({{0, 2, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}}), 0.9f,
            2}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameterized test's name, so
      // "flat tangents, middle" turns into "flat_tangents__middle". The cast to unsigned char
      // matters because isalnum is undefined for negative values.
      std::string name = info.param.name;
      for (auto& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Times must strictly increase: the first list runs backwards, and the second repeats time 0,
// which would leave a segment of zero length.
TEST(Curve, RefusesKeysOutOfTimeOrder) {
  EXPECT_THROW(AnimationCurve({{1, 0}, {0, 1}}), platform::ArgumentError);
  EXPECT_THROW(AnimationCurve({{0, 0}, {0, 1}}), platform::ArgumentError);
}

// A component with curve fields, to read them the way scene components do.
struct CurveHolder : platform::Component {
  AnimationCurve ease;
  AnimationCurve other;
  // The names given here are the keys under "fields" in the scene JSON, both when loading and in a
  // dump.
  void Describe(platform::Describer& d) override {
    d.Field("ease", ease);
    d.Field("other", other);
  }
};

class CurveScene : public ::testing::Test {
 protected:
  // This runs before every test, so registering the same types again in the shared registry has to
  // remain harmless.
  void SetUp() override {
    platform::RegisterPlatformTypes(platform::TypeRegistry::Instance());
    platform::TypeRegistry::Instance().Register<CurveHolder>("Test.CurveHolder");
  }
  // Puts the holder in the first component of the first object, which the error pointers in
  // BadCurvesNameTheirPlace depend on. Brace depth matters: nlohmann::json turns a list into an
  // object only if each item is a pair starting with a string, and into an array otherwise.
  static Json Document(Json fields, Json curves = Json::object()) {
    return {{"format", 1},
            {"assets", {{"curves", curves}}},
            {"objects",
             {{{"name", "Holder"},
               {"components", {{{"type", "Test.CurveHolder"}, {"fields", fields}}}}}}}};
  }
};

// The text after "$" is looked up in the document's curve table, while an array is read as keys on
// the spot. A key of two numbers gets zero tangents.
TEST_F(CurveScene, ReadsInlineKeysAndNamedCurves) {
  platform::Scene scene;
  platform::SceneLoader::LoadJson(
      Document({{"ease", "$easeOut"}, {"other", {{0, 0}, {2, 1, 0.5, 0.5}}}},
               {{"easeOut", {{0, 0, 0, 2}, {1, 1, 0, 0}}}}),
      "curves.json", scene);
  auto* holder = scene.Find("/Holder")->GetComponent<CurveHolder>();
  EXPECT_EQ(holder->ease.Keys(), kEaseOut.Keys());
  EXPECT_EQ(holder->other.Keys(), (std::vector<Keyframe>{{0, 0, 0, 0}, {2, 1, 0.5f, 0.5f}}));

  // A dump names the shared curve and spells out the inline one.
  Json fields = platform::SceneDump::Subtree(*scene.Find("/Holder"))["components"][0]["fields"];
  EXPECT_EQ(fields["ease"], "$easeOut");
  // The first key was written as [0, 0] but comes back with all four numbers, so a dump does not
  // preserve the short form.
  EXPECT_EQ(fields["other"], Json::parse("[[0,0,0,0],[2,1,0.5,0.5]]"));
}

// Each bad document must fail with a SceneError that points at the narrowest place known: the
// offending key if there is one, otherwise the whole field.
TEST_F(CurveScene, BadCurvesNameTheirPlace) {
  struct Case {
    Json fields;
    Json curves;
    std::string pointer;
    std::string mentions;
  };
  const std::string field = "/objects/0/components/0/fields/ease";
  // For keys out of order the pointer names the later one, index 1. The last row uses no curve in
  // any component, so it shows that the table is checked even when nothing refers to it.
  Case cases[] = {
      {{{"ease", 5}}, Json::object(), field, "array of keys"},
      {{{"ease", {{0, 0}, {0, 1}}}}, Json::object(), field + "/1", "later than"},
      {{{"ease", {{0}}}}, Json::object(), field + "/0", "[time, value]"},
      {{{"ease", {{0, "a"}}}}, Json::object(), field + "/0", "numbers"},
      {{{"ease", "$missing"}}, Json::object(), field, "no curve named 'missing'"},
      {{{"ease", "easeOut"}}, {{"easeOut", {{0, 0}, {1, 1}}}}, field, "\"$name\""},
      {Json::object(), {{"bad", {{1, 0}, {0, 1}}}}, "/assets/curves/bad/1", "later than"},
  };
  for (const auto& c : cases) {
    platform::Scene scene;
    try {
      platform::SceneLoader::LoadJson(Document(c.fields, c.curves), "bad.json", scene);
      // Reached only if loading succeeded. An exception of another type is not caught below, so it
      // fails the test and ends the loop.
      ADD_FAILURE() << "loaded " << c.fields.dump();
    } catch (const platform::SceneError& e) {
      EXPECT_EQ(e.Pointer(), c.pointer) << c.fields.dump();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

}  // namespace
