/*
 * Saves and reloads the JSON record of a download that ended short. Write stores the fields under
 * a version number, and Read gives them back only when that version matches and the fields are
 * usable. PathFor and StemOf are inverses that tie a record's file name to its download.
 */
#include "platform/net/resume_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace platform {

namespace {
constexpr int kVersion = 1;
constexpr size_t kMaxStateBytes = 64 * 1024;
}  // namespace

std::string ResumeState::PathFor(const std::string& folder, const std::string& stem) {
  return folder + "." + stem + kSuffix;
}

std::string_view ResumeState::StemOf(std::string_view name) {
  size_t suffix = std::strlen(kSuffix);
  // At least one character must stand between the dot and the suffix: ".a.resume" has 9
  // characters, the fewest accepted, and gives "a".
  if (name.size() < 2 + suffix || name.front() != '.' || !name.ends_with(kSuffix)) return {};
  return name.substr(1, name.size() - 1 - suffix);
}

std::optional<ResumeState> ResumeState::Read(const std::string& path) {
  // O_NOFOLLOW refuses a symbolic link as the last path component, and O_NONBLOCK keeps the open
  // from waiting on a FIFO that has no writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < kMaxStateBytes)
    text.append(buffer, static_cast<size_t>(got));
  ::close(fd);
  auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object() || json.value("version", 0) != kVersion) return std::nullopt;
  ResumeState state;
  try {
    state.url = json.at("url").get<std::string>();
    state.validator = json.at("validator").get<std::string>();
    state.total = json.at("total").get<int64_t>();
    state.partName = json.at("part").get<std::string>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  // A slash in the part name could lead out of the state file's folder.
  if (state.url.empty() || state.validator.empty() || state.total <= 0 || state.partName.empty() ||
      state.partName.find('/') != std::string::npos)
    return std::nullopt;
  return state;
}

bool ResumeState::Write(const std::string& path) const {
  nlohmann::json json = {{"version", kVersion},
                         {"url", url},
                         {"validator", validator},
                         {"total", total},
                         {"part", partName}};
  std::string text = json.dump() + "\n";
  std::string temporary = path + ".new";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close stands first in the condition, so the descriptor is released even after a short write.
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace platform
