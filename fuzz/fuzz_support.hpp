// fuzz/fuzz_support.hpp
//
// What every harness shares: a scratch folder of this process for the files an input
// is fed through (emptied before each input), writing the input there, and standard
// output sent to /dev/null once (the program's own lines would only slow the run;
// libFuzzer and the sanitizers report on standard error, which stays).
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

// The folder is made on first use and removed when the run ends in order. Inputs are
// named by absolute paths (a harness may change its working directory to it). It lies
// in memory (/dev/shm) where the system has such a folder: a harness writes and
// removes files for every input.
inline const std::filesystem::path& scratch() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::error_code ec;
            std::filesystem::path base = "/dev/shm";
            if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
                base = std::filesystem::temp_directory_path(ec);
            if (ec) base = "/tmp";
            path = base / ("tarvik_fuzz_" + std::to_string(::getpid()));
            std::filesystem::create_directories(path, ec);
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Empties the scratch folder.
inline void clear_scratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// Writes the bytes to a file of the scratch folder and answers its path.
inline std::filesystem::path write_input(std::string_view name, const std::uint8_t* data, std::size_t size) {
    std::filesystem::path p = scratch() / std::string(name);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return p;
}

// Sends standard output to /dev/null for the rest of the run.
inline void quiet_standard_output() {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, 1);
        ::close(null);
    }
}

// The bytes as text.
inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
