// Every text of the app scene fits where it is drawn, in each of the six languages: one headless
// run a language walks the consent page (both views), the loading screen, the catalogue, each
// add-on's page and its versions box, the reward and exit dialogs, the open-mod page during a
// load, after a success and after a failure, each of the six device messages, the side menu and
// its language list, and dumps the scene at each. In every dump each active text's lines (the
// dump's `lines`, placed as the renderer places them) lie inside the text's rectangle and across
// its clip (the scroll view's viewport around it; a scroll view moves its content up and down,
// so there only the sides count), within 1 px; and no two texts of the frontmost page or overlay
// overlap; a label keeps clear of its button's or row's top and bottom edges. The same runs
// check that the card, the addon page and the open-mod page name the add-on in the language.
// The ads network fills nothing, so no ad stands between the states.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <nlohmann/json.hpp>

#include "tests/fixtures/dump_tree.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/mount_namespace.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using tessary_test::Fields;
using tessary_test::Walk;

using nlohmann::json;

const std::string kSource = TESSARY_SOURCE_DIR;
const std::string kBuilt = std::string(TESSARY_BINARY_DIR) + "/content";
// On the 540 x 960 screen of the runs (half the canvas's units).
constexpr float kSlack = 1;  // px
constexpr float kInset = 6;  // px a label keeps from its control's top and bottom

struct Language {
  const char* code;
  const char* name;
};
constexpr std::array<Language, 6> kLanguages{{{"en", "English"},
                                              {"ru", "Russian"},
                                              {"de", "German"},
                                              {"id", "Indonesian"},
                                              {"pt", "Portuguese"},
                                              {"es", "Spanish"}}};

// One dump of the walk: what the user sees, and the page or overlay in front.
struct State {
  std::string name;
  std::string front;
};

struct Box {
  float x0, y0, x1, y1;
};

Box ToBox(const json& r) {
  float x = r[0], y = r[1], w = r[2], h = r[3];
  return {x, y, x + w, y + h};
}

// The texts a user can see: active, not faded out, with something to draw.
bool Shown(const json& node) {
  return node.value("activeInHierarchy", false) && Fields(node, "Text") &&
         node.value("alpha", 0.0f) > 0 && !node.value("lines", json::array()).empty();
}

std::string Px(float value) {
  std::ostringstream out;
  out.precision(1);
  out << std::fixed << value;
  return out.str();
}

// How far `inner` reaches out of `outer` on each side, as "left 3.0 px, right 1.5 px"; empty
// when within the slack. `sides` false: left and right only.
std::string Overflow(const Box& inner, const Box& outer, bool upDown) {
  std::string out;
  auto side = [&out](const char* name, float by) {
    if (by <= kSlack) return;
    out += (out.empty() ? "" : ", ") + std::string(name) + " " + Px(by) + " px";
  };
  side("left", outer.x0 - inner.x0);
  side("right", inner.x1 - outer.x1);
  if (upDown) {
    side("bottom", outer.y0 - inner.y0);
    side("top", inner.y1 - outer.y1);
  }
  return out;
}

// The overlap of two boxes, as "W x H px"; empty when they meet by no more than the slack.
std::string Overlap(const Box& a, const Box& b) {
  float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
  float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  if (w <= kSlack || h <= kSlack) return "";
  return Px(w) + " x " + Px(h) + " px";
}

// Cuts a box to a clip; false when nothing of it is left.
bool Cut(Box& box, const json& node) {
  if (!node.contains("clip")) return true;
  Box clip = ToBox(node["clip"]);
  box = {std::max(box.x0, clip.x0), std::max(box.y0, clip.y0), std::min(box.x1, clip.x1),
         std::min(box.y1, clip.y1)};
  return box.x1 > box.x0 && box.y1 > box.y0;
}

bool Under(const std::string& path, const std::string& root) {
  return path == root || path.starts_with(root + "/");
}

bool IsControl(const json& node) {
  return Fields(node, "Button") || Fields(node, "Toggle") || Fields(node, "Dropdown");
}

// Every fault of one dump, each naming the object and the px; the language and the state are
// added by the caller.
std::vector<std::string> Faults(const json& dump, const std::string& frontRoot) {
  std::vector<std::string> faults;
  struct Placed {
    std::string path;
    Box rect;
  };
  std::vector<Placed> front;
  // Walks with the nearest control around each object.
  std::function<void(const json&, const json*)> visit = [&](const json& node, const json* control) {
    if (Shown(node)) {
      std::string path = node["path"];
      Box rect = ToBox(node["worldRect"]);
      int index = 0;
      for (auto& line : node["lines"]) {
        ++index;
        Box box = ToBox(line);
        std::string name = path + " line " + std::to_string(index);
        if (auto out = Overflow(box, rect, true); !out.empty())
          faults.push_back(name + " leaves its rectangle: " + out);
        if (node.contains("clip"))
          if (auto out = Overflow(box, ToBox(node["clip"]), false); !out.empty())
            faults.push_back(name + " leaves its clip: " + out);
        // A label that fills its button or row from edge to edge reads as spilling out of it.
        if (control) {
          Box around = ToBox((*control)["worldRect"]);
          float low = box.y0 - around.y0, high = around.y1 - box.y1;
          if (std::min(low, high) < kInset)
            faults.push_back(name + " comes within " + Px(std::min(low, high)) + " px of " +
                             (*control)["path"].get<std::string>() + "'s edge (at least " +
                             Px(kInset) + " px)");
        }
      }
      if (Under(path, frontRoot) && Cut(rect, node)) front.push_back({path, rect});
    }
    const json* inner = IsControl(node) ? &node : control;
    if (node.contains("children"))
      for (auto& child : node["children"]) visit(child, inner);
  };
  visit(dump, nullptr);
  for (size_t i = 0; i < front.size(); ++i)
    for (size_t j = i + 1; j < front.size(); ++j)
      if (auto both = Overlap(front[i].rect, front[j].rect); !both.empty())
        faults.push_back(front[i].path + " and " + front[j].path + " overlap by " + both);
  return faults;
}

// The walk, and beside it the state each of its dumps shows.
struct Tour {
  std::string script;
  std::vector<State> states;

  void Dump(const std::string& name, const std::string& front, const std::string& path) {
    script += "dump " + path + "\n";
    states.push_back({name, front});
  }
  void Page(const std::string& page) {
    script += "wait-for 10s " + page + " activeInHierarchy=true\nwait 1.2\n";
  }
};

// The add-ons' records, entries and pictures, in the catalogue file beside the scene.
const json& Catalogue() {
  static const json catalogue =
      json::parse(tessary_test::ReadFile(kSource + "/content/scenes/catalogue.json"));
  return catalogue;
}

// The card that stands for the record ("cosyCabin" -> Card-cosyCabin), in the catalogue's order.
std::vector<std::string> CardRecords() {
  std::vector<std::string> records;
  for (auto& entry : Catalogue()["objects"]["catalogue"]["fields"]["Entries"]) {
    std::string name = entry.get<std::string>().substr(1);
    records.push_back(name.substr(0, name.size() - std::string("Entry").size()));
  }
  return records;
}

Tour MakeTour(const std::string& stallUrl, const std::string& okUrl, const std::string& closedUrl) {
  Tour t;
  t.Page("/Canvas/Consent/AcceptButton");
  t.Dump("consent", "/Canvas/Consent", "/Canvas");
  t.script += "tap /Canvas/Consent/TextView/SettingsButton\nwait 1.2\n";
  t.Dump("consent settings", "/Canvas/Consent", "/Canvas");
  t.script += "back\nwait 1.2\ntap /Canvas/Consent/AcceptButton\n";
  t.Page("/Canvas/Loading");
  t.Dump("loading", "/Canvas/Loading", "/Canvas");
  t.Page("/Canvas/Loading/StartButton");
  t.Dump("loading done", "/Canvas/Loading", "/Canvas");
  t.script +=
      "tap /Canvas/Loading/StartButton\n"
      "wait-for 10s /Canvas/Loading activeInHierarchy=false\nwait 1.2\n";
  t.Dump("catalogue", "/Canvas/Catalogue", "/Canvas");
  const std::vector<std::string> records = CardRecords();
  for (size_t card = 0; card < records.size(); ++card) {
    std::string name = "Card-" + records[card];
    t.script += "call /Canvas/Catalogue/List/Content/" + name + " SetDataToAddonPageAndShow\n";
    t.Page("/Canvas/Addon");
    t.Dump(name + "'s page", "/Canvas/Addon", "/Canvas");
    t.script += "drag /Canvas/Addon/Scroll 0 2000\nwait 1.5\n";
    t.Dump(name + "'s page scrolled down", "/Canvas/Addon", "/Canvas");
    t.script += "tap /Canvas/Addon/Bottom/Versions\n";
    t.Page("/Canvas/VersionsBox/Panel");
    t.Dump(name + "'s versions", "/Canvas/VersionsBox", "/Canvas");
    t.script += "back\nwait 1.2\n";
    if (card == 3) {
      t.script += "call /Canvas/RewardDialog UI.UIStates.DialogueBox.Show\n";
      t.Page("/Canvas/RewardDialog/Panel");
      t.Dump("reward dialog", "/Canvas/RewardDialog", "/Canvas");
      t.script += "back\nwait 1.2\n";
    }
    t.script += "back\nwait 1.2\n";
  }
  // The open-mod page: a load that the server holds, a packaged add-on, a missing one.
  t.script +=
      "call /Canvas/OpenMod UI.UIStates.UISimplePage.Show\n"
      // These loads are not the page's add-on: nothing to check them against.
      "set /Canvas/Loader ModSize null\n"
      "set /Canvas/Loader ModSha256 null\n"
      "set /Canvas/Loader IsLoadFromServer true\n"
      "set /Canvas/Loader ServerPathToMod " +
      stallUrl +
      "\n"
      "set /Canvas/Loader ModName lantern-moths.mcaddon\n"
      "call /Canvas/Loader AddonLoad\n"
      // 150000 of 400000 bytes
      "wait-for 10s /Canvas/OpenMod/BarBack/Percent text=\"37 %\"\n"
      "wait 0.2\n";
  t.Dump("open-mod during a load", "/Canvas/OpenMod", "/Canvas");
  t.script +=
      "call /Canvas/Loader StopLoadingAddon\n"
      "set /Canvas/Loader IsLoadFromServer false\n"
      "set /Canvas/Loader ModName sky-islet.mcaddon\n"
      "call /Canvas/Loader AddonLoad\n";
  t.Page("/Canvas/OpenMod/OpenMod");
  t.Dump("open-mod ready", "/Canvas/OpenMod", "/Canvas");
  // Each device message through its own failure: the game missing (no game folder), a file
  // not in the data folder, a packaged add-on not in the assets, a server nobody answers at,
  // a folder where the file goes, a file no one may replace (immutable).
  auto message = [&t](const std::string& name, const std::string& commands) {
    t.script += commands + "wait-for 10s native_message\nwait 0.5\n";
    t.Dump("device message: " + name, "/MessageBox", "/MessageBox");
    t.script += "tap /MessageBox/Scrim/Panel/Ok\nwait 0.5\n";
  };
  message("not installed", "call /Canvas/Loader OpenAddon\n");
  message("deleted or moved",
          "set /Canvas/Loader ModName never-loaded.mcaddon\ncall /Canvas/Loader OpenAddon\n");
  message("unknown error",
          "set /Canvas/Loader ModName missing.mcaddon\ncall /Canvas/Loader AddonLoad\n");
  message("connection error",
          "set /Canvas/Loader IsLoadFromServer true\n"
          "set /Canvas/Loader ServerPathToMod " +
              closedUrl +
              "\n"
              "set /Canvas/Loader ModName gone.mcaddon\ncall /Canvas/Loader AddonLoad\n");
  message("no access", "set /Canvas/Loader ServerPathToMod " + okUrl +
                           "\nset /Canvas/Loader ModName denied.mcaddon\n"
                           "call /Canvas/Loader AddonLoad\n");
  t.Dump("open-mod failed", "/Canvas/OpenMod", "/Canvas");
  t.script += "back\nwait 1.2\nback\n";
  t.Page("/Canvas/ExitDialog/Panel");
  t.Dump("exit dialog", "/Canvas/ExitDialog", "/Canvas");
  t.script += "tap /Canvas/ExitDialog/Panel/No\nwait 1.2\ntap /Canvas/Catalogue/Header/Menu\n";
  t.script += "wait 1.2\n";
  t.Dump("menu", "/Canvas/SideMenu", "/Canvas");
  t.script += "tap /Canvas/SideMenu/Language\nwait 0.5\n";
  t.Dump("language list", "/Canvas/DropdownBlocker", "/Canvas");
  return t;
}

// A file that no one, root included, may replace or remove while this lives.
struct Immutable {
  explicit Immutable(std::string file) : path(std::move(file)) { Set(true); }
  ~Immutable() { Set(false); }
  void Set(bool on) {
    int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0) << path;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0) << path << ": " << std::strerror(errno);
    }
    ::close(fd);
  }
  std::string path;
};

struct NoListener {
  NoListener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
  }
  ~NoListener() { ::close(fd); }
  int fd = -1;
  int port = 0;
};

// Settings of an ad network that fills nothing, so that no ad stands between the states.
void WriteNoAds(const std::string& file) {
  tessary_test::WriteFile(file,
                          json{{"content", kSource + "/content/ads"},
                               {"admob", {{"startLatency", 0.3}, {"latency", 0.2}, {"fill", 0}}},
                               {"applovin", {{"startLatency", 0.3}, {"latency", 0.2}, {"fill", 0}}}}
                              .dump());
}

class AppTextFit : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<tessary_test::TempDir>();
    tessary_test::TempDir& dir = *dir_;
    tessary_test::HttpTestServer server;
    server.Route(
        "/stall.mcaddon",
        {.kind = tessary_test::HttpRoute::Kind::Stall, .size = 400000, .sendBytes = 150000});
    server.Route("/ok.mcaddon",
                 {.body = tessary_test::ReadFile(kBuilt + "/assets/sky-islet.mcaddon")});
    // A port that is bound but never listens refuses every connection.
    NoListener closed;
    WriteNoAds(dir.File("ads.json"));
    tour_ = MakeTour(server.Url("/stall.mcaddon"), server.Url("/ok.mcaddon"),
                     "http://127.0.0.1:" + std::to_string(closed.port) + "/gone.mcaddon");
    std::vector<std::unique_ptr<Immutable>> locked;
    std::vector<std::future<tessary_test::HostRun>> runs;
    for (const Language& language : kLanguages) {
      std::string folder = dir.File(language.code);
      std::filesystem::create_directories(folder + "/data");
      tessary_test::WriteFile(folder + "/data/denied.mcaddon", "kept");
      locked.push_back(std::make_unique<Immutable>(folder + "/data/denied.mcaddon"));
      runs.push_back(std::async(std::launch::async, [&dir, folder, code = language.code] {
        return tessary_test::RunHeadlessScript(
            kSource + "/content/scenes/app.json", tour_.script, folder,
            std::string("--device-language ") + code + " --assets-dir " + kBuilt +
                "/assets --game-dir " + dir.File("no-game") + " --open-with '' --ads " +
                dir.File("ads.json"));
      }));
    }
    for (auto& run : runs) runs_.push_back(run.get());
  }
  static void TearDownTestSuite() {
    runs_.clear();
    dir_.reset();
  }

  // The dumps of one language's run, after checking that it ran its whole walk.
  static std::vector<json> Dumps(size_t language) {
    const tessary_test::HostRun& run = runs_[language];
    const char* name = kLanguages[language].name;
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.stderrText;
    for (auto& error : run.Of("error")) ADD_FAILURE() << name << ": " << error.dump();
    std::vector<json> dumps;
    for (auto& d : run.Of("dump")) dumps.push_back(d["state"]);
    EXPECT_EQ(dumps.size(), tour_.states.size()) << name << ": the walk stopped early";
    dumps.resize(std::min(dumps.size(), tour_.states.size()));
    return dumps;
  }

  static void EveryTextFits();
  static void TheAddonsNameShowsInTheUsersLanguage();

  static std::unique_ptr<tessary_test::TempDir> dir_;
  static Tour tour_;
  static std::vector<tessary_test::HostRun> runs_;
};

std::unique_ptr<tessary_test::TempDir> AppTextFit::dir_;
Tour AppTextFit::tour_;
std::vector<tessary_test::HostRun> AppTextFit::runs_;

void AppTextFit::EveryTextFits() {
  for (size_t l = 0; l < kLanguages.size(); ++l) {
    const Language& language = kLanguages[l];
    auto dumps = Dumps(l);
    // Each fault once, with the first state it was seen in and how many more showed it.
    std::vector<std::pair<std::string, std::vector<std::string>>> faults;
    for (size_t i = 0; i < dumps.size(); ++i)
      for (auto& fault : Faults(dumps[i], tour_.states[i].front)) {
        auto seen = std::find_if(faults.begin(), faults.end(),
                                 [&](const auto& f) { return f.first == fault; });
        if (seen == faults.end())
          faults.push_back({fault, {tour_.states[i].name}});
        else
          seen->second.push_back(tour_.states[i].name);
      }
    for (auto& [fault, states] : faults)
      ADD_FAILURE() << language.name << ": " << fault << " (" << states.front()
                    << (states.size() > 1 ? " and " + std::to_string(states.size() - 1) + " more"
                                          : std::string())
                    << ")";
  }
}

const json& Scene() {
  static const json scene =
      json::parse(tessary_test::ReadFile(kSource + "/content/scenes/app.json"));
  return scene;
}

// The add-on's name in `language` from its catalogue entry ("cosyCabin" -> cosyCabinEntry).
std::string Title(const std::string& record, const std::string& language) {
  for (auto& e : Catalogue()["objects"][record + "Entry"]["fields"]["Title"])
    if (e["Language"] == language) return e["Item"];
  return "";
}

std::string TextAt(const json& dump, const std::string& path) {
  std::string text = "(missing)";
  Walk(dump, [&](const json& node) {
    if (node["path"] == path) text = node.value("text", "");
  });
  return text;
}

// The card, the addon page and the open-mod page name the add-on in the user's language: the
// card its own entry's, each page the one the loader held when the page started showing (the
// open-mod page opened after the fourth card's page, whatever the loader took next).
void AppTextFit::TheAddonsNameShowsInTheUsersLanguage() {
  const std::vector<std::string> records = CardRecords();  // by card
  ASSERT_EQ(records.size(), 4u);
  for (size_t l = 0; l < kLanguages.size(); ++l) {
    const std::string language = kLanguages[l].name;
    auto dumps = Dumps(l);
    for (size_t i = 0; i < dumps.size(); ++i) {
      const std::string& state = tour_.states[i].name;
      SCOPED_TRACE(language + ", " + state);
      if (state == "catalogue") {
        for (size_t card = 0; card < records.size(); ++card) {
          EXPECT_EQ(
              TextAt(dumps[i], "/Canvas/Catalogue/List/Content/Card-" + records[card] + "/Name"),
              Title(records[card], language));
        }
      }
      for (size_t card = 0; card < records.size(); ++card) {
        if (state == "Card-" + records[card] + "'s page") {
          EXPECT_EQ(TextAt(dumps[i], "/Canvas/Addon/Header/Title"), Title(records[card], language));
        }
      }
      if (state.starts_with("open-mod")) {
        EXPECT_EQ(TextAt(dumps[i], "/Canvas/OpenMod/Header/Title"), Title(records[3], language));
      }
    }
  }
}

// One run a language serves both checks (ctest runs each test in a process of its own).
TEST_F(AppTextFit, EveryTextFitsAndEachAddonIsNamedInEveryLanguage) {
  EveryTextFits();
  TheAddonsNameShowsInTheUsersLanguage();
}

// The sixth device message, "not enough space", needs a full disk: each language's data folder
// is a tiny tmpfs in a private mount namespace (the test is skipped where the machine cannot
// make one), and the served file does not fit in it.
TEST(AppTextFitFullDisk, TheFullDiskMessageFitsInEveryLanguage) {
  if (!tessary_test::InPrivateMountNamespace()) {
    tessary_test::RerunInPrivateMountNamespace();
    return;
  }
  tessary_test::TempDir dir;
  tessary_test::HttpTestServer server;
  server.Route("/big.mcaddon", {.size = 2000000});
  WriteNoAds(dir.File("ads.json"));
  const std::string script =
      "wait 0.5\n"
      "set /Canvas/Loader IsLoadFromServer true\n"
      "set /Canvas/Loader ServerPathToMod " +
      server.Url("/big.mcaddon") +
      "\n"
      "set /Canvas/Loader ModName big.mcaddon\n"
      "set /Canvas/Loader ModSize null\n"
      "set /Canvas/Loader ModSha256 null\n"
      "call /Canvas/Loader AddonLoad\n"
      "wait-for 20s native_message\n"
      "wait 0.5\n"
      "dump /MessageBox\n";
  std::vector<std::future<tessary_test::HostRun>> runs;
  for (const Language& language : kLanguages) {
    std::string folder = dir.File(language.code);
    std::filesystem::create_directories(folder + "/data");
    tessary_test::MountTmpfs(folder + "/data", "512k", false);
    runs.push_back(std::async(std::launch::async, [&, folder, code = language.code] {
      return tessary_test::RunHeadlessScript(kSource + "/content/scenes/app.json", script, folder,
                                             std::string("--device-language ") + code +
                                                 " --assets-dir " + kBuilt + "/assets --game-dir " +
                                                 dir.File("no-game") + " --open-with '' --ads " +
                                                 dir.File("ads.json"));
    }));
  }
  json messages;
  for (auto& root : Scene()["objects"])
    if (root["name"] == "Canvas")
      Walk(root, [&](const json& node) {
        if (auto* f = Fields(node, "AddonLoad.AddonLoader"))
          messages = (*f)["diskIsFullMessageBoxLocalizedStrings"];
      });
  for (size_t l = 0; l < kLanguages.size(); ++l) {
    const Language& language = kLanguages[l];
    tessary_test::HostRun run = runs[l].get();
    EXPECT_EQ(run.exitCode, 0) << language.name << ": " << run.stderrText;
    std::string expected;
    for (auto& m : messages)
      if (m["Language"] == language.name) expected = m["Item"];
    EXPECT_EQ(run.Texts("native_message", "text"), std::vector<std::string>{json(expected).dump()})
        << language.name;
    auto dumps = run.Of("dump");
    ASSERT_EQ(dumps.size(), 1u) << language.name;
    for (auto& fault : Faults(dumps[0]["state"], "/MessageBox"))
      ADD_FAILURE() << language.name << ": " << fault << " (device message: not enough space)";
  }
}

}  // namespace
