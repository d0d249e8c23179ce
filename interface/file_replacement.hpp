// interface/file_replacement.hpp
//
// Replacing a file only once its new contents are complete. A writer that makes a
// file from scratch (a conversion into a direct-access file, a generated model)
// writes to a temporary name in the target's own folder and renames that over the
// target when it has succeeded, so that a failure part-way leaves the old file as
// it was and no partial file under the target's name. The rename within one folder
// replaces the target in one step. The temporary name is the target's with
// ".partial" added; a file left under it by a run that was killed is replaced.
#pragma once
#include <string>

namespace interface {

class FileReplacement {
public:
    // Names the temporary file for target (removing a stale file of that name).
    explicit FileReplacement(std::string target);
    // Removes the temporary file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The name to write to.
    const std::string& temporary() const { return temporary_; }
    const std::string& target() const { return target_; }
    // Renames the temporary file over the target: 0, or the system's error number
    // (the temporary file is then removed and the target left as it was).
    int commit();

private:
    std::string target_;
    std::string temporary_;
    bool committed_ = false;
};

}  // namespace interface
