// fatigue/model/tests/selection_criteria_test.cpp
//
// The criteria of the element selection on a transferred generated model with its
// nodes as joints: the box, material, element type, thickness, S-N curve, joint and
// plane criteria, each with the modes Include, Only, Exclude and an unknown mode,
// computed independently from the generated model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "fatigue/model/element_selection.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "framecheck/selections/tests/dialog_input.hpp"
#include "storage/sets/set_operations.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using fatigue_test::field_id;
using fatigue_test::member_name;

// Right-justifies a name in 8 characters, the form in which the tests store material and joint
// names: "STEEL" becomes three blanks and "STEEL". The inner minimum keeps the unsigned
// subtraction from wrapping, so a longer name gets no blanks and is returned uncut.
std::string right8(std::string_view s) { return std::string(8 - std::min<std::size_t>(8, s.size()), ' ') + std::string(s); }

// Loads the generated model, then lets a test run one criterion on the edited set and compare the
// member records in it with those worked out from the model's own elements and nodes. Members and
// joints that a test adds by hand have no counterpart in that model.
class SelectionCriteria : public fatigue_test::TransferredModel {
protected:
    // The order matters: the model must be loaded before its tables can be looked up, and the
    // member table must be known before it is entered in the edited set.
    void SetUp() override {
        TransferredModel::SetUp();
        framecheck::reset_selections();
        load(default_options());
        field_id("MEM.NAM", &member_table_);
        build_joints();
        DMCLEA(edit_);
        DMADDT(edit_, 2, 0, member_table_);
    }
    void TearDown() override {
        framecheck::reset_selections();
        TransferredModel::TearDown();
    }

    // The joints as the transfer leaves them: one per node, named by the node's
    // external number, with MEM.JNT of every member and JNT.MEM of every joint.
    void build_joints() {
        // Walks the joint table from JNOADR until the record number is no longer positive, and
        // files each joint under the internal node number in JNT.INT.
        std::int32_t t = 0;
        const std::int32_t fint = field_id("JNT.INT", &t);
        for (std::int32_t rec = JNOADR;;) {
            RQADAD(t, JALLNX, rec);
            if (rec <= 0) break;
            std::int32_t node = 0;
            RQXI1(JGET, t, rec, fint, node);
            joint_of_[node] = rec;
        }
        // Two joints with the same node would share one map entry, so equal sizes show that there
        // is one joint per node.
        ASSERT_EQ(joint_of_.size(), model_.nodes.size());
    }
    // Reads the edited set back as plain record numbers, so a test can compare it with an expected
    // set whatever the order in which the records were added.
    std::set<std::int32_t> edited() {
        std::set<std::int32_t> out;
        DMOPEN(edit_);
        DMFIND(edit_, member_table_);
        for (;;) {
            // The record is reset to -1 before each step, so a call that delivers nothing ends the
            // loop instead of repeating the last record.
            std::int32_t d = 0, d2 = 0, t = 0, o = -1;
            DMNEXT(edit_, d, d2, t, o);
            if (o <= 0) break;
            out.insert(o);
        }
        DMCLOS(edit_);
        return out;
    }
    // Takes out the member records so that the next run starts empty. Tests call it between runs
    // because Include adds to what is already there.
    void clear_edit() { DMREMT(edit_, 2, 0, member_table_); }
    // The members (records) of the elements that meet the predicate.
    template <class Pred>
    std::set<std::int32_t> expected(Pred&& pred) const {
        // Goes from the element's internal number to its member record and skips elements without
        // a member. Members made by extra_member have no element, so they never appear here and a
        // test must add them to its expected set itself.
        std::set<std::int32_t> out;
        for (const interface::ModelElementData& e : model_.elements) {
            const auto m = member_of_.find(e.internal);
            if (m != member_of_.end() && pred(e)) out.insert(m->second);
        }
        return out;
    }
    static void dialog_text(std::string_view key, std::string_view value) {
        selection_test::put_dialog_text(key, value);
    }
    static void dialog_real(std::string_view key, float value) { selection_test::put_dialog_real(key, value); }
    // Runs the attribute criterion key through TVMTYP in the modes, as check_modes.
    void check_criterion(std::string_view key, const std::set<std::int32_t>& want) {
        check_modes(
            [&](std::string_view mode) {
                // Starts at a value that is neither accepted (0) nor refused (1), so the check
                // passes only if the call really sets the status. An unknown mode must give 0 as
                // well.
                std::int32_t status = -1;
                TVMTYP(key, mode, edit_, 2, 0, status);
                EXPECT_EQ(status, 0);
            },
            want);
    }
    // Runs the criterion in the modes and checks the set after each: Include on an
    // empty set gives the expected members; Exclude on a full set takes them out;
    // Only (emptied first, as the dialog does) gives them; another mode changes
    // nothing.
    template <class Run>
    void check_modes(Run&& run, const std::set<std::int32_t>& want) {
        // The four runs build on one another, so their order must stay: Exclude needs the set
        // filled first, and the unknown mode is checked against what Only has left behind.
        clear_edit();
        run("Include");
        EXPECT_EQ(edited(), want) << "Include";
        // DMREMO puts a record into the set here, whatever its name may suggest. With the extra
        // members included, the set is full before Exclude runs.
        for (std::int32_t r : records_) DMREMO(edit_, 2, 0, member_table_, r);
        for (std::int32_t r : extras_) DMREMO(edit_, 2, 0, member_table_, r);
        run("Exclude");
        // What Exclude must leave is the full set less the expected members: with records 1 to 5
        // and 2 and 4 expected, 1, 3 and 5 remain.
        std::set<std::int32_t> rest(records_.begin(), records_.end());
        rest.insert(extras_.begin(), extras_.end());
        for (std::int32_t r : want) rest.erase(r);
        EXPECT_EQ(edited(), rest) << "Exclude";
        clear_edit();
        run("Only");
        EXPECT_EQ(edited(), want) << "Only";
        // The set still holds the result of Only, so a mode that wrongly added, removed or cleared
        // members would show.
        run("Other");
        EXPECT_EQ(edited(), want) << "another mode";
    }
    // Writes a list of texts to one field in a single call. Each value is padded or cut to the
    // width, because the field is read at fixed steps: with width 16, "ZRVC-I" takes characters 0
    // to 15 and "DOE-F" starts at 16.
    void set_texts(std::string_view field, std::int32_t record, const std::vector<std::string>& values, std::int32_t width) {
        std::int32_t t = 0;
        const std::int32_t f = field_id(field, &t);
        std::string joined;
        for (std::string v : values) {
            v.resize(static_cast<std::size_t>(width), ' ');
            joined += v;
        }
        // The count and the width are passed as variables because the call takes them by
        // reference.
        std::int32_t n = static_cast<std::int32_t>(values.size()), w = width;
        RQXCA1(JPUT, t, record, f, storage::TextArray{joined, width}, n, n, w);
    }
    // A new variable-length record of the table of key_field with the sizes given.
    std::int32_t new_record(std::string_view table_field, std::vector<std::pair<std::string_view, std::int32_t>> sizes) {
        // The field given first serves just to find the table; the pairs name the fields of
        // variable length and the size each gets in this record.
        std::int32_t t = 0;
        field_id(table_field, &t);
        std::vector<std::int32_t> s, f;
        for (auto [name, size] : sizes) {
            f.push_back(field_id(name));
            s.push_back(size);
        }
        // JNOADR goes in as the starting value and the number of the new record comes back in the
        // same variable.
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECV(t, static_cast<std::int32_t>(f.size()), s, f, rec, ierr);
        EXPECT_EQ(ierr, 0);
        return rec;
    }
    // Stores the name right-justified, as the criterion looks it up. A value of 1 in MAT.VIS marks
    // the material as deleted while its record stays in the table.
    void material(const std::string& name, std::int32_t deleted = 0) {
        const std::int32_t r = new_record("MAT.NAM", {{"MAT.PRO", 1}});
        std::int32_t t = 0;
        const std::int32_t fnam = field_id("MAT.NAM", &t), fvis = field_id("MAT.VIS");
        std::string key = right8(name);
        std::int32_t n8 = 8;
        RQXC1(JPUT, t, r, fnam, key, n8);
        RQXI1(JPUT, t, r, fvis, deleted);
    }
    std::array<float, 3> xyz_of(std::int32_t internal) const {
        const interface::ModelNode& n = node(internal);
        return {n.x, n.y, n.z};
    }

    // A member without an element, with its list of materials.
    std::int32_t extra_member(std::int32_t number, const std::vector<std::string>& materials) {
        // MEM.MAT gets room for exactly the materials given, so lists of different lengths can be
        // tested side by side.
        const std::int32_t r = new_record("MEM.NAM", {{"MEM.CON", 1}, {"MEM.MAT", static_cast<std::int32_t>(materials.size())}});
        std::int32_t t = 0;
        const std::int32_t fnam = field_id("MEM.NAM", &t), fkey = field_id("MEM.KEY");
        std::string key = member_name(number);
        std::int32_t n8 = 8, zero = 0;
        RQXC1(JPUT, t, r, fnam, key, n8);
        // A zero key leaves the member without an element, which is why the expected sets have to
        // name it by hand.
        RQXI1(JPUT, t, r, fkey, zero);
        set_texts("MEM.MAT", r, materials, 8);
        // Registers the member for check_modes; without this it would be missing from the full set
        // that Exclude starts from.
        extras_.push_back(r);
        return r;
    }

    // A joint of no member.
    void extra_joint(const std::string& name, float x, float y, float z) {
        // The joint gets a name and coordinates but room for no members, so it can serve as a
        // point of a plane without changing which members are connected to what. It is not entered
        // in joint_of_.
        std::int32_t t = 0;
        const std::int32_t fnam = field_id("JNT.NAM", &t), fxyz = field_id("JNT.XYZ"), fmem = field_id("JNT.MEM");
        const std::array<std::int32_t, 1> sizes{0}, fields{fmem};
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECV(t, 1, sizes, fields, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::string key = right8(name);
        std::int32_t n8 = 8, three = 3;
        RQXC1(JPUT, t, rec, fnam, key, n8);
        std::array<float, 3> xyz{x, y, z};
        RQXRA1(JPUT, t, rec, fxyz, xyz, 3, three);
    }

    // Records of members made by hand. Together with records_ they form the full member set of
    // check_modes.
    std::vector<std::int32_t> extras_;
    std::int32_t member_table_ = 0;
    // Handle of the edited set; it has no valid value until SetUp has called DMCLEA.
    std::int32_t edit_ = -1;
    std::map<std::int32_t, std::int32_t> joint_of_;
};

TEST_F(SelectionCriteria, BoxWithBoundsIncluded) {
    // Each bound starts beyond the opposite end, so the first node replaces them all.
    float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f, zmin = 1e30f, zmax = -1e30f;
    for (const auto& n : model_.nodes) {
        xmin = std::min(xmin, n.x), xmax = std::max(xmax, n.x);
        ymin = std::min(ymin, n.y), ymax = std::max(ymax, n.y);
        zmin = std::min(zmin, n.z), zmax = std::max(zmax, n.z);
    }
    // The half of the model up to a node coordinate, which counts as inside.
    std::vector<float> xs;
    for (const auto& n : model_.nodes) xs.push_back(n.x);
    std::sort(xs.begin(), xs.end());
    // Takes the middle of the sorted coordinates, for five nodes the one at index 2. As a real
    // node coordinate it puts at least one node exactly on the face of the box, which tests that
    // the bounds are included.
    const float cut = xs[xs.size() / 2];
    const std::array<float, 6> box{xmin, cut, ymin, ymax, zmin, zmax};
    // The box spans the whole model in y and z, so x alone decides. An element counts when all its
    // nodes are inside, not when one is.
    const auto want = expected([&](const interface::ModelElementData& e) {
        return std::all_of(e.nodes.begin(), e.nodes.end(), [&](std::int32_t k) { return node(k).x <= cut; });
    });
    ASSERT_FALSE(want.empty());
    // A criterion that selects every member would make Include and Only pass without testing the
    // box, so a proper part of the members is required.
    ASSERT_LT(want.size(), records_.size());
    check_modes([&](std::string_view mode) { TVSVOL(mode, box, edit_, 2, 0); }, want);
}

TEST_F(SelectionCriteria, ElementTypeByName) {
    struct Case {
        const char* name;
        std::int32_t type;  // 0: refused
        const char* message;
    };
    // The first three names are accepted and select the elements with the type number beside them;
    // the last is refused with a message.
    const Case cases[] = {{"FQUS24", 24, nullptr}, {"TETR33", 33, nullptr}, {"ITET31", 31, nullptr},
                          {"BEAM15", 0, "is not a Tarvik element."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the dialog values of the previous case. The end of this test relies on the same
        // effect: after a reset without a new value, the type counts as not specified.
        toolkit::reset_toolkit();
        dialog_text("Typ", c.name);
        if (c.type == 0) {
            std::int32_t status = 0;
            // Earlier messages are removed so that the expected one must come from this call.
            shown_.clear();
            TVMTYP("Typ", "Include", edit_, 2, 0, status);
            EXPECT_EQ(status, 1);
            EXPECT_TRUE(shown(c.message));
            continue;
        }
        const auto want = expected([&](const interface::ModelElementData& e) { return e.type == c.type; });
        check_criterion("Typ", want);
    }
    toolkit::reset_toolkit();
    // Where a refusal is expected the status starts at 0, so the 1 must come from the call.
    std::int32_t status = 0;
    TVMTYP("Typ", "Include", edit_, 2, 0, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown("Element Type is not specified."));
}

TEST_F(SelectionCriteria, MaterialListsOfOneTwoAndThreeNames) {
    material("STEEL");
    material("ALU");
    material("COPPER");
    material("OLD", 1);
    // Gives every transferred member the same material first, so the exceptions made below are
    // known exactly.
    for (std::int32_t r : records_) set_texts("MEM.MAT", r, {right8("STEEL")}, 8);
    // The lists put the names in different places: ALU is second in one and first in the other,
    // and COPPER is last of three. A search that looks at the first name alone would fail.
    const std::int32_t two = extra_member(90001, {right8("STEEL"), right8("ALU")});
    const std::int32_t three = extra_member(90002, {right8("ALU"), right8("STEEL"), right8("COPPER")});
    set_texts("MEM.MAT", records_[3], {right8("OLD")}, 8);
    // Follows the stored lists: the fourth record now has OLD instead of STEEL and drops out,
    // while both extra members have STEEL in their lists and come in.
    std::set<std::int32_t> steel(records_.begin(), records_.end());
    steel.erase(records_[3]);
    steel.insert(two);
    steel.insert(three);
    struct Case {
        const char* name;
        std::set<std::int32_t> want;
    };
    // A list of two names matches either of them.
    const Case cases[] = {{"ALU", {two, three}}, {"COPPER", {three}}, {"STEEL", steel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::reset_toolkit();
        // The name is entered without leading blanks although it is stored right-justified, so the
        // criterion has to align it before comparing.
        dialog_text("Mat", c.name);
        check_criterion("Mat", c.want);
    }
    // A material marked deleted: reported, its members still selected, status 0.
    toolkit::reset_toolkit();
    dialog_text("Mat", "OLD");
    clear_edit();
    shown_.clear();
    std::int32_t status = -1;
    TVMTYP("Mat", "Include", edit_, 2, 0, status);
    EXPECT_EQ(status, 0);
    // The name is shown in its 8-character form: one blank after the word and five of padding
    // stand before OLD.
    EXPECT_TRUE(shown("Material      OLD does not exist."));
    EXPECT_EQ(edited(), std::set<std::int32_t>{records_[3]});
    // Unknown and missing names are refused.
    toolkit::reset_toolkit();
    dialog_text("Mat", "NOSUCH");
    TVMTYP("Mat", "Include", edit_, 2, 0, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown("Material   NOSUCH does not exist."));
    toolkit::reset_toolkit();
    TVMTYP("Mat", "Include", edit_, 2, 0, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown("Material Name is not specified."));
}

TEST_F(SelectionCriteria, ThicknessComparedExactly) {
    const interface::ModelElementData& shell = first_of_type(24);
    // The dialog carries a float, so the model's thickness is rounded to float both here and in
    // the predicate; otherwise the exact comparison could miss equal values.
    const float t = static_cast<float>(thickness_of(shell, 0));
    const auto want = expected([&](const interface::ModelElementData& e) {
        // The thickness is asked for only on these four types, and one node with the wanted value
        // is enough to select the element.
        if (e.type != 24 && e.type != 25 && e.type != 26 && e.type != 28) return false;
        for (std::size_t k = 0; k < e.nodes.size(); ++k)
            if (static_cast<float>(thickness_of(e, k)) == t) return true;
        return false;
    });
    ASSERT_FALSE(want.empty());
    toolkit::reset_toolkit();
    dialog_real("Thc", t);
    check_criterion("Thc", want);
    // The next representable value selects nothing.
    toolkit::reset_toolkit();
    // One float step away must already miss, which shows that no tolerance is applied. Finding
    // nothing is a valid answer with status 0, unlike an unknown name.
    dialog_real("Thc", std::nextafter(t, 1.0f));
    clear_edit();
    std::int32_t status = -1;
    TVMTYP("Thc", "Include", edit_, 2, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(edited().empty());
}

TEST_F(SelectionCriteria, CurveNamesOfThePositionRecords) {
    // Makes a position record with the given curves, 16 characters each, and links it to the
    // member by storing its record number in MEM.FCK.
    auto position = [&](std::int32_t member, std::vector<std::string> curves) {
        const std::int32_t p = new_record("POS.SNC", {{"POS.SNC", static_cast<std::int32_t>(curves.size())}});
        set_texts("POS.SNC", p, curves, 16);
        std::int32_t t = 0;
        const std::int32_t f = field_id("MEM.FCK", &t);
        std::int32_t a = p;
        RQXI1(JPUT, t, member, f, a);
    };
    // The transfer gives every member the default positions; here only the first
    // three members have position records, the rest have none and are never selected.
    {
        std::int32_t t = 0;
        const std::int32_t f = field_id("MEM.FCK", &t);
        for (std::int32_t member : records_) {
            // Zero in MEM.FCK means no position record, so these members have no curve to match.
            std::int32_t none = 0;
            RQXI1(JPUT, t, member, f, none);
        }
    }
    // The wanted curve is first, first of two, and last of three in these lists. DOE-F and DOE-F2
    // differ by one final character: the second member has just the shorter name and must not be
    // selected for the longer one.
    position(records_[0], {"ZRVC-I"});
    position(records_[1], {"ZRVC-I", "DOE-F"});
    position(records_[2], {"DOE-F", "DOE-F2", "ZRVC-I"});
    struct Case {
        const char* name;
        std::set<std::int32_t> want;
    };
    // The blanks before DOE-F2 check that an entry typed with leading blanks still finds the
    // curve.
    const Case cases[] = {{"ZRVC-I", {records_[0], records_[1], records_[2]}},
                          {"DOE-F", {records_[1], records_[2]}},
                          {"  DOE-F2", {records_[2]}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::reset_toolkit();
        dialog_text("Snc", c.name);
        check_criterion("Snc", c.want);
    }
    toolkit::reset_toolkit();
    dialog_text("Snc", "NO-CURVE");
    std::int32_t status = 0;
    TVMTYP("Snc", "Include", edit_, 2, 0, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown("SN curve NO-CURVE does not exist."));
}

TEST_F(SelectionCriteria, MembersConnectedToTheSelectedJoints) {
    // The node from the middle of the list is known to the model by its internal number and to the
    // dialog by its external one, which is the joint's name.
    const interface::ModelNode& n = model_.nodes[model_.nodes.size() / 2];
    const auto want = expected([&](const interface::ModelElementData& e) {
        return std::find(e.nodes.begin(), e.nodes.end(), n.internal) != e.nodes.end();
    });
    ASSERT_FALSE(want.empty());
    toolkit::reset_toolkit();
    dialog_text("JntCon", std::to_string(n.external));
    check_modes(
        [&](std::string_view mode) {
            std::int32_t status = -1;
            FSMJNT(mode, edit_, 2, 0, status);
            EXPECT_EQ(status, 0);
        },
        want);
    // Every joint: every member with nodes.
    toolkit::reset_toolkit();
    // The word ALL stands for every joint, so an element with at least one node is enough.
    dialog_text("JntCon", "ALL");
    clear_edit();
    std::int32_t status = -1;
    FSMJNT("Include", edit_, 2, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(edited(), expected([](const interface::ModelElementData& e) { return !e.nodes.empty(); }));
    // An unknown joint selects nothing: status 1.
    toolkit::reset_toolkit();
    dialog_text("JntCon", "999999");
    // The set still holds the members selected through ALL and must be emptied, or the check for
    // an empty set could not pass.
    clear_edit();
    FSMJNT("Include", edit_, 2, 0, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(edited().empty());
}

TEST_F(SelectionCriteria, PlaneThroughThreeNodes) {
    // Three nodes of the lowest z that span a plane.
    float zlow = 1e30f;
    // The lowest level is found first and then matched exactly; this works because the same stored
    // floats are compared, with no arithmetic in between.
    for (const auto& n : model_.nodes) zlow = std::min(zlow, n.z);
    std::vector<const interface::ModelNode*> low;
    for (const auto& n : model_.nodes)
        if (n.z == zlow) low.push_back(&n);
    ASSERT_GE(low.size(), 3u);
    const interface::ModelNode* p1 = low[0];
    const interface::ModelNode* p2 = nullptr;
    const interface::ModelNode* p3 = nullptr;
    // The second node shares y with the first and differs in x, and the third differs in y, so the
    // three cannot lie on one line.
    for (const auto* n : low)
        if (!p2 && n->x != p1->x && n->y == p1->y) p2 = n;
    for (const auto* n : low)
        if (!p3 && n->y != p1->y) p3 = n;
    ASSERT_TRUE(p2 && p3);
    const float tol = 0.001f;
    const auto want = expected([&](const interface::ModelElementData& e) {
        // The plane criterion takes these element types alone, so an element of another type is
        // not expected even when all its nodes lie in the plane.
        const bool fatigue_type = e.type == 20 || e.type == 21 || e.type == 24 || e.type == 25 || e.type == 26 ||
                                  e.type == 28 || e.type == 30 || e.type == 31 || e.type == 32 || e.type == 33;
        return fatigue_type && std::all_of(e.nodes.begin(), e.nodes.end(),
                                           [&](std::int32_t k) { return std::fabs(node(k).z - zlow) <= tol; });
    });
    ASSERT_FALSE(want.empty());
    toolkit::reset_toolkit();
    dialog_text("Pnt1", std::to_string(p1->external));
    dialog_text("Pnt2", std::to_string(p2->external));
    dialog_text("Pnt3", std::to_string(p3->external));
    dialog_real("PntTol", tol);
    // The points and the tolerance are entered once and serve all four modes, since check_modes
    // does not reset the dialog.
    check_modes(
        [&](std::string_view mode) {
            std::int32_t status = -1;
            TVSelectPlane(mode, edit_, 2, 0, status);
            EXPECT_EQ(status, 0);
        },
        want);
    // Three nodes on one line, a missing and an unknown node are refused.
    const interface::ModelNode* q = nullptr;
    // A further node with the y of the first two. All three have the lowest z as well, so they lie
    // on one line.
    for (const auto* n : low)
        if (n != p1 && n != p2 && n->y == p1->y) q = n;
    ASSERT_TRUE(q);
    struct Case {
        const char* what;
        std::vector<std::string> names;
        const char* message;
    };
    std::vector<Case> cases = {
        {"collinear", {std::to_string(p1->external), std::to_string(p2->external), std::to_string(q->external)},
         "Nodes does Not define a Plane."},
        {"missing", {std::to_string(p1->external), std::to_string(p2->external)}, "Node name not specified."},
        {"unknown", {std::to_string(p1->external), std::to_string(p2->external), "999999"}, "No node with this name: 999999"},
    };
    // Two unit edges whose cross product is 0.04 long (below 0.05) define no plane;
    // at 0.06 they do.
    extra_joint("P1", 100, 100, 0);
    extra_joint("P2", 110, 100, 0);
    // Seen from P1, the edge to P2 has the unit direction (1, 0, 0) and the edge to FLAT about
    // (0.9992, 0.04, 0), so their cross product is 0.04 long. STEEP is built the same way with
    // 0.06; the square root keeps both edges 10 long.
    extra_joint("FLAT", 100 + 10 * std::sqrt(1.0f - 0.04f * 0.04f), 100 + 10 * 0.04f, 0);
    extra_joint("STEEP", 100 + 10 * std::sqrt(1.0f - 0.06f * 0.06f), 100 + 10 * 0.06f, 0);
    cases.push_back({"edges nearly parallel", {"P1", "P2", "FLAT"}, "Nodes does Not define a Plane."});
    {
        toolkit::reset_toolkit();
        dialog_text("Pnt1", "P1");
        dialog_text("Pnt2", "P2");
        dialog_text("Pnt3", "STEEP");
        dialog_real("PntTol", tol);
        clear_edit();
        std::int32_t status = -1;
        // The other side of the limit: at 0.06 the points are accepted. Just the status is
        // checked, because these joints lie apart from the nodes of the expected sets.
        TVSelectPlane("Include", edit_, 2, 0, status);
        EXPECT_EQ(status, 0);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toolkit::reset_toolkit();
        const char* keys[] = {"Pnt1", "Pnt2", "Pnt3"};
        // Fills as many points as the case has names; with two names the third point stays unset,
        // which is the missing case.
        for (std::size_t k = 0; k < c.names.size(); ++k) dialog_text(keys[k], c.names[k]);
        clear_edit();
        shown_.clear();
        std::int32_t status = 0;
        TVSelectPlane("Include", edit_, 2, 0, status);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(shown(c.message));
        EXPECT_TRUE(edited().empty());
    }
}

}  // namespace
