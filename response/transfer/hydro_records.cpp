// response/transfer/hydro_records.cpp
//
// RSWTAB, the result-reference queries, RSGRVN, RSGSRT and the shared record read.
#include "response/transfer/hydro_records.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "femdb/data_groups.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/record_reading.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace response {

namespace {

// The number beside each name is the reference count that RSWTAB hands to PTAB73. It has to agree
// with the length of the key given to HydroRecord::read; WDRESREF, for example, has 1 and is read
// with a one-element key.
constexpr HydroGroup kGroups[] = {
    {"WGLOBDEF", 0}, {"WBODCON", 1},  {"WDRESREF", 1}, {"WFKPOINT", 1}, {"WFLUIDKN", 2}, {"WBODY", 1},
    {"WSECTION", 2}, {"W1SFORCE", 3}, {"W1EXFORC", 2}, {"W1MOTION", 2}, {"W2HDRIFT", 2}, {"W2MDRIFT", 2},
    {"W1MATRIX", 1}, {"WGRESPON", 3}, {"WSCATTER", 2}, {"W2EXFDIF", 2}, {"W2EXFSUM", 2}, {"W1PANPRE", 3},
    {"WPANPRE", 3},  {"IDENT", 0},    {"WMRPOINT", 1}, {"WRMPOINT", 2}, {"W1RELMOT", 3},
    // The second-order motions, read with the excitation forces of second order.
    {"W2MOTDIF", 2}, {"W2MOTSUM", 2}};

// Initial extents of the pointer tables for the first, second and third reference.
constexpr std::array<std::int32_t, 3> kInitialExtents = {10, 12, 10};

}  // namespace

std::span<const HydroGroup> hydro_groups() { return kGroups; }

// One instance serves the whole program, created at the first call. It is returned by reference,
// so the counts made by all HydroRecord objects add up in the same place.
TransferFigures& transfer_figures() {
    static TransferFigures f;
    return f;
}

// The buffer gets its full size here and keeps it, so one object can be reused for a whole loop of
// reads.
HydroRecord::HydroRecord() : words_(static_cast<std::size_t>(kRecordBufferWords), 0) {}

// Each read replaces the previous record. Unless the status is 0 or 7304 the record is left empty,
// and real() and integer() then give zero for every word.
std::int32_t HydroRecord::read(std::string_view card, std::span<const std::int32_t> references) {
    std::int32_t status = 0;
    count_ = 0;
    GRES73(card, count_, references, static_cast<std::int32_t>(references.size()), words_, kRecordBufferWords,
           status);
    // The count bounds both the finite check below and the access in real(), so it must never
    // exceed the buffer or be negative.
    count_ = std::clamp(count_, 0, kRecordBufferWords);
    // Status 7304 keeps the words that were delivered, but it is still returned, so a caller that
    // accepts only 0 stops on it.
    if (status != 0 && status != 7304) count_ = 0;
    // Checked before any caller sees the words: integers are held as reals too, and a NaN or
    // infinity could not be rounded to a record number or a count.
    if (count_ > 0 && check_finite(std::span<const femdb::Word32>(words_).first(static_cast<std::size_t>(count_))) != 0) {
        count_ = 0;
        return kNotFiniteWord;
    }
    if (count_ > 0) ++transfer_figures().records;
    return status;
}

// Words are numbered from 1, as in the record layouts. A word beyond the record gives 0, which
// keeps callers of a short record from picking up whatever else the reused buffer holds.
float HydroRecord::real(std::int32_t w) const {
    if (w < 1 || w > count_) return 0.0f;
    return femdb::real_of(words_[static_cast<std::size_t>(w - 1)]);
}

std::int32_t HydroRecord::integer(std::int32_t w) const { return femdb::round_half_away32(real(w)); }

// A single shared slot, overwritten by the next failing check. report_damaged reads it, so the
// report must come before another record is read.
NotFiniteWord& not_finite_word() {
    static NotFiniteWord w;
    return w;
}

// Stops at the first offending word and stores its number counted from 1: index 4 is reported as
// word 5. On success the slot keeps its earlier content, so it has meaning only after
// kNotFiniteWord.
std::int32_t check_finite(std::span<const femdb::Word32> words) {
    for (std::size_t k = 0; k < words.size(); ++k) {
        const float v = femdb::real_of(words[k]);
        if (std::isfinite(v)) continue;
        not_finite_word() = {static_cast<std::int32_t>(k) + 1, v};
        return kNotFiniteWord;
    }
    return 0;
}

// Loops over reference numbers use this to step over gaps in the numbering instead of treating
// them as errors.
bool is_absent(std::int32_t status) { return status == 7305 || status == 7306 || status == 7309; }

GroupSize group_size(std::string_view card) {
    GroupSize g;
    std::int32_t nref = 0;
    GNRC73(card, g.records, g.highest, nref, g.status);
    return g;
}

// Gives an upper limit for a loop over one reference. With two or more references it comes from
// the extents in the table header, so not every number up to it need have a record. A group with
// one reference, or an unusable extent, falls back on group_size. The result is 0 when the group
// cannot be located or WHICH is outside 1 to 3, so such a loop does not run.
std::int32_t reference_bound(std::string_view card, std::int32_t which) {
    std::int32_t ind = 0, n = 0, irec = 0, status = 0;
    LDGR73(card, ind, n, irec, status);
    if (status != 0 || ind == 0 || which < 1 || which > 3) return 0;
    const std::int64_t allocated = femdb::header_word(ind, kNWALL);
    if (n >= which && n >= 2 && allocated > 0) {
        const std::int64_t extent = which == 1   ? allocated
                                    : which == 2 ? femdb::header_word(ind, kDIM2)
                                                 : femdb::header_word(ind, kDIM3);
        // Compared in 64 bits before narrowing; an extent that does not fit goes to the fallback
        // below.
        if (extent >= 0 && extent <= std::numeric_limits<std::int32_t>::max()) return static_cast<std::int32_t>(extent);
    }
    const GroupSize size = group_size(card);
    return size.status == 0 ? size.highest[static_cast<std::size_t>(which - 1)] : 0;
}

void report_damaged(std::string_view routine, std::string_view card, std::span<const std::int32_t> references,
                    std::int32_t status) {
    MSGPUT("Damaged record in the result interface file: data group");
    MSGADD(1, services::trim_trailing(card));
    if (!references.empty()) {
        MSGADD(1, "reference");
        for (const std::int32_t r : references) MSGINT(1, r);
    }
    if (status == kNotFiniteWord) {
        const NotFiniteWord& w = not_finite_word();
        MSGPUT("Word");
        MSGINT(1, w.word);
        // After the NaN test only the two infinities remain, so the sign is enough to tell them
        // apart.
        MSGADD(1, std::isnan(w.value) ? "is NaN: not a number." : w.value > 0 ? "is +Inf:" : "is -Inf:");
        if (!std::isnan(w.value)) MSGADD(1, "infinite or beyond the single-precision range.");
        MSGADD(1, "Routine");
        MSGADD(1, routine);
        MSGADD(0, ".");
        MSGUSE(2);
        return;
    }
    MSGPUT("Routine");
    MSGADD(1, routine);
    MSGADD(1, "read status");
    MSGINT(1, status);
    MSGADD(0, ".");
    MSGUSE(2);
}

}  // namespace response

void RSWTAB(std::int32_t& STATUS) {
    STATUS = 0;
    for (const response::HydroGroup& g : response::hydro_groups()) {
        std::int32_t status = 0;
        PTAB73(g.card, response::kInitialExtents, g.references, status);
        // Only a negative status ends the loop. A positive one is passed over and STATUS stays 0.
        if (status < 0) {
            STATUS = status;
            return;
        }
    }
}

namespace {

// The wanted kind of a query text: 1 for "HEAD", 2 otherwise ("FREQ").
std::int32_t kind_of(std::string_view kind) { return services::trim_trailing(kind) == "HEAD" ? 1 : 2; }

}  // namespace

// Collects the distinct indexes of one kind, each with the value from the first record that shows
// it. STATUS 1 means a further new index found no room; the first COUNT entries are filled even
// then.
void RSRFLS(std::string_view KIND, std::int32_t CAPACITY, std::int32_t& COUNT, std::span<std::int32_t> INDEXES,
            std::span<float> VALUES, std::int32_t& STATUS) {
    STATUS = 0;
    COUNT = 0;
    const std::int32_t wanted = kind_of(KIND);
    const std::int32_t capacity =
        std::min<std::int32_t>(CAPACITY, static_cast<std::int32_t>(std::min(INDEXES.size(), VALUES.size())));
    const response::GroupSize size = response::group_size("WDRESREF");
    if (size.status != 0) {
        STATUS = size.status;
        return;
    }
    response::HydroRecord rec;
    for (std::int32_t r = 1; r <= size.highest[0]; ++r) {
        const std::int32_t key[1] = {r};
        const std::int32_t status = rec.read("WDRESREF", key);
        if (response::is_absent(status)) continue;
        if (status != 0) {
            STATUS = status;
            return;
        }
        // Only the first-order references: a second-order record's groups are five
        // words long.
        if (rec.integer(3) != 1) continue;
        const std::int32_t groups = rec.integer(4);
        for (std::int32_t g = 0; g < groups; ++g) {
            // Each group is three words: kind, index, value. Group 0 takes words 5 to 7 and group
            // 1 words 8 to 10.
            const std::int32_t at = 5 + 3 * g;
            // Ends the walk when the stated group count is larger than the record can hold.
            if (at + 2 > rec.size()) break;
            if (rec.integer(at) != wanted) continue;
            const std::int32_t index = rec.integer(at + 1);
            // Only the first COUNT entries are searched, since the rest of the caller's array has
            // not been set here.
            const bool known = std::find(INDEXES.begin(), INDEXES.begin() + COUNT, index) != INDEXES.begin() + COUNT;
            if (!known) {
                if (COUNT >= capacity) {
                    STATUS = 1;
                    return;
                }
                INDEXES[static_cast<std::size_t>(COUNT)] = index;
                VALUES[static_cast<std::size_t>(COUNT)] = rec.real(at + 2);
                ++COUNT;
            }
            // A record contributes at most one group of the wanted kind.
            break;
        }
    }
}

void RSSRTA(std::span<const float> VALUES, std::int32_t COUNT, std::span<std::int32_t> PERMUTATION) {
    const std::int32_t n =
        std::clamp<std::int32_t>(COUNT, 0, static_cast<std::int32_t>(std::min(VALUES.size(), PERMUTATION.size())));
    // The swaps work on a copy, so VALUES keeps its order and PERMUTATION refers to positions in
    // it.
    std::vector<float> v(VALUES.begin(), VALUES.begin() + n);
    for (std::int32_t i = 0; i < n; ++i) PERMUTATION[static_cast<std::size_t>(i)] = i + 1;
    // Ascending exchange sort: values 3, 1, 2 give the permutation 2, 3, 1. Equal values are
    // exchanged as well, so 5, 5 gives 2, 1.
    for (std::int32_t p = 0; p < n; ++p)
        for (std::int32_t q = p + 1; q < n; ++q)
            if (v[static_cast<std::size_t>(p)] >= v[static_cast<std::size_t>(q)]) {
                std::swap(v[static_cast<std::size_t>(p)], v[static_cast<std::size_t>(q)]);
                std::swap(PERMUTATION[static_cast<std::size_t>(p)], PERMUTATION[static_cast<std::size_t>(q)]);
            }
}

// Finds the first-order records whose group of the wanted kind has index WANTED, and returns for
// each its reference number and the value of its other group. Nothing is merged: every matching
// record adds an entry.
void RSRFSL(std::string_view KIND, std::int32_t WANTED, std::int32_t CAPACITY, std::int32_t& COUNT,
            std::span<std::int32_t> REFERENCES, std::span<float> VALUES, std::int32_t& STATUS) {
    STATUS = 0;
    COUNT = 0;
    const std::int32_t wanted = kind_of(KIND), other = wanted == 1 ? 2 : 1;
    const std::int32_t capacity =
        std::min<std::int32_t>(CAPACITY, static_cast<std::int32_t>(std::min(REFERENCES.size(), VALUES.size())));
    const response::GroupSize size = response::group_size("WDRESREF");
    if (size.status != 0) {
        STATUS = size.status;
        return;
    }
    response::HydroRecord rec;
    for (std::int32_t r = 1; r <= size.highest[0]; ++r) {
        const std::int32_t key[1] = {r};
        const std::int32_t status = rec.read("WDRESREF", key);
        if (status == 7306) continue;
        // Unlike 7306, which skips one number, this status ends the search with STATUS 0 and the
        // entries found so far.
        if (status == 7305) return;
        if (status != 0) {
            STATUS = status;
            return;
        }
        // With exactly two groups the words 5 to 10 have fixed places, which the tests below rely
        // on.
        if (rec.integer(3) != 1 || rec.integer(4) != 2) continue;
        std::int32_t value_word = 0;
        if (rec.integer(5) == wanted && rec.integer(6) == WANTED) {
            if (rec.integer(8) != other) {
                STATUS = -1;
                return;
            }
            // The match is in the first group, so the value sought is the last word of the second.
            // For "HEAD" and index 3, words 1, 3, a, 2, 4, b from word 5 on yield b; with the
            // groups the other way round it would be word 7.
            value_word = 10;
        } else if (rec.integer(8) == wanted && rec.integer(9) == WANTED) {
            // The two groups must be of different kinds; a record with the same kind twice ends
            // the search with STATUS -1.
            if (rec.integer(5) != other) {
                STATUS = -1;
                return;
            }
            value_word = 7;
        } else {
            continue;
        }
        if (COUNT >= capacity) {
            STATUS = 1;
            return;
        }
        REFERENCES[static_cast<std::size_t>(COUNT)] = rec.integer(2);
        VALUES[static_cast<std::size_t>(COUNT)] = rec.real(value_word);
        ++COUNT;
    }
}

// Builds the name from the component's own name when CMPNAM knows it, otherwise from a general
// word. Type 4, element 5, point 2 without a known component becomes "Stress_Element_5_StrPt_2".
void RSGRVN(std::int32_t TYPE, std::int32_t COMPONENT, std::int32_t OBJECT, std::int32_t POINT, std::span<char> NAME) {
    auto number = [](std::int32_t v) {
        std::string s = std::to_string(v);
        return s.size() > 8 ? s.substr(0, 8) : s;
    };
    std::string component;
    bool known = false;
    if (TYPE >= 1 && TYPE <= 7) {
        std::array<std::array<char, 8>, 1> names{};
        names[0].fill(' ');
        const std::int32_t comps[1] = {COMPONENT};
        std::int32_t status = 0;
        CMPNAM(TYPE, 1, comps, names, status);
        known = status == 0;
        component = std::string(services::trim_trailing(std::string_view(names[0].data(), 8)));
    }
    std::string name;
    switch (TYPE) {
    case 1:
    case 2:
    case 3: {
        static constexpr std::string_view kPrefix[] = {"Dis_", "Vel_", "Acc_"};
        name = known ? std::string(kPrefix[TYPE - 1]) + component + "_Node_" + number(OBJECT)
                     : "Disp_Node_" + number(OBJECT);
        break;
    }
    case 4:
    case 5:
        name = (known ? component + "_" : std::string(TYPE == 4 ? "Stress_" : "Strain_")) + "Element_" +
               number(OBJECT) + "_StrPt_" + number(POINT);
        break;
    case 6:
        name = (known ? component + "_" : std::string("Force_")) + "Element_" + number(OBJECT) + "_Section_" +
               number(POINT);
        break;
    case 7:
        name = (known ? component + "_" : std::string("Force_")) + "Node_" + number(OBJECT);
        break;
    default:
        name = "General response variable";
        break;
    }
    services::copy_padded(NAME, name);
}

// Sorts SECOND in place within each run of neighbouring FIRST values, ascending for ORDER 1 and
// descending otherwise. FIRST is not reordered, so equal values must already stand together. With
// FIRST 1, 1, 2, SECOND 5, 3, 4 and ORDER 1, SECOND becomes 3, 5, 4 and PERMUTATION 2, 1, 3.
void RSGSRT(std::int32_t ORDER, float TOLERANCE, std::int32_t COUNT, std::span<const float> FIRST,
            std::span<float> SECOND, std::span<std::int32_t> PERMUTATION) {
    const std::int32_t n = std::clamp<std::int32_t>(
        COUNT, 0, static_cast<std::int32_t>(std::min({FIRST.size(), SECOND.size(), PERMUTATION.size()})));
    for (std::int32_t i = 0; i < n; ++i) PERMUTATION[static_cast<std::size_t>(i)] = i + 1;
    if (n < 2) return;
    auto at = [](std::int32_t i) { return static_cast<std::size_t>(i); };
    for (std::int32_t start = 0; start < n;) {
        // Each value is compared with its neighbour, not with the start of the run, so a run can
        // be wider than TOLERANCE: 1.0, 1.08, 1.16 form one run at 0.1.
        std::int32_t end = start + 1;
        while (end < n && std::abs(FIRST[at(end)] - FIRST[at(end - 1)]) <= TOLERANCE) ++end;
        for (std::int32_t p = start; p < end; ++p)
            for (std::int32_t q = p + 1; q < end; ++q) {
                const bool swap = ORDER == 1 ? SECOND[at(p)] > SECOND[at(q)] : SECOND[at(p)] <= SECOND[at(q)];
                if (swap) {
                    std::swap(SECOND[at(p)], SECOND[at(q)]);
                    std::swap(PERMUTATION[at(p)], PERMUTATION[at(q)]);
                }
            }
        start = end;
    }
}
