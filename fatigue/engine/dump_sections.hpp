// fatigue/engine/dump_sections.hpp
//
// The layout of the dump file (DMP: stress transfer functions, moments of the
// response spectrum, damages per sea state, per direction and per position) and of
// the exceedance file (PEX: stress ranges, probabilities of exceedance, Weibull
// values) for the whole program: their opening ("New" with the old file kept as
// ".bak", "Old" appended), their headings and the sections of one check point. Two
// writers use them: the dump of a run while it goes on (TVDMPR, the points whose
// results are not saved) and the dump of a run's stored results (the dump print
// command and the end of a run with saved results). The two forms differ in a few
// places, told by DumpForm: the stored form prints the levels from 0, has one more
// line in the moments title, calls a damage below 1e-20 "less than 1.E-12" and keeps
// the sea states of directions with a probability of at least 1e-20; its fits never
// give a number that is not finite.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fatigue/engine/element_check.hpp"
#include "fatigue/engine/response_moments.hpp"
#include "fatigue/model/run_state.hpp"

namespace engine {

// The check point being dumped.
struct DumpPoint {
    bool hotspot = false;
    std::string name;               // element name or hot-spot name
    std::int32_t element = 0;       // element number (of the read-out point at a hot spot)
    std::int32_t readout_kind = 1;  // hot spots: 1 the hot spot, 2 t/2, 3 3t/2
};

enum class DumpForm {
    kDuringRun,  // the points of a run while it goes on
    kStored,     // the stored results of a run
};

// One dump file: lines go to its unit while it is open; the first failed write is
// kept.
class DumpOut {
public:
    DumpOut(std::int32_t unit, bool open) : unit_(unit), open_(open) {}
    void line(std::string_view text);
    void empty() { line(""); }
    // One blank and the text padded to 72 characters.
    void text(std::string_view t);
    bool open() const { return open_; }
    std::int32_t status() const { return status_; }

private:
    std::int32_t unit_;
    bool open_;
    std::int32_t status_ = 0;
};

// The date and time of the headings: year-month-day hour:minute:second.
std::string dump_stamp();

// Opens one dump file on the unit, the name from the settings of the three keys
// (prefix, name, "." and extension) into FULL_NAME: "New" makes it afresh (an
// existing one kept as ".bak"), "Old" appends, falling back to a new file. Status of
// the open (or of the closing of the unit before a new file).
std::int32_t open_dump_file(std::int32_t unit, std::string_view prefix_key, std::string_view name_key,
                            std::string_view ext_key, bool file_new, std::span<char> full_name);

// The headings of the two files.
void write_dmp_heading(DumpOut& o, const fatigue::DumpPrintOptions& d, bool hotspot, std::string_view kind,
                       std::string_view run, std::string_view stamp);
void write_pex_heading(DumpOut& o, const fatigue::DumpPrintOptions& d, bool hotspot, std::string_view kind,
                       std::string_view run, std::string_view stamp);

// What the sections of one point are written from.
struct DumpSectionInputs {
    DumpForm form = DumpForm::kDuringRun;
    const fatigue::DumpPrintOptions* options = nullptr;
    const DumpPoint* point = nullptr;
    const ElementCheckResult* result = nullptr;   // positions, their point numbers and transfer functions
    const SpectralEnvironment* env = nullptr;
    float life = 0.0f;                            // "FATIGUE LIFE" (design life, years)
    std::int32_t nlev = 1;                        // exceedance levels
    bool weibull_fit = false;                     // the run's Weibull option is on
    bool pex = false;                             // the exceedance file takes this point
};

// The PEX point header and every position's sections of one point.
void write_point_sections(const DumpSectionInputs& in, DumpOut& dmp, DumpOut& pex);

}  // namespace engine
