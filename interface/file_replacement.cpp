// interface/file_replacement.cpp
//
// The temporary name of a file being replaced and its rename over the target.
#include "interface/file_replacement.hpp"

#include "platform/sys/system.hpp"

namespace interface {

FileReplacement::FileReplacement(std::string target) : target_(std::move(target)) {
    // The target's name and ".partial", in the target's folder. The name is the same
    // on every run: a direct-access file keeps the name it was made under, and the
    // same input must give the same bytes.
    temporary_ = target_ + ".partial";
    platform::remove_file(temporary_);
}

FileReplacement::~FileReplacement() {
    if (!committed_) platform::remove_file(temporary_);
}

int FileReplacement::commit() {
    const int error = platform::rename_file(temporary_, target_);
    if (error != 0) {
        platform::remove_file(temporary_);
        return error;
    }
    committed_ = true;
    return 0;
}

}  // namespace interface
