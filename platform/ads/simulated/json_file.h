#pragma once
// A JSON settings file of the simulated network, read whole.
#include <string>

#include <nlohmann/json.hpp>

namespace platform::ads {

// Throws IOError "cannot read the WHAT 'PATH'" when the file cannot be read, and ArgumentError
// "PATH: not a JSON document: ..." when it does not parse.
nlohmann::json ReadJsonFile(const std::string& path, const std::string& what);

}  // namespace platform::ads
