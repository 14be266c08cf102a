#pragma once
// Delivers the add-on file: fetches it from a server URL or the packaged assets into the
// persistent data folder with start, progress and end events, tells failures in native message
// boxes, and hands the loaded file to the game.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/addon_load/addon_load_result.h"
#include "app/addon_load/addon_loader_on_device.h"
#include "app/addon_load/sha256_hex.h"
#include "app/language/localized_string.h"
#include "app/ui/native_message_box/message_box.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace AddonLoad {

class AddonLoader : public platform::Component {
 public:
  // Scene-configured messages, in this order.
  std::vector<Language::LocalizedString> mineNotInstallMessageBoxLocalizedStrings;
  std::vector<Language::LocalizedString> noAccsesMessageBoxLocalizedStrings;
  std::vector<Language::LocalizedString> diskIsFullMessageBoxLocalizedStrings;
  std::vector<Language::LocalizedString> connectionErrorMessageBoxLocalizedStrings;
  std::vector<Language::LocalizedString> fileDeletedOrMovedMessageBoxLocalizedStrings;
  std::vector<Language::LocalizedString> unknownErrorMessageBoxLocalizedStrings;

  // True: fetch from ServerPathToMod; false: from the packaged assets.
  bool IsLoadFromServer = false;
  std::string ServerPathToMod;
  // What the loaded file must be, when given (older scenes give neither): its length in bytes
  // and its SHA-256. A file that differs is not handed over.
  std::optional<uint64_t> ModSize;
  std::optional<Sha256Hex> ModSha256;

  platform::Event<> OnModLoadStart;
  platform::Event<float> OnModProgressUpdate;
  platform::Event<AddonLoadResult> OnModLoadEnd;

  const std::string& ModName() const { return _modName; }
  void SetModName(std::string name) { _modName = std::move(name); }

  // Starts a load from the configured source.
  void AddonLoad();
  // Starts a load from `path` (a URL or a packaged-asset location) into the data folder under
  // ModName; returns at the load's first wait.
  void AddonLoad(const std::string& path);
  void StopLoadingAddon();
  // Hands the loaded file to the game, or shows why it cannot.
  void OpenAddon();

  void Describe(platform::Describer& d) override;
  void Awake() override;
  void Start() override;

  // The folder whose presence means the game is installed.
  static constexpr const char* kGameDataFolder =
      "/storage/emulated/0/Android/data/com.mojang.minecraftpe";
  static constexpr const char* kGamePackage = "com.mojang.minecraftpe";

 private:
  platform::Task<void> AddonLoadAsync(std::string path);
  // Puts the content server in place of a leading "{server}"; false when none is set.
  static bool ResolveContentServer(std::string& path);
  void ShowLoadResult(AddonLoadResult result);

  std::string _modName;
  // Start has run (the loader's own end listener is in place).
  bool _started = false;
  // Results of loads that ended before Start, shown by Start in order.
  std::vector<AddonLoadResult> _endedBeforeStart;
  std::unique_ptr<AddonLoaderOnDevice> _addonLoaderOnDevice;
  std::unique_ptr<UI::NativeMessageBox::MessageBox> _mineNotInstallMessageBox;
  std::unique_ptr<UI::NativeMessageBox::MessageBox> _noAccsesMessageBox;
  std::unique_ptr<UI::NativeMessageBox::MessageBox> _diskIsFullMessageBox;
  std::unique_ptr<UI::NativeMessageBox::MessageBox> _connectionErrorMessageBox;
  std::unique_ptr<UI::NativeMessageBox::MessageBox> _fileDeletedOrMovedMessageBox;
  std::unique_ptr<UI::NativeMessageBox::MessageBox> _unknownErrorMessageBox;
};

}  // namespace AddonLoad
