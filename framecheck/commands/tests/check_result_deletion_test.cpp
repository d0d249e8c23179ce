// framecheck/commands/tests/check_result_deletion_test.cpp
//
// FCDELU on hand-made check runs in a model database whose superelement directory
// also holds minimal member-result (CHK), joint-result (PCH) and layout (CTB)
// tables: which result records each check type deletes, in which order the result
// addresses are visited, what a short or stale address list does, the refusals, the
// proposals of the updates, and the same database without the three tables.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fatigue/model/tests/model_db_fixture.hpp"
#include "framecheck/commands/check_result_deletion.hpp"
#include "framecheck/services/run_record_fetch.hpp"
#include "services/tests/message_capture.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// Builds a fresh database for each test, with the run and result tables in directory 2. The
// helpers look up table and field numbers by name at every call, so they hold no numbers from an
// earlier database.
class CheckResultDeletion : public fatigue_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        create_common_directory(true);
        // The virtual call reaches the derived fixture's answer because SetUp runs after
        // construction. It is taken into a local so that the lambda captures a plain bool and not
        // the fixture.
        const bool tables = with_result_tables();
        create_directory(2, "Superelement directory", true, [tables](std::int32_t& st) {
            TVIUST(st);
            if (st != 0 || !tables) return;
            static constexpr storage::FieldSchema chk[] = {{"CHK.NAM", storage::JIVAR, 0, 0, "Member (JIVAR)"},
                                                           {"CHK.VAL", storage::JRARD, 0, 0, "Values (JRARD)"}};
            static constexpr storage::FieldSchema pch[] = {{"PCH.NAM", storage::JIVAR, 0, 0, "Joint (JIVAR)"},
                                                           {"PCH.VAL", storage::JRARD, 0, 0, "Values (JRARD)"}};
            static constexpr storage::FieldSchema ctb[] = {{"CTB.NAM", storage::JCKEY, 0, 8, "Run name (JCKEY)"},
                                                           {"CTB.COL", storage::JIVAR, 0, 0, "Columns (JIVAR)"}};
            // The definitions are chained on st, so the first failure stops the rest and is the
            // status that goes back.
            storage::define_table({"CHK", "Member check results", chk}, st);
            if (st == 0) storage::define_table({"PCH", "Joint check results", pch}, st);
            if (st == 0) storage::define_table({"CTB", "Result table layouts", ctb}, st);
        });
        enter(2);
        services_test::bind_message_capture(shown_, pending_);
    }
    void TearDown() override {
        // Unbound before the base is torn down, since the capture writes into shown_ and pending_,
        // which end with this fixture.
        services::unbind_message_bridge();
        ModelDatabase::TearDown();
    }
    virtual bool with_result_tables() const { return true; }

    static std::int32_t table_of(const std::string& field) {
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM(field, t, f, k, st);
        // A name that is not found gives 0, which count turns into -1 and add_run takes as "no
        // layout table".
        return st == 0 ? t : 0;
    }
    static std::int32_t field_of(const std::string& name) {
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM(name, t, f, k, st);
        return st == 0 ? f : 0;
    }
    static std::int32_t count(const std::string& field) {
        const std::int32_t t = table_of(field);
        // -1 keeps a missing table apart from an empty one, which gives 0.
        if (t <= 0) return -1;
        std::int32_t n = 0;
        RQNREC(t, n);
        return n;
    }
    static void append(const std::string& field, std::int32_t rec, std::vector<std::int32_t> values) {
        std::int32_t n = static_cast<std::int32_t>(values.size());
        // An empty list makes no call, so a run with 0 members simply keeps its array without
        // values.
        if (n > 0) DEDYIA(storage::JAPP, table_of(field), rec, field_of(field), 1, n, values);
    }
    // A result record of CHK or PCH with a dynamic array; its address.
    static std::int32_t add_result(const std::string& table, std::int32_t tag) {
        const std::int32_t t = table_of(table + ".NAM");
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 0, {}, {}, rec, ierr);
        EXPECT_EQ(ierr, 0);
        // The tag has no meaning to the command; it lets a test recognise a record afterwards
        // through tag_of.
        RQXI1(storage::JPUT, t, rec, field_of(table + ".NAM"), tag);
        std::vector<float> v{1.0f, 2.0f};
        std::int32_t n = 2;
        DEDYAR(storage::JAPP, t, rec, field_of(table + ".VAL"), 1, n, v);
        return rec;
    }
    static std::int32_t tag_of(const std::string& table, std::int32_t rec) {
        std::int32_t v = 0;
        RQXI1(storage::JGET, table_of(table + ".NAM"), rec, field_of(table + ".NAM"), v);
        return v;
    }
    // A run of the type with nm members, nl load cases and the result addresses.
    static std::int32_t add_run(const std::string& name, const std::string& type, std::int32_t nm, std::int32_t nl,
                                const std::vector<std::int32_t>& results, bool layout = true) {
        const std::int32_t t = table_of("RUN.NAM");
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 0, {}, {}, rec, ierr);
        EXPECT_EQ(ierr, 0);
        // The name is stored right-adjusted in 8, "R1" as six blanks and "R1", while the type is
        // padded on the right to 16. Names must have at most 8 characters, because the subtraction
        // is unsigned.
        std::string n = std::string(8 - name.size(), ' ') + name, ty = type;
        ty.resize(16, ' ');
        std::int32_t len = 8;
        RQXC1(storage::JPUT, t, rec, field_of("RUN.NAM"), n, len);
        len = 16;
        RQXC1(storage::JPUT, t, rec, field_of("RUN.TYP"), ty, len);
        // Every member entry is 7 and every load case entry 9: the tests vary how many there are,
        // not which.
        append("RUN.MEM", rec, std::vector<std::int32_t>(static_cast<std::size_t>(nm), 7));
        append("RUN.LCS", rec, std::vector<std::int32_t>(static_cast<std::size_t>(nl), 9));
        append("RUN.RES", rec, results);
        const std::int32_t ct = table_of("CTB.NAM");
        // The layout record carries the same adjusted name as the run, which is what ties the two
        // together.
        if (layout && ct > 0) {
            std::int32_t l = 0;
            DEVREC(ct, 0, {}, {}, l, ierr);
            len = 8;
            RQXC1(storage::JPUT, ct, l, field_of("CTB.NAM"), n, len);
        }
        return rec;
    }
    static std::int32_t run(std::string_view action, std::string_view name = {}) {
        std::int32_t st = 0;
        // Without a name the dialog field is left as it is, which the update tests need, as they
        // look at what the command puts there.
        if (!name.empty()) XSPTXT("RunNam", name, st);
        FCDELU(action, st);
        return st;
    }
    static std::string proposed() {
        std::string v(8, ' ');
        std::int32_t st = 0;
        XSGTXT("RunNam", v, st);
        return v;
    }
    bool said(std::string_view text) const {
        // Searches for a part of a line in everything captured, and the tests do not clear the
        // capture between calls, so texts checked within one test should differ.
        for (const auto& l : services_test::captured_lines(shown_, pending_))
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<services_test::Shown> shown_;
    std::vector<std::string> pending_;
};

TEST_F(CheckResultDeletion, EachCheckTypeDeletesItsResultRecordsThenItsLayoutAndItsRun) {
    struct Case {
        const char* type;
        const char* table;      // the result table of the type
        std::int32_t nm, nl;
        std::int32_t entries;   // result addresses written
        std::vector<std::int32_t> holes;  // entries (from 1) that hold -1
        std::int32_t deleted;   // result records that go
    };
    // Entries follow the loops of the type: YIELD has 3 members by 2 load cases, 6 addresses;
    // FATIGUE has 3 for 3 members despite 4 load cases; the full PUNCH list has 12 for 2 by 3, two
    // for each pair, and its two holes leave 10 records to delete.
    const std::vector<Case> cases = {
        {"YIELD", "CHK", 3, 2, 6, {}, 6},
        {"STABILITY", "CHK", 2, 2, 4, {}, 4},
        {"HYDROSTATIC", "CHK", 1, 3, 3, {2}, 2},
        {"FATIGUE", "CHK", 3, 4, 3, {}, 3},   // one record per member
        {"PUNCH", "PCH", 2, 3, 12, {1, 7}, 10},
        {"PUNCH", "PCH", 2, 3, 5, {}, 5},     // a list shorter than the loops
        {"SOMETHING", "CHK", 2, 2, 4, {}, 0}, // no result records for an unnamed type
    };
    // All cases share one database, and the unrelated records of earlier cases remain, so the
    // checks compare with counts taken inside the case instead of fixed numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.entries));
        // One record that belongs to no run stays whatever happens.
        const std::int32_t other = add_result(c.table, 999);
        std::vector<std::int32_t> results;
        for (std::int32_t i = 1; i <= c.entries; ++i) {
            const bool hole = std::find(c.holes.begin(), c.holes.end(), i) != c.holes.end();
            // A hole writes -1 and creates no record, so the table grows by the entries less the
            // holes.
            results.push_back(hole ? -1 : add_result(c.table, i));
        }
        // Counted after the records are added. In the first case that is 6 results and 1 unrelated
        // record, 7, and 1 must be left.
        const std::int32_t before = count(std::string(c.table) + ".NAM");
        add_run("R1", c.type, c.nm, c.nl, results);
        // Taken after add_run, so both counts include the new run and its layout, and each must
        // fall by one, even for the type whose results stay.
        const std::int32_t runs = count("RUN.NAM"), layouts = count("CTB.NAM");
        EXPECT_EQ(run("Del+Chk+Acc", "R1"), 0);
        EXPECT_EQ(count(std::string(c.table) + ".NAM"), before - c.deleted);
        EXPECT_EQ(count("RUN.NAM"), runs - 1);
        EXPECT_EQ(count("CTB.NAM"), layouts - 1);
        // The count alone would not show that the wrong record went; the tag 999 cannot be
        // mistaken for a result's, as those run from 1 to 12 at most.
        EXPECT_EQ(tag_of(c.table, other), 999);
        // Leave the table as the next case expects it: only unrelated records.
        for (std::int32_t r : results)
            if (r > 0 && RQVADR(r, table_of(std::string(c.table) + ".NAM"))) DEDELV(table_of(std::string(c.table) + ".NAM"), r);
    }
}

TEST_F(CheckResultDeletion, TheYieldEntriesAreVisitedMemberByMemberAndAStaleAddressIsSkipped) {
    // Member 2's second load case (entry 4) names a record that was deleted before.
    std::vector<std::int32_t> results;
    for (std::int32_t i = 1; i <= 6; ++i) results.push_back(add_result("CHK", i));
    // Index 3 is entry 4: with 2 load cases per member, entries 1 and 2 belong to member 1, and 3
    // and 4 to member 2.
    const std::int32_t gone = results[3];
    DEDELV(table_of("CHK.NAM"), gone);
    // Added after the deletion, so the table may give it the freed address. The list then names a
    // live record again, which the command deletes with the others; the expected count below is 0
    // in that case and 1 otherwise.
    const std::int32_t kept = add_result("CHK", 77);  // may take the stale address
    add_run("R2", "YIELD", 3, 2, results);
    // The baseline is taken just before the command, so messages from the preparation do not
    // count; an equal sum afterwards shows that the stale address was passed over silently.
    const std::size_t reports = lines_.size() + shown_.size();
    EXPECT_EQ(run("Del+Run+Acc", "R2"), 0);
    // Nothing but the kept record and no kernel report.
    EXPECT_EQ(count("CHK.NAM"), kept == gone ? 0 : 1);
    EXPECT_EQ(lines_.size() + shown_.size(), reports);
}

TEST_F(CheckResultDeletion, RefusalsDeleteNothing) {
    const std::int32_t r = add_result("CHK", 1);
    add_run("QUAKE", "EARTHQUAKE", 1, 1, {r});
    // One set of counts serves all three refusals: they are compared at the end, so a deletion by
    // any of the calls would show.
    const std::int32_t results = count("CHK.NAM"), runs = count("RUN.NAM"), layouts = count("CTB.NAM");
    EXPECT_EQ(run("Del+Fcf+Acc", "QUAKE"), 1);
    EXPECT_TRUE(said("Delete of member EARTHQUAKE check results not implemented"));
    EXPECT_EQ(run("Del+Ucf+Acc", "NOSUCH"), 1);
    EXPECT_TRUE(said("The Run Name you have given does not exist. Please try again"));
    // The run exists here, so the refusal can come only from the action code; the call before it
    // has an accepted action and an unknown name.
    EXPECT_EQ(run("Del+Xyz+Acc", "QUAKE"), 1);
    EXPECT_TRUE(said("Callback to S/R FCDELU is illegal. Action code:"));
    EXPECT_EQ(count("CHK.NAM"), results);
    EXPECT_EQ(count("RUN.NAM"), runs);
    EXPECT_EQ(count("CTB.NAM"), layouts);
}

TEST_F(CheckResultDeletion, ANameIsLookedUpRightAdjustedAndARunWithoutLayoutIsDeleted) {
    const std::int32_t r = add_result("CHK", 1);
    add_run("R1", "FATIGUE", 1, 1, {r}, false);
    // The dialog holds the name left-adjusted while the run stores it right-adjusted, so a plain
    // comparison would not find it. The false above leaves out the layout record, and its absence
    // must not stop the deletion.
    EXPECT_EQ(run("Del+Chk+Acc", "R1      "), 0);
    EXPECT_EQ(count("RUN.NAM"), 0);
    EXPECT_EQ(count("CHK.NAM"), 0);
}

TEST_F(CheckResultDeletion, TheUpdatesProposeTheFirstRunAndTheFirstFatigueRun) {
    // No run exists yet, so the update has nothing to propose and refuses with 1.
    EXPECT_EQ(run("Del+Chk+Upd"), 1);
    EXPECT_TRUE(said("No Code Check Results exist."));
    add_run("Y1", "YIELD", 0, 0, {});
    add_run("P1", "PUNCH", 0, 0, {});
    // Two runs exist by now but neither is a fatigue run, so this update still refuses while the
    // general one below succeeds.
    EXPECT_EQ(run("Del+Fcf+Upd"), 1);
    EXPECT_TRUE(said("No Fatigue Check Results exist."));
    EXPECT_EQ(run("Del+Chk+Upd"), 0);
    // The proposal comes in the stored form, right-adjusted in 8 characters.
    EXPECT_EQ(proposed(), "      Y1");
    add_run("F1", "FATIGUE", 0, 0, {});
    // F1 is the third run, so this shows that the fatigue update picks by type and not by
    // position.
    EXPECT_EQ(run("Del+Fcf+Upd"), 0);
    EXPECT_EQ(proposed(), "      F1");
}

// Runs the same preparation with CHK, PCH and CTB left out; add_run then finds no CTB table and
// skips the layout.
class CheckResultDeletionWithoutTables : public CheckResultDeletion {
protected:
    bool with_result_tables() const override { return false; }
};

TEST_F(CheckResultDeletionWithoutTables, TheRunGoesWithANoteForItsResultAddresses) {
    // The addresses 5 and 6 name no records, as there is no table to hold them; they only give the
    // run something to report.
    add_run("Y1", "YIELD", 1, 2, {5, 6});
    add_run("U1", "OTHER", 1, 1, {5});
    EXPECT_EQ(run("Del+Chk+Acc", "Y1"), 0);
    EXPECT_TRUE(said("The model holds no CHK table;"));
    // A type without result records must go through as well when the tables are missing.
    EXPECT_EQ(run("Del+Chk+Acc", "U1"), 0);
    EXPECT_EQ(count("RUN.NAM"), 0);
    // -1 confirms that the table is really absent and was not created by the deletion.
    EXPECT_EQ(count("CHK.NAM"), -1);
}

}  // namespace
