/*
 * Builds the cards in one pass from Awake. The scene fields are checked first, and a failed check
 * there ends the work before a card exists, while a bad entry costs only its own card. MakeCard
 * copies the template, finds the parts to fill through InCard and adds the finished card to a
 * list. PlaceNativeAd needs that list complete, since it counts cards and reads their sibling
 * positions, so it runs last.
 */
#include "app/ui/states/addon_page/catalogue_filler.h"

#include <algorithm>
#include <unordered_set>

#include "app/language/text_localization.h"
#include "app/ui/states/addon_page/addon_page_data.h"
#include "app/ui/states/addon_page/addon_title.h"
#include "app/ui/states/addon_page/card_data_filler_in_addon_page.h"
#include "app/ui/states/addon_page/catalogue.h"
#include "app/ui/states/addon_page/catalogue_entry.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen_object.h"
#include "platform/ui/image.h"

namespace UI::UIStates::AddonPageScripts {

namespace {
constexpr std::string_view kEntrySuffix = "Entry";
}  // namespace

void CatalogueFiller::Describe(platform::Describer& d) {
  d.Field("catalogue", catalogue);
  d.Field("cardTemplate", cardTemplate);
  d.Field("content", content);
  d.Field("icon", icon);
  d.Field("title", title);
  d.Field("source", source);
  d.Field("cardData", cardData);
  d.Field("nativeAdCard", nativeAdCard);
  d.Field("nativeAdAfter", nativeAdAfter);
  d.Field("inAppTexts", inAppTexts);
  d.Field("fromServerTexts", fromServerTexts);
}

// The suffix goes only when something is left before it: an asset named just "Entry" gives
// "Card-Entry".
std::string CatalogueFiller::CardName(const CatalogueEntry& entry) {
  std::string name = entry.AssetName();
  if (name.size() > kEntrySuffix.size() && name.ends_with(kEntrySuffix))
    name.resize(name.size() - kEntrySuffix.size());
  return "Card-" + name;
}

void CatalogueFiller::Fail(const std::string& what) const {
  platform::Log::Error("UI.UIStates.AddonPageScripts.CatalogueFiller on " + Object()->Path() +
                       ": " + what);
}

void CatalogueFiller::Awake() {
  // Fail returns void, so each of these lines logs and leaves Awake at once.
  if (!catalogue) return Fail("the field catalogue is not set");
  if (!cardTemplate) return Fail("the field cardTemplate is not set");
  if (!content) return Fail("the field content is not set");
  // A copy of a template switched on would wake inside the copy, before it is filled.
  if (cardTemplate->ActiveSelf())
    return Fail("the card template " + cardTemplate->Path() +
                " is switched on; its copies are filled before they wake only when it is off");
  // InCard climbs from a part to the template and would run past the top of the tree for a part
  // outside it, so such a part is refused here.
  for (const platform::Component* part :
       std::initializer_list<const platform::Component*>{icon, title, source, cardData})
    if (part && part->Object() != cardTemplate && !part->Object()->IsDescendantOf(cardTemplate))
      return Fail(part->TypeName() + " at " + part->Object()->Path() + " is not inside " +
                  cardTemplate->Path());
  std::vector<platform::ScreenObject*> cards;
  for (CatalogueEntry* entry : catalogue->Entries) {
    if (!entry) {
      Fail("an entry of " + catalogue->AssetName() + " is null");
      continue;
    }
    MakeCard(*entry, cards);
  }
  PlaceNativeAd(cards);
}

// Builds the path from the part upwards: a part at Body/Icon under the template is looked up as
// "Body/Icon" in the card. A part on the template itself gives an empty path, which means the
// card.
platform::ScreenObject* CatalogueFiller::InCard(const platform::Component* part,
                                                platform::ScreenObject* card) {
  if (!part) return nullptr;
  std::string path;
  for (const platform::ScreenObject* at = part->Object(); at != cardTemplate; at = at->Parent())
    path = path.empty() ? at->Name() : at->Name() + "/" + path;
  return path.empty() ? card : card->Find(path);
}

void CatalogueFiller::MakeCard(CatalogueEntry& entry, std::vector<platform::ScreenObject*>& cards) {
  // An entry without a record is left out of the list too, so it does not count towards the native
  // ad's position.
  if (!entry.Record) return Fail("the entry " + entry.AssetName() + " names no record");
  platform::ScreenObject* card = Object()->GetScene()->Instantiate(cardTemplate, content);
  // Entries named foo and fooEntry would make one name: the second card is "Card-foo (1)".
  std::string name = CardName(entry);
  // The new card is skipped, or the name it already carries could count as taken.
  std::unordered_set<std::string_view> taken;
  for (auto& sibling : content->Children())
    if (sibling.get() != card) taken.insert(sibling->Name());
  std::string unique = name;
  for (int k = 1; taken.contains(unique); ++k) unique = name + " (" + std::to_string(k) + ")";
  card->SetName(unique);
  card->MarkLayoutDirty();

  if (auto* at = InCard(icon, card))
    if (auto* image = at->GetComponent<platform::Image>()) image->SetSprite(entry.Icon);
  if (auto* at = InCard(title, card))
    if (auto* text = at->GetComponent<AddonTitle>()) text->entry = &entry;
  if (auto* at = InCard(source, card))
    if (auto* text = at->GetComponent<Language::TextLocalization>())
      text->OnAwakeLocalizedTexts = entry.Record->IsLoadFromServer ? fromServerTexts : inAppTexts;
  if (auto* at = InCard(cardData, card))
    if (auto* filler =
            at->GetComponent<EditorScripts::AddonPageScripts::CardDataFillerInAddonPage>())
      filler->addonPageData = entry.Record;
  // Switched on only after the filling, because waking reads what was set above, such as the
  // source text's OnAwakeLocalizedTexts.
  card->SetActive(true);
  cards.push_back(card);
}

void CatalogueFiller::PlaceNativeAd(const std::vector<platform::ScreenObject*>& cards) {
  // With no cards the ad stays where it is.
  if (!nativeAdCard || cards.empty()) return;
  if (nativeAdCard->Parent() != content)
    return Fail("the native ad card " + nativeAdCard->Path() + " is not in " + content->Path());
  size_t after = static_cast<size_t>(std::max(nativeAdAfter, 0));
  size_t ad = nativeAdCard->SiblingIndex();
  if (after == 0) {
    size_t first = cards.front()->SiblingIndex();
    // Taking the ad out from before the first card moves that card down by one. With the ad at 0
    // and the card at 3, index 2 puts the ad right before it; with the ad behind, the card's own
    // index does.
    nativeAdCard->SetSiblingIndex(ad < first ? first - 1 : first);
    return;
  }
  // A count past the end means the last card: 10 with 4 cards picks cards[3].
  size_t target = cards[std::min(after, cards.size()) - 1]->SiblingIndex();
  // The same shift, for standing after the card: with the ad at 0 and the card at 3, the card
  // drops to 2 and the ad takes 3. With the ad at 5 nothing before it moves, so it takes 4.
  nativeAdCard->SetSiblingIndex(ad < target ? target : target + 1);
}

}  // namespace UI::UIStates::AddonPageScripts
