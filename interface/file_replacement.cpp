// interface/file_replacement.cpp
//
// The temporary name of a file being replaced and its rename over the target.
#include "interface/file_replacement.hpp"

#include <atomic>

#include "platform/sys/system.hpp"

namespace interface {

FileReplacement::FileReplacement(std::string target) : target_(std::move(target)) {
    // The target's name with the process and a running number: unique among the
    // writers of this run and of other runs, and in the target's folder.
    static std::atomic<unsigned> counter{0};
    temporary_ = target_ + ".partial-" + std::to_string(platform::process_id()) + "-" + std::to_string(++counter);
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
