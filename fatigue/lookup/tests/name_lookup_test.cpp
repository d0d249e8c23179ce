// fatigue/lookup/tests/name_lookup_test.cpp
//
// TVCADR on a small database: directory 1 with sections, materials and S-N curves,
// directory 2 (a superelement) with members, joints, its own sections, materials and
// S-N curves, and directory 3 without any table.
#include <gtest/gtest.h>

#include "fatigue/lookup/name_lookup.hpp"
#include "fatigue/lookup/tests/lookup_fixture.hpp"

namespace {

using namespace storage;

// The field names must match the key and deleted-mark names in the kind table of TVCADR, which
// looks the fields up by these strings.
constexpr FieldSchema kSecFields[] = {{"SEC.NAM", JCKEY, 0, 8, "Section name (JCKEY)"},
                                      {"SEC.VIS", JIVAR, 0, 0, "Section visibility (JIVAR)"}};
constexpr FieldSchema kMatFields[] = {{"MAT.NAM", JCKEY, 0, 8, "Material name (JCKEY)"},
                                      {"MAT.VIS", JIVAR, 0, 0, "Material visibility (JIVAR)"}};
// The key is 16 characters wide, against 8 for the other names, so the width passed to record()
// for a curve must be 16 too.
constexpr FieldSchema kSncFields[] = {{"SNC.NAM", JCKEY, 0, 16, "S-N curve name (JCKEY)"}};
// MEM.TYP exists but is an integer field, so a TYP lookup gets past the field name search and is
// turned away by the test for a character key.
constexpr FieldSchema kMemFields[] = {{"MEM.NAM", JCKEY, 0, 8, "Member external name (JCKEY)"},
                                      {"MEM.TYP", JIVAR, 0, 0, "Member type (JIVAR)"}};
constexpr FieldSchema kJntFields[] = {{"JNT.NAM", JCKEY, 0, 8, "Joint external name (JCKEY)"}};
constexpr TableSchema kSec{"SEC", "Section table", kSecFields};
constexpr TableSchema kMat{"MAT", "Material table", kMatFields};
constexpr TableSchema kSnc{"SNC", "S-N curve table", kSncFields};
constexpr TableSchema kMem{"MEM", "Member table", kMemFields};
constexpr TableSchema kJnt{"JNT", "Joint table", kJntFields};

// Each test starts with the three directories filled and directory 2 current. The record addresses
// are kept in members so that the expected results can refer to them.
class NameLookup : public lookup_test::LookupDatabase {
protected:
    void SetUp() override {
        LookupDatabase::SetUp();
        // Directory 1 gets no member or joint table, which lets the last case look for a member
        // where its key field does not exist.
        define({kSec, kMat, kSnc});
        // Records go into the current directory, so everything meant for the common data must be
        // written before directory 2 is opened.
        common_section = record("SEC.NAM", "  SECCOM", 8);
        common_deleted = record("SEC.NAM", "  SECDEL", 8);
        put_int("SEC.VIS", common_deleted, 1);
        common_material = record("MAT.NAM", "  MATCOM", 8);
        common_curve = record("SNC.NAM", "ZRVC-I", 16);
        open_directory(2);
        define({kMem, kJnt, kSec, kMat, kSnc});
        member = record("MEM.NAM", "    5001", 8);
        joint = record("JNT.NAM", "    1001", 8);
        local_section = record("SEC.NAM", "  SECCUR", 8);
        // The mark 1 makes this section report -1 although its name is found; the search does not
        // go on to directory 1 for it.
        put_int("SEC.VIS", local_section, 1);
        local_material = record("MAT.NAM", "  MATLOC", 8);
        put_int("MAT.VIS", local_material, 0);
        // A curve that exists only in directory 2, to show that a lookup from there does not find
        // it.
        record("SNC.NAM", "LOCAL-CURVE", 16);
        open_directory(3);
        // Opening directory 3 made it current, so directory 2 has to be selected again.
        go(2);
    }
public:
    // These members are public because the test body forms pointers such as &NameLookup::member,
    // and a derived test class may not do that through the base name for protected members.
    std::int32_t common_section = 0, common_deleted = 0, common_material = 0, common_curve = 0;
    std::int32_t member = 0, joint = 0, local_section = 0, local_material = 0;
};

TEST_F(NameLookup, FindsByKindInTheCurrentDirectoryAndTheCommonData) {
    struct Case {
        std::int32_t from;
        std::string kind, name;
        std::int32_t directory;
        // A pointer to member rather than a value: the row names the fixture field, and the loop
        // reads the address from the running test.
        std::int32_t NameLookup::*address;  // nullptr: not found
        std::int32_t status;
    };
    // In the rows that are not found, the expected directory equals the starting one, because
    // TVCADR sets DIRECTORY to 1 only after a hit there.
    const std::vector<Case> cases = {
        {2, "MEM", "    5001", 2, &NameLookup::member, 0},
        {2, "MEM", "    9999", 2, nullptr, -2},
        {2, "JNT", "    1001", 2, &NameLookup::joint, 0},
        {2, "JNT", "    1002", 2, nullptr, -2},
        // A section marked deleted in the current directory: its address, status -1.
        {2, "SEC", "  SECCUR", 2, &NameLookup::local_section, -1},
        {2, "SEC", "  SECCOM", 1, &NameLookup::common_section, 0},
        {2, "SEC", "  SECDEL", 1, &NameLookup::common_deleted, -1},
        {2, "SEC", "  NOSUCH", 2, nullptr, -2},
        {2, "MAT", "  MATLOC", 2, &NameLookup::local_material, 0},
        {2, "MAT", "  MATCOM", 1, &NameLookup::common_material, 0},
        {2, "MAT", "  NOSUCH", 2, nullptr, -2},
        // S-N curves only in the common data, with their 16-character names.
        {2, "SNC", std::string("ZRVC-I") + std::string(10, ' '), 1, &NameLookup::common_curve, 0},
        {2, "SNC", std::string("LOCAL-CURVE") + std::string(5, ' '), 2, nullptr, -2},
        // The element type field is no key: nothing is found by it.
        {2, "TYP", "      24", 2, nullptr, -2},
        // A directory without tables: sections and materials come from directory 1.
        {3, "SEC", "  SECCOM", 1, &NameLookup::common_section, 0},
        {3, "MAT", "  MATCOM", 1, &NameLookup::common_material, 0},
        {3, "MEM", "    5001", 3, nullptr, -2},
        {3, "JNT", "    1001", 3, nullptr, -2},
        {3, "SNC", std::string("ZRVC-I") + std::string(10, ' '), 1, &NameLookup::common_curve, 0},
        // A longer name matches only when its extra characters are blank.
        {2, "MAT", "  MATLOC        ", 2, &NameLookup::local_material, 0},
        {2, "MAT", "  MATLOCX", 2, nullptr, -2},
        {2, "SNC", "ZRVC-I", 1, &NameLookup::common_curve, 0},
        // From directory 1 itself.
        {1, "MAT", "  MATCOM", 1, &NameLookup::common_material, 0},
        {1, "MEM", "    5001", 1, nullptr, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " '" + c.name + "' from directory " + std::to_string(c.from));
        go(c.from);
        // No row expects -5, so an output that TVCADR failed to set would show up as a mismatch.
        std::int32_t directory = -5, address = -5, status = -5;
        TVCADR(c.kind, c.name, directory, address, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(directory, c.directory);
        EXPECT_EQ(address, c.address ? this->*c.address : -1);
        // Rows answered from directory 1 switch directories inside TVCADR, so this checks that the
        // switch is undone by the time it returns.
        EXPECT_EQ(current(), c.from);
    }
}

// The name is that of an existing member, so only the kind can cause the stop. TVCADR checks the
// kind before it touches the directories or its outputs, and the three letters XYZ replace the $$$
// of the message.
TEST_F(NameLookup, AnUnknownKindStopsTheProgramWithItsReport) {
    std::int32_t directory = 0, address = 0, status = 0;
    expect_stop([&] { TVCADR("XYZ", "    5001", directory, address, status); });
    EXPECT_TRUE(shown("Programming error. Sorry!"));
    EXPECT_TRUE(shown("Routine TVCADR with a XYZ argument."));
}

}  // namespace
