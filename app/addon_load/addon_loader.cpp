#include "app/addon_load/addon_loader.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "app/addon_load/addon_file_name.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/java_bridge.h"
#include "platform/files/app_folders.h"
#include "platform/files/paths.h"
#include "platform/services/crash_reporter.h"

namespace AddonLoad {

namespace {
constexpr std::string_view kContentServerPrefix = "{server}";
}  // namespace

using UI::NativeMessageBox::MessageBox;

void AddonLoader::Describe(platform::Describer& d) {
  d.Field("mineNotInstallMessageBoxLocalizedStrings", mineNotInstallMessageBoxLocalizedStrings);
  d.Field("noAccsesMessageBoxLocalizedStrings", noAccsesMessageBoxLocalizedStrings);
  d.Field("diskIsFullMessageBoxLocalizedStrings", diskIsFullMessageBoxLocalizedStrings);
  d.Field("connectionErrorMessageBoxLocalizedStrings", connectionErrorMessageBoxLocalizedStrings);
  d.Field("fileDeletedOrMovedMessageBoxLocalizedStrings",
          fileDeletedOrMovedMessageBoxLocalizedStrings);
  d.Field("unknownErrorMessageBoxLocalizedStrings", unknownErrorMessageBoxLocalizedStrings);
  d.Field("IsLoadFromServer", IsLoadFromServer);
  d.Field("ServerPathToMod", ServerPathToMod);
  d.Property("ModName", &AddonLoader::ModName, &AddonLoader::SetModName);
  d.Field("ModSize", ModSize);
  d.Field("ModSha256", ModSha256);
  // Without an argument from the configured source, with a string from that location.
  d.MethodJson<AddonLoader>("AddonLoad", [](AddonLoader& self, const platform::Json& arg) {
    if (arg.is_string())
      self.AddonLoad(arg.get<std::string>());
    else
      self.AddonLoad();
  });
  d.Method("StopLoadingAddon", &AddonLoader::StopLoadingAddon);
  d.Method("OpenAddon", &AddonLoader::OpenAddon);
}

void AddonLoader::Awake() {
  _addonLoaderOnDevice = std::make_unique<AddonLoaderOnDevice>();
  _mineNotInstallMessageBox =
      std::make_unique<MessageBox>(mineNotInstallMessageBoxLocalizedStrings);
  _noAccsesMessageBox = std::make_unique<MessageBox>(noAccsesMessageBoxLocalizedStrings);
  _diskIsFullMessageBox = std::make_unique<MessageBox>(diskIsFullMessageBoxLocalizedStrings);
  _connectionErrorMessageBox =
      std::make_unique<MessageBox>(connectionErrorMessageBoxLocalizedStrings);
  _fileDeletedOrMovedMessageBox =
      std::make_unique<MessageBox>(fileDeletedOrMovedMessageBoxLocalizedStrings);
  _unknownErrorMessageBox = std::make_unique<MessageBox>(unknownErrorMessageBoxLocalizedStrings);
}

void AddonLoader::Start() {
  // Listeners added while the scene woke up run before this one.
  OnModLoadEnd.Add([this](AddonLoadResult result) { ShowLoadResult(result); }).Detach();
  _started = true;
  // Loads that ended before the scene started (a call in the first frame) still tell why.
  auto ended = std::move(_endedBeforeStart);
  _endedBeforeStart.clear();
  for (AddonLoadResult result : ended) ShowLoadResult(result);
}

void AddonLoader::AddonLoad() {
  if (IsLoadFromServer) {
    AddonLoad(ServerPathToMod);
  } else {
    // A name that would climb out of the assets is refused by the load before it reads.
    AddonLoad(platform::Paths::Combine(platform::AppFolders::AssetsUrl(), _modName));
  }
}

void AddonLoader::AddonLoad(const std::string& path) {
  AddonLoadAsync(path).Detach();
}

platform::Task<void> AddonLoader::AddonLoadAsync(std::string path) {
  // The aborted load still ends with its own end event, on a later frame.
  if (_addonLoaderOnDevice->IsAddonLoading()) _addonLoaderOnDevice->AbortRequest();
  OnModLoadStart.Invoke();
  AddonLoadResult result = AddonLoadResult::ConnectionError;
  if (ResolveContentServer(path)) {
    // Progress of this load goes only to the listeners registered now.
    // Named, not a temporary inside the co_await (GCC 12 destroys those too early).
    AddonLoaderOnDevice::Expected expected{ModSize, ModSha256 ? ModSha256->digits : std::string()};
    result = co_await _addonLoaderOnDevice->BeginDownloadingAddon(
        std::move(path), _modName, OnModProgressUpdate.Snapshot(), std::move(expected));
  }
  OnModLoadEnd.Invoke(result);
  if (!_started) _endedBeforeStart.push_back(result);
}

bool AddonLoader::ResolveContentServer(std::string& path) {
  // "{server}" stands for the publisher's content server; with none set the add-on is out of
  // reach, as it is for a phone offline.
  if (!path.starts_with(kContentServerPrefix)) return true;
  std::string server = platform::Device::ContentServer();
  if (server.empty()) {
    platform::Log::Error("No content server is set for '" + path + "'");
    return false;
  }
  path = server + path.substr(kContentServerPrefix.size());
  return true;
}

void AddonLoader::StopLoadingAddon() {
  _addonLoaderOnDevice->AbortRequest();
}

void AddonLoader::ShowLoadResult(AddonLoadResult result) {
  switch (result) {
    case AddonLoadResult::Success:
    case AddonLoadResult::Abort:
      return;
    case AddonLoadResult::DiskIsFull:
      _diskIsFullMessageBox->Show();
      return;
    case AddonLoadResult::UnknownError:
      _unknownErrorMessageBox->Show();
      return;
    case AddonLoadResult::NoAccess:
      _noAccsesMessageBox->Show();
      return;
    case AddonLoadResult::ConnectionError:
      _connectionErrorMessageBox->Show();
      return;
  }
  throw platform::ArgumentOutOfRangeError(
      "result", "Specified argument was out of the range of valid values.");
}

void AddonLoader::OpenAddon() {
  try {
    AddonFileName::Check(_modName);
    std::string file =
        platform::Paths::Combine(platform::AppFolders::PersistentDataPath(), _modName);
    if (!platform::Paths::FileExists(file)) {
      _fileDeletedOrMovedMessageBox->Show();
      return;
    }
    if (platform::Device::IsAppInstalled(kGamePackage, kGameDataFolder)) {
      platform::JavaClass player(platform::kPlayerClassName);
      auto activity = player.GetStaticObjectField("currentActivity");
      player.Dispose();
      platform::Device::OpenFileWithHandler(activity, file);
      return;
    }
    _mineNotInstallMessageBox->Show();
  } catch (const std::exception& e) {
    _unknownErrorMessageBox->Show();
    platform::CrashReporter::Instance().ReportError(e);
  }
}

}  // namespace AddonLoad
