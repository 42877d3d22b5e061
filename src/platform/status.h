// How the platform layer says that something failed.
//
// An operation that can fail returns a Status (nothing else to give back) or
// a Result<T> (a value, or the Status of why there is none). A failed Status
// carries the system error code that the panel's message boxes show (2 for a
// missing file, 112 for a full disk, 1392 for a damaged file, ...) and a
// short message naming what failed, for a log line. Nothing in the layer
// keeps a "last error" aside, sets errno for its caller or fills an
// out-parameter. Plain questions whose "no" is not a failure (does this file
// exist, which property has this id) keep bool, optional or a pointer.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// System error codes, numbered as the panel's operating system numbers them.
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorPathNotFound = 3;  // a folder on the way is missing
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorNotEnoughMemory = 8;
inline constexpr std::uint32_t kErrorInvalidData = 13;
inline constexpr std::uint32_t kErrorGeneral = 31;  // anything without a better code
inline constexpr std::uint32_t kErrorSharingViolation = 32;
inline constexpr std::uint32_t kErrorFileExists = 80;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorDiskFull = 112;
inline constexpr std::uint32_t kErrorInvalidName = 123;
inline constexpr std::uint32_t kErrorDirNotEmpty = 145;
inline constexpr std::uint32_t kErrorBusy = 170;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::uint32_t kErrorNoMoreItems = 259;
inline constexpr std::uint32_t kErrorIoDevice = 1117;
inline constexpr std::uint32_t kErrorFileCorrupt = 1392;
inline constexpr std::uint32_t kErrorTimeout = 1460;

class [[nodiscard]] Status {
 public:
  // Success.
  Status() = default;
  // A failure; code 0 is taken as kErrorGeneral, so a Status made from a
  // code never claims success by accident.
  Status(std::uint32_t code, std::string message)
      : code_(code == 0 ? kErrorGeneral : code), message_(std::move(message)) {}

  bool ok() const { return code_ == 0; }
  explicit operator bool() const { return ok(); }
  std::uint32_t code() const { return code_; }
  const std::string& message() const { return message_; }

  // "message (error 2)" for a log line; "ok" on success.
  std::string ToString() const;

  friend bool operator==(const Status&, const Status&) = default;

 private:
  std::uint32_t code_ = 0;
  std::string message_;
};

std::ostream& operator<<(std::ostream& out, const Status& status);

// The system error code for a host errno value.
std::uint32_t ErrorCodeFromErrno(int err);
// A failure for errno `err`: "what: <the host's text>".
Status ErrnoStatus(int err, std::string_view what);

// A value, or the Status of why there is none.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Status status) : status_(std::move(status)) {
    if (status_.ok()) status_ = Status(kErrorGeneral, "no value");
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // The failure; a success Status when there is a value.
  const Status& status() const { return status_; }
  std::uint32_t code() const { return status_.code(); }

  // The value; only when ok().
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  T value_or(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
  T value_or(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace platform
