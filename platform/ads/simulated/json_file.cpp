/*
 * Reads a whole file into memory and parses it as JSON, turning a failed open or a parse error
 * into the platform's own exceptions with the path in the message.
 */
#include "platform/ads/simulated/json_file.h"

#include <fstream>
#include <sstream>

#include "platform/core/errors.h"

namespace platform::ads {

nlohmann::json ReadJsonFile(const std::string& path, const std::string& what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IOError("cannot read the " + what + " '" + path + "'");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw ArgumentError(path + ": not a JSON document: " + e.what());
  }
}

}  // namespace platform::ads
