// filestore/buffer_area.cpp
//
// The work area of the file store and its checked word access.
#include "filestore/buffer_area.hpp"

#include <string>

#include "platform/stop/program_stop.hpp"

namespace {
BufferArea g_area;
}

BufferArea& buffer_area() { return g_area; }

void reset_buffer_area(std::int64_t lengt) {
    g_area = BufferArea{};
    g_area.lengt = lengt > 0 ? lengt : 0;
    g_area.main.assign(static_cast<std::size_t>(g_area.lengt + 1), 0);
}

namespace filestore {

bool word_index_valid(std::int64_t i) {
    if (i >= 1 && i <= g_area.lengt) return true;
    const std::int64_t j = i - g_area.lengt - 1;
    return j >= 0 && j < static_cast<std::int64_t>(g_area.ext.size());
}

[[noreturn]] static void bad_index(std::int64_t i) {
    platform::stop_program(1, "file store work-area index out of range: " + std::to_string(i));
}

std::int64_t& word(std::int64_t i) {
    if (i >= 1 && i <= g_area.lengt) return g_area.main[static_cast<std::size_t>(i)];
    const std::int64_t j = i - g_area.lengt - 1;
    if (j >= 0 && j < static_cast<std::int64_t>(g_area.ext.size()))
        return g_area.ext[static_cast<std::size_t>(j)];
    bad_index(i);
}

std::int64_t* words(std::int64_t i, std::int64_t n) {
    if (n <= 0) return nullptr;
    if (i >= 1 && i + n - 1 <= g_area.lengt) return g_area.main.data() + i;
    const std::int64_t j = i - g_area.lengt - 1;
    if (j >= 0 && j + n <= static_cast<std::int64_t>(g_area.ext.size()))
        return g_area.ext.data() + j;
    bad_index(i);
}

}  // namespace filestore
