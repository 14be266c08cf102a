/*
 * Keeps one process-wide map from screen element to the ad registered on it, and answers tap
 * queries from that map. An entry holds its ad weakly but the owner strongly, so an ad released
 * elsewhere reads as null while its entry and owner stay until the element is registered again or
 * Clear runs.
 */
#include "platform/ads/native_element_registry.h"

#include <algorithm>
#include <map>

#include "platform/ads/ad_object.h"
#include "platform/core/screen_object.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/rect_layout.h"

namespace platform::ads {

namespace {
struct Entry {
  std::weak_ptr<AdObject> ad;
  std::shared_ptr<void> owner;
};
// Main thread only, like every screen change.
std::map<const ScreenObject*, Entry>& Entries() {
  static std::map<const ScreenObject*, Entry> entries;
  return entries;
}
}  // namespace

void NativeElementRegistry::Register(ScreenObject* element, const std::shared_ptr<AdObject>& ad,
                                     std::shared_ptr<void> owner) {
  if (!element) return;
  Entries()[element] = Entry{ad, std::move(owner)};
}

std::shared_ptr<AdObject> NativeElementRegistry::AdOf(const ScreenObject* element) {
  auto it = Entries().find(element);
  return it == Entries().end() ? nullptr : it->second.ad.lock();
}

bool NativeElementRegistry::IsTappable(const ScreenObject* element) {
  if (!element || !element->ActiveInHierarchy()) return false;
  auto* collider = element->GetComponent<BoxCollider>();
  return collider && collider->Enabled();
}

std::vector<std::shared_ptr<AdObject>> NativeElementRegistry::AdsAt(Vector2 screenPoint) {
  std::vector<std::shared_ptr<AdObject>> out;
  for (auto& [element, entry] : Entries()) {
    auto ad = entry.ad.lock();
    // The ad is checked first, so an entry whose ad is gone is skipped before its element is
    // dereferenced.
    if (!ad || !IsTappable(element)) continue;
    if (!RectTransforms::ContainsScreenPoint(*element, screenPoint)) continue;
    // Two overlapping elements of one ad under the point yield that ad once.
    if (std::find(out.begin(), out.end(), ad) == out.end()) out.push_back(ad);
  }
  return out;
}

void NativeElementRegistry::Clear() {
  Entries().clear();
}

}  // namespace platform::ads
