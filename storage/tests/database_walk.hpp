// storage/tests/database_walk.hpp
//
// A populated model database and a walk over any database file, for the damaged-file
// tests and the fuzz harness of the kernel (fuzz/mod_fuzzer.cpp).
//
// build_populated_database writes a file with one directory holding a fixed-length
// table with every kind of fixed field and two keys, and a variable-length table with
// every kind of variable field and a key, spread over several pages, with a free list.
// walk_database opens a file as the program does (RQDBFO, RQDIRO), then, driven only
// by what the file says, walks every table's chain in both directions, reads every
// field of every record, visits every key index by position and finds every record by
// its key, deletes and adds records, and closes everything. A damaged file may stop the
// run (the kernel's fatal wind-up throws platform::ProgramStop): the walk catches it and
// reports its exit status, so a caller can tell a defined end from an abort.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/stop/program_stop.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

namespace storage_test {

inline constexpr std::int32_t kWalkUnit = 31;

// What the walk met.
struct WalkResult {
    bool opened = false;        // the file and its directory were accepted
    std::int32_t open_error = 0;
    bool stopped = false;       // the kernel stopped the run
    std::int32_t exit_code = 0; // its exit status
    std::int64_t records = 0;   // records visited
    std::int64_t lost = 0;      // records of a unique key that the key search did not find
};

// Where words of a populated database lie in its file (1-based file words).
struct PopulatedLayout {
    std::vector<std::int64_t> record_heads;    // the head word of every live record
    std::vector<std::int64_t> variable_heads;  // the first header word of a variable field
    std::vector<std::int64_t> index_blocks;    // the head word of every key-index block
    std::int64_t released_head = 0;            // the head word of a released block
    std::int64_t area = 0;                     // word 1 of the directory area
    std::int32_t elm = 0, res = 0;             // the two tables
};

namespace walk_detail {

inline std::int32_t field(const std::string& name, std::int32_t kind, std::int32_t la = JNONE,
                          std::int32_t ls = JNONE, std::int32_t lblck = JNONE) {
    std::int32_t id = 0, iktab = lblck == JNONE ? JNONE : 0;
    RQFLD(id, name, kind, iktab, lblck, la, ls, name + " field");
    return id;
}

// The file word (from 1) that holds the word at an address of the current directory.
inline std::int64_t file_word_of(std::int32_t address) {
    auto& st = storage::rq_common();
    const std::int32_t w = address / 8;
    const std::int32_t rec = st.dba(w / 4096);
    return std::int64_t{rec - 1} * 4096 + w % 4096 + 1;
}

// Values of record i of the fixed table.
inline std::string element_name(std::int32_t i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%05d", static_cast<int>(i));
    return buf;
}

// Reads field f of the record with the entry of its argument kind.
inline void read_field(std::int32_t t, std::int32_t r, std::int32_t f, std::int32_t kind) {
    using storage::FieldArg;
    std::int32_t i = 0, n = 0, nc = 0;
    float x = 0;
    double d = 0;
    std::array<std::int32_t, 64> ia{};
    std::array<float, 64> ra{};
    std::array<double, 64> da{};
    // The text buffers are kept from one read to the next: a walk reads many fields.
    static std::string c, ca;
    c.assign(80, ' ');
    ca.assign(64 * 16, ' ');
    FieldArg g;
    switch (storage::argument_kind_of(kind)) {
        case storage::kArgI: g = FieldArg::integer(f, i); break;
        case storage::kArgIA: g = FieldArg::integers(f, ia, 64, n); break;
        case storage::kArgR: g = FieldArg::real(f, x); break;
        case storage::kArgRA: g = FieldArg::reals(f, ra, 64, n); break;
        case storage::kArgD: g = FieldArg::dbl(f, d); break;
        case storage::kArgDA: g = FieldArg::dbls(f, da, 64, n); break;
        case storage::kArgC: g = FieldArg::text(f, c, nc); break;
        case storage::kArgCA: g = FieldArg::texts(f, storage::TextArray{ca, 16}, 64, n, nc); break;
        default: return;  // dynamic arrays are reached through their own layer
    }
    // The single-group entry of the kind: RQXI1, RQXIA1, RQXR1, RQXRA1, RQXC1, RQXCA1,
    // RQXD1 and RQXDA1 are entries 1, 7, 13, 19, 25, 31, 37 and 43.
    std::int32_t entry = 0;
    switch (g.kind) {
        case storage::kArgI: entry = 1; break;
        case storage::kArgIA: entry = 7; break;
        case storage::kArgR: entry = 13; break;
        case storage::kArgRA: entry = 19; break;
        case storage::kArgC: entry = 25; break;
        case storage::kArgCA: entry = 31; break;
        case storage::kArgD: entry = 37; break;
        default: entry = 43; break;
    }
    const storage::FieldArg groups[] = {g};
    RQXXXX(entry, JGET, t, r, groups);
}

}  // namespace walk_detail

// The size of a populated database: its elements (a count that 37 does not divide, so
// the element keys stay unique) and its result records.
struct PopulatedSize {
    std::int32_t elements = 400;
    std::int32_t results = 120;
};

// The smaller database of the kernel's fuzz harness: one execution is cheap, and each
// damage hits something that is read.
inline constexpr PopulatedSize kFuzzHarnessSize{12, 4};

// Writes the populated database file at path (kernel initialised afresh) and answers
// where its words lie. The kernel is left closed.
inline PopulatedLayout build_populated_database(const std::string& path, PopulatedSize size = {}) {
    using namespace walk_detail;
    PopulatedLayout layout;
    RQINIT(4, 4, 4, 8, 3, 6, 6, 4096 * 32);
    std::int32_t mxdir = 4, ierr = 0;
    RQDBFO(kWalkUnit, JNEW, path, mxdir, ierr);
    std::string title = "populated model";
    title.resize(80, ' ');
    std::int32_t mxtab = 8, mxfld = 32, msdir = 4096 * 64;
    RQDIRO(kWalkUnit, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, msdir, ierr);

    std::int32_t elm = 0;
    RQTAB(elm, "ELM", JINIT, "elements");
    const std::int32_t num = field("ELM.NUM", JIKEY, JNONE, JNONE, 8);
    const std::int32_t nam = field("ELM.NAM", JCKEY, JNONE, 12, 8);
    const std::int32_t thk = field("ELM.THK", JRVAR);
    const std::int32_t area = field("ELM.AREA", JDVAR);
    const std::int32_t nod = field("ELM.NOD", JIARF, 4);
    const std::int32_t txt = field("ELM.TXT", JCVAF, JNONE, 20);
    const std::int32_t nxt = field("ELM.NXT", JAVAR);
    std::int32_t res = 0;
    RQTAB(res, "RES", JINIT, "results");
    const std::int32_t id = field("RES.ID", JIKEY, JNONE, JNONE, 4);
    const std::int32_t iv = field("RES.IV", JIARV);
    const std::int32_t rv = field("RES.RV", JRARV);
    const std::int32_t dv = field("RES.DV", JDARV);
    const std::int32_t tv = field("RES.TXT", JCVAV);
    const std::int32_t ts = field("RES.TXS", JCAVF, JNONE, 8);
    RQDIRU(kWalkUnit, 1, 0, " ", ierr);
    layout.elm = elm;
    layout.res = res;

    std::vector<std::int32_t> elements;
    for (std::int32_t i = 1; i <= size.elements; ++i) {
        std::int32_t r = 0;
        RQRECN(elm, r, ierr);
        elements.push_back(r);
        std::int32_t key = 1000 + 7 * ((i * 37) % size.elements);
        RQXI1(JPUT, elm, r, num, key);
        std::string name = element_name(i);
        std::int32_t nc = static_cast<std::int32_t>(name.size());
        RQXC1(JPUT, elm, r, nam, name, nc);
        float t = 0.01f * static_cast<float>(i);
        RQXR1(JPUT, elm, r, thk, t);
        double a = 0.5 * i;
        RQXD1(JPUT, elm, r, area, a);
        std::array<std::int32_t, 4> nodes = {i, i + 1, i + 2, i + 3};
        std::int32_t nv = 4;
        RQXIA1(JPUT, elm, r, nod, nodes, 4, nv);
        std::string text = "element " + name;
        nc = static_cast<std::int32_t>(text.size());
        RQXC1(JPUT, elm, r, txt, text, nc);
        std::int32_t link = elements.size() > 1 ? elements[elements.size() - 2] : JNOADR;
        RQXI1(JPUT, elm, r, nxt, link);
    }
    for (std::int32_t i = 1; i <= size.results; ++i) {
        const std::int32_t n = 1 + i % 9;
        const std::array<std::int32_t, 5> sizes = {n, n + 1, n, 4 * n, n};
        const std::array<std::int32_t, 5> fields = {iv, rv, dv, tv, ts};
        std::int32_t r = 0;
        RQRECV(res, 5, sizes, fields, r, ierr);
        std::int32_t key = 5000 - 3 * i;
        RQXI1(JPUT, res, r, id, key);
        std::vector<std::int32_t> ints(static_cast<std::size_t>(n), i);
        std::int32_t nv = n;
        RQXIA1(JPUT, res, r, iv, ints, n, nv);
        std::vector<float> reals(static_cast<std::size_t>(n + 1), 1.5f * static_cast<float>(i));
        nv = n + 1;
        RQXRA1(JPUT, res, r, rv, reals, n + 1, nv);
        std::vector<double> dbls(static_cast<std::size_t>(n), 0.25 * i);
        nv = n;
        RQXDA1(JPUT, res, r, dv, dbls, n, nv);
        std::string text(static_cast<std::size_t>(4 * n), 'a' + static_cast<char>(i % 26));
        std::int32_t nc = 4 * n;
        RQXC1(JPUT, res, r, tv, text, nc);
        std::string texts(static_cast<std::size_t>(8 * n), 'x');
        nv = n;
        std::int32_t ncent = 8;
        RQXCA1(JPUT, res, r, ts, storage::TextArray{texts, 8}, n, nv, ncent);
        if (i % 40 == 1) {
            auto& st = storage::rq_common();
            for (std::int32_t f : {iv, rv, tv, ts}) layout.variable_heads.push_back(file_word_of(r) + st.fld(f, RqFieldDescriptor::IOFLD));
        }
    }
    // Every tenth element goes: the record space gets a free list.
    for (std::size_t k = 9; k < elements.size(); k += 10) RQRECD(elm, elements[k]);

    auto& st = storage::rq_common();
    for (std::int32_t t : {elm, res}) {
        std::int32_t r = JNOADR;
        RQADAD(t, JALLNX, r);
        while (r != JNOADR) {
            layout.record_heads.push_back(file_word_of(r));
            RQADAD(t, JALLNX, r);
        }
    }
    for (std::int32_t t = 1; t <= st.area(storage::kAreaMXTAB); ++t) {
        if (t == elm || t == res || st.tab(t, RqTableDescriptor::INIST) == 0) continue;
        std::int32_t r = JNOADR;
        RQADAD(t, JALLNX, r);
        while (r != JNOADR) {
            layout.index_blocks.push_back(file_word_of(r));
            RQADAD(t, JALLNX, r);
        }
    }
    if (st.area(storage::kAreaIADEL) != -1) layout.released_head = file_word_of(st.area(storage::kAreaIADEL));
    layout.area = std::int64_t{st.slot(storage::kDBDIR, st.cw(storage::kCCDIR)) - 1} * 4096 + 1;
    RQDBFS(0, 0, ierr);
    return layout;
}

// Applies a list of damages to the bytes of a populated database file and answers the
// work-area size in frames that the list asks for (frames unless it says otherwise). Each
// damage is 8 bytes:
//   byte 0 (low 3 bits) what is aimed at: 0 any word of the file, 1 a record (words
//     0-4 of its head, 5-6 of its data, 7 its tail), 2 the header of a variable
//     field, 3 a key-index block, 4 the directory area, 5 a released block, 6 the
//     file header and directory table, 7 the size of the work area (frames);
//   bytes 1-2 which one (little-endian), byte 3 the word within it, bytes 4-7 the
//     new value (little-endian).
// At most 64 damages are taken; a short rest is ignored.
inline std::int32_t apply_damages(std::vector<std::uint8_t>& file, const PopulatedLayout& l, const std::uint8_t* data,
                                  std::size_t size, std::int32_t frames = 32) {
    const auto le32 = [](const std::uint8_t* p) {
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
    };
    const std::int64_t words = static_cast<std::int64_t>(file.size() / 4);
    const auto word_at = [&](std::int64_t w) -> std::int64_t {
        return w >= 1 && w <= words ? static_cast<std::int32_t>(le32(file.data() + 4 * (w - 1))) : 0;
    };
    for (std::size_t at = 0; at + 8 <= size && at < 8 * 64; at += 8) {
        const std::uint8_t* p = data + at;
        const std::uint32_t which = std::uint32_t{p[1]} | std::uint32_t{p[2]} << 8;
        const std::uint32_t within = p[3];
        const std::uint32_t value = le32(p + 4);
        auto pick = [&](const std::vector<std::int64_t>& list) -> std::int64_t {
            return list.empty() ? 0 : list[which % list.size()];
        };
        std::int64_t word = 0;
        switch (p[0] & 7) {
            case 0: word = static_cast<std::int64_t>((which | within << 16) % static_cast<std::uint64_t>(words)) + 1; break;
            case 1: {
                const std::int64_t head = pick(l.record_heads);
                word = within % 8 < 7 ? head + within % 8 : head + word_at(head + 4) - 1;
                break;
            }
            case 2: word = pick(l.variable_heads) + within % 3; break;
            case 3: word = pick(l.index_blocks) + within % 16; break;
            case 4: word = l.area + which % 4096; break;
            case 5: word = l.released_head + within % 6; break;
            case 6: word = which % 128 + 1; break;
            default: frames = 3 + static_cast<std::int32_t>(value % 48); continue;
        }
        if (word < 1 || word > words) continue;
        for (int k = 0; k < 4; ++k) file[static_cast<std::size_t>(4 * (word - 1) + k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
    return frames;
}

// Opens the database file at path with a fresh kernel and walks it as described above.
inline WalkResult walk_database(const std::string& path, std::int32_t frames = 32) {
    using namespace walk_detail;
    using TD = RqTableDescriptor;
    using FD = RqFieldDescriptor;
    using RC = RqRecordControl;
    WalkResult result;
    try {
        RQINIT(4, 4, 4, 8, 3, 6, 6, 4096 * frames);
        std::int32_t mxdir = 0, ierr = 0;
        RQDBFO(kWalkUnit, JOLD, path, mxdir, ierr);
        if (ierr != 0) {
            result.open_error = ierr;
            return result;
        }
        std::string title(80, ' ');
        std::int32_t mxtab = 0, mxfld = 0, msdir = 0;
        RQDIRO(kWalkUnit, 1, JOLDRW, 0, JCOMON, title, mxtab, mxfld, msdir, ierr);
        if (ierr != 0) {
            result.open_error = ierr;
            storage::recfile::close_all();
            return result;
        }
        result.opened = true;
        auto& st = storage::rq_common();
        constexpr std::int64_t kMaxWalk = 2000;  // records per table and direction
        for (std::int32_t t = 1; t <= mxtab; ++t) {
            if (st.tab(t, TD::INIST) == 0) continue;
            // The chain, both ways, with every field of every record.
            for (std::int32_t dir : {JALLNX, JALLPV}) {
                std::int32_t r = JNOADR;
                RQADAD(t, dir, r);
                for (std::int64_t n = 0; r != JNOADR && n < kMaxWalk; ++n) {
                    ++result.records;
                    if (dir == JALLNX) {
                        for (std::int32_t f = 1; f <= mxfld; ++f) {
                            const std::int32_t kind = st.fld(f, FD::KDFLD);
                            if (kind != 0 && st.fld(f, FD::IDTBF) == t) read_field(t, r, f, kind);
                        }
                    }
                    RQADAD(t, dir, r);
                }
            }
            // Every key index by position, and every record found again by its key.
            const std::int32_t norec = st.rca(t, RC::NOREC);
            for (std::int32_t f = 1; f <= mxfld; ++f) {
                const std::int32_t kind = st.fld(f, FD::KDFLD);
                if (kind == 0 || st.fld(f, FD::IDTBF) != t || !storage::is_key_kind(kind)) continue;
                const std::int32_t x = st.fld(f, FD::IKTAB);
                if (x < 1 || x > mxtab || st.rca(x, RC::ISKEY) <= 0) continue;
                const std::int32_t sign = storage::is_two_way_key(kind) ? JFORWD : JNONE;
                for (std::int32_t ix = 1; ix <= norec && ix <= kMaxWalk; ++ix) {
                    std::int32_t r = JNOADR;
                    RQADIX(t, f, sign, ix, r);
                    std::int32_t pos = 0, found = 0;
                    if (kind == JIKEY || kind == JAKEY) {
                        std::int32_t key = 0;
                        RQXI1(JGET, t, r, f, key);
                        RQFNDI(t, f, key, pos, found);
                    } else if (kind == JCKEY) {
                        std::string key(80, ' ');
                        std::int32_t nc = 0;
                        RQXC1(JGET, t, r, f, key, nc);
                        RQFNDC(t, f, key.substr(0, static_cast<std::size_t>(std::clamp(nc, 0, 80))), pos, found);
                    } else {
                        std::array<std::int32_t, 64> key{};
                        std::int32_t nv = 0;
                        RQXIA1(JGET, t, r, f, key, 64, nv);
                        RQKIA1(t, f, sign, key, std::clamp(nv, 0, 64), pos, found);
                    }
                    // The keys of a populated database are unique: the search finds the
                    // record at the position it was taken from.
                    if (found != r || pos != ix) ++result.lost;
                }
            }
        }
        // Changes: the first record of each data table goes, and its last three at once
        // (put in chain order, their pages journalled ahead, in an overwrite batch), then
        // a new one comes.
        for (std::int32_t t = 1; t <= mxtab; ++t) {
            if (st.tab(t, TD::INIST) == 0 || st.tab(t, TD::IFFLD) == 0) continue;
            std::int32_t r = JNOADR;
            RQADAD(t, JALLNX, r);
            if (r != JNOADR) RQRECD(t, r);
            std::vector<std::int32_t> last;
            for (std::int32_t b = JNOADR; last.size() < 3;) {
                RQADAD(t, JALLPV, b);
                if (b == JNOADR) break;
                last.push_back(b);
            }
            if (!last.empty()) {
                storage::OverwriteBatch overwrites;
                storage::chain_order(t, last);
                if (storage::journal_deletion(t, last) == 0) (void)storage::make_journals_lasting();
                storage::delete_records(t, last);
            }
            std::int32_t fresh = JNOADR;
            if (st.tab(t, TD::ILTAB) > 0) {
                RQRECN(t, fresh, ierr);
            } else {
                std::vector<std::int32_t> sizes, fields;
                for (std::int32_t f = 1; f <= mxfld && fields.size() < 16; ++f) {
                    const std::int32_t kind = st.fld(f, FD::KDFLD);
                    const bool variable = kind == JIARV || kind == JAARV || kind == JRARV || kind == JDARV ||
                                          kind == JCVAV || kind == JCAVF;
                    if (variable && st.fld(f, FD::IDTBF) == t) {
                        fields.push_back(f);
                        sizes.push_back(3);
                    }
                }
                RQRECV(t, static_cast<std::int32_t>(fields.size()), sizes, fields, fresh, ierr);
            }
            if (fresh != JNOADR) {
                for (std::int32_t f = 1; f <= mxfld; ++f) {
                    const std::int32_t kind = st.fld(f, FD::KDFLD);
                    if (kind != 0 && st.fld(f, FD::IDTBF) == t) read_field(t, fresh, f, kind);
                }
            }
        }
        RQDBFS(0, 0, ierr);
        storage::recfile::close_all();
    } catch (const platform::ProgramStop& stop) {
        result.stopped = true;
        result.exit_code = stop.exit_code();
        storage::recfile::close_all();
    }
    return result;
}

}  // namespace storage_test
