// graphics/drivers/cgm/cgm_encoding.cpp
//
// The encoding layer of the CGM driver: element headers and ends, integers, reals,
// direct colours, strings and point lists in the binary encoding (16-bit integers,
// 32-bit fixed-point reals, NO-OP plus short header or the long form), the
// character encoding (basic format, incremental point lists) and the clear-text
// listing (one item per line).
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "graphics/drivers/cgm/cgm_state.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace {

constexpr std::int32_t kEsc = 0x1B;
// A length word has 15 bits for the length, and its top bit says that another partition follows.
constexpr std::size_t kLongFormLimit = 32767;
// A multiple of 8 and even, so no point is split between two partitions and no padding is needed
// inside.
constexpr std::size_t kPartitionBytes = 32760;  // 4095 points of 8 bytes
// The largest mantissa of 35 bits: magnitudes stay below 2^19 and are multiplied by 2^16.
constexpr std::int64_t kCharacterMantissaLimit = (std::int64_t{1} << 35) - 1;

// Element names of the listing by class; the position is the id (from 1).
constexpr std::array<std::string_view, 5> kClass0 = {"Beg_MF", "End_MF", "BegPic", "BegPicBody", "EndPic"};
constexpr std::array<std::string_view, 15> kClass1 = {
    "MF_Version", "MF_Desc",     "VDC_Type",    "INTEGER_Prec", "REAL_Prec",
    "INDEX_Prec", "ColrPrec",    "ColrIndexPrec", "MaxColrIndex", "ColrValueExt",
    "MF_ElemList", "BegMF_Defaults ;", "FontList", "CharSetList", "CharCoding"};
constexpr std::array<std::string_view, 7> kClass2 = {"ScaleMode",      "ColrMode", "LineWidthMode", "MarkerSizeMode",
                                                     "EdgeWidthMode", "VDC_Ext",  "BackColr"};
constexpr std::array<std::string_view, 6> kClass3 = {"VDC_IntegerPrec", "VDC_RealPrec", "AUX_Colr",
                                                     "Transparency",    "ClipRect",     "Clip"};
constexpr std::array<std::string_view, 19> kClass4 = {
    "Line",       "DisjtLine",   "Marker", "Text",    "RestrText", "ApndText",     "Polygon",
    "PolygonSet", "CellArray",   "GDP",    "Rect",    "Circle",    "Arc3pt",       "Arc3ptClose",
    "ArcCtr",     "ArcCtrClose", "Ellipse", "EllipArc", "EllipArcClose"};
constexpr std::array<std::string_view, 35> kClass5 = {
    "LineIndex", "LineType",   "LineWidth",  "LineColr",  "MarkerIndex", "MarkerType",  "MarkerSize",
    "MarkerColr", "TextIndex", "TextFontIndex", "TextPrec", "CharExpan", "CharSpace",   "TextColr",
    "CharHeight", "CharOri",   "TextPath",   "TextAlign", "CharSetIndex", "AltCharSetIndex", "FillIndex",
    "IntStyle",  "FillColr",   "HatchIndex", "PatIndex",  "EdgeIndex",   "EdgeType",    "EdgeWidth",
    "EdgeColr",  "EdgeVis",    "FillRefPt",  "PatTable",  "PatSize",     "ColrTable",   "ASF"};
constexpr std::array<std::string_view, 1> kClass6 = {"ESCAPE"};
constexpr std::array<std::string_view, 2> kClass7 = {"Message", "ApplData"};

// An id outside the table gives an empty name instead of reading past the array.
template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& names, std::int32_t id) {
    return id >= 1 && static_cast<std::size_t>(id) <= N ? names[static_cast<std::size_t>(id - 1)] : std::string_view();
}

std::string_view element_name(std::int32_t element_class, std::int32_t id) {
    switch (element_class) {
        case 0: return pick(kClass0, id);
        case 1: return pick(kClass1, id);
        case 2: return pick(kClass2, id);
        case 3: return pick(kClass3, id);
        case 4: return pick(kClass4, id);
        case 5: return pick(kClass5, id);
        case 6: return pick(kClass6, id);
        case 7: return pick(kClass7, id);
        default: return {};
    }
}

CgmOutputState& out() { return cgm::state().out; }

// The listing's fields. A value too wide for its field is written as asterisks, as
// the numeric editing does (the edits answer false then); reals never are, the G
// edit takes the exponent form.
std::string int_field(std::int64_t value, int width) {
    // The length of the string is the field width the edit fills, so the blanks must be there
    // before the call.
    std::string field(static_cast<std::size_t>(width), ' ');
    (void)platform::edit_i(field, value);
    return field;
}

std::string real_field(float value) {
    std::string field(11, ' ');
    (void)platform::edit_g(field, value, 5);
    return field;
}

// The basic format of the character encoding: 5-bit groups, the most significant
// first; the first byte has four data bits and the sign.
void put_basic(std::uint64_t magnitude, bool negative) {
    // Writes a magnitude and its sign as a chain of bytes. The value 20 gives 0x60 0x54 and -3
    // gives the single byte 0x53. The largest mantissa needs seven groups and perhaps a leading
    // zero, so nine are enough.
    std::array<std::int32_t, 9> groups{};
    std::size_t n = 0;
    // The loop runs at least once, so zero still gives one group and one byte.
    do {
        groups[n++] = static_cast<std::int32_t>(magnitude & 31);
        magnitude >>= 5;
    } while (magnitude != 0);
    // The first byte uses its fifth data bit for the sign. A leading group of 16 or more would
    // collide with it, so a zero group is put in front.
    if (groups[n - 1] >= 16) groups[n++] = 0;
    for (std::size_t i = n; i-- > 0;) {
        std::int32_t byte = 0x40 + groups[i];
        if (i == n - 1 && negative) byte += 0x10;
        // This bit says that more bytes of the same number follow, so the last byte lacks it.
        if (i > 0) byte += 0x20;
        cgm::put_byte(byte);
    }
}

// The 16-bit fraction of a value in 0 <= f < 1.
std::int64_t fraction16(double f) {
    // Takes the top bit first and then the other 15, cutting off the rest. For 0.75 the top bit is
    // 1 and the remainder 16384, together 49152. The result stays below 65536 and never carries
    // into the whole part.
    const double twice = 2.0 * f;
    const std::int64_t top = static_cast<std::int64_t>(twice);
    return top * 32768 + static_cast<std::int64_t>((twice - static_cast<double>(top)) * 32768.0);
}

// The real as the binary encoding holds it, clamped into its range.
double binary_real(double value) {
    constexpr double kLow = -32768.0;
    constexpr double kHigh = 32767.0 + 65535.0 / 65536.0;
    // Written as a negation so that a NaN, which fails every comparison, is caught here too and
    // becomes the lowest value.
    if (!(value >= kLow)) {
        cgm::note_clamp();
        return kLow;
    }
    if (value > kHigh) {
        cgm::note_clamp();
        return kHigh;
    }
    return value;
}

void put_binary_real(double value) {
    value = binary_real(value);
    // Rounding down keeps the fraction from being negative, as the format wants a signed whole
    // part and an unsigned fraction. -1.25 becomes -2 and 0.75, the words 0xFFFE and 0xC000.
    const double whole = std::floor(value);
    const std::int64_t frac = fraction16(value - whole);
    const std::int64_t w = static_cast<std::int64_t>(whole);
    cgm::put_word(static_cast<std::int32_t>(w));
    cgm::put_word(static_cast<std::int32_t>(frac));
}

// The mantissa of a real of the character encoding (value times 65536), clamped.
std::int64_t character_mantissa(double magnitude) {
    // 524288 times 65536 is 2^35, the first mantissa that no longer fits.
    if (!(magnitude < 524288.0)) {
        cgm::note_clamp();
        return kCharacterMantissaLimit;
    }
    const double whole = std::floor(magnitude);
    // For 1.5 this is 65536 + 32768 = 98304. What lies beyond 1/65536 is cut off, not rounded.
    return static_cast<std::int64_t>(whole) * 65536 + fraction16(magnitude - whole);
}

void put_character_real(double value) {
    if (std::isnan(value)) {
        cgm::note_clamp();
        value = 0.0;
    }
    const std::int64_t m = character_mantissa(std::fabs(value));
    // A tiny negative value such as -0.000001 is cut to mantissa 0 and is then written without a
    // sign, so no negative zero appears.
    put_basic(static_cast<std::uint64_t>(m), value < 0.0 && m != 0);
}

// The value the character encoding gives back for a written real.
double character_value(double value) {
    if (std::isnan(value)) return 0.0;
    const std::int64_t m = character_mantissa(std::fabs(value));
    const double v = static_cast<double>(m) / 65536.0;
    return value < 0.0 ? -v : v;
}

// A single value gets a line of its own. Several go eight to a line, with the first line indented
// two columns further than the rest.
void put_listing_int_line(const std::int32_t* values, std::int32_t n) {
    if (n < 1) return;
    if (n == 1) {
        cgm::listing_line("    " + int_field(values[0], 6));
        return;
    }
    for (std::int32_t start = 0; start < n; start += 8) {
        std::string line = start == 0 ? "  " : "";
        for (std::int32_t i = start; i < std::min(n, start + 8); ++i) line += "  " + int_field(values[i], 6);
        cgm::listing_line(line);
    }
}

// The integer as the encoding holds it.
std::int32_t clamp_integer(std::int32_t value, std::int32_t low, std::int32_t high) {
    if (value < low || value > high) {
        cgm::note_clamp();
        return std::clamp(value, low, high);
    }
    return value;
}

// Turns class and id into the one or two opcode bytes of the character encoding. Without a special
// case, class 0 with id 1 gives 0x30 0x20.
void character_opcode(std::int32_t c, std::int32_t id, CgmOutputState& o) {
    std::int32_t first = c + 0x30;
    std::int32_t second = id + 0x1F;
    bool one_byte = false;
    switch (c) {
        case 1:
            // Id 12 uses two codes, 0x2B to begin the defaults and 0x2C to end them, so the ids
            // after it move up by one. The flag alternates between the two calls.
            if (id > 12) second = id + 0x20;
            if (id == 12) {
                second = o.in_defaults ? 0x2C : 0x2B;
                o.in_defaults = !o.in_defaults;
            }
            break;
        case 4:
            // The first eleven graphical elements have a single byte, 0x20 to 0x2A. From id 12 on,
            // the prefix 0x34 is followed by a second byte starting at 0x20.
            if (id <= 11) {
                one_byte = true;
                first = id + 0x1F;
            } else {
                first = 0x34;
                second = id + 0x14;
            }
            break;
        case 5:
            // The attribute ids fall into four runs. Ids 1 to 8 start at 0x35 0x20, 9 to 20 at
            // 0x35 0x30, 21 to 33 at 0x36 0x20, and 34 onwards at 0x36 0x30.
            if (id <= 8) {
                second = id + 0x1F;
            } else if (id <= 20) {
                second = id + 0x27;
            } else if (id <= 33) {
                first = 0x36;
                second = id + 0x0B;
            } else {
                first = 0x36;
                second = id + 0x0E;
            }
            break;
        case 6:
            first = 0x37;
            second = id < 0 ? 0x30 : id + 0x1F;
            break;
        case 7:
            // Classes 6 and 7 share the prefix 0x37, so the second bytes are kept apart: id 1
            // gives 0x20 in class 6 and 0x21 here.
            first = 0x37;
            second = id + 0x20;
            break;
        default:
            break;
    }
    // The buffer is sent out before the opcode, so the two opcode bytes stay together.
    cgm::write_out_above_threshold();
    cgm::put_byte(first);
    if (!one_byte) cgm::put_byte(second);
}

// Appends the four header bytes of element (c, id), length still 0.
void append_header(std::int32_t c, std::int32_t id, CgmOutputState& o) {
    // The position is an offset into the buffer and holds only until the next write_out.
    o.header_position = o.buffer.size();
    // The first two bytes hold 4 bits of class, 7 bits of id and 5 bits left for the length. Class
    // 4 with id 15 gives 0x41 0xE0. Four bytes are reserved in any case, so final_header can
    // choose either form without moving the parameters.
    cgm::put_byte(c * 16 + id / 8);
    cgm::put_byte((id * 32) % 256);
    cgm::put_byte(0);
    cgm::put_byte(0);
    o.parameter_start = o.buffer.size();
}

// Element 1/12 is special because it contains other elements. The first call opens it and the
// second restores its header position, so that the following CGENDE fills in the length of
// everything between.
void binary_header(std::int32_t c, std::int32_t id, CgmOutputState& o) {
    o.header_final = false;
    if (c == 1 && id == 12) {
        if (o.in_defaults) {  // the closing call: the opening element's header again
            o.header_position = o.saved_header_position;
            o.parameter_start = o.saved_parameter_start;
            o.in_defaults = false;
            return;
        }
        // Emptying the buffer gives the contents the full threshold. A write_out before the
        // closing call would make the saved positions meaningless.
        cgm::write_out();
        append_header(c, id, o);
        // The headers of the enclosed elements overwrite the current positions, so those of the
        // outer element are kept aside.
        o.saved_header_position = o.header_position;
        o.saved_parameter_start = o.parameter_start;
        o.in_defaults = true;
        return;
    }
    cgm::write_out_above_threshold();
    append_header(c, id, o);
}

void listing_header(std::int32_t c, std::int32_t id, CgmOutputState& o) {
    std::string_view name = element_name(c, id);
    if (c == 1 && id == 12) {
        // The defaults alternate between an opening line, which carries its own terminator, and a
        // closing name.
        name = o.in_defaults ? "EndMF_Defaults" : "BegMF_Defaults ;";
        o.in_defaults = !o.in_defaults;
    }
    std::string line(1, ' ');
    line.append(services::trim_trailing(name));
    cgm::listing_line(line);
}

// Binary: appends the length word of the next partition when the open one is full.
void next_partition_if_full(CgmOutputState& o) {
    if (o.partition_left != 0 || o.partition_rest == 0) return;
    const std::size_t length = std::min(o.partition_rest, kPartitionBytes);
    o.partition_rest -= length;
    o.partition_left = length;
    // The top bit is set while still more partitions follow, and the last one goes without it.
    cgm::put_word(static_cast<std::int32_t>((o.partition_rest > 0 ? 0x8000 : 0) | length));
}

}  // namespace

// Opens an element in the current encoding. Its parameters come next and CGENDE must close it.
// Only the pair of calls for element 1/12 encloses other elements.
void CGHEAD(std::int32_t element_class, std::int32_t id) {
    CgmOutputState& o = out();
    if (o.encoding == kCgmBinary) binary_header(element_class, id, o);
    else if (o.encoding == kCgmListing) listing_header(element_class, id, o);
    else character_opcode(element_class, id, o);
    o.current_class = element_class;
    o.current_id = id;
}

void CGENDE() {
    CgmOutputState& o = out();
    if (o.encoding == kCgmListing) {
        cgm::listing_line(" ;");
        return;
    }
    if (o.encoding == kCgmCharacter) {
        cgm::put_byte(0x0A);
    } else {
        // The length is measured from the buffer, which works only while the header is still in
        // it. Elements that may be sent out halfway must call final_header themselves beforehand.
        if (!o.header_final) cgm::final_header(o.buffer.size() - o.parameter_start);
        // Elements begin at even offsets in the file. The count therefore includes bytes already
        // sent out, and the zero added is not part of the declared length.
        if ((o.written + static_cast<std::int64_t>(o.buffer.size())) % 2 != 0) cgm::put_byte(0);
    }
    // Between elements no header is waiting for its length, so the buffer can go out here.
    cgm::write_out_above_threshold();
}

void CGINTS(const std::int32_t* values, std::int32_t n) {
    CgmOutputState& o = out();
    if (o.encoding == kCgmListing) {
        put_listing_int_line(values, n);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        if (o.encoding == kCgmBinary) {
            // The binary form is two's complement and reaches -32768. The character form holds
            // sign and magnitude and is limited to 32767 either way.
            cgm::put_word(clamp_integer(values[i], -32768, 32767));
        } else {
            const std::int32_t v = clamp_integer(values[i], -32767, 32767);
            put_basic(static_cast<std::uint64_t>(v < 0 ? -v : v), v < 0);
        }
    }
}

void CGNUMB(float value) {
    CgmOutputState& o = out();
    if (o.encoding == kCgmListing) cgm::listing_line("    " + real_field(value));
    else if (o.encoding == kCgmBinary) put_binary_real(value);
    else put_character_real(value);
}

void CGRGB(std::int32_t red, std::int32_t green, std::int32_t blue) {
    CgmOutputState& o = out();
    if (o.encoding == kCgmListing) {
        cgm::listing_line("    " + int_field(red, 3) + "," + int_field(green, 3) + "," + int_field(blue, 3));
        return;
    }
    const std::int32_t r = clamp_integer(red, 0, 255), g = clamp_integer(green, 0, 255),
                       b = clamp_integer(blue, 0, 255);
    if (o.encoding == kCgmBinary) {
        cgm::put_byte(r);
        cgm::put_byte(g);
        cgm::put_byte(b);
        return;
    }
    // Each byte carries two bits of each colour, the most significant first, in the order red,
    // green, blue, red, green, blue. Pure red of 255 gives 0x64 four times.
    for (int k = 0; k < 4; ++k) {
        const int high = 7 - 2 * k, low = 6 - 2 * k;
        const std::int32_t byte = ((r >> high) & 1) << 5 | ((g >> high) & 1) << 4 | ((b >> high) & 1) << 3 |
                                  ((r >> low) & 1) << 2 | ((g >> low) & 1) << 1 | ((b >> low) & 1);
        cgm::put_byte(0x40 + byte);
    }
}

namespace cgm {

// Every buffer entry holds one byte, so the buffer's size is the count of bytes to write.
void put_byte(std::int32_t byte) { out().buffer.push_back(byte & 255); }

// The higher byte goes first. Negative values come out in two's complement, so -2 is 0xFF 0xFE.
void put_word(std::int32_t value) {
    put_byte((value >> 8) & 255);
    put_byte(value & 255);
}

void write_int(std::int32_t value) { CGINTS(&value, 1); }

void write_string(std::string_view text) {
    CgmOutputState& o = out();
    if (o.encoding == kCgmListing) {
        listing_line("    \"" + std::string(text) + "\"");
        return;
    }
    if (o.encoding == kCgmBinary) {
        // The count takes one byte. Longer strings are cut at 254, since 255 in this place
        // announces the long string form.
        put_byte(static_cast<std::int32_t>(std::min<std::size_t>(text.size(), 254)));
    } else {
        // The character encoding gives no count: the string is enclosed between the escape
        // sequences ESC X and ESC backslash.
        put_byte(kEsc);
        put_byte('X');
    }
    for (std::size_t i = 0; i < text.size() && (o.encoding != kCgmBinary || i < 254); ++i)
        put_byte(static_cast<unsigned char>(text[i]));
    if (o.encoding == kCgmCharacter) {
        put_byte(kEsc);
        put_byte('\\');
    }
}

// Writes nothing in the other two encodings, so callers must write the matching number there
// themselves.
void write_keyword(std::string_view keyword) {
    if (out().encoding == kCgmListing) listing_line("    " + std::string(keyword));
}

void listing_line(std::string_view line) {
    CgmOutputState& o = out();
    const std::int32_t status = platform::write_line(o.channel, line);
    // Keeps the first failure only. Later lines are still attempted but do not replace the status.
    if (status != 0 && o.listing_status == 0) o.listing_status = status;
}

// Fills in the reserved header once the length of the parameters is known. It must run while the
// header is in the buffer and only once for an element, since the short form moves the header
// bytes.
void final_header(std::size_t length) {
    CgmOutputState& o = out();
    std::vector<std::int32_t>& b = o.buffer;
    const std::size_t h = o.header_position;
    // The short form needs two bytes, so the first two become a no-op of length 0 and the header
    // moves behind them. Class 5, id 3 with 4 bytes changes from 50 60 00 00 to 00 00 50 64, in
    // hexadecimal.
    if (length <= 30) {
        const std::int32_t b1 = b[h], b2 = b[h + 1];
        b[h] = 0;
        b[h + 1] = 0;
        b[h + 2] = b1;
        b[h + 3] = b2 + static_cast<std::int32_t>(length);
    } else {
        // The value 31 in the length bits says that a separate length word follows.
        b[h + 1] = (b[h + 1] & ~31) | 31;
        std::size_t first = length;
        // Longer elements are split into partitions. A list of 5000 points has 40000 bytes: 32760
        // are announced here, and next_partition_if_full announces the remaining 7240 when the
        // first part is used up.
        if (length > kLongFormLimit) {
            first = kPartitionBytes;
            o.partition_left = first;
            o.partition_rest = length - first;
        }
        const std::int32_t word = static_cast<std::int32_t>((length > kLongFormLimit ? 0x8000 : 0) | first);
        b[h + 2] = (word >> 8) & 255;
        b[h + 3] = word & 255;
    }
    o.header_final = true;
}

void write_point(float x, float y) {
    const std::vector<float> px{x}, py{y};
    // No flush is allowed here, because the header may still be waiting for its length.
    write_points(px, py, false);
}

// With check_flush the buffer may go out between points. In the binary encoding the caller must
// then have set the header's length already, as CGPDAT does.
void write_points(const std::vector<float>& x, const std::vector<float>& y, bool check_flush) {
    CgmOutputState& o = out();
    const std::size_t n = std::min(x.size(), y.size());
    if (o.encoding == kCgmListing) {
        for (std::size_t i = 0; i < n; ++i) listing_line("    (" + real_field(x[i]) + "," + real_field(y[i]) + ")");
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (check_flush) write_out_above_threshold();
        if (o.encoding == kCgmBinary) {
            // The length word of a new partition has to stand directly before the point that opens
            // it.
            next_partition_if_full(o);
            put_binary_real(x[i]);
            put_binary_real(y[i]);
            if (o.partition_left >= 8) o.partition_left -= 8;
            continue;
        }
        // Incremental form: each point after the first as its displacement from the
        // point a reader has reached, so that truncation never accumulates.
        if (i == 0) {
            put_character_real(x[0]);
            put_character_real(y[0]);
            o.last_point = {character_value(x[0]), character_value(y[0])};
        } else {
            // Take x of 0.1 and then 0.2, in units of 1/65536. The first is written as 6553 and
            // the displacement as 6554, which brings the reader to 13107, the same as 0.2 cut on
            // its own.
            const double dx = static_cast<double>(x[i]) - o.last_point[0];
            const double dy = static_cast<double>(y[i]) - o.last_point[1];
            put_character_real(dx);
            put_character_real(dy);
            // Adds what the reader will decode, not the exact displacement, so the next point
            // corrects the part cut off here.
            o.last_point[0] += character_value(dx);
            o.last_point[1] += character_value(dy);
        }
    }
}

void write_out() {
    CgmOutputState& o = out();
    if (o.encoding == kCgmListing || o.buffer.empty()) return;
    const auto count = static_cast<std::int32_t>(o.buffer.size());
    // ZGWRIT answers the count; a failed write is latched in the handle's entry and
    // reported when the file is closed.
    ZGWRIT(o.channel, o.buffer, count);
    // The running total is needed after the buffer is emptied, because CGENDE pads by the offset
    // in the whole file.
    o.written += count;
    o.buffer.clear();
}

void write_out_above_threshold() {
    if (static_cast<std::int32_t>(out().buffer.size()) > out().threshold) write_out();
}

// Writes values in groups of eight, and nothing for a count of 0 or less. The buffer may go out
// before a group, so in the binary encoding the header needs its length beforehand.
void write_index_groups(const std::int32_t* values, std::int32_t n) {
    CgmOutputState& o = out();
    for (std::int32_t start = 0; start < n; start += 8) {
        const std::int32_t k = std::min<std::int32_t>(8, n - start);
        if (o.encoding == kCgmListing) {
            put_listing_int_line(values + start, k);
            continue;
        }
        write_out_above_threshold();
        CGINTS(values + start, k);
    }
}

// Clears what builds up during output. The channel, encoding, threshold and listing status are
// left as they are.
void reset_output() {
    CgmOutputState& o = out();
    o.buffer.clear();
    o.written = 0;
    o.header_final = false;
    o.in_defaults = false;
    o.partition_left = 0;
    o.partition_rest = 0;
    o.clamped = false;
}

// However many values are clamped, the message appears once until reset_output clears the flag.
void note_clamp() {
    CgmOutputState& o = out();
    if (o.clamped) return;
    o.clamped = true;
    MSGPUT("CGM: values outside the metafile's range were clamped.");
    MSGUSE(1);
}

}  // namespace cgm
