// platform/recio/io_status.cpp
//
// Status numbers for operating-system errors of the record I/O layer.
#include "platform/recio/io_status.hpp"

#include <cerrno>

namespace platform {

// Turns an errno value into a status of the record I/O layer with a plain switch in which related
// causes share one number; ENOTDIR, for example, becomes kIoFileName. A value without a case, 0
// included, gives the caller's fallback.
std::int32_t io_status_from_errno(int error_number, std::int32_t fallback) {
    switch (error_number) {
        case ENOENT: return kIoFileNotFound;
        case EEXIST: return kIoFileExists;
        case EACCES:
        case EPERM: return kIoAccessDenied;
        case EMFILE:
        case ENFILE: return kIoTooManyFiles;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return kIoNoSpace;
        case EROFS:
        case ETXTBSY: return kIoReadOnlyFile;
        case ENAMETOOLONG:
        case ENOTDIR:
        case EISDIR: return kIoFileName;
        case ENOMEM: return kIoNoMemory;
        default: return fallback;
    }
}

}  // namespace platform
