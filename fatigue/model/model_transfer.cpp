// fatigue/model/model_transfer.cpp
//
// TVTransferModel and the material, joint and member transfers.
#include "fatigue/model/model_transfer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "environment/library/member_tables.hpp"
#include "environment/library/text_helpers.hpp"
#include "femdb/card_files.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "femdb/text_records.hpp"
#include "fatigue/geometry/element_library.hpp"
#include "fatigue/model/session_end.hpp"
#include "framecheck/services/member_geometry.hpp"
#include "numerics/geometry.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using namespace storage;
using fatigue::kRecordBufferWords;

// A record of the interface file as the transfers read it: words from 1, the
// buffer zeroed above the record's words after every read.
struct Record {
    // Parentheses select the constructor that makes kRecordBufferWords zero words; the buffer
    // lives on the heap, so a Record is cheap on the stack but costs an allocation, which is why
    // the loops reuse one.
    std::vector<femdb::Word32> words = std::vector<femdb::Word32>(kRecordBufferWords, 0);
    std::int32_t count = 0;  // the number of words the read reported
    // Word k is at index k - 1. A k outside the buffer yields 0 instead of reading past it, so
    // callers may ask for optional words without a check of their own.
    float real(std::int32_t k) const {
        return k >= 1 && k <= kRecordBufferWords ? femdb::real_of(words[static_cast<std::size_t>(k - 1)]) : 0.0f;
    }
    // Whole numbers are stored as reals in these records, so they are rounded back, halves away
    // from zero. A single-precision real holds whole numbers exactly up to 16777216; larger ones
    // may already have lost their last digits.
    std::int32_t integer(std::int32_t k) const { return femdb::round_half_away32(real(k)); }
    // The same Record takes many reads in turn. Without the clearing, a short record would show
    // the tail of a longer one read before it. The clamp keeps the start inside the buffer when
    // the reported count is negative or larger than the buffer.
    void clear_above() {
        const std::int32_t n = std::clamp(count, 0, kRecordBufferWords);
        std::fill(words.begin() + n, words.end(), 0u);
    }
};

// A word of a record as the damage messages name it: a whole number as such, any
// other value as the real it is.
std::string word_text(float value) {
    // NaN and infinities are answered first, so their spelling does not depend on the formatting
    // library.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.0f ? "+Inf" : "-Inf";
    // The bound keeps the conversion to an integer in range: 12.0 becomes "12", while 2.5 and
    // 3.0e9 fall through to the %g form.
    if (value == std::trunc(value) && std::fabs(value) < 1.0e9f) return std::to_string(static_cast<std::int64_t>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The stress-point count (word 6) and the grid (the three counts packed in word 7 as
// I * 10000 + J * 100 + K, the I * J * K grid entries from word 10 on: a point number
// with its three coordinates, or -1 for a position without a point) of an RDPOINTS
// record: empty when the count is a whole number of at least 1, the layout a whole
// number whose three counts are each at least 1, and the grid, inside the record,
// lists as many stress points as the count says; otherwise what is damaged. An
// element whose count is 0 would have no check point, and its check would pass on
// stresses it never had. words_end is the last word after the grid (9 + the grid's
// entries and coordinates).
std::string stress_point_layout(const Record& points, std::int32_t& nsp, std::int32_t& grid, std::int64_t& words_end) {
    const float count = points.real(6), layout = points.real(7);
    // The limit of 2.0e9 lies below the largest 32-bit integer, 2147483647, so the casts that
    // follow are defined. NaN and infinity are rejected by isfinite.
    const auto whole = [](float v) { return std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 2.0e9f; };
    if (!whole(count) || count < 1.0f) return "has the stress-point count word " + word_text(count);
    nsp = static_cast<std::int32_t>(count);
    // A layout word that is not whole is unpacked as 0 and is then refused below. For 20304 the
    // counts are I = 2, J = 3 and K = 4, which makes 24 positions; J and K can be at most 99.
    const std::int32_t packed = whole(layout) ? static_cast<std::int32_t>(layout) : 0;
    const std::int32_t I = packed / 10000, J = (packed / 100) % 100, K = packed % 100;
    if (!whole(layout) || I < 1 || J < 1 || K < 1) return "has the stress-point layout word " + word_text(layout);
    const std::int64_t positions = std::int64_t{I} * J * K;
    // More positions than points is normal, since unused ones are marked -1; fewer cannot hold the
    // points.
    if (positions < nsp)
        return "has a " + std::to_string(I) + " x " + std::to_string(J) + " x " + std::to_string(K) + " grid for " +
               std::to_string(nsp) + " stress points";
    // The cap has no effect on an accepted record: a position takes at least one word, so a grid
    // larger than the buffer fails the walk below. When the function succeeds, grid is the true
    // number of positions.
    grid = static_cast<std::int32_t>(std::min<std::int64_t>(positions, kRecordBufferWords + 1));
    // The grid's entries, walked as the stress extraction walks them.
    const std::int64_t last = std::min<std::int64_t>(points.count, kRecordBufferWords);
    // A point takes four words and an empty position one. A 2 x 1 x 2 grid with three points and
    // one -1 takes 3 * 4 + 1 = 13 words, from 10 to 22, so words_end becomes 22.
    std::int64_t w = 10, listed = 0;
    for (std::int64_t position = 0; position < positions; ++position) {
        // Testing at the start of each position also ends the walk early when a damaged layout
        // word claims an enormous grid.
        if (w > last) return "holds more stress points than its words";
        if (points.integer(static_cast<std::int32_t>(w)) == -1) {
            ++w;
            continue;
        }
        ++listed;
        w += 4;
    }
    // The test in the loop covers the first word of a position; this one catches a last point
    // whose coordinates run past the record.
    if (w - 1 > last) return "holds more stress points than its words";
    // The count word and the grid must agree, because TVCMEM uses the count to compute where the
    // direction cosines start.
    if (listed != nsp)
        return "has the stress-point count word " + std::to_string(nsp) + " for a grid of " + std::to_string(listed) +
               " stress points";
    // words_end is set on success alone; after a failure nsp and grid may already hold values and
    // must not be used.
    words_end = w - 1;
    return {};
}

// A failed read sets the count to 0, so clear_above wipes the whole buffer and the caller finds
// zeros rather than words of the previous record. The status is returned unchanged, because the
// callers differ in which ones they accept as an absent record.
std::int32_t read_keyed(std::string_view group, std::span<const std::int32_t> refs, Record& r) {
    std::int32_t ierr = 0;
    r.count = 0;
    GRES73(group, r.count, refs, static_cast<std::int32_t>(refs.size()), r.words, kRecordBufferWords, ierr);
    if (ierr != 0) r.count = 0;
    r.clear_above();
    return ierr;
}
// Shorthand for groups with a single reference as key; RDPOINTS needs two and uses the form above.
std::int32_t read_keyed(std::string_view group, std::int32_t ref, Record& r) {
    const std::array<std::int32_t, 1> k{ref};
    return read_keyed(group, k, r);
}

// The number right-adjusted in 8 characters.
std::string right_adjusted(std::int32_t number) {
    // This form is the common key format: TVCMAT stores material numbers with it and TVCMEM builds
    // the same eight characters to find them, so 42 must come out as six blanks and "42" in both
    // places.
    std::string name(8, ' ');
    QVRADJ(number, name, 8);
    return name;
}

std::string trimmed(std::string_view t) { return std::string(services::trim_trailing(t)); }

// The highest reference of a data group (at least its record count); 0 without one.
std::int32_t group_bound(std::string_view group, std::int32_t& status) {
    // References may have gaps, so callers loop from 1 to this bound and skip the absent ones.
    // With 10 records whose highest reference is 14 the bound is 14. A failure gives 0, so such a
    // loop does nothing, and the caller must look at status to tell it from an empty group.
    std::array<std::int32_t, 6> refs{};
    std::int32_t nrec = 0, nref = 0;
    GNRC73(group, nrec, refs, nref, status);
    return status == 0 ? std::max(nrec, refs[0]) : 0;
}

// Name and text of a text record; false when there is none or it has no name.
bool read_names(std::string_view group, bool exists, std::int32_t ref, std::string& name, std::string& text,
                std::int32_t& status) {
    // There are three outcomes: true with name and text; false with status 0, where the caller
    // keeps its default name; and false with another status, which is a real read error. Callers
    // must therefore test status after a false.
    status = 0;
    // The caller tests for the group once and passes the answer in, which saves a library call for
    // each node or element of a model without names.
    if (!exists) return false;
    std::string n(8, ' ');
    std::vector<std::string> lines(1, std::string(72, ' '));
    std::int32_t nname = 0, ntext = 0;
    const std::array<std::int32_t, 1> key{ref};
    GTXT73(group, key, 1, n, nname, 1, lines, ntext, status);
    // These statuses are taken as "no such text record" and cleared, so that an object without a
    // name does not stop the transfer.
    if (status == 7305 || status == 7306 || status == 7309 || status == 7331) {
        status = 0;
        return false;
    }
    if (status != 0 || nname <= 0 || services::trim_trailing(n).empty()) return false;
    // The name is passed on untrimmed; the callers trim it and adjust it to eight characters.
    name = n;
    text = ntext > 0 ? trimmed(lines[0]) : std::string();
    // A blank text is stored as "NONE", the same word the callers use when there is no text
    // record.
    if (services::trim_trailing(text).empty()) text = "NONE";
    return true;
}

void put_text(std::int32_t t, std::int32_t rec, std::int32_t field, std::string_view text, std::size_t length) {
    // Text beyond the field length is cut off, and an empty text becomes one blank, so the length
    // handed to RQXC1 is at least 1.
    std::string value(text.substr(0, std::min(text.size(), length)));
    if (value.empty()) value.assign(1, ' ');
    std::int32_t nchar = static_cast<std::int32_t>(value.size());
    RQXC1(JPUT, t, rec, field, value, nchar);
}

void failed_call(std::string_view heading, std::string_view routine, std::string_view callee, std::int32_t status) {
    // The full-disk check comes before the message, so that this cause is dealt with before the
    // general text is written.
    fatigue::stop_on_full_disk(status);
    MSGPUT(heading);
    // The $ groups are places for the values given next, so MSITXT and MSIINT must follow in the
    // order of the groups.
    MSGPUT("Routine " + std::string(routine) + ", Call to $$$$$$, Status = $$$$$");
    MSITXT(callee);
    MSIINT(status);
    MSGPUT("Please contact your BREXO representative");
    MSGPUT(" ");
    MSGUSE(0);
}

}  // namespace

namespace fatigue {

// The summary is one object for the whole process, created at first use. TVCMAT, TVCJNT and TVCMEM
// each fill their part of it, and callers get a reference, so changes are seen everywhere at once.
ModelSummary& model_summary() {
    static ModelSummary s;
    return s;
}
// Assigning a fresh object returns every member to its default; references obtained earlier stay
// valid.
void reset_model_summary() { model_summary() = ModelSummary{}; }
// The constant goes into MAT.KEY, JNT.KEY and MEM.KEY of the transferred records.
std::int32_t session_index() { return 1; }

// A status other than the two "absent" ones counts as existing. The later read then meets the
// error and reports it, instead of the names being dropped silently. Status 0 with no records
// counts as absent.
bool group_exists(std::string_view group) {
    std::array<std::int32_t, 6> refs{};
    std::int32_t nrec = 0, nref = 0, status = 0;
    GNRC73(group, nrec, refs, nref, status);
    return status != 7309 && status != 7331 && (status != 0 || nrec > 0);
}

void add_thickness(float thickness) {
    auto& s = model_summary();
    // The set makes lookups fast but the vector is the real list. If the vector was changed
    // without the set, their sizes differ and the set is rebuilt from the vector.
    if (s.thickness_index.size() != s.thicknesses.size())
        s.thickness_index = std::unordered_set<float>(s.thicknesses.begin(), s.thicknesses.end());
    // Comparison is exact, so 10.0 and 10.001 are two thicknesses. The test precedes the limit, so
    // a value already listed passes quietly even when the list is full.
    if (s.thickness_index.contains(thickness)) return;
    if (static_cast<std::int32_t>(s.thicknesses.size()) >= kMaxThicknesses) {
        // The flag limits the message to one per model; TVCMEM clears it together with the list.
        if (!s.thickness_list_full) {
            MSGPUT("The model has more than $$$$$$ distinct element thicknesses:");
            MSIINT(kMaxThicknesses);
            MSGPUT("further thicknesses are not listed.");
            MSGUSE(1);
        }
        s.thickness_list_full = true;
        return;
    }
    s.thicknesses.push_back(thickness);
    s.thickness_index.insert(thickness);
}

}  // namespace fatigue

// The order follows from what TVCMEM needs: it finds materials by MAT.NAM and joints by JNT.INT,
// and enters each member in its joints' lists, so TVCMAT and TVCJNT must have run. The first
// nonzero status ends the sequence and is returned as it is. A superelement without joints
// therefore stops here with status 1.
void TVTransferModel(std::int32_t& STATUS) {
    TVCMAT(STATUS);
    if (STATUS != 0) return;
    TVCJNT(STATUS);
    if (STATUS != 0) return;
    QVDPOS(STATUS);
    if (STATUS != 0) return;
    TVCMEM(STATUS);
    if (STATUS != 0) return;
    TVCSET(STATUS);
}

void TVCMAT(std::int32_t& STATUS) {
    // The enumerators index the names in the handle list below, so both must keep the same order;
    // a field added to one must be added at the same place in the other.
    enum : std::size_t { kNam, kIdx, kTxt, kTyp, kPro, kVis, kKey, kUts };
    static FieldHandles mat{"MAT.NAM", "MAT.IDX", "MAT.TXT", "MAT.TYP", "MAT.PRO", "MAT.VIS", "MAT.KEY", "MAT.UTS"};
    STATUS = 0;
    MSGPUT("Transferring Materials............... : Please wait");
    MSGUSE(0);
    mat.ensure();
    std::int32_t type = 0, ierr = 0;
    // The records are read in sequence, so the group has to be rewound first. Status 7309 means
    // there is nothing to read, and the routine goes on to the "No materials" message with STATUS
    // still 0.
    RWND73("MISOSEL", 0, type, ierr);
    std::int32_t count = 0;
    Record r;
    if (ierr != 7309) {
        for (;;) {
            std::string name = "MISOSEL ";
            GREC73(name, r.count, r.words, kRecordBufferWords, ierr);
            // These two statuses end the sequence normally; other nonzero ones are errors.
            if (ierr == 7303 || ierr == 7309) break;
            if (ierr != 0) {
                failed_call("An error has occured during the transfer of materials", "TVCMAT", "GREC73", ierr);
                // The read error is the routine's answer: the materials so far stay.
                STATUS = ierr;
                return;
            }
            // The clearing must come before words 8 and 9 are filled in below, or it would erase
            // them again for a record shorter than that.
            r.clear_above();
            ++count;
            // MAT.PRO receives the words from 3 on, at least eight of them. With count 8 the
            // length is max(7, 8) = 8, which covers words 3 to 10. The upper limit keeps the last
            // word read, 2 + length, inside the buffer.
            const std::int32_t length = std::clamp(std::max(r.count - 1, 8), 0, kRecordBufferWords - 2);
            // Words 8 and 9 are computed from word 3 and replace what the record holds there. With
            // 2.1e11 in word 3 they become 2.0e8 and 3.0e8, and end up as the sixth and seventh
            // entries of MAT.PRO. The second uses the first, so the order matters.
            r.words[7] = femdb::word_of(r.real(3) / 1050.0f);
            r.words[8] = femdb::word_of(1.5f * femdb::real_of(r.words[7]));
            const std::int32_t sizes[1] = {length};
            const std::int32_t fields[1] = {mat.field(kPro)};
            std::int32_t rec = JNOADR;
            // MAT.PRO has a variable size, so its length must be known when the record is
            // reserved, before anything is written to it.
            RQRECV(mat.table(), 1, sizes, fields, rec, ierr);
            if (ierr != 0 || rec <= 0) continue;
            // The name is the material number from word 2; TVCMEM looks it up with the number in
            // word 3 of GELREF1.
            put_text(mat.table(), rec, mat.field(kNam), right_adjusted(r.integer(2)), 8);
            std::int32_t one = 1, zero = 0, key = fatigue::session_index();
            RQXI1(JPUT, mat.table(), rec, mat.field(kIdx), one);
            put_text(mat.table(), rec, mat.field(kTxt), "NONE", 72);
            put_text(mat.table(), rec, mat.field(kTyp), "MISOSEL", 72);
            std::vector<float> pro(static_cast<std::size_t>(length));
            for (std::int32_t k = 0; k < length; ++k) pro[static_cast<std::size_t>(k)] = r.real(3 + k);
            std::int32_t n = length;
            RQXRA1(JPUT, mat.table(), rec, mat.field(kPro), pro, length, n);
            RQXI1(JPUT, mat.table(), rec, mat.field(kVis), zero);
            RQXI1(JPUT, mat.table(), rec, mat.field(kKey), key);
            RQXI1(JPUT, mat.table(), rec, mat.field(kUts), zero);
        }
    }
    fatigue::model_summary().materials = count;
    if (count > 0) {
        MSGPUT("Number of Materials Transferred...... :");
        MSGINT(1, count);
        MSGPUT("  ");
        MSGUSE(0);
    } else {
        MSGPUT("No materials found for this superelement.");
        MSGPUT(" ");
        MSGUSE(2);
    }
}

// References from 1 to the group's bound are tried in turn, and one reference c serves GNODE,
// GCOORD, BNBCD and TDNODE alike. A node needs its coordinates, while its name and boundary codes
// may be absent. STATUS is 0 on success, 1 when no joint was found, and otherwise the status of
// the failing call.
void TVCJNT(std::int32_t& STATUS) {
    enum : std::size_t { kNam, kInt, kKey, kTxt, kXyz, kCho, kCh2, kBco, kMem, kMe2 };
    static FieldHandles jnt{"JNT.NAM", "JNT.INT", "JNT.KEY", "JNT.TXT", "JNT.XYZ",
                            "JNT.CHO", "JNT.CH2", "JNT.BCO", "JNT.MEM", "JNT.ME2"};
    STATUS = 0;
    jnt.ensure();
    auto& summary = fatigue::model_summary();
    // The limits start the wrong way round, so the first joint replaces both of them and the box
    // needs no special first case.
    summary.minimum = {1.0e10f, 1.0e10f, 1.0e10f};
    summary.maximum = {-1.0e10f, -1.0e10f, -1.0e10f};
    MSGPUT("Transferring Joints.................. : Please wait");
    MSGUSE(0);
    auto fail = [&](std::string_view callee, std::int32_t status) {
        failed_call("An error occurred during the transfer of joints", "TVCJNT", callee, status);
        STATUS = status;
    };
    std::int32_t ierr = 0;
    const std::int32_t bound = group_bound("GNODE", ierr);
    // An absent group is let through: the bound is then 0, the loop does not run and the routine
    // ends with "No joints found".
    if (ierr != 0 && ierr != 7309) {
        fail("GNRC73", ierr);
        return;
    }
    std::int32_t count = 0;
    Record r;
    const std::int32_t t = jnt.table();
    const bool node_names = fatigue::group_exists("TDNODE");
    for (std::int32_t c = 1; c <= bound; ++c) {
        ierr = read_keyed("GNODE", c, r);
        // These statuses mean a gap in the numbering, which is normal.
        if (ierr == 7309 || ierr == 7305 || ierr == 7306) continue;
        if (ierr != 0) {
            fail("GRES73", ierr);
            return;
        }
        ++count;
        // Both numbers must be taken now, because r is overwritten by the GCOORD read further
        // down. The external number becomes the default name; the internal one goes into JNT.INT,
        // where TVCMEM searches for the node numbers of its elements.
        const std::int32_t external = r.integer(2), internal = r.integer(3);
        std::string name = right_adjusted(external), text = "NONE";
        std::string n, tx;
        if (read_names("TDNODE", node_names, c, n, tx, ierr)) {
            // The cast to unsigned char is required because toupper is undefined for negative
            // values, which a plain char above 127 may have.
            for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // Names are kept right-adjusted in 8 characters.
            const std::string core = trimmed(services::trim_white(n));
            // "AB12" becomes four blanks followed by "AB12"; a name longer than eight characters
            // keeps its first eight. The min also keeps the subtraction from wrapping around.
            name = std::string(8 - std::min<std::size_t>(core.size(), 8), ' ') + core.substr(0, 8);
            text = tx;
        } else if (ierr != 0) {
            fail("GTXT73", ierr);
            return;
        }
        // Both member lists get their full room at once, since TVCMEM later adds members to
        // JNT.MEM one at a time.
        const std::int32_t sizes[2] = {fatigue::kMaxJointMembers, fatigue::kMaxJointMembers};
        const std::int32_t fields[2] = {jnt.field(kMem), jnt.field(kMe2)};
        std::int32_t rec = JNOADR;
        RQRECV(t, 2, sizes, fields, rec, ierr);
        if (ierr != 0 || rec <= 0) {
            // A reservation can report status 0 and still give no address; -1 then makes sure that
            // STATUS is not 0.
            fail("RQRECV", ierr != 0 ? ierr : -1);
            return;
        }
        put_text(t, rec, jnt.field(kNam), name, 8);
        std::int32_t in = internal, key = fatigue::session_index();
        RQXI1(JPUT, t, rec, jnt.field(kInt), in);
        RQXI1(JPUT, t, rec, jnt.field(kKey), key);
        put_text(t, rec, jnt.field(kTxt), text, 72);
        ierr = read_keyed("GCOORD", c, r);
        // Unlike the name, coordinates are required, so even an absent record ends the transfer.
        if (ierr != 0) {
            fail("GRES73", ierr);
            return;
        }
        std::array<float, 3> xyz{r.real(3), r.real(4), r.real(5)};
        std::int32_t n3 = 3;
        RQXRA1(JPUT, t, rec, jnt.field(kXyz), xyz, 3, n3);
        for (int k = 0; k < 3; ++k) {
            summary.minimum[static_cast<std::size_t>(k)] = std::min(summary.minimum[static_cast<std::size_t>(k)], xyz[static_cast<std::size_t>(k)]);
            summary.maximum[static_cast<std::size_t>(k)] = std::max(summary.maximum[static_cast<std::size_t>(k)], xyz[static_cast<std::size_t>(k)]);
        }
        // The pair -1, -1 is written to both JNT.CHO and JNT.CH2, so that later code finds a
        // defined value in them.
        std::array<std::int32_t, 2> none{-1, -1};
        std::int32_t n2 = 2;
        RQXIA1(JPUT, t, rec, jnt.field(kCho), none, 2, n2);
        // The count is passed by reference and may come back changed, so it is set again before
        // the next call.
        n2 = 2;
        RQXIA1(JPUT, t, rec, jnt.field(kCh2), none, 2, n2);
        // Boundary codes are optional. When present, the six values come from words 4 to 9; when
        // absent, JNT.BCO is left as the reservation made it.
        ierr = read_keyed("BNBCD", c, r);
        if (ierr == 0) {
            std::array<float, 6> codes{};
            for (int k = 0; k < 6; ++k) codes[static_cast<std::size_t>(k)] = r.real(4 + k);
            std::int32_t n6 = 6;
            RQXRA1(JPUT, t, rec, jnt.field(kBco), codes, 6, n6);
        } else if (ierr != 7305 && ierr != 7306 && ierr != 7309) {
            fail("GRES73", ierr);
            return;
        }
    }
    if (count == 0) {
        MSGPUT("Error......................No joints found");
        MSGPUT("Therefore..................Superelement ignored");
        MSGUSE(0);
        // The positive status is not an error of the file, but it makes TVTransferModel stop
        // before the members.
        STATUS = 1;
        return;
    }
    MSGPUT("Number of Joints Transferred......... :");
    MSGINT(1, count);
    MSGUSE(0);
}

namespace {

// The table of elements not treated, six to a line.
class NotTreatedTable {
public:
    // The heading is written with the first entry, so a model in which every element is accepted
    // prints no table.
    void add(std::int32_t external, std::int32_t type) {
        if (count_ == 0) {
            MSGPUT("Elements not Treated by TARVIK....... :");
            MSGPUT(" ");
            MSGPUT("Elmnt Type Elmnt Type Elmnt Type Elmnt Type Elmnt Type Elmnt Type #EleAcc");
            MSGPUT("========== ========== ========== ========== ========== ========== =======");
            MSGUSE(0);
        }
        ++count_;
        char entry[32];
        std::snprintf(entry, sizeof entry, "%7d%-3d ", external, type);
        if (entries_ > 0) line_ += ' ';
        line_ += entry;
        // A line is written as soon as it holds six entries, so entries_ is below six between
        // calls.
        if (++entries_ == 6) flush();
    }
    // This must be called after the last add, or the one to five entries of an unfinished line
    // would not be printed.
    void finish() {
        if (entries_ > 0) flush();
        if (count_ > 0) {
            MSGPUT(" ");
            MSGUSE(0);
        }
    }
    std::int32_t count() const { return count_; }

private:
    void flush() {
        char tail[16];
        // The last column is the running total up to this line: a first full line shows 6 and a
        // second shows 12.
        std::snprintf(tail, sizeof tail, "%8d", count_);
        // At most six entries are on the line, so the number of blanks goes down to 0 but not
        // below, and the conversion to an unsigned size is valid.
        line_ += std::string(static_cast<std::size_t>(66 - 11 * entries_), ' ');
        line_ += tail;
        MSGPUT(line_);
        MSGUSE(0);
        line_.clear();
        entries_ = 0;
    }
    std::string line_;
    std::int32_t entries_ = 0, count_ = 0;
};

// The node that spans a shell's plane with nodes 1 and 2: the last corner of the
// element kind (node 3 of a triangle, the fourth corner of a quadrilateral), since a
// mid-side node may lie on the line of nodes 1 and 2 (node 4 of a 6-node triangle);
// for a kind outside the library node 3, or node 4 of an element of four or more nodes.
std::int32_t third_shell_point(std::int32_t type, std::int32_t nodes) {
    const geometry::ElementKind* kind = geometry::find_element_kind(type);
    // 0 stands for "no corner found", which is also the result for a kind that is missing from the
    // library or is not a shell.
    std::int32_t last = 0;
    if (kind != nullptr && (kind->shape == geometry::ElementShape::kQuadShell ||
                            kind->shape == geometry::ElementShape::kTriangleShell)) {
        const bool quad = kind->shape == geometry::ElementShape::kQuadShell;
        // The loop keeps the highest corner it meets and stops at the element's own node count, so
        // the result cannot point past its nodes.
        for (std::size_t k = 0; k < kind->positions.size() && static_cast<std::int32_t>(k) < nodes; ++k) {
            const geometry::NaturalPoint& p = kind->positions[k];
            // Corners of a quadrilateral have both natural coordinates at -1 or 1, those of a
            // triangle at 0 or 1; a mid-side node such as (0, -1) or (0.5, 0) fails the test. If
            // the corners of an eight-node shell are nodes 1, 3, 5 and 7, the result is 7. Exact
            // comparison works because these values are represented exactly.
            const auto extreme = [quad](double v) { return quad ? std::abs(v) == 1.0 : (v == 0.0 || v == 1.0); };
            if (extreme(p.a) && extreme(p.b)) last = static_cast<std::int32_t>(k) + 1;
        }
    }
    // Nodes 1 and 2 already span the x axis, so the third point must come after them.
    if (last >= 3) return last;
    return nodes >= 4 ? 4 : 3;
}

// Direction cosines of a shell from three of its nodes: x from node 1 to node 2, z
// normal to the plane of nodes 1, 2 and the last corner of the element.
bool shell_cosines(const Record& element, std::int32_t nodes, std::array<float, 9>& cos) {
    if (nodes < 3) return false;
    std::array<std::array<float, 3>, 3> p{};
    const std::int32_t third = third_shell_point(element.integer(4), nodes);
    const std::int32_t picks[3] = {1, 2, third};
    for (int k = 0; k < 3; ++k) {
        Record coord;
        // Node numbers start at word 6 of the element record, so node k is in word 5 + k. Failure
        // to read one of the three points means no cosines, and cos is left untouched.
        if (read_keyed("GCOORD", element.integer(5 + picks[k]), coord) != 0) return false;
        p[static_cast<std::size_t>(k)] = {coord.real(3), coord.real(4), coord.real(5)};
    }
    std::array<float, 12> t{};
    std::int32_t flag = 0;
    TRIVEC(p[0], p[1], p[2], 1.0e-6f, t, flag);
    // A nonzero flag is taken as no usable axes, and the caller counts the member as a failure.
    if (flag != 0) return false;
    // The two arrays use opposite index orders: row r, column c is t[r + 3c] in TRIVEC's result
    // but cos[3r + c] here, so row 0, column 1 moves from t[3] to cos[1]. The last three of the
    // twelve values are not used.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) cos[static_cast<std::size_t>(3 * r + c)] = t[static_cast<std::size_t>(r + 3 * c)];
    return true;
}

}  // namespace

// Each accepted element becomes one MEM record, linked to its joints and material. A damaged file
// or a failed reservation ends the loop through one of two flags, and the message and STATUS -1
// follow after it. Gaps, element types that are not accepted and nodes without a joint do not end
// it. STATUS is 1 when nothing was transferred.
void TVCMEM(std::int32_t& STATUS) {
    enum : std::size_t { kNam, kTxt, kTyp, kKey, kCon, kSec, kLen, kMat, kCos, kJnt, kEcc, kLoc, kNsp, kFck, kChk, kWnl };
    static FieldHandles mem{"MEM.NAM", "MEM.TXT", "MEM.TYP", "MEM.KEY", "MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT",
                            "MEM.COS", "MEM.JNT", "MEM.ECC", "MEM.LOC", "MEM.NSP", "MEM.FCK", "MEM.CHK", "MEM.WNL"};
    // This set mixes fields of three tables, and its table() is used below as that of JNT. The MAT
    // and POS tables are therefore looked up separately by field name.
    static FieldHandles other{"JNT.INT", "JNT.MEM", "MAT.NAM", "POS.VAL"};
    STATUS = 0;
    mem.ensure();
    other.ensure();
    auto& summary = fatigue::model_summary();
    // These members are filled by adding to them, so values from an earlier transfer must go
    // first. The thickness list, its index and its flag belong together and are cleared together.
    summary.element_types.clear();
    summary.thicknesses.clear();
    summary.thickness_index.clear();
    summary.thickness_list_full = false;
    summary.plane_strain = false;
    // The list has a place for each type from 1 to 200, and an accepted type is recognized by
    // finding its own number there: type 25 is accepted when accepted[24] is 25.
    std::vector<std::int32_t> accepted(200, 0);
    std::int32_t naccepted = 0, more = 0;
    HXGEIA("TARVIK ELEMENTS", 200, 1, naccepted, accepted, more);
    MSGPUT("Transferring Members................. : Please wait");
    MSGUSE(0);
    std::int32_t pos_first = JNOADR, pos_next = JNOADR;
    {
        std::int32_t table = 0, field = 0, kdyn = 0, istat = 0;
        RQFNAM("POS.VAL", table, field, kdyn, istat);
        if (istat == 0 && table > 0) {
            // Stepping from "no address" gives the first record of POS and stepping again gives
            // the second. The first goes into MEM.CHK and the second into MEM.FCK of the members.
            // Without a first record the second step is left out.
            RQADAD(table, JALLNX, pos_first);
            pos_next = pos_first;
            if (pos_first > 0) RQADAD(table, JALLNX, pos_next);
        }
    }
    const std::int32_t t = mem.table();
    const std::int32_t jnt_table = other.table();
    std::int32_t mat_table = 0, mat_field = 0;
    {
        std::int32_t kdyn = 0, istat = 0;
        RQFNAM("MAT.NAM", mat_table, mat_field, kdyn, istat);
    }
    NotTreatedTable not_treated;
    std::int32_t transferred = 0, unknown_material = 0, transformation_failures = 0;
    std::string failed_name;
    bool points_missing = false;
    bool interface_error = false, database_error = false;
    std::string damaged_record, damage;  // the record an interface error found damaged, and how
    std::int32_t ierr = 0;
    const std::int32_t bound = group_bound("GELMNT1", ierr);
    Record element, refs, points;
    const bool element_names = fatigue::group_exists("TDELEM");
    for (std::int32_t i = 1; i <= bound && !interface_error && !database_error; ++i) {
        ierr = read_keyed("GELMNT1", i, element);
        if (ierr == 7306 || ierr == 7305) continue;
        if (ierr != 0) {
            interface_error = true;
            break;
        }
        const std::int32_t external = element.integer(2), type = element.integer(4);
        // The range is tested before the list is indexed, so a strange type word in the file
        // cannot read outside it.
        if (type < 1 || type > 200 || accepted[static_cast<std::size_t>(type - 1)] != type) {
            not_treated.add(external, type);
            continue;
        }
        // The list keeps the types in the order of first appearance, without duplicates.
        if (std::find(summary.element_types.begin(), summary.element_types.end(), type) == summary.element_types.end())
            summary.element_types.push_back(type);
        std::int32_t m = 0, dst = 0;
        DDNODE(type, m, dst);
        // The node words must lie inside the record; MEM.JNT holds 20 entries.
        m = std::clamp(m, 0, 20);
        // The nodes occupy words 6 to 5 + m, so an eight-node element needs at least 13 words.
        if (5 + m > element.count) {
            interface_error = true;
            break;
        }
        // One such element is enough to mark the whole model, which leads to a note at the end.
        if (element.integer(5) == 1) summary.plane_strain = true;
        std::string name = right_adjusted(external), text = "NONE";
        std::string n, tx;
        if (read_names("TDELEM", element_names, i, n, tx, ierr)) {
            // Names are adjusted to eight characters as for joints, but their case is kept.
            const std::string core = trimmed(services::trim_white(n));
            name = std::string(8 - std::min<std::size_t>(core.size(), 8), ' ') + core.substr(0, 8);
            text = tx;
        } else if (ierr != 0) {
            interface_error = true;
            break;
        }
        // The sizes pair up with the fields by position, so the two lists must be changed
        // together.
        const std::int32_t sizes[5] = {3, 3, 3, 3, 12};
        const std::int32_t fields[5] = {mem.field(kCon), mem.field(kSec), mem.field(kLen), mem.field(kMat),
                                        mem.field(kCos)};
        std::int32_t rec = JNOADR;
        RQRECV(t, 5, sizes, fields, rec, ierr);
        if (ierr != 0 || rec <= 0) {
            database_error = true;
            break;
        }
        ++transferred;
        put_text(t, rec, mem.field(kNam), name, 8);
        put_text(t, rec, mem.field(kTxt), text, 72);
        std::int32_t ty = type, key = fatigue::session_index();
        RQXI1(JPUT, t, rec, mem.field(kTyp), ty);
        RQXI1(JPUT, t, rec, mem.field(kKey), key);
        // The three entries of MEM.CON all refer to the same element i, since one finite element
        // makes one member.
        std::array<std::int32_t, 3> con{i, i, i};
        std::int32_t n3 = 3;
        RQXIA1(JPUT, t, rec, mem.field(kCon), con, 3, n3);
        // No weld normal line assigned: 0, as the assignment commands and every reader
        // take it (the field's default address would read as a line).
        std::int32_t no_line = 0;
        if (mem.has(kWnl)) RQXI1(JPUT, t, rec, mem.field(kWnl), no_line);
        if (m > 0 && jnt_table > 0) {
            std::array<std::int32_t, 20> joints{};
            for (std::int32_t k = 1; k <= m; ++k) {
                const std::int32_t node = element.integer(5 + k);
                std::int32_t p = 0, jrec = JNOADR;
                RQFNDI(jnt_table, other.field(0), node, p, jrec);
                // A node without a joint leaves -1 at its place, so that the other entries keep
                // their node positions.
                if (jrec <= 0) {
                    MSGPUT("Node $$$$$$$$ is not Joint.");
                    MSIINT(node);
                    MSGUSE(0);
                    joints[static_cast<std::size_t>(k - 1)] = -1;
                    continue;
                }
                joints[static_cast<std::size_t>(k - 1)] = jrec;
                // The joint's list is read, extended and written back, so that joints and members
                // refer to each other in both directions.
                std::array<std::int32_t, fatigue::kMaxJointMembers> list{};
                std::int32_t used = 0;
                RQXIA1(JGET, jnt_table, jrec, other.field(1), list, fatigue::kMaxJointMembers, used);
                used = std::clamp(used, 0, fatigue::kMaxJointMembers);
                if (used < fatigue::kMaxJointMembers) {
                    list[static_cast<std::size_t>(used)] = rec;
                    std::int32_t nn = used + 1;
                    RQXIA1(JPUT, jnt_table, jrec, other.field(1), list, nn, nn);
                } else {
                    // A full list may still contain entries of -1, which count as free and are
                    // reused. If there are none, a message is given and the transfer goes on: the
                    // member keeps the joint's address, but the joint does not list the member.
                    auto free_entry = std::find(list.begin(), list.end(), -1);
                    if (free_entry != list.end()) {
                        *free_entry = rec;
                        std::int32_t nn = used;
                        RQXIA1(JPUT, jnt_table, jrec, other.field(1), list, nn, nn);
                    } else {
                        std::printf(" Too many Members connected to Joint %d\n", node);
                        std::fflush(stdout);
                        MSGPUT("Too many Members connected to Joint $$$$$$$$");
                        MSIINT(node);
                        MSGUSE(1);
                    }
                }
            }
            std::int32_t nm = m;
            RQXIA1(JPUT, t, rec, mem.field(kJnt), std::span<std::int32_t>(joints.data(), 20), m, nm);
        }
        ierr = read_keyed("GELREF1", i, refs);
        // The reference record is required, so even an absent one ends the transfer.
        if (ierr != 0) {
            interface_error = true;
            break;
        }
        const std::string material = right_adjusted(refs.integer(3));
        {
            std::int32_t p = 0, mrec = JNOADR;
            if (mat_table > 0) RQFNDC(mat_table, mat_field, material, p, mrec);
            // An unknown material does not stop the loop, so one run reports all of them. The
            // member is stored with the number as its material name, and STATUS becomes -1 at the
            // end.
            if (mrec <= 0) {
                MSGPUT("Material reference number " + trimmed(services::trim_white(material)) + " for element " +
                       trimmed(services::trim_white(name)) + " is not found!!");
                MSGUSE(2);
                ++unknown_material;
            }
            // MEM.MAT holds three names of eight characters, passed as one text of 24 characters
            // and read in steps of eight.
            std::string three = material + material + material;
            std::int32_t nv = 3, ncent = 8;
            RQXCA1(JPUT, t, rec, mem.field(kMat), TextArray{three, 8}, 3, nv, ncent);
        }
        // The per-node lists of GELREF1 follow word 13 in the order of the options.
        std::int32_t next = 14;
        std::int32_t list_start[4] = {0, 0, 0, 0};
        for (int o = 0; o < 4; ++o) {
            // A negative word among 10 to 13 announces a list of m words. With m = 2 and words 11
            // and 12 negative, the lists start at words 14 and 16 and next ends at 18, so the
            // record needs 17 words.
            if (refs.integer(10 + o) < 0) {
                list_start[o] = next;
                next += m;
            }
        }
        if (next - 1 > refs.count) {
            interface_error = true;
            break;
        }
        const std::int32_t e = refs.integer(12), tr = refs.integer(13);
        // A positive word is one eccentricity number for the whole element, a negative one means a
        // number per node, and 0 means none, in which case nothing is written.
        if (e > 0) {
            std::array<std::int32_t, 1> one{e};
            std::int32_t n1 = 1;
            RQXIA1(JPUT, t, rec, mem.field(kEcc), one, 1, n1);
        } else if (e < 0 && m > 0) {
            std::array<std::int32_t, 20> ecc{};
            for (std::int32_t k = 0; k < m; ++k) ecc[static_cast<std::size_t>(k)] = refs.integer(list_start[2] + k);
            std::int32_t nm = m;
            RQXIA1(JPUT, t, rec, mem.field(kEcc), std::span<std::int32_t>(ecc.data(), 20), m, nm);
        }
        if (tr > 0) {
            std::int32_t v = tr;
            RQXI1(JPUT, t, rec, mem.field(kLoc), v);
        } else if (tr < 0 && m > 0) {
            // MEM.LOC has room for one value, so the entry of the first node stands for the whole
            // member.
            std::int32_t v = refs.integer(list_start[3]);
            RQXI1(JPUT, t, rec, mem.field(kLoc), v);
        }
        const std::array<std::int32_t, 2> pkey{1, i};
        ierr = read_keyed("RDPOINTS", pkey, points);
        const bool have_points = ierr == 0;
        // Only an absent record is missing: any other status of the read (a record
        // longer than the buffer, one the library finds destroyed, a read error) is
        // a damaged file, never an element without stress points.
        if (!have_points && ierr != 7305 && ierr != 7306 && ierr != 7309) {
            damaged_record = "RDPOINTS record of element " + trimmed(services::trim_white(name)) +
                             " (internal number " + std::to_string(i) + ")";
            damage = "cannot be read (status " + std::to_string(ierr) + ")";
            interface_error = true;
            break;
        }
        std::int32_t nsp = 0, flag = 0, grid = 0;
        if (have_points) {
            flag = points.integer(8);
            std::int64_t grid_end = 0;
            const float point_type = points.real(5), flag_word = points.real(8);
            // The checks run in sequence and stop at the first finding, since the later ones rely
            // on values that the earlier ones have confirmed.
            damage = stress_point_layout(points, nsp, grid, grid_end);
            // The definition is of the element's own type (the stress extraction takes
            // the type from it), and its transformation flag is a whole number.
            if (damage.empty() && point_type != static_cast<float>(type))
                damage = "has the element type word " + word_text(point_type) + " for an element of type " +
                         std::to_string(type);
            // The raw word is tested because flag has already been rounded: 0.6 would otherwise
            // pass as 1.
            if (damage.empty() && !(std::isfinite(flag_word) && flag_word == std::trunc(flag_word)))
                damage = "has the transformation flag word " + word_text(flag_word);
            if (damage.empty() && flag >= 1) {
                // The direction cosines after the grid must lie inside the record.
                const std::int64_t end = grid_end + 9;
                if (end > points.count || end > kRecordBufferWords)
                    damage = "has no room for the cosines of its transformation flag " + word_text(flag_word);
            }
            if (!damage.empty()) {
                damaged_record = "RDPOINTS record of element " + trimmed(services::trim_white(name)) +
                                 " (internal number " + std::to_string(i) + ")";
                interface_error = true;
                break;
            }
        }
        std::array<float, 12> cos{};
        if (have_points && flag >= 1) {
            // This is the word after the grid: a grid of 4 positions with 3 points gives 10 + 4 +
            // 9 = 23, directly after words_end 22. Nine values are read, and the last three
            // entries of cos stay 0.
            const std::int32_t first = 10 + grid + 3 * nsp;
            for (int k = 0; k < 9; ++k) cos[static_cast<std::size_t>(k)] = points.real(first + k);
        } else {
            // A record whose flag is below 1 also comes here, but it is not reported as missing.
            // The axes are then taken from QVELGM, or failing that from the shell's nodes. If both
            // fail, the cosines stay 0 and the member is counted.
            if (!have_points) points_missing = true;
            std::array<float, 12> axes{};
            std::int32_t gst = 0;
            QVELGM(i, axes, gst);
            std::array<float, 9> shell{};
            if (gst == 0) {
                std::copy(axes.begin(), axes.begin() + 9, cos.begin());
            } else if (shell_cosines(element, m, shell)) {
                std::copy(shell.begin(), shell.end(), cos.begin());
            } else {
                ++transformation_failures;
                // Each failure overwrites the name, which is enough because it is printed only
                // when there was exactly one.
                failed_name = name;
            }
        }
        // Without an RDPOINTS record this stores 0 result points.
        RQXI1(JPUT, t, rec, mem.field(kNsp), nsp);
        std::int32_t n12 = 12;
        RQXRA1(JPUT, t, rec, mem.field(kCos), cos, 12, n12);
        if (m > 0) {
            std::int32_t fck = pos_next, chk = pos_first;
            RQXI1(JPUT, t, rec, mem.field(kFck), fck);
            RQXI1(JPUT, t, rec, mem.field(kChk), chk);
        }
    }
    // The table is completed before the error report, so the elements passed over so far are shown
    // in either case.
    not_treated.finish();
    if (interface_error || database_error) {
        MSGPUT(interface_error ? "TVCMEM Error from BXFTOOL:" : "TVCMEM: Error from RQRECV:");
        if (!damaged_record.empty()) {
            MSGPUT("The " + damaged_record + " is damaged:");
            MSGPUT("it " + damage + ";");
            MSGPUT("the model is not transferred.");
        }
        MSGUSE(2);
        // The members stored before the error are not removed here; the status alone tells the
        // caller that the model is incomplete.
        STATUS = -1;
    } else {
        // The distinct thicknesses.
        const std::int32_t nth = group_bound("GELTH", ierr);
        Record th;
        for (std::int32_t k = 1; ierr == 0 && k <= nth; ++k)
            if (read_keyed("GELTH", k, th) == 0) fatigue::add_thickness(th.real(3));
        summary.element_type_count = static_cast<std::int32_t>(summary.element_types.size());
        if (transformation_failures > 0) {
            MSGPUT("Result transformation not defined for");
            if (transformation_failures == 1) {
                MSGADD(1, "the member:");
                MSGADD(1, trimmed(services::trim_white(failed_name)));
            } else {
                MSGINT(1, transformation_failures);
                MSGADD(1, "members.");
            }
            MSGPUT("Using element transformation failed.");
            MSGPUT(" ");
            MSGUSE(2);
        }
        if (points_missing) {
            MSGPUT("TVCMEM: RDPOINTS missing on BXN-file.");
            MSGPUT("Please read GANTELVIK status list.");
            MSGUSE(2);
        }
        if (transferred == 0) {
            MSGPUT("No Elements Transferred");
            MSGUSE(0);
            // Status 1 tells "nothing to transfer" apart from the -1 of an error; either one stops
            // TVTransferModel before TVCSET.
            STATUS = 1;
        } else {
            MSGPUT("Number of Elements Transferred....... :");
            MSGINT(1, transferred);
            if (not_treated.count() > 0) {
                MSGPUT("Number of Non Tarvik Elements........ :");
                MSGINT(1, not_treated.count());
            }
            MSGPUT(" ");
            if (summary.plane_strain) MSGPUT("Note! The Model has PLANE STRAIN Elements");
            MSGPUT(" ");
            MSGUSE(0);
        }
    }
    // This comes last and applies to both branches above, so unknown materials turn the status to
    // -1 even when the elements themselves were transferred.
    if (unknown_material > 0) {
        MSGPUT("Erroneus material reference number for");
        MSGINT(1, unknown_material);
        MSGADD(1, "elements read by Tarvik.");
        MSGPUT("Note that Tarvik");
        MSGADD(1, "reads only the MISOSEL material");
        MSGADD(1, "records on the BXN file, i.e.");
        MSGADD(1, "linear elastic isotropic");
        MSGADD(1, "materials. NO OTHER material types");
        MSGADD(1, "can be applied in Tarvik.");
        MSGUSE(2);
        STATUS = -1;
    }
}
