// interface/tests/conversion_test.cpp
//
// A generated model through the whole road: formatted file to direct-access file
// with the toolkit's copy, read back through the toolkit's readers and the
// library, and copied back to a formatted file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "femdb/card_files.hpp"
#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/superelements.hpp"
#include "femdb/text_records.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/element_data.hpp"
#include "interface/model_generator.hpp"
#include "interface/result_copy.hpp"
#include "interface/tests/interface_test_support.hpp"

namespace {

using interface::GeneratedModel;
using interface::ModelElement;
using interface::ModelOptions;
using filestore_test::file_text;
using interface_test::StartedToolkitFixture;
using interface_test::ToolkitFixture;

// A store that records what the result-file interface writes as whole 8-byte words
// (integers, double-precision values) and every single-precision write, so that a
// test can turn a native file into the file that a machine of the other byte order
// writes: there every number is stored in reversed byte order (4-byte units per
// unit, 8-byte words per word) while characters keep their storage order.
class RecordingAccess final : public femdb::MdAccess {
public:
    // The wrapped store is held by reference and must outlive this object. Calls go straight
    // through to it; the writing ones are noted on the way.
    explicit RecordingAccess(femdb::MdAccess& store) : s_(store) {}
    std::set<std::int64_t> wide_words;  // 1-based word addresses
    // Keeps the units as well as the address, because the test later recognises names and text
    // records by their content.
    std::vector<std::pair<std::int64_t, std::vector<femdb::Word32>>> singles;  // half-word address, units

    void open(std::int64_t f, std::string_view n, std::string& st) override { s_.open(f, n, st); }
    void close(std::int64_t f) override { s_.close(f); }
    bool is_open(std::int64_t f) override { return s_.is_open(f); }
    void flush(std::int64_t f) override { s_.flush(f); }
    std::int64_t max_files() override { return s_.max_files(); }
    std::int64_t file_class(std::int64_t f) override { return s_.file_class(f); }
    std::int64_t swap_state(std::int64_t f) override { return s_.swap_state(f); }
    void read_singles(std::int64_t f, std::int64_t& ipt, std::span<femdb::Word32> b) override { s_.read_singles(f, ipt, b); }
    void write_singles(std::int64_t f, std::int64_t& ipt, std::span<const femdb::Word32> b) override {
        // ipt is passed by reference and the store may move it, so the address is noted before the
        // call is forwarded.
        singles.emplace_back(ipt, std::vector<femdb::Word32>(b.begin(), b.end()));
        s_.write_singles(f, ipt, b);
    }
    void read_ints(std::int64_t f, std::int64_t& ipt, std::span<std::int64_t> b) override { s_.read_ints(f, ipt, b); }
    void write_ints(std::int64_t f, std::int64_t& ipt, std::span<const std::int64_t> b) override {
        wide(ipt, static_cast<std::int64_t>(b.size()));
        s_.write_ints(f, ipt, b);
    }
    void read_doubles(std::int64_t f, std::int64_t& ipt, std::span<femdb::Word64> b) override { s_.read_doubles(f, ipt, b); }
    void write_doubles(std::int64_t f, std::int64_t& ipt, std::span<const femdb::Word64> b) override {
        wide(ipt, static_cast<std::int64_t>(b.size()));
        s_.write_doubles(f, ipt, b);
    }
    // Filling a range with one value also writes 8-byte integers, so all n words are noted as
    // wide.
    void set_ints(std::int64_t f, std::int64_t a, std::int64_t n, std::int64_t v) override {
        wide(a, n);
        s_.set_ints(f, a, n, v);
    }
    std::int64_t allocate_singles(std::int64_t f, std::int64_t n) override { return s_.allocate_singles(f, n); }
    std::int64_t allocate_doubles(std::int64_t f, std::int64_t n) override { return s_.allocate_doubles(f, n); }
    std::int64_t allocate_ints(std::int64_t f, std::int64_t n) override { return s_.allocate_ints(f, n); }
    void release_singles(std::int64_t f, std::int64_t a, std::int64_t n) override { s_.release_singles(f, a, n); }
    void release_doubles(std::int64_t f, std::int64_t a, std::int64_t n) override { s_.release_doubles(f, a, n); }
    void release_ints(std::int64_t f, std::int64_t a, std::int64_t n) override { s_.release_ints(f, a, n); }

private:
    // Adds n consecutive word addresses. A set is used because the same word can be written
    // several times, and reversing it twice would undo the swap.
    void wide(std::int64_t first, std::int64_t n) {
        for (std::int64_t k = 0; k < n; ++k) wide_words.insert(first + k);
    }
    femdb::MdAccess& s_;
};

// The units of a text piece at unit address at of words (a name item or a line).
std::int64_t piece_units(femdb::Word32 header) {
    const std::int64_t nw = static_cast<std::int64_t>(header) % 256, nchar = static_cast<std::int64_t>(header) / 256;
    if (nw < 2 || nw > 21 || nchar < nw - 1 || nchar > 4 * (nw - 1)) return 0;
    return nw;
}


class Conversion : public StartedToolkitFixture {
protected:

    // Takes a free unit between 40 and 60 and returns it; the caller has to close it. An input
    // must exist and is opened for reading only, while an output replaces an older file of that
    // name.
    std::int32_t open_text(const std::string& file, bool input, bool unformatted = false) {
        const std::int32_t unit = platform::find_free_unit(40, 60);
        platform::OpenSpec spec;
        spec.name = file;
        spec.status = input ? platform::FileStatus::kOld : platform::FileStatus::kReplace;
        if (unformatted) spec.form = platform::FileForm::kUnformatted;
        if (input) spec.action = platform::FileAction::kRead;
        EXPECT_EQ(platform::open_unit(unit, spec), 0);
        return unit;
    }

    // Copies the formatted (or unformatted) interface file into a new direct-access
    // file on MD-file 1 and leaves the latter selected as input and output.
    void to_direct_access(const std::string& bxf, bool unformatted = false) {
        std::string status = "NEW";
        status.resize(20, ' ');
        // The status string carries the request in and the outcome back, padded to 20 characters.
        OPEN73(1, "", path("model.BXN"), "", status);
        ASSERT_NE(status.substr(0, 5), "ERROR");
        std::int32_t in = open_text(bxf, true, unformatted), out = 1, ierr = 0;
        SRES73(in, unformatted ? kKindUnformatted : kKindFormatted, out, kKindVeblan, 0, ierr);
        ASSERT_EQ(ierr, 0);
        MRES73(0, ierr);
        // The copy into a direct-access file writes no IEND card, so IERR still holds the end
        // status of the reader. Here 7301 or 7302 means success, not 0.
        EXPECT_TRUE(ierr == 7301 || ierr == 7302) << ierr;
        if (ierr != 7301 && ierr != 7302) {
            for (const auto& l : printed()) ADD_FAILURE() << l;
        }
        platform::close_unit(in);
        in = 1;
        // The text unit is closed by now, so the direct-access file replaces it as the selected
        // input.
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
        ASSERT_GE(ierr, 0);
    }

    // Copies a formatted interface file to a new unformatted one; neither stays selected.
    void to_unformatted(const std::string& bxf, const std::string& bxu) {
        std::int32_t in = open_text(bxf, true), out = open_text(bxu, false, true), ierr = 0;
        SRES73(in, kKindFormatted, out, kKindUnformatted, 0, ierr);
        ASSERT_EQ(ierr, 0);
        MRES73(0, ierr);
        ASSERT_EQ(ierr, 0);
        platform::close_unit(in);
        platform::close_unit(out);
        // Negative unit numbers take the closed units out of the selection, so no later call reads
        // or writes through them.
        SRES73(in = -in, kKindFormatted, out = -out, kKindUnformatted, 0, ierr);
    }

    // Copies the current input file to a new formatted file.
    std::int32_t to_formatted(const std::string& bxf) {
        std::int32_t in = 1, out = open_text(bxf, false), ierr = 0;
        SRES73(in, kKindVeblan, out, kKindFormatted, 0, ierr);
        EXPECT_GE(ierr, 0);
        MRES73(0, ierr);
        platform::close_unit(out);
        return ierr;
    }

    // Reads one record of up to 2000 words in single precision. Element 0 of the result is word 1
    // of the record. A nonzero ierr gives an empty vector, so callers must check it before they
    // index.
    std::vector<float> record(std::string_view name, std::vector<std::int32_t> refs, std::int32_t& ierr) {
        std::vector<femdb::Word32> buf(2000);
        std::int32_t nw = 0;
        GRES73(name, nw, refs, static_cast<std::int32_t>(refs.size()), buf, 2000, ierr);
        std::vector<float> out;
        for (std::int32_t i = 0; i < nw && ierr == 0; ++i) out.push_back(femdb::real_of(buf[static_cast<std::size_t>(i)]));
        return out;
    }

    // A short check for the double-precision test, which compares the stresses itself: the
    // external number in word 2 of each node record must match the model.
    void check_nodes_only(const GeneratedModel& m) {
        std::int32_t ierr = 0;
        for (const auto& n : m.nodes) {
            const std::vector<float> g = record("GNODE", {n.internal}, ierr);
            ASSERT_EQ(ierr, 0);
            EXPECT_EQ(g[1], float(n.external));
        }
    }

    // Reads the model back and compares it with what was generated.
    void check_model(const GeneratedModel& m) {
        std::int32_t ierr = 0;
        for (const auto& n : m.nodes) {
            const std::vector<float> g = record("GNODE", {n.internal}, ierr);
            ASSERT_EQ(ierr, 0) << "GNODE " << n.internal;
            EXPECT_EQ(g[1], float(n.external));
            EXPECT_EQ(g[2], float(n.internal));
            const std::vector<float> c = record("GCOORD", {n.internal}, ierr);
            ASSERT_EQ(ierr, 0);
            // The coordinates are compared exactly, since a value written and read back must give
            // the same single-precision number.
            EXPECT_EQ(c[2], n.x);
            EXPECT_EQ(c[3], n.y);
            EXPECT_EQ(c[4], n.z);
        }
        for (const auto& e : m.elements) {
            const std::vector<float> g = record("GELMNT1", {e.internal}, ierr);
            ASSERT_EQ(ierr, 0);
            EXPECT_EQ(g[1], float(e.external));
            EXPECT_EQ(g[3], float(e.type));
            // The node numbers of the element begin at word 6 of the record, which is index 5
            // here.
            for (std::size_t k = 0; k < e.nodes.size(); ++k) EXPECT_EQ(g[5 + k], float(e.nodes[k]));
            std::vector<std::int32_t> geo(30, 0);
            std::int32_t n = 0;
            BXFGF1("GEONO", e.internal, 30, n, geo, ierr);
            EXPECT_EQ(ierr, 0);
            // n comes back as the number of values delivered, so only that part of the 30-entry
            // buffer is compared.
            EXPECT_EQ(std::vector<std::int32_t>(geo.begin(), geo.begin() + n), e.geono);
            BXFGF1("ECCNO", 0, 30, n, geo, ierr);
            EXPECT_EQ(ierr, 0);
            // One value is expected when the element has a nonzero eccno and none otherwise.
            EXPECT_EQ(n, e.eccno != 0 ? 1 : 0);
            if (e.eccno != 0) {
                EXPECT_EQ(geo[0], e.eccno);
            }
            // An element without result points ends its checks here; the later loop over the
            // stresses skips it in the same way.
            if (e.points == 0) continue;  // no stress records
            std::array<std::int32_t, 4> out{};
            std::vector<std::int32_t> table(64, 0);
            std::vector<float> coord(3 * 64, 0);
            // The first two sizes go in as 3 and match the strides 3 and 9 used on the table
            // below. BXFDPT returns the true grid sizes in the same variables.
            std::int32_t n1 = 3, n2 = 3, n3 = 0;
            BXFDPT(e.internal, 1, out, n1, n2, n3, table, coord, ierr);
            ASSERT_EQ(ierr, 0);
            EXPECT_EQ(out[1], e.type);
            // Packs three sizes into one number, so a single comparison covers them: a grid of 2
            // by 2 by 5 gives 20205.
            EXPECT_EQ(n1 * 10000 + n2 * 100 + n3, e.grid_a * 10000 + e.grid_b * 100 + e.grid_c);
            std::size_t p = 0;
            for (std::int32_t i = 0; i < n1; ++i) {
                for (std::int32_t j = 0; j < n2; ++j) {
                    for (std::int32_t k = 0; k < n3; ++k) {
                        // The generated grid runs fastest in k, the returned table fastest in i
                        // with fixed strides. In a 2 by 2 by 2 grid the point i=1, j=0, k=1 is
                        // entry (1*2+0)*2+1 = 5 of the grid and entry 1+0+9 = 10 of the table.
                        const auto& gp = e.grid[static_cast<std::size_t>((i * n2 + j) * n3 + k)];
                        EXPECT_EQ(table[static_cast<std::size_t>(i + 3 * j + 9 * k)], gp.number);
                        // A grid position without a point has number -1 and no coordinates. The
                        // coordinates are packed, so p moves on for real points only.
                        if (gp.number == -1) continue;
                        EXPECT_EQ(coord[3 * p], gp.x);
                        EXPECT_EQ(coord[3 * p + 1], gp.y);
                        EXPECT_EQ(coord[3 * p + 2], gp.z);
                        ++p;
                    }
                }
            }
            std::vector<std::int32_t> codes(20, 0);
            std::int32_t ref = e.definition, ncode = 0;
            BXFRDC("RDSTRESS", ref, 0, codes, ncode, ierr);
            ASSERT_EQ(ierr, 0);
            // Definition numbers start at 1 and the vector at 0, hence the subtraction.
            const auto& def = m.definitions[static_cast<std::size_t>(e.definition - 1)].codes;
            ASSERT_EQ(ncode, static_cast<std::int32_t>(def.size()));
            for (std::size_t k = 0; k < def.size(); ++k) EXPECT_EQ(codes[k], def[k]);
        }
        for (std::size_t c = 0; c < m.cases.size(); ++c) {
            const auto& rc = m.cases[c];
            const std::vector<float> r = record("RDRESREF", {rc.reference}, ierr);
            ASSERT_EQ(ierr, 0);
            EXPECT_EQ(r[1], float(rc.reference));
            EXPECT_EQ(r[3], float(rc.external));
            EXPECT_EQ(r[4], float(rc.type));
            EXPECT_EQ(r[5], float(rc.complex));
            // The attributes: direction and frequency (or time step) of a wave case,
            // slot and value of a static component, none for a plain static case.
            // With WDRESREF the case's own values are 0 and WDRESREF holds them.
            std::vector<float> attributes;
            // Only wave cases with a frequency refer to a WDRESREF record; their own heading and
            // omega are then expected as 0.
            const bool referenced = m.options.wdresref && rc.frequency > 0;
            if (rc.step > 0) {
                // The list starts with the number of attributes. Each attribute is a code followed
                // by its values: 5 with direction and heading, 2 with step and time, 7 with
                // frequency and omega, 11 with component and value.
                attributes = {2, 5, float(rc.direction), rc.heading, 2, float(rc.step), rc.time};
            } else if (rc.type == 2) {
                attributes = {2, 5, float(rc.direction), referenced ? 0.0f : rc.heading, 7, float(rc.frequency),
                              referenced ? 0.0f : rc.omega};
            } else if (rc.component > 0) {
                attributes = {1, 11, float(rc.component), rc.component_value};
            } else {
                attributes = {0};
            }
            // The whole tail from word 7 is compared, so a record with extra or missing words
            // fails as well as one with a wrong value.
            EXPECT_EQ(std::vector<float>(r.begin() + 6, r.end()), attributes) << "case " << rc.reference;
            if (referenced) {
                const std::vector<float> w = record("WDRESREF", {rc.reference}, ierr);
                ASSERT_EQ(ierr, 0);
                // The first word is the length of the record: ten words in all.
                EXPECT_EQ(w, (std::vector<float>{10, float(rc.reference), 1, 2, 1, float(rc.direction), rc.heading, 2,
                                                 float(rc.frequency), rc.omega}));
            }
            for (std::size_t e = 0; e < m.elements.size(); ++e) {
                if (m.elements[e].points == 0) continue;
                // A stress record has two references, the result case first and the element
                // second.
                const std::vector<float> s = record("RVSTRESS", {rc.reference, m.elements[e].internal}, ierr);
                ASSERT_EQ(ierr, 0);
                const auto& expected = m.stresses[c][e];
                // Five leading words come before the stresses, the fifth being the definition
                // number. The size is asserted first so that the loop below cannot index beyond
                // the record.
                ASSERT_EQ(s.size(), 5 + expected.size());
                EXPECT_EQ(s[4], float(m.elements[e].definition));
                for (std::size_t k = 0; k < expected.size(); ++k) {
                    // The model holds the stresses in double precision, so they are rounded to
                    // float for this reader. The message gives the word number counted from 1,
                    // hence k + 6.
                    ASSERT_EQ(s[5 + k], float(expected[k])) << "case " << c << " element " << e << " word " << k + 6;
                }
            }
        }
    }
};

// Runs one model of four-node shells and one of mixed elements with a static case from formatted
// file to direct access and back. The returned file must equal the first one byte for byte.
TEST_F(Conversion, GeneratedModelsReadBackAndCopyBackIdentically) {
    struct Case {
        std::vector<ModelElement> types;
        bool static_case;
    };
    const std::vector<Case> cases = {
        {{ModelElement::kShell4}, false},
        {{ModelElement::kShell8, ModelElement::kTriangle, ModelElement::kSolid8}, true},
    };
    for (const Case& c : cases) {
        // Both rounds run in one test, so the library starts the second without files or headers
        // left from the first.
        femdb::reset_result_interface();
        ModelOptions o;
        o.element_types = c.types;
        o.static_case = c.static_case;
        const GeneratedModel m = interface::generate_model(o);
        ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
        to_direct_access(path("model.BXF"));
        check_model(m);
        // An interface output ends with the IEND write, so success is 0 here, unlike in
        // to_direct_access.
        EXPECT_EQ(to_formatted(path("back.BXF")), 0);
        // Guards the comparison below: two empty files would be equal too.
        EXPECT_GT(file_text(path("back.BXF")).size(), 10000u);
        // The files are compared inside EXPECT_TRUE so that a mismatch does not print both texts
        // in full; the other tests do the same.
        EXPECT_TRUE(file_text(path("back.BXF")) == file_text(path("model.BXF")));
        std::int32_t ierr = 0;
        CLOS73(0, ierr);
        EXPECT_FALSE(printed_has("ERROR"));
        EXPECT_FALSE(printed_has("WARNING"));
    }
}

// Checks that stresses stored in double precision come back with all their digits through
// GREM73_D, and rounded through the single-precision reader.
TEST_F(Conversion, DoublePrecisionStressesKeepTheirDigits) {
    ModelOptions o;
    o.double_precision = true;
    o.directions = 1;
    o.frequencies = 2;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
    to_direct_access(path("model.BXF"));
    for (std::size_t c = 0; c < m.cases.size(); ++c) {
        for (std::size_t e = 0; e < m.elements.size(); ++e) {
            const auto& expected = m.stresses[c][e];
            // Sized to the exact record length, five leading words plus the stresses, so a status
            // of 0 together with the right nw shows that nothing was cut off.
            std::vector<femdb::Word64> rec(expected.size() + 5);
            const std::array<std::int32_t, 2> refs{m.cases[c].reference, m.elements[e].internal};
            std::int32_t nw = 0, nwr = static_cast<std::int32_t>(rec.size()), ierr = 0;
            GREM73_D("RVSTRESS", nw, refs, 2, 1, rec, nwr, ierr);
            ASSERT_EQ(ierr, 0);
            ASSERT_EQ(nw, static_cast<std::int32_t>(rec.size()));
            // Compared as doubles without any tolerance: a pass through single precision anywhere
            // on the way would show here.
            for (std::size_t k = 0; k < expected.size(); ++k) ASSERT_EQ(femdb::real_of(rec[5 + k]), expected[k]);
            // The single-precision reader gives them rounded.
            std::int32_t ierr1 = 0;
            const std::vector<float> s = record("RVSTRESS", {refs[0], refs[1]}, ierr1);
            ASSERT_EQ(ierr1, 0);
            // One value per record is enough to show that the single-precision reader accepts a
            // double-precision group and rounds its values.
            EXPECT_EQ(s[5], static_cast<float>(expected[0]));
        }
    }
    check_nodes_only(m);
    EXPECT_EQ(to_formatted(path("back.BXF")), 0);
    EXPECT_TRUE(file_text(path("back.BXF")) == file_text(path("model.BXF")));
    std::istringstream a(file_text(path("model.BXF"))), b(file_text(path("back.BXF")));
    // This loop adds no new condition. It finds the first differing line and prints both versions,
    // which the comparison above cannot show. The count n starts at 1, and the loop ends with the
    // shorter text.
    int n = 0;
    for (std::string la, lb; std::getline(a, la) && std::getline(b, lb);) {
        ++n;
        if (la != lb) {
            ADD_FAILURE() << "line " << n << "\n  " << la << "\n  " << lb;
            break;
        }
    }
}

// Takes the longer road: formatted to unformatted to direct access and back to formatted. A loss
// of digits or a changed card at one of the three copies shows in the stresses or in the final
// comparison.
TEST_F(Conversion, DoublePrecisionRoundTripsThroughAnUnformattedFile) {
    ModelOptions o;
    o.element_types = {ModelElement::kShell8, ModelElement::kTriangle};
    o.double_precision = true;
    o.static_case = true;
    o.directions = 2;
    o.frequencies = 2;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
    // Formatted to unformatted, then the unformatted file into direct access.
    to_unformatted(path("model.BXF"), path("model.BXU"));
    to_direct_access(path("model.BXU"), true);
    std::int32_t ierr = 0;
    // Every stress keeps all its digits, and the single-precision readers see the model.
    for (std::size_t c = 0; c < m.cases.size(); ++c) {
        for (std::size_t e = 0; e < m.elements.size(); ++e) {
            const auto& expected = m.stresses[c][e];
            std::vector<femdb::Word64> rec(expected.size() + 5);
            const std::array<std::int32_t, 2> refs{m.cases[c].reference, m.elements[e].internal};
            std::int32_t nw = 0, nwr = static_cast<std::int32_t>(rec.size());
            GREM73_D("RVSTRESS", nw, refs, 2, 1, rec, nwr, ierr);
            ASSERT_EQ(ierr, 0);
            ASSERT_EQ(nw, static_cast<std::int32_t>(rec.size()));
            // The same exact comparison as for the formatted input; the unformatted file in
            // between must not cost a digit.
            for (std::size_t k = 0; k < expected.size(); ++k) ASSERT_EQ(femdb::real_of(rec[5 + k]), expected[k]);
        }
    }
    // The readers here work in single precision, so this also covers reading a double-precision
    // file through them, with mixed element types and a static case.
    check_model(m);
    // And back to the formatted file the generator wrote, card for card.
    EXPECT_EQ(to_formatted(path("back.BXF")), 0);
    EXPECT_TRUE(file_text(path("back.BXF")) == file_text(path("model.BXF")));
    EXPECT_FALSE(printed_has("ERROR"));
}

// A good conversion followed by a full read must be silent: nothing may reach the print file, the
// message module or standard output.
TEST_F(Conversion, GeneratedModelConvertsAndReadsBackWithoutAnyMessage) {
    ModelOptions o;
    o.element_types = {ModelElement::kShell4, ModelElement::kShell8, ModelElement::kTriangle, ModelElement::kSolid8};
    o.static_case = true;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
    ::testing::internal::CaptureStdout();
    std::string report;
    const std::int32_t status = interface::convert_bxf_to_bxn(path("model.BXF"), path("model.BXN"), report);
    // OPEN73 takes the request READ in this 20-character string and overwrites it with the
    // outcome. It starts with RESULTS when the file is recognised as a result file.
    std::string open = "READ";
    open.resize(20, ' ');
    OPEN73(1, "", path("model.BXN"), "", open);
    std::int32_t ref = 1, ierr = 0;
    CSEL73(ref, ierr);
    // Kept aside because CLOS73 writes its own status into ierr before the checks run.
    const std::int32_t select_status = ierr;
    check_model(m);
    CLOS73(0, ierr);
    // The capture ends before the first ASSERT. An assertion that returned earlier would leave
    // standard output redirected for the tests that follow.
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << report;
    EXPECT_EQ(open.substr(0, 7), "RESULTS");
    EXPECT_EQ(select_status, 0);
    EXPECT_EQ(ierr, 0);
    // Nothing on the print unit of the store and the library, nothing through the
    // message module, nothing on standard output.
    for (const std::string& line : printed()) ADD_FAILURE() << "printed: " << line;
    // Each message that reached the message module is reported with its text, so a failure names
    // the message and not just a count.
    for (const auto& shown : shown_) {
        for (const std::string& line : shown.lines) ADD_FAILURE() << "shown: " << line;
    }
    EXPECT_EQ(out, "");
}

// Ties the committed file to the generator: the options must match the command quoted here, seed
// included, or the text comparison fails before the conversion starts.
TEST_F(Conversion, CommittedFixtureIsTheGeneratorsOutputAndReadsBack) {
    // Made with: modelgen generate --elements shell4,triangle --nx 2 --ny 1
    //            --directions 2 --frequencies 2 --static --seed 7 small_model.BXF
    ModelOptions o;
    o.element_types = {ModelElement::kShell4, ModelElement::kTriangle};
    o.nx = 2;
    o.ny = 1;
    o.directions = 2;
    o.frequencies = 2;
    o.static_case = true;
    o.seed = 7;
    const GeneratedModel m = interface::generate_model(o);
    const std::string fixture = std::string(TARVIK_SOURCE_DIR) + "/interface/tests/data/small_model.BXF";
    // The test stops here when the generator and the fixture differ, because check_model would
    // then compare the file with another model.
    ASSERT_TRUE(file_text(fixture) == interface::bxf_text(m));
    to_direct_access(fixture);
    check_model(m);
}

// Mesh size and seed are left at the defaults of ModelOptions. The text comparison shows that they
// agree with the command that made the example.
TEST_F(Conversion, ShippedExampleConvertsAndHoldsItsModel) {
    // examples/models/plate.BXF: modelgen generate --elements shell4 --nx 2 --ny 2
    //                            --directions 4 --frequencies 4 --static --seed 1
    ModelOptions o;
    o.directions = 4;
    o.frequencies = 4;
    o.static_case = true;
    const GeneratedModel m = interface::generate_model(o);
    const std::string example = std::string(TARVIK_SOURCE_DIR) + "/examples/models/plate.BXF";
    ASSERT_TRUE(file_text(example) == interface::bxf_text(m));
    std::string report;
    ASSERT_EQ(interface::convert_bxf_to_bxn(example, path("plate.BXN"), report), 0) << report;
    std::string open = "READ";
    open.resize(20, ' ');
    OPEN73(1, "", path("plate.BXN"), "", open);
    EXPECT_EQ(open.substr(0, 7), "RESULTS");
    std::int32_t ref = 1, ierr = 0;
    CSEL73(ref, ierr);
    ASSERT_EQ(ierr, 0);
    struct Count {
        std::string_view name;
        std::int32_t records;
    };
    // The counts follow from the options. A mesh of 2 by 2 shells has 3 * 3 = 9 nodes and 4
    // elements. Four directions times four frequencies plus one static case give 17 result cases,
    // and 17 cases times 4 elements give 68 stress records.
    for (const Count& c : {Count{"GNODE", 9}, Count{"GELMNT1", 4}, Count{"RDRESREF", 17}, Count{"RVSTRESS", 68}}) {
        std::int32_t n = 0, nref = 0;
        std::array<std::int32_t, 6> ranges{};
        // GNRC73 returns the number of records without reading them, so this check also catches
        // surplus records, which check_model would not notice.
        GNRC73(c.name, n, ranges, nref, ierr);
        EXPECT_EQ(ierr, 0) << c.name;
        EXPECT_EQ(n, c.records) << c.name;
    }
    check_model(m);
}

// Here the file is written by the conversion function and opened afresh, so selection, reading and
// the copy back depend on what was stored on disk and not on headers left in memory.
TEST_F(Conversion, ConvertedFileReopensAsSuperelementOne) {
    ModelOptions o;
    o.element_types = {ModelElement::kShell4, ModelElement::kTriangle};
    o.static_case = true;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
    std::string report;
    const std::int32_t status = interface::convert_bxf_to_bxn(path("model.BXF"), path("model.BXN"), report);
    ASSERT_EQ(status, 0) << report;
    std::string open = "READ";
    open.resize(20, ' ');
    OPEN73(1, "", path("model.BXN"), "", open);
    EXPECT_EQ(open.substr(0, 7), "RESULTS");
    std::int32_t ref = 1, ierr = 0;
    // The reference asked for is 1; a status of 0 shows that the converted file can be selected
    // under that number.
    CSEL73(ref, ierr);
    ASSERT_EQ(ierr, 0);
    check_model(m);
    // The copy back starts from the selected file and must reproduce the formatted text, although
    // it was opened for reading only.
    EXPECT_EQ(to_formatted(path("back.BXF")), 0);
    EXPECT_TRUE(file_text(path("back.BXF")) == file_text(path("model.BXF")));
}

TEST_F(Conversion, FailedConversionLeavesTheExistingFileAsItWas) {
    // A good conversion first; then conversions that fail over it: the old file keeps
    // every byte, no partial file is left in the folder, and the status and the
    // reason say that it failed.
    ModelOptions o;
    o.element_types = {ModelElement::kShell4, ModelElement::kTriangle};
    o.static_case = true;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
    std::string report;
    ASSERT_EQ(interface::convert_bxf_to_bxn(path("model.BXF"), path("model.BXN"), report), 0) << report;
    // The bytes of the finished file are kept here, and the file on disk is compared with them
    // after each failed attempt.
    const std::string good = file_text(path("model.BXN"));
    // The formatted file cut in the middle of the stresses (no closing IEND).
    const std::vector<std::string> lines = filestore_test::file_lines(path("model.BXF"));
    {
        std::ofstream cut(path("cut.BXF"));
        // Keeps the first two thirds of the lines: of 300 lines the first 200 remain. The
        // surrounding block closes the stream, so the text is on disk before the conversion reads
        // it.
        for (std::size_t i = 0; i < lines.size() * 2 / 3; ++i) cut << lines[i] << "\n";
    }
    struct Case {
        std::string input;
        std::string reason;
    };
    // The end cards whose unknown end code once sized a record of gigabytes.
    const std::filesystem::path findings = std::filesystem::path(TARVIK_SOURCE_DIR) / "interface/tests/data/fuzz";
    // Each input goes with a piece of text that the report must contain, so a conversion that
    // fails for another reason does not pass. The third input is the target file itself.
    const std::vector<Case> cases = {
        {path("cut.BXF"), "copy failed"},
        {path("missing.BXF"), "cannot open"},
        {path("model.BXN"), "is the input file itself"},
        {(findings / "iend_end_code_as_length.BXF").string(), "copy failed"},
        {(findings / "iend_after_cards.BXF").string(), "copy failed"},
        {(findings / "iend_end_code_beyond_integers.BXF").string(), "copy failed"},
        {(findings / "iend_end_code_above_file_limit.BXF").string(), "copy failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // A failed conversion may leave files or headers selected, so each case starts from a
        // fresh library state.
        femdb::reset_result_interface();
        const std::int32_t status = interface::convert_bxf_to_bxn(c.input, path("model.BXN"), report);
        EXPECT_NE(status, 0);
        EXPECT_NE(report.find(c.reason), std::string::npos) << report;
        // The target is the same file in each case, so damage done by one failure would also show
        // in those after it.
        EXPECT_TRUE(file_text(path("model.BXN")) == good);
        std::vector<std::string> names;
        // Lists what is left in the test folder. The names are sorted because a directory iterator
        // gives no fixed order.
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        // Exactly these four names may exist: a temporary file left behind, or a file created for
        // the missing input, would add a fifth.
        EXPECT_EQ(names, (std::vector<std::string>{"cut.BXF", "model.BXF", "model.BXN", "print.txt"}));
    }
    // The old file still opens as results and holds the model.
    ASSERT_EQ(open_results(path("model.BXN")), 0);
    check_model(m);
}

// Builds the swapped file from a native one. The recorder tells which words are 8 bytes wide, the
// steps after it find the units that hold characters, and the last loop reverses everything else
// in its own width.
TEST_F(Conversion, ByteSwappedFileReadsBackWhole) {
    // A converted file as a machine of the other byte order writes it (numbers in
    // reversed byte order, characters as they are), read through the library: the
    // store recognises it and opens it read-only, and every record of the model, the
    // names of its data groups and its text records come back as written.
    ModelOptions o;
    o.element_types = {ModelElement::kShell4, ModelElement::kTriangle};
    o.static_case = true;
    o.texts = true;
    o.named_sets = true;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
    // The recorder is bound only for the conversion, so it sees all writes to the new file and
    // none of the later reading.
    RecordingAccess recorder(femdb::file_store_access());
    femdb::bind_md_access(&recorder);
    std::string report;
    const std::int32_t converted = interface::convert_bxf_to_bxn(path("model.BXF"), path("model.BXN"), report);
    // Unbound before the assertion: the recorder is a local object, and a failed ASSERT would
    // otherwise return with the library still pointing at it.
    femdb::bind_md_access(nullptr);
    ASSERT_EQ(converted, 0) << report;

    // Where the characters are: the name items of the control records and of the
    // data-group headers, the file name, and the lines of the text records.
    std::set<std::int64_t> text_units;
    std::string open = "READ";
    open.resize(20, ' ');
    OPEN73(1, "", path("model.BXN"), "", open);
    ASSERT_EQ(open.substr(0, 7), "RESULTS");
    std::int64_t version = 0;
    femdb::walk_control_records(1, version, [&](const femdb::ControlRecord& r) {
        // The loop starts at 1 because unit 0 of a name item is its header, a number that has to
        // be swapped like other numbers.
        for (std::int64_t u = 1; u < r.name_words; ++u) text_units.insert(r.address + u);
        if (femdb::same_name(r.name, "FILENAME")) {
            // The piece with the file name starts one unit after the name item, so its header is
            // at the address plus the name units plus 1.
            std::int64_t at = r.address + r.name_words + 1;
            std::array<femdb::Word32, 1> header{};
            std::int64_t ipt = at;
            femdb::md_access()->read_singles(1, ipt, header);
            for (std::int64_t u = 1; u < piece_units(header[0]); ++u) text_units.insert(at + u);
        }
        // Returning true keeps the walk going to the next control record.
        return true;
    });
    std::int32_t ref = 1, ierr = 0;
    CSEL73(ref, ierr);
    ASSERT_EQ(ierr, 0);
    // The names that may open a name record, padded to eight characters to match the output of
    // name8. The data groups of the file are added below.
    std::set<std::string> names = {"PTAB    ", "RESULTS ", "IEXT    ", "IEND    "};
    // The data-group header records are 8-byte integer words, one unit a word: the
    // name item's header a number, its characters text held in the low half.
    std::set<std::int64_t> text_in_words;
    for (std::int64_t k = 1; k <= header_table().NPTH; ++k) {
        const std::int64_t ind = femdb::header_ind(k);
        names.insert(femdb::name8(femdb::header_name(ind)));
        // This address counts 8-byte words, unlike text_units, which counts 4-byte units; the two
        // sets must not be mixed.
        const std::int64_t at = femdb::header_word(ind, kHREC);
        std::array<std::int64_t, 1> header{};
        std::int64_t ipt = at;
        femdb::md_access()->read_ints(1, ipt, header);
        for (std::int64_t u = 1; u < piece_units(static_cast<femdb::Word32>(header[0])); ++u) text_in_words.insert(at + u);
    }
    CLOS73(0, ierr);
    // Text records cannot be told from other single-precision writes by address. The expected
    // units of each are therefore built from the model and looked up among the recorded writes.
    std::set<std::vector<femdb::Word32>> text_records;
    for (const interface::ModelCard& c : m.cards) {
        if (c.lines.empty()) continue;
        std::vector<femdb::Word32> words;
        for (double w : c.words) words.push_back(femdb::word_of(static_cast<float>(w)));
        const std::int64_t ncode = static_cast<std::int64_t>(c.words[2]), tcode = static_cast<std::int64_t>(c.words[3]);
        for (std::size_t k = 0; k < c.lines.size(); ++k) {
            std::string line = c.lines[k];
            // The last two digits of the code give the line length: a code of 108 means 8
            // characters. The first line follows ncode, the later ones tcode. Padding must match
            // the stored record or the lookup below fails.
            line.resize(static_cast<std::size_t>(k == 0 ? ncode % 100 : tcode % 100), ' ');
            std::array<femdb::Word32, 21> piece{};
            const std::int64_t nw = femdb::pack_text(line, piece);
            // Only the nw units in use are appended; the rest of the 21-unit piece is not part of
            // the record.
            words.insert(words.end(), piece.begin(), piece.begin() + nw);
        }
        text_records.insert(words);
    }
    std::size_t text_records_found = 0;
    for (const auto& [address, units] : recorder.singles) {
        // The lookup compares the complete content, so a write counts as a text record only when
        // each of its units agrees.
        if (text_records.count(units) != 0) {
            ++text_records_found;
            // The first four units are numbers and are skipped. The text pieces follow one after
            // another, each giving its own length.
            for (std::size_t at = 4; at < units.size();) {
                const std::int64_t nw = piece_units(units[at]);
                // A length of 0 would keep the loop at the same place for good, so the test stops
                // instead.
                ASSERT_GT(nw, 0);
                for (std::int64_t u = 1; u < nw; ++u) text_units.insert(address + static_cast<std::int64_t>(at) + u);
                at += static_cast<std::size_t>(nw);
            }
            continue;
        }
        const std::int64_t nw = units.empty() ? 0 : piece_units(units[0]);
        // A name item has a header and one to three units of text, hence 2 to 4. The length test
        // keeps the span below inside the recorded units.
        if (nw < 2 || nw > 4 || units.size() < static_cast<std::size_t>(nw)) continue;
        std::string name;
        std::int64_t nchar = 0;
        femdb::unpack_text(std::span<const femdb::Word32>(units.data(), static_cast<std::size_t>(nw)), name, nchar);
        // A number can look like a header by chance. Requiring a known name keeps such data from
        // being treated as characters.
        if (names.count(femdb::name8(name.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(nchar, 8))))) == 0) continue;
        for (std::int64_t u = 1; u < nw; ++u) text_units.insert(address + u);
    }
    // One text record for each node and each element, and three more. If fewer were found, their
    // characters would be reversed like numbers below.
    EXPECT_EQ(text_records_found, m.nodes.size() + m.elements.size() + 3);

    // The file of the other byte order.
    std::string bytes = file_text(path("model.BXN"));
    // The loop works on whole 8-byte words, so the file must not end in a partial one.
    ASSERT_EQ(bytes.size() % 8, 0u);
    for (std::size_t w = 0; w < bytes.size() / 8; ++w) {
        char* word = bytes.data() + 8 * w;
        // This test must come first: header words were written as integers and are therefore in
        // wide_words too. The recorded addresses start at 1 and w at 0, hence the added 1.
        if (text_in_words.count(static_cast<std::int64_t>(w) + 1) != 0) {
            // Exchanges the two halves of the word and leaves the bytes in each as they are: the
            // low half changes its place with the byte order, while the characters in it keep
            // theirs.
            std::rotate(word, word + 4, word + 8);
            continue;
        }
        if (recorder.wide_words.count(static_cast<std::int64_t>(w) + 1) != 0) {
            std::reverse(word, word + 8);
            continue;
        }
        for (std::int64_t half = 0; half < 2; ++half) {
            // Word w, counted from 0, covers units 2w+1 and 2w+2; word 3 holds units 7 and 8. Each
            // half is reversed on its own unless it holds characters.
            if (text_units.count(2 * static_cast<std::int64_t>(w) + half + 1) == 0) std::reverse(word + 4 * half, word + 4 * half + 4);
        }
    }
    {
        std::ofstream out(path("swapped.BXN"), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Makes sure that the swapped file really differs, otherwise the reading below would prove
    // nothing.
    ASSERT_NE(file_text(path("swapped.BXN")), file_text(path("model.BXN")));

    femdb::reset_result_interface();
    ASSERT_EQ(open_results(path("swapped.BXN")), 0);
    // A positive state shows that the store recognised the other byte order. Without this check,
    // correct values alone would not tell how the file was opened.
    EXPECT_GT(femdb::md_access()->swap_state(1), 0);
    check_model(m);
    // check_model compares numbers; this call compares the cards of the model, which include the
    // text lines.
    interface_test::check_cards(m);
    CLOS73(0, ierr);
    EXPECT_FALSE(printed_has("ERROR"));
}

// The small model keeps each of the 200 rounds short, since every round also reads the intact file
// in full.
TEST_F(Conversion, DamagedDirectAccessFilesAreReadWithoutACrashOrAHang) {
    // Words of a converted file overwritten at random places (control packet, pointer
    // tables, record lengths, data): every open, selection and read must come back
    // with a status, whatever it is. The sanitizer build turns a stray access into a
    // failure; a walk that never ends runs into the test's time-out.
    ModelOptions o;
    o.element_types = {ModelElement::kShell4};
    o.nx = 2;
    o.ny = 1;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
    std::string report;
    ASSERT_EQ(interface::convert_bxf_to_bxn(path("model.BXF"), path("model.BXN"), report), 0) << report;
    const std::string good = file_text(path("model.BXN"));
    ASSERT_GT(good.size(), 1024u);
    const std::array<std::uint64_t, 4> patterns = {0x7f7f7f7f7f7f7f7fULL, 0xffffffffffffffffULL, 0, 0x4141414141414141ULL};
    // A fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = good;
        // One to four words are overwritten, depending on the round number.
        const int hits = 1 + round % 4;
        for (int h = 0; h < hits; ++h) {
            // The first kilobyte (control data) is hit in half of the rounds.
            const std::size_t limit = round % 2 == 0 ? 1024 : bytes.size();
            // The place is a multiple of 8, so a whole stored word is replaced. With the limit of
            // 1024 it is one of the first 128 words.
            const std::size_t at = (rng() % (limit / 8)) * 8;
            const std::uint64_t w = patterns[static_cast<std::size_t>(rng() % patterns.size())];
            std::memcpy(bytes.data() + at, &w, 8);
        }
        {
            std::ofstream out(path("bad.BXN"), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        std::string open = "READ";
        open.resize(20, ' ');
        OPEN73(1, "", path("bad.BXN"), "", open);
        std::int32_t ref = 1, ierr = 0;
        CSEL73(ref, ierr);
        // The statuses of these reads are deliberately not compared: a damaged word may or may not
        // touch the record asked for. What counts is that each call returns.
        for (const auto& n : m.nodes) {
            record("GNODE", {n.internal}, ierr);
            record("GCOORD", {n.internal}, ierr);
        }
        for (const auto& e : m.elements) record("GELMNT1", {e.internal}, ierr);
        // The second reference runs to 6, while a mesh of 2 by 1 shells has two elements, so
        // references that have no record in the intact model are asked for as well.
        for (std::int32_t p = 1; p <= 4; ++p) {
            for (std::int32_t c = 1; c <= 6; ++c) record("RVSTRESS", {p, c}, ierr);
        }
        CLOS73(0, ierr);
        SCOPED_TRACE(round);
        // The store stays usable: the MD-file is free again and the intact file
        // reads back whole.
        std::string again = "READ";
        again.resize(20, ' ');
        // Opens the intact file under the same MD-file number, so a damaged file that was not
        // given up by CLOS73 would show here at once.
        OPEN73(1, "", path("model.BXN"), "", again);
        ASSERT_EQ(again.substr(0, 7), "RESULTS");
        std::int32_t one = 1;
        CSEL73(one, ierr);
        ASSERT_EQ(ierr, 0);
        check_model(m);
        CLOS73(0, ierr);
        ASSERT_EQ(ierr, 0);
    }
}


// Damages the text form, where counts and lengths are decimal fields, and sends it through the
// whole conversion instead of reading single records.
TEST_F(Conversion, DamagedFormattedFilesAreRefusedWithoutACrashOrAHang) {
    // Fields of a generated formatted file overwritten with absurd counts, lengths,
    // names and characters: every conversion ends with a status, and the toolkit
    // converts the intact file afterwards.
    ModelOptions o;
    o.element_types = {ModelElement::kShell4, ModelElement::kTriangle};
    o.nx = 1;
    o.ny = 1;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
    std::vector<std::string> lines = filestore_test::file_lines(path("model.BXF"));
    ASSERT_GT(lines.size(), 20u);
    // Each replacement is 15 characters long, the length that is replaced below, so the fields
    // after it keep their columns.
    const std::array<std::string_view, 6> fields = {" 9.99999999E+30", "-9.99999999E+30", " 2.14748365E+09",
                                                   "          -1.00", "   NaN         ", "  1.0E+ABCDEFG "};
    std::mt19937 rng(77);
    for (int round = 0; round < 150; ++round) {
        std::vector<std::string> bad = lines;
        for (int h = 0; h < 1 + round % 3; ++h) {
            std::string& l = bad[rng() % bad.size()];
            // In rounds 4, 9, 14 and so on, lines are cut instead of getting a new field. The
            // added 1 lets the cut fall at the very end, which leaves the line whole.
            if (round % 5 == 4) {
                l = l.substr(0, rng() % (l.size() + 1));  // a cut line
            } else if (l.size() >= 24) {
                // A card has 8 characters of name and then fields of 16. A line of 72 characters
                // has (72 - 8) / 16 = 4 fields, at 8, 24, 40 and 56. The test for 24 characters
                // ensures at least one field, so the division of the random number is never by
                // zero.
                const std::size_t at = 8 + 16 * (rng() % ((l.size() - 8) / 16));
                l.replace(at, 15, fields[rng() % fields.size()]);
            }
        }
        {
            std::ofstream out(path("bad.BXF"));
            for (const std::string& l : bad) out << l << "\n";
        }
        std::string report;
        // The result is not checked, because some damage leaves a file that still converts. Only
        // the return of the call matters here.
        interface::convert_bxf_to_bxn(path("bad.BXF"), path("bad.BXN"), report);
        SCOPED_TRACE(round);
        // Run after each damaged file and without a reset in between, so state left by the damaged
        // conversion would make this one fail.
        ASSERT_EQ(interface::convert_bxf_to_bxn(path("model.BXF"), path("model.BXN"), report), 0) << report;
    }
}


// Reads the damaged files record by record with GREC73 and creates no direct-access file, so it
// exercises the unformatted reader by itself.
TEST_F(Conversion, DamagedUnformattedFilesAreReadWithoutACrashOrAHang) {
    // Bytes of an unformatted copy overwritten at random places (record frames,
    // lengths, names, data): reading it card by card ends with a status.
    ModelOptions o;
    o.element_types = {ModelElement::kShell4};
    o.nx = 1;
    o.ny = 1;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
    // The undamaged unformatted file is made once from the formatted one; the rounds then change
    // copies of its bytes in memory.
    to_unformatted(path("model.BXF"), path("model.BXU"));
    std::int32_t ierr = 0;
    const std::string good = file_text(path("model.BXU"));
    ASSERT_GT(good.size(), 256u);
    const std::array<std::uint32_t, 4> patterns = {0x7fffffffu, 0xffffffffu, 0, 0x41414141u};
    std::mt19937 rng(31);
    std::vector<femdb::Word32> buf(4096);
    std::string name(8, ' ');
    for (int round = 0; round < 150; ++round) {
        std::string bytes = good;
        for (int h = 0; h < 1 + round % 3; ++h) {
            // The places are multiples of 4, so one whole 4-byte unit is replaced each time, be it
            // a length, a name or a value.
            const std::size_t at = (rng() % (bytes.size() / 4)) * 4;
            const std::uint32_t w = patterns[rng() % patterns.size()];
            std::memcpy(bytes.data() + at, &w, 4);
        }
        {
            std::ofstream f(path("bad.BXU"), std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        std::int32_t unit = open_text(path("bad.BXU"), true, true), none = 0;
        // Only an input is selected; unit 0 with the default kind stands in the output position.
        SRES73(unit, kKindUnformatted, none, kSelectDefault, 0, ierr);
        ASSERT_EQ(ierr, 0);
        std::int32_t cards = 0;
        // The limit turns an endless read into a failed expectation: a reader that no longer moves
        // forward would reach 100000 cards.
        for (; cards < 100000; ++cards) {
            std::int32_t nw = 0;
            GREC73(name, nw, buf, static_cast<std::int32_t>(buf.size()), ierr);
            // Errors and the two end-of-file statuses stop the reading. Other positive statuses do
            // not, so the loop goes on past the end of a data group or a record longer than the
            // buffer.
            if (ierr < 0 || ierr == 7301 || ierr == 7302) break;
        }
        EXPECT_LT(cards, 100000) << round;
        platform::close_unit(unit);
        // The negated number removes the closed unit from the selection before the next round
        // opens its own file.
        SRES73(unit = -unit, kKindUnformatted, none, kSelectDefault, 0, ierr);
    }
}

}  // namespace
