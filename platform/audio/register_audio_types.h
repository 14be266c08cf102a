#pragma once
namespace platform {
class TypeRegistry;

// Registers the audio module's component types and its asset table.
void RegisterAudioTypes(TypeRegistry& registry);
}  // namespace platform
