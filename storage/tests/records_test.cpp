// storage/tests/records_test.cpp
//
// Schema declaration, records and record space, key indexes and field access.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/system.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/fault_injection.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/record_space.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/tests/kernel_fixture.hpp"

using namespace storage;
using storage_test::KernelTest;
using TD = RqTableDescriptor;
using FD = RqFieldDescriptor;
using RC = RqRecordControl;
using Bytes = std::vector<std::uint8_t>;

namespace {

class Schema : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        init(frames_, 4, level_);
        create_database(21, "s.MOD", 4096 * 256, 16, 48);
    }
    std::int32_t table(const std::string& name, std::int32_t inist = JINIT) {
        std::int32_t id = 0;
        RQTAB(id, name, inist, name + " table");
        return id;
    }
    std::int32_t field(const std::string& name, std::int32_t kind, std::int32_t la = JNONE, std::int32_t ls = JNONE,
                       std::int32_t lblck = JNONE) {
        std::int32_t id = 0, iktab = lblck == JNONE ? JNONE : 0;
        RQFLD(id, name, kind, iktab, lblck, la, ls, name + " field");
        return id;
    }
    std::int32_t record(std::int32_t t) {
        std::int32_t a = 0, ierr = 0;
        RQRECN(t, a, ierr);
        EXPECT_EQ(ierr, 0);
        return a;
    }
    std::int32_t level_ = 3;
    std::int32_t frames_ = 64;   // frames of the work area
};

}  // namespace

TEST_F(Schema, LayoutOfFieldsAndTableLengths) {
    auto& st = rq_common();
    std::int32_t t = table("MEM");
    std::int32_t a = field("MEM.TYP", JIVAR);
    EXPECT_EQ(st.tab(t, TD::ILTAB), 24);
    std::int32_t b = field("MEM.D", JDVAR);
    EXPECT_EQ(st.tab(t, TD::ILTAB), 32);
    EXPECT_EQ(st.fld(a, FD::IOFLD), 5);
    EXPECT_EQ(st.fld(b, FD::IOFLD), 3);
    std::int32_t k8 = field("MEM.NAM", JCKEY, JNONE, 8, 1000);
    EXPECT_EQ(st.tab(t, TD::ILTAB), 40);
    std::int32_t k9 = field("MEM.NM9", JCKEY, JNONE, 9, 100);
    EXPECT_EQ(st.tab(t, TD::ILTAB), 52);
    EXPECT_EQ(st.tab(t, TD::NOKEY), 2);
    EXPECT_EQ(st.tab(t, TD::IFKEY), k8);
    std::int32_t x = st.fld(k8, FD::IKTAB);
    EXPECT_EQ(st.tab(x, TD::ICODE), JCKEY);
    EXPECT_EQ(st.tab(x, TD::INIST), JNONE);
    EXPECT_EQ(st.rca(x, RC::ISKEY), 1);
    EXPECT_NE(st.fld(k9, FD::IKTAB), x);
    // A variable field turns the length negative; later fields follow it.
    std::int32_t v = field("MEM.ARR", JIARV);
    EXPECT_EQ(st.tab(t, TD::ILTAB), -64);
    EXPECT_EQ(st.tab(t, TD::IVFLD), 1);
    std::int32_t after = field("MEM.AFT", JIVAR);
    EXPECT_EQ(st.fld(after, FD::IOFLD), 16);
    EXPECT_EQ(st.tab(t, TD::ILTAB), -68);
    EXPECT_EQ(st.fld(v, FD::IPFLD), k9);
    EXPECT_EQ(st.fld(k9, FD::INFLD), v);
}

TEST_F(Schema, RedeclarationKeepsTheTableAndReportsMismatches) {
    auto& st = rq_common();
    std::int32_t t = table("SUP");
    std::int32_t f = field("SUP.NAM", JCVAF, JNONE, 8);
    std::int32_t t2 = 0;
    RQTAB(t2, "SUP", JINIT, "new title");
    EXPECT_EQ(t2, t);
    EXPECT_EQ(st.tab(t, TD::ILTAB), 28);
    EXPECT_EQ(unpack_text(std::span<const std::int32_t>(st.iw).subspan(static_cast<std::size_t>(st.cw(kOFTAB) + 29 * t + 11 - 1), 18), 9), "new title");
    std::int32_t f2 = 0, none = JNONE;
    RQFLD(f2, "SUP.NAM", JCVAF, none, JNONE, JNONE, 12, "x");
    EXPECT_EQ(f2, f);
    EXPECT_TRUE(said("Illegal value of LSFLD"));
    EXPECT_TRUE(said("New value       12 =/        8 Old value"));
    EXPECT_EQ(st.slot(kNEDIR, 1), 1);
}

TEST_F(Schema, StructuralArgumentsAreRefusedAtEveryLevel) {
    auto& st = rq_common();
    table("KEY");
    std::int32_t f = 0, iktab = 0;
    RQFLD(f, "KEY.K", JIKEY, iktab, 1, JNONE, JNONE, "block size 1");
    EXPECT_TRUE(said("Illegal value of LBLCK =        1 < 2"));
    EXPECT_EQ(st.tab(1, TD::NOKEY), 0);  // not declared
    f = 0;
    RQFLD(f, "KEY.C", JCKEY, iktab = 0, 10, JNONE, 81, "too long");
    EXPECT_TRUE(said("LSFLD =       81 is out of range 1 to       80"));
    EXPECT_EQ(st.slot(kNEDIR, 1), 2);
    std::int32_t ierr = 0;
    RQDIRU(21, 1, 0, " ", ierr);
    EXPECT_EQ(ierr, -60);
}

TEST_F(Schema, RecordsWalkInCreationOrderAndDeletionRelinks) {
    std::int32_t t = table("R");
    field("R.V", JIVAR);
    std::int32_t none = JNOADR;
    RQADAD(t, JALLNX, none);
    EXPECT_EQ(none, JNOADR);
    std::int32_t a = record(t), b = record(t), c = record(t);
    auto walk = [&](std::int32_t dir) {
        std::vector<std::int32_t> v;
        std::int32_t r = JNOADR;
        for (;;) {
            RQADAD(t, dir, r);
            if (r == JNOADR) break;
            v.push_back(r);
        }
        return v;
    };
    EXPECT_EQ(walk(JALLNX), (std::vector<std::int32_t>{a, b, c}));
    EXPECT_EQ(walk(JALLPV), (std::vector<std::int32_t>{c, b, a}));
    RQRECD(t, b);
    EXPECT_EQ(walk(JALLNX), (std::vector<std::int32_t>{a, c}));
    EXPECT_EQ(walk(JALLPV), (std::vector<std::int32_t>{c, a}));
    RQRECD(t, a);
    std::int32_t n = 0;
    RQNREC(t, n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(rq_common().rca(t, RC::IAFST), c);
    EXPECT_EQ(rq_common().rca(t, RC::IALST), c);
    // One INTEGER field: L = 24, 7 words asked, 8 given, tail in word 8.
    std::int32_t e = word_of(c);
    EXPECT_EQ(rq_common().w(e + 4), 8);
    EXPECT_EQ(rq_common().w(e + 7), c);
}

TEST_F(Schema, ReusedSpaceRaisesTheGuardAndStaleAddressesAreCaught) {
    std::int32_t t = table("G");
    field("G.V", JIVAR);
    std::int32_t a = record(t);
    RQRECD(t, a);
    expect_stop([&] { std::int32_t ierr; RQICAD(t, a, ierr); });
    EXPECT_TRUE(said("Attempt to access deleted RECORD"));
    init(64);
    lines_.clear();
    create_database(22, "g.MOD", 4096 * 64, 4, 8);
    t = table("G");
    field("G.V", JIVAR);
    a = record(t);
    std::vector<std::int32_t> guards;
    std::int32_t cur = a;
    for (int i = 0; i < 7; ++i) {
        RQRECD(t, cur);
        std::int32_t next = record(t);
        EXPECT_EQ(address_offset(next), address_offset(a));
        guards.push_back(next % 8);
        cur = next;
    }
    EXPECT_EQ(guards, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 1}));
    EXPECT_FALSE(RQVADR(a + 1, t));
    EXPECT_TRUE(RQVADR(cur, t));
    expect_stop([&] { std::int32_t ierr; RQICAD(t, a + 1, ierr); });
    EXPECT_TRUE(said("No RECORD with this address"));
}

TEST_F(Schema, AllocationSizesSplittingAndMerging) {
    auto& st = rq_common();
    table("A");
    std::int32_t nw = 7, e = 0, a = 0, ierr = 0;
    auto head = [&] {  // what the record routines write into a new block
        st.w(e) = a;
        st.w(e + 3) = 1;
        st.w(e + 4) = nw;
        st.w(e + nw - 1) = a;
    };
    RQIDAL(1, nw, e, a, ierr);
    EXPECT_EQ(nw, 8);
    head();
    nw = 5000;
    RQIDAL(1, nw, e, a, ierr);
    EXPECT_EQ(nw, 8192);
    head();
    EXPECT_EQ(address_offset(a) % 4096, 0);
    // The rest of the first page became a released block.
    EXPECT_EQ(st.area(kAreaNDDIR), 1);
    // Three adjacent blocks released in any order merge into one.
    std::vector<std::pair<std::int32_t, std::int32_t>> blocks;
    for (int i = 0; i < 4; ++i) {
        nw = 20;
        RQIDAL(1, nw, e, a, ierr);
        head();
        blocks.emplace_back(a, nw);
    }
    const std::int32_t before = st.area(kAreaNDDIR);
    for (int i : {1, 0, 2}) RQIDLB(word_of(blocks[i].first), blocks[i].first);
    EXPECT_EQ(st.area(kAreaNDDIR), before + 1);
    // Split blocks are cut from the end of the free block: the lowest address of the
    // three heads the merged block.
    std::int32_t low = std::min({blocks[0].first, blocks[1].first, blocks[2].first});
    std::int32_t merged = word_of(low);
    EXPECT_EQ(st.w(merged + 4), 60);
    EXPECT_EQ(st.w(merged), -low);
    EXPECT_EQ(st.w(merged + 59), -low);
    // The fourth merges with both neighbours: the rest of the page is one block again.
    RQIDLB(word_of(blocks[3].first), blocks[3].first);
    EXPECT_EQ(st.area(kAreaNDDIR), before - 1 + 1);
    EXPECT_EQ(st.area(kAreaMXDEL), 4096 - 8);
}

TEST_F(Schema, KeyTreeGrowsLevelsAndLocatesEntries) {
    auto& st = rq_common();
    std::int32_t t = table("K");
    std::int32_t k = field("K.ID", JIKEY, JNONE, JNONE, 4);
    std::int32_t x = st.fld(k, FD::IKTAB);
    std::vector<std::int32_t> recs;
    for (int i = 1; i <= 23; ++i) {
        recs.push_back(record(t));
        std::int32_t v = 0;
        RQXI1(JGET, t, recs.back(), k, v);
        EXPECT_EQ(v, i);  // placeholder: one more than the last key
        if (i == 4) {
            EXPECT_EQ(st.rca(x, RC::NLEVL), 1);
        }
        if (i == 5) {
            EXPECT_EQ(st.rca(x, RC::NLEVL), 2);
        }
        if (i == 17) {
            EXPECT_EQ(st.rca(x, RC::NLEVL), 3);
        }
    }
    std::int32_t nf, nl, base, leaf;
    RQIKYL(k, JFORWD, 23, nf, nl, base, leaf);
    EXPECT_EQ(nf, 21);
    EXPECT_EQ(nl, 24);
    EXPECT_EQ(st.w(base + 23), recs[22]);
    for (int i = 1; i <= 23; ++i) {
        std::int32_t r = 0;
        RQADIX(t, k, JNONE, i, r);
        EXPECT_EQ(r, recs[static_cast<std::size_t>(i - 1)]);
    }
    // Deleting everything empties the index.
    for (auto it = recs.rbegin(); it != recs.rend(); ++it) RQRECD(t, *it);
    EXPECT_EQ(st.rca(x, RC::NLEVL), 0);
    EXPECT_EQ(st.rca(x, RC::IATBL), -1);
    EXPECT_EQ(st.rca(x, RC::NOREC), 0);
}

// Records deleted from a table whose key sorting is off (a state the file keeps from
// the run that switched it off): each goes from the index, the others keep their
// order, and sorting switched on again orders what is left. Deleting used to stop
// the run as a misuse of the kernel.
TEST_F(Schema, DeletionsFromATableWhoseKeySortingIsOff) {
    std::int32_t t = table("U");
    std::int32_t k = field("U.K", JIKEY, JNONE, JNONE, 3);
    RQSORT(t, k, JNONE, JSTOFF);
    std::vector<std::int32_t> recs;
    for (std::int32_t v : {50, 10, 40, 20, 30, 60, 5}) {
        recs.push_back(record(t));
        RQXI1(JPUT, t, recs.back(), k, v);
    }
    // The first, a middle and the last one made.
    for (std::size_t i : {0u, 3u, 6u}) RQRECD(t, recs[i]);
    const std::vector<std::int32_t> kept = {recs[1], recs[2], recs[4], recs[5]};
    auto order = [&] {
        std::vector<std::int32_t> out;
        for (std::int32_t i = 1; i <= rq_common().rca(t, RC::NOREC); ++i) out.push_back(storage::index_entry(k, JFORWD, i));
        return out;
    };
    EXPECT_EQ(order(), kept);
    RQSORT(t, k, JNONE, JSTON);
    EXPECT_EQ(order(), (std::vector<std::int32_t>{recs[1], recs[4], recs[2], recs[5]}));  // 10 30 40 60
    RQRECD(t, recs[4]);
    EXPECT_EQ(order(), (std::vector<std::int32_t>{recs[1], recs[2], recs[5]}));
}

// Many records deleted at once leave the table as deleting them one by one leaves it:
// the records in creation order, every key tree in key order (equal keys in their
// order, both trees of a two-way key), the trees' levels, and the tables take new
// records alike after. Cases: the first, the last, a run, every third, all but one,
// all, with trees of several levels (blocks of three entries).
struct BulkDeletionCase {
    const char* name;
    std::vector<int> doomed;   // ordinals (0..39) of the records made
};

class RecordsDeletedAtOnce : public Schema, public ::testing::WithParamInterface<BulkDeletionCase> {
protected:
    struct Table {
        std::int32_t t = 0, id = 0, same = 0, distinct = 0, pair = 0;
        std::vector<std::int32_t> recs;
    };
    void fill(Table& a, std::int32_t id, std::int32_t same, std::int32_t distinct, std::int32_t p1, std::int32_t p2) {
        a.recs.push_back(record(a.t));
        std::int32_t nv = 2;
        std::int32_t pair[2] = {p1, p2};
        RQXI1(JPUT, a.t, a.recs.back(), a.id, id);
        RQXI1(JPUT, a.t, a.recs.back(), a.same, same);
        RQXI1(JPUT, a.t, a.recs.back(), a.distinct, distinct);
        RQXIA1(JPUT, a.t, a.recs.back(), a.pair, pair, 2, nv);
    }
    Table make(const std::string& name) {
        Table a;
        a.t = table(name);
        a.id = field(name + ".ID", JIVAR);
        a.same = field(name + ".S", JIKEY, JNONE, JNONE, 3);
        a.distinct = field(name + ".D", JIKEY, JNONE, JNONE, 3);
        a.pair = field(name + ".P", JIAK2, 2, JNONE, 3);
        for (std::int32_t i = 0; i < count_; ++i) fill(a, i, 0, (i * 17) % count_, i % 5, (i * 7) % 11);
        return a;
    }
    // What a table holds, by the ordinals of its records: the creation-order walk, then
    // each tree's levels and its entries.
    std::vector<std::vector<std::int32_t>> contents(const Table& a) {
        auto& st = rq_common();
        auto ordinal = [&](std::int32_t rec) {
            std::int32_t v = -1;
            RQXI1(JGET, a.t, rec, a.id, v);
            return v;
        };
        std::vector<std::vector<std::int32_t>> out(1);
        for (std::int32_t r = JNOADR;;) {
            RQADAD(a.t, JALLNX, r);
            if (r <= 0) break;
            out[0].push_back(ordinal(r));
        }
        const std::int32_t nrec = st.rca(a.t, RC::NOREC);
        for (auto [f, dir] : {std::pair{a.same, JFORWD}, std::pair{a.distinct, JFORWD}, std::pair{a.pair, JFORWD},
                              std::pair{a.pair, JREVER}}) {
            std::vector<std::int32_t> order = {st.rca(st.fld(f, FD::IKTAB), RC::NLEVL)};
            for (std::int32_t i = 1; i <= nrec; ++i) order.push_back(ordinal(index_entry(f, dir, i)));
            out.push_back(order);
        }
        return out;
    }
    std::int32_t count_ = 40;   // records made in each table
};

TEST_P(RecordsDeletedAtOnce, LeaveWhatDeletingThemOneByOneLeaves) {
    const BulkDeletionCase& c = GetParam();
    Table one = make("ONE"), many = make("MANY");
    std::vector<std::int32_t> doomed;
    for (const int i : c.doomed) {
        RQRECD(one.t, one.recs[static_cast<std::size_t>(i)]);
        doomed.push_back(many.recs[static_cast<std::size_t>(i)]);
    }
    storage::delete_records(many.t, doomed);
    EXPECT_EQ(rq_common().rca(many.t, RC::NOREC), count_ - static_cast<std::int32_t>(c.doomed.size()));
    EXPECT_EQ(contents(many), contents(one));
    for (Table* a : {&one, &many})
        for (std::int32_t i = 0; i < 5; ++i) fill(*a, 100 + i, 0, 7 * i, i, 3);
    EXPECT_EQ(contents(many), contents(one));
}

// The same with tables far larger than the work area (eight frames), so that the
// records' pages leave it between the passes over the trees and come back.
class RecordsDeletedAtOnceInASmallWorkArea : public RecordsDeletedAtOnce {
protected:
    void SetUp() override {
        frames_ = 8;
        RecordsDeletedAtOnce::SetUp();
    }
};

TEST_F(RecordsDeletedAtOnceInASmallWorkArea, LeaveWhatDeletingThemOneByOneLeaves) {
    count_ = 1500;
    Table one = make("ONE"), many = make("MANY");
    std::vector<std::int32_t> doomed;
    for (std::int32_t i = 0; i < count_; i += 2) {
        RQRECD(one.t, one.recs[static_cast<std::size_t>(i)]);
        doomed.push_back(many.recs[static_cast<std::size_t>(i)]);
    }
    storage::delete_records(many.t, doomed);
    EXPECT_EQ(rq_common().rca(many.t, RC::NOREC), count_ / 2);
    EXPECT_EQ(contents(many), contents(one));
}

std::vector<BulkDeletionCase> bulk_deletion_cases() {
    std::vector<BulkDeletionCase> cases = {{"first", {0}}, {"last", {39}}, {"run", {}}, {"every_third", {}},
                                           {"all_but_one", {}}, {"all", {}}};
    for (int i = 10; i < 25; ++i) cases[2].doomed.push_back(i);
    for (int i = 0; i < 40; i += 3) cases[3].doomed.push_back(i);
    for (int i = 0; i < 40; ++i)
        if (i != 17) cases[4].doomed.push_back(i);
    for (int i = 39; i >= 0; --i) cases[5].doomed.push_back(i);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Schema, RecordsDeletedAtOnce, ::testing::ValuesIn(bulk_deletion_cases()),
                         [](const ::testing::TestParamInfo<BulkDeletionCase>& info) { return std::string(info.param.name); });

// Records of more than a page whose pages are out of the work area are released by way
// of their head and tail pages alone. Two files made alike, in a work area of few
// frames: in one the records are deleted as before (the trees closed up at once, then
// each record brought in and taken out of its chain and released), in the other by
// delete_records; each deletion journalled ahead in an overwrite batch or not. After
// their commit points the two files are the same byte for byte, and so are they after
// records are made again in the room released.
struct PageReleaseCase {
    const char* name;
    std::vector<std::int32_t> lengths;  // of the records' reals, in the order made
    std::vector<int> doomed;            // ordinals of the records deleted, in the order given
    bool ahead;                         // journalled ahead, in an overwrite batch
};

class RecordsReleasedThroughTheirPages : public KernelTest, public ::testing::WithParamInterface<PageReleaseCase> {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        platform::SystemFacts facts;
        facts.local_time = platform::LocalDateTime{2024, 6, 11, 9, 30, 0, 0};
        facts.calendar_seconds = 1718098200;
        platform::set_system_facts(facts);
    }
    void TearDown() override {
        platform::clear_system_facts();
        KernelTest::TearDown();
    }
    // The file on the unit with the records of the case, committed; their addresses.
    std::vector<std::int32_t> make(std::int32_t unit, const std::string& name) {
        std::int32_t mxdir = 40, ierr = 0;
        RQDBFO(unit, JNEW, path(name), mxdir, ierr);
        EXPECT_EQ(ierr, 0);
        std::string title = "pages";
        title.resize(80, ' ');
        std::int32_t mxtab = 16, mxfld = 48, ms = 4096 * 512;
        RQDIRO(unit, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
        EXPECT_EQ(ierr, 0);
        std::int32_t t = 0, idt = 0, val = 0, iktab = 0, none = JNONE;
        RQTAB(t, "BIG", JINIT, "records of pages");
        RQFLD(idt, "BIG.IDT", JIAKY, iktab, 3, 3, JNONE, "key");
        RQFLD(val, "BIG.VAL", JRARV, none, JNONE, JNONE, JNONE, "values");

        std::vector<std::int32_t> records;
        const auto& c = GetParam();
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            const std::int32_t n = c.lengths[i];
            const std::array<std::int32_t, 1> sizes{n}, fields{val};
            std::int32_t r = 0;
            RQRECV(t, 1, sizes, fields, r, ierr);
            EXPECT_EQ(ierr, 0);
            const std::int32_t k = static_cast<std::int32_t>(i);
            std::array<std::int32_t, 3> key{7, (k * 37) % 101, k};
            std::int32_t nv = 3;
            RQXIA1(JPUT, t, r, idt, key, 3, nv);
            std::vector<float> v(static_cast<std::size_t>(n), static_cast<float>(k) + 0.5f);
            nv = n;
            RQXRA1(JPUT, t, r, val, v, n, nv);
            records.push_back(r);
        }
        table_ = t;
        values_ = val;
        EXPECT_EQ(commit_databases(), 0);
        return records;
    }
    // The deletion as it was: the trees closed up at once, then each record.
    void one_by_one(std::span<const std::int32_t> records) {
        remove_index_entries(table_, record_count(table_, "RQRECD"), records);
        for (const std::int32_t r : records) {
            (void)word_of(r);
            RQPAGE(JPF, r);
            const std::int32_t e = word_of(r);
            RQIRCD(table_, e, r);
            RQIDLB(e, r);
            RQPAGE(JPRDT, r);
        }
    }
    // The records made again, with other lengths, in the room the deletion released.
    void make_again() {
        for (const std::int32_t n : {9000, 300, 5000, 12000}) {
            const std::array<std::int32_t, 1> sizes{n}, fields{values_};
            std::int32_t r = 0, ierr = 0;
            RQRECV(table_, 1, sizes, fields, r, ierr);
            EXPECT_EQ(ierr, 0);
        }
    }
    std::int32_t table_ = 0, values_ = 0;
};

void PrintTo(const PageReleaseCase& c, std::ostream* os) { *os << c.name; }

TEST_P(RecordsReleasedThroughTheirPages, LeaveTheFileThatTheOneByOneDeletionLeaves) {
    const PageReleaseCase& c = GetParam();
    init(16, 4);
    std::vector<Bytes> files;
    for (const bool pages : {false, true}) {
        SCOPED_TRACE(pages ? "through their pages" : "one by one");
        const std::string name = pages ? "pages.MOD" : "whole.MOD";
        const std::vector<std::int32_t> made = make(pages ? 22 : 21, name);
        std::vector<std::int32_t> doomed;
        for (const int i : c.doomed) doomed.push_back(made[static_cast<std::size_t>(i)]);
        {
            std::optional<OverwriteBatch> batch;
            if (c.ahead) {
                batch.emplace();
                ASSERT_EQ(journal_deletion(table_, doomed), 0);
                ASSERT_EQ(make_journals_lasting(), 0);
            }
            if (pages) delete_records(table_, doomed);
            else one_by_one(doomed);
        }
        ASSERT_EQ(commit_databases(), 0);
        make_again();
        std::int32_t ierr = 0;
        RQDBFS(pages ? 22 : 21, 1, ierr);
        ASSERT_EQ(ierr, 0);
        files.push_back(file_bytes(name));
    }
    EXPECT_TRUE(files[0] == files[1]);
    EXPECT_EQ(files[0].size(), files[1].size());
}

std::vector<PageReleaseCase> page_release_cases() {
    const std::vector<std::int32_t> big(40, 9000), two(40, 5000);
    std::vector<std::int32_t> mixed;
    for (int i = 0; i < 40; ++i) mixed.push_back(i % 3 == 0 ? 200 : i % 3 == 1 ? 9000 : 14000);
    const auto range = [](int from, int to, int step = 1) {
        std::vector<int> v;
        for (int i = from; i < to; i += step) v.push_back(i);
        return v;
    };
    std::vector<int> reversed = range(0, 40);
    std::reverse(reversed.begin(), reversed.end());
    std::vector<int> scattered = {17, 3, 29, 4, 5, 6, 38, 0};
    return {
        {"all", big, range(0, 40), false},
        {"all_journalled_ahead", big, range(0, 40), true},
        {"a_run_in_the_middle", two, range(12, 27), true},
        {"every_other", big, range(0, 40, 2), false},
        {"first_and_last", big, {0, 39}, false},
        {"reversed", two, reversed, true},
        {"scattered", big, scattered, true},
        {"mixed_with_records_of_a_page_or_less", mixed, range(0, 40, 3), true},
        {"mixed_all", mixed, range(0, 40), false},
    };
}

INSTANTIATE_TEST_SUITE_P(Records, RecordsReleasedThroughTheirPages, ::testing::ValuesIn(page_release_cases()),
                         [](const ::testing::TestParamInfo<PageReleaseCase>& info) { return std::string(info.param.name); });

// A deletion journalled ahead and made lasting at once: its writes need neither an
// entry nor a sync of their own, where the deletion without makes its journal lasting
// before page after page; both leave the same file.
TEST_F(KernelTest, ADeletionJournalledAheadSyncsAHandfulOfTimesWhateverItsSize) {
    init(8, 4);
    platform::SystemFacts facts;
    facts.local_time = platform::LocalDateTime{2024, 6, 11, 9, 30, 0, 0};
    platform::set_system_facts(facts);
    std::vector<std::int64_t> syncs;
    std::vector<Bytes> files;
    for (const int count : {40, 120}) {
        for (const bool ahead : {false, true}) {
            SCOPED_TRACE(std::to_string(count) + (ahead ? " ahead" : " one by one"));
            const std::string name = "d" + std::to_string(count) + (ahead ? "a" : "p") + ".MOD";
            std::int32_t mxdir = 40, ierr = 0;
            RQDBFO(21, JNEW, path(name), mxdir, ierr);
            std::string title = "syncs";
            title.resize(80, ' ');
            std::int32_t mxtab = 4, mxfld = 8, ms = 4096 * 1024;
            RQDIRO(21, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
            std::int32_t t = 0, idt = 0, val = 0, iktab = 0, none = JNONE;
            RQTAB(t, "BIG", JINIT, "records of pages");
            RQFLD(idt, "BIG.IDT", JIAKY, iktab, 3, 3, JNONE, "key");
            RQFLD(val, "BIG.VAL", JRARV, none, JNONE, JNONE, JNONE, "values");
            std::vector<std::int32_t> records;
            for (int i = 0; i < count; ++i) {
                const std::array<std::int32_t, 1> sizes{6000}, fields{val};
                std::int32_t r = 0;
                RQRECV(t, 1, sizes, fields, r, ierr);
                std::array<std::int32_t, 3> key{1, i, 0};
                std::int32_t nv = 3;
                RQXIA1(JPUT, t, r, idt, key, 3, nv);
                records.push_back(r);
            }
            ASSERT_EQ(commit_databases(), 0);
            const std::int64_t before = fault_counts().syncs;
            if (ahead) {
                OverwriteBatch overwrites;
                ASSERT_EQ(journal_deletion(t, records), 0);
                ASSERT_EQ(make_journals_lasting(), 0);
                delete_records(t, records);
            } else {
                for (const std::int32_t r : records) RQRECD(t, r);
            }
            ASSERT_EQ(commit_databases(), 0);
            syncs.push_back(fault_counts().syncs - before);
            RQDBFS(21, 1, ierr);
            files.push_back(file_bytes(name));
        }
    }
    platform::clear_system_facts();
    // One by one: syncs grow with the records; ahead: a handful, the same for both sizes.
    EXPECT_GT(syncs[0], 20);
    EXPECT_GT(syncs[2], 2 * syncs[0]);
    EXPECT_LE(syncs[1], 8);
    EXPECT_EQ(syncs[3], syncs[1]);
    EXPECT_EQ(files[0].size(), files[1].size());
    EXPECT_EQ(files[2].size(), files[3].size());
}

// The records whose array key begins with given words, found by two searches of the
// tree: for a prefix at the start, in the middle, at the end and absent, of one word
// and of two; in key order. A tree whose sorting is off finds nothing and says so.
// Put in chain order, the records found come in the order of their creation.
TEST_F(Schema, RecordsFoundByAPrefixOfTheirKeyAndPutInChainOrder) {
    const std::int32_t t = table("IDT");
    const std::int32_t key = field("IDT.KEY", JIAKY, 3, JNONE, 4);
    std::map<std::vector<std::int32_t>, std::int32_t> by_key;
    std::vector<std::int32_t> made;
    // Runs 10, 20 and 30 of ten points each, made interleaved, points in falling order.
    for (std::int32_t i = 0; i < 30; ++i) {
        const std::int32_t run = 10 * (1 + i % 3), point = 100 - i;
        const std::int32_t r = record(t);
        std::array<std::int32_t, 3> words{run, point, i % 2};
        std::int32_t nv = 3;
        RQXIA1(JPUT, t, r, key, words, 3, nv);
        by_key[{run, point, i % 2}] = r;
        made.push_back(r);
    }
    struct Case {
        std::vector<std::int32_t> prefix;
        std::size_t count;
    };
    const Case cases[] = {{{10}, 10}, {{20}, 10}, {{30}, 10}, {{5}, 0}, {{25}, 0}, {{40}, 0},
                          {{20, 99}, 1}, {{20, 98}, 0}, {{30, 100}, 0}, {{10, 100, 0}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.prefix));
        std::vector<std::int32_t> found;
        ASSERT_TRUE(key_prefix_records(t, key, c.prefix, found));
        std::vector<std::int32_t> expected;
        for (const auto& [words, r] : by_key)
            if (std::equal(c.prefix.begin(), c.prefix.end(), words.begin())) expected.push_back(r);
        EXPECT_EQ(found.size(), c.count);
        EXPECT_EQ(found, expected);
        // In chain order: the order in which they were made.
        chain_order(t, found);
        std::vector<std::int32_t> created;
        for (const std::int32_t r : made)
            if (std::find(expected.begin(), expected.end(), r) != expected.end()) created.push_back(r);
        EXPECT_EQ(found, created);
    }
    RQSORT(t, key, JNONE, JSTOFF);
    std::vector<std::int32_t> found{1};
    EXPECT_FALSE(key_prefix_records(t, key, std::vector<std::int32_t>{10}, found));
    EXPECT_TRUE(found.empty());
}

TEST_F(Schema, SearchModesAndKeyChanges) {
    std::int32_t t = table("S");
    std::int32_t k = field("S.K", JIKEY, JNONE, JNONE, 3);
    std::vector<std::int32_t> recs;
    for (std::int32_t v : {10, 20, 20, 20, 30}) {
        recs.push_back(record(t));
        RQXI1(JPUT, t, recs.back(), k, v);
    }
    auto find = [&](std::int32_t mode, std::int32_t key) {
        std::int32_t rec = -1, pos = 0;
        const std::int32_t w[1] = {key};
        RQIFND(mode, t, k, JNONE, 5, 1, w, rec, pos);
        return std::pair{pos, rec};
    };
    EXPECT_EQ(find(1, 20).first, 2);
    EXPECT_EQ(find(2, 20).first, 4);
    EXPECT_EQ(find(1, 25), (std::pair<std::int32_t, std::int32_t>{5, -1}));
    EXPECT_EQ(find(2, 5), (std::pair<std::int32_t, std::int32_t>{1, -1}));
    EXPECT_EQ(find(2, 99), (std::pair<std::int32_t, std::int32_t>{6, -1}));
    EXPECT_EQ(find(1, 1), (std::pair<std::int32_t, std::int32_t>{1, -1}));
    std::int32_t pos = 0, rec = 0;
    RQFNDI(t, k, 30, pos, rec);
    EXPECT_EQ(rec, recs[4]);
    // Changing keys moves the records.
    std::int32_t v = 35;
    RQXI1(JPUT, t, recs[0], k, v);  // 10 -> 35: last
    RQADIX(t, k, JNONE, 5, rec);
    EXPECT_EQ(rec, recs[0]);
    v = 20;
    RQXI1(JPUT, t, recs[4], k, v);  // 30 -> 20: after the other 20s
    RQADIX(t, k, JNONE, 4, rec);
    EXPECT_EQ(rec, recs[4]);
    std::vector<std::int32_t> order;
    for (int i = 1; i <= 5; ++i) {
        RQADIX(t, k, JNONE, i, rec);
        std::int32_t kv = 0;
        RQXI1(JGET, t, rec, k, kv);
        order.push_back(kv);
    }
    EXPECT_EQ(order, (std::vector<std::int32_t>{20, 20, 20, 20, 35}));
}

TEST_F(Schema, CharacterAndTwoWayKeys) {
    std::int32_t t = table("C");
    std::int32_t k = field("C.NAM", JCKEY, JNONE, 10, 4);
    std::int32_t k2 = field("C.PAIR", JIAK2, 2, JNONE, 4);
    std::int32_t r1 = record(t);
    std::int32_t r2 = record(t);
    std::int32_t r3 = record(t);
    std::string text(12, ' ');
    std::int32_t n = 0;
    RQXC1(JGET, t, r1, k, text, n);
    EXPECT_EQ(text, "~~~~~~~~~~  ");
    EXPECT_EQ(n, 10);
    auto put = [&](std::int32_t r, std::string s, std::int32_t a, std::int32_t b) {
        std::int32_t nc = static_cast<std::int32_t>(s.size());
        RQXC1(JPUT, t, r, k, s, nc);
        std::int32_t arr[2] = {a, b};
        std::int32_t nv = 2;
        RQXIA1(JPUT, t, r, k2, arr, 2, nv);
    };
    put(r1, "ABC", 3, 7);
    put(r2, "A", 5, 1);
    put(r3, "AB", 1, 9);
    std::int32_t pos = 0, rec = 0;
    for (auto [name, want] : {std::pair{"A", r2}, std::pair{"AB", r3}, std::pair{"ABC", r1}}) {
        RQFNDC(t, k, name, pos, rec);
        EXPECT_EQ(rec, want) << name;
    }
    RQADIX(t, k, JNONE, 1, rec);
    EXPECT_EQ(rec, r2);
    RQADIX(t, k, JNONE, 2, rec);
    EXPECT_EQ(rec, r3);
    RQADIX(t, k2, JFORWD, 1, rec);
    EXPECT_EQ(rec, r3);  // (1, 9) first by its first word
    RQADIX(t, k2, JREVER, 1, rec);
    EXPECT_EQ(rec, r2);  // (5, 1) first by its last word
    const std::int32_t key[2] = {3, 7};
    RQKIA1(t, k2, JREVER, key, 2, pos, rec);
    EXPECT_EQ(rec, r1);
    RQRECD(t, r3);
    RQADIX(t, k2, JFORWD, 1, rec);
    EXPECT_EQ(rec, r1);
}

TEST_F(Schema, FieldAccessOfEveryFamily) {
    std::int32_t t = table("F");
    std::int32_t fi = field("F.I", JIVAR);
    std::int32_t fr = field("F.R", JRVAR);
    std::int32_t fd = field("F.D", JDVAR);
    std::int32_t fa = field("F.A", JIARF, 4);
    std::int32_t fc = field("F.C", JCVAF, JNONE, 8);
    std::int32_t fca = field("F.CA", JCAFF, 2, 12);
    std::int32_t fda = field("F.DA", JDARF, 3);
    std::int32_t fad = field("F.AD", JAVAR);
    std::int32_t r = record(t);
    std::int32_t i = 0;
    RQXI1(JGET, t, r, fad, i);
    EXPECT_EQ(i, JNOADR);  // address fields start as JNOADR
    i = 42;
    float rv = 1.5f;
    double dv = -2.25;
    RQXM50(JPUT, t, r, fi, i, JNONE, i, JNONE, i, fr, rv, JNONE, rv, JNONE, rv);
    RQXD1(JPUT, t, r, fd, dv);
    std::int32_t i2 = 0;
    float r2 = 0;
    double d2 = 0;
    RQXI1(JGET, t, r, fi, i2);
    RQXR1(JGET, t, r, fr, r2);
    RQXD1(JGET, t, r, fd, d2);
    EXPECT_EQ(i2, 42);
    EXPECT_EQ(r2, 1.5f);
    EXPECT_EQ(d2, -2.25);
    // Arrays: NDIM and the caller's buffer bound the copy.
    std::int32_t arr[4] = {1, 2, 3, 4}, nv = 4;
    RQXIA1(JPUT, t, r, fa, arr, 4, nv);
    std::int32_t got[3] = {0, 0, 0};
    nv = 0;
    RQXIA1(JGET, t, r, fa, got, 3, nv);
    EXPECT_EQ(nv, 4);
    EXPECT_EQ(got[2], 3);
    // Text: a short put rewrites whole words only.
    std::string s = "ABCDEFGH";
    std::int32_t nc = 8;
    RQXC1(JPUT, t, r, fc, s, nc);
    s = "AB";
    nc = 2;
    RQXC1(JPUT, t, r, fc, s, nc);
    std::string back(10, 'x');
    RQXC1(JGET, t, r, fc, back, nc);
    EXPECT_EQ(back, "AB  EFGH  ");
    EXPECT_EQ(nc, 8);
    // Text array with NCENT 4 writes the first word of each 3-word slot.
    std::string texts = "ABCDEFGHIJKLMNOPQRSTUVWX";
    std::int32_t ncent = 12;
    nv = 2;
    RQXCA1(JPUT, t, r, fca, TextArray{texts, 12}, 2, nv, ncent);
    std::string news = "wxyz----....1234++++....";
    ncent = 4;
    RQXCA1(JPUT, t, r, fca, TextArray{news, 12}, 2, nv, ncent);
    std::string out(24, ' ');
    RQXCA1(JGET, t, r, fca, TextArray{out, 12}, 2, nv, ncent);
    EXPECT_EQ(out, "wxyzEFGHIJKL1234QRSTUVWX");
    EXPECT_EQ(ncent, 12);
    double darr[3] = {1.0, 2.0, 3.0};
    nv = 3;
    RQXDA1(JPUT, t, r, fda, darr, 3, nv);
    double dgot[3] = {};
    RQXDA1(JGET, t, r, fda, dgot, 3, nv);
    EXPECT_EQ(dgot[2], 3.0);
    // Out-of-range counts stop the run.
    nv = 0;
    expect_stop([&] { RQXIA1(JPUT, t, r, fa, arr, 4, nv); });
    EXPECT_TRUE(said("Illegal array length"));
}

TEST_F(Schema, VariableLengthRecords) {
    std::int32_t t = table("V");
    std::int32_t fi = field("V.I", JIARV);
    std::int32_t fr = field("V.R", JRARV);
    std::int32_t fc = field("V.C", JCVAV);
    std::int32_t sizes[3] = {10, 3, 0};
    std::int32_t ids[3] = {fi, fr, fc};
    std::int32_t r = 0, ierr = 0;
    RQRECV(t, 3, sizes, ids, r, ierr);
    ASSERT_EQ(ierr, 0);
    std::int32_t la, lu, sa, su;
    RQFLDL(t, r, fi, la, lu, sa, su);
    EXPECT_EQ(la, 10);
    EXPECT_EQ(lu, -1);
    RQFLDL(t, r, fc, la, lu, sa, su);
    EXPECT_EQ(sa, 0);
    std::int32_t buf[12] = {}, nv = 0;
    RQXIA1(JGET, t, r, fi, buf, 12, nv);
    EXPECT_EQ(nv, 10);
    nv = 0;
    RQXIA1(JPUT, t, r, fi, buf, 12, nv);
    RQFLDL(t, r, fi, la, lu, sa, su);
    EXPECT_EQ(lu, 0);
    float rv[3] = {1, 2, 3};
    nv = 3;
    RQXRA1(JPUT, t, r, fr, rv, 3, nv);
    float rb[3] = {};
    nv = 0;
    RQXRA1(JGET, t, r, fr, rb, 3, nv);
    EXPECT_EQ(nv, 3);
    EXPECT_EQ(rb[2], 3.0f);
    // The record length: 3 headers of 3 words after the head, 10 + 3 + 1 data words, tail.
    std::int32_t e = word_of(r);
    EXPECT_EQ(rq_common().w(e + 4), ((20 + 36 - 1) / 4 + 2 + 10 + 3 + 1 + 1) / 2 * 2);
    expect_stop([&] {
        std::int32_t big = 4;
        std::string text = "ABCD";
        RQXC1(JPUT, t, r, fc, text, big);
    });
    EXPECT_TRUE(said("Illegal character string length"));
}

TEST_F(Schema, RecordsSurviveReopening) {
    std::int32_t t = table("P");
    std::int32_t k = field("P.K", JIKEY, JNONE, JNONE, 8);
    std::int32_t c = field("P.N", JCVAF, JNONE, 12);
    std::vector<std::int32_t> recs;
    for (std::int32_t i = 0; i < 300; ++i) {
        recs.push_back(record(t));
        std::int32_t v = 1000 - i;
        RQXI1(JPUT, t, recs.back(), k, v);
        std::string s = "name" + std::to_string(i);
        s.resize(12, ' ');
        std::int32_t nc = 12;
        RQXC1(JPUT, t, recs.back(), c, s, nc);
    }
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    init(8);  // a small work area: pages are read back on demand
    reopen_database(21, "s.MOD");
    std::int32_t t2 = 0;
    RQTAB(t2, "P", JINIT, "P table");
    EXPECT_EQ(t2, t);
    for (std::int32_t i = 0; i < 300; ++i) {
        std::int32_t pos = 0, rec = 0;
        RQFNDI(t, k, 1000 - i, pos, rec);
        ASSERT_EQ(rec, recs[static_cast<std::size_t>(i)]);
        EXPECT_EQ(pos, 300 - i);
        std::string s(12, ' ');
        std::int32_t nc = 0;
        RQXC1(JGET, t, rec, c, s, nc);
        EXPECT_EQ(s.substr(0, 4 + std::to_string(i).size()), "name" + std::to_string(i));
    }
}

class Level5 : public Schema {
protected:
    void SetUp() override {
        level_ = 5;
        Schema::SetUp();
    }
};

TEST_F(Level5, WrongArgumentKindsAndOperationsStop) {
    std::int32_t t = table("W");
    std::int32_t fi = field("W.I", JIVAR);
    std::int32_t r = record(t);
    float rv = 0;
    expect_stop([&] { RQXR1(JGET, t, r, fi, rv); });
    EXPECT_TRUE(said("Argument of entry point =   13 is of wrong kind"));
    init(16, 4, 5);
    lines_.clear();
    create_database(22, "w.MOD", 4096 * 16, 4, 8);
    t = table("W");
    fi = field("W.I", JIVAR);
    r = record(t);
    std::int32_t v = 0;
    expect_stop([&] { RQXI1(JINS, t, r, fi, v); });
    EXPECT_TRUE(said("Illegal value of JXXX =        3"));
}

TEST(FieldEntries, TableNumbersKindsAndOrdinals) {
    auto rows = entry_table();
    ASSERT_EQ(rows.size(), 73u);
    EXPECT_EQ(rows[0].kinds[0], kArgI);
    EXPECT_EQ(rows[12].kinds[0], kArgR);  // RQXR1 = 13
    EXPECT_EQ(rows[42].kinds[0], kArgDA);  // RQXDA1 = 43
    const auto& m73 = rows[72];
    EXPECT_EQ(m73.fields, 4);
    EXPECT_EQ(m73.kinds[0], kArgIA);
    EXPECT_EQ(m73.kinds[3], kArgC);
    const auto& m50 = rows[49];
    EXPECT_EQ(m50.ordinals[2], 3);
    EXPECT_EQ(m50.ordinals[3], 1);
}

TEST_F(KernelTest, FailedIndexAllocationLeavesTheIndexUnchanged) {
    // A directory of two pages fills up; with these block sizes the space runs out
    // either for a record or for the index block a new record needs.
    bool index_failed = false;
    for (auto [b, la] : {std::pair{100, 1}, std::pair{250, 1}, std::pair{2, 990}, std::pair{2, 1010},
                         std::pair{3, 1500}, std::pair{2, 2000}, std::pair{3, 700}}) {
        init(16);
        lines_.clear();
        std::string title(80, ' ');
        std::int32_t mxtab = 4, mxfld = 4, ms = 8192, ierr = 0;
        RQDIRO(0, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
        std::int32_t t = 0, k = 0, iktab = 0;
        RQTAB(t, "FULL", JINIT, "full");
        RQFLD(k, "FULL.K", JIKEY, iktab, b, JNONE, JNONE, "key");
        std::int32_t pad = 0, none = JNONE;
        RQFLD(pad, "FULL.PAD", JIARF, none, JNONE, la, JNONE, "room");
        auto& st = rq_common();
        std::vector<std::int32_t> recs;
        for (;;) {
            std::int32_t a = 0;
            RQRECN(t, a, ierr);
            if (ierr != 0) {
                EXPECT_EQ(a, JNOADR);
                break;
            }
            std::int32_t v = static_cast<std::int32_t>(recs.size()) * 3;
            RQXI1(JPUT, t, a, k, v);
            recs.push_back(a);
            ASSERT_LT(recs.size(), 5000u);
        }
        EXPECT_EQ(ierr, -9);
        // The request that failed was an index block (B + 6 words, even) for a record
        // that needs a new leaf.
        char request[80];
        std::snprintf(request, sizeof request, "Requested RECORD size = %12d would exceed", (b + 6 + 1) / 2 * 2);
        if (recs.size() % static_cast<std::size_t>(b) == 0 && said(request)) index_failed = true;
        EXPECT_EQ(st.rca(t, RC::NOREC), static_cast<std::int32_t>(recs.size()));
        for (std::size_t i = 0; i < recs.size(); ++i) {
            std::int32_t pos = 0, a = 0;
            RQFNDI(t, k, static_cast<std::int32_t>(i) * 3, pos, a);
            ASSERT_EQ(a, recs[i]) << b;
            ASSERT_EQ(pos, static_cast<std::int32_t>(i) + 1) << b;
        }
        // Space freed by a deletion is used again.
        RQRECD(t, recs.back());
        std::int32_t a = 0;
        RQRECN(t, a, ierr);
        EXPECT_EQ(ierr, 0) << b;
    }
    EXPECT_TRUE(index_failed);
}

TEST_F(Schema, SplitPageRunsArePagedOnTheirOwn) {
    auto& st = rq_common();
    table("LONG");
    std::int32_t nw = 16384, e = 0, a = 0, ierr = 0;
    RQIDAL(1, nw, e, a, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(nw, 16384);
    st.w(e) = a;
    st.w(e + 3) = 1;
    st.w(e + 4) = nw;
    st.w(e + nw - 1) = a;
    RQIDLB(e, a);
    EXPECT_EQ(st.area(kAreaMXDEL), 16384);
    std::int32_t nw2 = 5000, e2 = 0, b = 0;
    RQIDAL(1, nw2, e2, b, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(nw2, 8192);
    EXPECT_EQ(address_offset(b), address_offset(a) + 8192);
    EXPECT_EQ(b % 8, a % 8 + 1);  // the guard of the released block plus one
    st.w(e2) = b;
    st.w(e2 + 3) = 1;
    st.w(e2 + 4) = nw2;
    for (std::int32_t j = 5; j < nw2 - 1; ++j) st.w(e2 + j) = j * 7;
    st.w(e2 + nw2 - 1) = b;
    mark_changed(b);
    std::int32_t ierr2 = 0;
    RQDBFS(0, 0, ierr2);
    ASSERT_EQ(ierr2, 0);
    init(8);
    reopen_database(21, "s.MOD");
    std::int32_t w = word_of(b);
    EXPECT_EQ(rq_common().w(w), b);
    EXPECT_EQ(rq_common().w(w + 4), 8192);
    for (std::int32_t j = 5; j < 8191; ++j) ASSERT_EQ(rq_common().w(w + j), j * 7) << j;
    // The rest of the run stays a released block of two pages.
    std::int32_t wa = word_of(a);
    EXPECT_EQ(rq_common().w(wa), -a);
    EXPECT_EQ(rq_common().w(wa + 4), 8192);
}

TEST_F(Schema, DumpListsRecordsAndReleasedBlocks) {
    std::int32_t t = table("DMP");
    field("DMP.V", JIVAR);
    std::int32_t a = record(t), b = record(t);
    record(t);
    RQRECD(t, b);
    std::ostringstream out;
    dump_to(out, 6);
    std::string d = out.str();
    EXPECT_NE(d.find("  DMP   "), std::string::npos);
    EXPECT_NE(d.find("######"), std::string::npos);
    std::ostringstream del;
    dump_to(del, 7);
    EXPECT_NE(del.str().find(std::to_string(-b)), std::string::npos);
    (void)a;
    std::ostringstream tables;
    dump_to(tables, 3);
    EXPECT_NE(tables.str().find("DMP"), std::string::npos);
}

TEST_F(Schema, ReleasingWithDeletionClearsTheEntry) {
    std::int32_t ierr = 0;
    RQDIRS(21, 1, 5, ierr);
    EXPECT_EQ(ierr, 0);
    std::string title(80, ' ');
    std::int32_t dbdir = -1, szddt = -1, msdir = -1;
    RQIDTE(1, 21, 1, title, dbdir, szddt, msdir, ierr);
    EXPECT_EQ(dbdir, 0);
    EXPECT_EQ(title, std::string(80, ' '));
    std::int32_t mxtab = 1, mxfld = 1, ms = 4096;
    RQDIRO(21, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);  // defined anew
    EXPECT_EQ(ierr, 0);
    RQDBFS(21, 5, ierr);
    EXPECT_FALSE(std::filesystem::exists(path("s.MOD")));
}

TEST_F(Schema, DoubleAreasAfterPaddingStayInsideTheRecord) {
    std::int32_t t = table("PAD");
    field("PAD.I", JIVAR);
    std::int32_t fi = field("PAD.IA", JIARV);
    std::int32_t fd = field("PAD.DA", JDARV);
    EXPECT_EQ(rq_common().tab(t, TD::ILTAB), -64);
    std::int32_t sizes[2] = {1, 1}, ids[2] = {fi, fd};
    std::int32_t r = 0, ierr = 0;
    RQRECV(t, 2, sizes, ids, r, ierr);
    ASSERT_EQ(ierr, 0);
    const std::int32_t e = word_of(r);
    // 64 bytes, 4 of integers, 4 of padding, 8 of the double: 20 words and the tail.
    EXPECT_EQ(rq_common().w(e + 4), 22);
    double d[1] = {1.0e300};
    std::int32_t nv = 1;
    RQXDA1(JPUT, t, r, fd, d, 1, nv);
    EXPECT_EQ(rq_common().w(e + rq_common().w(e + 4) - 1), r);  // the tail is intact
    EXPECT_TRUE(RQVADR(r, t));
    double back[1] = {0};
    RQXDA1(JGET, t, r, fd, back, 1, nv);
    EXPECT_EQ(back[0], 1.0e300);
}

// A key walk and a sort of a table larger than the work area: the order is the one
// that entry-by-entry lookups give, and each record's page is read about once, not
// once for nearly every record (the rows lie in the file in creation order, their
// keys in another order).
TEST_F(Schema, KeyOrderOfATableLargerThanTheWorkAreaReadsEachPageAboutOnce) {
    auto& st = rq_common();
    const std::int32_t t = table("L");
    const std::int32_t k = field("L.K", JIKEY, JNONE, JNONE, 16);
    const std::int32_t pad = field("L.P", JIARF, 900);  // about four records to a page
    constexpr std::int32_t kRecords = 480;              // some 120 pages against 64 frames
    // Keys in a scrambled order (a fixed shuffle).
    std::vector<std::int32_t> keys(kRecords);
    for (std::int32_t i = 0; i < kRecords; ++i) keys[static_cast<std::size_t>(i)] = i;
    std::uint32_t seed = 2024;
    for (std::int32_t i = kRecords - 1; i > 0; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(keys[static_cast<std::size_t>(i)], keys[(seed >> 8) % static_cast<std::uint32_t>(i + 1)]);
    }
    std::vector<std::int32_t> recs;
    RQSORT(t, k, JNONE, JSTOFF);
    for (std::int32_t i = 0; i < kRecords; ++i) {
        recs.push_back(record(t));
        std::vector<std::int32_t> fill(900, i);
        std::int32_t nv = 900;
        RQXIA1(JPUT, t, recs.back(), pad, fill, 900, nv);
        std::int32_t v = keys[static_cast<std::size_t>(i)];
        RQXI1(JPUT, t, recs.back(), k, v);
    }
    // Sorted once, switched off (as a print does at its end) and sorted again: the
    // second sort finds its entries in key order, not in the order of the pages.
    RQSORT(t, k, JNONE, JSTON);
    RQSORT(t, k, JNONE, JSTOFF);
    std::int32_t faults = st.cw(kFLPAG);
    RQSORT(t, k, JNONE, JSTON);
    const std::int32_t sort_faults = st.cw(kFLPAG) - faults;
    faults = st.cw(kFLPAG);
    const std::vector<std::int32_t> walk = storage::key_order_records(t, k, JNONE);
    const std::int32_t walk_faults = st.cw(kFLPAG) - faults;
    ASSERT_EQ(walk.size(), static_cast<std::size_t>(kRecords));
    for (std::int32_t i = 1; i <= kRecords; ++i) {
        std::int32_t rec = 0, v = -1;
        RQADIX(t, k, JNONE, i, rec);
        ASSERT_EQ(rec, walk[static_cast<std::size_t>(i - 1)]) << i;
        RQXI1(JGET, t, rec, k, v);
        ASSERT_EQ(v, i - 1) << i;
        std::vector<std::int32_t> got(900, -1);
        std::int32_t nv = 0;
        RQXIA1(JGET, t, rec, pad, got, 900, nv);
        const auto created = std::find(recs.begin(), recs.end(), rec) - recs.begin();
        ASSERT_EQ(got[899], static_cast<std::int32_t>(created));  // the record's own contents
    }
    EXPECT_LT(sort_faults, kRecords / 2);
    EXPECT_LT(walk_faults, kRecords / 2);
}

// Equal keys keep the order of their records in the tree through every sort: a sort
// of the sorted tree (as each print sorts and switches the sort off again, in one
// session and the next) walks the records of a key in one order, their creation
// order, however many records share it.
TEST_F(Schema, SortsKeepTheOrderOfEqualKeysAndASortedTreeSortsToItself) {
    const std::int32_t t = table("E");
    const std::int32_t k = field("E.K", JIKEY, JNONE, JNONE, 16);
    constexpr std::int32_t kRecords = 300, kKeys = 7;  // many more than a few of each key
    std::vector<std::int32_t> recs;
    RQSORT(t, k, JNONE, JSTOFF);
    for (std::int32_t i = 0; i < kRecords; ++i) {
        recs.push_back(record(t));
        std::int32_t v = (i * 5) % kKeys;
        RQXI1(JPUT, t, recs.back(), k, v);
    }
    RQSORT(t, k, JNONE, JSTON);
    const std::vector<std::int32_t> first = storage::key_order_records(t, k, JNONE);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kRecords));
    std::vector<std::int32_t> expected;
    for (std::int32_t key = 0; key < kKeys; ++key)
        for (std::int32_t i = 0; i < kRecords; ++i)
            if ((i * 5) % kKeys == key) expected.push_back(recs[static_cast<std::size_t>(i)]);
    EXPECT_EQ(first, expected);
    for (int again = 0; again < 3; ++again) {
        RQSORT(t, k, JNONE, JSTOFF);
        RQSORT(t, k, JNONE, JSTON);
        EXPECT_EQ(storage::key_order_records(t, k, JNONE), first) << again;
    }
}
