// graphics/drivers/tests/cgm_test_support.hpp
//
// Test support of the CGM driver: a harness that sends control requests and orders
// straight to the driver entry (no kernel routine in between), with the metafile
// written to a file of the test's folder, and readers of the three encodings written
// from the metafile rules alone: the binary element reader (NO-OP, short and long
// form, partitions, padding), the character decoder (opcodes, basic-format numbers,
// strings, colours, incremental points) and the clear-text listing reader. All
// three give elements as (class, id, flat list of values), so one picture can be
// compared across the encodings.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "graphics/drivers/cgm/cgm_driver.hpp"
#include "graphics/drivers/tests/driver_request_support.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "platform/recio/record_io.hpp"

namespace cgm_test {

using Bytes = std::vector<std::uint8_t>;
using Value = std::variant<double, std::string>;

// One decoded element.
struct Element {
    // Class and id are the key that element_types() looks up. A listing name missing from the name
    // table leaves -1 in both.
    int cls = 0;
    int id = 0;
    // The list keeps no grouping: a point gives two numbers and a direct colour gives three, so a
    // test has to know the element to split them again.
    std::vector<Value> values;
    // Sum of the partition lengths, without the header words and without the byte that pads an odd
    // length.
    std::size_t length = 0;   // binary: parameter bytes (all partitions)
    bool long_form = false;   // binary
    int partitions = 0;       // binary
    bool after_noop = false;  // binary: a NO-OP element came just before it
};

// std::get throws when the variant holds the other type, so a test that expects a number where a
// string was read fails instead of comparing garbage.
inline double num(const Value& v) { return std::get<double>(v); }
inline std::string str(const Value& v) { return std::get<std::string>(v); }

// ---- The harness --------------------------------------------------------------------

class CgmHarness : public driver_test::DriverRequests {
public:
    CgmHarness() : DriverRequests(&graphics::cgm_driver_entry) {}
    // Starts the device: options 1..10 (option 1 is replaced by the file's handle or
    // unit when zero), the variant and the initial character set.
    void start(const std::filesystem::path& file, std::array<std::int32_t, 10> options, std::int32_t variant = 0,
               std::int32_t character_set = 2) {
        file_ = file;
        graphics::reset_cgm_driver();
        // The third option selects the encoding. Any value other than 2, 3 or 4 counts as 2 here,
        // for example 0, while the option itself still goes to the driver unchanged.
        encoding_ = options[2] == 2 || options[2] == 3 || options[2] == 4 ? options[2] : 2;
        // Only encoding 4 is written through a numbered record unit; the others use a handle from
        // ZGOPEN. close() has to take the same branch, or it would close a channel that was never
        // opened.
        if (encoding_ == 4) {
            platform::OpenSpec spec;
            spec.name = file.string();
            spec.status = platform::FileStatus::kReplace;
            // A failed ASSERT leaves start() only, not the test. No request is sent then, and
            // status_ keeps its initial -1 on a new harness.
            ASSERT_EQ(platform::open_unit(kUnit, spec), 0);
            channel_ = kUnit;
        } else {
            const std::string text = file.string();
            // ZGOPEN takes the name as one integer per character, with the count beside it.
            std::vector<std::int32_t> name(text.begin(), text.end());
            channel_ = ZGOPEN(name, static_cast<std::int32_t>(name.size()));
            ASSERT_GE(channel_, 0);
        }
        // A test that passes its own nonzero first option keeps it, but close() still closes the
        // channel opened above.
        if (options[0] == 0) options[0] = channel_;
        ZelgPackageState& s = graphics::zelg_state();
        s.controlArea.fill(0);
        s.controlData(1) = variant;
        // The low byte carries the character set and the bits above it carry 35, so the default
        // set 2 gives 35 * 256 + 2 = 8962.
        s.controlData(3) = 35 * 256 + character_set;
        // Option 1 lands in word 7 and option 10 in word 16, so they must be in place before the
        // first request below.
        for (std::int32_t i = 0; i < 10; ++i) s.controlData(7 + i) = options[static_cast<std::size_t>(i)];
        control(16, 64);
        // Taken before the next request, because both requests work on the same control area.
        capabilities_ = s.controlData(6);
        control(1, 67);
        // The answer comes back in word 1, the same word that carried the variant on the way in.
        status_ = s.controlData(1);
    }
    // The four point orders differ only in their second number (1, 3, 5 or 9). They all send three
    // reals with z as zero.
    void move(float x, float y) { reals(5, 1, {x, y, 0.0f}); }
    void draw(float x, float y) { reals(5, 3, {x, y, 0.0f}); }
    void end_point(float x, float y) { reals(5, 5, {x, y, 0.0f}); }
    void reference(float x, float y) { reals(5, 9, {x, y, 0.0f}); }
    void colour(std::int32_t index) { order(11 + 256, {index}); }
    // A text order of the characters.
    void text(const std::string& t) {
        std::vector<std::int32_t> codes;
        // Where plain char is signed, a character above 127 would become a negative code without
        // this cast: 0xE9 must give 233, not -23.
        for (char c : t) codes.push_back(static_cast<unsigned char>(c));
        // The qualification is needed because the text() of this class hides the one it inherits.
        DriverRequests::text(codes);
    }
    // Ends the metafile (the final new-frame order) and closes the file; the bytes.
    Bytes finish() {
        // This order has to reach the driver while the file is still open. A test that wants the
        // file without it calls close() directly.
        pen(4, 255);
        return close();
    }
    // Closing comes before reading, so that output still held in a buffer is in the file. The
    // checks are EXPECT because a function that returns a value cannot use ASSERT; the bytes come
    // back even when closing fails.
    Bytes close() {
        if (encoding_ == 4) EXPECT_EQ(platform::close_unit(kUnit), 0);
        else EXPECT_EQ(ZGCLOS(channel_), 0);
        std::ifstream in(file_, std::ios::binary);
        // Binary mode keeps every byte as written, and the empty braces stand for the
        // end-of-stream iterator. A file that cannot be opened gives an empty result.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::int32_t capabilities() const { return capabilities_; }
    std::int32_t status() const { return status_; }
    std::int32_t channel() const { return channel_; }

private:
    static constexpr std::int32_t kUnit = 43;
    std::filesystem::path file_;
    std::int32_t channel_ = -1;
    std::int32_t encoding_ = 2;
    std::int32_t capabilities_ = 0;
    std::int32_t status_ = -1;
};

// ---- Parameter types of the elements a picture holds ------------------------------
// i integer, e enumerated, r real, c direct colour, s string, f 32-bit IEEE float
// (binary), P a point list to the end (incremental in the character encoding),
// I integers to the end, C colours to the end, x a binary-only integer (dropped),
// y a character-only integer (dropped).
inline std::string element_types(int cls, int id) {
    // An empty string marks a known element without parameters. Z, used for {1, 14}, is a run of
    // integers and strings to the end. In {4, 9} the pairs xx and yy cover fields that only one
    // encoding has, so both readers give six reals, two integers and then the cells.
    static const std::map<std::pair<int, int>, std::string> kTypes = {
        {{0, 1}, "s"}, {{0, 2}, ""}, {{0, 3}, "s"}, {{0, 4}, ""}, {{0, 5}, ""},
        {{1, 1}, "i"}, {{1, 2}, "s"}, {{1, 3}, "e"}, {{1, 4}, "I"}, {{1, 5}, "I"}, {{1, 6}, "I"}, {{1, 7}, "I"},
        {{1, 8}, "I"}, {{1, 9}, "I"}, {{1, 10}, "C"}, {{1, 11}, "I"}, {{1, 14}, "Z"}, {{2, 4}, "e"}, {{3, 2}, "I"},
        {{2, 1}, "ef"}, {{2, 6}, "rrrr"}, {{2, 7}, "c"},
        {{4, 1}, "P"}, {{4, 3}, "P"}, {{4, 4}, "rres"}, {{4, 7}, "P"},
        {{4, 9}, "rrrrrriixxyyI"}, {{4, 12}, "rrr"}, {{4, 15}, "rrrrrrr"},
        {{5, 2}, "i"}, {{5, 3}, "r"}, {{5, 4}, "i"}, {{5, 6}, "i"}, {{5, 7}, "r"}, {{5, 8}, "i"},
        {{5, 10}, "i"}, {{5, 11}, "e"}, {{5, 12}, "r"}, {{5, 13}, "r"}, {{5, 14}, "i"}, {{5, 15}, "r"},
        {{5, 16}, "rrrr"}, {{5, 19}, "i"}, {{5, 22}, "e"}, {{5, 23}, "i"}, {{5, 24}, "i"}, {{5, 25}, "i"},
        {{5, 32}, "iiiiI"}, {{5, 33}, "rrrr"}, {{5, 34}, "iC"},
    };
    const auto it = kTypes.find({cls, id});
    // With "?" the readers keep the element but leave its values empty.
    return it == kTypes.end() ? std::string("?") : it->second;
}

// ---- The binary element reader ---------------------------------------------------------

inline std::int32_t word16(const Bytes& b, std::size_t i) { return b.at(i) << 8 | b.at(i + 1); }
// Two's complement of a 16-bit word: 32767 stays, 32768 becomes -32768 and 65535 becomes -1.
inline std::int32_t signed16(std::int32_t w) { return w >= 32768 ? w - 65536 : w; }

// Elements of a binary metafile; error describes a broken framing.
inline std::vector<Element> read_binary_elements(const Bytes& file, std::vector<Bytes>* raw = nullptr,
                                                 std::string* error = nullptr) {
    std::vector<Element> out;
    // Runs parallel to out: params[k] holds the parameter bytes of out[k]. Skipped NO-OPs enter
    // neither list.
    std::vector<Bytes> params;
    std::size_t pos = 0;
    bool noop = false;
    // A header needs two bytes, so a single byte left at the end is ignored.
    while (pos + 1 < file.size()) {
        if (pos % 2 != 0) {
            if (error) *error = "element at an odd offset";
            break;
        }
        // The header word holds the class in its top 4 bits, the id in the next 7 and the length
        // in the low 5. For example 0x4030 is class 4, id 1 with 16 bytes, a line of two points at
        // four bytes per coordinate.
        const std::int32_t w = word16(file, pos);
        pos += 2;
        Element e;
        e.cls = w >> 12;
        e.id = (w >> 5) & 127;
        std::size_t length = static_cast<std::size_t>(w & 31);
        Bytes p;
        bool more = false;
        // A length of 31 is no length but the sign of the long form, where length words follow the
        // header.
        if (length == 31) {
            e.long_form = true;
            do {
                // The top bit of the length word says that another partition follows, and the
                // other 15 bits are the length of this one. 0x8004 means four bytes here and more
                // to come.
                const std::int32_t l = word16(file, pos);
                pos += 2;
                more = (l & 0x8000) != 0;
                length = static_cast<std::size_t>(l & 0x7FFF);
                ++e.partitions;
                // Checked before the copy, which would otherwise run past the buffer. This return
                // skips the decoding below, so raw is not filled and the elements found so far
                // have no values.
                if (pos + length > file.size()) {
                    if (error) *error = "partition beyond the end";
                    return out;
                }
                p.insert(p.end(), file.begin() + static_cast<long>(pos), file.begin() + static_cast<long>(pos + length));
                // Odd lengths are padded to a whole word: a partition of 5 bytes moves on by 6,
                // and the pad byte never enters p.
                pos += length + (length % 2);
            } while (more);
        } else {
            e.partitions = 1;
            // An element cut off by the end of the file keeps only the bytes that are there, and
            // its length is taken from them.
            p.assign(file.begin() + static_cast<long>(pos), file.begin() + static_cast<long>(std::min(pos + length, file.size())));
            pos += length + (length % 2);
        }
        e.length = p.size();
        // Only a NO-OP without parameters is dropped, and it leaves its trace in the next
        // element's after_noop. One that carries bytes stays in the list as an element of its own.
        if (e.cls == 0 && e.id == 0 && e.length == 0) {
            noop = true;
            continue;
        }
        e.after_noop = noop;
        noop = false;
        out.push_back(e);
        params.push_back(p);
    }
    // Handed over before decoding, so a test can look at the bare bytes even of an element whose
    // types are unknown.
    if (raw) *raw = params;
    // Decode the parameters by type.
    for (std::size_t k = 0; k < out.size(); ++k) {
        Element& e = out[k];
        const Bytes& p = params[k];
        const std::string types = element_types(e.cls, e.id);
        if (types == "?") continue;
        std::size_t i = 0, t = 0;
        auto real = [&]() {
            // A signed whole part followed by an unsigned fraction in 65536ths. The words 0xFFFF
            // 0x8000 give -1 + 0.5 = -0.5.
            const double v = signed16(word16(p, i)) + word16(p, i + 2) / 65536.0;
            i += 4;
            return v;
        };
        // Decoding stops at whichever ends first. Missing parameters shorten the value list, and
        // surplus bytes are left unread.
        while (i < p.size() && t < types.size()) {
            const char c = types[t];
            // A type that runs to the end never advances t, so it repeats until the bytes are used
            // up. In "iC" the i is read once and each further three bytes are a colour.
            const bool rest = c == 'P' || c == 'I' || c == 'C' || c == 'Z';
            switch (c) {
                case 'i':
                case 'e':
                case 'I': e.values.emplace_back(static_cast<double>(signed16(word16(p, i)))); i += 2; break;
                case 'x': i += 2; break;
                // Takes no bytes, since the field exists only in the character encoding, but t
                // still moves on to the next type.
                case 'y': break;
                // One entry is a 16-bit integer, a count byte and that many characters with no
                // padding between entries: five characters make it 8 bytes long.
                case 'Z': {
                    e.values.emplace_back(static_cast<double>(signed16(word16(p, i))));
                    const std::size_t n = p.at(i + 2);
                    e.values.emplace_back(std::string(p.begin() + static_cast<long>(i + 3), p.begin() + static_cast<long>(i + 3 + n)));
                    i += 3 + n;
                    break;
                }
                case 'r':
                // Each pass reads one coordinate, so a point list comes out as x, y, x, y.
                case 'P': e.values.emplace_back(real()); break;
                case 'f': {
                    std::uint32_t bits = static_cast<std::uint32_t>(word16(p, i)) << 16 | static_cast<std::uint32_t>(word16(p, i + 2));
                    e.values.emplace_back(static_cast<double>(std::bit_cast<float>(bits)));
                    i += 4;
                    break;
                }
                case 'c':
                case 'C':
                    for (int j = 0; j < 3; ++j) e.values.emplace_back(static_cast<double>(p.at(i + j)));
                    i += 3;
                    break;
                case 's': {
                    // The first byte is the character count, so the string takes n + 1 bytes.
                    const std::size_t n = p.at(i);
                    e.values.emplace_back(std::string(p.begin() + static_cast<long>(i + 1), p.begin() + static_cast<long>(i + 1 + n)));
                    i += 1 + n;
                    break;
                }
                default: break;
            }
            if (!rest) ++t;
        }
    }
    return out;
}

// ---- The character decoder -----------------------------------------------------------

// (class, id) of an opcode of one or two bytes.
inline std::pair<int, int> character_opcode(std::uint8_t b1, std::uint8_t b2, bool& two) {
    two = true;
    // These sixteen codes are complete opcodes of class 4: 0x20 is id 1 and 0x26 is id 7. Every
    // other opcode takes a second byte, which the caller skips when two stays true.
    if (b1 >= 0x20 && b1 <= 0x2F) {
        two = false;
        return {4, b1 - 0x1F};
    }
    // The ids do not follow the second byte evenly, so some classes need two offsets. In class 5,
    // 0x35 0x27 is id 8 and 0x35 0x30 is id 9; 0x36 0x2C is id 33 and 0x36 0x30 is id 34. In class
    // 1 both 0x2B and 0x2C give id 12, and the reader tells them apart by the byte itself.
    switch (b1) {
        case 0x31:
            if (b2 == 0x2B || b2 == 0x2C) return {1, 12};
            return {1, b2 <= 0x2A ? b2 - 0x1F : b2 - 0x20};
        case 0x34: return {4, b2 - 0x14};
        case 0x35: return {5, b2 <= 0x27 ? b2 - 0x1F : b2 - 0x27};
        case 0x36: return {5, b2 <= 0x2C ? b2 - 0x0B : b2 - 0x0E};
        default: return {b1 - 0x30, b2 - 0x1F};
    }
}

// A basic-format number from position i (advanced): the signed magnitude.
inline std::int64_t basic_number(const Bytes& p, std::size_t& i) {
    // In the first byte 0x20 says that more bytes follow, 0x10 is the sign and the low four bits
    // are the top of the magnitude.
    const std::uint8_t first = p.at(i++);
    const bool negative = (first & 0x10) != 0;
    std::int64_t m = first & 0x0F;
    bool more = (first & 0x20) != 0;
    while (more) {
        const std::uint8_t b = p.at(i++);
        // Later bytes have no sign bit and add five bits each, highest first. 0x61 0x44 gives 1 *
        // 32 + 4 = 36, and 0x71 0x44 gives -36.
        m = m * 32 + (b & 0x1F);
        more = (b & 0x20) != 0;
    }
    return negative ? -m : m;
}

// Elements of a character-encoded metafile.
inline std::vector<Element> read_character_elements(const Bytes& file) {
    std::vector<Element> out;
    std::size_t pos = 0;
    while (pos < file.size()) {
        bool two = false;
        // Zero stands in for the second byte at the very end of the file, so looking ahead never
        // reads past it.
        const std::uint8_t b2 = pos + 1 < file.size() ? file[pos + 1] : 0;
        const auto [cls, id] = character_opcode(file[pos], b2, two);
        pos += two ? 2 : 1;
        Element e;
        e.cls = cls;
        e.id = id;
        // The parameters run to the line feed that ends the element (a string may not
        // hold one); the defaults replacement's opening has none.
        Bytes p;
        // Without this exception the search for a line feed would swallow the first element inside
        // the defaults replacement as its parameters.
        if (!(cls == 1 && id == 12 && b2 == 0x2B)) {
            bool in_string = false;
            while (pos < file.size() && (in_string || file[pos] != 0x0A)) {
                if (file[pos] == 0x1B && pos + 1 < file.size()) {
                    if (file[pos + 1] == 'X') in_string = true;
                    else if (file[pos + 1] == '\\') in_string = false;
                }
                p.push_back(file[pos++]);
            }
            // Steps over the line feed itself, which is not part of p.
            ++pos;
        }
        const std::string types = element_types(cls, id);
        std::size_t i = 0, t = 0;
        // The absolute position of the latest point, to which the next displacement is added.
        std::array<double, 2> last{};
        int point_index = 0;
        while (types != "?" && i < p.size() && t < types.size()) {
            if (p[i] == 0x1B && p.at(i + 1) == '\\') {  // a terminator before the string
                i += 2;
                continue;
            }
            const char c = types[t];
            const bool rest = c == 'P' || c == 'I' || c == 'C' || c == 'Z';
            switch (c) {
                case 'i':
                case 'e':
                case 'I': e.values.emplace_back(static_cast<double>(basic_number(p, i))); break;
                case 'Z':
                    // An escape byte opens a string and anything else starts a number, so the
                    // entries may come in any mix.
                    if (p.at(i) == 0x1B) {
                        i += 2;
                        std::string text;
                        while (!(p.at(i) == 0x1B && p.at(i + 1) == '\\')) text.push_back(static_cast<char>(p[i++]));
                        i += 2;
                        e.values.emplace_back(text);
                    } else {
                        e.values.emplace_back(static_cast<double>(basic_number(p, i)));
                    }
                    break;
                // The number has to be read to get past it, though its value is dropped. An x has
                // nothing to read here; the binary reader does the reverse.
                case 'y': basic_number(p, i); break;
                case 'x': break;
                case 'r':
                // Reals are integers in 65536ths, the same unit as the binary fraction: 32768
                // gives 0.5.
                case 'f': e.values.emplace_back(static_cast<double>(basic_number(p, i)) / 65536.0); break;
                case 'P': {
                    const double x = static_cast<double>(basic_number(p, i)) / 65536.0;
                    const double y = static_cast<double>(basic_number(p, i)) / 65536.0;
                    // The first point is absolute and the later ones are displacements. (0.25,
                    // 0.5) followed by (0.25, -0.25) gives the points (0.25, 0.5) and (0.5, 0.25),
                    // as the binary reader would list them.
                    if (point_index++ == 0) last = {x, y};
                    else last = {last[0] + x, last[1] + y};
                    e.values.emplace_back(last[0]);
                    e.values.emplace_back(last[1]);
                    break;
                }
                case 'c':
                case 'C': {
                    std::array<int, 3> rgb{};
                    // Each of the four bytes carries two bits of red, green and blue above 0x40,
                    // highest bits first. A first byte of 0x64 leaves 100100, which sets bits 7
                    // and 6 of red, 192; four such bytes make red 255.
                    for (int k = 0; k < 4; ++k) {
                        const int b = p.at(i++) - 0x40;
                        const int high = 7 - 2 * k, low = 6 - 2 * k;
                        rgb[0] |= ((b >> 5) & 1) << high | ((b >> 2) & 1) << low;
                        rgb[1] |= ((b >> 4) & 1) << high | ((b >> 1) & 1) << low;
                        rgb[2] |= ((b >> 3) & 1) << high | (b & 1) << low;
                    }
                    for (int v : rgb) e.values.emplace_back(static_cast<double>(v));
                    break;
                }
                case 's': {
                    i += 2;  // ESC X
                    std::string text;
                    while (!(p.at(i) == 0x1B && p.at(i + 1) == '\\')) text.push_back(static_cast<char>(p[i++]));
                    i += 2;
                    e.values.emplace_back(text);
                    break;
                }
                default: break;
            }
            if (!rest) ++t;
        }
        out.push_back(e);
    }
    return out;
}

// ---- The clear-text listing reader ----------------------------------------------------

inline std::pair<int, int> listing_element(const std::string& name) {
    // Maps the listing's names to the class and id of the other two encodings, which is what lets
    // the element lists be compared.
    static const std::map<std::string, std::pair<int, int>> kNames = {
        {"Beg_MF", {0, 1}}, {"End_MF", {0, 2}}, {"BegPic", {0, 3}}, {"BegPicBody", {0, 4}}, {"EndPic", {0, 5}},
        {"ScaleMode", {2, 1}}, {"VDC_Ext", {2, 6}}, {"BackColr", {2, 7}},
        {"Line", {4, 1}}, {"Marker", {4, 3}}, {"Text", {4, 4}}, {"Polygon", {4, 7}}, {"CellArray", {4, 9}},
        {"Circle", {4, 12}}, {"ArcCtr", {4, 15}},
        {"LineType", {5, 2}}, {"LineWidth", {5, 3}}, {"LineColr", {5, 4}}, {"MarkerType", {5, 6}},
        {"MarkerSize", {5, 7}}, {"MarkerColr", {5, 8}}, {"TextFontIndex", {5, 10}}, {"TextPrec", {5, 11}},
        {"CharExpan", {5, 12}}, {"CharSpace", {5, 13}}, {"TextColr", {5, 14}}, {"CharHeight", {5, 15}},
        {"CharOri", {5, 16}}, {"CharSetIndex", {5, 19}}, {"IntStyle", {5, 22}}, {"FillColr", {5, 23}},
        {"HatchIndex", {5, 24}}, {"PatIndex", {5, 25}}, {"PatTable", {5, 32}}, {"PatSize", {5, 33}},
        {"ColrTable", {5, 34}},
    };
    const auto it = kNames.find(name);
    return it == kNames.end() ? std::pair<int, int>{-1, -1} : it->second;
}

// Elements of a listing; names not in the table come as class -1 with the name as
// their first value.
inline std::vector<Element> read_listing_elements(const std::string& text) {
    // Keywords become the numbers that the other encodings use for the same choice, so SOLID
    // compares equal to 1. Several words share a number, because each has a meaning only within
    // its own element.
    static const std::map<std::string, double> kKeywords = {
        {"HOLLOW", 0}, {"SOLID", 1}, {"PAT", 2}, {"HATCH", 3}, {"EMPTY", 4}, {"FINAL", 1},
        {"METRIC", 1}, {"REAL", 1},  {"ABSOLUTE", 0}, {"STROKE", 2}, {"STD94", 0}};
    std::vector<Element> out;
    std::istringstream in(text);
    std::string line;
    // The element that parameter lines are added to, or null between elements. It points into out,
    // where push_back may move the storage, so it is set again after each one.
    Element* open = nullptr;
    while (std::getline(in, line)) {
        // This test must come first, since " ;" would also pass as a name line below.
        if (line == " ;") {
            open = nullptr;
            continue;
        }
        // A name line has exactly one leading blank; lines of any other shape are parameters.
        if (line.size() > 1 && line[0] == ' ' && line[1] != ' ') {
            std::string name = line.substr(1);
            // Only this opening line is skipped, so the elements inside the defaults are listed
            // like any others.
            if (name == "BegMF_Defaults ;") continue;
            Element e;
            const auto [c, i] = listing_element(name);
            e.cls = c;
            e.id = i;
            if (c < 0) e.values.emplace_back(name);
            out.push_back(e);
            open = &out.back();
            continue;
        }
        if (!open) continue;
        const std::size_t q = line.find('"');
        if (q != std::string::npos) {
            // Takes the text from the first quote to the last one, so quotes within it are kept.
            // Such a line gives this one string and nothing else.
            open->values.emplace_back(line.substr(q + 1, line.rfind('"') - q - 1));
            continue;
        }
        std::string cleaned = line;
        // Punctuation becomes blanks, so "(0.5,1.0)" splits into the two words 0.5 and 1.0.
        for (char& ch : cleaned)
            if (ch == '(' || ch == ')' || ch == ',') ch = ' ';
        std::istringstream words(cleaned);
        for (std::string w; words >> w;) {
            const auto k = kKeywords.find(w);
            // A word that is neither a keyword nor the start of a number makes std::stod throw, so
            // an unexpected listing ends the test rather than losing a value.
            if (k != kKeywords.end()) open->values.emplace_back(k->second);
            else open->values.emplace_back(std::stod(w));
        }
    }
    return out;
}

// The elements from the first BEGIN PICTURE on.
inline std::vector<Element> from_first_picture(const std::vector<Element>& all) {
    std::vector<Element> out;
    bool on = false;
    for (const Element& e : all) {
        // Once set, the flag stays on, so later pictures and the end of the metafile are kept too;
        // only what precedes the first picture is dropped.
        on = on || (e.cls == 0 && e.id == 3);
        if (on) out.push_back(e);
    }
    return out;
}

// The bytes of a metafile as text (for the listing).
inline std::string as_text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The bytes from a hexadecimal text ("FF FF C0 00").
inline Bytes hex(const std::string& text) {
    Bytes out;
    std::istringstream in(text);
    // Reads blank-separated base-16 groups and keeps the low eight bits of each; a group that is
    // not hexadecimal makes std::stoi throw.
    for (std::string h; in >> h;) out.push_back(static_cast<std::uint8_t>(std::stoi(h, nullptr, 16)));
    return out;
}

}  // namespace cgm_test
