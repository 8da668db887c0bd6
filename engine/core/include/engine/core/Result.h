// Status and Result<T>: recoverable failures carry a message instead of throwing.
#pragma once
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace eng {

// Returns failures to the caller as values: Status holds just the outcome and its message, while
// Result holds either a value or the failed Status that explains its absence.
class Status {
 public:
  Status() = default;
  static Status ok() { return {}; }
  static Status fail(std::string message) {
    Status s;
    s.error_ = std::move(message);
    // The flag decides the outcome, not the text, so a failure with an empty message still counts.
    s.failed_ = true;
    return s;
  }
  bool isOk() const { return !failed_; }
  explicit operator bool() const { return !failed_; }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
  bool failed_ = false;
};

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
  // Lets a function pass a failed Status straight on; an ok one would leave neither value nor
  // error.
  Result(Status failure) : status_(std::move(failure)) { assert(!status_.isOk()); }  // NOLINT
  static Result fail(std::string message) { return Result(Status::fail(std::move(message))); }

  bool isOk() const { return value_.has_value(); }
  explicit operator bool() const { return isOk(); }
  const std::string& error() const { return status_.error(); }
  const Status& status() const { return status_; }
  // Test isOk() first: with NDEBUG the assert is gone, and reading an empty optional is undefined.
  T& value() { assert(isOk()); return *value_; }
  const T& value() const { assert(isOk()); return *value_; }
  T* operator->() { return &value(); }
  T& operator*() { return value(); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace eng
