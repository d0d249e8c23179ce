// interface/result_copy.cpp
//
// The copy between file forms, the release of data groups and the combination mode.
#include "interface/result_copy.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"
#include "interface/typed_records.hpp"

namespace {

using femdb::Word32;
using femdb::Word64;

// run() asks for at most 1028 words and continue_record() for 1024, so both record arrays hold the
// largest block requested. Raising either request means raising this size too.
constexpr std::int32_t kArrayWords = 1028;

// What one copy leaves for the next (the precision digit and type digit steer the
// first pass of a copy from an interface file).
struct CopyState {
    // A group name is kept at eight characters, padded with blanks; the reset state is eight
    // blanks.
    std::string idgr = std::string(8, ' ');
    std::int32_t nw = 0;
    std::int32_t ind = 0;
    std::int32_t nref = 0;
    std::int32_t irec = 0;
    std::int32_t precision = 0;
    std::int32_t code = 0;
    std::array<std::int32_t, 3> iref{};
    std::int32_t ipos = 0;
    std::int32_t nwr = 0;
    std::int32_t status = 0;
    std::array<Word32, kArrayWords> single{};
    std::array<Word64, kArrayWords> dbl{};
};

// One state serves the whole process and survives between MRES73 calls. An interface-file input
// does not set precision or irec before its first pass, so that pass starts from whatever the last
// copy left here.
CopyState& copy_state() {
    static CopyState s;
    return s;
}

CombinationMode& combination_mode() {
    static CombinationMode m;
    return m;
}

// A missing slot gives eleven blanks, and a longer kind is cut to eleven characters, so the log
// and error lines of MRES73 can be built before the slots are checked for null.
std::string kind11(const ResultFileSlot* s) {
    std::string k = s != nullptr ? s->kind : std::string();
    k.resize(11, ' ');
    return k;
}

// Zero stands for no slot. RSEL73 therefore tests a header's file number for zero first, otherwise
// an unused header would match a missing slot.
std::int64_t file_of(const ResultFileSlot* s) { return s != nullptr ? s->file : 0; }

bool is_interface(const ResultFileSlot* s) {
    return s != nullptr && (s->is(kKindFormatted) || s->is(kKindUnformatted));
}

bool is_veblan(const ResultFileSlot* s) { return s != nullptr && s->is(kKindVeblan); }

bool hierarchy_group(std::string_view name) {
    return femdb::same_name(name, "HIERARCH") || femdb::same_name(name, "HSUPTRAN");
}

// The record copy of one data group or one interface file, in passes of one
// precision. Returns false when the copy must end (IERR set), true when the
// reader reported the end of the data group (7303) or of the file (7301, 7302:
// end_of_file set).
class RecordCopy {
public:
    RecordCopy(CopyState& s, ResultFileSlot* in, ResultFileSlot* out, std::int32_t& ierr)
        : s_(s), in_(in), out_(out), ierr_(ierr) {}

    // Each turn reads one record with GREC73 in the current precision, writes it with PRES73 in
    // the same precision, and lets the read status decide whether to go on, switch precision or
    // stop. On a false return ierr_ already holds the status.
    bool run(bool& end_of_file) {
        end_of_file = false;
        // The first pass is in double precision when the output slot asks for it or when the
        // precision digit in the state is 2. A wrong start is corrected by status 7354 below.
        bool dbl = out_->precision > 20 || s_.precision == 2;
        for (;;) {
            // The array length depends on the type digit: 2 to 5 give 1025 words, other digits
            // 1028. A group code of 231, for example, has type digit 3 and reads with 1025.
            s_.nwr = (s_.irec >= 2 && s_.irec <= 5) ? 1025 : 1028;
            std::int32_t rs = 0;
            if (dbl) {
                GREC73_D(s_.idgr, s_.nw, s_.dbl, s_.nwr, rs);
            } else {
                GREC73_R(s_.idgr, s_.nw, s_.single, s_.nwr, rs);
            }
            s_.status = rs;
            // On a direct-access input 7309 means that no record was read (the group
            // has no pointer table): the group is done, or the copy would not end.
            if (rs == 7309 && is_veblan(in_)) return true;
            // These statuses all lead to a write. For 7304 the array holds just the first block,
            // so the rest of the record must follow before the next GREC73 call.
            if (rs == 0 || rs == 7304 || rs == 7309 || rs == 7331 || rs == 7351 || rs == 7352) {
                std::int32_t ws = 0;
                write(dbl, ws);
                if (rs == 7304) {
                    if (!continue_record(dbl, ws)) return false;
                    continue;
                }
                // Write statuses 7305 and 7307 count as success here. Any other nonzero status,
                // positive ones included, ends the copy and goes to the caller.
                if (ws == 0 || ws == 7305 || ws == 7307) continue;
                ierr_ = ws;
                return false;
            }
            if (rs == 7301 || rs == 7302) {
                ierr_ = rs;
                end_of_file = true;
                return true;
            }
            if (rs == 7303) {
                // Lowering the output precision to 16 makes this condition false afterwards, so
                // the FORMAT16 card is not repeated, and it also stops the out_->precision > 20
                // test from choosing double precision for the next group.
                if (dbl && !is_veblan(out_) && out_->precision > 16) {
                    const std::array<Word32, 4> w{femdb::word_of(2.0f), femdb::word_of(16.8f), 0, 0};
                    std::int32_t ws = 0;
                    PRES73_R("FORMAT16", 2, w, s_.nwr, ws);
                    if (ws < 0) {
                        ierr_ = ws;
                        return false;
                    }
                    out_->precision = 16;
                }
                return true;
            }
            // Nothing is written on 7354: the precision is flipped and the read is tried again
            // with the other array.
            if (rs == 7354) {
                dbl = !dbl;
                continue;
            }
            ierr_ = rs;
            return false;
        }
    }

private:
    void write(bool dbl, std::int32_t& ws) {
        if (dbl) {
            PRES73_D(s_.idgr, s_.nw, s_.dbl, s_.nwr, ws);
        } else {
            PRES73_R(s_.idgr, s_.nw, s_.single, s_.nwr, ws);
        }
    }

    // k counts from 1, as in the record layout. The word is taken from the array of the current
    // precision, so dbl must match the read that last filled it.
    std::int32_t word_int(bool dbl, std::int32_t k) const {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        return dbl ? femdb::round_half_away32(femdb::real_of(s_.dbl[i])) : femdb::round_half_away32(femdb::real_of(s_.single[i]));
    }

    // Continues a record longer than the record array, block by block.
    bool continue_record(bool dbl, std::int32_t ws) {
        if (ws < 0) {
            ierr_ = ws;
            return false;
        }
        // Position of the first word not yet copied. For a record of 3000 words and a first block
        // of 1028 it is 1029, and a further block of 1024 moves it to 2053.
        s_.ipos = std::min(s_.nw, s_.nwr) + 1;
        std::int32_t ind = 0, nref = 0, irec = 0, st = 0;
        LDGR73(s_.idgr, ind, nref, irec, st);
        if (st < 0) {
            ierr_ = st;
            return false;
        }
        // On 7331 the record is treated as having one reference and type digit 0, so its second
        // word identifies it.
        if (st == 7331) {
            nref = 1;
            irec = 0;
        }
        s_.ind = ind;
        s_.nref = nref;
        s_.irec = irec;
        // The hundreds digit of the group code is the precision: 231 gives 2, while 31 gives 0 and
        // is raised to 1.
        if (ind > 0) s_.precision = std::max<std::int32_t>(static_cast<std::int32_t>(femdb::header_word(ind, kNRTAB) / 100), 1);
        s_.iref = {0, 0, 0};
        // The references follow the first word of the record: with nref 2 they are words 2 and 3.
        // The limit of 3 keeps the index inside iref. The special cases below replace some of
        // these values, so they must come after this loop.
        for (std::int32_t i = 1; i <= std::min(nref, 3); ++i) s_.iref[static_cast<std::size_t>(i - 1)] = word_int(dbl, i + 1);
        // A record without references is addressed by the sequence number in its header, or by 0
        // when there is no header entry.
        if (nref == 0) s_.iref[0] = ind > 0 ? static_cast<std::int32_t>(femdb::header_word(ind, kIDSEQ)) : 0;
        if (irec == 3) s_.iref[0] = word_int(dbl, 3);
        if (irec == 5 && nref == 2) s_.iref[1] = word_int(dbl, 6);
        // The span has at least one entry even when nref is 0, because iref[0] then carries the
        // sequence number.
        const std::span<const std::int32_t> iref(s_.iref.data(), static_cast<std::size_t>(std::clamp(nref, 1, 3)));
        for (;;) {
            // The length is set afresh for each block because the reader receives it by reference.
            s_.nwr = 1024;
            std::int32_t rs = 0;
            if (dbl) {
                GREM73_D(s_.idgr, s_.nw, iref, nref, s_.ipos, s_.dbl, s_.nwr, rs);
            } else {
                GREM73_R(s_.idgr, s_.nw, iref, nref, s_.ipos, s_.single, s_.nwr, rs);
            }
            // 7332 ends the record successfully and nothing is written for this turn.
            if (rs == 7332) return true;
            if (rs != 0 && rs != 7304) {
                ierr_ = rs;
                return false;
            }
            std::int32_t wst = 0;
            if (dbl) {
                PREM73_D(s_.idgr, s_.nw, iref, nref, s_.ipos, s_.dbl, s_.nwr, wst);
            } else {
                PREM73_R(s_.idgr, s_.nw, iref, nref, s_.ipos, s_.single, s_.nwr, wst);
            }
            if (wst < 0) {
                ierr_ = wst;
                return false;
            }
            // Either side may report that more words follow. The position moves by the words
            // handled in this turn, so s_.nwr must be used before the next turn resets it.
            if (rs == 7304 || wst == 7304) {
                s_.ipos += std::min(s_.nw, s_.nwr);
                continue;
            }
            if (wst == 0) return true;
            ierr_ = wst;
            return false;
        }
    }

    CopyState& s_;
    ResultFileSlot* in_;
    ResultFileSlot* out_;
    // Refers to the IERR of the MRES73 caller, so a status set during the copy is visible there
    // without being passed back.
    std::int32_t& ierr_;
};

void error_exit(std::int32_t ierr) { femdb::error_return("MRES73", ierr); }

}  // namespace

// PUT stores the mode unchecked and returns false. GET with an unknown name returns false and sets
// IMODE to 0 rather than to the stored mode.
bool MODE73(std::string_view ACTION, std::string_view MODE, std::int64_t& IMODE) {
    const std::string_view action = femdb::trimmed(ACTION);
    if (action == "PUT") {
        combination_mode().mode = IMODE;
        return false;
    }
    if (action != "GET") return false;
    IMODE = 0;
    const std::string_view name = femdb::trimmed(MODE);
    std::vector<std::int64_t> holders;
    // Each list holds the modes that include the named combination. With stored mode 4, SPLIT and
    // MATRIX answer true but SPLIT+SUPER answers false.
    if (name == "SPLIT") {
        holders = {1, 2, 4, 5};
    } else if (name == "SPLIT+SUPER") {
        holders = {2, 5};
    } else if (name == "SPLIT+SUPER+MATRIX") {
        holders = {5};
    } else if (name == "MATRIX") {
        holders = {3, 4, 5};
    } else if (name == "SPLIT+MATRIX") {
        holders = {4, 5};
    } else {
        return false;
    }
    IMODE = combination_mode().mode;
    return std::find(holders.begin(), holders.end(), IMODE) != holders.end();
}

// Headers are released only when the output is a direct-access file. The input slot is reset
// independently of that, whenever it is direct-access itself.
void RSEL73(std::int32_t& IERR) {
    IERR = 0;
    ResultFileSlot* in = current_input_slot();
    ResultFileSlot* out = current_output_slot();
    HeaderTable& t = header_table();
    if (is_veblan(out)) {
        std::int64_t imode = 0;
        const bool split = MODE73("GET", "SPLIT", imode);
        // Walking from the end lets NPTH shrink while the last entries are being released. With
        // five entries of which 5, 4 and 2 go, NPTH ends at 3 and entry 2 stays as a blank gap, so
        // the numbers of the kept entries do not change.
        for (std::int64_t k = t.NPTH; k >= 1; --k) {
            const std::int64_t ind = femdb::header_ind(k);
            std::string& name = femdb::header_name(ind);
            const std::int64_t file = femdb::header_word(ind, kIFTAB);
            const bool ours = file != 0 && (file == file_of(in) || file == file_of(out));
            // The two hierarchy groups stay in memory unless the combination mode includes SPLIT.
            if (ours && (split || !hierarchy_group(name))) {
                if (femdb::trace_level() > 2) {
                    femdb::print_line("     RSEL73, Release of data group, IDGR: " + femdb::name8(name) +
                                      femdb::fi(femdb::header_word(ind, kNRTAB) % 10, 8) + femdb::fi(ind, 8) +
                                      femdb::fi(femdb::header_word(ind, kNWALL), 8));
                }
                // A negative kNWALL means that a scratch array hangs on this header. It must be
                // freed before the words are cleared, since kIATAB is among what the release
                // needs. On failure the walk stops with the earlier releases already done.
                if (femdb::header_word(ind, kNWALL) < 0) {
                    const std::int32_t st = femdb::scratch_free(femdb::header_word(ind, kIATAB));
                    IERR = st;
                    if (st < 0) {
                        IERR = -7311;
                        femdb::print_line(" *** ERROR RSEL73, FLAG=" + femdb::fi(IERR, 6) + " Scratch array not located.");
                        return;
                    }
                }
                name = std::string(8, ' ');
                for (int j = 1; j <= 12; ++j) femdb::header_word(ind, j) = 0;
                if (k == t.NPTH) --t.NPTH;
            }
            t.ldgr_slot = 0;
        }
        out->superelement = -1;
        out->ptab_address = 0;
    }
    if (is_veblan(in)) {
        in->superelement = -1;
        in->ptab_address = 0;
    }
}

// Checks the file pair, prepares the output, then copies group by group from a direct-access input
// or in passes from an interface file, and closes an interface output with IEND.
void MRES73(std::int32_t IOPT, std::int32_t& IERR) {
    CopyState& s = copy_state();
    IERR = 0;
    ResultFileSlot* in = current_input_slot();
    ResultFileSlot* out = current_output_slot();
    if (femdb::trace_level() > 2) {
        femdb::print_line("     MRES73 opt" + femdb::fi(IOPT, 4) + " from " + kind11(in) + femdb::fi(file_of(in), 4) +
                          " to " + kind11(out) + femdb::fi(file_of(out), 4));
    }
    // The same number is refused only when both slots are direct-access or both are interface
    // files. A direct-access file 1 and a formatted unit 1 may be copied into each other.
    if (in == nullptr || out == nullptr ||
        (file_of(in) == file_of(out) &&
         ((is_veblan(in) && is_veblan(out)) || (is_interface(in) && is_interface(out))))) {
        IERR = 7308;
        femdb::print_line(" *** Impossible file type for operation.");
        femdb::print_line("     Input  file:" + kind11(in) + " Unit" + femdb::fi(file_of(in), 4));
        femdb::print_line("     Output file:" + kind11(out) + " Unit" + femdb::fi(file_of(out), 4));
        error_exit(IERR);
        return;
    }
    if (out->is(kKindUnformatted)) {
        out->record_size = 1024;
        const std::array<Word32, 4> w{femdb::word_of(2.0f), femdb::word_of(1024.0f), 0, 0};
        PRES73_R("IRECSIZE", 4, w, 1028, IERR);
        if (IERR < 0) return error_exit(IERR);
    }
    // The tens of IOPT suppress the release: 2 and 12 select the same groups, but 12 keeps the
    // headers in memory.
    if (is_veblan(out) && IOPT < 10) {
        RSEL73(IERR);
        if (IERR < 0) return error_exit(IERR);
    }
    RecordCopy copy(s, in, out, IERR);
    const std::int32_t option = IOPT % 10;
    if (is_veblan(in)) {
        HeaderTable& t = header_table();
        for (std::int64_t n = 1; n <= t.NPTH; ++n) {
            const std::int64_t ind = femdb::header_ind(n);
            s.idgr = femdb::name8(femdb::header_name(ind));
            s.ind = static_cast<std::int32_t>(ind);
            const std::int64_t code = femdb::header_word(ind, kNRTAB);
            s.precision = std::max<std::int32_t>(static_cast<std::int32_t>(code / 100), 1);
            s.irec = static_cast<std::int32_t>((code % 100) / 10);
            s.nref = static_cast<std::int32_t>(code % 10);
            // This group gets its code rebuilt from the digits after the precision was raised to
            // at least 1, so 31 becomes 131. Other groups pass their code on unchanged.
            if (femdb::same_name(s.idgr, "RVNODDIS")) {
                s.code = 100 * s.precision + 10 * s.irec + s.nref;
            } else {
                s.code = static_cast<std::int32_t>(code);
                if (!is_veblan(out) && out->precision > 16) {
                    const std::array<Word32, 4> w{femdb::word_of(16.8f), 0, 0, 0};
                    PRES73_R("FORMAT16", 1, w, s.nwr, IERR);
                    if (IERR < 0) return error_exit(IERR);
                    out->precision = 16;
                }
            }
            if (femdb::header_word(ind, kIFTAB) != in->file) continue;
            // Option 1 leaves out the hierarchy groups and option 2 keeps nothing else; other last
            // digits copy both kinds.
            if (option == 1 && hierarchy_group(s.idgr)) continue;
            if (option == 2 && !hierarchy_group(s.idgr)) continue;
            if (femdb::header_word(ind, kNWTAB) == 0) continue;
            if (femdb::header_word(ind, kNWALL) < 0) {
                PTCL73(s.idgr, IERR);
                if (IERR < 0) return error_exit(IERR);
            }
            std::array<std::int32_t, 3> itab{static_cast<std::int32_t>(femdb::header_word(ind, kNWTAB)), 0, 0};
            // The sequence words return to zero before the group is read, and so do those of the
            // second and third reference when the group has them.
            femdb::header_word(ind, kIDSEQ) = 0;
            femdb::header_word(ind, kIPSEQ) = 0;
            if (s.nref >= 2) {
                itab[1] = static_cast<std::int32_t>(femdb::header_word(ind, kNW13));
                femdb::header_word(ind, kSEQ2) = 0;
            }
            if (s.nref >= 3) {
                itab[2] = static_cast<std::int32_t>(femdb::header_word(ind, kNW14));
                femdb::header_word(ind, kSEQ3) = 0;
            }
            // A direct-access output needs PTAB73 for each copied group. For an interface output
            // code 111 skips it, while 112 calls it because of its two references.
            if (is_veblan(out) || s.nref == 0 || s.nref == 2 || s.nref == 3 || s.irec == 4 || s.precision == 2) {
                PTAB73(s.idgr, itab, s.code, IERR);
                if (IERR < 0) return error_exit(IERR);
            }
            bool end_of_file = false;
            if (!copy.run(end_of_file)) return error_exit(IERR);
        }
    } else {
        // A true return without end_of_file is the end of a data group, so the next pass goes on
        // in the same file. The end status 7301 or 7302 stays in IERR unless the IEND write below
        // replaces it.
        for (;;) {
            bool end_of_file = false;
            if (!copy.run(end_of_file)) return error_exit(IERR);
            if (end_of_file) break;
        }
    }
    if (!is_veblan(out)) {
        const std::array<Word32, 4> w{femdb::word_of(1.0f), 0, 0, 0};
        // nwr is still 0 when no record was read since the reset; 1028 then takes its place.
        PRES73_R("IEND", 4, w, s.nwr > 0 ? s.nwr : 1028, IERR);
        if (IERR < 0) return error_exit(IERR);
    }
}

namespace interface {
void reset_result_copy() {
    copy_state() = CopyState{};
    combination_mode() = CombinationMode{};
}
}  // namespace interface
