/*
 * Chooses the language when the instance is first made, then passes each change on to the store
 * and the listeners. The constructor ends in SetLanguage, so the first choice is stored the same
 * way as later ones.
 */
#include "app/language/now_language.h"

#include <algorithm>

#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"
#include "platform/device/device.h"
#include "platform/storage/key_value_store.h"

namespace Language {

NowLanguage& NowLanguage::Instance() {
  return platform::RunContext::RunningSlots().GetOrMake<NowLanguage>(
      [] { return std::unique_ptr<NowLanguage>(new NowLanguage()); });
}

NowLanguage* NowLanguage::IfCreated() {
  auto* running = platform::RunContext::Running();
  return running && running->slots ? running->slots->Find<NowLanguage>() : nullptr;
}

NowLanguage::NowLanguage()
    : _possibleLanguages{LanguageId::English,    LanguageId::Russian,    LanguageId::German,
                         LanguageId::Indonesian, LanguageId::Portuguese, LanguageId::Spanish} {
  auto& store = platform::KeyValueStore::Instance();
  LanguageId chosen = LanguageId::English;
  // A stored value that is not possible gives English without asking the device: a stored 22
  // (Japanese) is replaced by 10.
  if (store.HasKey(LANGKEY)) {
    auto stored = static_cast<LanguageId>(store.GetInt(LANGKEY));
    if (IsPossible(stored)) chosen = stored;
  } else {
    auto device = LanguageIdFromName(platform::Device::SystemLanguageName());
    if (device && IsPossible(*device)) chosen = *device;
  }
  // _language still holds Afrikaans, never a possible language, so this always stores.
  SetLanguage(chosen);
}

bool NowLanguage::IsPossible(LanguageId id) const {
  return std::find(_possibleLanguages.begin(), _possibleLanguages.end(), id) !=
         _possibleLanguages.end();
}

void NowLanguage::SetLanguage(LanguageId value) {
  // Setting the current language again stores and announces nothing, which also ends the round
  // trip between the dropdown and this state.
  if (value == _language) return;
  // Assigned before the event, so a listener that reads Language() already sees the new value.
  _language = value;
  platform::KeyValueStore::Instance().SetInt(LANGKEY, static_cast<int>(value));
  OnLanguageChange.Invoke(value);
}

}  // namespace Language
