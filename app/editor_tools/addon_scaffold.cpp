/*
 * Creates a new add-on folder filled with placeholder texts and drawings. The name and the choice
 * of packs are checked before the disk is touched; then the folder is made and filled, and if
 * filling fails the whole folder is removed again, so a caller gets a complete add-on or an
 * exception. Filling writes the wanted packs first, then the texts, the pictures and the icon. The
 * list of files that can be asked for separately is kept by hand and has to match what filling
 * writes.
 */
#include "app/editor_tools/addon_scaffold.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "app/editor_tools/addon_folder.h"
#include "app/editor_tools/placeholders.h"
#include "app/editor_tools/tool_files.h"
#include "platform/core/errors.h"
#include "platform/pictures/image_file.h"

namespace EditorScripts::AddonPageScripts {

namespace {

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kBehaviourFolder = "behavior_pack";
constexpr const char* kResourceFolder = "resource_pack";
// A first version, and the oldest game the manifests claim; the publisher changes either.
const OrderedJson kFirstVersion = {1, 0, 0};
const OrderedJson kMinEngineVersion = {1, 20, 0};
constexpr const char* kVersionsPlaceholder =
    "1.20.0 – 1.21.50 (the game versions the add-on works with, one line as the page shows it)";

// The placeholder texts all pass through here, so each paragraph starts with the same marker.
std::string Marked(const std::string& text) {
  return std::string(Placeholders::kMarker) + ": " + text;
}

// The uuids are drawn once, when a Pack is built, and then stay fixed. That is what lets one
// manifest name the uuid that the other pack's manifest declares.
struct Pack {
  const char* folder;
  const char* moduleType;
  std::string name;
  std::string description;
  std::string uuid = AddonScaffold::NewUuid();
  std::string moduleUuid = AddonScaffold::NewUuid();
};

// `other` is null when the add-on has a single pack, and the manifest then has no dependencies
// key.
std::string Manifest(const Pack& pack, const Pack* other) {
  OrderedJson manifest = {
      {"format_version", 2},
      {"header",
       {{"name", pack.name},
        {"description", pack.description},
        {"uuid", pack.uuid},
        {"version", kFirstVersion},
        {"min_engine_version", kMinEngineVersion}}},
      {"modules",
       {{{"type", pack.moduleType}, {"uuid", pack.moduleUuid}, {"version", kFirstVersion}}}},
  };
  // The packs of one add-on name each other, so turning on one in a world turns on both.
  if (other) manifest["dependencies"] = {{{"uuid", other->uuid}, {"version", kFirstVersion}}};
  return manifest.dump(2, ' ', false) + "\n";
}

// One section a shown language, each holding the text that `text` gives for the language.
template <class Text>
std::string Sections(Text text) {
  // A section is the language code, two blank lines and the text. The "---" line goes in front of
  // each section but the first, so the file neither starts nor ends with a separator.
  std::string file;
  for (const auto& shown : AddonFolder::ShownLanguages()) {
    if (!file.empty()) file += "\n\n---\n";
    file += std::string(shown.code) + "\n\n\n" + text(Language::LanguageIdToString(shown.language));
  }
  // The last paragraph keeps the file's final line feeds, so the file ends with its text.
  return file;
}

void WritePicture(const std::string& path, int width, int height) {
  platform::ImageFile::SavePng(Placeholders::Drawing(width, height), path);
}

void MakeFolder(const std::string& path) {
  std::error_code error;
  // create_directory also returns false, with no error set, when the folder exists already. EEXIST
  // stands in for that case, so a folder that was there before is a failure and not silently
  // reused.
  if (!fs::create_directory(path, error)) {
    platform::ThrowFileError(error ? error.value() : EEXIST, "Could not create folder", path);
  }
}

void Fill(const std::string& folder, const AddonScaffold::Options& options) {
  const std::string title = AddonScaffold::TitleOf(options.name);
  // Both packs are built even when one is wanted; the unused one is never written.
  Pack behaviour{kBehaviourFolder, "data", title, Marked("what the behaviour pack adds")};
  Pack resource{kResourceFolder, "resources", title + " Resources",
                Marked("what the resource pack changes")};
  const bool both = options.behaviourPack && options.resourcePack;
  // An unwanted pack is a null pointer here and is skipped below.
  for (const Pack* pack :
       {options.behaviourPack ? &behaviour : nullptr, options.resourcePack ? &resource : nullptr}) {
    if (!pack) continue;
    // With both packs each gets the other as its dependency; with one there is none to name.
    const Pack* other = !both ? nullptr : pack == &behaviour ? &resource : &behaviour;
    std::string packFolder = folder + "/" + pack->folder;
    MakeFolder(packFolder);
    ToolFiles::WriteNew(packFolder + "/" + AddonFolder::kManifest, Manifest(*pack, other));
    WritePicture(packFolder + "/" + AddonFolder::kPackIcon, AddonFolder::kPackIconSide,
                 AddonFolder::kPackIconSide);
  }
  ToolFiles::WriteNew(folder + "/" + AddonFolder::kDescription,
                      Sections([&title](const std::string& language) {
                        return Marked("describe " + title + " in " + language +
                                      ": what it adds to a world and how to use it. Paragraphs "
                                      "stand apart by two blank lines.");
                      }));
  ToolFiles::WriteNew(folder + "/" + AddonFolder::kTitle,
                      Sections([&title](const std::string& language) {
                        return Marked(title + " (the add-on's name in " + language + ")");
                      }));
  ToolFiles::WriteNew(folder + "/" + AddonFolder::kVersions, Marked(kVersionsPlaceholder) + "\n");
  MakeFolder(folder + "/" + AddonFolder::kPictures);
  // Exactly the minimum is written, 1.png to 3.png, at the size the pictures check asks for, so
  // what remains to be reported is that they are placeholders.
  for (size_t n = 1; n <= AddonFolder::kMinPictures; ++n) {
    WritePicture(folder + "/" + AddonFolder::kPictures + "/" + std::to_string(n) + ".png",
                 AddonFolder::kPictureWidth, AddonFolder::kPictureHeight);
  }
  WritePicture(folder + "/" + AddonFolder::kIcon, AddonFolder::kIconSide, AddonFolder::kIconSide);
}

}  // namespace

// "glow-mushrooms" becomes "Glow Mushrooms". A digit also ends the start of a part, so "3d-tools"
// gives "3d Tools", with the d left small.
std::string AddonScaffold::TitleOf(const std::string& name) {
  std::string title;
  bool start = true;
  for (char c : name) {
    if (c == '-') {
      title += ' ';
      start = true;
      continue;
    }
    title += start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    start = false;
  }
  return title;
}

std::string AddonScaffold::NewUuid() {
  std::random_device device;
  uint8_t bytes[16];
  // Each draw gives 32 bits, so four draws fill the 16 bytes, lowest byte of the word first.
  for (size_t i = 0; i < sizeof bytes; i += 4) {
    uint32_t word = device();
    for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
  }
  // Bytes 6 and 8 give up their top bits to fixed values: 0xE7 in byte 6 becomes 0x47, and in byte
  // 8 it becomes 0xA7. The other 122 bits stay random.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < sizeof bytes; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the usual groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

// Paths are relative to the add-on's folder, in the order Fill writes them, and name files only,
// not the folders. A file added to Fill has to be added here as well.
std::vector<std::string> AddonScaffold::FilesOf(const Options& options) {
  std::vector<std::string> files;
  for (auto [wanted, folder] : {std::pair{options.behaviourPack, kBehaviourFolder},
                                std::pair{options.resourcePack, kResourceFolder}}) {
    if (!wanted) continue;
    files.push_back(std::string(folder) + "/" + AddonFolder::kManifest);
    files.push_back(std::string(folder) + "/" + AddonFolder::kPackIcon);
  }
  for (const char* file : {AddonFolder::kDescription, AddonFolder::kTitle, AddonFolder::kVersions})
    files.emplace_back(file);
  for (size_t n = 1; n <= AddonFolder::kMinPictures; ++n)
    files.push_back(std::string(AddonFolder::kPictures) + "/" + std::to_string(n) + ".png");
  files.emplace_back(AddonFolder::kIcon);
  return files;
}

std::string AddonScaffold::Make(const Options& options) {
  // Comes before any path is built, so a name with a slash or ".." never becomes part of one.
  if (!AddonFolder::IsAddonName(options.name)) {
    throw platform::ArgumentError(
        "'" + options.name +
        "' is no add-on folder name: use lower-case letters and digits, in parts joined by "
        "single hyphens (glow-mushrooms), at most 64 characters");
  }
  if (!options.behaviourPack && !options.resourcePack) {
    throw platform::ArgumentError("An add-on needs a behaviour pack, a resource pack or both");
  }
  std::string addons = options.contentDir + "/" + AddonFolder::kAddonsFolder;
  std::error_code error;
  // Makes missing parents too and accepts folders that exist. These stay even when the add-on
  // itself fails later.
  fs::create_directories(addons, error);
  if (error) platform::ThrowFileError(error.value(), "Could not create folder", addons);
  std::string folder = fs::absolute(addons + "/" + options.name).lexically_normal().string();
  // Made in one step, so a folder that is there already (or appears meanwhile) is never touched.
  if (fs::symlink_status(folder, error).type() != fs::file_type::not_found) {
    throw platform::IOError(folder +
                            " is there already; it is left as it is (choose another "
                            "name, or remove it first)");
  }
  // Kept outside the try: if the folder appeared since the test above, this throws, and the
  // cleanup below must not delete what someone else made.
  MakeFolder(folder);
  try {
    Fill(folder, options);
  } catch (...) {
    // The error_code form does not throw for a failed removal, so the caller still gets the
    // exception that stopped the filling.
    fs::remove_all(folder, error);
    throw;
  }
  return folder;
}

}  // namespace EditorScripts::AddonPageScripts
