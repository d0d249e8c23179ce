// storage/variables/named_variables.cpp
//
// The catalogue table ID and the dynamic arrays kept in table VAR.
#include "storage/variables/named_variables.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/stop/program_stop.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

using namespace storage;
using TD = RqTableDescriptor;
using FD = RqFieldDescriptor;
using DA = DeArrayDescriptor;

namespace {

// Keeps a catalogue of table and field names in table ID, and stores arrays of varying length as
// chains of records in table VAR. A dynamic field of an owning record holds a six-word descriptor
// with the kind, the first and last VAR record and the element count; the VAR records are linked
// through VAR.POINT, with -1 at the end. DEDIDT and DEDYDT define the tables, DEDCID enters the
// names, and DEVFND or DEVREC then create records whose descriptors start out empty. Slices,
// releases and deletes start from that descriptor.
constexpr std::int32_t kReplace = 5;
// The longest numeric block, in elements. Blocks already stored are read by their own length, so
// reading does not depend on this number.
constexpr std::int32_t kBlock = 5000;

void say(std::string_view text, std::int32_t level = 2) { kernel_hooks().message(text, level); }

// Table and field numbers of the layer, resolved once per opening of a directory.
struct Handles {
    std::uint64_t serial = 0;
    bool ok = false;
    std::int32_t id_tbl = 0, var = 0, point = 0, vint = 0, vrea = 0, vdbl = 0, vchr = 0;
};

// Returns the cached numbers while the current directory is still the one they were resolved in.
// After a switch the whole struct is reset and the six names are looked up again; ok is true if
// they were all found.
Handles& handles() {
    static Handles h;
    const std::uint64_t now = current_directory_serial();
    if (h.serial != now) {
        h = {};
        h.serial = now;
        std::int32_t t = 0, f = 0, k = 0, s = 0;
        auto field = [&](std::string_view name, std::int32_t& out) {
            RQFNAM(name, t, f, k, s);
            if (s == 0) out = f;
            return s == 0;
        };
        h.ok = field("ID.TBL", h.id_tbl) && field("VAR.POINT", h.point) && field("VAR.INT", h.vint) &&
               field("VAR.REA", h.vrea) && field("VAR.DBL", h.vdbl) && field("VAR.CHR", h.vchr);
        // t comes from the last lookup, VAR.CHR, and so is the number of table VAR; putting an ID
        // field last in the chain above would break this.
        if (h.ok) h.var = t;
        if (!h.ok) h.serial = 0;  // resolve again on the next call
    }
    return h;
}

struct Descriptor {
    std::array<std::int32_t, 6> w{};
};

Descriptor read_descriptor(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld) {
    Descriptor d;
    std::int32_t nval = 6;
    RQXIA1(JGET, idtab, iarec, idfld, d.w, 6, nval);
    return d;
}

void write_descriptor(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, Descriptor& d) {
    std::int32_t nval = 6;
    RQXIA1(JPUT, idtab, iarec, idfld, d.w, 6, nval);
}

std::int32_t next_var(const Handles& h, std::int32_t rec) {
    std::int32_t next = -1;
    RQXI1(JGET, h.var, rec, h.point, next);
    return next;
}

std::int32_t block_length(const Handles& h, std::int32_t rec, std::int32_t field) {
    std::int32_t la = 0, lu = 0, sa = 0, su = 0;
    RQFLDL(h.var, rec, field, la, lu, sa, su);
    return field == h.vchr ? su : lu;
}

// A new VAR record whose value field has the given length.
std::int32_t new_var(const Handles& h, std::int32_t field, std::int32_t length, std::int32_t& ierr) {
    // Of the four value fields of VAR, the one that is to hold the values gets a length and the
    // others stay at 0, so a record holds values of one kind.
    const std::int32_t ids[4] = {h.vint, h.vrea, h.vdbl, h.vchr};
    std::int32_t sizes[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        if (ids[i] == field) sizes[i] = length;
    std::int32_t rec = -1;
    RQRECV(h.var, 4, sizes, ids, rec, ierr);
    return rec;
}

// The field records of a table in ID, from DEIDFT on, as (field, kind).
std::vector<std::pair<std::int32_t, std::int32_t>> field_records(std::int32_t idtab) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    Handles& h = handles();
    const CatalogueIds ids = catalogue_ids();
    if (!h.ok || ids.table == 0) return out;
    std::int32_t a = -1;
    DEIDFT(idtab, a);
    while (a != JNOADR) {
        std::int32_t tbl[3] = {0, 0, 0}, nval = 3;
        RQXIA1(JGET, ids.table, a, ids.tbl, tbl, 3, nval);
        // A record of another table ends the list, so what is returned is the unbroken run of this
        // table's records. DEDCID enters new fields in the order of their numbers, so fields
        // numbered side by side stand together.
        if (tbl[0] != idtab) break;
        if (tbl[1] >= 0) out.emplace_back(tbl[1], tbl[2]);
        RQADAD(ids.table, JALLNX, a);
    }
    return out;
}

bool is_dynamic(std::int32_t kind) { return kind == JIARD || kind == JRARD || kind == JDARD || kind == JCARD; }

void init_dynamic_fields(std::int32_t idtab, std::int32_t iarec) {
    for (auto [field, kind] : field_records(idtab))
        if (is_dynamic(kind)) DEDYIF(idtab, field, iarec, kind);
}

// Links a new value record at the end of the field's chain of records.
void chain_record(const Handles& h, Descriptor& d, std::int32_t rec) {
    // For the first block, first and last become the same record; a later one is hooked to the old
    // last record before kLast moves on. The descriptor changes in memory alone, so the caller has
    // to write it back and put the closing -1 into the new record.
    if (d.w[DA::kFirst] == -1) {
        d.w[DA::kFirst] = rec;
    } else {
        std::int32_t link = rec;
        RQXI1(JPUT, h.var, d.w[DA::kLast], h.point, link);
    }
    d.w[DA::kLast] = rec;
}

// The checks every slice access starts with: a replace removes the old values and
// appends; the field must be of the kind; a get of an empty field delivers none (n = 0);
// a put on an empty field must start at position 1 and appends. With count_checked, a
// put of no values is refused first. Answers false when the call ends here, with the
// field's descriptor otherwise.
bool begin_slice(std::int32_t& jop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t ipos,
                 std::int32_t& n, std::int32_t kind, std::string_view kind_error, bool count_checked, Descriptor& d) {
    // jop changes for the caller too, whose append branch then does the work. With n = 0 a replace
    // therefore ends as an empty array, since the append stores nothing.
    if (jop == kReplace) {
        DEDYRL(idtab, iarec, idfld);
        jop = JAPP;
    }
    if (count_checked && jop == JPUT && n < 1) {
        say("ERROR: JPUT, N is ZERO");
        return false;
    }
    d = read_descriptor(idtab, iarec, idfld);
    if (d.w[DA::kKind] != kind) {
        say(kind_error);
        return false;
    }
    if (jop == JGET && (d.w[DA::kFirst] == -1 || d.w[DA::kCount] < 1)) {
        n = 0;
        return false;
    }
    if (jop == JPUT && d.w[DA::kFirst] == -1) {
        if (ipos != 1) {
            say("ERROR: JPUT, Creating a new record with wrong IPOS");
            return false;
        }
        jop = JAPP;
    }
    return true;
}

// The numeric slices, for integers (VAR.INT) and reals (VAR.REA).
template <class T>
void numeric_slice(std::int32_t jop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t ipos,
                   std::int32_t& n, std::span<T> values, std::int32_t kind, std::string_view kind_error) {
    // An append makes new blocks; put and get walk the chain from its first block and count
    // positions from 1 as they go. n is an output for a get and is left alone by the other
    // operations.
    Handles& h = handles();
    if (!h.ok) return;
    const std::int32_t vfield = kind == JIARD ? h.vint : h.vrea;
    auto get_block = [&](std::int32_t rec, std::span<T> out, std::int32_t& got) {
        if constexpr (std::is_same_v<T, float>) RQXRA1(JGET, h.var, rec, vfield, out, static_cast<std::int32_t>(out.size()), got);
        else RQXIA1(JGET, h.var, rec, vfield, out, static_cast<std::int32_t>(out.size()), got);
    };
    auto put_block = [&](std::int32_t rec, std::span<T> in, std::int32_t count) {
        std::int32_t nval = count;
        if constexpr (std::is_same_v<T, float>) RQXRA1(JPUT, h.var, rec, vfield, in, count, nval);
        else RQXIA1(JPUT, h.var, rec, vfield, in, count, nval);
    };
    Descriptor d;
    if (!begin_slice(jop, idtab, iarec, idfld, ipos, n, kind, kind_error, false, d)) return;
    const std::int32_t count = d.w[DA::kCount];
    // The buffer of a block that is read or written in part, made when one is.
    std::vector<T> buffer;
    auto block_buffer = [&](std::int32_t len) {
        if (buffer.size() < static_cast<std::size_t>(len))
            buffer.resize(std::max(static_cast<std::size_t>(len), static_cast<std::size_t>(kBlock)));
        return std::span<T>(buffer).first(static_cast<std::size_t>(len));
    };
    if (jop == JAPP) {
        if (n < 1) return;
        const std::int32_t total = std::min<std::int64_t>(n, static_cast<std::int64_t>(values.size()));
        for (std::int32_t done = 0; done < total;) {
            const std::int32_t chunk = std::min(total - done, kBlock);
            std::int32_t ierr = 0;
            const std::int32_t rec = new_var(h, vfield, chunk, ierr);
            if (ierr != 0 || rec == -1) return say("ERROR: from RQRECV");
            // Count, chain and descriptor are updated block by block, so if a later RQRECV fails,
            // the blocks already stored remain part of the array. A new block is made even if the
            // last one is shorter than kBlock.
            d.w[DA::kCount] += chunk;
            chain_record(h, d, rec);
            write_descriptor(idtab, iarec, idfld, d);
            std::int32_t end = -1;
            RQXI1(JPUT, h.var, rec, h.point, end);
            put_block(rec, values.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(chunk)), chunk);
            done += chunk;
        }
        return;
    }
    if (jop == JPUT) {
        // Positions run from 1 to count: with 12010 stored, ipos 12009 and n 3 reach 12011 and are
        // refused before anything is written. The sum is formed in 64 bits so that a large n
        // cannot overflow it.
        if (static_cast<std::int64_t>(count) < std::int64_t{ipos} + n - 1 || ipos < 1)
            return say("ERROR: JPUT, Storing beyond the allocated area");
        // The values are written in place in records of the variable table and the
        // owning record is left as it is: its table is told of the change.
        note_table_change(idtab);
        const std::int32_t total = std::min<std::int64_t>(n, static_cast<std::int64_t>(values.size()));
        std::int32_t rec = d.w[DA::kFirst], start = 1, done = 0;
        while (rec != -1 && done < total) {
            const std::int32_t len = block_length(h, rec, vfield);
            // lo and hi bound the part of the request that falls in this block, as positions in
            // the whole array. A put of 3 values at 4999 covers 4999 to 5000 in the first block;
            // then, with done = 2 and start = 5001, it covers position 5001 alone.
            const std::int32_t lo = std::max(start, ipos + done), hi = std::min(start + len - 1, ipos + total - 1);
            if (lo <= hi) {
                if (lo == start && hi == start + len - 1) {
                    put_block(rec, values.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(len)), len);
                } else {
                    std::int32_t got = 0;
                    // The block is written back in full length, so the values around the new ones
                    // have to be read first or they would be lost.
                    const std::span<T> block = block_buffer(len);
                    get_block(rec, block, got);
                    std::copy_n(values.begin() + done, hi - lo + 1, block.begin() + (lo - start));
                    put_block(rec, block, len);
                }
                done += hi - lo + 1;
            }
            start += len;
            rec = next_var(h, rec);
        }
        if (done < total) say("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG");
        return;
    }
    if (jop != JGET) return;
    std::int32_t from = ipos, want = n;
    // Position 0 means the whole array, whatever n says. n = 0 means from ipos to the end, so ipos
    // 11 in an array of 20 gives 10 values.
    if (ipos == 0) {
        from = 1;
        want = count;
    } else if (n == 0) {
        want = count - ipos + 1;
    }
    // The target is capped by the count and by the caller's span, not by where the read starts:
    // with 12010 stored, ipos 3 and n 12010 leave 12008 values to copy, and the call ends in the
    // message below with n unchanged.
    const std::int32_t target = static_cast<std::int32_t>(std::min<std::int64_t>(
        {std::int64_t{want}, std::int64_t{count}, static_cast<std::int64_t>(values.size())}));
    std::int32_t rec = d.w[DA::kFirst], start = 1, done = 0;
    while (rec != -1 && done < target) {
        const std::int32_t len = block_length(h, rec, vfield);
        const std::int32_t lo = std::max(start, from + done), hi = std::min(start + len - 1, from + target - 1);
        if (lo <= hi) {
            std::int32_t got = 0;
            if (lo == start && hi == start + len - 1) {
                get_block(rec, values.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(len)), got);
            } else {
                const std::span<T> block = block_buffer(len);
                get_block(rec, block, got);
                std::copy_n(block.begin() + (lo - start), hi - lo + 1, values.begin() + done);
            }
            done += hi - lo + 1;
        }
        start += len;
        rec = next_var(h, rec);
    }
    if (done < target) return say("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG");
    n = done;
}

}  // namespace

// ID takes one record for each name: ID.KEY is the search key of 16 characters, ID.TBL holds three
// integers for table, field and kind. f goes back to 0 before the second RQFLD because the first
// returned the number of ID.KEY in it.
void DEDIDT(std::int32_t& ISTAT) {
    std::int32_t t = 0, f = 0, iktab = 0, none = JNONE;
    RQTAB(t, "ID", JINIT, "Identification table of tables and fields");
    RQFLD(f, "ID.KEY", JCKEY, iktab, 100, JNONE, 16, "Name of a table or field (JCKEY)");
    f = 0;
    RQFLD(f, "ID.TBL", JIARF, none, JNONE, 3, JNONE, "Table, field and dynamic kind");
    ISTAT = 0;
}

void DEDYDT(std::int32_t& ISTAT) {
    auto& st = rq_common();
    if (st.area(kAreaMXFLD) > 576) {
        say(" ERROR from dedydf, to many fields");
        platform::stop_program(1, "too many fields for the dynamic-kind table");
    }
    auto side = dynamic_kinds();
    // Every field starts as not dynamic. A call made after dynamic fields were defined would wipe
    // their kinds, so this has to run before them.
    std::fill(side.begin(), side.end(), -1);
    std::int32_t t = 0, f = 0, none = JNONE;
    RQTAB(t, "VAR", JINIT, "Blocks of dynamic arrays");
    const std::pair<const char*, std::int32_t> fields[] = {
        {"VAR.POINT", JAVAR}, {"VAR.INT", JIARV}, {"VAR.REA", JRARV}, {"VAR.DBL", JDARV}, {"VAR.CHR", JCVAV}};
    for (auto [name, kind] : fields) {
        f = 0;
        none = JNONE;
        RQFLD(f, name, kind, none, JNONE, JNONE, JNONE, name);
    }
    ISTAT = 0;
}

namespace {

// The lookup cache of DEIDFT: for table numbers 1..256 the first field record of the
// table in ID, built for the directory whose serial it holds (0: to be built).
struct FieldRecordCache {
    std::uint64_t serial = 0;
    std::array<std::int32_t, 256> first{};
    // The largest table number up to 256 that has a field record; the search for tables beyond 256
    // starts at that table's first one.
    std::int32_t highest = 0;
};

FieldRecordCache& field_record_cache() {
    static FieldRecordCache cache;
    return cache;
}

}  // namespace

// Enters the tables first and the fields after them, and skips names already present, so it can
// run again after a table is added. ISTAT is -1 if table ID does not exist or an entry could not
// be made; entries made before that stay.
void DEDCID(std::int32_t& ISTAT) {
    auto& st = rq_common();
    ISTAT = 0;
    const CatalogueIds ids = catalogue_ids();
    if (ids.table == 0) {
        ISTAT = -1;
        return;
    }
    auto enter = [&](std::string_view name, std::array<std::int32_t, 3> tbl) {
        std::int32_t pos = 0, rec = -1;
        if (st.rca(ids.table, RqRecordControl::NOREC) > 0) RQFNDC(ids.table, ids.key, name, pos, rec);
        if (rec != -1) return true;
        std::int32_t ierr = 0;
        RQRECN(ids.table, rec, ierr);
        if (ierr != 0 || rec == -1) return false;
        std::string key(name);
        key.resize(16, ' ');
        std::int32_t nchar = 16, nval = 3;
        RQXC1(JPUT, ids.table, rec, ids.key, key, nchar);
        RQXIA1(JPUT, ids.table, rec, ids.tbl, tbl, 3, nval);
        // A table or field registered after DEIDFT built its cache (a table defined
        // later in the directory) would stay unknown to it, and the dynamic fields of
        // its records uninitialised: the cache is built again on its next use.
        field_record_cache().serial = 0;
        return true;
    };
    const std::int32_t mxtab = st.area(kAreaMXTAB), mxfld = st.area(kAreaMXFLD);
    for (std::int32_t i = 1; i <= mxtab; ++i) {
        if (st.tab(i, TD::ICODE) != JAPPL) continue;
        std::string name = unpack_text(std::span<const std::int32_t>(st.iw).subspan(
                                           static_cast<std::size_t>(st.cw(kOFTAB) + 29 * i + TD::NMTAB - 1), 4), 16);
        // Field -1 and kind 0 mark the entry of a table; readers of ID.TBL test the field number
        // to tell it from a field.
        if (!enter(name, {i, -1, 0})) {
            ISTAT = -1;
            return;
        }
    }
    auto side = dynamic_kinds();
    for (std::int32_t j = 1; j <= mxfld; ++j) {
        if (st.fld(j, FD::KDFLD) == 0) continue;
        std::string name = unpack_text(std::span<const std::int32_t>(st.iw).subspan(
                                           static_cast<std::size_t>(st.cw(kOFFLD) + 31 * j + FD::NMFLD - 1), 4), 16);
        std::int32_t kind = j <= 576 ? side[static_cast<std::size_t>(j - 1)] : -1;
        if (!enter(name, {st.fld(j, FD::IDTBF), j, kind})) {
            ISTAT = -1;
            return;
        }
    }
}

// Finds the first field record of a table in ID. One pass over ID fills the answers for tables 1
// to 256, and it is repeated when the current directory changes or DEDCID has set the serial to 0.
// Larger numbers are searched record by record, from the first field record of the highest cached
// table. IAREC is -1 if nothing is found.
void DEIDFT(std::int32_t IDTAB, std::int32_t& IAREC) {
    auto& [serial, first, highest] = field_record_cache();
    const CatalogueIds ids = catalogue_ids();
    IAREC = -1;
    if (ids.table == 0) return;
    const std::uint64_t now = current_directory_serial();
    if (serial != now) {
        first.fill(-1);
        highest = 0;
        std::int32_t a = JNOADR;
        for (;;) {
            RQADAD(ids.table, JALLNX, a);
            if (a == JNOADR) break;
            std::int32_t tbl[3] = {0, 0, 0}, nval = 3;
            RQXIA1(JGET, ids.table, a, ids.tbl, tbl, 3, nval);
            if (tbl[1] >= 0 && tbl[0] >= 1 && tbl[0] <= 256 && first[static_cast<std::size_t>(tbl[0] - 1)] == -1) {
                first[static_cast<std::size_t>(tbl[0] - 1)] = a;
                highest = std::max(highest, tbl[0]);
            }
        }
        serial = now;
    }
    if (IDTAB < 1) return;
    if (IDTAB <= 256) {
        IAREC = first[static_cast<std::size_t>(IDTAB - 1)];
        return;
    }
    std::int32_t a = highest > 0 ? first[static_cast<std::size_t>(highest - 1)] : JNOADR;
    while (a != JNOADR) {
        std::int32_t tbl[3] = {0, 0, 0}, nval = 3;
        RQXIA1(JGET, ids.table, a, ids.tbl, tbl, 3, nval);
        if (tbl[0] == IDTAB && tbl[1] >= 0) {
            IAREC = a;
            return;
        }
        RQADAD(ids.table, JALLNX, a);
    }
}

// The empty descriptors have to be in place before the first slice call, which checks the kind
// stored there. If RQRECN fails, no descriptor is written.
void DEVFND(std::int32_t IDTAB, std::int32_t& IAREC, std::int32_t& ISTAT) {
    RQRECN(IDTAB, IAREC, ISTAT);
    if (ISTAT == 0) init_dynamic_fields(IDTAB, IAREC);
}

void DEVREC(std::int32_t IDTAB, std::int32_t NVFLD, std::span<const std::int32_t> ASZFLD,
            std::span<const std::int32_t> AIDFLD, std::int32_t& IAREC, std::int32_t& ISTAT) {
    RQRECV(IDTAB, NVFLD, ASZFLD, AIDFLD, IAREC, ISTAT);
    if (ISTAT == 0) init_dynamic_fields(IDTAB, IAREC);
}

void DEDYIF(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t IAREC, std::int32_t KIND) {
    Handles& h = handles();
    Descriptor d;
    std::int32_t value = 0;
    switch (KIND) {
        case JIARD: value = h.vint; break;
        case JRARD: value = h.vrea; break;
        case JDARD: value = h.vdbl; break;
        case JCARD: value = h.vchr; break;
        default: say("DEDYIF only implements JIARD,JRARD,JDARD,JCARD", 3); break;
    }
    // An empty array has -1 for first and last record and a count of 0. The kind is what later
    // slice calls compare with, and the numbers of VAR and its value field say where the values
    // go.
    d.w = {KIND, -1, h.var, value, 0, -1};
    write_descriptor(IDTAB, IAREC, IDFLD, d);
}

void DEDYRL(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD) {
    Handles& h = handles();
    if (!h.ok) return;
    Descriptor d = read_descriptor(IDTAB, IAREC, IDFLD);
    std::int32_t rec = d.w[DA::kFirst];
    // A chain cannot hold more records than VAR has, so this count ends the loop even if the links
    // run in a circle.
    std::int32_t guard = rq_common().rca(h.var, RqRecordControl::NOREC);
    while (rec != -1 && guard-- > 0) {
        // The link is read before the record that holds it is deleted.
        std::int32_t next = next_var(h, rec);
        RQRECD(h.var, rec);
        rec = next;
    }
    d.w[DA::kFirst] = -1;
    d.w[DA::kCount] = 0;
    d.w[DA::kLast] = -1;
    write_descriptor(IDTAB, IAREC, IDFLD, d);
}

void DEDELV(std::int32_t IDTAB, std::int32_t IAREC) {
    // The arrays go first because the descriptors that lead to them are part of the record.
    for (auto [field, kind] : field_records(IDTAB))
        if (is_dynamic(kind)) DEDYRL(IDTAB, IAREC, field);
    RQRECD(IDTAB, IAREC);
}

void storage::delete_variable_records(std::int32_t IDTAB, std::span<const std::int32_t> records) {
    // The field list is looked up once for all the records, and the owners are deleted in one call
    // after their chains have been released.
    const auto fields = field_records(IDTAB);
    for (const std::int32_t r : records)
        for (auto [field, kind] : fields)
            if (is_dynamic(kind)) DEDYRL(IDTAB, r, field);
    storage::delete_records(IDTAB, records);
}

// Reads the texts in chain order, each at its stored length, so the caller need not choose an
// entry width as with DEDYAC. A field of another kind, or a layer whose tables are not found,
// gives an empty list.
std::vector<std::string> storage::text_entries(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD) {
    std::vector<std::string> out;
    const Handles& h = handles();
    if (!h.ok) return out;
    const Descriptor d = read_descriptor(IDTAB, IAREC, IDFLD);
    if (d.w[DA::kKind] != JCARD) return out;
    std::int32_t rec = d.w[DA::kFirst];
    for (std::int32_t i = 0; i < d.w[DA::kCount] && rec != -1; ++i) {
        std::string entry(static_cast<std::size_t>(std::max(block_length(h, rec, h.vchr), 0)), ' ');
        std::int32_t nchar = 0;
        RQXC1(JGET, h.var, rec, h.vchr, entry, nchar);
        out.push_back(std::move(entry));
        rec = next_var(h, rec);
    }
    return out;
}

// RQFLDL sets the four lengths first; for a dynamic field the two array lengths are then replaced
// by the element count, or by 0 and -1 when it is empty. If the layer's tables are not found, the
// outputs are left untouched.
void DEVLKP(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t& LAALC, std::int32_t& LAUSE,
            std::int32_t& LSALC, std::int32_t& LSUSE) {
    if (!handles().ok) return;
    RQFLDL(IDTAB, IAREC, IDFLD, LAALC, LAUSE, LSALC, LSUSE);
    for (auto [field, kind] : field_records(IDTAB)) {
        if (field != IDFLD || !is_dynamic(kind)) continue;
        Descriptor d = read_descriptor(IDTAB, IAREC, IDFLD);
        if (d.w[DA::kFirst] == -1) {
            LAALC = 0;
            LAUSE = -1;
        } else {
            LAALC = LAUSE = d.w[DA::kCount];
        }
    }
}

void DEDYAR(std::int32_t JOP, std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t IPOS,
            std::int32_t& N, std::span<float> RARRAY) {
    numeric_slice<float>(JOP, IDTAB, IAREC, IDFLD, IPOS, N, RARRAY, JRARD, "ERROR: DEDYAR can only access REAL fields");
}

void DEDYIA(std::int32_t JOP, std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t IPOS,
            std::int32_t& N, std::span<std::int32_t> IARRAY) {
    numeric_slice<std::int32_t>(JOP, IDTAB, IAREC, IDFLD, IPOS, N, IARRAY, JIARD,
                                "ERROR: DEDYIA can only access integer fields");
}

void DEDYAC(std::int32_t JOP, std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t IPOS,
            std::int32_t& N, TextArray CARRAY) {
    Handles& h = handles();
    if (!h.ok) return;
    const std::int32_t l = std::max(CARRAY.entry_length, 1);
    const auto entries = static_cast<std::int32_t>(CARRAY.text.size() / static_cast<std::size_t>(l));
    auto entry = [&](std::int32_t i) {
        return CARRAY.text.subspan(static_cast<std::size_t>(i) * static_cast<std::size_t>(l), static_cast<std::size_t>(l));
    };
    Descriptor d;
    if (!begin_slice(JOP, IDTAB, IAREC, IDFLD, IPOS, N, JCARD, "ERROR: DEDYAC can only access Character fields",
                     true, d))
        return;
    const std::int32_t count = d.w[DA::kCount];
    if (JOP == JAPP) {
        if (N < 1) return;
        // Unlike numbers, each text takes a VAR record of its own, l characters long: 16
        // characters with l = 8 make two records.
        for (std::int32_t i = 0; i < std::min(N, entries); ++i) {
            std::int32_t ierr = 0;
            std::int32_t rec = new_var(h, h.vchr, l, ierr);
            if (ierr != 0 || rec == -1) return say("ERROR: from RQRECV");
            d.w[DA::kCount] += 1;
            chain_record(h, d, rec);
            std::int32_t nchar = l;
            RQXC1(JPUT, h.var, rec, h.vchr, entry(i), nchar);
        }
        // chain_record has linked each text to the one before, so it remains to store the
        // descriptor once and to close the chain at the last record.
        write_descriptor(IDTAB, IAREC, IDFLD, d);
        std::int32_t end = -1;
        RQXI1(JPUT, h.var, d.w[DA::kLast], h.point, end);
        return;
    }
    if (JOP != JPUT && JOP != JGET) return;
    std::int32_t from = IPOS, n = N;
    if (JOP == JGET) {
        if (IPOS == 0) {
            from = 1;
            n = count;
        } else if (N == 0 || std::int64_t{IPOS} + N - 1 > count) {
            // A get past the end is cut to what is there: position 2 and N = 5 with 2 stored give
            // 1. A put gets no such cut and is refused.
            n = count - IPOS + 1;
        }
    } else if (static_cast<std::int64_t>(count) < std::int64_t{IPOS} + N - 1) {
        return say("ERROR: JPUT, Storing beyond the allocated area");
    } else {
        note_table_change(IDTAB);  // the texts are written in place, as in numeric_slice
    }
    std::int32_t rec = d.w[DA::kFirst];
    for (std::int32_t i = 1; i < from && rec != -1; ++i) rec = next_var(h, rec);
    for (std::int32_t i = 0; i < n; ++i) {
        if (rec == -1) return say("ERROR: REQUESTED LENGTH OF DATA IS TO BIG");
        if (i >= entries) break;
        const std::int32_t stored = block_length(h, rec, h.vchr);
        if (JOP == JPUT) {
            if (stored < l) return say("ERROR: JPUT, An entry in the array has wrong length");
            std::int32_t nchar = stored;
            RQXC1(JPUT, h.var, rec, h.vchr, entry(i), nchar);
        } else {
            if (stored > l) return say("ERROR: JGET, An entry in the array is too short");
            std::int32_t nchar = 0;
            // The stored characters alone are overwritten; with 8 stored and entries of 12, the
            // last four keep what the caller had there.
            RQXC1(JGET, h.var, rec, h.vchr, entry(i).first(static_cast<std::size_t>(std::max(stored, 0))), nchar);
        }
        rec = next_var(h, rec);
    }
    if (JOP == JGET) N = n;
}
