#pragma once
// The component reference: every registered type with its scene fields, properties and bindable
// methods, as the Describe declarations state them. `tessary --list-types` prints it and
// docs/components.md is its Markdown form.
#include <string>

#include "platform/core/describer.h"

namespace platform {

// {"types": [{"name", "members": [{"name", "kind", "type", "values"?, "default"?,
// "argument"?}]}]}. Defaults are the values of a freshly constructed component; no hook runs.
Json TypeReference(const TypeRegistry& registry);
std::string TypeReferenceMarkdown(const Json& reference);

}  // namespace platform
