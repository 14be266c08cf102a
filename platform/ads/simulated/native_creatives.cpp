/*
 * Turns a folder's native.json into a list of NativeAssets and hands them out in rotation. The
 * document is first read into plain structs, then each creative is copied, overlaid with the
 * translation for the chosen language and given its pictures. Load and Check share that whole path
 * and differ only in the function that handles a picture file, so both reject a malformed document
 * in the same way.
 */
#include "platform/ads/simulated/native_creatives.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "platform/core/errors.h"
#include "platform/core/field_traits.h"
#include "platform/core/record_reader.h"
#include "platform/files/paths.h"
#include "platform/pictures/image_file.h"

namespace platform::ads {

namespace {

// The texts are optional so that an absent one keeps the creative's own text, while a present one
// replaces it, even if it is empty.
struct TranslationDocument {
  std::string language;
  std::optional<std::string> headline, body, advertiser, callToAction;
  void Describe(Describer& d) {
    d.Field("language", language);
    d.Field("headline", headline);
    d.Field("body", body);
    d.Field("advertiser", advertiser);
    d.Field("callToAction", callToAction);
  }
};

// The document as the record reader sees it; every member of a creative is optional.
struct CreativeDocument {
  std::string headline, body, advertiser, callToAction;
  std::vector<TranslationDocument> translations;
  std::optional<std::string> icon, adChoicesLogo;
  std::vector<std::string> images;
  void Describe(Describer& d) {
    d.Field("headline", headline);
    d.Field("body", body);
    d.Field("advertiser", advertiser);
    d.Field("callToAction", callToAction);
    d.Field("icon", icon);
    d.Field("images", images);
    d.Field("adChoicesLogo", adChoicesLogo);
    d.Field("translations", translations);
  }
};

// Optional so that a missing array can be told from an empty one: the first is an error in Read,
// the second gives a list without creatives.
struct CreativesDocument {
  std::optional<std::vector<CreativeDocument>> creatives;
  void Describe(Describer& d) { d.Field("creatives", creatives); }
};

using PictureReader = std::function<std::shared_ptr<Texture>(const std::string& file)>;

// The check before the background decode: the file is there and readable, nothing decoded.
std::shared_ptr<Texture> CheckPicture(const std::string& file) {
  if (access(file.c_str(), R_OK) != 0)
    throw IOError("cannot read picture '" + file + "': " + std::strerror(errno));
  // The null ends up in assets that Check throws away. A file that is readable but is not a valid
  // picture passes here and fails only in Load.
  return nullptr;
}

NativeCreatives Read(const std::string& folder, const std::string& language,
                     const PictureReader& read) {
  if (folder.empty()) return {};
  std::string path = (std::filesystem::path(folder) / "native.json").string();
  CreativesDocument doc;
  ReadRecordFile(path, "native ad creatives", RecordRules::Strict,
                 [&doc](Describer& d) { doc.Describe(d); });
  if (!doc.creatives) throw SceneError(path, "", "an object with an array \"creatives\"");

  // Pictures shared between creatives are read once.
  std::map<std::string, std::shared_ptr<Texture>> pictures;
  // `pointer` is the JSON pointer of the field that names the picture, used only in the error.
  auto picture = [&](const std::string& name, const std::string& pointer) {
    // The document names files of its own folder, never one outside it.
    if (!Paths::IsRelativePath(name))
      throw SceneError(path, pointer, "a picture file name inside " + folder);
    std::string file = (std::filesystem::path(folder) / name).string();
    auto& texture = pictures[file];
    // A null entry counts as not read yet, so under CheckPicture a shared file is checked again at
    // each use, while a decoded texture is reused.
    if (!texture) texture = read(file);
    return texture;
  };
  std::vector<NativeAssets> creatives;
  for (size_t i = 0; i < doc.creatives->size(); ++i) {
    auto& c = (*doc.creatives)[i];
    // The second creative's first image is reported as /creatives/1/images/0.
    std::string at = "/creatives/" + std::to_string(i);
    NativeAssets a;
    a.headline = c.headline;
    a.body = c.body;
    a.advertiser = c.advertiser;
    a.callToAction = c.callToAction;
    for (const TranslationDocument& t : c.translations) {
      // Languages must match exactly. If several entries match, they apply in order and the later
      // one wins text by text; if none does, the creative's own texts stay.
      if (t.language != language) continue;
      if (t.headline) a.headline = *t.headline;
      if (t.body) a.body = *t.body;
      if (t.advertiser) a.advertiser = *t.advertiser;
      if (t.callToAction) a.callToAction = *t.callToAction;
    }
    if (c.icon) a.icon = picture(*c.icon, at + "/icon");
    if (c.adChoicesLogo) a.adChoicesLogo = picture(*c.adChoicesLogo, at + "/adChoicesLogo");
    for (size_t k = 0; k < c.images.size(); ++k)
      a.images.push_back(picture(c.images[k], at + "/images/" + std::to_string(k)));
    creatives.push_back(std::move(a));
  }
  return NativeCreatives(std::move(creatives));
}

}  // namespace

NativeCreatives NativeCreatives::Load(const std::string& folder, const std::string& language) {
  return Read(folder, language, &ImageFile::Load);
}

// Runs the same reading as Load and drops the result; only its exceptions matter.
void NativeCreatives::Check(const std::string& folder, const std::string& language) {
  Read(folder, language, &CheckPicture);
}

// With three creatives the index goes 0, 1, 2, 0. On an empty list at() throws before the modulo
// could divide by zero, so callers test Empty() first. The index is changed without a lock here;
// the simulated network calls this under its own mutex.
const NativeAssets& NativeCreatives::Next() {
  const NativeAssets& creative = _creatives.at(_next);
  _next = (_next + 1) % _creatives.size();
  return creative;
}

}  // namespace platform::ads
