// femdb/text_records.cpp
//
// Writing and reading text records.
#include "femdb/text_records.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "femdb/card_files.hpp"
#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"

using namespace femdb;

namespace {

// Packs name and text lines into one record of 32-bit words that PRES73 writes, and takes apart
// such a record fetched by GRES73. Both directions first ask text_group_references whether the
// group is of the text type, and then choose between two layouts by the test on this line and the
// number of references. Writer and reader must agree on the header size, on the code of line count
// and line length, and on the order of names before texts, because the lines are found only by
// stepping from one packed piece to the next.
bool text_or_date(std::string_view idgr) { return same_name(idgr, "TEXT") || same_name(idgr, "DATE"); }

// The number of references of a text data group (a group unknown to the dictionary is
// taken as a one-reference text group, status 7331); any other record type is refused
// with -7301.
bool text_group_references(std::string_view idgr, std::string_view routine, std::int32_t& nref, std::int32_t& status,
                           std::int32_t& ierr) {
    std::int32_t ind = 0, irec = 0;
    LDGR73(idgr, ind, nref, irec, status);
    // The caller still sees 7331 in status afterwards; PTXT73 relies on it to decide whether a
    // pointer table has to be set up.
    if (status == 7331) {
        irec = 4;
        nref = 1;
    }
    if (irec == 4) return true;
    print_line("     Impossible data group type.");
    ierr = -7301;
    error_return(routine, ierr);
    return false;
}

}  // namespace

void PTXT73(std::string_view IDGR, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::span<const std::string> NAMES, std::int32_t NNAME, std::span<const std::string> TEXTS,
            std::int32_t NTEXT, std::int32_t& IERR) {
    IERR = 0;
    ResultFileSlot* out = current_output_slot();
    if (out == nullptr || !(out->is(kKindVeblan) || out->is(kKindFormatted) || out->is(kKindUnformatted))) {
        IERR = -7308;
        print_line("     Impossible file type.");
        error_return("PTXT73", IERR);
        return;
    }
    std::int32_t nref = 0, status = 0;
    if (!text_group_references(IDGR, "PTXT73", nref, status, IERR)) return;
    // The counts are cut to the lines really supplied, and these cut counts go into the header, so
    // a record does not announce more lines than it holds.
    const std::int32_t nname = std::clamp<std::int32_t>(NNAME, 0, static_cast<std::int32_t>(NAMES.size()));
    const std::int32_t ntext = std::clamp<std::int32_t>(NTEXT, 0, static_cast<std::int32_t>(TEXTS.size()));
    // A reference value the caller left out is taken as 0 instead of being read past the end of
    // the span.
    auto ref = [&](std::size_t i) -> std::int32_t { return i < IREF.size() ? IREF[i] : 0; };
    // Five header words are set aside for the TEXT and DATE layout; the one-reference layout cuts
    // them to four before a line is added.
    std::vector<Word32> rec(5, 0);
    auto pack_line = [&](std::string_view line, std::size_t len) {
        // Each line is cut or blank-padded to exactly len characters, since the header gives one
        // length for all lines of a kind.
        std::string text(line.substr(0, std::min(line.size(), len)));
        text.resize(len, ' ');
        std::array<Word32, 21> piece{};
        const std::int64_t nw = pack_text(text, piece);
        rec.insert(rec.end(), piece.begin(), piece.begin() + nw);
        if (trace_level() >= 2) print_line("        " + text);
    };
    if (text_or_date(IDGR) || nref == 0) {
        // The first line sets the length for all of them: 72 without any line, and 80 at most, so
        // a first line of 100 characters gives 80.
        const std::size_t len = std::min<std::size_t>(ntext > 0 ? TEXTS[0].size() : 72, 80);
        rec[1] = word_of_int32(ref(0));
        rec[2] = word_of_int32(NREF >= 2 ? ref(1) : 0);
        rec[3] = word_of_int32(ntext);
        rec[4] = word_of_int32(static_cast<std::int64_t>(len));
        for (std::int32_t k = 0; k < ntext; ++k) pack_line(TEXTS[static_cast<std::size_t>(k)], len);
    } else if (nref == 1) {
        rec.resize(4);
        // The limit of 64 keeps the length below 100, so that count and length share one word and
        // come apart again by division: two lines of 64 give 264, then 264 / 100 = 2 and 264 % 100
        // = 64.
        const std::size_t nlen = std::min<std::size_t>(nname > 0 ? NAMES[0].size() : 0, 64);
        const std::size_t tlen = std::min<std::size_t>(ntext > 0 ? TEXTS[0].size() : 0, 64);
        rec[1] = word_of_int32(ref(0));
        rec[2] = word_of_int32(nname > 0 ? 100 * nname + static_cast<std::int64_t>(nlen) : 0);
        rec[3] = word_of_int32(ntext > 0 ? 100 * ntext + static_cast<std::int64_t>(tlen) : 0);
        for (std::int32_t k = 0; k < nname; ++k) pack_line(NAMES[static_cast<std::size_t>(k)], nlen);
        for (std::int32_t k = 0; k < ntext; ++k) pack_line(TEXTS[static_cast<std::size_t>(k)], tlen);
    } else {
        // A text group keyed by two or three values has no record form: refused.
        print_line("     Impossible data group type.");
        IERR = -7339;
        error_return("PTXT73", IERR);
        return;
    }
    // The length can be set only now, after all packed lines have been appended.
    rec[0] = word_of_int32(static_cast<std::int64_t>(rec.size()));
    if (trace_level() >= 2) {
        print_line("     PTXT73, IDGR: " + name8(IDGR) + fi(ref(0), 8) + fi(ref(1), 8) + fi(nname, 8) + fi(ntext, 8));
    }
    if (out->is(kKindVeblan) && status == 7331) {
        // A name outside the dictionary is a one-reference text group.
        std::int32_t pind = 0, pnref = 0, pirec = 0, pstatus = 0;
        // The table is created only when PDGR73 finds none, so a second record of the same group
        // uses the existing one. This must come before PRES73 writes the record, and a negative
        // status from PTAB73 ends the call with nothing written.
        PDGR73(IDGR, pind, pnref, pirec, pstatus);
        if (pind == 0) {
            const std::array<std::int32_t, 3> itab = {-1, 0, 0};
            std::int32_t e = 0;
            PTAB73(IDGR, itab, 41, e);
            if (e < 0) {
                IERR = e;
                return;
            }
        }
    }
    const std::int32_t nw = static_cast<std::int32_t>(rec.size());
    PRES73(IDGR, nw, rec, nw, IERR);
}

void GTXT73(std::string_view IDGR, std::span<const std::int32_t> IREF, std::int32_t NREF, std::span<char> NAME,
            std::int32_t& NNAME, std::int32_t MAXLIN, std::span<std::string> TEXTS, std::int32_t& NTEXT,
            std::int32_t& IERR) {
    // All outputs are cleared before the first check, so every early return leaves zero counts and
    // a blank NAME. TEXTS keeps its old contents, because the size of each string is still needed
    // in store.
    IERR = 0;
    NNAME = 0;
    NTEXT = 0;
    std::fill(NAME.begin(), NAME.end(), ' ');
    ResultFileSlot* in = current_input_slot();
    if (in == nullptr || !in->is(kKindVeblan)) {
        IERR = -7308;
        print_line("     Impossible file type for operation." + (in != nullptr ? in->kind : std::string(11, ' ')));
        error_return("GTXT73", IERR);
        return;
    }
    if (trace_level() >= 1) {
        std::string t = "     GTXT73, IDGR: " + name8(IDGR);
        for (std::size_t i = 0; i < IREF.size() && i < 2; ++i) t += fi(IREF[i], 8);
        print_line(t);
    }
    std::int32_t nref = 0, status = 0;
    if (!text_group_references(IDGR, "GTXT73", nref, status, IERR)) return;
    std::vector<Word32> rec(8192, 0);
    std::int32_t nw = 0;
    GRES73(IDGR, nw, IREF, NREF, rec, static_cast<std::int32_t>(rec.size()), IERR);
    // A missing pointer table is reported with the positive code 7309 and without error_return, so
    // the caller can treat it as "no such data".
    if (IERR == 7309) {
        print_line("     Pointer table does not exist, IDGR:" + name8(IDGR));
        return;
    }
    if (IERR < 0) {
        print_line("     Error reading from results file.");
        // Only -7356 is passed on as it is; every other negative status becomes -7325.
        IERR = IERR == -7356 ? IERR : -7325;
        error_return("GTXT73", IERR);
        return;
    }
    // Status 7304 still counts as a usable read and is cleared below. Any other positive status
    // goes back to the caller with nothing unpacked.
    if (IERR != 0 && IERR != 7304) return;
    IERR = 0;
    // nw may be larger than the buffer, so the unpacking is bounded by whichever is smaller.
    const std::int64_t length = std::min<std::int64_t>(nw, static_cast<std::int64_t>(rec.size()));
    std::int64_t at = 0;  // 0-based word position of the next piece
    // Unpacks the piece at the current position and moves on only when the piece lies wholly
    // inside the record. On failure the position stays put, so decode_error can print it (counted
    // from 1).
    auto unpack_line = [&](std::int64_t nchar, std::string& out, bool& ok) {
        ok = false;
        if (at >= length) return;
        std::string text;
        std::int64_t nc = 0;
        const std::int64_t pw = unpack_text(std::span<const Word32>(rec.data() + at, static_cast<std::size_t>(length - at)), text, nc);
        if (pw == 0 || at + pw > length) return;
        text.resize(static_cast<std::size_t>(std::max<std::int64_t>(nchar, 0)), ' ');
        out = text;
        at += pw;
        ok = true;
    };
    auto decode_error = [&](std::int64_t line) {
        IERR = -7335;
        print_line("     Error decoding Text record, IDGR:" + name8(IDGR));
        print_line("     IPB" + fi(at + 1, 12) + " NWR" + fi(length, 12) + " TNAME" + std::string(NAME.data(), NAME.size()));
        print_line("     ILINE" + fi(line, 12));
        error_return("GTXT73", IERR);
    };
    auto store = [&](std::string_view line, std::int64_t k) {
        std::string& target = TEXTS[static_cast<std::size_t>(k)];
        // The size a string has on entry is its capacity, so it must be taken before the line is
        // assigned.
        const std::size_t size = target.empty() ? 72 : target.size();
        target = std::string(line.substr(0, std::min(line.size(), size)));
        target.resize(size, ' ');
        if (trace_level() >= 2) print_line("     " + target);
    };
    const std::int64_t capacity = std::min<std::int64_t>(MAXLIN, static_cast<std::int64_t>(TEXTS.size()));
    if (text_or_date(IDGR) || nref == 0) {
        // A record too short to hold a header word gives 0 for it, and so no lines.
        const std::int64_t lines = length >= 4 ? int_of(rec[3]) : 0;
        const std::int64_t nchar = length >= 5 ? int_of(rec[4]) : 0;
        if (lines > capacity && trace_level() >= 2) print_line("     Data group longer than buffer.");
        at = 5;
        for (std::int64_t k = 0; k < lines && k < capacity; ++k) {
            std::string line;
            bool ok = false;
            unpack_line(nchar, line, ok);
            if (!ok) {
                decode_error(k + 1);
                return;
            }
            store(line, k);
            // The count is raised after each stored line, so after a decoding error NTEXT still
            // tells how many lines are good.
            NTEXT = static_cast<std::int32_t>(k + 1);
        }
        return;
    }
    // A name code of 116, for example, stands for one line (116 / 100) of 16 characters (116 %
    // 100).
    const std::int64_t ncode = length >= 3 ? int_of(rec[2]) : 0;
    const std::int64_t tcode = length >= 4 ? int_of(rec[3]) : 0;
    at = 4;
    for (std::int64_t k = 0; k < ncode / 100; ++k) {
        std::string line;
        bool ok = false;
        unpack_line(ncode % 100, line, ok);
        if (!ok) {
            decode_error(k + 1);
            return;
        }
        // Only the first name line is kept, but all of them are unpacked, because the text lines
        // start where the last name piece ends. NNAME counts every name line.
        if (k == 0) {
            std::fill(NAME.begin(), NAME.end(), ' ');
            std::copy_n(line.begin(), std::min(line.size(), NAME.size()), NAME.begin());
        }
        NNAME = static_cast<std::int32_t>(k + 1);
    }
    // Lines beyond the capacity are dropped without an error: IERR stays 0 and only a trace at
    // level 2 tells of it.
    if (tcode / 100 > capacity && trace_level() >= 2) print_line("     Data group longer than buffer.");
    for (std::int64_t k = 0; k < tcode / 100 && k < capacity; ++k) {
        std::string line;
        bool ok = false;
        unpack_line(tcode % 100, line, ok);
        if (!ok) {
            decode_error(k + 1);
            return;
        }
        store(line, k);
        NTEXT = static_cast<std::int32_t>(k + 1);
    }
}
