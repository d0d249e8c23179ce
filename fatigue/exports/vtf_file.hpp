// fatigue/exports/vtf_file.hpp
//
// The VTF result file of the VTF writers and its state: TVVTFO opens the file for
// one VTF output (new, or appended after a check of its tail that reads the block
// counters back), writes the identification lines of a new file and the comment
// header of every output and, for shell results on both surfaces, opens the
// scratch file that collects the second surface's *RESULTS block. The stress-
// transfer display of the fatigue displays opens and heads its curve-plot files
// through TVVTFO too (kind "CurvePlot"), so it is public.
//
// The state of the writers, VtfWriterState, lives here: the open files, the block
// counters of the file (kept from one output to the next, so that appended outputs
// continue the numbering) and the flags that the model, results and view writers
// pass on to each other within one output. Writes are latched: the first failed
// write of a file is kept and reported by vtf_close, so an output never ends as a
// success over a line that did not reach the file.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fatigue_exports {

struct VtfWriterState {
    bool open = false;                  // the VTF file is open on its unit
    bool scratch_open = false;          // the scratch file is open on its unit
    std::string file_name;              // full name of the VTF file
    std::int32_t element_blocks = 0;    // element-block counter of the file
    std::int32_t results_blocks = 0;    // results-block counter
    std::int32_t geometry_count = 0;    // geometry count (ids listed by the geometry block)
    std::int32_t scratch_lines = 0;     // lines of the scratch file to copy
    std::int32_t geometry_lines = 0;    // lines of the last geometry block written
    std::int32_t node_block = 0;        // hierarchy index of the analysed superelement
    bool shell_elements = false;        // the run's elements include shells
    bool two_surface_request = false;   // set by TVVTFM before the opening
    bool both_surfaces = false;         // set by TVVTFO: the scratch file takes the second surface
    bool first_results = false;         // the next element writes the *RESULTS header lines
    bool current_run = false;           // the output is of the run being executed
    std::string run_name;               // VTF run name, 16 characters, left-adjusted
    std::string surface = "BOTH";       // surface selection: "BOTTOM", "TOP" or "BOTH"
    std::string check_position;         // check position of the output's run (RUN.FCP)
    std::int32_t governing_point = 1;   // of the element last valued
    std::int32_t write_status = 0;      // first failed write of the VTF file
    std::int32_t scratch_status = 0;    // first failed write of the scratch file
    bool open_failed = false;           // the last TVVTFO could not open the VTF file itself
};
VtfWriterState& vtf_writer_state();
// Closes the files and sets the state back to its start (tests, a new model).
void reset_vtf_writer();

// The unit numbers of the VTF file and its scratch file (the run state's, else 35
// and 36).
std::int32_t vtf_unit();
std::int32_t vtf_scratch_unit();

// One line to the VTF file, or to the scratch file, its trailing blanks removed.
void vtf_write(std::string_view line);
void vtf_write_scratch(std::string_view line);

// Reads the tail of the file open on the unit, positioned after its last line, back
// through the tail check, a line at a time from the end: true when the check accepts
// it, the unit then positioned after the id line of the last *GLVIEWSCALAR block, so
// that the next write replaces the old geometry block. Only the tail is read.
class VtfTailCheck;
bool read_vtf_tail(std::int32_t unit, VtfTailCheck& check);

// Closes the VTF file and the scratch file when they are open. Status 0, else the
// first failed write of either file or a failed close.
std::int32_t vtf_close();

// Issues one message of the text at the severity, its lines broken between words.
void say_words(std::string_view text, std::int32_t severity);

}  // namespace fatigue_exports

// Opens the VTF file for one output. MODE (20 characters) in: "NEW" creates the file
// (an existing one is kept as ".bak"), anything else appends; out: the status the
// file was opened with, "NEW", "APPEND" or, after a failure, "UNKNOWN". KIND is
// "ContourPlot" (fatigue results: the tail of an appended file is checked and its
// counters read back, the run name is in the header, the scratch file is opened for
// two surfaces) or "CurvePlot". CHECK_POSITION is the run's check position. STATUS 0,
// the failing close or open status, or 1 when the tail of an existing file is not
// what this program writes (the file unchanged).
void TVVTFO(std::span<char> MODE, std::string_view KIND, std::string_view CHECK_POSITION, std::int32_t& STATUS);
