// fatigue/model/census.cpp
//
// TVElementTypeCensus and its two bindings.
#include "fatigue/model/census.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "fatigue/model/run_state.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

// One row of the census table. The place of a row fixes its node-order table, its table number
// (place + 1) and its turn among the listed blocks. The family counts from 1 and selects one of
// the five family flags.
struct CensusType {
    std::int32_t type;
    std::string_view block;
    std::int32_t family;  // 1 solid hexahedra, 2 linear shells, 3 quadratic shells,
                          // 4 quadratic prisms and tetrahedra, 5 linear prisms and tetrahedra
    bool shell;
    // At most 20 numbers: the lists are copied into tables 20 words apart, so a longer one would
    // run into the table of the next type.
    std::initializer_list<std::int32_t> order;
};

// The row order is part of the results. The table numbers and node-order tables kept in the run
// state refer to it, so moving a row changes the meaning of stored values.
const std::array<CensusType, 10>& census_types() {
    static const std::array<CensusType, 10> kTypes{{
        {20, "%HEXAHEDRONS_20", 1, false, {1, 3, 5, 7, 13, 15, 17, 19, 2, 4, 6, 8, 14, 16, 18, 20, 9, 10, 11, 12}},
        {21, "%HEXAHEDRONS", 1, false, {1, 2, 3, 4, 5, 6, 7, 8}},
        {24, "%QUADS", 2, true, {1, 2, 3, 4}},
        {25, "%TRIANGLES", 2, true, {1, 2, 3}},
        {26, "%TRIANGLES_6", 3, true, {1, 2, 3, 4, 5, 6}},
        {28, "%QUADS_8", 3, true, {1, 3, 5, 7, 2, 4, 6, 8}},
        {30, "%PENTAHEDRONS_15", 4, false, {1, 3, 5, 10, 12, 14, 2, 4, 6, 11, 13, 15, 7, 8, 9}},
        {31, "%TETRAHEDRONS_10", 4, false, {1, 3, 5, 10, 2, 4, 6, 7, 8, 9}},
        {32, "%PENTAHEDRONS", 5, false, {1, 2, 3, 4, 5, 6}},
        {33, "%TETRAHEDRONS", 5, false, {1, 2, 3, 4}},
    }};
    return kTypes;
}

// The routines set by the two bind functions. An empty walk means the member selection is used; an
// empty append means the addresses are counted but handed to nobody.
struct CensusBindings {
    fatigue::MemberWalk walk;
    fatigue::MemberListAppend append;
};
CensusBindings& bindings() {
    static CensusBindings b;
    return b;
}

// The values index the field names given to the handles in TVElementTypeCensus and must keep their
// order: kTyp is 2, the place of "MEM.TYP".
enum MemField : std::size_t { kNam, kCon, kTyp };

// Walks the run's selection and calls visit(record) for each member.
template <class Visit>
void walk_selection(Visit&& visit) {
    const fatigue::MemberWalk& w = bindings().walk;
    // begin and next are needed together, because a walk cannot mix bound routines with those of
    // the member selection. end may be left empty.
    const bool bound = w.begin && w.next;
    // Starting at -1, an opening that sets no first record counts as an empty selection.
    std::int32_t first = -1;
    if (bound) w.begin("        ", first);
    else QVMSBG("        ", first);
    if (first != -1) {
        for (std::int32_t rec = 0;;) {
            if (bound) w.next(rec);
            else QVMSNX(rec);
            if (rec == -1) break;
            visit(rec);
        }
    }
    // The closing call is made for an empty selection too, so every opening has its end before the
    // next walk starts.
    if (!bound) QVMSEN();
    else if (w.end) w.end();
}

}  // namespace

namespace fatigue {
void bind_census_member_walk(MemberWalk walk) { bindings().walk = std::move(walk); }
void bind_census_member_list(MemberListAppend append) { bindings().append = std::move(append); }
}  // namespace fatigue

// Works in two stages. One walk marks which types occur and the present types are numbered as
// blocks; then the selection is walked once for each block. With three types present that makes
// four walks, and it groups the addresses by type without sorting them.
void TVElementTypeCensus(std::int32_t& status) {
    status = 0;
    static storage::FieldHandles h{"MEM.NAM", "MEM.CON", "MEM.TYP"};
    h.ensure();
    std::int32_t records = 0;
    if (h.table() > 0) RQNREC(h.table(), records);
    // Without member records or the type field the run state is left as it was, with status 0.
    if (records <= 0 || !h.has(kTyp)) return;

    auto& rs = fatigue::run_state();
    const auto& types = census_types();
    auto& data = rs.census_data;
    // Clears the words below the table numbers: the node-order tables, the family flags and the
    // shell flag. The clearing must come before the tables are copied in, because shorter lists
    // rely on zeros after them.
    std::fill_n(data.begin(), fatigue::kCensusTableNumbers, 0);
    for (std::size_t t = 0; t < types.size(); ++t)
        std::copy(types[t].order.begin(), types[t].order.end(),
                  data.begin() + static_cast<std::ptrdiff_t>(fatigue::kCensusTables + t * fatigue::kCensusTableWords));
    rs.ELTCNT.fill(0);

    auto type_of = [&](std::int32_t rec) {
        // A read that delivers nothing leaves 0, which matches no row of the table.
        std::int32_t type = 0;
        RQXI1(JGET, h.table(), rec, h.field(kTyp), type);
        return type;
    };
    auto slot_of = [&](std::int32_t type) -> std::int32_t {
        for (std::size_t t = 0; t < types.size(); ++t)
            if (types[t].type == type) return static_cast<std::int32_t>(t);
        return -1;
    };

    std::array<bool, 10> present{};
    walk_selection([&](std::int32_t rec) {
        const std::int32_t slot = slot_of(type_of(rec));
        // Selected members of types outside the table are passed over and do not enter the total.
        if (slot < 0) return;
        const CensusType& c = types[static_cast<std::size_t>(slot)];
        present[static_cast<std::size_t>(slot)] = true;
        data[fatigue::kCensusFamilyFlags + static_cast<std::size_t>(c.family - 1)] = -1;
        if (c.shell) data[fatigue::kCensusShellFlag] = -1;
    });

    rs.NELTYP = 0;
    rs.ELTYPE.fill(0);
    for (std::size_t e = 0; e < 10; ++e) rs.ELTBLK.assign("", e);
    std::fill_n(data.begin() + fatigue::kCensusTableNumbers, 10, 0);
    // Present types move up without gaps. With only 24 and 33 selected, ELTYPE starts 24, 33 and
    // the table numbers are 3 and 10, the places of these rows counted from 1.
    for (std::size_t t = 0; t < types.size(); ++t) {
        if (!present[t]) continue;
        const auto e = static_cast<std::size_t>(rs.NELTYP++);
        rs.ELTYPE[e] = types[t].type;
        rs.ELTBLK.assign(types[t].block, e);
        data[fatigue::kCensusTableNumbers + e] = static_cast<std::int32_t>(t + 1);
    }

    std::int32_t total = 0;
    std::vector<std::int32_t> batch;
    batch.reserve(static_cast<std::size_t>(fatigue::kCensusBatch));
    auto flush = [&] {
        // When the total is a multiple of the batch size, the last call finds nothing left and
        // must not append an empty list.
        if (batch.empty()) return;
        std::int32_t st = 0;
        if (bindings().append) bindings().append(batch, st);
        batch.clear();
    };
    for (std::int32_t e = 0; e < rs.NELTYP; ++e) {
        const std::int32_t type = rs.ELTYPE[static_cast<std::size_t>(e)];
        walk_selection([&](std::int32_t rec) {
            if (type_of(rec) != type) return;
            batch.push_back(rec);
            ++rs.ELTCNT[static_cast<std::size_t>(e)];
            ++total;
            // The batch is not emptied between types, so one batch can end one type and begin the
            // next. 7000 elements go out as 5000 and 2000, however they are spread over the types.
            if (static_cast<std::int32_t>(batch.size()) == fatigue::kCensusBatch) flush();
        });
    }
    flush();
    data[fatigue::kCensusTotal] = total;
    if (total > 0) {
        HXCHIC("ELEMENTS SO FAR", total);
        data[fatigue::kCensusElementsSoFar] = total;
    }
}
