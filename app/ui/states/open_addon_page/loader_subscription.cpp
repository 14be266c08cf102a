/*
 * Ties listeners to two lifetimes. Each one is wrapped in a check of this object's life token, and
 * its handle is kept so the destructor can take it off the loader again.
 */
#include "app/ui/states/open_addon_page/loader_subscription.h"

#include "app/addon_load/addon_loader.h"

namespace UI::UIStates::OpenAddonPageScripts {

LoaderSubscription::LoaderSubscription(AddonLoad::AddonLoader& loader)
    : _loader(loader), _loaderLife(loader.Life()) {}

LoaderSubscription::~LoaderSubscription() {
  // _loader is a plain reference: once the loader's own token has expired, touching its events
  // would reach a destroyed object.
  if (_loaderLife.expired()) return;
  for (auto h : _start) _loader.OnModLoadStart.Remove(h);
  for (auto h : _progress) _loader.OnModProgressUpdate.Remove(h);
  for (auto h : _end) _loader.OnModLoadEnd.Remove(h);
}

void LoaderSubscription::OnStart(std::function<void()> listener) {
  // The lambda keeps only a weak copy. A shared one would hold the token alive, and the check
  // would pass even after this object had gone.
  std::weak_ptr<int> life = _life;
  _start.push_back(_loader.OnModLoadStart.Add([life, listener = std::move(listener)] {
    if (!life.expired()) listener();
  }));
}

void LoaderSubscription::OnProgress(std::function<void(float)> listener) {
  std::weak_ptr<int> life = _life;
  _progress.push_back(
      _loader.OnModProgressUpdate.Add([life, listener = std::move(listener)](float p) {
        if (!life.expired()) listener(p);
      }));
}

void LoaderSubscription::OnEnd(std::function<void(AddonLoad::AddonLoadResult)> listener) {
  std::weak_ptr<int> life = _life;
  _end.push_back(_loader.OnModLoadEnd.Add(
      [life, listener = std::move(listener)](AddonLoad::AddonLoadResult r) {
        if (!life.expired()) listener(r);
      }));
}

}  // namespace UI::UIStates::OpenAddonPageScripts
