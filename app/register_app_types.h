#pragma once
// Registers every component type of the app by its dotted full name.
namespace platform {
class TypeRegistry;
}

void RegisterAppTypes(platform::TypeRegistry& registry);
