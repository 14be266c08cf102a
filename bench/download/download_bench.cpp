// Downloads one URL into a file while a 60 fps frame loop polls the transfer, the way the app
// does, and prints throughput and memory, then the archive check's own time on the file it got
// (the check runs inside the transfer too, before the rename, so its time is part of the
// transfer's). bench/startup/run.sh times its start; bench/download/run.sh measures the
// `tessary` host itself, as a whole process, against curl.
//
//   download_bench URL OUTPUT [--fps N]
//
// Two separable parts: Measurement (time and memory) and the driver, the app's AddonLoader run
// by the runtime's frame loop on the real clock.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "app/addon_load/addon_loader.h"
#include "app/register_app_types.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/files/zip_check.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/clock.h"

namespace {

using Clock = std::chrono::steady_clock;

// Resident memory from the kernel's view of this process.
class Measurement {
 public:
  void Begin() {
    _rssBeforeKib = CurrentRssKib();
    _start = Clock::now();
  }
  Clock::time_point Start() const { return _start; }
  void End() {
    _end = Clock::now();
    _seconds = std::chrono::duration<double>(_end - _start).count();
  }
  Clock::time_point EndTime() const { return _end; }

  double Seconds() const { return _seconds; }
  long RssBeforeKib() const { return _rssBeforeKib; }
  static long PeakRssKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
  }
  static long CurrentRssKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
  }

 private:
  Clock::time_point _start;
  Clock::time_point _end;
  double _seconds = 0;
  long _rssBeforeKib = 0;
};

// The app's own add-on loader in a scene of its own, driven by the runtime's frame loop on the
// real clock (frames paced to `fps` in wall time), exactly as the app runs it.
class LoaderDriver {
 public:
  LoaderDriver(const std::string& url, const std::string& output, double fps)
      : _url(url), _clock(fps) {
    auto slash = output.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : output.substr(0, slash);
    _modName = output.substr(slash == std::string::npos ? 0 : slash + 1);
    _runtime = std::make_unique<platform::Runtime>(_clock);
    platform::AppFolders::Set(folder, folder);
    platform::KeyValueStore::OpenForRun(folder + "/bench-prefs.sqlite");
    platform::Device::InstallDesktopClasses(nullptr);
    RegisterAppTypes(platform::TypeRegistry::Instance());
    platform::Json english = platform::Json::array({{{"Language", "English"}, {"Item", "failed"}}});
    platform::Json fields = {{"ModName", _modName}};
    for (const char* list :
         {"mineNotInstallMessageBoxLocalizedStrings", "noAccsesMessageBoxLocalizedStrings",
          "diskIsFullMessageBoxLocalizedStrings", "connectionErrorMessageBoxLocalizedStrings",
          "fileDeletedOrMovedMessageBoxLocalizedStrings", "unknownErrorMessageBoxLocalizedStrings"})
      fields[list] = english;
    platform::SceneLoader::LoadJson(
        {{"format", 1},
         {"objects",
          {{{"name", "Loader"},
            {"components", {{{"type", "AddonLoad.AddonLoader"}, {"fields", fields}}}}}}}},
        "bench", _runtime->GetScene());
    _loader = _runtime->GetScene().Find("/Loader")->GetComponent<AddonLoad::AddonLoader>();
    _progress = _loader->OnModProgressUpdate.Add([this](float p) {
      // The first frame that sees every byte received: the check and the rename come after.
      if (p >= 1.0f && _lastProgress < 1.0f) _bodyAt = Clock::now();
      _lastProgress = p;
    });
    _end = _loader->OnModLoadEnd.Add([this](AddonLoad::AddonLoadResult r) {
      _result = r;
      _ended = true;
    });
    _runtime->RunFrame();  // the loader starts
  }
  ~LoaderDriver() { _runtime.reset(); }
  void Start() { _loader->AddonLoad(_url); }
  // Runs frames until the load has ended; returns the number of frames.
  long Run() {
    long frames = 0;
    while (!_ended) {
      _runtime->RunFrame();
      ++frames;
    }
    return frames;
  }
  AddonLoad::AddonLoadResult Result() const { return _result; }
  // When the frame loop first saw the whole body in; the start time when it never did.
  Clock::time_point BodyAt(Clock::time_point start) const {
    return _lastProgress >= 1.0f ? _bodyAt : start;
  }

 private:
  std::string _url;
  std::string _modName;
  platform::RealClock _clock;
  std::unique_ptr<platform::Runtime> _runtime;
  platform::ScopedConnection _progress, _end;
  AddonLoad::AddonLoader* _loader = nullptr;
  bool _ended = false;
  AddonLoad::AddonLoadResult _result = AddonLoad::AddonLoadResult::UnknownError;
  float _lastProgress = 0;
  Clock::time_point _bodyAt;
};

// The median of a few runs of the archive check on `path`, in seconds; the page cache holds the
// file as it does right after the transfer wrote it.
double CheckSeconds(const std::string& path) {
  constexpr int kRuns = 5;
  std::vector<double> seconds;
  for (int i = 0; i < kRuns; ++i) {
    auto start = Clock::now();
    if (auto failure = platform::ZipCheck::Check(path))
      std::fprintf(stderr, "the archive check failed: %s\n", failure->Text().c_str());
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[kRuns / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s URL OUTPUT [--fps N]\n", argv[0]);
    return 2;
  }
  double fps = 60;
  for (int i = 3; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--fps") == 0) fps = std::atof(argv[i + 1]);
  platform::Log::SetQuiet(true);

  LoaderDriver driver(argv[1], argv[2], fps);
  Measurement measurement;
  measurement.Begin();
  driver.Start();
  long frames = driver.Run();
  measurement.End();

  struct stat st {};
  double bytes = ::stat(argv[2], &st) == 0 ? static_cast<double>(st.st_size) : 0;
  long peak = Measurement::PeakRssKib();
  bool ok = driver.Result() == AddonLoad::AddonLoadResult::Success;
  double check = ok ? CheckSeconds(argv[2]) : 0;
  // From the frame that saw the whole body to the end: the check, the rename, a frame or two.
  double afterBody =
      std::chrono::duration<double>(measurement.EndTime() - driver.BodyAt(measurement.Start()))
          .count();
  std::printf(
      "ours result=%s bytes=%.0f seconds=%.3f bytes_per_s=%.0f frames=%ld rss_before_kib=%ld "
      "peak_rss_kib=%ld growth_kib=%ld after_body_seconds=%.3f check_seconds=%.4f\n",
      ok ? "Success" : "Failure", bytes, measurement.Seconds(), bytes / measurement.Seconds(),
      frames, measurement.RssBeforeKib(), peak, peak - measurement.RssBeforeKib(), afterBody,
      check);
  if (!ok) {
    std::fprintf(stderr, "load failed with result %d\n", static_cast<int>(driver.Result()));
    return 1;
  }
  return 0;
}
