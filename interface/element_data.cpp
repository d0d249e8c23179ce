// interface/element_data.cpp
//
// Readers of element data, stress points and result definitions.
#include "interface/element_data.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "femdb/card_files.hpp"
#include "femdb/record_reading.hpp"
#include "interface/superelement_lists.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"

namespace {

using femdb::Word32;

constexpr std::int32_t kGelrefWords = 420;

// What BXFGF1 remembers of the element read last.
struct ElementMemory {
    // Kept between calls, so that several options of one element can be asked for with a single
    // read: the first call gives the number, later ones IELNO = 0.
    std::array<Word32, kGelrefWords> gelref{};  // the last GELREF1 record read
    std::int32_t element = 0;                  // element number of the last good read
    std::int32_t nodes = 0;                    // its number of nodes; 0 not yet known
    bool asked = false;                        // a read has been asked for
};

ElementMemory& memory() {
    // One state for the whole program: a read for another element changes what a later call with
    // IELNO = 0 answers.
    static ElementMemory m;
    return m;
}

std::int32_t word_int(std::span<const Word32> rec, std::int32_t k) {
    // Word numbers count from 1. A number outside the record gives 0 instead of a read past its
    // end, and callers then treat it like a stored 0.
    if (k < 1 || k > static_cast<std::int32_t>(rec.size())) return 0;
    return femdb::round_half_away32(femdb::real_of(rec[static_cast<std::size_t>(k - 1)]));
}

// The order is part of the decoding: option p has its value in word p + 2 of GELREF1, so MATNO is
// read from word 3 and TRANSNO from word 13. Options 1 to 7 have one value per element; from GEONO
// on, a negative word points to a list with one value per node.
constexpr std::array<std::string_view, 11> kOptions = {"MATNO   ", "ADDNO   ", "INTNO   ", "MINTNO  ",
                                                       "STRANO  ", "STRENO  ", "STREPONO", "GEONO   ",
                                                       "FIXNO   ", "ECCNO   ", "TRANSNO "};

bool maximum_ok(std::int32_t mxval, std::int32_t& nval, std::int32_t& ierr) {
    // Called only once there is something to return, so an option whose word is 0 ends with NVAL 0
    // and no error, whatever MXVAL is.
    if (mxval > 0) return true;
    MSGPUT("BXFGF1 called with illegal value of MXVAL: $$$$$$$");
    MSIINT(mxval);
    MSGADD(0, ". The value must be positive.");
    MSGUSE(5);
    nval = 0;
    ierr = kGf1BadMaximum;
    return false;
}

}  // namespace

void BXFGF1(std::string_view OPTION, std::int32_t IELNO, std::int32_t MXVAL, std::int32_t& NVAL,
            std::span<std::int32_t> IVAL, std::int32_t& IERR) {
    ElementMemory& m = memory();
    IERR = 0;
    NVAL = 0;
    if (IELNO != 0) {
        m.asked = true;
        std::int32_t nw = 0, status = 0;
        const std::array<std::int32_t, 1> iref{IELNO};
        GRES73("GELREF1", nw, iref, 1, m.gelref, kGelrefWords, status);
        if (status != 0) {
            IERR = kGf1NoGelref;
            return;
        }
        m.element = IELNO;
        // The new element may be of another type, so its number of nodes is looked up again when a
        // list is first needed.
        m.nodes = 0;
    } else if (!m.asked) {
        MSGPUT("BXFGF1 called with IELNO = 0, but no data has");
        MSGADD(1, "been read. Call BXFGF1 with a positive element");
        MSGADD(1, "number first.");
        MSGUSE(5);
        IERR = kGf1NoElement;
        return;
    }
    const std::int32_t p = TXTFND(OPTION, std::span<const std::string_view>(kOptions), 11);
    if (p <= 0) {
        MSGPUT("BXFGF1 called with illegal OPTION:");
        MSGADD(1, OPTION);
        MSGUSE(5);
        IERR = kGf1BadOption;
        return;
    }
    const std::span<const Word32> rec(m.gelref);
    const std::int32_t v = word_int(rec, p + 2);
    // A positive word is one value valid for the whole element. For options 8 to 11, 0 means no
    // data, and a negative word goes on to the list per node.
    if (p <= 7 || v > 0) {
        if (!maximum_ok(MXVAL, NVAL, IERR)) return;
        NVAL = 1;
        if (!IVAL.empty()) IVAL[0] = v;
        return;
    }
    if (v == 0) return;
    if (m.nodes == 0) {
        std::int32_t nw = 0, nwr = 1, status = 0;
        std::array<Word32, 1> word{};
        const std::array<std::int32_t, 1> iref{m.element};
        // Reads a single word, word 4, which holds the element type. Status 7304 is accepted and
        // the word used all the same.
        GREM73("GELMNT1", nw, iref, 1, 4, word, nwr, status);
        if (status != 0 && status != 7304) {
            IERR = kGf1NoGelmnt;
            return;
        }
        const std::int32_t type = femdb::round_half_away32(femdb::real_of(word[0]));
        std::int32_t nodes = 0, st = 0;
        DDNODE(type, nodes, st);
        if (st != 0 || nodes <= 0) {
            IERR = kGf1UnknownType;
            return;
        }
        m.nodes = nodes;
    }
    if (!maximum_ok(MXVAL, NVAL, IERR)) return;
    std::int32_t before = 0;
    // The lists follow one another from word 14, one for each option from 8 on with a negative
    // word. For ECCNO (p = 10) of a four-node element where FIXNO is negative and GEONO is not,
    // before is 1 and start is 17, so the values are words 18 to 21.
    for (std::int32_t q = 8; q < p; ++q) {
        if (word_int(rec, q + 2) < 0) ++before;
    }
    const std::int32_t start = 13 + m.nodes * before;
    const std::int32_t count = std::min({MXVAL, m.nodes, static_cast<std::int32_t>(IVAL.size())});
    // The values that fit are still returned: with MXVAL 3 and four nodes, the caller gets three
    // values, NVAL 3 and kGf1Cut.
    if (count < m.nodes) IERR = kGf1Cut;
    for (std::int32_t i = 0; i < count; ++i) IVAL[static_cast<std::size_t>(i)] = word_int(rec, start + 1 + i);
    NVAL = count;
}

void BXFDPT(std::int32_t IELNO, std::int32_t ISPALT, std::span<std::int32_t, 4> IOUT, std::int32_t& N1,
            std::int32_t& N2, std::int32_t& N3, std::span<std::int32_t> IPTAB, std::span<float> COORD,
            std::int32_t& IERR) {
    IERR = 0;
    auto& buf = interface::toolkit_buffer();
    std::int32_t nw = 0;
    const std::array<std::int32_t, 2> iref{ISPALT, IELNO};
    GRES73("RDPOINTS", nw, iref, 2, buf, kToolkitBufferWords, IERR);
    // A positive status is not an error here; decoding goes on and the status is handed back at
    // the end.
    if (IERR < 0) {
        MSGPUT("ERROR IN S/R BXFDPT WHEN READING STRESS POINT DEF.");
        MSGPUT("INTERNAL ELEMENT NO     : $$$$$$ ");
        MSIINT(IELNO);
        MSGPUT("STRESS POINT ALTERNATIVE: $$$$$$ ");
        MSIINT(ISPALT);
        MSGPUT("ERROR STATUS            : $$$$$$ ");
        MSIINT(IERR);
        MSGUSE(2);
        return;
    }
    IOUT[0] = interface::buffer_int(4);
    IOUT[1] = interface::buffer_int(5);
    IOUT[2] = interface::buffer_int(6);
    IOUT[3] = interface::buffer_int(9);
    const std::int32_t packed = interface::buffer_int(7);
    // The three counts are packed as two decimal digits each: 20304 gives a = 2, b = 3 and c = 4.
    const std::int32_t a = packed / 10000;
    const std::int32_t b = (packed % 10000) / 100;
    const std::int32_t c = packed % 100;
    // N1 and N2 come in as the first two extents of IPTAB and go out as point counts, so the
    // extents are saved before they are overwritten.
    const std::int32_t d1 = N1, d2 = N2;
    std::int32_t ni = a, nj = b;
    // A single row too long for the second extent is turned into a column: 10501 with d2 = 2
    // becomes ni = 5, nj = 1. The points keep their order.
    if (a == 1 && b > d2) {
        ni = b;
        nj = 1;
    }
    N1 = ni;
    N2 = nj;
    N3 = c;
    // Walk the entries: i outermost, then j, then k. Counts that do not fit the
    // record read or the caller's arrays are a data error of the file.
    const std::int32_t read_status = IERR;
    auto bad_counts = [&] {
        if (read_status > 0) return;  // a missing record: its status stands
        MSGPUT("ERROR IN S/R BXFDPT, STRESS POINT DEF. DOES NOT FIT.");
        MSGPUT("INTERNAL ELEMENT NO     : $$$$$$ ");
        MSIINT(IELNO);
        MSGPUT("STRESS POINT ALTERNATIVE: $$$$$$ ");
        MSIINT(ISPALT);
        MSGPUT("POINT COUNTS            : $$$$$$ ");
        MSIINT(packed);
        MSGUSE(2);
        IERR = kDptBadCounts;
    };
    // A missing record (a positive read status) leaves the buffer as it was; it is
    // decoded as it stands, as far as the buffer goes.
    const std::int32_t words = IERR > 0 ? kToolkitBufferWords : std::min(nw, kToolkitBufferWords);
    if (ni > 0 && nj > 0 && c > 0) {
        // The highest index the loops will store to, in 64 bits so that large extents do not
        // overflow. Counts 2, 3, 4 with d1 = 2 and d2 = 3 give 1 + 4 + 18 = 23, so IPTAB needs 24
        // elements. With this tested once, the stores in the loop need no check.
        const std::int64_t last = (ni - 1) + static_cast<std::int64_t>(nj - 1) * d1 +
                                  static_cast<std::int64_t>(c - 1) * d1 * d2;
        if (d1 < 1 || d2 < 1 || last >= static_cast<std::int64_t>(IPTAB.size())) return bad_counts();
    } else if (packed < 0) {
        return bad_counts();
    }
    // The entries start after nine leading words. An entry is either -1 alone, for a place without
    // a point, or a point number followed by three coordinates.
    std::int32_t w = 10;
    std::size_t ncoord = 0;
    for (std::int32_t i = 1; i <= ni; ++i) {
        for (std::int32_t j = 1; j <= nj; ++j) {
            for (std::int32_t k = 1; k <= c; ++k) {
                if (w > words) return bad_counts();
                const std::int32_t number = interface::buffer_int(w);
                // The first index varies fastest in IPTAB, although i is the outermost loop. COORD
                // instead is filled in the order of the record, without gaps for the -1 entries.
                const std::int64_t at = (i - 1) + static_cast<std::int64_t>(j - 1) * d1 +
                                        static_cast<std::int64_t>(k - 1) * d1 * d2;
                IPTAB[static_cast<std::size_t>(at)] = number;
                if (number != -1) {
                    if (w + 3 > words || ncoord + 3 > COORD.size()) return bad_counts();
                    for (std::int32_t x = 1; x <= 3; ++x) {
                        // Index w + x - 1 is word w + x, because buf counts from 0 and w from 1.
                        COORD[ncoord++] = femdb::real_of(buf[static_cast<std::size_t>(w + x - 1)]);
                    }
                    w += 4;
                } else {
                    w += 1;
                }
            }
        }
    }
}

void BXFSPC(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::span<float, 16> E) {
    // Given as bit patterns, so the single-precision values are exact. The four arguments are not
    // used, and each call fills in the same symmetric matrix, which reads alike by rows and by
    // columns.
    const float diagonal = std::bit_cast<float>(0x3FF6A99Cu);
    const float off = std::bit_cast<float>(0xBE9E377Bu);
    for (std::size_t j = 0; j < 4; ++j) {
        for (std::size_t i = 0; i < 4; ++i) E[j * 4 + i] = i == j ? diagonal : off;
    }
}

void BXFRDC(std::string_view IDGR, std::int32_t& IREF, std::int32_t, std::span<std::int32_t> ICODE,
            std::int32_t& NCODE, std::int32_t& IERR) {
    static constexpr std::array<std::string_view, 4> kNames = {"RDNODRES", "RDSTRESS", "RDSTRAIN", "RDFORCES"};
    // Characters after the eighth are ignored and trailing blanks removed, so a blank-padded name
    // matches the list.
    const std::string_view name = IDGR.substr(0, std::min<std::size_t>(IDGR.size(), 8));
    std::string_view trimmed = name;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    if (std::find(kNames.begin(), kNames.end(), trimmed) == kNames.end()) {
        IERR = -1;
        return;
    }
    auto& buf = interface::toolkit_buffer();
    std::int32_t nw = 0;
    if (IREF > 0) {
        const std::array<std::int32_t, 1> iref{IREF};
        GRES73(trimmed, nw, iref, 1, buf, kToolkitBufferWords, IERR);
    } else {
        // Without a reference, the group is rewound and its next record read; IREF then returns
        // that record's reference from word 2.
        std::int32_t itype = 0;
        RWND73(trimmed, 1, itype, IERR);
        if (IERR != 0) return;
        std::string dgname(trimmed);
        dgname.resize(8, ' ');
        GREC73(dgname, nw, buf, kToolkitBufferWords, IERR);
        if (IERR == 0) IREF = interface::buffer_int(2);
    }
    if (IERR != 0) return;
    NCODE = interface::buffer_int(3);
    // The codes start in word 4, so a record of 10 words holds at most 7. The buffer size limits
    // this too, as nw may be larger than what was stored.
    if (NCODE < 0 || NCODE > std::min(nw, kToolkitBufferWords) - 3 || NCODE > static_cast<std::int32_t>(ICODE.size())) {
        MSGPUT("ERROR IN S/R BXFRDC, BAD NUMBER OF CODES: $$$$$$ ");
        MSIINT(NCODE);
        MSGPUT("DATA GROUP: $$$$$$$$  REFERENCE: $$$$$$ ");
        MSITXT(trimmed);
        MSIINT(IREF);
        MSGUSE(2);
        NCODE = 0;
        IERR = kRdcBadCount;
        return;
    }
    for (std::int32_t i = 0; i < NCODE; ++i) ICODE[static_cast<std::size_t>(i)] = interface::buffer_int(4 + i);
}

void BXFGIF(std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IKEY, std::int32_t NKEY,
            std::span<Word32> REC, std::int32_t NREC, std::int32_t& IRECNO, std::int32_t& IERR) {
    IRECNO = 0;
    std::int32_t count = 0, nref = 0;
    std::array<std::int32_t, 6> ranges{};
    GNRC73(IDGR, count, ranges, nref, IERR);
    if (IERR != 0) return;
    // With NKEY 0 or less there is nothing to compare, and the first record is taken.
    const std::int32_t nkey = std::clamp<std::int32_t>(NKEY, 0, static_cast<std::int32_t>(IKEY.size()));
    for (std::int32_t r = 1; r <= count; ++r) {
        const std::array<std::int32_t, 1> iref{r};
        GRES73(IDGR, NW, iref, 1, REC, NREC, IERR);
        if (IERR != 0) return;
        bool match = true;
        for (std::int32_t i = 0; i < nkey && match; ++i) {
            // The keys are compared with word 2 onwards. Records are tried by rising reference, so
            // the lowest match wins and stays in REC.
            match = word_int(REC, i + 2) == IKEY[static_cast<std::size_t>(i)];
        }
        if (match) {
            IRECNO = r;
            return;
        }
    }
    // Also reached when the group has no records; IRECNO is then still 0.
    IERR = 7306;
}

namespace interface {
// Afterwards BXFGF1 refuses IELNO = 0 until it is called with an element number again.
void reset_element_data() { memory() = ElementMemory{}; }
}  // namespace interface
