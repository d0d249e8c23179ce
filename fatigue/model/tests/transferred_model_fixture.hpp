// fatigue/model/tests/transferred_model_fixture.hpp
//
// A model database with a transferred generated model: directory 1 with the
// common tables and default settings, the generated file converted to a direct-
// access result file that is open as the current input with the model's
// superelement selected, and the superelement's directory 2 filled by the
// program's model transfer (materials, joints, default positions, members of the
// fatigue types, named sets). Tests add members of other kinds with add_member.
#pragma once
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fatigue/model/census.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/member_data.hpp"
#include "fatigue/model/model_transfer.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "femdb/result_files.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "femdb/superelements.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/element_data.hpp"
#include "interface/model_generator.hpp"
#include "interface/toolkit_startup.hpp"
#include "response/directories/directory_bracket.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/table_definitions.hpp"

namespace fatigue_test {

inline std::string member_name(std::int32_t external) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%8d", external);
    return std::string(buf, 8);
}

inline std::int32_t field_id(std::string_view name, std::int32_t* table = nullptr) {
    std::int32_t t = 0, f = 0, kdyn = 0, st = 0;
    RQFNAM(name, t, f, kdyn, st);
    if (table != nullptr) *table = t;
    return st == 0 ? f : 0;
}

// Removes the GELMNT1 card of the element with the external number from the text.
inline void remove_element_card(std::string& text, std::int32_t external) {
    std::istringstream in(text);
    std::string out, line;
    bool skipping = false;
    while (std::getline(in, line)) {
        const bool named = !line.empty() && line[0] != ' ';
        if (named) skipping = line.rfind("GELMNT1", 0) == 0 && line.size() > 8 &&
                              static_cast<std::int32_t>(std::stod(line.substr(8, 16))) == external;
        if (skipping) continue;
        out.append(line);
        out.push_back('\n');
    }
    text = out;
}

class TransferredModel : public ModelDatabase {
protected:
    // The model of the tests: 4- and 8-node shells, 3- and 6-node triangles,
    // bricks, tetrahedra and beams, a thickness per element and an eccentricity.
    static interface::ModelOptions default_options() {
        interface::ModelOptions o;
        using E = interface::ModelElement;
        o.element_types = {E::kShell4, E::kShell8, E::kTriangle, E::kSolid8, E::kTetra4, E::kShell6};
        o.nx = 2;
        o.ny = 2;
        o.beams = 2;
        o.thickness_mode = interface::ThicknessMode::kPerElement;
        o.eccentricity = 0.01;
        o.directions = 1;
        o.frequencies = 1;
        return o;
    }

    void SetUp() override {
        ModelDatabase::SetUp();
        fatigue::reset_member_data();
        fatigue::clear_element_index();
        fatigue::reset_point_search();
        framecheck::reset_selections();
        interface::reset_element_data();
        create_common_directory(true);
        create_superelement_directory(2);
    }
    void TearDown() override {
        std::int32_t ierr = 0;
        if (opened_) CLOS73(0, ierr);
        femdb::reset_result_interface();
        interface::reset_element_data();
        fatigue::clear_element_index();
        fatigue::bind_census_member_list({});
        framecheck::reset_selections();
        fatigue::reset_member_data();
        ModelDatabase::TearDown();
    }

    // Writes the formatted file of model_ (its text changed by edit, when given),
    // converts it and opens the converted file as the current results file.
    void write_convert_open(const interface::ModelOptions& options, const std::function<void(std::string&)>& edit) {
        const std::string bxf = path("model.BXF"), bxn = path("model.BXN");
        if (edit) {
            std::string text = interface::bxf_text(model_);
            edit(text);
            std::ofstream(bxf) << text;
        } else {
            ASSERT_EQ(interface::write_bxf(model_, bxf), 0);
        }
        std::string report;
        const std::int32_t super = interface::superelement_reference(options);
        ASSERT_EQ(interface::convert_bxf_to_bxn(bxf, bxn, report, 1, super), 0) << report;
        std::string open = "READ";
        open.resize(20, ' ');
        OPEN73(1, "", bxn, "", open);
        ASSERT_EQ(open.substr(0, 7), "RESULTS");
        opened_ = true;
        std::int32_t ref = super, ierr = 0;
        CSEL73(ref, ierr);
        ASSERT_EQ(ierr, 0);
    }

    // RES records of the generated cases in directory 1 (name "C<reference>", kind and
    // complex flag of the case); the record of each case, in the model's order.
    // Directory 2 is current again afterwards.
    std::vector<std::int32_t> add_result_cases() {
        enter(1);
        std::vector<std::int32_t> recs;
        std::int32_t t = 0;
        const std::int32_t fnam = field_id("RES.NAM", &t), firs = field_id("RES.IRS"), fcal = field_id("RES.CAL"),
                           fcpx = field_id("RES.CPX");
        const std::array<std::int32_t, 3> sizes{1, 1, 1},
            fields{field_id("RES.ATR"), field_id("RES.IDR"), field_id("RES.REF")};
        for (const interface::ModelCase& c : model_.cases) {
            std::int32_t rec = storage::JNOADR, ierr = 0;
            RQRECV(t, 3, sizes, fields, rec, ierr);
            EXPECT_EQ(ierr, 0);
            char buf[16];
            std::snprintf(buf, sizeof buf, "C%-7d", c.reference);
            std::string name(buf, 8);
            std::int32_t n8 = 8, irs = c.reference, cal = c.type, cpx = c.complex;
            RQXC1(storage::JPUT, t, rec, fnam, name, n8);
            RQXI1(storage::JPUT, t, rec, firs, irs);
            RQXI1(storage::JPUT, t, rec, fcal, cal);
            RQXI1(storage::JPUT, t, rec, fcpx, cpx);
            recs.push_back(rec);
        }
        enter(2);
        return recs;
    }

    // Generates, converts and opens the model and fills directory 2; edit, when
    // given, changes the formatted file's text before the conversion.
    void load(const interface::ModelOptions& options, const std::function<void(std::string&)>& edit = {}) {
        model_ = interface::generate_model(options);
        write_convert_open(options, edit);
        if (HasFatalFailure()) return;
        for (const interface::ModelCard& c : model_.cards) {
            if (c.name == "GELTH") thickness_[static_cast<std::int32_t>(c.words[1])] = c.words[2];
            if (c.name == "GECCEN")
                eccentricity_[static_cast<std::int32_t>(c.words[1])] = {c.words[2], c.words[3], c.words[4]};
        }
        enter(2);
        std::int32_t st = -1;
        TVTransferModel(st);
        ASSERT_TRUE(st == 0 || (st == 1 && !has_fatigue_elements(options))) << st;
        // The members in record order, and the member of each element.
        std::int32_t t = 0;
        field_id("MEM.NAM", &t);
        for (std::int32_t rec = JNOADR;;) {
            RQADAD(t, JALLNX, rec);
            if (rec <= 0) break;
            records_.push_back(rec);
            member_of_[element_of(rec)] = rec;
        }
        ASSERT_EQ(records_.empty(), !has_fatigue_elements(options));
    }

    static bool has_fatigue_elements(const interface::ModelOptions& o) {
        for (auto t : o.element_types)
            if (t != interface::ModelElement::kLayered8) return true;
        return false;
    }

    void fill_material(const std::string& name, std::vector<float> pro) {
        std::int32_t t = 0;
        const std::int32_t fnam = field_id("MAT.NAM", &t), fpro = field_id("MAT.PRO");
        const std::array<std::int32_t, 1> sizes{static_cast<std::int32_t>(pro.size())}, fields{fpro};
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECV(t, 1, sizes, fields, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::string key = storage::padded_text(name, 8);
        std::int32_t n8 = 8, n = static_cast<std::int32_t>(pro.size());
        RQXC1(JPUT, t, rec, fnam, key, n8);
        RQXRA1(JPUT, t, rec, fpro, pro, n, n);
    }

    // A member record of the element with one segment of the material, as the
    // transfer would make it for a type it transfers.
    std::int32_t add_member(const interface::ModelElementData& e, const std::string& material = "       1") {
        std::int32_t t = 0;
        const std::int32_t fnam = field_id("MEM.NAM", &t), fcon = field_id("MEM.CON"), flen = field_id("MEM.LEN"),
                           fmat = field_id("MEM.MAT"), ftyp = field_id("MEM.TYP"), fnsp = field_id("MEM.NSP"),
                           fkey = field_id("MEM.KEY");
        const std::array<std::int32_t, 3> sizes{1, 1, 1}, fields{fcon, flen, fmat};
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECV(t, 3, sizes, fields, rec, ierr);
        EXPECT_EQ(ierr, 0);
        std::string key = member_name(e.external);
        std::int32_t n8 = 8, one = 1, type = e.type, nsp = std::max(e.points, 1), zero = 0;
        RQXC1(JPUT, t, rec, fnam, key, n8);
        std::array<std::int32_t, 1> con{e.internal};
        RQXIA1(JPUT, t, rec, fcon, con, 1, one);
        std::array<float, 1> len{1.0f};
        one = 1;
        RQXRA1(JPUT, t, rec, flen, len, 1, one);
        std::string mat = storage::padded_text(material, 8);
        one = 1;
        std::int32_t c8 = 8;
        RQXCA1(JPUT, t, rec, fmat, storage::TextArray{mat, 8}, 1, one, c8);
        RQXI1(JPUT, t, rec, ftyp, type);
        RQXI1(JPUT, t, rec, fnsp, nsp);
        if (fkey > 0) RQXI1(JPUT, t, rec, fkey, zero);
        member_of_[e.internal] = rec;
        return rec;
    }

    // Opens a selection of all members (in record order) for the point search.
    void select_all_members() {
        std::int32_t first = -1;
        QVMSBG("     ALL", first);
        ASSERT_EQ(first, 0);
    }

    std::int32_t element_of(std::int32_t record) {
        std::int32_t t = 0;
        const std::int32_t fcon = field_id("MEM.CON", &t);
        std::array<std::int32_t, 10> con{};
        std::int32_t n = 0;
        RQXIA1(JGET, t, record, fcon, con, 10, n);
        return con[0];
    }

    const interface::ModelElementData& first_of_type(std::int32_t type) const {
        for (const auto& e : model_.elements)
            if (e.type == type) return e;
        static interface::ModelElementData none;
        return none;
    }
    const interface::ModelNode& node(std::int32_t internal) const {
        for (const auto& n : model_.nodes)
            if (n.internal == internal) return n;
        static interface::ModelNode none;
        return none;
    }
    // The thickness of a shell's node k (0-based) from the generated records.
    double thickness_of(const interface::ModelElementData& e, std::size_t k) const {
        const std::int32_t g = e.geono.size() == e.nodes.size() ? e.geono[k] : e.geono.at(0);
        return thickness_.at(g);
    }
    std::array<double, 3> eccentricity_of(const interface::ModelElementData& e) const {
        if (e.eccno == 0) return {0, 0, 0};
        return eccentricity_.at(e.eccno);
    }

    interface::GeneratedModel model_;
    std::vector<std::int32_t> records_;
    std::map<std::int32_t, std::int32_t> member_of_;  // MEM record of each internal element (the first)
    std::map<std::int32_t, double> thickness_;
    std::map<std::int32_t, std::array<double, 3>> eccentricity_;
    bool opened_ = false;
};

}  // namespace fatigue_test
