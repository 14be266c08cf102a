/*
 * Checks an add-on's drawings and adds a finding for what is wrong with them. Each drawing goes
 * through one routine that tests presence, then size, then whether it is still the placeholder,
 * and stops at the first problem, so a drawing gets at most one finding. Findings are appended to
 * the caller's list, and one bad drawing does not keep the next from being checked.
 */
#include "app/editor_tools/addon_pictures_check.h"

#include <filesystem>
#include <optional>

#include "app/editor_tools/placeholders.h"
#include "platform/core/errors.h"
#include "platform/pictures/image_file.h"

namespace EditorScripts::AddonPageScripts {

namespace {

struct Size {
  int width;
  int height;
};

std::string SizeText(int width, int height) {
  return std::to_string(width) + " × " + std::to_string(height);
}

// Checks one drawing: there, a picture, at `wanted` when given, and not the placeholder.
void Drawing(const std::string& file, const char* what, std::optional<Size> wanted,
             std::vector<ContentFinding>& findings) {
  // A path that cannot be examined gives false as well and is reported as missing.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file, ignored)) {
    findings.push_back({file, std::string("is missing; it is ") + what +
                                  (wanted ? " (" + SizeText(wanted->width, wanted->height) + ")"
                                          : std::string())});
    return;
  }
  try {
    auto size = platform::ImageFile::ReadSize(file);
    int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    // The size is compared before the picture is loaded, so a 1920 × 1080 page picture is reported
    // for its size and never gets to the placeholder test.
    if (wanted && (width != wanted->width || height != wanted->height)) {
      findings.push_back({file, "is " + SizeText(width, height) + "; " + what + " is " +
                                    SizeText(wanted->width, wanted->height)});
      return;
    }
    if (Placeholders::IsDrawing(*platform::ImageFile::Load(file))) {
      findings.push_back(
          {file, "is the placeholder drawing from `tessary-tools new`; draw " + std::string(what)});
    }
  } catch (const platform::Error& error) {
    // A picture that fails to read turns into a finding here, so the exception does not end the
    // whole check.
    findings.push_back({file, std::string("is no picture the app reads: ") + error.what()});
  }
}

}  // namespace

void AddonPicturesCheck::PackIcon(const std::string& packFolder,
                                  std::vector<ContentFinding>& findings) {
  // No size is passed, so a pack icon of any dimensions gets through to the placeholder test.
  Drawing(packFolder + "/" + AddonFolder::kPackIcon, "the pack's icon in the game", std::nullopt,
          findings);
}

void AddonPicturesCheck::Check(const AddonFolder& addon, std::vector<ContentFinding>& findings) {
  auto pictures = addon.Pictures();
  // Too few pictures does not end the check; those that are there are still looked at. A missing
  // pictures folder counts as 0.
  if (pictures.size() < AddonFolder::kMinPictures) {
    findings.push_back(
        {addon.File(AddonFolder::kPictures), "holds " + std::to_string(pictures.size()) +
                                                 " picture" + (pictures.size() == 1 ? "" : "s") +
                                                 " (.png); the page shows at least " +
                                                 std::to_string(AddonFolder::kMinPictures)});
  }
  for (const auto& picture : pictures) {
    Drawing(picture, "a picture of the page",
            Size{AddonFolder::kPictureWidth, AddonFolder::kPictureHeight}, findings);
  }
  Drawing(addon.File(AddonFolder::kIcon), "the add-on's icon",
          Size{AddonFolder::kIconSide, AddonFolder::kIconSide}, findings);
}

}  // namespace EditorScripts::AddonPageScripts
