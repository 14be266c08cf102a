#pragma once
// Registers the advertising component types under their dotted full names.
namespace platform {
class TypeRegistry;
}

namespace AD {

void RegisterAdsTypes(platform::TypeRegistry& registry);

}  // namespace AD
