#pragma once
// A scene of pages over the in-process fake ad networks: the ad settings and controller, the
// page stack controller at /Canvas/Pages, and the pages a test lists. Slides and fades last one
// second; the manual clock runs 60 frames a second. Every animator event is traced with the
// frame it happened in.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/animations/base_page_animator.h"
#include "app/ui/states/ui_base_page.h"
#include "app/ui/states/ui_pages_controller.h"
#include "platform/core/scene_loader.h"
#include "platform/input/input_queue.h"
#include "platform/time/time.h"
#include "platform/ui/rect_layout.h"
#include "tests/app/ads/ads_fixture.h"

namespace pages_test {

using nlohmann::json;

// A page object filling the screen: a group, an animator ("simple" slides, "overlay" fades), the
// page component of `type` with `fields`, and children.
inline json Page(const std::string& name, const std::string& type, json fields = json::object(),
                 json children = json::array(), const std::string& animator = "") {
  bool overlay = animator == "overlay" ||
                 (animator.empty() &&
                  (type.find("Overlay") != std::string::npos ||
                   type.find("Dialogue") != std::string::npos || type == "UI.UIStates.MessageBox"));
  fields["UIPagesController"] = "/Canvas/Pages";
  json animatorComponent = overlay ? json{{"type", "UI.Animations.OverlayPageAnimator"},
                                          {"fields", {{"animations", "$fade"}}}}
                                   : json{{"type", "UI.Animations.SimplePageAnimator"},
                                          {"fields", {{"animations", "$slide"}}}};
  return {{"name", name},
          {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
          {"components",
           {{{"type", "CanvasGroup"}}, animatorComponent, {{"type", type}, {"fields", fields}}}},
          {"children", children}};
}

// A button filling its parent whose clicks run `onClick` bindings.
inline json ButtonObject(const std::string& name, json onClick = json::array(),
                         json rect = {
                             {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}) {
  return {{"name", name},
          {"rect", rect},
          {"components",
           {{{"type", "Image"}}, {{"type", "Button"}, {"fields", {{"onClick", onClick}}}}}}};
}

class PagesFixture : public ads_test::AdsFixture {
 protected:
  // Loads the scene: `pages` under the canvas (drawn in order), the stack by page names, and
  // more objects after the pages. `controllerFields` may replace the controller's fields.
  void LoadPages(const json& pages, const std::vector<std::string>& stack,
                 const json& more = json::array(), json controllerFields = nullptr) {
    tessary_test::WriteFile(assets + "/ids.json", ads_test::kIdDocument);
    json stackPaths = json::array();
    for (auto& name : stack)
      stackPaths.push_back(name.empty() ? json(nullptr) : json("/Canvas/" + name));
    if (controllerFields.is_null())
      controllerFields = {{"adsController", withAdsController ? json("/Canvas/Ads") : json()},
                          {"pageStack", stackPaths}};
    json children = pages;
    for (auto& m : more) children.push_back(m);
    children.push_back(
        {{"name", "Blocker"},
         {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
         {"components",
          {{{"type", "CanvasGroup"}, {"fields", {{"alpha", 0}, {"blocksRaycasts", false}}}},
           {{"type", "Image"}}}}});
    json adComponents = {AdSettingsJson()};
    if (withAdsController) adComponents.push_back(AdsControllerJson());
    children.push_back({{"name", "Ads"}, {"components", adComponents}});
    children.push_back(
        {{"name", "Pages"},
         {"components",
          {{{"type", "UI.UIStates.UIPagesController"}, {"fields", controllerFields}}}}});
    json assets = Assets();
    assets.update(moreAssets);
    json scene = {
        {"format", 1},
        {"assets", assets},
        {"objects",
         {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
    platform::SceneLoader::LoadJson(scene, "pages.json", runtime->GetScene());
    controller = runtime->GetScene().Find("/Canvas/Ads")->GetComponent<AD::AdsController>();
    settings = runtime->GetScene().Find("/Canvas/Ads")->GetComponent<AD::Settings::AdSettings>();
    pagesController = Find("Pages")->GetComponent<UI::UIStates::UIPagesController>();
    for (auto& p : pages) Trace(p["name"]);
    Frames(1);
  }

  static json Assets() {
    json linear = {{0, 0, 1, 1}, {1, 1, 1, 1}};
    return {{"curves", {{"linear", linear}}},
            {"objects",
             {{"slide",
               {{"type", "UI.Animations.AnchoredPositionAnimationParameters"},
                {"fields",
                 {{"showAnimationParameters",
                   {{"animationStartPosition", {0, -400}},
                    {"duration", 1},
                    {"animationXPositionCurve", "$linear"},
                    {"animationYPositionCurve", "$linear"},
                    {"animationEndPosition", {0, 0}}}},
                  {"hideAnimationParameters",
                   {{"animationStartPosition", {0, 0}},
                    {"duration", 1},
                    {"animationXPositionCurve", "$linear"},
                    {"animationYPositionCurve", "$linear"},
                    {"animationEndPosition", {0, 400}}}}}}}},
              {"fade",
               {{"type", "UI.Animations.CanvasGroupAnimationParametes"},
                {"fields",
                 {{"showAnimationParameters",
                   {{"animationStartAlpha", 0},
                    {"duration", 1},
                    {"animationAlphaCurve", "$linear"},
                    {"animationEndAlpha", 1}}},
                  {"hideAnimationParameters",
                   {{"animationStartAlpha", 1},
                    {"duration", 1},
                    {"animationAlphaCurve", "$linear"},
                    {"animationEndAlpha", 0}}}}}}}}}};
  }
  static json AdSettingsJson() {
    return {{"type", "AD.Settings.AdSettings"},
            {"fields",
             {{"isAdmobEnabled", true},
              {"interAdCoolDown", 5},
              {"videoAdCoolDown", 5},
              {"admobServerUrl", "ids.json"},
              {"appLovinSdkKey", ads_test::kSdkKey},
              {"appLovinInterstitialAdUnitId", ads_test::kInterId},
              {"appLovinRewardedAdUnitId", ads_test::kRewardedId},
              {"appLovinAppOpenAdUnitId", ads_test::kAppOpenId},
              {"appLovinBannerAdUnitId", ads_test::kBannerId}}}};
  }
  static json AdsControllerJson() {
    return {{"type", "AD.AdsController"},
            {"fields", {{"adSettings", "/Canvas/Ads"}, {"blockingImage", "/Canvas/Blocker"}}}};
  }

  // The AppLovin consent as answered before this launch, so the consent page is not needed.
  void StoreConsent() { prefs->SetString("IsApplovinConsent", "1"); }

  platform::ScreenObject* Find(const std::string& name) const {
    return runtime->GetScene().Find("/Canvas/" + name);
  }
  template <class T = UI::UIStates::UIBasePage>
  T* PageOf(const std::string& name) const {
    return Find(name)->GetComponent<T>();
  }
  void Trace(const std::string& name) {
    auto* animator = Find(name)->GetComponent<UI::Animations::BasePageAnimator>();
    auto add = [this, name](const char* what) {
      return [this, name, what] {
        trace.push_back(name + ":" + what + "@" +
                        std::to_string(platform::Time::FrameCount() - frameZero));
      };
    };
    listening.push_back(animator->OnShowAnimationStart.AddListener(add("show")));
    listening.push_back(animator->OnShowAnimationEnd.AddListener(add("shown")));
    listening.push_back(animator->OnHideAnimationStart.AddListener(add("hide")));
    listening.push_back(animator->OnHideAnimationEnd.AddListener(add("hidden")));
  }
  // Starts the trace afresh; frames count from the current one.
  void ResetTrace() {
    trace.clear();
    frameZero = platform::Time::FrameCount();
  }
  std::string Stack() const {
    std::string out;
    for (auto* page : pagesController->pageStack) {
      if (!out.empty()) out += " ";
      out += page ? page->Object()->Name() : "null";
    }
    return out;
  }
  // The named pages that are active in the hierarchy, in the given order.
  std::string Active(const std::vector<std::string>& names) const {
    std::string out;
    for (auto& name : names)
      if (Find(name)->ActiveInHierarchy()) out += (out.empty() ? "" : " ") + name;
    return out;
  }
  void Back() {
    platform::InputQueue::BackKey();
    Frames(1);
  }
  // Shows the page named under /Canvas and lets its show animation end.
  void Open(const std::string& name) {
    PageOf(name)->Show();
    Frames(70);
  }
  // A tap at the centre of the object at /Canvas/`path`, through the event system.
  void Tap(const std::string& path) {
    auto centre = platform::RectTransforms::WorldRect(*Find(path)).Center();
    platform::InputQueue::PointerDown(centre);
    platform::InputQueue::PointerUp(centre);
    Frames(1);
  }

  // Set before LoadPages: false leaves the scene without an ad controller.
  bool withAdsController = true;
  // Asset tables of the test's own, beside the curves and animation parameters.
  json moreAssets = json::object();
  UI::UIStates::UIPagesController* pagesController = nullptr;
  std::vector<std::string> trace;
  int64_t frameZero = 0;
};

}  // namespace pages_test
