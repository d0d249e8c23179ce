// Result-case attributes read from the RES table, and their cache.
#include "fatigue/engine/result_case_attributes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "fatigue/model/tests/model_db_fixture.hpp"
#include "response/directories/directory_bracket.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"

namespace {

// Writes result cases into the RES table of a model database and checks that TVRESA, and the cache
// in front of it, give back what was stored. A case is added right after the common directory is
// created. Two tests then enter another directory to show that a read leaves the current one as it
// was.
class ResultCaseAttributes : public fatigue_test::ModelDatabase {
protected:
    std::int32_t add_case(const std::string& name, std::int32_t irs, std::int32_t kind, std::int32_t cpx) {
        std::int32_t t = 0, f = 0, kdyn = 0, st = 0, rec = 0, ierr = 0;
        RQFNAM("RES.NAM", t, f, kdyn, st);
        std::int32_t fatr = 0, fidr = 0, fref = 0;
        RQFNAM("RES.ATR", t, fatr, kdyn, st);
        RQFNAM("RES.IDR", t, fidr, kdyn, st);
        RQFNAM("RES.REF", t, fref, kdyn, st);
        const std::array<std::int32_t, 3> sizes{1, 1, 1}, fields{fatr, fidr, fref};
        // The record number goes in as JNOADR, meaning none yet, and is the number of the new
        // record after RQRECV.
        rec = storage::JNOADR;
        RQRECV(t, 3, sizes, fields, rec, ierr);
        EXPECT_EQ(ierr, 0);
        std::string key = name;
        // The name field holds eight characters: a shorter name is filled with blanks, a longer
        // one would be cut.
        key.resize(8, ' ');
        std::int32_t n8 = 8;
        RQXC1(storage::JPUT, t, rec, f, key, n8);
        for (auto [field, value] : {std::pair<const char*, std::int32_t>{"RES.IRS", irs}, {"RES.CAL", kind}, {"RES.CPX", cpx}}) {
            std::int32_t ff = 0;
            RQFNAM(field, t, ff, kdyn, st);
            std::int32_t v = value;
            RQXI1(storage::JPUT, t, rec, ff, v);
        }
        return rec;
    }
};

TEST_F(ResultCaseAttributes, ReadsTheFourAttributesInDirectoryOne) {
    create_common_directory(false);
    const std::int32_t rec = add_case("WAVE0001", 17, 2, 1);
    create_superelement_directory(2);
    enter(2);
    std::int32_t kind = -9, cpx = -9, irs = -9, st = -9;
    std::string name(8, '?');
    // Directory 2 is current while the record lies in directory 1. The outputs start at -9 and
    // question marks, so a value left unset would show.
    TVRESA(rec, kind, cpx, irs, name, 0, 0, 0, st, 8);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(cpx, 1);
    EXPECT_EQ(irs, 17);
    EXPECT_EQ(name, "WAVE0001");
    std::int32_t dir = 0;
    RSGDIR(dir);
    EXPECT_EQ(dir, 2);
}

TEST_F(ResultCaseAttributes, NoRecordLeavesOutputsAndDirectory) {
    create_common_directory(false);
    create_superelement_directory(2);
    enter(2);
    std::int32_t kind = 5, cpx = 6, irs = 7, st = 0;
    std::string name = "KEEPNAME";
    // Record -1 stands for no record: the status is -1 and the caller's values are kept.
    TVRESA(-1, kind, cpx, irs, name, 0, 0, 0, st, 8);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(irs, 7);
    EXPECT_EQ(name, "KEEPNAME");
    std::int32_t dir = 0;
    RSGDIR(dir);
    EXPECT_EQ(dir, 2);
}

TEST_F(ResultCaseAttributes, CacheReadsEachRecordOnce) {
    create_common_directory(false);
    const std::int32_t a = add_case("A", 1, 2, 1), b = add_case("B", 2, 0, 0);
    engine::ResultCaseCache cache;
    EXPECT_EQ(cache.get(a).number, 1);
    EXPECT_EQ(cache.get(b).kind, 0);
    EXPECT_EQ(cache.get(a).complex, 1);
    EXPECT_EQ(cache.get(-1).status, -1);
    // Two records and the answer for -1 make three entries. The repeated question for a adds none.
    EXPECT_EQ(cache.size(), 3u);
}

// A copy (each worker of a run has one) answers from its own answers, also after the
// cache it was copied from has gone, and reads no record again.
TEST_F(ResultCaseAttributes, CopyOfTheCacheAnswersOnItsOwn) {
    create_common_directory(false);
    const std::int32_t a = add_case("A", 1, 2, 1), b = add_case("B", 2, 0, 0);
    auto original = std::make_unique<engine::ResultCaseCache>();
    EXPECT_EQ(original->get(a).number, 1);
    EXPECT_EQ(original->get(b).number, 2);
    engine::ResultCaseCache copy(*original), assigned;
    assigned = *original;
    // With the original gone, a copy that still pointed into it could not answer.
    original.reset();
    for (engine::ResultCaseCache* c : {&copy, &assigned}) {
        EXPECT_EQ(c->get(a).number, 1);
        EXPECT_EQ(c->get(b).kind, 0);
        // Still two entries: the answers came along with the copy.
        EXPECT_EQ(c->size(), 2u);
    }
}

}  // namespace
