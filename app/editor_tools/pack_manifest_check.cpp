/*
 * Decides whether manifest text describes a pack and, if so, fills a PackManifest from it. Check
 * makes a Checker for one text, and its Run parses the JSON, then goes through header, modules and
 * dependencies. Problems become findings rather than exceptions, and the walk continues past a bad
 * part so that one run can report several. A refusal sets a flag that keeps the manifest out of
 * the result, while a warning does not.
 */
#include "app/editor_tools/pack_manifest_check.h"

#include <array>
#include <cctype>
#include <utility>

#include <nlohmann/json.hpp>

namespace EditorScripts::AddonPageScripts {

namespace {

using Json = nlohmann::json;
using Kind = PackManifest::Kind;

struct ModuleType {
  std::string_view name;
  Kind kind;
};

// The module types the game knows, and what each makes of the pack.
constexpr std::array<ModuleType, 7> kModuleTypes{{
    {"data", Kind::BehaviourPack},
    {"script", Kind::BehaviourPack},
    {"javascript", Kind::BehaviourPack},
    {"client_data", Kind::BehaviourPack},
    {"resources", Kind::ResourcePack},
    {"skin_pack", Kind::SkinPack},
    {"world_template", Kind::WorldTemplate},
}};

// An exact, case-sensitive lookup; no value means the type is unknown, which the caller turns into
// a warning.
std::optional<Kind> KindOfModule(std::string_view type) {
  for (const auto& known : kModuleTypes)
    if (known.name == type) return known.kind;
  return std::nullopt;
}

// [major, minor, patch] of whole numbers at least 0, or "major.minor.patch" with an optional
// pre-release or build part of letters, digits, dots and hyphens.
std::optional<std::string> VersionText(const Json& version) {
  if (version.is_array()) {
    if (version.size() != 3) return std::nullopt;
    std::string text;
    for (const auto& part : version) {
      // The JSON parser stores non-negative whole numbers as unsigned, while the second half
      // admits a signed value of at least 0. A fraction such as 1.0 is a float and fails both
      // tests.
      if (!part.is_number_unsigned() && !(part.is_number_integer() && part.get<int64_t>() >= 0))
        return std::nullopt;
      // The text is empty for the first part alone, so [1, 20, 3] grows as "1", "1.20", "1.20.3".
      text += (text.empty() ? "" : ".") + std::to_string(part.get<uint64_t>());
    }
    return text;
  }
  if (!version.is_string()) return std::nullopt;
  const std::string& text = version.get_ref<const std::string&>();
  size_t at = 0;
  // In "1.20.3-beta" the three digit runs end at 1, 4 and 6, and the dots at 1 and 4 are stepped
  // over. "1.20" fails at the second part, where no dot follows.
  for (int part = 0; part < 3; ++part) {
    size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    if (at == start) return std::nullopt;
    if (part < 2) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
  }
  if (at == text.size()) return text;
  if (text[at] != '-' && text[at] != '+') return std::nullopt;
  // A bare "1.0.0-" is refused, since a suffix needs at least one character after its sign.
  if (at + 1 == text.size()) return std::nullopt;
  for (size_t i = at + 1; i < text.size(); ++i) {
    char c = text[i];
    // A plus sign is accepted inside the suffix too, so "1.0.0-beta+5" passes.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+')
      return std::nullopt;
  }
  return text;
}

// Gives uuids one spelling, so two that differ just in letter case compare equal. The cast to
// unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Holds the state of one run. Run moves the result out when it returns, so a Checker serves a
// single call.
class Checker {
 public:
  explicit Checker(const std::string& where) : _where(where) {}

  void Refuse(const std::string& rule, const std::string& message) {
    _result.findings.push_back({ImportFinding::Severity::Refusal, rule, _where, message});
    _refused = true;
  }
  void Warn(const std::string& rule, const std::string& message) {
    _result.findings.push_back({ImportFinding::Severity::Warning, rule, _where, message});
  }

  // A uuid field that must be there ("rule" when it is missing) and be a UUID.
  std::optional<std::string> Uuid(const Json& owner, const std::string& field,
                                  const std::string& rule) {
    if (!owner.contains("uuid")) {
      Refuse(rule, field + " is missing");
      return std::nullopt;
    }
    // The object is const, and its operator[] must not be given a missing key, so the contains
    // test has to come first.
    const Json& uuid = owner["uuid"];
    // The type test guards get_ref, which throws when the value is not a string.
    if (!uuid.is_string() || !PackManifestCheck::IsUuid(uuid.get_ref<const std::string&>())) {
      Refuse("uuid", field + " " + uuid.dump() + " is not a UUID (8-4-4-4-12 hex digits)");
      return std::nullopt;
    }
    return Lower(uuid.get<std::string>());
  }

  std::optional<std::string> Version(const Json& owner, const std::string& field,
                                     const std::string& rule) {
    if (!owner.contains("version")) {
      Refuse(rule, field + " is missing");
      return std::nullopt;
    }
    auto text = VersionText(owner["version"]);
    if (!text) {
      Refuse(rule, field + " " + owner["version"].dump() +
                       " is neither [major, minor, patch] nor \"major.minor.patch\"");
    }
    return text;
  }

  PackManifestCheck::Result Run(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Json manifest;
    try {
      // The game's reader takes comments; it is stricter than us in nothing we know of here.
      manifest = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& error) {
      std::string what = error.what();
      // The library's message opens with a bracketed exception id; cutting after "] " keeps the
      // part that tells the position and the cause.
      size_t end = what.find("] ");
      Refuse("manifest-json",
             "not JSON: " + (end == std::string::npos ? what : what.substr(end + 2)));
      return std::move(_result);
    }
    if (!manifest.is_object()) {
      Refuse("manifest-json", "not a JSON object");
      return std::move(_result);
    }

    PackManifest pack;
    const Json* header = manifest.contains("header") ? &manifest["header"] : nullptr;
    if (!header || !header->is_object()) {
      Refuse("header", header ? "\"header\" is not an object" : "there is no \"header\"");
    } else {
      if (auto uuid = Uuid(*header, "header.uuid", "header-uuid")) pack.uuid = *uuid;
      if (auto version = Version(*header, "header.version", "header-version"))
        pack.version = *version;
      if (header->contains("name") && (*header)["name"].is_string())
        pack.name = (*header)["name"].get<std::string>();
    }

    // Runs even after a refused header, so its findings join the header's in the same result.
    std::optional<Kind> kind = Modules(manifest);
    Dependencies(manifest);
    if (_refused) return std::move(_result);
    // Without a refusal the uuid is set, so it can stand in for a name that is absent, not a
    // string, or empty.
    if (pack.name.empty()) pack.name = pack.uuid;
    // Modules returns no kind only when something has been refused, and the return above has then
    // already been taken.
    pack.kind = *kind;
    _result.manifest = std::move(pack);
    return std::move(_result);
  }

 private:
  std::optional<Kind> Modules(const Json& manifest) {
    if (!manifest.contains("modules")) {
      Refuse("modules", "there is no \"modules\" list");
      return std::nullopt;
    }
    const Json& modules = manifest["modules"];
    if (!modules.is_array() || modules.empty()) {
      Refuse("modules", "\"modules\" is not a list of at least one module");
      return std::nullopt;
    }
    std::optional<Kind> kind;
    for (size_t i = 0; i < modules.size(); ++i) {
      std::string field = "modules[" + std::to_string(i) + "]";
      const Json& module = modules[i];
      if (!module.is_object()) {
        Refuse("modules", field + " is not an object");
        continue;
      }
      // The returned text is not needed here; the call is made for the findings it records. A
      // module with a bad uuid still has its type read below.
      Uuid(module, field + ".uuid", "modules");
      Version(module, field + ".version", "modules");
      if (!module.contains("type") || !module["type"].is_string()) {
        Refuse("modules", field + ".type is missing");
        continue;
      }
      const std::string& type = module["type"].get_ref<const std::string&>();
      if (auto known = KindOfModule(type)) {
        // The first known type wins: "foo", "resources", "data" gives one warning and a resource
        // pack.
        if (!kind) kind = known;
      } else {
        Warn("module-type", field + ".type \"" + type + "\" is not a module type the game knows");
      }
    }
    // An earlier refusal, even one from the header, suppresses this one. Either way a missing kind
    // implies a refused manifest, which Run relies on before it reads the kind.
    if (!kind && !_refused) {
      Refuse("modules",
             "no module has a type the game knows (data, script, resources, "
             "skin_pack, world_template, ...)");
    }
    return kind;
  }

  // Dependencies on other packs name them by uuid; those on the game's own script modules by
  // module_name, which is no uuid.
  void Dependencies(const Json& manifest) {
    // Dependencies are optional, so a missing or non-list value passes without a finding.
    if (!manifest.contains("dependencies") || !manifest["dependencies"].is_array()) return;
    const Json& dependencies = manifest["dependencies"];
    for (size_t i = 0; i < dependencies.size(); ++i) {
      const Json& dependency = dependencies[i];
      // Entries without a uuid are skipped, so the missing-uuid branch of Uuid is not reached from
      // here.
      if (dependency.is_object() && dependency.contains("uuid"))
        Uuid(dependency, "dependencies[" + std::to_string(i) + "].uuid", "uuid");
    }
  }

  std::string _where;
  PackManifestCheck::Result _result;
  bool _refused = false;
};

}  // namespace

bool PackManifestCheck::IsUuid(std::string_view text) {
  static constexpr std::array<size_t, 5> kGroups{8, 4, 4, 4, 12};
  size_t at = 0;
  for (size_t group = 0; group < kGroups.size(); ++group) {
    if (group > 0) {
      if (at >= text.size() || text[at] != '-') return false;
      ++at;
    }
    // The position runs on across groups: the first takes 0 to 7, the hyphen sits at 8, the second
    // takes 9 to 12. Hex digits of either case pass.
    for (size_t i = 0; i < kGroups[group]; ++i, ++at) {
      if (at >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at]))) return false;
    }
  }
  // Text left over after the 36 characters makes it no UUID, so surrounding braces or spaces fail.
  return at == text.size();
}

PackManifestCheck::Result PackManifestCheck::Check(std::string_view text,
                                                   const std::string& where) {
  return Checker(where).Run(text);
}

}  // namespace EditorScripts::AddonPageScripts
