#pragma once
// The current language of the whole app: chosen on first use (stored choice, else the device
// language, else English), stored on every change, announced through OnLanguageChange. There is
// one per run: it lives in the running runtime's slots and goes with the runtime.
#include <memory>
#include <vector>

#include "app/language/language_id.h"
#include "platform/core/event.h"

namespace Language {

class NowLanguage {
 public:
  // The running runtime's; throws std::logic_error when none runs.
  static NowLanguage& Instance();

  LanguageId Language() const { return _language; }
  void SetLanguage(LanguageId value);
  // The languages that can be current, in the order of the language choice; index 0 is English.
  const std::vector<LanguageId>& PossibleLanguages() const { return _possibleLanguages; }

  platform::Event<LanguageId> OnLanguageChange;

  // The running run's instance when it has been created, else null; never creates it.
  static NowLanguage* IfCreated();

 private:
  NowLanguage();
  bool IsPossible(LanguageId id) const;

  static constexpr const char* LANGKEY = "Language";
  std::vector<LanguageId> _possibleLanguages;
  LanguageId _language = LanguageId::Afrikaans;
};

}  // namespace Language
