#pragma once
// What resuming a download that ended short needs, kept in a hidden file beside its partial file
// (".NAME.resume" for the destination NAME): the address, the server's strong validator, the
// whole body's length and the partial file's name. Internal to platform/net (DownloadFile).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ResumeState {
  // A partial file last written longer ago than this is not resumed, and is removed.
  static constexpr int kKeepDays = 7;
  static constexpr const char* kSuffix = ".resume";

  std::string url;
  std::string validator;  // a strong ETag (with its quotes) or a Last-Modified date
  int64_t total = 0;      // the whole body's length in bytes
  std::string partName;   // the partial file, in the same folder

  // `folder` is "" or ends in '/'; `stem` is the destination's (shortened) name.
  static std::string PathFor(const std::string& folder, const std::string& stem);
  // The stem of a state file's name (".STEM.resume"), or "" when the name is not one.
  static std::string_view StemOf(std::string_view name);
  // The state in `path`, or none when it is missing, torn or not one.
  static std::optional<ResumeState> Read(const std::string& path);
  // Replaces `path` with this state (through a temporary name, so a kill leaves the old one or
  // the new one). False when it could not be written.
  bool Write(const std::string& path) const;
};

}  // namespace platform
