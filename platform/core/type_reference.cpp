/*
 * Documents the registered component types in two steps. TypeReference builds one instance of each
 * type and turns its declared members into JSON schemas; TypeReferenceMarkdown works from that
 * JSON alone and writes a section with a table per type. TypeText words a schema, Code formats a
 * default, and Cell runs last on both so that their text cannot break the table row.
 */
#include "platform/core/type_reference.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/members.h"
#include "platform/core/type_registry.h"

namespace platform {

Json TypeReference(const TypeRegistry& registry) {
  Json types = Json::array();
  for (const auto& name : registry.AllNames()) {
    // The constructor has run and nothing has been loaded into it, so its member values are the
    // defaults. It must stay alive while MemberSchemas reads through the pointer.
    auto fresh = registry.Create(name);
    // Each inner list is a pair that starts with a string, which makes nlohmann build an object
    // here rather than an array.
    types.push_back(
        {{"name", name}, {"members", MemberSchemas(CollectMembers(*fresh), fresh.get())}});
  }
  return {{"types", std::move(types)}};
}

namespace {

// A table cell: pipes escaped, no line breaks.
std::string Cell(std::string text) {
  std::string out;
  for (char ch : text) {
    if (ch == '|')
      out += "\\|";
    else if (ch == '\n')
      out += ' ';
    else
      out += ch;
  }
  return out;
}

// Fields are mostly floats: shown with a float's precision, 0.3 rather than 0.30000001192092896.
Json FloatPrecision(const Json& value) {
  if (value.is_number_float()) {
    // Seven significant digits fit easily in 32 characters. Converting the text back keeps the
    // value a number, so dump writes 0.3 without quotes.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value.get<double>());
    return std::strtod(text, nullptr);
  }
  if (!value.is_structured()) return value;
  // Arrays and objects are copied and then rewritten element by element, so floats nested at any
  // level are shortened and the input stays untouched.
  Json out = value;
  for (auto& item : out) item = FloatPrecision(item);
  return out;
}

std::string Code(const Json& value) {
  return "`" + FloatPrecision(value).dump() + "`";
}

// Recurses through array items and object fields. An enum with the value Left = 0 reads "enum:
// `Left` (0)", an object without "fields" falls through to its plain type name, and a schema
// without "type" reads "any".
std::string TypeText(const Json& schema) {
  std::string type = schema.value("type", "any");
  if (type == "enum") {
    std::string values;
    for (auto& v : schema["values"]) {
      if (!values.empty()) values += ", ";
      values += "`" + v["name"].get<std::string>() + "` (" +
                std::to_string(v["value"].get<int64_t>()) + ")";
    }
    return "enum: " + values;
  }
  if (type == "array") return "array of " + TypeText(schema["items"]);
  if (type == "object" && schema.contains("fields")) {
    std::string fields;
    for (auto& f : schema["fields"]) {
      if (!fields.empty()) fields += ", ";
      fields += "`" + f["name"].get<std::string>() + "`: " + TypeText(f);
    }
    return "object {" + fields + "}";
  }
  std::string text = type;
  if (schema.contains("component")) text += " `" + schema["component"].get<std::string>() + "`";
  if (schema.contains("description")) text += " (" + schema["description"].get<std::string>() + ")";
  return text;
}

}  // namespace

std::string TypeReferenceMarkdown(const Json& reference) {
  std::ostringstream out;
  out << "# Component reference\n\n"
         "Generated from the components' declarations by `tessary --list-types --markdown`; do not "
         "edit. After changing a component, regenerate it from the build folder:\n\n"
         "    hosts/tessary --list-types --markdown > ../docs/components.md\n\n"
         "Each type is named in a scene as `{\"type\": NAME, \"fields\": {...}}` (see "
         "[scene-format.md](scene-format.md)). Fields and properties are set in `fields`; "
         "methods are the targets of event bindings (`{\"target\", \"method\", \"arg\"?}`). An "
         "enumeration takes its name or its number. The default is the value on a freshly created "
         "component.\n";
  for (auto& type : reference["types"]) {
    out << "\n## " << type["name"].get<std::string>() << "\n\n";
    if (type["members"].empty()) {
      out << "No fields, properties or methods.\n";
      continue;
    }
    out << "| Member | Kind | JSON | Default |\n| --- | --- | --- | --- |\n";
    for (auto& m : type["members"]) {
      std::string kind = m["kind"].get<std::string>();
      std::string json, def;
      // Methods have no default, so def stays empty and the last cell is blank.
      if (kind == "method") {
        json = m.contains("argument") ? "argument: " + TypeText(m["argument"]) : "no argument";
      } else {
        json = TypeText(m);
        if (m.contains("default")) def = Code(m["default"]);
      }
      out << "| `" << m["name"].get<std::string>() << "` | " << kind << " | " << Cell(json) << " | "
          << Cell(def) << " |\n";
    }
  }
  return out.str();
}

}  // namespace platform
