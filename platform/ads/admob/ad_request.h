#pragma once
// An AdMob ad request: string extras such as "npa" = "1" (non-personalized ads only). Built with
// AdRequest::Builder().AddExtra("npa", "1").Build(); a request is a value and may be reused.
#include <map>
#include <string>

namespace platform::ads::admob {

class AdRequest {
 public:
  using Extras = std::map<std::string, std::string>;

  class Builder {
   public:
    // A later extra of the same key replaces the earlier one.
    Builder& AddExtra(const std::string& key, const std::string& value);
    AdRequest Build() const;

   private:
    Extras _extras;
  };

  AdRequest() = default;
  const Extras& GetExtras() const { return _extras; }

 private:
  explicit AdRequest(Extras extras) : _extras(std::move(extras)) {}
  Extras _extras;
};

}  // namespace platform::ads::admob
