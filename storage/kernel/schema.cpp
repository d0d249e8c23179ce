// storage/kernel/schema.cpp
//
// Declaring tables and fields and checking ids.
#include "storage/kernel/schema.hpp"

#include <array>
#include <cstdlib>

#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rq_common.hpp"

using namespace storage;
using TD = RqTableDescriptor;
using FD = RqFieldDescriptor;
using RC = RqRecordControl;

namespace {

// Builds the table and field descriptors of the current directory. RQTAB makes a table current,
// and the RQFLD calls after it append fields to that table, link them into its chain and lengthen
// its record; a key or dynamic field also takes a free table slot as its index. Declaring a known
// name again compares the arguments with what is stored and reports differences instead of laying
// the record out anew. Misuse that cannot be continued goes to rq_fatal, while faulty descriptions
// are reported, counted and mostly leave the directory unchanged.
constexpr std::int32_t kCodeTable = 22;  // ICODE of a table declared by RQTAB

// One entry per field id, at id - 1, with -1 for a field that RQFLDD has not recorded. It lies
// outside the work area, so RQINIT does not clear it.
std::array<std::int32_t, 576>& side_table() {
    static std::array<std::int32_t, 576> table = [] {
        std::array<std::int32_t, 576> t{};
        t.fill(-1);
        return t;
    }();
    return table;
}

// A description error (classes 2 and 3): reported and counted in NEDIR.
void describe(std::int32_t number, std::string_view routine, std::initializer_list<std::int32_t> values,
              std::string_view text = " ") {
    auto& st = rq_common();
    rq_error(number, routine, values, text);
    std::int32_t s = st.cw(kCCDIR);
    // With no current directory there is no counter to raise: slot 0 of this column would be the
    // last word of the column before it.
    if (s > 0) st.slot(kNEDIR, s) += 1;
}

void store_name(std::int64_t w, std::string_view text, std::int32_t words) {
    auto& st = rq_common();
    // Read only for its bounds check: the span below is not checked, so the last word to be
    // written is tested first.
    st.w(w + words - 1);
    pack_text(std::span<std::int32_t>(st.iw).subspan(static_cast<std::size_t>(w - 1), static_cast<std::size_t>(words)),
              text);
}

std::int64_t tab_word(std::int32_t t, std::int32_t j) {
    // The same position RqCommon::tab() refers to, but as a word number, which store_name and
    // name_equals need. Descriptors are 29 words long, so table 3 starts 87 words past the base.
    return std::int64_t{rq_common().cw(kOFTAB)} + 29LL * t + j;
}
std::int64_t fld_word(std::int32_t f, std::int32_t j) {
    return std::int64_t{rq_common().cw(kOFFLD)} + 31LL * f + j;
}

// The level of the id checks of a JPARAM directory, from its opening status.
std::int32_t status_level(std::int32_t dosta) {
    // The result is a LEVEL for RQICTB and RQICFL: 4 wants an id still free, 3 accepts either
    // state, and 2 wants one already defined.
    switch (dosta) {
        case JNEWRW: return 4;
        case JOLDRW: return 3;
        case JOLDR: return 2;
        default: rq_fatal(-2, "RQTAB");
    }
}

// Finds the table slot named NAME, or the first free one (0 when neither).
std::int32_t find_table(std::string_view name, bool& found) {
    auto& st = rq_common();
    std::int32_t mxtab = st.area(kAreaMXTAB), free_slot = 0;
    found = false;
    // A free slot does not end the search, since the name may stand further on. With A in slot 1,
    // slot 2 free and B in slot 3, B gives 3 and C gives 2.
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        if (st.tab(t, TD::ICODE) != 0) {
            if (name_equals(tab_word(t, TD::NMTAB), name)) {
                found = true;
                return t;
            }
        } else if (free_slot == 0) {
            free_slot = t;
        }
    }
    return free_slot;
}

}  // namespace

namespace storage {

std::span<std::int32_t, 576> dynamic_kinds() { return side_table(); }

bool name_equals(std::int64_t w, std::string_view name) {
    auto& st = rq_common();
    std::array<std::int32_t, 4> packed{};
    // Names count to 16 characters, the four words stored, so two names that differ only later are
    // the same name.
    pack_text(packed, name.substr(0, std::min<std::size_t>(16, name.size())));
    for (std::int32_t k = 0; k < 4; ++k)
        if (st.w(w + k) != packed[static_cast<std::size_t>(k)]) return false;
    return true;
}

// The dynamic kinds are not keys here, although RQFLD gives them an index table as well.
bool is_key_kind(std::int32_t kind) {
    switch (kind) {
        case JIKEY: case JIAKY: case JIAK2: case JAKEY: case JAAKY: case JAAK2: case JCKEY: return true;
        default: return false;
    }
}

bool is_two_way_key(std::int32_t kind) { return kind == JIAK2 || kind == JAAK2; }

KindInfo kind_info(std::int32_t kind, std::int32_t lafld, std::int32_t lsfld) {
    KindInfo k;
    // The kinds run without gaps from 101 to 128, so a range test is enough. Callers must look at
    // valid before using the rest.
    if (kind < JIVAR || kind > JCKEY) return k;
    k.valid = true;
    // Characters fill whole words: a length of 5 takes 8 bytes, and a length below 1 counts as 4.
    // The sum is made in 64 bits so that a huge length cannot overflow.
    const std::int64_t chars = lsfld >= 1 ? (std::int64_t{lsfld} + 3) / 4 * 4 : 4;
    const std::int64_t la = std::max(lafld, 0);
    std::int64_t bytes = 4;
    // Bytes the field takes in the record itself. A fixed array grows with lafld (JCAFF with 3
    // elements of 5 characters takes 24), whereas variable and dynamic kinds take a fixed 8, 12 or
    // 24 whatever the lengths given.
    switch (kind) {
        case JIVAR: case JAVAR: case JRVAR: bytes = 4; break;
        case JIKEY: case JAKEY: k.key = true; bytes = 4; break;
        case JIARF: case JAARF: case JRARF: k.fixed_array = true; bytes = 4 * la; break;
        case JIAKY: case JIAK2: case JAAKY: case JAAK2: k.key = k.fixed_array = true; bytes = 4 * la; break;
        case JIARV: case JAARV: case JRARV: case JCVAV: k.variable = true; bytes = 12; break;
        case JCAVF: k.variable = k.fixed_char = true; bytes = 12; break;
        case JIARD: case JAARD: case JRARD: case JDARD: k.dynamic = true; bytes = 8; break;
        case JDVAR: bytes = 8; k.align = 8; break;
        case JDARF: k.fixed_array = true; bytes = 8 * la; k.align = 8; break;
        case JDARV: k.variable = true; bytes = 24; k.align = 8; break;
        case JCVAF: k.fixed_char = true; bytes = chars; break;
        case JCKEY: k.key = k.fixed_char = true; bytes = chars; break;
        case JCAFF: k.fixed_array = k.fixed_char = true; bytes = la * chars; break;
        default: break;
    }
    // The product can exceed 32 bits, as with 8 bytes times 2^30 elements, so it is capped before
    // the cast.
    k.bytes = static_cast<std::int32_t>(std::min<std::int64_t>(bytes, kMaxDirectoryWords));
    return k;
}

// Meant for key fields, as any other kind just gets its LAFLD back. A JCKEY of 10 characters needs
// 3 words, and an array key one word per element.
std::int32_t key_words(std::int32_t field) {
    auto& st = rq_common();
    std::int32_t kind = st.fld(field, FD::KDFLD);
    if (kind == JIKEY || kind == JAKEY) return 1;
    if (kind == JCKEY) return words_for_chars(st.fld(field, FD::LSFLD));
    return st.fld(field, FD::LAFLD);
}

}  // namespace storage

void RQICTB(std::int32_t LEVEL, std::int32_t IDTAB, std::int32_t& IERR) {
    auto& st = rq_common();
    IERR = 0;
    if (st.cw(kCCDIR) < 1) rq_fatal(-71, "RQICTB");
    std::int32_t mxtab = st.area(kAreaMXTAB);
    // Tested before the descriptor is read, because an id out of range would address words of
    // something else. Level 1 stops the program here; the other levels report and return a
    // negative IERR.
    if (IDTAB < 1 || IDTAB > mxtab) {
        IERR = LEVEL == 1 ? -36 : -31;
        if (LEVEL == 1) rq_fatal(-36, "RQICTB", {IDTAB, mxtab});
        describe(-31, "RQICTB", {IDTAB, mxtab});
        return;
    }
    // A zero ICODE marks a free slot. Level 2 then demands a defined table, level 4 a free one,
    // and level 3 is content with the range.
    bool defined = st.tab(IDTAB, TD::ICODE) != 0;
    switch (LEVEL) {
        case 1:
            if (!defined) rq_fatal(-37, "RQICTB", {IDTAB});
            break;
        case 2:
            if (!defined) {
                IERR = -33;
                describe(-33, "RQICTB", {IDTAB});
            }
            break;
        case 3: break;
        case 4:
            if (defined) {
                IERR = -32;
                describe(-32, "RQICTB", {IDTAB});
            }
            break;
        default: rq_fatal(-2, "RQICTB");
    }
}

void RQICFL(std::int32_t LEVEL, std::int32_t IDFLD, std::int32_t& IERR) {
    auto& st = rq_common();
    IERR = 0;
    if (st.cw(kCCDIR) < 1) rq_fatal(-71, "RQICFL");
    std::int32_t mxfld = st.area(kAreaMXFLD);
    if (IDFLD < 1 || IDFLD > mxfld) {
        IERR = LEVEL == 1 ? -41 : -55;
        if (LEVEL == 1) rq_fatal(-41, "RQICFL", {IDFLD, mxfld});
        describe(-55, "RQICFL", {IDFLD, mxfld});
        return;
    }
    bool defined = st.fld(IDFLD, FD::KDFLD) != 0;
    // Levels 3 and 4 also need a table to attach the field to. At level 4 both errors can be
    // reported in one call, and IERR then holds -44, the later one.
    auto current_table = [&] {
        if (st.area(kAreaIDTBC) == 0) {
            IERR = -44;
            describe(-44, "RQICFL", {});
        }
    };
    switch (LEVEL) {
        case 1:
            if (!defined) rq_fatal(-42, "RQICFL", {IDFLD});
            break;
        case 2:
            if (!defined) {
                IERR = -57;
                describe(-57, "RQICFL", {IDFLD});
            }
            break;
        case 3: current_table(); break;
        case 4:
            if (defined) {
                IERR = -56;
                describe(-56, "RQICFL", {IDFLD});
            }
            current_table();
            break;
        default: rq_fatal(-2, "RQICFL");
    }
}

void RQICKY(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKIND, bool LSORT, std::int32_t LKEY,
            std::int32_t& IERR) {
    auto& st = rq_common();
    // Level 1 makes a bad id fatal, so the descriptor reads that follow use ids in range and in
    // use.
    RQICTB(1, IDTAB, IERR);
    RQICFL(1, IDFLD, IERR);
    if (st.fld(IDFLD, FD::IDTBF) != IDTAB) rq_fatal(-84, "RQICKY", {IDFLD, IDTAB});
    std::int32_t kind = st.fld(IDFLD, FD::KDFLD);
    // An unknown JKIND is reported and then treated as 0, which accepts any key kind.
    if (JKIND < 0 || JKIND > 3) {
        rq_error(-2, "RQICKY");
        JKIND = 0;
    }
    switch (JKIND) {
        case 0:
            if (!is_key_kind(kind)) rq_fatal(-92, "RQICKY", {IDFLD});
            break;
        case 1:
            if (kind != JIKEY && kind != JAKEY) rq_fatal(-93, "RQICKY", {IDFLD});
            break;
        case 2:
            if (kind != JCKEY) rq_fatal(-94, "RQICKY", {IDFLD});
            // The caller's key must be at least as long as declared, in characters here and in
            // elements for array keys. LKEY is not looked at for JKIND 0 and 1.
            if (LKEY < st.fld(IDFLD, FD::LSFLD))
                rq_fatal(-96, "RQICKY", {LKEY, st.fld(IDFLD, FD::LSFLD), IDTAB, IDFLD});
            break;
        default:
            if (kind != JIAKY && kind != JIAK2 && kind != JAAKY && kind != JAAK2) rq_fatal(-95, "RQICKY", {IDFLD});
            if (LKEY < st.fld(IDFLD, FD::LAFLD))
                rq_fatal(-97, "RQICKY", {LKEY, st.fld(IDFLD, FD::LAFLD), IDTAB, IDFLD});
            break;
    }
    // Comes after the kind tests, which ensure a key field and so an IKTAB that names a table
    // rather than JNONE. RQFLD gives index tables a positive ISKEY.
    if (LSORT && st.rca(st.fld(IDFLD, FD::IKTAB), RC::ISKEY) <= 0) rq_fatal(-98, "RQICKY", {IDFLD});
    IERR = 0;
}

void RQTAB(std::int32_t& IDTAB, std::string_view NMTAB, std::int32_t INIST, std::string_view TITLE) {
    auto& st = rq_common();
    if (st.cw(kCCDIR) < 1) rq_fatal(-71, "RQTAB");
    const std::int32_t s = st.cw(kCCDIR);
    const bool param = st.slot(kPMDIR, s) == JPARAM;
    const std::int32_t mxtab = st.area(kAreaMXTAB);
    std::int32_t ierr = 0;
    // Extra reports at the highest check level. They do not end the call: ierr is not consulted,
    // and the range and name tests below decide at every level.
    if (st.cw(kICHCK) == 5) {
        if (param) RQICTB(status_level(st.slot(kDOSTA, s)), IDTAB, ierr);
        if (INIST != JINIT && INIST != JNONE) describe(-34, "RQTAB", {INIST, IDTAB});
    }
    bool redeclare = false;
    // Outside JPARAM directories an IDTAB of 0 asks for a lookup by name, and the slot found or
    // chosen is handed back through IDTAB.
    if (!param && IDTAB == 0) {
        IDTAB = find_table(NMTAB, redeclare);
        if (IDTAB == 0) {
            describe(-31, "RQTAB", {mxtab + 1, mxtab});
            return;
        }
    } else {
        if (IDTAB < 1 || IDTAB > mxtab) {
            describe(-31, "RQTAB", {IDTAB, mxtab});
            return;
        }
        if (st.tab(IDTAB, TD::ICODE) != 0) {
            redeclare = true;
            if (!name_equals(tab_word(IDTAB, TD::NMTAB), NMTAB)) {
                // Another table holds the slot: it is left as it is.
                describe(-54, "RQTAB", {0, 0, IDTAB}, "NMTAB of IKTAB");
                return;
            }
        }
    }
    // Fold the table declared before into the smallest record length.
    std::int32_t previous = st.area(kAreaIDTBC);
    if (previous != 0) {
        // The length in words plus one, rounded up to even: 20 bytes give 6, and 32 bytes give 9,
        // then 10. The length is negative for a table with variable fields, hence the absolute
        // value.
        std::int32_t u = static_cast<std::int32_t>((std::abs(std::int64_t{st.tab(previous, TD::ILTAB)}) - 1) / 4 + 2);
        u += u & 1;
        std::int32_t& szmin = st.area(kAreaSZMIN);
        // 6 doubles as the starting value, so the next length replaces it instead of being
        // compared; after that the smaller one stays. Lengths 10 and then 12 leave 10.
        szmin = szmin == 6 ? u : std::min(szmin, u);
    } else {
        st.area(kAreaSZMIN) = 6;
    }
    // Set only after the fold above has used the previous table. From here on RQFLD adds its
    // fields to this one.
    st.area(kAreaIDTBC) = IDTAB;
    if (!redeclare) {
        st.area(kAreaIDFLC) = 0;
        // Fields start 20 bytes into the record, so a first field of 4 bytes lands at byte 20 and
        // raises the length to 24.
        st.tab(IDTAB, TD::ILTAB) = 20;
        st.tab(IDTAB, TD::INIST) = INIST;
        // A nonzero code is what marks the slot as used for find_table and the id checks.
        st.tab(IDTAB, TD::ICODE) = kCodeTable;
        store_name(tab_word(IDTAB, TD::NMTAB), NMTAB.substr(0, std::min<std::size_t>(16, NMTAB.size())), 4);
        for (std::int32_t j : {RC::IAFST, RC::IALST, RC::ISKEY, RC::IATBL, RC::IATB2}) st.rca(IDTAB, j) = -1;
    } else {
        // Differences are only reported; the stored values stay.
        if (INIST != st.tab(IDTAB, TD::INIST)) describe(-34, "RQTAB", {INIST, IDTAB});
        // An index table carries its field's kind as code, so declaring one again as an ordinary
        // table is noticed here.
        if (st.tab(IDTAB, TD::ICODE) != kCodeTable)
            describe(-35, "RQTAB", {kCodeTable, st.tab(IDTAB, TD::ICODE), IDTAB}, "ICODE");
    }
    // The title is replaced on a repeated declaration too, cut to the 72 characters that 18 words
    // hold.
    store_name(tab_word(IDTAB, TD::TXTAB), TITLE.substr(0, std::min<std::size_t>(72, TITLE.size())), 18);
}

void RQFLD(std::int32_t& IDFLD, std::string_view NMFLD, std::int32_t KDFLD, std::int32_t& IKTAB,
           std::int32_t LBLCK, std::int32_t LAFLD, std::int32_t LSFLD, std::string_view DESCR) {
    auto& st = rq_common();
    if (st.cw(kCCDIR) < 1) rq_fatal(-71, "RQFLD");
    const std::int32_t s = st.cw(kCCDIR);
    const bool param = st.slot(kPMDIR, s) == JPARAM;
    const bool full = st.cw(kICHCK) == 5;
    const std::int32_t mxfld = st.area(kAreaMXFLD), mxtab = st.area(kAreaMXTAB);
    const std::int32_t table = st.area(kAreaIDTBC);
    const KindInfo k = kind_info(KDFLD, LAFLD, LSFLD);
    // Dynamic fields need an index table and a block length just as keys do, but are not counted
    // in NOKEY further down.
    const bool keyed = k.key || k.dynamic;
    std::int32_t ierr = 0;

    // Structural arguments are checked at every level: a wrong one would corrupt
    // records or the key index, so the field is then not declared.
    bool refused = false;
    if (full && param) RQICFL(status_level(st.slot(kDOSTA, s)), IDFLD, ierr);
    if (!k.valid) {
        describe(-45, "RQFLD", {KDFLD, IDFLD});
        refused = true;
    }
    if (keyed) {
        if (full && param) RQICTB(status_level(st.slot(kDOSTA, s)), IKTAB, ierr);
        if (LBLCK < 2) {
            describe(-46, "RQFLD", {LBLCK, IDFLD});
            refused = true;
        }
    } else if (full) {
        // Arguments that the kind does not use should be JNONE. A deviation is reported at the
        // full check level and does not stop the declaration.
        if (IKTAB != JNONE) describe(-47, "RQFLD", {IKTAB, IDFLD});
        if (LBLCK != JNONE) describe(-48, "RQFLD", {LBLCK, IDFLD});
    }
    if (k.fixed_array) {
        if (LAFLD < 1) {
            describe(-49, "RQFLD", {LAFLD, IDFLD});
            refused = true;
        }
    } else if (full && LAFLD != JNONE) {
        describe(-50, "RQFLD", {LAFLD, IDFLD});
    }
    if (KDFLD == JCKEY && (LSFLD < 1 || LSFLD > kJMXCKY)) {
        describe(-51, "RQFLD", {LSFLD, kJMXCKY, IDFLD});
        refused = true;
    } else if (k.fixed_char) {
        if (LSFLD < 1) {
            describe(-52, "RQFLD", {LSFLD, IDFLD});
            refused = true;
        }
    } else if (full && LSFLD != JNONE) {
        describe(-53, "RQFLD", {LSFLD, IDFLD});
    }
    if (table == 0) {
        if (param && full) return;  // reported by RQICFL (-44)
        describe(-44, "RQFLD", {});
        return;
    }
    // Waits until the arguments have been examined, so one call reports several errors; nothing
    // has been written yet.
    if (refused) return;

    // The slot.
    bool redeclare = false;
    if (!param && IDFLD == 0) {
        std::int32_t free_slot = 0;
        // The search covers the whole directory, not just the current table. A name already used
        // by another table's field is therefore a repeated declaration, and its table is reported
        // as different below.
        for (std::int32_t f = 1; f <= mxfld; ++f) {
            if (st.fld(f, FD::KDFLD) != 0) {
                if (name_equals(fld_word(f, FD::NMFLD), NMFLD)) {
                    IDFLD = f;
                    redeclare = true;
                    break;
                }
            } else if (free_slot == 0) {
                free_slot = f;
            }
        }
        if (!redeclare) IDFLD = free_slot;
        if (IDFLD == 0) {
            describe(-55, "RQFLD", {mxfld + 1, mxfld});
            return;
        }
    } else {
        if (IDFLD < 1 || IDFLD > mxfld) {
            describe(-55, "RQFLD", {IDFLD, mxfld});
            return;
        }
        if (st.fld(IDFLD, FD::KDFLD) != 0) {
            redeclare = true;
            if (!name_equals(fld_word(IDFLD, FD::NMFLD), NMFLD)) {
                describe(-54, "RQFLD", {0, 0, IDFLD}, "NMFLD of IDFLD");
                return;
            }
        }
    }

    if (redeclare) {
        if (st.tab(table, TD::IFFLD) == 0) st.tab(table, TD::IFFLD) = IDFLD;
        if (st.fld(IDFLD, FD::KDFLD) != KDFLD)
            describe(-54, "RQFLD", {KDFLD, st.fld(IDFLD, FD::KDFLD), IDFLD}, "KDFLD");
        // The next new field is linked in behind this one. With chain A, B, declaring A again and
        // then C gives A, C, B.
        st.area(kAreaIDFLC) = IDFLD;
        if (st.fld(IDFLD, FD::IDTBF) != table)
            describe(-54, "RQFLD", {table, st.fld(IDFLD, FD::IDTBF), IDFLD}, "IDTBC");
        if (st.fld(IDFLD, FD::LAFLD) != LAFLD)
            describe(-54, "RQFLD", {LAFLD, st.fld(IDFLD, FD::LAFLD), IDFLD}, "LAFLD");
        if (st.fld(IDFLD, FD::LSFLD) != LSFLD)
            describe(-54, "RQFLD", {LSFLD, st.fld(IDFLD, FD::LSFLD), IDFLD}, "LSFLD");
        if (keyed) {
            std::int32_t stored = st.fld(IDFLD, FD::IKTAB);
            // An IKTAB of 0 asks for the index table; the stored id is returned, and that table
            // should bear the field's name.
            if (IKTAB == 0 && !param) {
                IKTAB = stored;
                if (stored >= 1 && stored <= mxtab && !name_equals(tab_word(stored, TD::NMTAB), NMFLD))
                    describe(-54, "RQFLD", {IKTAB, 0, IDFLD}, "NMTAB of IKTAB");
            }
            if (stored != IKTAB) describe(-54, "RQFLD", {IKTAB, stored, IDFLD}, "IKTAB");
            if (st.fld(IDFLD, FD::LBLCK) != LBLCK)
                describe(-54, "RQFLD", {LBLCK, st.fld(IDFLD, FD::LBLCK), IDFLD}, "LBLCK");
        }
        return;
    }

    // A new field: choose its index table first, so that a failure changes nothing.
    if (keyed) {
        if (IKTAB != 0 || param) {
            if (IKTAB < 1 || IKTAB > mxtab) {
                describe(-31, "RQFLD", {IKTAB, mxtab});
                return;
            }
            if (st.tab(IKTAB, TD::ICODE) != 0) {
                // The table is in use: it is not made an index.
                describe(-32, "RQFLD", {IKTAB});
                return;
            }
        } else {
            bool found = false;
            // An index table takes the name of its field, so a table that already has this name
            // blocks the declaration.
            IKTAB = find_table(NMFLD, found);
            if (found) {
                describe(-54, "RQFLD", {IKTAB, 0, IDFLD}, "NMTAB of IKTAB");
                return;
            }
            if (IKTAB == 0) {
                describe(-31, "RQFLD", {mxtab + 1, mxtab});
                return;
            }
        }
    }
    if (st.tab(table, TD::IFFLD) == 0) st.tab(table, TD::IFFLD) = IDFLD;
    st.fld(IDFLD, FD::KDFLD) = KDFLD;
    const std::int32_t tail = st.area(kAreaIDFLC);
    st.fld(IDFLD, FD::IPFLD) = tail;
    // The tail's old successor must be read before the tail is pointed at the new field, or the
    // rest of the chain would be lost.
    std::int32_t next = tail == 0 ? 0 : st.fld(tail, FD::INFLD);
    st.fld(IDFLD, FD::INFLD) = next;
    if (tail != 0) st.fld(tail, FD::INFLD) = IDFLD;
    if (next != 0) st.fld(next, FD::IPFLD) = IDFLD;
    st.area(kAreaIDFLC) = IDFLD;
    st.fld(IDFLD, FD::IDTBF) = table;
    st.fld(IDFLD, FD::LAFLD) = LAFLD;
    st.fld(IDFLD, FD::LSFLD) = LSFLD;
    st.fld(IDFLD, FD::IKTAB) = keyed ? IKTAB : JNONE;
    st.fld(IDFLD, FD::LBLCK) = keyed ? LBLCK : JNONE;
    if (!keyed) IKTAB = JNONE;
    store_name(fld_word(IDFLD, FD::NMFLD), NMFLD.substr(0, std::min<std::size_t>(16, NMFLD.size())), 4);
    store_name(fld_word(IDFLD, FD::TXFLD), DESCR.substr(0, std::min<std::size_t>(72, DESCR.size())), 18);

    // Layout: the field's position and the table's new length.
    std::int64_t o = st.tab(table, TD::ILTAB);
    const std::int64_t a = k.align;
    // Rounds the length up to the field's alignment, and IOFLD counts in units of that alignment.
    // A JDVAR on a length of 28 starts at 32, gets IOFLD 4 and leaves the length at 40.
    std::int64_t mag = (std::abs(o) + a - 1) / a * a;
    o = o < 0 ? -mag : mag;
    st.fld(IDFLD, FD::IOFLD) = static_cast<std::int32_t>(mag / a);
    std::int64_t size = k.variable ? -std::int64_t{k.bytes} : k.bytes;
    // A variable field turns the length negative, and it stays so: adding JDARV to 40 gives -64,
    // and a JDVAR after that gives -72.
    std::int64_t len = (o >= 0 && size >= 0) ? o + size : -(std::abs(o) + std::abs(size));
    st.tab(table, TD::ILTAB) = static_cast<std::int32_t>(std::clamp<std::int64_t>(len, -kMaxDirectoryWords, kMaxDirectoryWords));
    if (k.variable) st.tab(table, TD::IVFLD) += 1;
    if (k.key) {
        st.tab(table, TD::NOKEY) += 1;
        if (st.tab(table, TD::NOKEY) == 1) st.tab(table, TD::IFKEY) = IDFLD;
    }
    if (keyed) {
        // The chosen slot becomes an index table. The kind as ICODE marks it as used, and IFFLD
        // leads back to the field it serves.
        st.tab(IKTAB, TD::INIST) = JNONE;
        st.tab(IKTAB, TD::ICODE) = KDFLD;
        st.tab(IKTAB, TD::ILTAB) = 20;
        st.tab(IKTAB, TD::IFFLD) = IDFLD;
        store_name(tab_word(IKTAB, TD::NMTAB), NMFLD.substr(0, std::min<std::size_t>(16, NMFLD.size())), 4);
        for (std::int32_t j : {RC::IAFST, RC::IALST, RC::IATBL, RC::IATB2}) st.rca(IKTAB, j) = -1;
        // Positive in both cases, as RQICKY requires for sorted access; 3 marks the two-way kinds.
        st.rca(IKTAB, RC::ISKEY) = is_two_way_key(KDFLD) ? 3 : 1;
    }
}

void RQFLDD(std::int32_t& IDFLD, std::string_view NMFLD, std::int32_t KDYN, std::string_view DESCR) {
    // Starting from 0 makes RQFLD look the field up by name and return its id.
    IDFLD = 0;
    std::int32_t iktab = JNONE;
    // The field is stored as a fixed array of 6 integers, 24 bytes, without an index table. What
    // KDYN says goes only into the side table.
    RQFLD(IDFLD, NMFLD, JIARF, iktab, JNONE, 6, JNONE, DESCR);
    // A refused declaration leaves the id at 0, and nothing is recorded then or for ids above 576.
    // A repeated one overwrites the earlier kind.
    if (IDFLD >= 1 && IDFLD <= 576) side_table()[static_cast<std::size_t>(IDFLD - 1)] = KDYN;
}
