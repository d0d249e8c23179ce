// fatigue/displays/model_node_check.cpp
//
// TVNODC.
#include "fatigue/displays/model_node_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "fatigue/model/model_hooks.hpp"
#include "fatigue/model/model_transfer.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

// Gives the upper limit for a loop over a group's reference numbers: the larger of the record
// count and the first value GNRC73 puts in refs. With 3 records and refs[0] = 12 it gives 12. A
// failing status gives 0, so a loop from 1 to the limit does nothing.
std::int32_t bound_of(std::string_view group, std::int32_t& status) {
    std::array<std::int32_t, 6> refs{};
    std::int32_t nrec = 0, nref = 0;
    GNRC73(group, nrec, refs, nref, status);
    return status == 0 ? std::max(nrec, refs[0]) : 0;
}

}  // namespace

void TVNODC(std::span<float> WINDOW, std::int32_t& STATUS) {
    STATUS = 0;
    auto& summary = fatigue::model_summary();
    // The limits start inverted, so the first node read replaces both of them on each axis.
    std::array<float, 3> lo{1.0e10f, 1.0e10f, 1.0e10f}, hi{-1.0e10f, -1.0e10f, -1.0e10f};
    std::vector<femdb::Word32> buffer(1100, 0);
    std::int32_t ierr = 0;
    const std::int32_t nth = bound_of("GELTH", ierr);
    if (ierr == 0) {
        for (std::int32_t k = 1; k <= nth; ++k) {
            const std::array<std::int32_t, 1> ref{k};
            std::int32_t nw = 0, st = 0;
            GRES73("GELTH", nw, ref, 1, buffer, 1100, st);
            // A number whose record cannot be read is passed over and does not touch STATUS.
            if (st == 0) fatigue::add_thickness(femdb::real_of(buffer[2]));
        }
    } else {
        // Without a thickness count, the entries already in the summary are dropped rather than
        // kept from an earlier check.
        summary.thicknesses.clear();
        summary.thickness_index.clear();
    }
    // A failure here only leaves 0 materials; the GNODE count below sets ierr again before it is
    // tested.
    summary.materials = bound_of("MISOSEL", ierr);
    summary.element_type_count = 10;
    std::int32_t nodes = 0;
    const std::int32_t bound = bound_of("GNODE", ierr);
    // Status 7309 goes on with a bound of 0 and so ends in the "No nodes found" message. Any other
    // failure returns before WINDOW or the summary's box is written.
    if (ierr != 0 && ierr != 7309) {
        STATUS = ierr;
        return;
    }
    for (std::int32_t k = 1; k <= bound; ++k) {
        const std::array<std::int32_t, 1> ref{k};
        std::int32_t nw = 0, st = 0;
        GRES73("GCOORD", nw, ref, 1, buffer, 1100, st);
        // These three statuses mean a number to step over; any other failure ends the check.
        if (st == 7309 || st == 7305 || st == 7306) continue;
        if (st != 0) {
            STATUS = st;
            return;
        }
        ++nodes;
        for (int i = 0; i < 3; ++i) {
            // The three coordinates are words 2 to 4 of the buffer, counted from 0.
            const float v = femdb::real_of(buffer[static_cast<std::size_t>(2 + i)]);
            lo[static_cast<std::size_t>(i)] = std::min(lo[static_cast<std::size_t>(i)], v);
            hi[static_cast<std::size_t>(i)] = std::max(hi[static_cast<std::size_t>(i)], v);
        }
    }
    summary.minimum = lo;
    summary.maximum = hi;
    if (nodes == 0) {
        MSGPUT("Error......................No nodes found");
        MSGUSE(0);
        STATUS = 1;
    } else {
        MSGPUT("Number of Nodes......... : $$$$$$");
        MSIINT(nodes);
        MSGUSE(0);
    }
    double d2 = 0;
    std::array<double, 3> centre{};
    for (int i = 0; i < 3; ++i) {
        const double d = std::fabs(double(hi[static_cast<std::size_t>(i)]) - lo[static_cast<std::size_t>(i)]);
        d2 += d * d;
        centre[static_cast<std::size_t>(i)] = 0.5 * (double(hi[static_cast<std::size_t>(i)]) + lo[static_cast<std::size_t>(i)]);
    }
    // Half the box diagonal serves as the half-width on every axis. Spans of 3, 4 and 12 give a
    // diagonal of 13 and a half-width of 6.5; an x range of 0 to 3 then becomes -5 to 8.
    const double half = 0.5 * std::sqrt(d2);
    std::array<float, 6> window{};
    for (int i = 0; i < 3; ++i) {
        window[static_cast<std::size_t>(2 * i)] = static_cast<float>(centre[static_cast<std::size_t>(i)] - half);
        window[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(centre[static_cast<std::size_t>(i)] + half);
    }
    // A span shorter than six gets only the leading entries. This point is also reached with
    // STATUS 1, when no node has replaced the starting limits.
    for (std::size_t k = 0; k < WINDOW.size() && k < window.size(); ++k) WINDOW[k] = window[k];
}

namespace fatigue {
void bind_model_node_check() {
    model_hooks().node_check = [](std::span<float> window, std::int32_t& status) { TVNODC(window, status); };
}
}  // namespace fatigue
