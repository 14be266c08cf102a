#pragma once
// The store's in-app review service: request a review flow, then launch it with the request's
// result. Each is an asynchronous operation, polled once a frame. The desktop stand-in follows
// `--review` and `--review-latency` and writes `review` events; see docs/device.md.
#include <memory>
#include <string>

namespace platform {

class ReviewService {
 public:
  class Operation {
   public:
    Operation(std::string what, bool success, double doneAt);
    bool IsDone() const;
    bool IsSuccessful() const { return IsDone() && _success; }
    // What the launch needs; meaningful once a request is done and successful.
    const std::string& Result() const { return _what; }

   private:
    std::string _what;
    bool _success;
    double _doneAt;
  };

  static std::shared_ptr<Operation> RequestReviewFlow();
  // Throws InvalidOperationError when `request` is not a done, successful request.
  static std::shared_ptr<Operation> LaunchReviewFlow(const Operation& request);
};

}  // namespace platform
