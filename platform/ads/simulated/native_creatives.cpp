#include "platform/ads/simulated/native_creatives.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/ads/simulated/json_file.h"
#include "platform/core/errors.h"
#include "platform/render/image_file.h"

namespace platform::ads {

namespace {

using Json = nlohmann::json;
using PictureReader = std::function<std::shared_ptr<Texture>(const std::string& file)>;

NativeCreatives Read(const std::string& folder, const PictureReader& read);

// The check before the background decode: the file is there and readable, nothing decoded.
std::shared_ptr<Texture> CheckPicture(const std::string& file) {
  if (access(file.c_str(), R_OK) != 0)
    throw IOError("cannot read picture '" + file + "': " + std::strerror(errno));
  return nullptr;
}

}  // namespace

NativeCreatives NativeCreatives::Load(const std::string& folder) {
  return Read(folder, &ImageFile::Load);
}

std::future<NativeCreatives> NativeCreatives::LoadInBackground(const std::string& folder) {
  Read(folder, &CheckPicture);
  return std::async(std::launch::async, [folder] { return Load(folder); });
}

namespace {

NativeCreatives Read(const std::string& folder, const PictureReader& read) {
  if (folder.empty()) return {};
  std::string path = (std::filesystem::path(folder) / "native.json").string();
  Json document = ReadJsonFile(path, "native ad creatives");
  auto fail = [&path](const std::string& pointer, const std::string& expected) {
    throw ArgumentError(path + ": at " + pointer + ": expected " + expected);
  };
  if (!document.is_object() || !document.contains("creatives") || !document["creatives"].is_array())
    fail("/", "an object with an array \"creatives\"");

  // Pictures shared between creatives are read once.
  std::map<std::string, std::shared_ptr<Texture>> pictures;
  auto picture = [&](const Json& v, const std::string& pointer) -> std::shared_ptr<Texture> {
    if (!v.is_string()) fail(pointer, "a picture file name");
    std::string file = (std::filesystem::path(folder) / v.get<std::string>()).string();
    auto& texture = pictures[file];
    if (!texture) texture = read(file);
    return texture;
  };
  const std::set<std::string> kMembers{"headline", "body",   "advertiser",   "callToAction",
                                       "icon",     "images", "adChoicesLogo"};

  std::vector<NativeAssets> creatives;
  const Json& list = document["creatives"];
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = "/creatives/" + std::to_string(i);
    const Json& c = list[i];
    if (!c.is_object()) fail(at, "an object");
    for (auto& [key, value] : c.items())
      if (!kMembers.count(key)) fail(at + "/" + key, "a member of a creative");
    NativeAssets a;
    auto text = [&](const char* key, std::string& out) {
      if (!c.contains(key)) return;
      if (!c[key].is_string()) fail(at + "/" + key, "a string");
      out = c[key].get<std::string>();
    };
    text("headline", a.headline);
    text("body", a.body);
    text("advertiser", a.advertiser);
    text("callToAction", a.callToAction);
    if (c.contains("icon")) a.icon = picture(c["icon"], at + "/icon");
    if (c.contains("adChoicesLogo"))
      a.adChoicesLogo = picture(c["adChoicesLogo"], at + "/adChoicesLogo");
    if (c.contains("images")) {
      if (!c["images"].is_array()) fail(at + "/images", "an array of picture file names");
      for (size_t j = 0; j < c["images"].size(); ++j)
        a.images.push_back(picture(c["images"][j], at + "/images/" + std::to_string(j)));
    }
    creatives.push_back(std::move(a));
  }
  return NativeCreatives(std::move(creatives));
}

}  // namespace

const NativeAssets& NativeCreatives::Next() {
  const NativeAssets& creative = _creatives.at(_next);
  _next = (_next + 1) % _creatives.size();
  return creative;
}

}  // namespace platform::ads
