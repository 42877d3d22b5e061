/*
 * Maps host errno values to the panel's error codes and formats a Status as text for logs.
 */
#include "platform/status.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace platform {

std::string Status::ToString() const {
  if (ok()) return "ok";
  return message_ + " (error " + std::to_string(code_) + ")";
}

std::ostream& operator<<(std::ostream& out, const Status& status) {
  return out << status.ToString();
}

// Several errno values share one code (EACCES and EROFS both give 5), so only the host text added
// by ErrnoStatus still tells them apart.
std::uint32_t ErrorCodeFromErrno(int err) {
  switch (err) {
    // A caller asking for an error code is reporting a failure, so 0 must not become success.
    case 0:
      return kErrorGeneral;
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return kErrorAccessDenied;
    case ENOMEM:
      return kErrorNotEnoughMemory;
    // The same value as EAGAIN on Linux, so a separate EAGAIN case would not compile.
    case EWOULDBLOCK:
      return kErrorSharingViolation;
    case EBUSY:
      return kErrorBusy;
    case EEXIST:
      return kErrorFileExists;
    case EINVAL:
      return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrorDiskFull;
    case ELOOP:
    case ENAMETOOLONG:
      return kErrorInvalidName;
    case ENOTEMPTY:
      return kErrorDirNotEmpty;
    case EIO:
      return kErrorIoDevice;
    case ETIMEDOUT:
      return kErrorTimeout;
    default:
      return kErrorGeneral;
  }
}

Status ErrnoStatus(int err, std::string_view what) {
  return Status(ErrorCodeFromErrno(err), std::string(what) + ": " + std::strerror(err));
}

}  // namespace platform
