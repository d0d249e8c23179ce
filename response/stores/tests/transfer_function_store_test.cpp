// response/stores/tests/transfer_function_store_test.cpp
//
// The transfer-function store: tolerant matching of direction and Froude number,
// replacing an entry against appending one, the fetch limit, the refusal of a 361st
// entry, the store of many entries at once, the order of second-order values, the
// distinct lists of RSTRIX, the value at one frequency, the encounter frequency and
// the messages of missing objects.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "response/stores/tests/stores_fixture.hpp"
#include "response/stores/transfer_functions.hpp"

namespace {

using stores_test::blank;
using stores_test::lines3;

// Runs the first- and second-order store routines against directory 2, which the base fixture
// leaves current. A test calls control() first, because a store under a name without a control
// record is refused. store() then writes one entry, and fetch() and entries() read the result back
// through the public routines, while the inherited shown_ holds the messages they caused.
class TransferFunctionStore : public stores_test::StoresTest {
protected:
    // Relies on PUT creating the record when the name is new; second chooses the two-direction
    // table instead of the one-direction one.
    void control(const std::string& name, bool second = false) {
        // The type is padded to the 16 characters the control record takes, and the text is three
        // lines of 72.
        std::string type = "RIGID-MOTION    ", text = lines3("Heave");
        std::int32_t cpx = 1, st = 0;
        float depth = 0;
        if (second) {
            RS2TCA("PUT", name, type, text, cpx, depth, st);
        } else {
            RSTRCA("PUT", name, type, text, cpx, depth, st);
        }
        ASSERT_EQ(st, 0);
    }
    // Returns the status instead of asserting it, so that a test can also expect a refusal.
    std::int32_t store(const std::string& name, float dir, float fr, const std::vector<float>& frq) {
        std::vector<float> re(frq.size()), im(frq.size());
        for (std::size_t i = 0; i < frq.size(); ++i) {
            // Both parts derive from the frequency, so a fetched value tells where it came from:
            // 0.4 gives 4.0 and -0.4.
            re[i] = 10 * frq[i];
            im[i] = -frq[i];
        }
        // The count is passed by reference and zeroed on a refusal, hence a local variable rather
        // than the size itself.
        std::int32_t n = static_cast<std::int32_t>(frq.size()), st = 0;
        RSTRDS(name, dir, fr, n, frq, re, im, st);
        return st;
    }
    struct Fetched {
        std::int32_t status = 0, n = 0;
        std::vector<float> frq, re, im;
    };
    Fetched fetch(const std::string& name, float dir, float fr) {
        Fetched f;
        // Room for 300 values is more than a fetch delivers, so a shortened result shows the
        // store's limit and not that of the buffer.
        f.frq.assign(300, 0);
        f.re.assign(300, 0);
        f.im.assign(300, 0);
        RSTRDF(name, dir, fr, f.n, f.frq, f.re, f.im, f.status);
        // Cut to the delivered count so that a test can compare the whole vector with the expected
        // values.
        f.frq.resize(static_cast<std::size_t>(f.n));
        f.re.resize(static_cast<std::size_t>(f.n));
        return f;
    }
    std::int32_t entries(const std::string& name) {
        std::vector<float> dirs(400), frs(400);
        std::int32_t nd = 0, nf = 0, st = 0;
        RSTRIX(name, nd, dirs, nf, frs, st);
        // Packs both counts into one number: two directions and one Froude number give 2001. These
        // are distinct values, not entries; -1 stands for a failed call.
        return st == 0 ? nd * 1000 + nf : -1;
    }
};

TEST_F(TransferFunctionStore, EntriesMatchWithinTheTolerancesFirstMatchWinning) {
    control("HEAVE");
    ASSERT_EQ(store("HEAVE", 90.0f, 0.1f, {0.2f, 0.4f}), 0);
    struct Case {
        float dir, fr;
        std::int32_t status;
    };
    // The pairs enclose the tolerances from both sides: a direction 0.004 off is found and one
    // 0.006 off is not; for the Froude number the same holds at 0.0004 and 0.0006.
    for (const Case& c : {Case{90.004f, 0.1004f, 0}, Case{89.996f, 0.0996f, 0}, Case{90.006f, 0.1f, -1},
                          Case{90.0f, 0.1006f, -1}}) {
        SCOPED_TRACE(c.dir);
        // Messages accumulate, so they are cleared for each case; otherwise the check for silence
        // would see those of an earlier case.
        shown_.clear();
        const Fetched f = fetch("HEAVE", c.dir, c.fr);
        EXPECT_EQ(f.status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(f.frq, (std::vector<float>{0.2f, 0.4f}));
            EXPECT_TRUE(shown_.empty());
        } else {
            EXPECT_EQ(f.n, 0);
            // The name fills an eight-character slot of the message, which is why three blanks
            // follow HEAVE.
            EXPECT_TRUE(shown_line("Transfer function HEAVE   , for wave direction"));
            EXPECT_TRUE(shown_line("and Froude number"));
            EXPECT_TRUE(shown_line("No transfer function data returned"));
        }
    }
}

TEST_F(TransferFunctionStore, StoringTheSamePairReplacesAndANewPairAppends) {
    control("HEAVE");
    ASSERT_EQ(store("HEAVE", 0.0f, 0.0f, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}), 0);
    // The pair is off by 0.001 and 0.0001 and so hits the stored entry. Storing two values over
    // five also shows that no old tail remains.
    ASSERT_EQ(store("HEAVE", 0.001f, 0.0001f, {0.7f, 0.8f}), 0);
    EXPECT_EQ(entries("HEAVE"), 1001);
    EXPECT_EQ(fetch("HEAVE", 0.0f, 0.0f).frq, (std::vector<float>{0.7f, 0.8f}));
    // One data record after two stores proves that the entry was rewritten in place.
    EXPECT_EQ(records_of("TRD"), 1);
    ASSERT_EQ(store("HEAVE", 180.0f, 0.0f, {0.3f}), 0);
    EXPECT_EQ(entries("HEAVE"), 2001);
    EXPECT_EQ(records_of("TRD"), 2);
    EXPECT_EQ(fetch("HEAVE", 180.0f, 0.0f).re, (std::vector<float>{3.0f}));
}

TEST_F(TransferFunctionStore, AFetchDeliversAtMost201Values) {
    control("HEAVE");
    std::vector<float> frq(250);
    // Values 1 to 250 equal their positions, so a last value of 201 shows that the first 201 were
    // delivered, in order.
    std::iota(frq.begin(), frq.end(), 1.0f);
    ASSERT_EQ(store("HEAVE", 0.0f, 0.0f, frq), 0);
    const Fetched f = fetch("HEAVE", 0.0f, 0.0f);
    EXPECT_EQ(f.n, 201);
    EXPECT_EQ(f.frq.back(), 201.0f);
}

TEST_F(TransferFunctionStore, A361stEntryIsRefusedAndNothingIsStored) {
    control("HEAVE");
    // Whole degrees lie far outside the tolerance of each other, so each of the 360 stores appends
    // an entry.
    for (std::int32_t k = 0; k < 360; ++k) ASSERT_EQ(store("HEAVE", float(k), 0.0f, {0.5f}), 0) << k;
    shown_.clear();
    EXPECT_EQ(store("HEAVE", 400.0f, 0.0f, {0.5f}), -1);
    EXPECT_TRUE(shown_line("Transfer function HEAVE holds 360 entries"));
    // 360 directions with one Froude number pack to 360001; the record count below shows that the
    // refused entry left no data record either.
    EXPECT_EQ(entries("HEAVE"), 360001);
    EXPECT_EQ(records_of("TRD"), 360);
    // An existing entry is still rewritten.
    EXPECT_EQ(store("HEAVE", 359.0f, 0.0f, {0.9f}), 0);
    EXPECT_EQ(fetch("HEAVE", 359.0f, 0.0f).frq, (std::vector<float>{0.9f}));
}

// The store of many entries of one variable at once leaves what RSTRDS leaves when it
// stores them one after the other: an entry matching a stored one or one earlier in
// the list (within the tolerances) rewrites it, the last values winning; the others
// are appended in order; a 361st entry is refused with the entries before it stored.
TEST_F(TransferFunctionStore, EntriesStoredInBulkAreThoseStoredOneAfterTheOther) {
    // Two variables start with the same entry and get the same batch, one by single stores and the
    // other by the bulk store.
    control("ONE");
    control("BULK");
    ASSERT_EQ(store("ONE", 90.0f, 0.0f, {0.1f}), 0);
    ASSERT_EQ(store("BULK", 90.0f, 0.0f, {0.1f}), 0);
    struct Entry {
        float dir, fr;
        std::vector<float> frq;
    };
    // Six entries leave four pairs: 90 was stored before, 0 and 180 are each written twice, and
    // 270 is added with an empty frequency list, which still counts as an entry.
    const std::vector<Entry> batch = {
        {0.0f, 0.0f, {0.2f, 0.4f}},   {90.004f, 0.0f, {0.3f}},       // the stored entry rewritten
        {180.0f, 0.1f, {0.5f, 0.6f}}, {0.002f, 0.0004f, {0.7f}},     // the first of the batch rewritten
        {270.0f, 0.0f, {}},           {180.0f, 0.1f, {0.8f, 0.9f, 1.0f}}};
    // An entry of the list refers to these values, so they are completed before the list is built
    // and must live until the bulk call is over.
    std::vector<std::vector<float>> re, im;
    std::vector<response::TransferEntry> list;
    for (const Entry& e : batch) {
        std::vector<float> r, i;
        for (const float f : e.frq) r.push_back(10 * f), i.push_back(-f);
        re.push_back(r);
        im.push_back(i);
    }
    for (std::size_t k = 0; k < batch.size(); ++k) {
        list.push_back({batch[k].dir, batch[k].fr, batch[k].frq, re[k], im[k]});
        ASSERT_EQ(store("ONE", batch[k].dir, batch[k].fr, batch[k].frq), 0) << k;
    }
    // Starts at a value the store does not return, so that the 0 checked below must have been set
    // by the call.
    std::int32_t status = 9;
    response::store_transfer_entries("BULK", list, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(entries("BULK"), entries("ONE"));
    // Directions 90, 0, 180 and 270 with Froude numbers 0 and 0.1 pack to 4002.
    EXPECT_EQ(entries("BULK"), 4002);
    for (const Entry& e : batch) {
        const Fetched one = fetch("ONE", e.dir, e.fr), bulk = fetch("BULK", e.dir, e.fr);
        EXPECT_EQ(bulk.status, one.status) << e.dir;
        EXPECT_EQ(bulk.frq, one.frq) << e.dir;
        EXPECT_EQ(bulk.re, one.re) << e.dir;
    }
    EXPECT_EQ(fetch("BULK", 0.0f, 0.0f).frq, (std::vector<float>{0.7f}));
    EXPECT_EQ(fetch("BULK", 180.0f, 0.1f).frq, (std::vector<float>{0.8f, 0.9f, 1.0f}));
    EXPECT_EQ(records_of("TRD"), 8);  // four entries of each
    // 362 entries at once: the 361st is refused, the 360 before it are stored.
    control("FULL");
    std::vector<response::TransferEntry> many;
    const std::vector<float> frq{0.5f}, values{5.0f};
    // The entries can share one pair of vectors because their directions alone tell them apart.
    for (std::int32_t k = 0; k < 362; ++k) many.push_back({float(k), 0.0f, frq, values, values});
    shown_.clear();
    response::store_transfer_entries("FULL", many, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(shown_line("Transfer function FULL holds 360 entries"));
    EXPECT_EQ(entries("FULL"), 360001);
    // Direction 359 is the 360th entry, the last one accepted before the refusal.
    EXPECT_EQ(fetch("FULL", 359.0f, 0.0f).re, (std::vector<float>{5.0f}));
    // A variable without a control record.
    shown_.clear();
    response::store_transfer_entries("NONE", many, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(shown_line("Transfer function named NONE     does not exist"));
}

TEST_F(TransferFunctionStore, SecondOrderValuesAreOrderedByTheSecondThenTheFirstFrequency) {
    control("FRCSUM1", true);
    // The third and second quadruples share the second frequency 0.1, so the first frequency has
    // to decide between them.
    std::vector<float> fr1{0.5f, 0.4f, 0.2f}, fr2{0.3f, 0.1f, 0.1f}, re{1, 2, 3}, im{-1, -2, -3};
    std::int32_t n = 3, st = 0;
    RS2TDS("FRCSUM1", 0.0f, 90.0f, 0.0f, n, fr1, fr2, re, im, st);
    ASSERT_EQ(st, 0);
    // The store sorts the caller's own arrays, which is why they are checked before anything is
    // fetched.
    EXPECT_EQ(fr2, (std::vector<float>{0.1f, 0.1f, 0.3f}));
    EXPECT_EQ(fr1, (std::vector<float>{0.2f, 0.4f, 0.5f}));
    EXPECT_EQ(re, (std::vector<float>{3, 2, 1}));
    EXPECT_EQ(im, (std::vector<float>{-3, -2, -1}));
    std::vector<float> a(10), b(10), c(10), d(10);
    RS2TDF("FRCSUM1", 0.003f, 90.003f, 0.0f, n, a, b, c, d, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(n, 3);
    // The real part 3 came in with the pair 0.2 and 0.1, so it has to lead after the sort.
    EXPECT_EQ(c[0], 3.0f);
    // The two directions are not interchangeable: an entry at 0 and 90 is not found at 90 and 0.
    RS2TDF("FRCSUM1", 90.0f, 0.0f, 0.0f, n, a, b, c, d, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("Second order transfer function FRCSUM1 for wave directions"));
}

TEST_F(TransferFunctionStore, IndexListsDistinctDirectionsAndFroudeNumbersInOrderOfFirstAppearance) {
    control("HEAVE");
    ASSERT_EQ(store("HEAVE", 0.0f, 0.1f, {0.5f}), 0);
    ASSERT_EQ(store("HEAVE", 0.0f, 0.2f, {0.5f}), 0);
    ASSERT_EQ(store("HEAVE", 90.0f, 0.1f, {0.5f}), 0);
    std::vector<float> dirs(10), frs(10);
    std::int32_t nd = 0, nf = 0, st = 0;
    RSTRIX("HEAVE", nd, dirs, nf, frs, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(nd, 2);
    ASSERT_EQ(nf, 2);
    // Directions are kept in radians and converted back on reading, so they are compared with a
    // margin; Froude numbers come back exactly.
    EXPECT_NEAR(dirs[0], 0.0f, 1e-5);
    EXPECT_NEAR(dirs[1], 90.0f, 1e-4);
    EXPECT_EQ(frs[0], 0.1f);
    EXPECT_EQ(frs[1], 0.2f);
}

TEST_F(TransferFunctionStore, OneFrequencyIsFoundWithinItsToleranceElseMinusTwoWithoutAMessage) {
    control("HEAVE");
    ASSERT_EQ(store("HEAVE", 0.0f, 0.0f, {0.2f, 0.4f}), 0);
    float re = 0, im = 0;
    std::int32_t st = 0;
    // 0.4008 is 0.0008 away from the stored 0.4 and still counts as that frequency, so its values
    // 4.0 and -0.4 are returned.
    RSTRSF("HEAVE", 0.0f, 0.0f, 0.4008f, re, im, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(re, 4.0f);
    EXPECT_EQ(im, -0.4f);
    shown_.clear();
    // The entry exists but the frequency does not, which gives -2 without a message, unlike the -1
    // of a missing entry.
    RSTRSF("HEAVE", 0.0f, 0.0f, 0.3f, re, im, st);
    EXPECT_EQ(st, -2);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(TransferFunctionStore, EncounterFrequencyOfTheDataSetsLength) {
    // L = 100 for data set 2; U = Fn sqrt(g L).
    const float length[1] = {100.0f};
    std::int32_t st = 0;
    HXPURA("CHAR LENGTH", 1, length, 2, st);
    ASSERT_EQ(st, 0);
    // With these numbers u is about 3.13 and u/g about 0.319, so a frequency of 1.0 becomes about
    // 1.319 at heading 0 and 0.681 at heading pi.
    const double g = 9.81, u = 0.1 * std::sqrt(g * 100.0);
    struct Case {
        float froude, heading;
        std::vector<double> expected;
    };
    const std::vector<double> w = {0.2, 0.5, 1.0};
    const Case cases[] = {
        {0.0f, 0.0f, w},
        {0.1f, 0.0f, {0.2 + 0.04 * u / g, 0.5 + 0.25 * u / g, 1.0 + u / g}},
        {0.1f, 3.1415927f, {0.2 - 0.04 * u / g, 0.5 - 0.25 * u / g, 1.0 - u / g}},
        {0.1f, 1.5707964f, w},
    };
    for (const Case& c : cases) {
        // The conversion works in place, so each case starts from a fresh copy.
        std::vector<float> v(w.begin(), w.end());
        RSENCF(3, c.froude, c.heading, v);
        for (std::size_t k = 0; k < v.size(); ++k) EXPECT_NEAR(v[k], c.expected[k], 1e-5) << c.heading;
    }
    std::vector<float> v = {0.7f};
    // A count of 0 must leave the array as it was.
    RSENCF(0, 0.1f, 0.0f, v);
    EXPECT_EQ(v[0], 0.7f);
}

TEST_F(TransferFunctionStore, MissingTransferFunctionsAreReportedAndNothingIsStored) {
    std::string type = blank(16), text = lines3("");
    std::int32_t cpx = 0, st = 0, n = 1;
    float depth = 0;
    // GET does not create a record as PUT does.
    RSTRCA("GET", "NONE", type, text, cpx, depth, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("Transfer function named NONE     does not exist"));
    EXPECT_TRUE(shown_line("No transfer function control data returned"));
    const std::vector<float> one{1.0f};
    RSTRDS("NONE", 0.0f, 0.0f, n, one, one, one, st);
    EXPECT_EQ(st, -1);
    // A refused store sets the caller's count to 0, which is why n is set to 1 again before the
    // second-order call.
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(shown_line("No transfer function data stored"));
    RS2TCA("GET", "NONE", type, text, cpx, depth, st);
    EXPECT_EQ(st, -1);
    // The second-order message trims the name, so no padding follows NONE here.
    EXPECT_TRUE(shown_line("Second order transfer function named NONE does not exist."));
    std::vector<float> a(1), b(1), c(1), d(1);
    n = 1;
    RS2TDS("NONE", 0.0f, 0.0f, 0.0f, n, a, b, c, d, st);
    EXPECT_EQ(st, -1);
    // One message line, wrapped at the width of the message buffer.
    EXPECT_TRUE(shown_line("Second order transfer function named NONE does not exist. No transfer"));
    EXPECT_TRUE(shown_line("function data stored"));
    // None of the refused calls may have created a control record on the way.
    EXPECT_EQ(records_of("TRC"), 0);
    EXPECT_EQ(records_of("2TC"), 0);
}

}  // namespace
