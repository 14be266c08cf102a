#pragma once
// One reader for the JSON documents of the app and the platform (the simulated network's
// settings and creatives, the AdMob id document): a document's members are the fields a record
// declares with Describe, read by the same field types as a scene.
#include <optional>
#include <string>

#include "platform/core/describer.h"
#include "platform/core/members.h"

namespace platform {

enum class RecordRules {
  // Our own files: a member that names no field is an error, as in a scene.
  Strict,
  // Documents written by others: members that name no field are ignored, a missing or null
  // member leaves its field as it is, and the literal null is no record.
  Lenient,
};

// Reads `document` into the fields `describe` declares. Errors are SceneErrors (file, JSON
// pointer, expectation). False when the document is null and the rules are lenient.
bool ReadRecordJson(const Json& document, ReadContext& ctx, RecordRules rules,
                    const DescribeFn& describe);
// Documents are small: larger files and deeper nesting are errors that name the limit.
constexpr size_t kMaxRecordFileBytes = size_t{1} << 20;
constexpr size_t kMaxRecordNesting = 256;

// Parses `text` first; text that is not JSON fails at "/" naming the byte.
bool ReadRecordText(const std::string& text, const std::string& label, RecordRules rules,
                    const DescribeFn& describe);
// Reads a file of at most kMaxRecordFileBytes; throws IOError "cannot read the WHAT 'PATH'" when
// it cannot be read.
bool ReadRecordFile(const std::string& path, const std::string& what, RecordRules rules,
                    const DescribeFn& describe);

// A record of type T read from text over `record`; nothing for a lenient null.
template <class T>
std::optional<T> ParseRecord(const std::string& text, const std::string& label, RecordRules rules,
                             T record = T{}) {
  if (!ReadRecordText(text, label, rules, [&record](Describer& d) { record.Describe(d); }))
    return std::nullopt;
  return record;
}

}  // namespace platform
