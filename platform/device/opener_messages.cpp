/*
 * Words the message for an opener that failed. Text picks the row for the language and the
 * template for the kind of failure, works out a reason when the start itself failed, and has Fill
 * put the values in.
 */
#include "platform/device/opener_messages.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// {target} the file or address, {program} the opener, {code} the number, {reason} why the start
// failed.
struct Texts {
  // Compared with the language names that Device returns, such as "German", not with locale codes.
  std::string_view language;
  std::string_view notStarted;
  std::string_view exitStatus;
  std::string_view signal;
  // This and the next are no templates: they are the words put in place of {reason}.
  std::string_view notFound;
  std::string_view notAllowed;
};

// English must stay first, because TextsFor falls back to index 0. The size is written out, so
// another language needs it raised.
constexpr std::array<Texts, 6> kTexts{{
    {"English",
     "Could not open “{target}”: the program “{program}” could not be started ({reason}).",
     "Could not open “{target}”: “{program}” ended with exit status {code}.",
     "Could not open “{target}”: “{program}” was stopped by signal {code}.", "not found",
     "permission denied"},
    {"Russian",
     "Не удалось открыть «{target}»: не удалось запустить программу «{program}» ({reason}).",
     "Не удалось открыть «{target}»: «{program}» завершилась с кодом {code}.",
     "Не удалось открыть «{target}»: «{program}» остановлена сигналом {code}.", "не найдена",
     "нет прав на запуск"},
    {"German",
     "„{target}“ konnte nicht geöffnet werden: Das Programm „{program}“ ließ sich nicht starten "
     "({reason}).",
     "„{target}“ konnte nicht geöffnet werden: „{program}“ wurde mit dem Status {code} beendet.",
     "„{target}“ konnte nicht geöffnet werden: „{program}“ wurde durch das Signal {code} beendet.",
     "nicht gefunden", "keine Berechtigung"},
    {"Indonesian",
     "Tidak dapat membuka “{target}”: program “{program}” tidak dapat dijalankan ({reason}).",
     "Tidak dapat membuka “{target}”: “{program}” berhenti dengan status keluar {code}.",
     "Tidak dapat membuka “{target}”: “{program}” dihentikan oleh sinyal {code}.",
     "tidak ditemukan", "izin ditolak"},
    {"Portuguese",
     "Não foi possível abrir “{target}”: o programa “{program}” não pôde ser iniciado ({reason}).",
     "Não foi possível abrir “{target}”: “{program}” terminou com o código de saída {code}.",
     "Não foi possível abrir “{target}”: “{program}” foi interrompido pelo sinal {code}.",
     "não encontrado", "permissão negada"},
    {"Spanish",
     "No se pudo abrir «{target}»: no se pudo iniciar el programa «{program}» ({reason}).",
     "No se pudo abrir «{target}»: «{program}» terminó con el código de salida {code}.",
     "No se pudo abrir «{target}»: «{program}» se detuvo por la señal {code}.", "no encontrado",
     "permiso denegado"},
}};

// The match is exact, including case; "French" or "Unknown" has no row and gets English.
const Texts& TextsFor(const std::string& language) {
  for (const auto& texts : kTexts)
    if (texts.language == language) return texts;
  return kTexts[0];
}

// Fills the template's fields in one pass, so a value that looks like a field stays as it is.
std::string Fill(std::string_view text,
                 const std::array<std::pair<std::string_view, std::string>, 4>& values) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    bool replaced = false;
    for (const auto& [field, value] : values) {
      // After a match the position jumps past the field in the template, and the inserted value is
      // never scanned. With target "{code}" and code 3, "{target}: {code}" becomes "{code}: 3".
      if (text.substr(at).starts_with(field)) {
        out += value;
        at += field.size();
        replaced = true;
        break;
      }
    }
    // Copying byte by byte keeps UTF-8 intact: the "{" that opens a field cannot occur inside a
    // multi-byte character.
    if (!replaced) out += text[at++];
  }
  return out;
}

}  // namespace

std::string OpenerMessages::Text(const std::string& languageName, Failure failure,
                                 const std::string& target, const std::string& program, int code) {
  const Texts& texts = TextsFor(languageName);
  std::string_view text(failure == Failure::NotStarted   ? texts.notStarted
                        : failure == Failure::ExitStatus ? texts.exitStatus
                                                         : texts.signal);
  // `code` is an errno value just for a failed start; the other templates have no {reason}, so
  // theirs stays empty. Missing files and denied permission have translated words, so ENOENT in
  // German gives "nicht gefunden"; other errors use the system's text.
  std::string reason = failure != Failure::NotStarted    ? std::string()
                       : code == ENOENT                  ? std::string(texts.notFound)
                       : code == EACCES || code == EPERM ? std::string(texts.notAllowed)
                                                         : std::string(std::strerror(code));
  // All four values are passed whichever template was chosen, and those without a field in it go
  // unused. In English, "a.pdf", "xdg-open" and exit status 3 give: Could not open “a.pdf”:
  // “xdg-open” ended with exit status 3.
  return Fill(text, {{{"{target}", target},
                      {"{program}", program},
                      {"{code}", std::to_string(code)},
                      {"{reason}", reason}}});
}

}  // namespace platform
