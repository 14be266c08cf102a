/*
 * Turns script text into a list of commands, stopping at the first line that is wrong. Each line
 * goes through the same steps: its comment is cut off, the first word picks a row of the command
 * table, and that row says how many words must follow and whether the remainder of the line is
 * kept. A check per command then turns words into numbers or a condition. The argument checks hand
 * a problem back as text, and the parse loop adds the label and line number when it throws.
 */
#include "hosts/tessary/script_parser.h"

#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "hosts/tessary/script_numbers.h"
#include "platform/files/file_ops.h"

namespace {

using Kind = ScriptCommand::Kind;

struct Syntax {
  const char* name;
  Kind kind;
  size_t fixedWords;  // words after the command that are required
  bool takesRest;     // the remainder of the line is one more argument
  bool restRequired;
};

// A new command needs a row here, and a case in CheckArguments if its words carry numbers or a
// condition. `call` takes two words and may keep a rest, while `set` fails without one.
constexpr Syntax kCommands[] = {
    {"wait", Kind::Wait, 1, false, false},       {"frames", Kind::Frames, 1, false, false},
    {"wait-for", Kind::WaitFor, 1, true, false}, {"call", Kind::Call, 2, true, false},
    {"set", Kind::Set, 2, true, true},           {"dump", Kind::Dump, 1, false, false},
    {"quit", Kind::Quit, 0, false, false},       {"focus", Kind::Focus, 1, false, false},
    {"tap", Kind::Tap, 1, false, false},         {"drag", Kind::Drag, 3, false, false},
    {"back", Kind::Back, 0, false, false},       {"screenshot", Kind::Screenshot, 1, false, false},
    {"ad", Kind::Ad, 3, false, false},           {"reload", Kind::Reload, 0, false, false},
};

const Syntax* FindSyntax(const std::string& name) {
  for (auto& s : kCommands)
    if (name == s.name) return &s;
  return nullptr;
}

// Blanks inside the text stay. Text of nothing but blanks becomes empty, which Parse takes as no
// rest at all.
std::string Trimmed(const std::string& text) {
  auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Blank-separated words, where a double-quoted part (JSON string escapes) may hold blanks.
bool SplitWords(const std::string& text, std::vector<std::string>& words) {
  std::string word;
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      // Testing `any` keeps a run of several blanks from producing empty words.
      if (any) words.push_back(word);
      word.clear();
      any = false;
      continue;
    }
    any = true;
    // Quotes and backslashes stay in the word, so text="a b" comes out as one word, still encoded.
    word += c;
    // The character after a backslash is copied unseen, so an escaped quote does not close the
    // quoted part.
    if (quoted && c == '\\' && i + 1 < text.size()) {
      word += text[++i];
    } else if (c == '"') {
      quoted = !quoted;
    }
  }
  if (any) words.push_back(word);
  return !quoted;
}

// A word that opens with a double quote is a JSON string, so a path may hold blanks (a copy's
// "Name (1)"); it decodes in place. Returns what is wrong, or "".
std::string Unquoted(std::string& word) {
  if (!word.starts_with('"')) return "";
  // Text after the closing quote makes the parse fail, so "a"b is refused and not cut down to a. A
  // failed parse gives a discarded value, which is not a string either.
  auto decoded = nlohmann::json::parse(word, nullptr, /*allow_exceptions=*/false);
  if (!decoded.is_string()) return "'" + word + "' is not one quoted text";
  word = decoded.get<std::string>();
  return "";
}

// The next word of `line` from `pos`, a quoted one whole with its blanks; false at the end.
bool NextWord(const std::string& line, size_t& pos, std::string& word) {
  pos = line.find_first_not_of(" \t", pos);
  if (pos == std::string::npos) {
    pos = line.size();
    return false;
  }
  // The quote rules are those of SplitWords and must stay the same. An open quote takes the rest
  // of the line into the word.
  size_t end = pos;
  bool quoted = false;
  for (; end < line.size(); ++end) {
    char c = line[end];
    if (!quoted && (c == ' ' || c == '\t')) break;
    if (quoted && c == '\\' && end + 1 < line.size()) {
      ++end;
    } else if (c == '"') {
      quoted = !quoted;
    }
  }
  word = line.substr(pos, end - pos);
  // Left on the blank after the word, so that Parse can take the remainder of the line from here.
  pos = end;
  return true;
}

// Reads the arguments that need more than a word count; returns what is wrong, or "".
std::string CheckArguments(ScriptCommand& command) {
  // The indexes below are in range because Parse has already read the `fixedWords` of this
  // command.
  const auto& w = command.words;
  switch (command.kind) {
    case Kind::Wait:
      if (auto seconds = ScriptNumbers::Duration(w[1])) {
        command.seconds = *seconds;
        return "";
      }
      return "wait needs a duration such as 1.5s or 200ms, at most 86400s";
    case Kind::Frames:
      if (auto frames = ScriptNumbers::Frames(w[1])) {
        command.frames = *frames;
        return "";
      }
      return "frames needs a whole number of frames, at most 100000000";
    case Kind::WaitFor: {
      auto seconds = ScriptNumbers::Duration(w[1]);
      if (!seconds) return "wait-for needs a timeout such as 10s or 500ms, at most 86400s";
      command.seconds = *seconds;
      std::vector<std::string> words;
      if (!SplitWords(command.rest, words)) return "a quoted value has no closing quote";
      // Only the subject is decoded here; later words go on as written, and an empty rest reaches
      // WaitCondition::Parse as an empty list.
      if (!words.empty())
        if (auto why = Unquoted(words[0]); !why.empty()) return why;
      std::string error;
      auto condition = WaitCondition::Parse(words, error);
      if (!condition) return error;
      command.condition = std::move(*condition);
      return "";
    }
    case Kind::Focus:
      return w[1] == "on" || w[1] == "off" ? "" : "focus on or focus off";
    case Kind::Drag: {
      auto dx = ScriptNumbers::Pixels(w[2]), dy = ScriptNumbers::Pixels(w[3]);
      if (!dx || !dy) return "drag PATH DX DY, with DX and DY in pixels";
      command.dx = *dx;
      command.dy = *dy;
      return "";
    }
    default:
      return "";
  }
}

}  // namespace

std::vector<ScriptCommand> ScriptParser::Parse(const std::string& text, const std::string& label) {
  std::vector<ScriptCommand> commands;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(label + ":" + std::to_string(number) + ": " + why);
    };
    // getline leaves the carriage return of a CRLF line, which would otherwise stick to the last
    // word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    size_t pos = 0;
    std::string word;
    // Blank lines and pure comments give no command but have been counted, so the numbers in
    // messages match the file.
    if (!NextWord(line, pos, word)) continue;
    const Syntax* syntax = FindSyntax(word);
    // `fail` throws, so `syntax` is not null from here on.
    if (!syntax) fail("unknown command '" + word + "'");
    ScriptCommand command;
    command.kind = syntax->kind;
    command.line = number;
    command.words.push_back(word);
    for (size_t i = 0; i < syntax->fixedWords; ++i) {
      std::string arg;
      if (!NextWord(line, pos, arg))
        fail("'" + word + "' needs " + std::to_string(syntax->fixedWords) + " argument(s)");
      if (auto why = Unquoted(arg); !why.empty()) fail(why);
      command.words.push_back(arg);
    }
    // Kept with its quotes, since whoever reads the rest parses JSON itself.
    command.rest = Trimmed(line.substr(pos));
    if (!command.rest.empty() && !syntax->takesRest) fail("too many arguments for '" + word + "'");
    if (command.rest.empty() && syntax->restRequired) fail("'" + word + "' needs a value");
    if (auto why = CheckArguments(command); !why.empty()) fail(why);
    commands.push_back(std::move(command));
  }
  return commands;
}

// The path doubles as the label, so messages name the file.
std::vector<ScriptCommand> ScriptParser::ParseFile(const std::string& path) {
  return Parse(platform::FileOps::ReadAllText(path, kMaxFileBytes), path);
}
