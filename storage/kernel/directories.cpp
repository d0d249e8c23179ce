// storage/kernel/directories.cpp
//
// Directory slots, the directory area and its transfer to and from the file.
#include "storage/kernel/directories.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/utility/text_trim.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

using namespace storage;

namespace {

// Keeps directories open in numbered slots, each with its area in the work array: control words, a
// page map giving the file record of a page, and a frame map used only in memory. Opening finds a
// free slot, gets frames for the area, builds or reads and checks it, then fills the slot and
// makes it current. Saving writes changed blocks first, then the area, the table entry and the
// count of records in use; closing clears the slot and frees its frames. The state is shared
// through rq_common(), and the stamp and map accesses work on the current directory, so RQISCD
// must come before them.
constexpr std::int32_t kPage = 4096;

// A title takes 20 words of 4 characters, and the titles lie one after another by slot: slot 1
// starts at base + 1, slot 2 at base + 21. The result is a 1-based word number, hence the w - 1 in
// the callers.
std::int32_t title_word(std::int32_t slot) {
    return rq_common().cw(kTXDIR) + 20 * slot - 19;
}

void set_slot_title(std::int32_t slot, std::string_view title) {
    auto& st = rq_common();
    std::int32_t w = title_word(slot);
    pack_text(std::span<std::int32_t>(st.iw).subspan(static_cast<std::size_t>(w - 1), 20), title);
}

std::string slot_title(std::int32_t slot) {
    auto& st = rq_common();
    std::int32_t w = title_word(slot);
    return unpack_text(std::span<const std::int32_t>(st.iw).subspan(static_cast<std::size_t>(w - 1), 20), 80);
}

// Packs an 18-character stamp into the five words starting at area_word, counted from 1 within the
// current directory's area. It changes memory only; the caller has to write the area afterwards.
void put_stamp(std::int32_t area_word, std::string_view stamp) {
    auto& st = rq_common();
    std::int64_t w = std::int64_t{st.cw(kOFDCT)} + area_word - 1;
    st.w(w + 4);  // bounds
    pack_text(std::span<std::int32_t>(st.iw).subspan(static_cast<std::size_t>(w - 1), 5), stamp);
}

std::string get_stamp(std::int32_t area_word) {
    auto& st = rq_common();
    std::int64_t w = std::int64_t{st.cw(kOFDCT)} + area_word - 1;
    // The value is dropped: the call is there to have the last of the five words bounds-checked
    // before the subspan is taken.
    st.w(w + 4);
    return unpack_text(std::span<const std::int32_t>(st.iw).subspan(static_cast<std::size_t>(w - 1), 5), 18);
}

// Writes the area of the current directory without its frame map to the file.
std::int32_t write_area(std::int32_t unit, std::int32_t dbdir, std::int32_t szddt, std::int32_t pages) {
    // The range ends at o + szddt + pages - 1, the last word of the page map. The frame map behind
    // it names places in this process's memory and would mean nothing in the file.
    auto& st = rq_common();
    std::int64_t o = st.cw(kOFDCT);
    std::int32_t ierr = 0;
    RQIFWR(unit, kJLNFRC, dbdir, o, o, o + szddt + pages - 1, st.iw, ierr);
    return ierr;
}

// Writes the records of the area of the current directory (slot s) that changed
// since its last commit point; the others hold in the file what they hold here.
std::int32_t write_changed_area(std::int32_t unit, std::int32_t s, std::int32_t dbdir, std::int32_t szddt,
                                std::int32_t pages) {
    auto& st = rq_common();
    const std::int64_t o = st.cw(kOFDCT), last = o + szddt + pages - 1;
    std::int32_t ierr = 0;
    for (const std::int32_t k : area_records_to_save(s)) {
        // k counts records of the area from 0. The end is capped at the last page-map word so that
        // the frame map is left out: with o = 1, szddt = 8000 and 2 pages, record 1 covers words
        // 4097 to 8002 and not up to 8192.
        const std::int64_t first = o + std::int64_t{kPage} * k;
        RQIFWR(unit, kJLNFRC, dbdir, o, first, std::min(first + kPage - 1, last), st.iw, ierr);
        if (ierr != 0) return ierr;
    }
    return 0;
}

// Writes header word 28 (records in use).
std::int32_t write_records_in_use(std::int32_t unit, std::int32_t value) {
    // The array has 28 words only so that index 28 is valid; the transfer range is 28 to 28, so
    // the zeros in front never reach the other header words.
    std::array<std::int32_t, 28> one{};
    one[27] = value;
    std::int32_t ierr = 0;
    RQIFWR(unit, kJLNFRC, 1, 1, 28, 28, one, ierr);
    return ierr;
}

// True when the area whose words w(o), w(o + 1), ... gives describes a directory of
// the entry's sizes and all its file pages lie inside the file. A page-map word that
// names a record past the file's end sets bad_map_word (when given) to its index from
// o; whatever else does not fit leaves it as it is.
template <typename Words>
bool area_words_sound(const Words& w, std::int64_t o, std::int32_t szddt, std::int32_t msdir, std::int32_t pages,
                      std::int32_t records, std::int64_t* bad_map_word = nullptr) {
    std::int32_t mxtab = w(o), mxfld = w(o + 1);
    if (mxtab < 1 || mxfld < 1) return false;
    // The loops below step through blocks placed by mxtab and mxfld, so both must first agree with
    // the control size the entry gives. Without this check, damaged counts would lead the reads
    // beyond the control part.
    if (RqDirectoryArea::control_words(mxtab, mxfld) != szddt) return false;
    // SZDIR is the used space in words: even, and at most the directory's maximum size. The checks
    // that follow measure sizes, counts and addresses against it, so it has to be verified before
    // them.
    std::int32_t szdir = w(o + kAreaSZDIR - 1);
    if (szdir < 0 || szdir > msdir || (szdir & 1) != 0) return false;
    std::int32_t idtbc = w(o + kAreaIDTBC - 1), idflc = w(o + kAreaIDFLC - 1);
    if (idtbc < 0 || idtbc > mxtab || idflc < 0 || idflc > mxfld) return false;
    // The space counters and the chain ends describe the used space: sizes within it,
    // at most one record (or released block) per six words, addresses inside it.
    const auto address_ok = [&](std::int32_t a) { return a == -1 || (a > 0 && a / 8 < szdir); };
    const auto size_ok = [&](std::int32_t v) { return v >= 0 && v <= szdir; };
    const auto count_ok = [&](std::int32_t v) { return v >= 0 && v <= szdir / 6; };
    if (!address_ok(w(o + kAreaIADEL - 1)) || !size_ok(w(o + kAreaSDDIR - 1)) ||
        !count_ok(w(o + kAreaNDDIR - 1)) || !size_ok(w(o + kAreaMXDEL - 1)))
        return false;
    // Both bases lie one block ahead, because tables and fields count from 1. With mxtab = 48 and
    // mxfld = 144, table 1 is described from o + 30, field 1 from o + 1422, and the record control
    // of table 1 starts at o + 5886.
    const std::int64_t tables = o + 1, control = o + 29LL * mxtab + 31LL * mxfld + 20;
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        // A zero here marks an unused table number, whose control block is not examined.
        if (w(tables + 29LL * t) == 0) continue;
        const std::int64_t c = control + 10LL * t;
        using RC = RqRecordControl;
        if (!count_ok(w(c + RC::NOREC)) || !address_ok(w(c + RC::IAFST)) || !address_ok(w(c + RC::IALST)) ||
            !size_ok(w(c + RC::SZREC)) || w(c + RC::NLEVL) < 0 || w(c + RC::NLEVL) > 31 ||
            w(c + RC::ISKEY) < -1 || w(c + RC::ISKEY) > 3)
            return false;
    }
    // The descriptors of tables and fields: every link names a table or field of the
    // directory, every count is within the directory's fields, and a field's position
    // and array length lie within its table's record.
    using TD = RqTableDescriptor;
    using FD = RqFieldDescriptor;
    const auto field_ok = [&](std::int32_t f) { return f >= 0 && f <= mxfld; };
    const auto table_ok = [&](std::int32_t t) { return t >= 0 && t <= mxtab; };
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        const std::int64_t d = tables + 29LL * t;
        if (w(d + TD::INIST) == 0) continue;
        // The first four are field numbers, where 0 means none. ILTAB may be negative, so its
        // magnitude is tested, widened to 64 bits because the smallest 32-bit value has no
        // positive counterpart.
        if (!field_ok(w(d + TD::IFFLD)) || !field_ok(w(d + TD::IVFLD)) || !field_ok(w(d + TD::NOKEY)) ||
            !field_ok(w(d + TD::IFKEY)) || std::abs(std::int64_t{w(d + TD::ILTAB)}) > kMaxDirectoryWords)
            return false;
    }
    const std::int64_t fields = o + 29LL * mxtab - 1;
    for (std::int32_t f = 1; f <= mxfld; ++f) {
        const std::int64_t d = fields + 31LL * f;
        if (w(d + FD::KDFLD) == 0) continue;
        // t is the table the field belongs to, with 0 allowed, and k the table it links to, or
        // JNONE. Both are range-checked before they serve as an index into the table descriptors
        // below.
        const std::int32_t t = w(d + FD::IDTBF), k = w(d + FD::IKTAB);
        if (!field_ok(w(d + FD::INFLD)) || !field_ok(w(d + FD::IPFLD)) || !table_ok(t) ||
            (k != JNONE && !table_ok(k)))
            return false;
        // The text length of a text key or text array sizes its records.
        const std::int32_t kind = w(d + FD::KDFLD), chars = w(d + FD::LSFLD);
        if ((kind == JCKEY || kind == JCAVF) && (chars < 1 || chars > kMaxDirectoryWords)) return false;
        // A key field owns its key table: the table names the field as its first.
        if (is_key_kind(w(d + FD::KDFLD)) && (k < 1 || w(tables + 29LL * k + TD::IFFLD) != f)) return false;
        if (t >= 1) {
            // The record length comes from the owning table's descriptor, whose magnitude the
            // table loop has already limited if that table is in use.
            const std::int64_t length = std::abs(std::int64_t{w(tables + 29LL * t + TD::ILTAB)});
            const std::int32_t at = w(d + FD::IOFLD), n = w(d + FD::LAFLD);
            if (at < 0 || at > length || n > length) return false;
        }
    }
    // The page map follows directly on the control words. A page may be undefined, meaning that it
    // has no record yet; otherwise its record must lie in 1 .. records. The reported index is
    // relative to o, so page 0 gives szddt.
    std::int64_t map = o + szddt;
    for (std::int32_t p = 0; p < pages; ++p) {
        std::int32_t rec = w(map + p);
        if (rec != kUndefined && (rec < 1 || rec > records)) {
            if (bad_map_word) *bad_map_word = szddt + p;
            return false;
        }
    }
    return true;
}

// The same of the area just read into the work area at o.
bool area_sound(std::int64_t o, std::int32_t szddt, std::int32_t msdir, std::int32_t pages, std::int32_t records) {
    auto& st = rq_common();
    return area_words_sound([&st](std::int64_t i) { return st.w(i); }, o, szddt, msdir, pages, records);
}

}  // namespace

// Transfers one entry of the directory table: OP 1 reads it into the arguments, OP 2 writes it
// from them. The number is checked against header word 27 first, and -62 is returned without a
// message so that the caller can decide how to report it.
void RQIDTE(std::int32_t OP, std::int32_t DBUNI, std::int32_t IDDIR, std::span<char> TITLE,
            std::int32_t& DBDIR, std::int32_t& SZDDT, std::int32_t& MSDIR, std::int32_t& IERR) {
    std::array<std::int32_t, 28> h{};
    IERR = read_header(DBUNI, h);
    if (IERR != 0) return;
    if (IDDIR < 1 || IDDIR > h[26]) {
        IERR = -62;  // no transfer outside the directory table
        return;
    }
    // The shift places e(1) on the entry's first word in record 1. With a 28-word header and
    // 23-word entries, directory 2 gives 1 - 28 - 23 = -50, so e(1) falls on word 52, just behind
    // the header and the first entry.
    std::int64_t shift = 1 - std::int64_t{h[2]} - std::int64_t{h[3]} * (IDDIR - 1);
    std::array<std::int32_t, 23> e{};
    if (OP == 1) {
        RQIFRD(DBUNI, kJLNFRC, 1, shift, 1, 23, e, IERR);
        if (IERR != 0) return;
        DBDIR = e[0];
        SZDDT = e[1];
        MSDIR = e[2];
        unpack_text(TITLE, std::span<const std::int32_t>(e).subspan(3, 20));
    } else if (OP == 2) {
        e[0] = DBDIR;
        e[1] = SZDDT;
        e[2] = MSDIR;
        pack_text(std::span<std::int32_t>(e).subspan(3, 20),
                  std::string_view(TITLE.data(), TITLE.size()));
        RQIFWR(DBUNI, kJLNFRC, 1, shift, 1, 23, e, IERR);
    }
}

// With STAT 0 it looks up an open directory and returns its slot as a positive number. With an
// opening status it returns a free slot negated, without claiming it: the slot stays free until
// the caller fills it, so a failed opening has no slot to clear.
void RQIDRL(std::int32_t STAT, std::int32_t DBUNI, std::int32_t IDDIR, std::int32_t& ISLOT,
            std::int32_t& IERR) {
    auto& st = rq_common();
    IERR = 0;
    ISLOT = 0;
    const std::int32_t mcdir = st.cw(kMCDIR), nodir = st.cw(kNODIR);
    if (STAT == 0) {
        if (nodir == 0) rq_fatal(-67, "RQIDRL", {DBUNI, IDDIR});
        std::int32_t seen = 0;
        // A slot is in use while its kIDDIR is not zero. Used slots may have gaps between them, so
        // the scan counts those seen and stops when all nodir open directories have been passed.
        for (std::int32_t s = 1; s <= mcdir && seen < nodir; ++s) {
            if (st.slot(kIDDIR, s) == 0) continue;
            ++seen;
            if (st.slot(kUNDIR, s) == DBUNI && st.slot(kIDDIR, s) == IDDIR) {
                ISLOT = s;
                return;
            }
        }
        rq_fatal(-67, "RQIDRL", {DBUNI, IDDIR});
    }
    if (STAT < JNEWRW || STAT > JOLDR) rq_fatal(-2, "RQIDRL");
    if (nodir >= mcdir) rq_fatal(-64, "RQIDRL", {DBUNI, IDDIR, mcdir});
    std::int32_t seen = 0, free_slot = 0, last_used = 0;
    for (std::int32_t s = 1; s <= mcdir && seen < nodir; ++s) {
        if (st.slot(kIDDIR, s) == 0) {
            if (free_slot == 0) free_slot = s;
            continue;
        }
        ++seen;
        last_used = s;
        if (st.slot(kUNDIR, s) == DBUNI && st.slot(kIDDIR, s) == IDDIR)
            rq_fatal(-66, "RQIDRL", {DBUNI, IDDIR});
    }
    // The scan may end before it meets a free slot. With slots 1 and 2 used and nodir = 2 it stops
    // after slot 2, and slot 3 is taken; nodir < mcdir was checked above, so that slot exists.
    if (free_slot == 0) free_slot = last_used + 1;
    // A directory without a file (DBUNI 0) has no table entry to check. For a file, a positive
    // record number in the entry means that the directory exists: a new one must not find it, an
    // old one must.
    if (DBUNI > 0) {
        std::string title(80, ' ');
        std::int32_t dbdir = 0, szddt = 0, msdir = 0, ierr = 0;
        RQIDTE(1, DBUNI, IDDIR, title, dbdir, szddt, msdir, ierr);
        if (ierr == -62) {
            // The header is read again only to give the message the highest directory number
            // allowed.
            std::array<std::int32_t, 28> h{};
            read_header(DBUNI, h);
            rq_fatal(-62, "RQIDRL", {DBUNI, IDDIR, IDDIR, h[26]});
        }
        if (ierr != 0) {
            IERR = ierr;
            return;
        }
        if (dbdir > 0 && STAT == JNEWRW) rq_fatal(-61, "RQIDRL", {DBUNI, IDDIR});
        if (dbdir <= 0 && STAT != JNEWRW) rq_fatal(-63, "RQIDRL", {DBUNI, IDDIR});
    }
    ISLOT = -free_slot;
}

void RQDIRO(std::int32_t DBUNI, std::int32_t IDDIR, std::int32_t STAT, std::int32_t XXUNI,
            std::int32_t PARAM, std::span<char> TITLE, std::int32_t& MXTAB, std::int32_t& MXFLD,
            std::int32_t& MSDIR, std::int32_t& IERR) {
    auto& st = rq_common();
    if (DBUNI < 0) rq_fatal(-28, "RQDIRO", {DBUNI});
    if (STAT < JNEWRW || STAT > JOLDR || (STAT != JNEWRW && DBUNI == 0))
        rq_fatal(-27, "RQDIRO", {STAT});
    if (XXUNI < 0) rq_fatal(-28, "RQDIRO", {XXUNI});
    if (XXUNI > 0 && recfile::is_open(XXUNI)) rq_fatal(-29, "RQDIRO", {XXUNI});
    IERR = 0;
    if (PARAM != JCOMON && PARAM != JPARAM) rq_fatal(-30, "RQDIRO", {PARAM});
    if (STAT == JNEWRW && MSDIR > kMaxDirectoryWords) rq_fatal(-39, "RQDIRO", {MSDIR, 4, 3});

    std::int32_t islot = 0;
    // The title is copied before anything is written to TITLE, since the branch for an existing
    // directory blanks the caller's buffer. It is padded to 80 characters, the 20 words of a
    // title.
    std::string title(std::string_view(TITLE.data(), TITLE.size()));
    title.resize(80, ' ');
    std::int32_t dbdir = 0, szddt = 0, records = 0;
    std::int32_t iword = 0;
    // Enters the opened directory in slot s: its file, status, title and area.
    const auto fill_slot = [&](std::int32_t s, std::int32_t msdir, std::int32_t lstrc) {
        st.slot(kUNDIR, s) = DBUNI;
        st.slot(kIDDIR, s) = IDDIR;
        st.slot(kDOSTA, s) = STAT;
        st.slot(kXXUNI, s) = XXUNI;
        st.slot(kPMDIR, s) = PARAM;
        st.slot(kNEDIR, s) = 0;
        set_slot_title(s, title);
        st.slot(kCMDIR, s) = iword;
        st.slot(kDBDIR, s) = dbdir;
        st.slot(kSZDDT, s) = szddt;
        st.slot(kMSDIR, s) = msdir;
        st.slot(kLSTRC, s) = lstrc;
    };

    if (STAT == JNEWRW) {
        RQIDRL(STAT, DBUNI, IDDIR, islot, IERR);
        if (IERR != 0) return;
        const std::int32_t s = -islot;
        if (MXTAB < 1) MXTAB = 48;
        if (MXFLD < 1) MXFLD = 144;
        // The size is rounded up to whole pages and handed back to the caller: 5000 becomes 8192.
        // directory_entry_sound refuses any size that is not a multiple of 4096 when the directory
        // is opened again.
        if (MSDIR < 1) MSDIR = 16777216;
        else MSDIR = static_cast<std::int32_t>((std::int64_t{MSDIR} + kPage - 1) / kPage * kPage);
        // k is the number of the last page counted from 0, so each map has k + 1 words. The frames
        // must hold the control words and both maps: 5000 control words and k = 4095 make 13192
        // words, and (8190 + 5000 + 1) / 4096 + 1 = 4 frames.
        std::int64_t k = (MSDIR - 1) / kPage;
        std::int64_t control = RqDirectoryArea::control_words(MXTAB, MXFLD);
        std::int64_t frames = (2 * k + control + 1) / kPage + 1;
        if (control > kMaxDirectoryWords || frames > st.cw(kMXPAG)) {
            IERR = -10;
            rq_error(-10, "RQDIRO", {static_cast<std::int32_t>(std::min<std::int64_t>(frames * kPage, kJMXINT))});
            return;
        }
        szddt = static_cast<std::int32_t>(control);
        // The frames are taken under the negated slot number, as the slot is not filled yet; the
        // failure paths release them under the same number.
        RQIPAL(1, static_cast<std::int32_t>(frames), -s, -1, 0, iword, IERR);
        if (IERR != 0) return;
        if (DBUNI > 0) {
            // The file needs one map less than memory: 5000 control words and k = 4095 make 9096
            // words, thus 9095 / 4096 + 1 = 3 records.
            records = static_cast<std::int32_t>((szddt + k) / kPage + 1);
            RQIFAR(DBUNI, records, 1, dbdir, IERR);
            if (IERR != 0) {
                RQIPFR(0, -s, 0);
                return;
            }
        }
        st.cw(kNODIR) += 1;
        // Each opening gets a new serial number, so a slot used again can be told from its
        // previous directory; closing sets it to 0.
        st.slot_serial[static_cast<std::size_t>(s)] = st.next_serial++;
        fill_slot(s, MSDIR, DBUNI > 0 ? dbdir + records - 1 : 0);
        // The area: control part zero, both maps undefined.
        const std::int64_t pages = k + 1;
        for (std::int64_t j = 0; j < szddt; ++j) st.w(iword + j) = 0;
        for (std::int64_t j = 0; j < 2 * pages; ++j) st.w(iword + szddt + j) = kUndefined;
        st.w(iword) = MXTAB;
        st.w(iword + 1) = MXFLD;
        // -1 stands for an empty chain. The zero left by the clearing would be refused by
        // address_ok at the next opening.
        st.w(iword + kAreaIADEL - 1) = -1;
        // put_stamp finds the area through the current directory, so the slot must be selected
        // before the stamps are set.
        RQISCD(s);
        if (DBUNI > 0) {
            put_stamp(kAreaITIME, current_stamp());
            std::string blank(18, ' ');
            put_stamp(kAreaCTIME, blank);
            put_stamp(kAreaWTIME, blank);
            put_stamp(kAreaRTIME, blank);
            IERR = write_area(DBUNI, dbdir, szddt, static_cast<std::int32_t>(pages));
            if (IERR != 0) return;
            // The entry is written last because it is what makes the directory exist for RQIDRL.
            // It therefore never points to an area whose writing has failed.
            RQIDTE(2, DBUNI, IDDIR, title, dbdir, szddt, MSDIR, IERR);
        }
        services::copy_padded(TITLE, title);
        return;
    }

    // Open an existing directory.
    services::copy_padded(TITLE, "");
    MXTAB = 0;
    MXFLD = 0;
    MSDIR = 0;
    RQIDRL(STAT, DBUNI, IDDIR, islot, IERR);
    if (IERR != 0) return;
    const std::int32_t s = -islot;
    std::int32_t msdir = 0;
    RQIDTE(1, DBUNI, IDDIR, title, dbdir, szddt, msdir, IERR);
    if (IERR != 0) return;
    const std::string& fname = recfile::file_name(DBUNI);
    const std::int32_t in_file = recfile::record_count(DBUNI);
    // The entry must describe an area inside the file.
    if (!directory_entry_sound(dbdir, szddt, msdir, in_file)) {
        IERR = -13;
        rq_error(-13, "RQDIRO", {-1}, fname);
        return;
    }
    const std::int64_t k = (msdir - 1) / kPage;
    std::int64_t frames = (2 * k + szddt + 1) / kPage + 1;
    if (frames > st.cw(kMXPAG)) {
        IERR = -10;
        rq_error(-10, "RQDIRO", {static_cast<std::int32_t>(frames * kPage)});
        return;
    }
    RQIPAL(1, static_cast<std::int32_t>(frames), -s, 1, 0, iword, IERR);
    if (IERR != 0) return;
    const std::int64_t pages = k + 1;
    RQIFRD(DBUNI, kJLNFRC, dbdir, iword, iword, iword + szddt + pages - 1, st.iw, IERR);
    // An area that was read but does not fit is given status -1, the value also reported for an
    // end of file. The message is issued before IERR becomes -13, since it carries the status of
    // the failed step.
    if (IERR == 0 && !area_sound(iword, szddt, msdir, static_cast<std::int32_t>(pages), in_file)) IERR = -1;
    if (IERR != 0) {
        rq_error(-13, "RQDIRO", {recfile::is_end_of_file(IERR) ? -1 : IERR}, fname);
        IERR = -13;
        RQIPFR(0, -s, 0);
        return;
    }
    // The frame map is not kept in the file. No page of the directory is in memory yet, so each
    // starts undefined.
    for (std::int64_t j = 0; j < pages; ++j) st.w(iword + szddt + pages + j) = kUndefined;
    st.cw(kNODIR) += 1;
    st.slot_serial[static_cast<std::size_t>(s)] = st.next_serial++;
    std::int32_t lstrc = 0;
    // Another open directory of the same file may know of records handed out since header word 28
    // was last written, as that word is only updated by a save. Its count is preferred, and the
    // header is read only if no such directory is found.
    for (std::int32_t t = 1; t <= st.cw(kMCDIR); ++t) {
        if (t != s && st.slot(kIDDIR, t) != 0 && st.slot(kUNDIR, t) == DBUNI && st.slot(kLSTRC, t) > 0) {
            lstrc = st.slot(kLSTRC, t);
            break;
        }
    }
    if (lstrc == 0) {
        std::array<std::int32_t, 28> h{};
        read_header(DBUNI, h);
        lstrc = h[27];
    }
    fill_slot(s, msdir, lstrc);
    RQISCD(s);
    // The reading stamp goes to the file at once and does not wait for a save. Only the first 30
    // words of the area are written, the part in front of the table descriptors.
    put_stamp(kAreaRTIME, current_stamp());
    RQIFWR(DBUNI, kJLNFRC, dbdir, iword, iword, iword + 29, st.iw, IERR);
    MXTAB = st.area(kAreaMXTAB);
    MXFLD = st.area(kAreaMXFLD);
    MSDIR = msdir;
    services::copy_padded(TITLE, title);
}

void RQDIRU(std::int32_t DBUNI, std::int32_t IDDIR, std::int32_t KSTAT, std::string_view /*TEXT*/,
            std::int32_t& IERR) {
    auto& st = rq_common();
    if (DBUNI < 0) rq_fatal(-28, "RQDIRU", {DBUNI});
    if (KSTAT != 0) rq_fatal(-27, "RQDIRU", {KSTAT});
    IERR = 0;
    std::int32_t s = 0;
    RQIDRL(0, DBUNI, IDDIR, s, IERR);
    // Nothing is saved here. If errors were counted for the directory, it is closed unsaved (mode
    // 3) and the caller gets -60; the status of that closing goes to e and is dropped, so it
    // cannot hide the -60.
    std::int32_t errors = st.slot(kNEDIR, s);
    if (errors > 0) {
        IERR = -60;
        rq_error(-60, "RQDIRU", {errors, DBUNI, IDDIR});
        std::int32_t e = 0;
        RQDIRS(DBUNI, IDDIR, 3, e);
    }
}

// Modes 0 and 1 save and close, 2 saves and keeps the directory open, 3 closes without saving, and
// 5 also clears the entry in the file. Mode 0 differs from 1 only in leaving the unit number in
// the slot. A directory without a file can only be closed with 3 or 5.
void RQDIRS(std::int32_t DBUNI, std::int32_t IDDIR, std::int32_t MODE, std::int32_t& IERR) {
    auto& st = rq_common();
    if (MODE < 0 || MODE == 4 || MODE > 5) rq_fatal(-27, "RQDIRS", {MODE});
    if (DBUNI < 0 || (DBUNI == 0 && MODE < 3)) rq_fatal(-28, "RQDIRS", {DBUNI});
    IERR = 0;
    const std::int32_t remembered = st.cw(kCCDIR);
    std::int32_t s = 0;
    RQIDRL(0, DBUNI, IDDIR, s, IERR);
    // dba, cma and the stamps refer to the current directory, so the one to be saved is selected
    // first; restore brings back the caller's choice on the way out.
    RQISCD(s);
    // These values are copied because closing zeroes the slot, while mode 5 still needs the unit
    // after that.
    const std::int32_t unit = st.slot(kUNDIR, s);
    const std::int32_t dbdir = st.slot(kDBDIR, s);
    const std::int32_t szddt = st.slot(kSZDDT, s);
    const std::int32_t msdir = st.slot(kMSDIR, s);
    const std::int32_t pages = (msdir - 1) / kPage + 1;
    const std::int32_t mx = st.cw(kMXPAG);
    std::string title = slot_title(s);

    // The remembered directory may be the one just closed. Its kIDDIR is then 0, and no directory
    // is left current.
    auto restore = [&] {
        if (remembered > 0 && st.slot(kIDDIR, remembered) != 0) RQISCD(remembered);
        else RQISCD(0);
    };

    if (MODE <= 2 && unit > 0) {
        // Write every changed block, in page order; they are found through the frames,
        // of which there are far fewer than pages.
        for (const auto& [p, f] : changed_blocks(s)) {
            // Frames count from 0, so frame 2 starts at word 8193. The run grows over the
            // following frames of the same slot whose kTMPAG is negative, and its n records are
            // written in one transfer from the record of page p on.
            const std::int32_t e = kPage * f + 1;
            std::int32_t n = 1;
            while (f + n < mx && st.frame(kTMPAG, f + n) < 0 && st.frame(kALPAG, f + n) == s) ++n;
            std::int32_t rec = st.dba(p);
            // A page without a record in the file has no place to be written to and is passed
            // over.
            if (rec < 1) continue;
            RQIFWP(unit, kJLNFRC, rec, n, e, st.iw, IERR);
            if (IERR != 0) {
                restore();
                return;
            }
        }
        put_stamp(kAreaWTIME, current_stamp());
        // The area with its page map goes out only after all the blocks were written without
        // error. Any failure up to the records-in-use word returns before the closing part, so the
        // directory stays open with its contents in memory.
        IERR = write_changed_area(unit, s, dbdir, szddt, pages);
        if (IERR == 0) {
            std::int32_t d = dbdir, z = szddt, m = msdir;
            RQIDTE(2, unit, IDDIR, title, d, z, m, IERR);
        }
        if (IERR == 0) IERR = write_records_in_use(unit, st.slot(kLSTRC, s));
        if (IERR != 0) {
            restore();
            return;
        }
    }
    if (MODE != 2) {
        // The frame map is reached through the current directory, so it has to be cleared before
        // RQISCD(0) and before the frames holding the area are given up.
        for (std::int32_t p = 0; p < pages; ++p) st.cma(p) = kUndefined;
        if (MODE != 0) st.slot(kUNDIR, s) = 0;
        st.slot(kIDDIR, s) = 0;
        st.slot(kCMDIR, s) = 0;
        st.slot(kDBDIR, s) = 0;
        st.slot(kSZDDT, s) = 0;
        st.slot(kMSDIR, s) = 0;
        st.slot(kLSTRC, s) = 0;
        st.cw(kNODIR) -= 1;
        st.slot_serial[static_cast<std::size_t>(s)] = 0;
        RQISCD(0);
        RQIPFR(0, s, 0);
        if (MODE == 5 && unit > 0) {
            // A zero record number marks the entry as free, so RQIDRL lets a new directory take
            // this number. The records of the old area and its pages are not touched here.
            std::string blank(80, ' ');
            std::int32_t zero1 = 0, zero2 = 0, zero3 = 0;
            RQIDTE(2, unit, IDDIR, blank, zero1, zero2, zero3, IERR);
        }
    }
    restore();
}

void RQDIRQ(std::span<char> TITLE, std::span<char> ITIME, std::span<char> CTIME,
            std::span<char> WTIME, std::span<char> RTIME, std::int32_t& MXTAB, std::int32_t& MXFLD,
            std::int32_t& MSDIR, std::int32_t& SZDIR, std::int32_t& SDDIR, std::int32_t& NDDIR) {
    auto& st = rq_common();
    const std::int32_t s = st.cw(kCCDIR);
    // Without a current directory there is no area to read, so the results are blanked and zeroed
    // before the error is raised.
    if (s < 1) {
        for (auto t : {TITLE, ITIME, CTIME, WTIME, RTIME}) services::copy_padded(t, "");
        MXTAB = MXFLD = MSDIR = SZDIR = SDDIR = NDDIR = 0;
        rq_fatal(-71, "RQDIRQ");
    }
    services::copy_padded(TITLE, slot_title(s));
    services::copy_padded(ITIME, get_stamp(kAreaITIME));
    services::copy_padded(CTIME, get_stamp(kAreaCTIME));
    services::copy_padded(WTIME, get_stamp(kAreaWTIME));
    services::copy_padded(RTIME, get_stamp(kAreaRTIME));
    MXTAB = st.area(kAreaMXTAB);
    MXFLD = st.area(kAreaMXFLD);
    MSDIR = st.slot(kMSDIR, s);
    SZDIR = st.area(kAreaSZDIR);
    SDDIR = st.area(kAreaSDDIR);
    NDDIR = st.area(kAreaNDDIR);
}

// Gives the current directory as a pair that RQDIRM accepts, so a caller can note it and select it
// again later. Unit 0 with a directory number other than 0 is a directory without a file; 0 and 0
// mean that none is current.
void RQDIRG(std::int32_t& DBUNI, std::int32_t& IDDIR) {
    auto& st = rq_common();
    const std::int32_t s = st.cw(kCCDIR);
    if (s < 1) {
        DBUNI = 0;
        IDDIR = 0;
        return;
    }
    DBUNI = st.slot(kUNDIR, s);
    IDDIR = st.slot(kIDDIR, s);
}

bool storage::directory_entry_sound(std::int32_t dbdir, std::int32_t szddt, std::int32_t msdir,
                                    std::int32_t records) {
    if (dbdir < 1 || msdir < kPage || msdir > kMaxDirectoryWords || msdir % kPage != 0 ||
        szddt < RqDirectoryArea::control_words(1, 1) || szddt > kMaxDirectoryWords)
        return false;
    const std::int64_t k = (msdir - 1) / kPage;
    // The area's last record must exist. With dbdir = 5, szddt = 8000 and msdir = 8192, k is 1 and
    // 8001 / 4096 = 1, so the file needs at least 6 records.
    return std::int64_t{dbdir} + (szddt + k) / kPage <= records;
}

// Checks an area in a buffer of its own, without taking a slot or frames. It returns -1 for a
// sound area, -2 if the read failed, 0 if it is unsound for a reason other than a map word, and
// otherwise the 1-based word of the bad page-map entry, with its content in bad_value. szddt and
// msdir size the buffer, so they should have passed directory_entry_sound.
std::int64_t storage::unsound_directory_area(std::int32_t unit, std::int32_t dbdir, std::int32_t szddt,
                                             std::int32_t msdir, std::int32_t records, std::int32_t& bad_value) {
    const std::int32_t pages = (msdir - 1) / kPage + 1;
    std::vector<std::int32_t> area(static_cast<std::size_t>(szddt) + static_cast<std::size_t>(pages));
    std::int32_t ierr = 0;
    RQIFRD(unit, kJLNFRC, dbdir, 1, 1, static_cast<std::int64_t>(area.size()), area, ierr);
    if (ierr != 0) return -2;
    std::int64_t bad = -1;
    // Words outside the buffer read as 0, so damaged counts cannot lead the check out of it.
    const auto w = [&area](std::int64_t i) {
        return i >= 1 && i <= static_cast<std::int64_t>(area.size()) ? area[static_cast<std::size_t>(i - 1)] : 0;
    };
    if (area_words_sound(w, 1, szddt, msdir, pages, records, &bad)) return -1;
    if (bad < 0) return 0;
    // The area starts at word 1 here, so an index counted from its start becomes a word number by
    // adding 1.
    bad_value = w(bad + 1);
    return bad + 1;
}

bool storage::directory_is_current() {
    auto& st = rq_common();
    // The question may come before the work array is set up; the answer is then false, and the
    // control word is not read.
    if (st.iw.size() < static_cast<std::size_t>(kCCDIR)) return false;
    return st.cw(kCCDIR) >= 1;
}

void RQDIRM(std::int32_t DBUNI, std::int32_t IDDIR, std::int32_t& IERR) {
    IERR = 0;
    // The pair 0, 0 is what RQDIRG gives when no directory is current. It is accepted without a
    // lookup and leaves the present selection as it is.
    if (DBUNI == 0 && IDDIR == 0) return;
    std::int32_t s = 0;
    RQIDRL(0, DBUNI, IDDIR, s, IERR);
    RQISCD(s);
}
