/*
 * Both levels go through one function, which prints unless quiet and then hands the same level and
 * text to the event log.
 */
#include "platform/core/log.h"

#include <atomic>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/core/event_log.h"

namespace platform {

namespace {
// Atomic, so one thread can switch it while others log.
std::atomic<bool> g_quiet{false};

void Write(const char* level, const std::string& text) {
  if (!g_quiet) std::cerr << "[" << level << "] " << text << std::endl;
  EventLog::Instance().Write("log", {{"level", level}, {"text", text}});
}
}  // namespace

void Log::Info(const std::string& text) {
  Write("info", text);
}
void Log::Error(const std::string& text) {
  Write("error", text);
}
void Log::SetQuiet(bool quiet) {
  g_quiet = quiet;
}

}  // namespace platform
