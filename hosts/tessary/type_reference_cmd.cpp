/*
 * Registers the app's types first, then prints the reference built from the filled registry, as
 * Markdown when that option is set and otherwise as indented JSON.
 */
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/register_app_types.h"
#include "hosts/tessary/host_commands.h"
#include "platform/core/type_reference.h"
#include "platform/core/type_registry.h"

int ListTypes(const HostOptions& options) {
  auto& registry = platform::TypeRegistry::Instance();
  RegisterAppTypes(registry);
  auto reference = platform::TypeReference(registry);
  if (options.markdown)
    std::cout << platform::TypeReferenceMarkdown(reference);
  else
    std::cout << reference.dump(2) << '\n';
  return 0;
}
