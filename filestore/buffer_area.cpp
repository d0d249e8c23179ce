// filestore/buffer_area.cpp
//
// The work area of the file store and its checked word access.
#include "filestore/buffer_area.hpp"

#include <string>

#include "platform/stop/program_stop.hpp"


// Sets up and checks the index space the whole store shares: index i up to lengt is main[i], and
// index lengt + 1 + j is ext[j]. The reset must come first, since it drops the old contents, takes
// a negative length as 0 and allocates one word more so that index lengt exists.
void reset_buffer_area(std::int64_t lengt) {
    buffer_area() = BufferArea{};
    buffer_area().lengt = lengt > 0 ? lengt : 0;
    buffer_area().main.assign(static_cast<std::size_t>(buffer_area().lengt + 1), 0);
}

namespace filestore {

bool word_index_valid(std::int64_t i) {
    if (i >= 1 && i <= buffer_area().lengt) return true;
    // With lengt 100, index 101 gives j = 0, the first word of ext.
    const std::int64_t j = i - buffer_area().lengt - 1;
    return j >= 0 && j < static_cast<std::int64_t>(buffer_area().ext.size());
}

[[noreturn]] static void bad_index(std::int64_t i) {
    platform::stop_program(1, "file store work-area index out of range: " + std::to_string(i));
}

std::int64_t& word_outside_main(std::int64_t i) {
    const std::int64_t j = i - buffer_area().lengt - 1;
    if (j >= 0 && j < static_cast<std::int64_t>(buffer_area().ext.size()))
        return buffer_area().ext[static_cast<std::size_t>(j)];
    bad_index(i);
}

std::int64_t* words(std::int64_t i, std::int64_t n) {
    if (n <= 0) return nullptr;
    // A run that starts in main but ends past lengt fails here and below, because the two blocks
    // are not adjacent in memory.
    if (i >= 1 && i + n - 1 <= buffer_area().lengt) return buffer_area().main.data() + i;
    const std::int64_t j = i - buffer_area().lengt - 1;
    if (j >= 0 && j + n <= static_cast<std::int64_t>(buffer_area().ext.size()))
        return buffer_area().ext.data() + j;
    bad_index(i);
}

}  // namespace filestore
