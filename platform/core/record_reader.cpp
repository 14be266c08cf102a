/*
 * Three entry points form a chain, from file to text to parsed JSON, and each adds its own check:
 * size, then nesting and syntax, then the members. The result says whether there was a record at
 * all, while failures are thrown.
 */
#include "platform/core/record_reader.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/json_nesting.h"

namespace platform {

bool ReadRecordJson(const Json& document, ReadContext& ctx, RecordRules rules,
                    const DescribeFn& describe) {
  if (rules == RecordRules::Strict) {
    // No owner is passed, so only fields can be named, and a null document fails as not being an
    // object.
    ReadMembers(document, ctx, describe, "the document");
    return true;
  }
  if (document.is_null()) return false;
  if (!document.is_object()) ctx.Fail(std::string("an object, not ") + document.type_name());
  // Walks the declared fields rather than the document's keys, so unknown members are never looked
  // at.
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
  // Copying and writing a value recurse, so nesting is bounded before anything is built.
  if (JsonNesting(text, kMaxRecordNesting) > kMaxRecordNesting)
    throw SceneError(label, "",
                     "JSON nested at most " + std::to_string(kMaxRecordNesting) + " levels deep");
  Json document;
  // parse_error derives from Json::exception, so its handler must come first to report the byte.
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw SceneError(label, "",
                     "valid JSON (byte " + std::to_string(e.byte) + ": " + e.what() + ")");
  } catch (const Json::exception& e) {
    // A number too large for a double is an out_of_range error, not a parse error.
    throw SceneError(label, "", std::string("valid JSON (") + e.what() + ")");
  }
  ReadContext ctx(label);
  return ReadRecordJson(document, ctx, rules, describe);
}

bool ReadRecordFile(const std::string& path, const std::string& what, RecordRules rules,
                    const DescribeFn& describe) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IOError("cannot read the " + what + " '" + path + "'");
  std::string text;
  char chunk[1 << 16];
  // A short last chunk makes read fail but leaves a count: 70000 bytes arrive as 65536, then 4464,
  // and the next count of 0 ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    // The text never grows past the limit, so the subtraction cannot wrap. Checking before the
    // append keeps an oversized file from filling memory.
    if (static_cast<size_t>(in.gcount()) > kMaxRecordFileBytes - text.size())
      throw SceneError(path, "",
                       "a file of at most " + std::to_string(kMaxRecordFileBytes) + " bytes");
    text.append(chunk, static_cast<size_t>(in.gcount()));
  }
  // The loop ends the same way at end of file and on a read error; only the latter sets bad.
  if (in.bad()) throw IOError("cannot read the " + what + " '" + path + "'");
  return ReadRecordText(text, path, rules, describe);
}

}  // namespace platform
