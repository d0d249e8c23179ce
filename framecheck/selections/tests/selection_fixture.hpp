// framecheck/selections/tests/selection_fixture.hpp
//
// A superelement directory (2) with members, joints, sections and the sets module's
// tables, and directory 1 with sections, for the tests of the member and joint
// selections. Members are made with a name, session index, joints and sections;
// sets of members by name.
#pragma once
#include <string>
#include <vector>

#include "fatigue/lookup/tests/lookup_fixture.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "framecheck/selections/tests/dialog_input.hpp"
#include "storage/sets/set_operations.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/entry.hpp"

namespace selection_test {

using namespace storage;

// Builds a small superelement database for each test and runs the selection walks over it. The
// schemas define the tables that SetUp creates; member() and joint() then add records, set_of()
// groups record numbers into a named set, and walk() and joint_walk() open, step and close a
// selection and return what it handed out. Sets are always made for directory 2, which SetUp
// leaves current, so a test that changes directory must come back before it makes members or sets.
inline constexpr FieldSchema kMemFields[] = {
    {"MEM.NAM", JCKEY, 0, 8, "Member external name (JCKEY)"},
    {"MEM.TYP", JIVAR, 0, 0, "Member type (JIVAR)"},
    {"MEM.JNT", JAARF, 20, 0, "Address of joints connected to Member (JAARF)"},
    {"MEM.CON", JIARV, 0, 0, "Internal element numbers making the member (JIARV)"},
    {"MEM.SEC", JCAVF, 0, 8, "Section name referring to SEC table (JCAVF)"},
    {"MEM.SE2", JCAVF, 0, 8, "Second section name (JCAVF)"},
    {"MEM.KEY", JIVAR, 0, 0, "Member session index (JIVAR)"},
    {"MEM.NSP", JIVAR, 0, 0, "Number of element result points (JIVAR)"},
};
inline constexpr FieldSchema kJntFields[] = {
    {"JNT.NAM", JCKEY, 0, 8, "Joint external name (JCKEY)"},
    {"JNT.XYZ", JRARF, 3, 0, "Joint coordinates (JRARF)"},
    {"JNT.MEM", JAARV, 0, 0, "Address of members connected to joint (JAARV)"},
    {"JNT.KEY", JIVAR, 0, 0, "Joint session index (JIVAR)"},
};
inline constexpr FieldSchema kSecFields[] = {{"SEC.NAM", JCKEY, 0, 8, "Section name (JCKEY)"},
                                             {"SEC.VIS", JIVAR, 0, 0, "Section visibility (JIVAR)"}};
inline constexpr TableSchema kMem{"MEM", "Member table", kMemFields};
inline constexpr TableSchema kJnt{"JNT", "Joint table", kJntFields};
inline constexpr TableSchema kSec{"SEC", "Section table", kSecFields};

// The toolkit and selection state lies outside the database, so it is reset at both ends of a
// test; otherwise a current selection left by one test would steer the CURRENT walk of the next.
class SelectionDatabase : public lookup_test::LookupDatabase {
protected:
    void SetUp() override {
        LookupDatabase::SetUp();
        toolkit::reset_toolkit();
        framecheck::reset_selections();
        // Sections go into the first directory as well as into directory 2, so that a section name
        // can be looked up in both places.
        define({kSec});
        open_directory(2);
        define({kMem, kJnt, kSec}, true);
    }
    void TearDown() override {
        framecheck::reset_selections();
        toolkit::reset_toolkit();
        LookupDatabase::TearDown();
    }
    static std::int32_t table_of(std::string_view f) { return field(f).first; }
    // The name is right-aligned, so "B20" is stored as "     B20". A negative key makes the ALL
    // walk and the options pass over the member, while a walk of a named set still returns it.
    std::int32_t member(std::string_view name, std::int32_t key = 0, std::vector<std::int32_t> joints = {},
                        std::vector<std::string> sections = {}, std::vector<std::string> second = {}) {
        // The lengths of the variable-length fields are fixed here and must equal the counts
        // written below. MEM.JNT is a fixed array of 20, so it needs no length.
        const std::int32_t r = record("MEM.NAM", right8(name), 8,
                                      {{"MEM.CON", 1},
                                       {"MEM.SEC", static_cast<std::int32_t>(sections.size())},
                                       {"MEM.SE2", static_cast<std::int32_t>(second.size())}});
        put_int("MEM.KEY", r, key);
        // Record 7 gets 4707, and so does record 107: the value is not unique.
        put_ints("MEM.CON", r, {4700 + r % 100});
        if (!joints.empty()) put_ints("MEM.JNT", r, joints);
        if (!sections.empty()) put_texts("MEM.SEC", r, sections, 8);
        if (!second.empty()) put_texts("MEM.SE2", r, second, 8);
        return r;
    }
    std::int32_t joint(std::string_view name, float x, float y, float z, std::int32_t key = 0) {
        // JNT.MEM is given no room, and member() does not fill it, so these joints do not lead
        // back to their members.
        const std::int32_t r = record("JNT.NAM", right8(name), 8, {{"JNT.MEM", 0}});
        put_reals("JNT.XYZ", r, {x, y, z});
        put_int("JNT.KEY", r, key);
        return r;
    }
    // A new set named name holding the records of the table.
    std::int32_t set_of(std::string_view name, std::string_view key_field, const std::vector<std::int32_t>& records) {
        const std::int32_t t = table_of(key_field);
        std::int32_t s = -1;
        DMCLEA(s);
        EXPECT_GT(s, 0);
        // The table is added even when records is empty, so that an empty set is ready to take
        // members later.
        DMADDT(s, 2, 0, t);
        put_text("SET.NAM", s, right8(name), 8);
        for (std::int32_t r : records) DMREMO(s, 2, 0, t, r);  // adds
        return s;
    }
    // The members of a set, in the set's own order.
    std::vector<std::int32_t> members_of(std::int32_t set, std::string_view key_field) {
        std::vector<std::int32_t> out;
        DMOPEN(set);
        DMFIND(set, table_of(key_field));
        for (;;) {
            std::int32_t d = 0, d2 = 0, t = 0, o = -1;
            // Starting o at -1 ends the loop if DMNEXT leaves it untouched.
            DMNEXT(set, d, d2, t, o);
            if (o <= 0) break;
            out.push_back(o);
        }
        DMCLOS(set);
        return out;
    }
    // The whole member walk of a selection text (first included); {-1} when refused.
    static std::vector<std::int32_t> walk(std::string_view spec) {
        std::int32_t first = 0;
        QVMSBG(spec, first);
        // A refused opening is closed as well, so that the next walk starts from a clean state.
        if (first == -1) {
            QVMSEN();
            return {-1};
        }
        std::vector<std::int32_t> out;
        // QVMSNX hands out the first record again, so first is not stored. The size limit keeps a
        // walk that never ends from hanging the test.
        for (std::int32_t r = 0; out.size() < 100000;) {
            QVMSNX(r);
            if (r == -1) break;
            out.push_back(r);
        }
        QVMSEN();
        return out;
    }
    static std::vector<std::int32_t> joint_walk(std::string_view spec) {
        std::int32_t first = 0;
        QVJSBG(spec, first);
        if (first == -1) {
            QVJSEN();
            return {-1};
        }
        std::vector<std::int32_t> out;
        for (std::int32_t r = 0; out.size() < 100000;) {
            QVJSNX(r);
            if (r == -1) break;
            out.push_back(r);
        }
        QVJSEN();
        return out;
    }
    static void put_dialog_text(std::string_view key, std::string_view value) {
        selection_test::put_dialog_text(key, value);
    }
    static void put_dialog_real(std::string_view key, float value) { selection_test::put_dialog_real(key, value); }
    // Call this before the step under test, so that shown() cannot be satisfied by an earlier
    // message.
    void forget_shown() { shown_.clear(); }
};

}  // namespace selection_test
