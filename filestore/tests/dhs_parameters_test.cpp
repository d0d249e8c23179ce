// Tests of the parameter block and IDHS00.
#include "filestore_test_support.hpp"

namespace {

using filestore_test::StoreTest;

class ParametersTest : public StoreTest {};

TEST_F(ParametersTest, SetWritesConfirmationOnThePrintUnit) {
    std::int64_t v = 2048;
    // The last argument selects the action: 1 stores v in the parameter, 2 reads the parameter
    // into v, and other values are refused with a message.
    IDHS00("NWR", v, 1);
    EXPECT_EQ(dhs_parameters().NWR, 2048);
    EXPECT_NE(printed().find("     Buffer size:       NWR    =  2048"), std::string::npos);
    // The IW line goes to the new unit.
    platform::OpenSpec spec;
    spec.name = path("unit7.txt");
    spec.status = platform::FileStatus::kReplace;
    ASSERT_EQ(platform::open_unit(7, spec), 0);
    v = 7;
    IDHS00("IW      ", v, 1);
    platform::close_unit(7);
    // printed() reads the fixture's unit only, so this file is read directly, after the close has
    // flushed it.
    std::ifstream in(path("unit7.txt"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "     Print unit:        IW     =     7");
    // Unit 7 is closed by now, so printing must be pointed back at the fixture's unit.
    dhs_parameters().IW = filestore_test::kPrintUnit;
}

TEST_F(ParametersTest, ReadOnlyAndUnknownNames) {
    std::int64_t v = 5;
    IDHS00("NMDF", v, 1);
    EXPECT_EQ(dhs_parameters().NMDF, 0);
    const std::string out = printed();
    EXPECT_NE(out.find("Not allowed to change parameter: NMDF"), std::string::npos);
    EXPECT_NE(out.find("*** ERROR return from IDHS00 ***"), std::string::npos);
    // IDHS00 refuses to set this one, so the field is written directly to give the read a value to
    // find.
    dhs_parameters().NMDF = 3;
    IDHS00("NMDF", v, 2);
    EXPECT_EQ(v, 3);
    // Names are case-sensitive, and an unknown one leaves the caller's value as it was.
    v = 77;
    IDHS00("nwr", v, 2);
    EXPECT_EQ(v, 77);
    EXPECT_NE(printed().find("Parameter name not recognized :nwr"), std::string::npos);
    IDHS00("NWR", v, 3);
    EXPECT_NE(printed().find("Option value not recognized :         3"), std::string::npos);
}

TEST_F(ParametersTest, LogicalsAndSwitches) {
    std::int64_t v = 0;
    IDHS00("LZERO", v, 2);
    EXPECT_EQ(v, 1);
    v = 2;
    IDHS00("LASY", v, 1);
    // Not every nonzero value counts as true: after 2 the field is 0, while 1 is stored as -1.
    EXPECT_EQ(dhs_parameters().LASY, 0);
    v = 1;
    IDHS00("LASY", v, 1);
    EXPECT_EQ(dhs_parameters().LASY, -1);
    v = 4;
    IDHS00("IPSW05", v, 1);
    v = 0;
    IDHS00("IPSW05", v, 2);
    EXPECT_EQ(v, 4);
    v = 0;
    IDHS00("LZERO", v, 1);
    EXPECT_NE(printed().find("Files Not cleared: LZERO =       F"), std::string::npos);
}

TEST_F(ParametersTest, ExtendedAreaLineOnlyWhenTracing) {
    std::int64_t v = 134217728;
    IDHS00("LENEXT", v, 1);
    // This check has to come before tracing is raised, because printed() returns everything since
    // the start of the test.
    EXPECT_EQ(printed().find("Extended buffer"), std::string::npos);
    dhs_parameters().IPSWAL = 3;
    IDHS00("LENEXT", v, 1);
    const std::string out = printed();
    // 134217728 words of 8 bytes are 1073741824 bytes, which is 1.00 GB in units of 2^30.
    EXPECT_NE(out.find("     Extended buffer:   LENEXT =   134217728 Numbers    1.00 GB"), std::string::npos);
    EXPECT_NE(out.find("Entering IDHS00: CPAR=LENEXT IPAR= 134217728 IOP=   1"), std::string::npos);
}

}  // namespace
