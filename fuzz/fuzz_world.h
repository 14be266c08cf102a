#pragma once
// What every fuzz target shares: one process-wide app world set up as the headless host sets it
// up (app types, packaged assets, fonts, a prefs file, dummy audio), a scratch folder for the
// files that the readers take, and one run of a scene (load, frames, a drawn frame).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessary_fuzz {

// Sets the world up once; every target calls it first.
void EnsureWorld();

// A file in the scratch folder holding `bytes`; the same name is rewritten by the next input.
std::string WriteScratch(const std::string& name, std::string_view bytes);
// The scratch folder that pictures, fonts and sounds are written to and scenes find them in.
const std::string& ScratchAssets();

// Loads the scene file into a fresh runtime, runs three frames and draws one. Our own errors
// (a bad scene, an error in a hook) are expected outcomes; anything else escapes and crashes.
void RunSceneFile(const std::string& path);

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tessary_fuzz
