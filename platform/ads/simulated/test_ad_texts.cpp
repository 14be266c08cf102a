/*
 * Builds the wording of the simulated test ads from one table with a row per language. For picks a
 * row, and Title and RewardPending then fill that row's placeholders through Replace. The table is
 * constant once built, so rows are shared by reference and each filled text is a new string.
 */
#include "platform/ads/simulated/test_ad_texts.h"

#include <cstdio>
#include <map>

namespace platform::ads {

namespace {

// Fills only the first occurrence of the key; a text without the key comes back unchanged.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
  if (auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}

// Built on the first call and kept until program exit, so references to its rows stay valid. Each
// row is positional and must follow the field order of TestAdTexts.
const std::map<std::string, TestAdTexts>& Table() {
  static const std::map<std::string, TestAdTexts> table{
      {"English",
       {"TEST AD", "Test ad", "{network} {format}", "interstitial", "rewarded ad", "app-open ad",
        "banner", "ad", "The reward comes after {seconds} s", "Reward granted: close the ad"}},
      {"Russian",
       {"ТЕСТОВАЯ РЕКЛАМА", "Тестовая реклама", "{format} {network}", "Полноэкранная реклама",
        "Реклама с наградой", "Реклама при запуске", "Баннер", "Реклама",
        "Награда через {seconds} с", "Награда получена: закройте рекламу"}},
      {"German",
       {"TESTANZEIGE", "Testanzeige", "{format} von {network}", "Interstitial",
        "Anzeige mit Prämie", "Anzeige beim App-Start", "Banner", "Anzeige",
        "Die Prämie kommt nach {seconds} s", "Prämie erhalten: Anzeige schließen"}},
      {"Indonesian",
       {"IKLAN UJI", "Iklan uji", "{format} {network}", "Iklan interstisial", "Iklan berhadiah",
        "Iklan pembuka aplikasi", "Banner", "Iklan", "Hadiah datang setelah {seconds} dtk",
        "Hadiah diberikan: tutup iklan"}},
      {"Portuguese",
       {"ANÚNCIO DE TESTE", "Anúncio de teste", "{format} {network}", "Intersticial",
        "Anúncio premiado", "Anúncio de abertura", "Banner", "Anúncio",
        "A recompensa vem após {seconds} s", "Recompensa concedida: feche o anúncio"}},
      {"Spanish",
       {"ANUNCIO DE PRUEBA", "Anuncio de prueba", "{format} {network}", "Intersticial",
        "Anuncio con recompensa", "Anuncio de apertura", "Banner", "Anuncio",
        "La recompensa llega tras {seconds} s", "Recompensa concedida: cierra el anuncio"}},
  };
  return table;
}

}  // namespace

const TestAdTexts& TestAdTexts::For(const std::string& languageName) {
  auto it = Table().find(languageName);
  // The fallback needs the "English" row: without it, at() would throw for an unknown language.
  return it != Table().end() ? it->second : Table().at("English");
}

std::string TestAdTexts::Title(AdNetwork network, AdFormat format) const {
  // Native and Sdk have no name of their own here and take the general one.
  const std::string& name = format == AdFormat::Interstitial ? interstitial
                            : format == AdFormat::Rewarded   ? rewarded
                            : format == AdFormat::AppOpen    ? appOpen
                            : format == AdFormat::Banner     ? banner
                                                             : other;
  // German, AdMob, Rewarded: "{format} von {network}" becomes "Anzeige mit Prämie von {network}",
  // then "Anzeige mit Prämie von AdMob".
  std::string title = Replace(titlePattern, "{format}", name);
  return Replace(title, "{network}", network == AdNetwork::Admob ? "AdMob" : "AppLovin");
}

std::string TestAdTexts::RewardPending(double seconds) const {
  char text[32];
  // %g drops trailing zeros, so 5.0 gives "5" and 2.5 gives "2.5"; its six significant digits fit
  // the buffer for any double.
  std::snprintf(text, sizeof text, "%g", seconds);
  return Replace(rewardPending, "{seconds}", text);
}

}  // namespace platform::ads
