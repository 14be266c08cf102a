#pragma once
// What `wait-for` waits for, from the words after its timeout:
//   EVENT [NAME=VALUE]...      an event-log record of that event whose fields have those values
//   PATH NAME=VALUE...         an object whose state has those values: NAME is a key of its `dump`
//                              entry (active, activeInHierarchy, text, alpha, fill, ...), else a
//                              declared field of one of its components
// NAME~=TEXT instead matches a text value that contains TEXT, NAME!=VALUE a value that is present
// and differs. A VALUE is JSON when it parses as JSON (true, 200, [1,2]), else text; a text value
// also matches the VALUE as written.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class WaitCondition {
 public:
  enum class Kind { Event, State };
  struct Field {
    enum class Test { Equals, Contains, Differs };  // =, ~=, !=
    std::string name;
    std::string value;
    Test test = Test::Equals;
  };

  // Nothing, with `error` set, when the words do not make a condition.
  static std::optional<WaitCondition> Parse(const std::vector<std::string>& words,
                                            std::string& error);

  Kind GetKind() const { return _kind; }
  // The event name or the object's path.
  const std::string& Subject() const { return _subject; }

  bool MatchesRecord(const nlohmann::json& record) const;
  // `entry` is the object's dump; on a mismatch `why` says which value differs, and how.
  bool MatchesState(const nlohmann::json& entry, std::string& why) const;
  // The condition as the script wrote it.
  std::string Text() const;

 private:
  Kind _kind = Kind::Event;
  std::string _subject;
  std::vector<Field> _fields;
};
