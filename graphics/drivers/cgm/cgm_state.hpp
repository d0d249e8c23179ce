// graphics/drivers/cgm/cgm_state.hpp
//
// The one state of the CGM driver (device type 35) and the element writers that its
// units share. The driver writes a Computer Graphics Metafile in the binary
// encoding (3), the character encoding (2) or a clear-text listing (4):
//   cgm_encoding.cpp   element framing, numbers, colours, strings and points;
//   cgm_metafile.cpp   the metafile and picture frame and the colour tables;
//   cgm_elements.cpp   attributes, point lists, pattern tables, cell rows, circles,
//                      arcs and texts;
//   cgm_driver.cpp     the driver entry, the control requests and the orders.
// The binary and character encodings collect their bytes in a buffer (one byte per
// word) handed to ZGWRIT on the plot-file handle; the listing is written as text
// records on a record-layer unit.
//
// Value ranges: a number that the encoding cannot hold is written as the nearest
// value it can hold, and the first such clamp of a metafile is reported once.
// Polygons keep every vertex; a binary point list longer than 32767 bytes is
// written in partitions.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr std::int32_t kCgmCharacter = 2;
inline constexpr std::int32_t kCgmBinary = 3;
inline constexpr std::int32_t kCgmListing = 4;
inline constexpr std::int32_t kCgmFlushThreshold = 288;
inline constexpr std::int32_t kCgmPolylinePoints = 128;
inline constexpr std::int32_t kCgmMaxColourIndex = 255;
// The least width of the VDC extent declared, in heights: a page of 16:9.
inline constexpr float kCgmWidestPage = 16.0f / 9.0f;

// The encoding layer's state.
struct CgmOutputState {
    std::int32_t encoding = kCgmCharacter;  // 2 character, 3 binary, 4 listing
    std::int32_t channel = 1;               // plot-file handle (2, 3) or record unit (4)
    std::vector<std::int32_t> buffer;       // pending bytes of encodings 2 and 3, one per word
    std::int64_t written = 0;               // bytes handed to ZGWRIT since the metafile began
    std::int32_t threshold = kCgmFlushThreshold;
    std::size_t header_position = 0;        // binary: buffer index of the current header
    std::size_t parameter_start = 0;        // binary: buffer size just after that header
    bool header_final = false;              // binary: the header already holds its length
    bool in_defaults = false;               // a METAFILE DEFAULTS REPLACEMENT is open
    std::size_t saved_header_position = 0;
    std::size_t saved_parameter_start = 0;
    std::int32_t current_class = 0;
    std::int32_t current_id = 0;
    std::size_t partition_left = 0;         // binary: bytes left in the open partition
    std::size_t partition_rest = 0;         // binary: bytes of the partitions still to come
    bool clamped = false;                   // a value was clamped in this metafile
    std::int32_t listing_status = 0;        // first failed record write of the listing
    std::array<double, 2> last_point{};     // character encoding: the point a reader has now
};

// The attributes last written in the current picture.
struct CgmAttributeMemory {
    std::int32_t line_type = 1;
    float line_width = 1.0f;
    std::int32_t line_colour = 1;
    std::int32_t marker_type = 3;
    float marker_size = -1.0f;
    std::int32_t marker_colour = 1;
    std::int32_t text_font = 1;
    std::int32_t character_set = 1;
    std::int32_t text_colour = 1;
    std::int32_t interior_style = 1;  // the kernel's style number (written minus 1)
    std::int32_t fill_colour = 1;
    std::int32_t hatch_index = 1;
    std::int32_t pattern_index = 1;
};

// The text attributes last written in the current picture.
struct CgmTextMemory {
    float height = -1.0f;
    float spacing = 0.0f;
    float expansion = 1.0f;
    std::array<float, 4> orientation{0.0f, 1.0f, 1.0f, 0.0f};  // up x, up y, base x, base y
};

// Points gathered for the next point list (VDC).
struct CgmPointBuffer {
    std::vector<float> x, y;
    bool element_opened = false;  // a POLYGON is open and draws gather its vertices
    std::int32_t point_state = 0;  // 0 drawing, 1 after a text, 2 a move is pending
    std::size_t count() const { return x.size(); }
    void clear() {
        x.clear();
        y.clear();
    }
    void add(float px, float py) {
        x.push_back(px);
        y.push_back(py);
    }
};

struct CgmPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// The driver's one state.
struct CgmDriverState {
    CgmOutputState out;
    CgmPointBuffer points;
    CgmAttributeMemory written;
    CgmTextMemory text_written;

    std::int32_t default_character_set = 2;
    bool metric = false;
    bool write_vdc_extent = true;
    float vdc_width = 1.42f, vdc_height = 1.0f;
    float square = 1.0f;                       // S = min(W, H)
    // The VDC extent declared, and the device surface answered to the inquiry, is (0, 0)
    // to (declared width, H): the plot area W x H widened to at least 16:9.
    float declared_width = 1.42f;
    std::int32_t rx = 512, ry = 512;
    float ux = 1.0f / 512.0f, uy = 1.0f / 512.0f;
    std::array<float, 4> viewport{1.0f, 0.5f, 1.0f, 0.5f};  // x extent, x centre, y extent, y centre
    std::array<float, 4> window{1.0f, 0.5f, 1.0f, 0.5f};
    float ax = 1.0f, ay = 1.0f, bx = 0.0f, by = 0.0f;
    bool mapping_valid = false;
    CgmPoint current, pen, end_point, reference;
    std::int32_t kernel_line_type = 1;
    std::int32_t cgm_line_type = 1;
    std::int32_t colour_index = 1;
    float pending_line_width = 1.0f;
    float pending_marker_size = 0.003f;
    std::int32_t character_set_code = 0;
    std::int32_t text_font = 0;
    std::array<float, 2> character_box{0.7f, 1.0f};
    std::int32_t fill_high = 0;
    std::int32_t fill_mode = 0;
    std::array<std::int32_t, 25> builtin_slots{};      // [1..24]: code loaded, 0 none
    std::array<std::array<std::int32_t, 2>, 9> defined_sizes{};  // [1..8]: columns, rows
    std::array<std::int32_t, 2> last_pattern_size{-1, -1};
    bool pattern_open = false;
    bool picture_open = false;
    std::int32_t picture_number = 0;
    std::int32_t status = 0;
    bool colour_inversion = false;
    std::array<std::array<std::int32_t, 3>, 8> default_table{};
    std::array<std::int32_t, 3> background{0, 0, 0};
};

namespace cgm {
// The driver state.
CgmDriverState& state();
}  // namespace cgm

// ---- Encoding layer (cgm_encoding.cpp) ------------------------------------------------
// Starts element (class, id).
void CGHEAD(std::int32_t element_class, std::int32_t id);
// Ends the element started last.
void CGENDE();
// Writes n integers (n < 1 writes nothing in encodings 2 and 3).
void CGINTS(const std::int32_t* values, std::int32_t n);
// Writes one real (a VDC coordinate or a real parameter).
void CGNUMB(float value);
// Writes one direct colour.
void CGRGB(std::int32_t red, std::int32_t green, std::int32_t blue);

namespace cgm {

void write_int(std::int32_t value);
// A string parameter (metafile identifier, picture identifier, designations).
void write_string(std::string_view text);
// A keyword of the listing (written only in encoding 4).
void write_keyword(std::string_view keyword);
// A line of the listing as it stands.
void listing_line(std::string_view line);
// Binary: the element's header gets its final length now (partitions when longer
// than the long form holds).
void final_header(std::size_t length);
// Raw bytes into the buffer (encodings 2 and 3).
void put_byte(std::int32_t byte);
// Binary 16-bit value, high byte first.
void put_word(std::int32_t value);
// The points of a point list in the encoding's point form.
void write_points(const std::vector<float>& x, const std::vector<float>& y, bool check_flush);
// One point in the point form (listing: one point line).
void write_point(float x, float y);
// Writes the buffer out when it holds bytes (encodings 2 and 3).
void write_out();
// Writes the buffer out when it holds more than the threshold.
void write_out_above_threshold();
// Integer rows of eight (pattern cells, cell rows): buffer check before each group.
void write_index_groups(const std::int32_t* values, std::int32_t n);
// Empties the buffer without writing it and starts a new metafile's bookkeeping.
void reset_output();
// A value was clamped: the first clamp of a metafile is reported.
void note_clamp();

}  // namespace cgm

// ---- Metafile frame (cgm_metafile.cpp) --------------------------------------------
void CGBGMF(std::int32_t colour_inversion);
void CGBGPC(std::int32_t kind);
void CGCTAB(const std::array<std::array<std::int32_t, 3>, 8>& table, std::int32_t count);
void CGCOLT(std::int32_t first, const std::int32_t* colours, std::int32_t n);

// ---- Element writers (cgm_elements.cpp) -------------------------------------------
void CGATTR(std::string_view name, std::int32_t value);
void CGPDAT();
void CGUPAT(std::int32_t code, std::int32_t columns, std::int32_t rows, const std::int32_t* cells, std::int32_t n);
void CGCELA(std::int32_t column, std::int32_t row, const std::int32_t* colours, std::int32_t n);
void CGCIRC(std::int32_t direction);
void CGPATT(std::int32_t slot, std::int32_t background, std::int32_t foreground);
// characters: the order's data words, two characters each.
void CGTEXT(const std::int32_t* characters, std::int32_t n);
void CGTSTR(const std::int32_t* characters, std::int32_t& n);

namespace cgm {
// Writes the gathered points when more than one is gathered.
void flush_points();
// Resets the attribute and text memories at a new picture.
void reset_attribute_memory();
}  // namespace cgm
