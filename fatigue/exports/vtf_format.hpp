// fatigue/exports/vtf_format.hpp
//
// The text of a VTF result file (format version 1.00 of the outside 3-D result
// viewer) as the program writes it: the layouts of its data lines, the element
// keywords and node orders, the texts of the check positions, and the check of a
// file's tail before a VTF output is appended to it.
//
// A VTF output appends, in this order: the identification lines (a new file only),
// a comment header, a *NODES block (a new file only), one *ELEMENTS block, per
// result field a *RESULTS block with the *GLVIEWSCALAR block that names it, and one
// *GLVIEWGEOMETRY block, which is always the last block of the file. Every line is
// written without trailing blanks; a number too wide for its columns is a row of
// "*" (the Fortran edits of the edit library).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fatigue_exports {

// Node line: the external node number in 8 columns, then x, y and z each after one
// blank in 16 columns, one digit before the point and eight after it.
std::string vtf_node_line(std::int32_t external, double x, double y, double z);
// Element line: the element number and then its node numbers, each after one blank
// in 8 columns.
std::string vtf_element_line(std::int32_t external, std::span<const std::int32_t> nodes);
// Real value line: one value in 12 columns, one non-zero digit before the point and
// four after it; an exponent of three digits drops the letter E.
std::string vtf_real_value_line(double value);
// Integer value line: the integer in 4 columns (MAX AMPLITUDE POINT).
std::string vtf_integer_value_line(std::int32_t value);
// The id lines of a geometry block listing 1 to n: ten ids a line, each in 5
// columns and followed by a comma, the very last id without one.
std::vector<std::string> vtf_id_list_lines(std::int32_t n);
// The id line of a *GLVIEWSCALAR block: the id in 6 columns.
std::string vtf_scalar_id_line(std::int32_t id);
// The text without trailing blanks (every line of the file is written so).
std::string vtf_trimmed(std::string_view text);

// The text of the "Fatigue points" line for a check position (RUN.FCP); empty for
// an unknown position. The long-term response file uses the same texts.
std::string_view check_position_text(std::string_view position);

// The VTF writing of an element type of the fatigue check: its keyword line, its
// node count, the node order of its element lines and per-element-node values
// (entry i: the position in the element's own node list of the node written at
// place i) and its mid-side nodes with the two corners each lies between (positions
// in the element's node list, from 1). Null for a type that is never written.
struct VtfElementType {
    std::int32_t type = 0;
    std::string_view keyword;                 // "%QUADS", ...
    std::int32_t nodes = 0;
    std::span<const std::int32_t> order;      // VTF node order
    struct MidSide {
        std::int32_t corner_a, mid, corner_b;
    };
    std::vector<MidSide> mid_sides;           // empty for the linear types
    bool shell = false;
};
const VtfElementType* vtf_element_type(std::int32_t type);

// The check of the tail of a VTF file before an output is appended to it. The lines
// are fed one at a time from the last line of the file backwards; the tail is
// accepted when it is what this program writes last: a "*GLVIEWGEOMETRY 1" block
// with its three option lines and list lines holding exactly the ids 1 to N in the
// layout above, and before it the id line of a *GLVIEWSCALAR block. N is then the
// element-block counter and the geometry count of the file, the scalar id its
// results-block counter.
class VtfTailCheck {
public:
    enum class Step { kMore, kAccepted, kRefused };
    Step feed(std::string_view line);
    std::int32_t element_blocks() const { return count_; }
    std::int32_t results_blocks() const { return results_; }
    std::int32_t node_block() const { return node_block_; }
    // Lines fed so far.
    std::int32_t lines() const { return fed_; }

private:
    enum class Stage { kLastList, kList, kElements, kDescription, kName, kGeometry, kScalarId, kDone };
    Stage stage_ = Stage::kLastList;
    std::int32_t count_ = 0, list_line_ = 0, results_ = 0, node_block_ = 0, fed_ = 0;
};

// The whole tail check over the lines of a file's end, last line last: the step
// reached and, when accepted, the counters.
VtfTailCheck::Step check_vtf_tail(std::span<const std::string> lines, VtfTailCheck& check);

}  // namespace fatigue_exports
