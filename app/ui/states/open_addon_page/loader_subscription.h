#pragma once
// Listeners on an AddonLoader held by something that may go before it. They are removed when
// this goes (unless the loader went first), and the copies the loader keeps of a running load's
// progress listeners do nothing once this is gone.
#include <functional>
#include <memory>
#include <vector>

#include "app/addon_load/addon_load_result.h"
#include "platform/core/event.h"

namespace AddonLoad {
class AddonLoader;
}

namespace UI::UIStates::OpenAddonPageScripts {

class LoaderSubscription {
 public:
  explicit LoaderSubscription(AddonLoad::AddonLoader& loader);
  ~LoaderSubscription();
  LoaderSubscription(const LoaderSubscription&) = delete;
  LoaderSubscription& operator=(const LoaderSubscription&) = delete;

  void OnStart(std::function<void()> listener);
  void OnProgress(std::function<void(float)> listener);
  void OnEnd(std::function<void(AddonLoad::AddonLoadResult)> listener);

 private:
  AddonLoad::AddonLoader& _loader;
  std::weak_ptr<const int> _loaderLife;
  std::shared_ptr<int> _life = std::make_shared<int>();
  std::vector<platform::EventHandle> _start, _progress, _end;
};

}  // namespace UI::UIStates::OpenAddonPageScripts
