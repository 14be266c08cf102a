/*
 * Turns the words of a `wait-for` into a subject and a list of field tests, then tries them on
 * JSON. Parse tells an object's path from an event name by the leading slash. MatchesRecord and
 * MatchesState leave the condition unchanged, so it can be tried again and again; both judge
 * values through ValueMatches and need every field test to pass.
 */
#include "hosts/tessary/wait_condition.h"

#include <cctype>

namespace {

// `level_2` passes; `Level` and `2nd` do not, because the first character must be a lower-case
// letter.
bool IsEventName(const std::string& word) {
  if (word.empty() || !std::islower(static_cast<unsigned char>(word[0]))) return false;
  for (char c : word)
    if (!std::islower(static_cast<unsigned char>(c)) &&
        !std::isdigit(static_cast<unsigned char>(c)) && c != '_')
      return false;
  return true;
}

using Test = WaitCondition::Field::Test;

bool Equals(const nlohmann::json& actual, const std::string& value) {
  // The raw text is compared first, so a string "200" matches the VALUE 200 although that parses
  // as a number.
  if (actual.is_string() && actual.get_ref<const std::string&>() == value) return true;
  auto expected = nlohmann::json::parse(value, nullptr, /*allow_exceptions=*/false);
  return !expected.is_discarded() && actual == expected;
}

bool ValueMatches(const nlohmann::json& actual, const WaitCondition::Field& field) {
  // A value of another type also counts as different. The callers have already made sure that the
  // field exists.
  if (field.test == Test::Differs) return !Equals(actual, field.value);
  if (field.test == Test::Contains)
    return actual.is_string() &&
           actual.get_ref<const std::string&>().find(field.value) != std::string::npos;
  return Equals(actual, field.value);
}

// The state named `name`: a key of the dump entry, else the first component field of that name.
const nlohmann::json* StateValue(const nlohmann::json& entry, const std::string& name) {
  // These two keys hold nested structure, so a field of either name is looked up in the components
  // instead. The result points into `entry` and is valid only as long as it.
  if (name != "components" && name != "children" && entry.contains(name)) return &entry[name];
  if (entry.contains("components"))
    for (auto& component : entry["components"])
      if (component.contains("fields") && component["fields"].contains(name))
        return &component["fields"][name];
  return nullptr;
}

}  // namespace

std::optional<WaitCondition> WaitCondition::Parse(const std::vector<std::string>& words,
                                                  std::string& error) {
  WaitCondition condition;
  if (words.empty()) {
    error = "wait-for needs an event name or an object's path after the timeout";
    return std::nullopt;
  }
  condition._subject = words[0];
  if (condition._subject.starts_with("/")) {
    condition._kind = Kind::State;
  } else if (!IsEventName(condition._subject)) {
    error = "'" + condition._subject + "' is neither an event name nor an object's path";
    return std::nullopt;
  }
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    auto eq = word.find('=');
    Field field;
    size_t nameEnd = eq;
    // In `text~=Hi` the `=` is at 5 and the `~` at 4, so the name ends at 4 and the value starts
    // at 6. Only the first `=` splits: `a=b=c` gives the value `b=c`.
    if (eq != std::string::npos && eq > 0 && (word[eq - 1] == '~' || word[eq - 1] == '!')) {
      field.test = word[eq - 1] == '~' ? Test::Contains : Test::Differs;
      --nameEnd;
    }
    // Refuses an empty name, as in `=x` or `~=x`; an empty value is allowed.
    if (eq == std::string::npos || nameEnd == 0) {
      error = "'" + word + "' is not NAME=VALUE";
      return std::nullopt;
    }
    field.name = word.substr(0, nameEnd);
    field.value = word.substr(eq + 1);
    condition._fields.push_back(std::move(field));
  }
  if (condition._kind == Kind::State && condition._fields.empty()) {
    error =
        "wait-for on " + condition._subject + " needs NAME=VALUE, such as activeInHierarchy=true";
    return std::nullopt;
  }
  return condition;
}

bool WaitCondition::MatchesRecord(const nlohmann::json& record) const {
  if (record.value("event", "") != _subject) return false;
  for (auto& field : _fields)
    if (!record.contains(field.name) || !ValueMatches(record[field.name], field)) return false;
  return true;
}

bool WaitCondition::MatchesState(const nlohmann::json& entry, std::string& why) const {
  for (auto& field : _fields) {
    const nlohmann::json* value = StateValue(entry, field.name);
    if (!value) {
      why = _subject + " has no state '" + field.name + "'";
      return false;
    }
    if (!ValueMatches(*value, field)) {
      // The replace handler keeps invalid UTF-8 in the value from making dump throw.
      why = field.name + " is " +
            value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return false;
    }
  }
  return true;
}

std::string WaitCondition::Text() const {
  std::string text = _subject;
  for (auto& field : _fields) {
    const char* test = field.test == Test::Contains  ? "~="
                       : field.test == Test::Differs ? "!="
                                                     : "=";
    text += " " + field.name + test + field.value;
  }
  return text;
}
