// fatigue/exports/vtf_model.cpp
//
// TVVTFM, TVVTFP and TVVTFE.
#include "fatigue/exports/vtf_model.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "fatigue/engine/run_record.hpp"
#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/exports/vtf_format.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "framecheck/services/superelement_records.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"

namespace fatigue_exports {
namespace {

constexpr std::int32_t kRecordWords = 1100;
using Buffer = std::array<femdb::Word32, kRecordWords>;

constexpr std::int32_t kNoPointerTable = 7309;

// The external node numbers of the superelement's internal nodes, read once per
// superelement.
struct ModelState {
    std::int32_t superelement = -1;
    std::vector<std::int32_t> external;   // by internal number - 1; 0 not read yet
    Buffer buffer{};
    storage::FieldHandles mem{"MEM.CON"};
};
ModelState& model() {
    static ModelState m;
    return m;
}

bool read(std::string_view group, std::int32_t key, std::int32_t& nw, std::int32_t& status) {
    const std::array<std::int32_t, 1> k{key};
    GRES73(group, nw, k, 1, model().buffer, kRecordWords, status);
    nw = std::min(nw, kRecordWords);
    return status == 0;
}
float real_at(std::int32_t w) { return femdb::real_of(model().buffer[static_cast<std::size_t>(w - 1)]); }
std::int32_t int_at(std::int32_t w) { return femdb::round_half_away32(real_at(w)); }

// The external number of an internal node; 0 with the read's status when it fails.
std::int32_t external_node(std::int32_t internal, std::int32_t& status) {
    ModelState& m = model();
    status = 0;
    if (internal >= 1 && static_cast<std::size_t>(internal) <= m.external.size() &&
        m.external[static_cast<std::size_t>(internal - 1)] != 0)
        return m.external[static_cast<std::size_t>(internal - 1)];
    std::int32_t nw = 0;
    if (!read("GNODE", internal, nw, status) || nw < 2) {
        if (status == 0) status = -1;
        return 0;
    }
    const std::int32_t e = int_at(2);
    if (internal >= 1) {
        if (m.external.size() < static_cast<std::size_t>(internal)) m.external.resize(static_cast<std::size_t>(internal), 0);
        m.external[static_cast<std::size_t>(internal - 1)] = e;
    }
    return e;
}

using fatigue_reports::trim;

// Selects the analysed superelement; its hierarchy index is the node-block id.
std::int32_t select_superelement(std::int32_t& status) {
    std::int32_t hierarchy = 0;
    QVSHIE(" ", hierarchy, status);
    if (status != 0) return 0;
    ModelState& m = model();
    if (hierarchy != m.superelement) {
        m.superelement = hierarchy;
        m.external.clear();
    }
    vtf_writer_state().node_block = hierarchy;
    return hierarchy;
}

}  // namespace

bool read_interface_element(std::int32_t internal, InterfaceElement& element) {
    std::int32_t nw = 0, status = 0;
    if (internal < 1 || !read("GELMNT1", internal, nw, status) || nw < 5) return false;
    element.external = int_at(2);
    element.type = int_at(4);
    const VtfElementType* t = vtf_element_type(element.type);
    const std::int32_t nodes = t != nullptr ? t->nodes : 0;
    if (5 + nodes > nw) return false;
    element.nodes.resize(static_cast<std::size_t>(nodes));
    for (std::int32_t n = 0; n < nodes; ++n) element.nodes[static_cast<std::size_t>(n)] = int_at(6 + n);
    return true;
}

std::int32_t member_element(std::int32_t member) {
    storage::FieldHandles& h = model().mem;
    if (!h.ensure() || member <= 0) return 0;
    std::array<std::int32_t, 4> con{};
    std::int32_t want = 1, got = 0;
    RQXIA1(storage::JGET, h.table(), member, h.field(0), con, want, got);
    return got >= 1 ? con[0] : 0;
}

void reset_vtf_model() {
    model().superelement = -1;
    model().external.clear();
    model().mem.reset();
}

}  // namespace fatigue_exports

void TVVTFM(std::string_view CHECK_POSITION, std::int32_t& STATUS) {
    using namespace fatigue_exports;
    VtfWriterState& w = vtf_writer_state();
    const fatigue::RunStateCommon& s = fatigue::run_state();
    STATUS = 0;
    const std::string position = trim(CHECK_POSITION);
    const std::string surface = trim(w.surface);
    w.two_surface_request = false;
    if (w.shell_elements && (position == "STRS-PNT" || position == "SURF-PNT" || position == "CORN-PNT"))
        w.two_surface_request = surface != "BOTTOM" && surface != "TOP";
    if (position.find("CENT-") != std::string::npos) w.two_surface_request = surface == "BOTH";
    // The node numbers are read anew for every output: the model may have changed.
    model().external.clear();
    std::string mode = fatigue::is_on(s.vtf.newFile) ? "NEW" : "OLD";
    mode.resize(20, ' ');
    TVVTFO(mode, "ContourPlot", CHECK_POSITION, STATUS);
    if (STATUS != 0) return;
    if (trim(mode) == "NEW") {
        std::int32_t st = 0;
        TVVTFP(st);   // a model without nodes is reported; the element block still follows
    }
    ++w.element_blocks;
    TVVTFE(2, STATUS);
}

void TVVTFP(std::int32_t& STATUS) {
    using namespace fatigue_exports;
    STATUS = 0;
    const std::int32_t id = select_superelement(STATUS);
    if (STATUS != 0) return;
    vtf_write("*NODES " + std::to_string(id));
    vtf_write("%WITH_ID");
    std::int32_t nrec = 0, nref = 0, st = 0;
    std::array<std::int32_t, 6> range{};
    GNRC73("GNODE", nrec, range, nref, st);
    if (st == kNoPointerTable) nrec = 0;
    else if (st != 0) {
        STATUS = st;
        return;
    }
    std::int32_t written = 0;
    for (std::int32_t n = 1; n <= nrec; ++n) {
        const std::int32_t external = external_node(n, st);
        if (st != 0) {
            STATUS = st;
            return;
        }
        std::int32_t nw = 0;
        if (!read("GCOORD", n, nw, st) || nw < 5) {
            if (st == kNoPointerTable) continue;
            STATUS = st != 0 ? st : -1;
            return;
        }
        vtf_write(vtf_node_line(external, real_at(3), real_at(4), real_at(5)));
        ++written;
    }
    if (written == 0) {
        MSGPUT("Error in TVVTFP: No nodes found");
        MSGUSE(0);
        STATUS = 1;
    }
}

void TVVTFE(std::int32_t MODE, std::int32_t& STATUS) {
    using namespace fatigue_exports;
    (void)MODE;  // the census of the current run is the only source
    VtfWriterState& w = vtf_writer_state();
    fatigue::RunStateCommon& s = fatigue::run_state();
    STATUS = 0;
    if (w.current_run) w.run_name = trim(s.RUNNAM.view());
    w.run_name.resize(16, ' ');
    const std::int32_t id = select_superelement(STATUS);
    if (STATUS != 0) return;
    const std::string run = trim(w.run_name);
    const std::string block = std::to_string(w.element_blocks);
    vtf_write("*ELEMENTS " + block);
    vtf_write("%NAME  \"Run " + run + "_" + block + "\"");
    vtf_write("%DESCRIPTION  \"Elements of run " + run + "\"");
    vtf_write("%NODES #" + std::to_string(id));
    vtf_write("%WITH_ID");
    std::int32_t census = 0;
    const std::int32_t entries = std::clamp(s.NELTYP, 0, 10);
    for (std::int32_t e = 0; e < entries; ++e) census += s.ELTCNT[static_cast<std::size_t>(e)];
    const std::vector<std::int32_t> members = engine::current_run_members();
    if (std::max(s.NRUNEL, census) < 1 || members.empty()) {
        MSGPUT("Print of element data to vtf file for run " + run + ": No elements found");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    // The census entries in order; each holds its count of members of the list.
    std::int32_t end = 0;
    InterfaceElement element;
    std::vector<std::int32_t> line;
    for (std::int32_t e = 0; e < entries; ++e) {
        const std::int32_t type = s.ELTYPE[static_cast<std::size_t>(e)];
        const std::int32_t count = s.ELTCNT[static_cast<std::size_t>(e)];
        const std::int32_t first = end;
        end += count;
        const VtfElementType* t = vtf_element_type(type);
        if (t == nullptr) continue;
        bool keyword = false;
        for (std::int32_t k = first; k < end && k < static_cast<std::int32_t>(members.size()); ++k) {
            const std::int32_t member = members[static_cast<std::size_t>(k)];
            const std::int32_t internal = member_element(member);
            if (!read_interface_element(internal, element)) {
                STATUS = -1;
                return;
            }
            if (element.type != type) continue;
            if (!keyword) {
                vtf_write(t->keyword);
                keyword = true;
            }
            line.clear();
            for (const std::int32_t p : t->order) {
                std::int32_t st = 0;
                const std::int32_t ext = external_node(element.nodes[static_cast<std::size_t>(p - 1)], st);
                if (st != 0) {
                    STATUS = -1;
                    return;
                }
                line.push_back(ext);
            }
            vtf_write(vtf_element_line(element.external, line));
        }
    }
}
