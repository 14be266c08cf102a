/*
 * Ties one listener to the language state it was added to, keeping that state's address and the
 * handle so that Reset can remove it later.
 */
#include "app/language/language_subscription.h"

#include "app/language/now_language.h"

namespace Language {

void LanguageSubscription::Listen(std::function<void(LanguageId)> listener) {
  Reset();
  _language = &NowLanguage::Instance();
  _handle = _language->OnLanguageChange.Add(std::move(listener));
}

void LanguageSubscription::Reset() {
  // IfCreated is used because Instance could create a new state here.
  if (_language && NowLanguage::IfCreated() == _language)
    _language->OnLanguageChange.Remove(_handle);
  _language = nullptr;
}

}  // namespace Language
