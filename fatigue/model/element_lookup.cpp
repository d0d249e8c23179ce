// fatigue/model/element_lookup.cpp
//
// TVELCH with its index from external to internal element number, TVHXYZ, TVSMEL
// and TVHotspotLabel.
#include "fatigue/model/element_lookup.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "fatigue/geometry/corner_weights.hpp"
#include "fatigue/geometry/geometry_context.hpp"
#include "fatigue/geometry/shell_geometry.hpp"
#include "fatigue/geometry/shell_location.hpp"
#include "fatigue/geometry/solid_jacobians.hpp"
#include "fatigue/geometry/solid_location.hpp"
#include "fatigue/geometry/solid_shapes.hpp"
#include "fatigue/geometry/triangle_coordinates.hpp"
#include "fatigue/lookup/superelement_transformation.hpp"
#include "fatigue/model/element_records.hpp"
#include "fatigue/model/member_cursor.hpp"
#include "fatigue/model/status_reports.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/result_files.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/directory_switch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using fatigue::detail::ElementNodes;
using fatigue::detail::ElementRecord;

// Room for the entries of "TARVIK ELEMENTS". A type is looked up at place type - 1, so types up to
// 200 can be accepted.
constexpr std::int32_t kSettingEntries = 200;
constexpr std::int32_t kShellClass = 2;
constexpr std::int32_t kSolidClass = 5;

// ---------------------------------------------------------------- the index

struct IndexEntry {
    std::int32_t internal = 0;
    std::int32_t type = 0;
};

// The index of the superelement selected on the current input file.
struct ElementIndex {
    // False until a build has run to its end; a cleared or half-filled index is never taken as
    // current.
    bool built = false;
    std::uint64_t epoch = 0;
    // Together with the epoch and the file name these identify what the index was built from. A
    // change in any of them makes the next lookup build it again.
    std::int64_t input = 0, file = 0, superelement = -1, ptab = 0;
    std::string opened;  // the file name of the last OPEN73 when it was built
    std::unordered_map<std::int32_t, IndexEntry> by_external;
    // Filled in the same loop as by_external, for the lookup in the other direction.
    std::unordered_map<std::int32_t, std::int32_t> external_of;  // internal number -> external number
    // Counts completed builds. It does not go back when the index is cleared, so a caller can tell
    // from it whether a lookup reused the index.
    std::int64_t builds = 0;
};

ElementIndex& element_index() {
    static ElementIndex index;
    return index;
}

// Whether the kept index belongs to the open database and the selected input.
bool index_current(const ElementIndex& ix) {
    // The epoch is compared first, so an index from another state of the database is dropped
    // before any file data is looked at.
    if (!ix.built || ix.epoch != storage::database_epoch()) return false;
    const ResultFileState& st = result_file_state();
    const ResultFileSlot* slot = current_input_slot();
    // Without a selected input slot there is nothing to compare with, so the index counts as out
    // of date.
    if (slot == nullptr) return false;
    // Selecting another superelement on the same file leaves the file equal but changes the
    // superelement, and that alone forces a new build.
    return ix.input == st.input && ix.file == slot->file && ix.superelement == slot->superelement &&
           ix.ptab == slot->ptab_address && ix.opened == st.last_name;
}

// Builds the index from every GELMNT1 record of the current superelement; the
// status of a failing count or read (a reference without a record is a gap).
std::int32_t build_index(ElementIndex& ix) {
    ix.by_external.clear();
    ix.external_of.clear();
    // Cleared before the first read, so that leaving early on an error cannot make a partial index
    // look complete.
    ix.built = false;
    std::array<std::int32_t, 6> ranges{};
    std::int32_t count = 0, nref = 0, ierr = 0;
    GNRC73("GELMNT1", count, ranges, nref, ierr);
    if (ierr != 0) return ierr;
    // A negative count would turn into a huge size in the conversion, so it is raised to 0.
    ix.by_external.reserve(static_cast<std::size_t>(std::max(count, 0)));
    // The highest reference bounds the walk; a reference without a record is a gap.
    const std::int32_t last = nref >= 1 ? std::max(count, ranges[0]) : count;
    std::array<femdb::Word32, fatigue::detail::kReadBufferWords> buf{};
    std::int32_t found = 0;
    // Ends as soon as all counted records have been found. With references 1, 2 and 5 it reads up
    // to 5; with 1, 2 and 3 it stops after 3, whatever the upper bound.
    for (std::int32_t k = 1; k <= last && found < count; ++k) {
        const std::array<std::int32_t, 1> ref{k};
        std::int32_t nw = 0, st = 0;
        GRES73("GELMNT1", nw, ref, 1, buf, fatigue::detail::kReadBufferWords, st);
        // Only this status marks a gap. Any other one ends the build, since an index that lacks an
        // element would later report it as not found.
        if (st == 7306) continue;
        if (st != 0) return st;
        ++found;
        const std::int32_t external = femdb::round_half_away32(femdb::real_of(buf[1]));
        // The first record of an external number holds it, as a scan from 1 would.
        ix.by_external.try_emplace(external, IndexEntry{k, femdb::round_half_away32(femdb::real_of(buf[3]))});
        ix.external_of.try_emplace(k, external);
    }
    const ResultFileState& st = result_file_state();
    const ResultFileSlot* slot = current_input_slot();
    // The identity is stored after the reads succeeded. If no slot is selected the defaults go in,
    // and index_current then refuses the index, so it serves only the call that built it.
    ix.epoch = storage::database_epoch();
    ix.input = st.input;
    ix.file = slot != nullptr ? slot->file : 0;
    ix.superelement = slot != nullptr ? slot->superelement : -1;
    ix.ptab = slot != nullptr ? slot->ptab_address : 0;
    ix.opened = st.last_name;
    ix.built = true;
    ++ix.builds;
    return 0;
}

void elch_error(std::string_view text) {
    MSGPUT(text);
    MSGUSE(2);
}

// ----------------------------------------------------------- the point search

struct PointSearchState {
    // Only the outcome of the transformation is kept here, not its matrices. The epoch tells
    // whether that outcome still belongs to the open database.
    bool transformation_built = false;
    std::uint64_t epoch = 0;
    std::int32_t transformation_status = 0;
};

PointSearchState& point_search() {
    static PointSearchState state;
    return state;
}

bool is_fatigue_type(std::int32_t type) {
    switch (type) {
        case 20: case 21: case 24: case 25: case 26: case 28: case 30: case 31: case 32: case 33:
            return true;
        default:
            return false;
    }
}

// Removes rounding noise before coordinates are handed out: -4.0e-7 becomes 0.0, while 2.0e-6
// stays. A tiny negative value thus cannot appear as a negative zero.
double small_to_zero(double v) { return std::abs(v) < 1.0e-6 ? 0.0 : v; }

std::int32_t print_unit() {
    std::int32_t first = 6, second = 6;
    STDUNT(2, first, second);
    return first;
}

// The four element-error labels of the shell reads.
constexpr std::string_view kLabelExternal = "EXTERNAL ELEMENT NO.:";
constexpr std::string_view kLabelInternal = "INTERNAL ELEMENT NO.:";
constexpr std::string_view kLabelType = "ELEMENT TYPE:";
constexpr std::string_view kLabelSuper = "SUPERELEMENT REF. TO SUPEREL. IN GLOB. MODEL.:";

// What differs between the failure reports of a shell read: the routine named as the source and
// two lines of text.
struct ShellReadFailure {
    std::string_view callee;
    std::string_view title1;
    std::string_view title2;
};

// Thicknesses and eccentricities of a shell; true when both were read, else the
// report is issued (with the superelement label when superelement >= 0).
bool read_shell_data(const ElementRecord& e, ElementNodes& n, std::string_view caller, std::int32_t superelement) {
    std::int32_t refs = 0;
    ShellReadFailure failure{};
    // The thicknesses are read first, and the eccentricities only when that succeeded. The report
    // therefore names the first step that went wrong.
    std::int32_t st = fatigue::detail::read_thicknesses(e, n, refs);
    if (st != 0) {
        // Status 1 names BXFGF1 as the source of the failure, any other status GRES73.
        failure = {st == 1 ? "BXFGF1" : "GRES73", "Could not find nodal thicknesses for shell element in",
                   "global model."};
    } else {
        st = fatigue::detail::add_eccentricities(e, n);
        if (st == 1)
            failure = {"BXFGF1", "Program / Result Interface File problems when trying to",
                       "find possible nodal eccentricities in global model."};
        else if (st == 2)
            failure = {"GRES73", "Could not find nodal eccentricities for shell element in", "global model."};
    }
    if (st == 0) return true;
    const std::array<std::string_view, 4> labels{kLabelExternal, kLabelInternal, kLabelType, kLabelSuper};
    // All four values are prepared, but the count passed below decides how many are shown. A
    // negative superelement, as TVHXYZ gives, leaves the last one out.
    const std::array<std::int32_t, 4> values{e.external, e.internal, e.type, superelement};
    ReportRoutineStatus(failure.callee, caller, failure.title1, failure.title2, labels, values,
                        superelement >= 0 ? 4 : 3, -1);
    return false;
}

// The index of the superelement (SUP.IDX of the first SUP record of directory 1).
std::int32_t superelement_index() {
    response::DirectoryBracket bracket;
    // The SUP record is read from directory 1, so the switch must succeed before the handle is
    // ensured. 0 comes back when the directory, the field or the record is not available.
    if (bracket.switch_to(1) != 0) return 0;
    static storage::FieldHandles h{"SUP.IDX"};
    if (!h.ensure()) return 0;
    std::int32_t rec = JNOADR;
    RQADAD(h.table(), JALLNX, rec);
    std::int32_t idx = 0;
    if (rec > 0) RQXI1(JGET, h.table(), rec, h.field(0), idx);
    return idx;
}

// Global point of the natural point for the element's type; the mapping's status.
std::int32_t map_point(const ElementRecord& e, const ElementNodes& n, std::span<const double> nat,
                       std::array<double, 3>& g, std::int32_t iw) {
    // The node arrays have room for the largest element. The spans are cut to the element's own
    // node count so that the mapping sees no unused entries.
    const std::span<const double> x(n.x.data(), static_cast<std::size_t>(e.nodes));
    const std::span<const double> y(n.y.data(), static_cast<std::size_t>(e.nodes));
    const std::span<const double> z(n.z.data(), static_cast<std::size_t>(e.nodes));
    const std::span<const double> t(n.thickness.data(), static_cast<std::size_t>(e.nodes));
    // Only the shell routines report through ierr. For the solids it stays 0, so a mapped solid
    // counts as success; a type outside the list gives -1.
    std::int32_t ierr = 0;
    double l3 = nat[2];
    // Copies for the routines that take their coordinates as variables, so the caller's natural
    // point stays as it was.
    double r1 = nat[0], r2 = nat[1], r3 = nat[2], ze = nat[3];
    // The types differ in which natural values they take. Types 20, 21, 24, 28 and 33 use the
    // first three, type 26 the first, second and fourth, and the others all four. Type 25 is given
    // the thickness of its first node only, the other shells one for each node.
    switch (e.type) {
        case 20: XYZ20(g[0], g[1], g[2], x, y, z, nat[0], nat[1], nat[2], e.internal, iw, 0); break;
        case 21: XYZ08(g[0], g[1], g[2], x, y, z, nat[0], nat[1], nat[2], e.internal, iw, 0); break;
        case 24: XYZ204(g[0], g[1], g[2], x, y, z, nat[0], nat[1], nat[2], t, e.internal, iw, 0, ierr); break;
        case 25: XHZ03(r1, r2, r3, ze, x, y, z, t[0], g[0], g[1], g[2], e.internal, 1, iw, 0, ierr); break;
        case 26: XYZ206(g[0], g[1], g[2], x, y, z, nat[0], nat[1], nat[3], t, e.internal, iw, 0, ierr); break;
        case 28: XYZ208(g[0], g[1], g[2], x, y, z, nat[0], nat[1], nat[2], t, e.internal, iw, 0, ierr); break;
        case 30: XYZ15(g[0], g[1], g[2], x, y, z, nat[0], nat[1], nat[2], nat[3], e.internal, iw, 0); break;
        case 31: XYZ10(g[0], g[1], g[2], x, y, z, nat[0], nat[1], nat[2], nat[3], e.internal, iw, 0); break;
        case 32: XYZ06(g[0], g[1], g[2], x, y, z, nat[0], nat[1], l3, nat[3], e.internal, iw, 0); break;
        case 33: XYZ04(g[0], g[1], g[2], x, y, z, nat[0], nat[1], nat[2], e.internal, iw, 0); break;
        default: ierr = -1; break;
    }
    return ierr;
}

}  // namespace

// ------------------------------------------------------------------- TVELCH

void TVELCH(std::int32_t element, std::int32_t& externalFound, std::int32_t& internal, std::int32_t& type,
            std::int32_t& type_class, std::int32_t& nodes, std::int32_t& dimension, std::int32_t& checkValues,
            std::int32_t& status) {
    // The checks run from the outside in: directory, element number, index, then type. Each has
    // its own status, and the outputs are filled only as far as the checks got.
    status = 0;
    const std::int32_t unit = response::database_unit();
    // The index and the setting depend on an open model, so this check comes before both.
    if (unit <= 0 || !storage::directory_open(unit, 2)) {
        status = kElchNoModel;
        elch_error("Error return from TVELCH. Model does not exist in current directory.");
        return;
    }
    std::array<std::int32_t, kSettingEntries> accepted{};
    std::int32_t n = 0, more = 0;
    HXGEIA("TARVIK ELEMENTS", kSettingEntries, 1, n, accepted, more);
    if (element < 1) {
        status = kElchNoModel;
        MSGPUT("Error return from TVELCH. Input element number");
        MSGINT(1, element);
        MSGADD(1, "is illegal.");
        MSGUSE(2);
        return;
    }
    ElementIndex& ix = element_index();
    // The index is built only when the kept one belongs to another model, file or superelement. A
    // run of lookups on one superelement therefore reads the element records once.
    if (!index_current(ix) && build_index(ix) != 0) {
        ix.built = false;
        status = kElchReadError;
        elch_error("Error return from TVELCH");
        return;
    }
    const auto it = ix.by_external.find(element);
    if (it == ix.by_external.end()) {
        // An unknown number is the one failure here that issues no message, so a caller can try
        // numbers and decide on the status.
        status = kElchNotFound;
        return;
    }
    // Written before the type is checked. With kElchNotFatigue the caller thus still learns the
    // internal number and the type, while externalFound keeps its old value.
    internal = it->second.internal;
    type = it->second.type;
    // A type is accepted when the setting holds it at its own place: 24 needs at least 24 entries
    // and the value 24 in the 24th. The range tests come first because they guard the array
    // access.
    if (type < 1 || type > n || accepted[static_cast<std::size_t>(type - 1)] != type) {
        status = kElchNotFatigue;
        elch_error("Error return from TVELCH");
        return;
    }
    externalFound = element;
    std::int32_t st = 0;
    DDNODE(type, nodes, st);
    DDATT3(type, dimension, st);
    DDTYPI(type, type_class, st);
    if (dimension == 2) {
        // Gives 10 for four nodes, 6 for six nodes and 8 for three or eight, the same totals as
        // the shell layouts of TVCheckPointLayout. A change to one has to be made in the other.
        checkValues = nodes == 4 ? 10 : nodes == 6 ? 6 : 8;
    } else {
        checkValues = (type == 31 || type == 33) ? 4 : 8;
    }
}

namespace fatigue {
// Resetting built is enough to force a new build, so the stored identity can stay.
void clear_element_index() {
    ElementIndex& ix = element_index();
    ix.by_external.clear();
    ix.external_of.clear();
    ix.built = false;
}
std::int32_t external_element_number(std::int32_t internal, std::int32_t& status) {
    status = 0;
    ElementIndex& ix = element_index();
    // The assignment inside the condition runs only when the index is out of date, so a current
    // index leaves the status at 0.
    if (!index_current(ix) && (status = build_index(ix)) != 0) {
        ix.built = false;
        return 0;
    }
    const auto it = ix.external_of.find(internal);
    if (it == ix.external_of.end()) {
        status = kElchNotFound;
        // 0 stands for no element with either failure; the status tells a number that is not there
        // from a read that failed.
        return 0;
    }
    return it->second;
}
std::int64_t element_index_builds() { return element_index().builds; }
// The next search determines the transformation again. The stored epoch need not be touched,
// because the built flag is tested before it.
void reset_point_search() {
    PointSearchState& st = point_search();
    st.transformation_built = false;
    st.transformation_status = 0;
}
}  // namespace fatigue

// ------------------------------------------------------------------- TVHXYZ

void TVHXYZ(std::int32_t internal, std::span<const double> natural, std::span<double> global, std::int32_t& status) {
    // Set to failure at the start, so each early return reports 1. It becomes 0 only once the
    // point has been written.
    status = 1;
    const std::int32_t iw = print_unit();
    ElementRecord e;
    // All four natural values are read by some of the mappings, and three results are written, so
    // shorter spans are turned away before any access.
    if (natural.size() < 4 || global.size() < 3) return;
    if (fatigue::detail::read_element(internal, e) != 0) {
        const std::array<std::string_view, 3> labels{kLabelExternal, kLabelInternal, kLabelType};
        // Only the internal number is known when the record cannot be read, so the other two are
        // shown as 0.
        const std::array<std::int32_t, 3> values{0, internal, 0};
        ReportRoutineStatus("GRES73", "TVHXYZ", "Could not find element among the GELMNT1 records", "", labels,
                            values, 3, -1);
        return;
    }
    ElementNodes n;
    if (fatigue::detail::read_coordinates(e, n) != 0) return;
    // Solids need no thickness or eccentricity. For shells both must be in place before mapping,
    // as the thicknesses go into the formulas.
    if (e.type_class == kShellClass && !read_shell_data(e, n, "TVHXYZ", -1)) return;
    // The result is gathered here first, so a mapping that returns an error leaves the caller's
    // values alone.
    std::array<double, 3> g{};
    if (map_point(e, n, natural, g, iw) != 0) return;
    std::copy(g.begin(), g.end(), global.begin());
    status = 0;
}

// ------------------------------------------------------------------- TVSMEL

void TVSMEL(std::string_view label, double tolerance, std::span<const double> point, std::int32_t element,
            std::int32_t mode, std::int32_t control, std::vector<std::int32_t>& found, std::span<double> natural,
            std::span<double> rawNatural, std::span<double> projected, std::span<double> shape,
            std::span<double> best, std::int32_t& locFlagA, std::int32_t& locFlagB, std::int32_t& status) {
    found.clear();
    status = 0;
    // Starts anew with each call, so best is compared within one search only. An element whose
    // located point is 1.0e8 or more away is never recorded.
    double best_distance = 1.0e8;
    ElemGeomConstants();
    const std::array<double, 3> p{point[0], point[1], point[2]};
    PointSearchState& ps = point_search();
    {
        response::DirectoryBracket bracket;
        std::string system(16, ' ');
        HXGETC("COORD REF SYSTEM", system);
        // The transformation is determined once for each epoch of the database. Its status is kept
        // too, so after a failure later searches stop here with the same status until the epoch
        // changes or reset_point_search is called.
        if (!ps.transformation_built || ps.epoch != storage::database_epoch()) {
            std::array<double, 16> t{}, tinv{};
            std::int32_t st = 0;
            TVCTRN(t, tinv, st);
            ps.transformation_status = st;
            ps.transformation_built = true;
            ps.epoch = storage::database_epoch();
        }
        if (ps.transformation_status != 0) {
            status = ps.transformation_status;
            return;
        }
    }
    const std::int32_t super_index = superelement_index();
    const std::int32_t iw = print_unit();
    // A negative control runs the location even when the point is outside the enlarged box.
    bool force = control < 0;
    bool first = true;
    // A search of the selection starts at its first member: a walk over all members
    // that an earlier search left part-way is begun anew.
    auto restart_walk = [] {
        // The cursor goes back only for a walk over all members. A walk over a named selection
        // goes on where it stands.
        FrameSelectionEntry& m = frame_selection_state().member;
        if (m.set_mode && m.current_selection == 0) m.cursor = -1;
    };
    if (mode == 0) restart_walk();
    for (;;) {
        // Step 2: the next element to try.
        std::int32_t internal = 0;
        // Mode 1 tries the given element; mode 0 takes one after another from TVNXEL.
        if (mode == 1 && first) {
            internal = element;
        } else {
            // Reached in mode 1 only after the given element has been tried, so that mode never
            // goes on to a second one.
            if (mode == 1) return;
            std::int32_t record = -1, st = 0;
            TVNXEL(record, internal, st);
            // The usual end of a search in mode 0: the walk is exhausted, and found holds what was
            // collected.
            if (record == -1) return;
        }
        first = false;
        ElementRecord e;
        if (fatigue::detail::read_element(internal, e) != 0) {
            MSGPUT("ERROR: Could not find element definition");
            MSGPUT("       Superelement: $$$$$$, Ext.Element: $$$$$$");
            // The $ fields of the message are filled in order. The external number is shown as 0,
            // since it would have come from the record that could not be read.
            MSIINT(super_index);
            MSIINT(0);
            MSGPUT("       Internal Element no.: $$$$$$");
            MSIINT(internal);
            MSGUSE(2);
            return;
        }
        if (!is_fatigue_type(e.type)) {
            // A search passes over unsupported types silently, but a chosen element of such a type
            // is reported and the call turns into a search. mode is a local copy, so the caller's
            // value does not change, and the walk must be set to its start first.
            if (mode == 1) {
                MSGPUT("* Selected element is an element type not supported by TARVIK.");
                MSGPUT("  Element number: $$$$$,  Element type: $$$");
                MSIINT(e.external);
                MSIINT(e.type);
                MSGPUT("  A search for elements containing the point is started.");
                MSGUSE(0);
                mode = 0;
                restart_walk();
            }
            continue;
        }
        ElementNodes n;
        if (fatigue::detail::read_coordinates(e, n) != 0) return;
        const bool shell = e.type_class == kShellClass;
        if (shell && !read_shell_data(e, n, "TVSMEL", super_index)) return;

        // Step 6: the element's box, enlarged by half its size on every side.
        std::array<double, 3> lo{1.0e30, 1.0e30, 1.0e30}, hi{-1.0e30, -1.0e30, -1.0e30};
        for (std::int32_t k = 0; k < e.nodes; ++k) {
            const auto i = static_cast<std::size_t>(k);
            // Thickness widens the box in all three directions, whichever way the shell faces. For
            // solids it is 0.
            const double t = shell ? n.thickness[i] : 0.0;
            const std::array<double, 3> c{n.x[i], n.y[i], n.z[i]};
            for (std::size_t a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], c[a] - t);
                hi[a] = std::max(hi[a], c[a] + t);
            }
        }
        const double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
        // Diagonal of the box before it is enlarged; the tolerance of the inside test is scaled
        // with it below.
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        bool in_box = true;
        for (std::size_t a = 0; a < 3; ++a) {
            // A side from 0 to 2 accepts coordinates from -1 to 3. The box is only a quick filter
            // that spares far elements the location; whether the point is inside is decided by
            // CHCK30.
            const double half = 0.5 * (hi[a] - lo[a]);
            if (p[a] < lo[a] - half || p[a] > hi[a] + half) in_box = false;
        }

        bool inside = false;
        if (in_box || force) {
            const std::span<const double> x(n.x.data(), static_cast<std::size_t>(e.nodes));
            const std::span<const double> y(n.y.data(), static_cast<std::size_t>(e.nodes));
            const std::span<const double> z(n.z.data(), static_cast<std::size_t>(e.nodes));
            const std::span<const double> t(n.thickness.data(), static_cast<std::size_t>(e.nodes));
            double xi = 0, et = 0, ze = 0;
            std::array<double, 3> located{};
            std::array<double, 4> raw{};
            std::int32_t st = 0;
            // The two location routines return the raw coordinates and the flags in different
            // positions: the shell one gives locFlagB, raw, locFlagA, the solid one raw, locFlagA,
            // locFlagB. Swapping them would compile, because both flags are integers.
            if (shell) {
                XHZ230(xi, et, ze, located, control, x, y, z, t, p[0], p[1], p[2], 1.0e-6, tolerance, label,
                       e.type, e.internal, e.nodes, iw, 0, locFlagB, raw, locFlagA, st);
            } else {
                XHZ330(xi, et, ze, located, control, x, y, z, p[0], p[1], p[2], 1.0e-6, tolerance, label, e.type,
                       e.internal, e.nodes, iw, 0, raw, locFlagA, locFlagB, st);
            }
            // Without a zero status and a zero locFlagB none of the output arrays is written, and
            // the element counts as not containing the point.
            if (st == 0 && locFlagB == 0) {
                for (std::size_t k = 0; k < 4 && k < rawNatural.size(); ++k) rawNatural[k] = small_to_zero(raw[k]);
                const double factor = shell ? 1.4142099618911743 : 1.7320499420166016;
                // The tolerance shrinks as the element grows: for a shell with tolerance 0.01 it
                // is about 0.0014 at a diagonal of 10 and about 0.014 at 1. A zero diagonal takes
                // the tolerance as given, which avoids the division.
                const double inside_tolerance = d > 0.0 ? tolerance * factor / d : tolerance;
                bool match = false;
                std::int32_t ierr = 0;
                CHCK30(match, xi, et, ze, inside_tolerance, e.type, e.internal, iw, 0, ierr);
                inside = match && ierr == 0;
                // The coordinate that follows from the others. With 0.2, 0.3 and 0.1 the
                // tetrahedra get 0.4 and the other types 0.5, because the third value is left out
                // for them.
                const double fourth = (e.type == 31 || e.type == 33) ? 1.0 - xi - et - ze : 1.0 - xi - et;
                const std::array<double, 4> nat{small_to_zero(xi), small_to_zero(et), small_to_zero(ze),
                                                small_to_zero(fourth)};
                // Written for each located element, inside or not. After a search, natural and
                // projected therefore belong to the element located last, which need not be one of
                // those in found.
                std::copy_n(nat.begin(), std::min<std::size_t>(4, natural.size()), natural.begin());
                std::copy_n(located.begin(), std::min<std::size_t>(3, projected.size()), projected.begin());
                const double ddx = p[0] - located[0], ddy = p[1] - located[1], ddz = p[2] - located[2];
                const double distance = std::sqrt(ddx * ddx + ddy * ddy + ddz * ddz);
                // The nearest located element is recorded even when the point lies outside it, so
                // a search that finds nothing can still name the closest one. On equal distances
                // the earlier element stays.
                if (distance < best_distance && best.size() >= static_cast<std::size_t>(fatigue::kBestEntries)) {
                    best_distance = distance;
                    // Order of the entries: external number, distance, three coordinates of the
                    // located point, four natural, four raw, and the type at place 13.
                    best[0] = e.external;
                    best[1] = distance;
                    std::copy(located.begin(), located.end(), best.begin() + 2);
                    std::copy(nat.begin(), nat.end(), best.begin() + 5);
                    for (std::size_t k = 0; k < 4; ++k) best[9 + k] = small_to_zero(raw[k]);
                    best[13] = e.type;
                }
            }
        }
        if (inside) {
            found.push_back(e.external);
            if (mode == 0) {
                // Once an element contains the point, the remaining ones are located only if the
                // point is in their enlarged box, even with a negative control.
                force = false;
                continue;
            }
            // With this control the caller gets the element and its coordinates but no shape
            // values.
            if (control == -1) return;
            // Evaluated at the natural coordinates just written, so the caller's span has to be
            // large enough to have received them.
            TVSHPT(e.type, natural, shape);
            return;
        }
        if (mode == 1) return;
    }
}

// ----------------------------------------------------------- TVHotspotLabel

void TVHotspotLabel(std::span<const std::string> inUse, std::int32_t inUseCount, std::span<std::string> list,
                    std::int32_t& listCount) {
    // Each prefix is combined with each of the 14 kinds, which makes 42 states, with all kinds of
    // one prefix in a row. "1t2-Quadri" is thus at place 15, counted from 0.
    constexpr std::array<std::string_view, 3> kPrefixes{"Hot-", "1t2-", "3t2-"};
    constexpr std::array<std::string_view, 14> kKinds{"NoTarvikEle", "Quadri", "Triang", "Tetra",
                                                      "FQUS24",      "FTRS25", "SCTS26", "SCQS28",
                                                      "IHEX20",      "LHEX21", "IPRI30", "ITET31",
                                                      "TPRI32",      "TETR33"};
    const std::size_t length = static_cast<std::size_t>(fatigue::kHotspotStateLength);
    std::size_t k = 0;
    for (std::string_view prefix : kPrefixes) {
        for (std::string_view kind : kKinds) {
            // Leaves the inner loop only. The next prefix meets the same condition at once, so
            // nothing is written beyond the list.
            if (k >= list.size()) break;
            std::string state = std::string(prefix) + std::string(kind);
            // All entries have the same length, filled up with blanks; a blanked entry below is
            // given that length too.
            state.resize(length, ' ');
            list[k++] = state;
        }
    }
    listCount = fatigue::kHotspotStates;
    // The count is held to the size of the span. A count of 0 or less leaves the list as built.
    const std::int32_t n = std::min(inUseCount, static_cast<std::int32_t>(inUse.size()));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string_view used = services::trim_trailing(inUse[static_cast<std::size_t>(i)]);
        // A blank name would match an entry blanked earlier, so it is skipped.
        if (used.empty()) continue;
        // Runs over the k entries written above and does not touch the rest of the caller's list.
        for (std::size_t j = 0; j < k; ++j) {
            if (services::trim_trailing(list[j]) == used) {
                // A state in use is blanked where it stands, so the others keep their places. Each
                // state occurs once in the list, so the search can stop at the first match.
                list[j] = std::string(length, ' ');
                break;
            }
        }
    }
}
