#include "platform/core/record_reader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"

namespace platform {

bool ReadRecordJson(const Json& document, ReadContext& ctx, RecordRules rules,
                    const DescribeFn& describe) {
  if (rules == RecordRules::Strict) {
    ReadMembers(document, ctx, describe, "the document");
    return true;
  }
  if (document.is_null()) return false;
  if (!document.is_object()) ctx.Fail(std::string("an object, not ") + document.type_name());
  for (auto& m : CollectMembers(describe)) {
    if (m.kind != DescribedMember::Kind::Field) continue;
    auto it = document.find(m.name);
    if (it == document.end() || it->is_null()) continue;
    ReadContext::Scope scope(ctx, m.name);
    m.field.ops->read(m.field.field, *it, ctx);
  }
  return true;
}

bool ReadRecordText(const std::string& text, const std::string& label, RecordRules rules,
                    const DescribeFn& describe) {
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw SceneError(label, "",
                     "valid JSON (byte " + std::to_string(e.byte) + ": " + e.what() + ")");
  }
  ReadContext ctx(label);
  return ReadRecordJson(document, ctx, rules, describe);
}

bool ReadRecordFile(const std::string& path, const std::string& what, RecordRules rules,
                    const DescribeFn& describe) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IOError("cannot read the " + what + " '" + path + "'");
  std::stringstream text;
  text << in.rdbuf();
  return ReadRecordText(text.str(), path, rules, describe);
}

}  // namespace platform
