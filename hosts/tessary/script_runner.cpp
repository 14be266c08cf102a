#include "hosts/tessary/script_runner.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "platform/core/event_log.h"
#include "platform/core/members.h"
#include "platform/core/scene_dump.h"
#include "platform/core/unhandled_errors.h"
#include "platform/input/input_queue.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/time/time.h"
#include "platform/ui/rect_layout.h"

namespace {

struct Syntax {
  const char* name;
  size_t fixedWords;  // words after the command that are required
  bool takesRest;     // the remainder of the line is one more argument
  bool restRequired;
};

constexpr Syntax kCommands[] = {
    {"wait", 1, false, false},  {"frames", 1, false, false},     {"call", 2, true, false},
    {"set", 2, true, true},     {"dump", 1, false, false},       {"quit", 0, false, false},
    {"focus", 1, false, false}, {"tap", 1, false, false},        {"drag", 3, false, false},
    {"back", 0, false, false},  {"screenshot", 1, false, false}, {"ad", 3, false, false},
};

const Syntax* FindSyntax(const std::string& name) {
  for (auto& s : kCommands)
    if (name == s.name) return &s;
  return nullptr;
}

// "1.5s", "500ms", "2" (seconds).
bool ParseDuration(const std::string& text, double& seconds) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || value < 0) return false;
  std::string unit(end);
  if (unit.empty() || unit == "s")
    seconds = value;
  else if (unit == "ms")
    seconds = value / 1000.0;
  else
    return false;
  return true;
}

bool ParseNumber(const std::string& text, float& value) {
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

// Arguments are JSON when they parse as JSON, otherwise plain text.
platform::Json ParseValue(const std::string& text) {
  if (text.empty()) return platform::Json();
  try {
    return platform::Json::parse(text);
  } catch (const platform::Json::parse_error&) {
    return platform::Json(text);
  }
}

}  // namespace

std::vector<ScriptRunner::Command> ScriptRunner::Parse(const std::string& text,
                                                       const std::string& label) {
  std::vector<Command> commands;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    const Syntax* syntax = FindSyntax(word);
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(label + ":" + std::to_string(number) + ": " + why);
    };
    if (!syntax) fail("unknown command '" + word + "'");
    Command command{number, {word}, ""};
    for (size_t i = 0; i < syntax->fixedWords; ++i) {
      std::string arg;
      if (!(words >> arg))
        fail("'" + word + "' needs " + std::to_string(syntax->fixedWords) + " argument(s)");
      command.words.push_back(arg);
    }
    std::string rest;
    std::getline(words, rest);
    auto first = rest.find_first_not_of(" \t");
    rest = first == std::string::npos ? "" : rest.substr(first);
    auto last = rest.find_last_not_of(" \t");
    if (last != std::string::npos) rest.resize(last + 1);
    if (!rest.empty() && !syntax->takesRest) fail("too many arguments for '" + word + "'");
    if (rest.empty() && syntax->restRequired) fail("'" + word + "' needs a value");
    command.rest = rest;
    if (word == "wait") {
      double seconds = 0;
      if (!ParseDuration(command.words[1], seconds)) fail("a duration such as 1.5s or 200ms");
    } else if (word == "frames") {
      char* end = nullptr;
      long n = std::strtol(command.words[1].c_str(), &end, 10);
      if (*end != '\0' || n < 0) fail("a number of frames");
    } else if (word == "focus" && command.words[1] != "on" && command.words[1] != "off") {
      fail("focus on or focus off");
    } else if (word == "drag") {
      float ignored = 0;
      if (!ParseNumber(command.words[2], ignored) || !ParseNumber(command.words[3], ignored))
        fail("drag PATH DX DY, with DX and DY in pixels");
    }
    commands.push_back(std::move(command));
  }
  return commands;
}

ScriptRunner::ScriptRunner(platform::Runtime& runtime, std::vector<Command> commands,
                           std::string label)
    : _runtime(runtime), _commands(std::move(commands)), _label(std::move(label)) {}

void ScriptRunner::OnFrame() {
  if (_finished) return;
  if (!_pendingInput.empty()) {
    auto feed = std::move(_pendingInput.front());
    _pendingInput.pop_front();
    feed();
    return;
  }
  if (_framesLeft > 0) {
    if (--_framesLeft > 0) return;
  }
  if (_waitUntil >= 0) {
    if (platform::Time::RealtimeSinceStartup() + 1e-9 < _waitUntil) return;
    _waitUntil = -1;
  }
  while (_next < _commands.size()) {
    const Command& command = _commands[_next++];
    if (!Run(command)) return;
    if (_finished) return;
  }
  _finished = true;
}

bool ScriptRunner::Run(const Command& c) {
  const std::string& word = c.words[0];
  auto where = _label + ":" + std::to_string(c.line);
  auto fail = [&](const std::string& why) {
    platform::EventLog::Instance().Write(
        "error", {{"type", "ScriptError"}, {"message", where + ": " + why}});
  };
  if (word == "quit") {
    _finished = true;
    _quit = true;
    return true;
  }
  if (word == "wait") {
    double seconds = 0;
    ParseDuration(c.words[1], seconds);
    _waitUntil = platform::Time::RealtimeSinceStartup() + seconds;
    return false;
  }
  if (word == "frames") {
    _framesLeft = std::strtol(c.words[1].c_str(), nullptr, 10);
    return _framesLeft == 0;
  }
  if (word == "focus") {
    _runtime.SetFocus(c.words[1] == "on");
    return true;
  }
  if (word == "ad") {
    if (!_adCommand) {
      fail("no simulated ad network in this run");
      return true;
    }
    try {
      _adCommand(c.words[1], c.words[2], c.words[3]);
    } catch (const std::exception& e) {
      fail(e.what());
    }
    return true;
  }
  if (word == "back") {
    platform::InputQueue::BackKey();
    return false;
  }
  if (word == "screenshot") {
    auto* renderer = platform::Renderer::Current();
    if (!renderer) {
      fail("no renderer to take a screenshot from");
      return true;
    }
    renderer->RequestScreenshot(c.words[1]);
    return false;
  }
  auto* object = _runtime.GetScene().Find(c.words[1]);
  if (!object) {
    fail("no object at " + c.words[1]);
    return true;
  }
  if (word == "tap" || word == "drag") {
    if (!object->ActiveInHierarchy()) {
      fail(c.words[1] + " is not active");
      return true;
    }
    platform::Vector2 from = platform::RectTransforms::WorldRect(*object).Center();
    platform::InputQueue::PointerDown(from);
    if (word == "tap") {
      _pendingInput.push_back([from] { platform::InputQueue::PointerUp(from); });
      return false;
    }
    float dx = 0, dy = 0;
    ParseNumber(c.words[2], dx);
    ParseNumber(c.words[3], dy);
    for (int i = 1; i <= kDragSteps; ++i) {
      float k = static_cast<float>(i) / kDragSteps;
      platform::Vector2 at{from.x + dx * k, from.y + dy * k};
      _pendingInput.push_back([at] { platform::InputQueue::PointerMove(at); });
    }
    platform::Vector2 to{from.x + dx, from.y + dy};
    _pendingInput.push_back([to] { platform::InputQueue::PointerUp(to); });
    return false;
  }
  if (word == "dump") {
    platform::EventLog::Instance().Write(
        "dump", {{"path", c.words[1]}, {"state", platform::SceneDump::Subtree(*object)}});
    return true;
  }
  platform::ReadContext ctx(where, &_runtime.GetScene());
  try {
    if (word == "set") {
      for (auto& component : object->Components()) {
        if (platform::SetMember(*component, c.words[2], ParseValue(c.rest), ctx)) return true;
      }
      fail("no component on " + c.words[1] + " declares '" + c.words[2] + "'");
      return true;
    }
    if (word == "call") {
      for (auto& component : object->Components()) {
        if (auto bound = platform::BindMethod(*component, c.words[2], ParseValue(c.rest), ctx)) {
          bound(platform::Json());
          return true;
        }
      }
      fail("no component on " + c.words[1] + " declares a method '" + c.words[2] + "'");
    }
  } catch (const platform::SceneError& e) {
    fail(e.what());
  } catch (...) {
    platform::UnhandledErrors::Report(std::current_exception(), where + " " + word);
  }
  return true;
}
