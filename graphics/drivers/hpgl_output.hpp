// graphics/drivers/hpgl_output.hpp
//
// Driver data shared by the two HP-GL drivers (HP-GL/2 and the pen plotter): the output
// buffer that collects characters one per word and hands it to ZGWRIT whenever it
// reaches its limit after a complete item, and the number formats of HP-GL:
//   integers: a "-" for a negative value and the decimal digits without leading zeros;
//   reals (the thousandths form, in single precision): a "-" below zero; v = |x| +
//   0.0005; the digits of trunc(v) only when it is above 0; "."; of the thousandths f
//   the first digit always, the second when f mod 100 is not 0, the third when f mod 10
//   is not 0 (1.0 "1.0", 0.2 ".2", 0.36 ".36", 12.3456 "12.346", 0 ".0", -2.5 "-2.5").
// No number loses digits: each driver clamps its values to the range its device takes
// before they reach these writers.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace graphics {

class HpglOutput {
public:
    // Starts afresh on the handle: anything unwritten is dropped.
    void reset(std::int32_t handle, std::int32_t limit);
    // Appends characters: codes below 128 through the package's charCode table, others
    // (and every code of put_raw) as they are.
    void put(std::int32_t code);
    void put_raw(std::int32_t code);
    void text(std::string_view text);
    void integer(std::int64_t value);
    void real(float value);
    // Writes the buffer now when it holds characters.
    void flush();
    std::int32_t count() const { return static_cast<std::int32_t>(chars_.size()); }
    std::int32_t limit() const { return limit_; }
    std::int32_t handle() const { return handle_; }

private:
    void append(std::int32_t code) { chars_.push_back(code); }
    void check_limit();

    std::vector<std::int32_t> chars_;
    std::int32_t limit_ = 228;
    std::int32_t handle_ = 1;
};

// The thousandths form of a real (see the header comment).
void hpgl_real_text(float value, std::vector<char>& out);

// The run and rise of a label direction (DI) along (x, y): the vector itself, scaled
// down to 127 in its larger component when that is above 127.
void hpgl_direction(float x, float y, float& run, float& rise);

}  // namespace graphics
