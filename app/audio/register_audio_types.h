#pragma once
namespace platform {
class TypeRegistry;
}

namespace Audio {
// The mute toggle, its label and picture, and the tap sound.
void RegisterAudioTypes(platform::TypeRegistry& registry);
}  // namespace Audio
