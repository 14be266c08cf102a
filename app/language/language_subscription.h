#pragma once
// A listener on the language state held by a component that may go before it: removed when
// this goes, unless the language state it was added to is gone already (tests forget it).
#include <functional>

#include "app/language/language_id.h"
#include "platform/core/event.h"

namespace Language {

class NowLanguage;

class LanguageSubscription {
 public:
  LanguageSubscription() = default;
  ~LanguageSubscription() { Reset(); }
  LanguageSubscription(const LanguageSubscription&) = delete;
  LanguageSubscription& operator=(const LanguageSubscription&) = delete;

  // Adds `listener` to the current language state's OnLanguageChange, replacing an earlier one.
  void Listen(std::function<void(LanguageId)> listener);
  void Reset();

 private:
  NowLanguage* _language = nullptr;
  platform::EventHandle _handle = 0;
};

}  // namespace Language
