// drawing/tests/graph_data_test.cpp
//
// The adders and readers of the graph data store, the graph records, and the curves
// and option routines of a graph display, against the rules of the store; and an
// independent check of the store: random sequences of adds, replacements and
// deletions against a model of sets and values kept in a std::map.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "drawing/graph_store.hpp"
#include "drawing/library_state.hpp"
#include "drawing/tests/graph_display_support.hpp"

using namespace drawing_test;

namespace {

using GraphData = GraphDisplayTest;

// Gives back the identifier of the stored set, or the negated status when the store refuses it: -1
// for no room, -2 for an unknown identifier. An identifier of -1 asks for a new set, another value
// for the replacement of that set. The 9 in status would show as -9 if KTGADD left it untouched.
std::int32_t add(const std::vector<float>& values, std::int32_t identifier = -1) {
    std::int32_t status = 9;
    KTGADD(identifier, static_cast<std::int32_t>(values.size()), values, status);
    return status == 0 ? identifier : -status;
}

// Sizes the vector with KTGLEN and reads the whole set from item 1. A set of no values is read
// with a count of 0 and must still answer status 0, which the random test depends on.
std::vector<float> values_of(std::int32_t identifier) {
    std::vector<float> v(static_cast<std::size_t>(KTGLEN(identifier)));
    std::int32_t count = static_cast<std::int32_t>(v.size()), status = 9;
    KTGGET(identifier, 1, count, v, status);
    EXPECT_EQ(status, 0);
    return v;
}

TEST_F(GraphData, StoreAddsReplacesAndRefuses) {
    // A reference to the live store, so each check below sees the state after the latest call. The
    // sets are counted from 1.
    const drawing::KoltraGraphDataStore& s = drawing::graph_state().store;
    // A set of no values takes a slot.
    const std::int32_t empty = add({});
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(s.set_count, 1);
    EXPECT_EQ(KTGLEN(empty), 0);
    // Identifiers are handed out in sequence, so sets 2 to 5 also stand in places 2 to 5, with two
    // words each.
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(add({float(k), float(k)}), k);
    add({6, 6});
    // Set 5 replaced with another length keeps its identifier and moves to the end.
    EXPECT_EQ(add({50, 51, 52}, 5), 5);
    // Set 5 grew from two words to three, so it was taken out and appended; set 6 moved down from
    // place 6 to place 5. A place in the table is therefore no substitute for an identifier.
    EXPECT_EQ(s.sets[6].identifier, 5);
    EXPECT_EQ(s.sets[5].identifier, 6);
    EXPECT_EQ(values_of(5), (std::vector<float>{50, 51, 52}));
    EXPECT_EQ(values_of(6), (std::vector<float>{6, 6}));
    // With the same length it keeps its place.
    EXPECT_EQ(add({7, 8}, 3), 3);
    EXPECT_EQ(s.sets[3].identifier, 3);
    EXPECT_EQ(values_of(3), (std::vector<float>{7, 8}));
    // Six sets were made new and two replaced; a replacement uses up no identifier.
    EXPECT_EQ(s.next_identifier, 7);
    // A set in the middle deleted: every later start lowered by its size.
    const std::int32_t start6 = s.sets[5].start;
    // Set 4 holds two words in place 4. Set 6 must move down into its place and its start must
    // fall by those 2 words, or its values would be read from the wrong words of the pool.
    KTDOBJ(4);
    EXPECT_EQ(KTGLEN(4), 0);
    EXPECT_EQ(s.sets[4].identifier, 6);
    EXPECT_EQ(s.sets[4].start, start6 - 2);
    EXPECT_EQ(values_of(5), (std::vector<float>{50, 51, 52}));
    // Unknown identifier and no room.
    EXPECT_EQ(add({1}, 99), -2);
    // One set of 20001 values passes the pool's size by itself, so this refusal comes from the
    // words and not from the number of sets.
    EXPECT_EQ(add(std::vector<float>(20001, 1.0f)), -1);
    while (s.set_count < drawing::kMaxDataSets) add({1});
    EXPECT_EQ(add({}), -1);  // the 101st set, though the pool has room
    // Reading from an item on and past the end.
    std::vector<float> two(2, -1.0f);
    std::int32_t count = 5, status = 9;
    // Set 5 holds {50, 51, 52}. From item 2 two values remain, so the count of 5 is lowered to 2
    // before anything is copied; the vector has room for just those two.
    KTGGET(5, 2, count, two, status);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(two, (std::vector<float>{51, 52}));
    count = 3;
    // A start past the end is no error: item 9 of three gives a count of 0. An unknown identifier,
    // tried next, is answered by status 2.
    KTGGET(5, 9, count, two, status);
    EXPECT_EQ(count, 0);
    KTGGET(999, 1, count, two, status);
    EXPECT_EQ(status, 2);
}

TEST_F(GraphData, TextSetsAreReadCutToTheCallersWidth) {
    std::int32_t id = -1, status = 9;
    const std::vector<std::string> labels = {"North sea", "Gulf"};
    // The 12 is the width the labels are stored with. The width they are read with comes from the
    // length of the caller's strings, 8 below.
    KTGATX(id, 2, 12, labels, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(KTGLEN(id), 2);
    // Filled with question marks so that the blanks after "Gulf" must have been written by the
    // read.
    std::vector<std::string> out(2, std::string(8, '?'));
    std::int32_t count = 2;
    KTGGTX(id, 1, count, out, status);
    EXPECT_EQ(status, 4);  // wider than 8: cut, still copied
    EXPECT_EQ(out, (std::vector<std::string>{"North se", "Gulf    "}));
    std::vector<float> numbers(2);
    // The kind of a set is checked in both directions: numbers cannot be read from a text set, nor
    // texts from a set of numbers. Both answer status 2.
    KTGGET(id, 1, count, numbers, status);
    EXPECT_EQ(status, 2);
    const std::int32_t n = add({1, 2});
    KTGGTX(n, 1, count, out, status);
    EXPECT_EQ(status, 2);
}

TEST_F(GraphData, RecordsTakeOnlyExistingSets) {
    std::int32_t selected = 0;
    KTSDIS("GRAPH", "G", selected);
    const std::int32_t x = add({1, 2}), y = add({3, 4});
    std::int32_t record = -1, status = 9;
    // The -1 arguments stand for sets that are not given, and the -1 in record asks for a new one.
    KTGLAB(x, y, -1, -1, "first", record, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(record, 1);
    std::int32_t set = 77;
    KTOARR("PUT", "Z", set);  // no set 77
    // The refused put leaves the Z entry as the record was created, so the get answers -1 and not
    // 77.
    KTOARR("GET", "Z", set);
    EXPECT_EQ(set, -1);
    // Option and axis are taken in lower case too. The variable holds -1 here, so x can only come
    // from the record.
    KTOARR("g", "x", set);
    EXPECT_EQ(set, x);
    std::array<char, 60> legend{};
    KTOLEG("GET", legend);
    EXPECT_EQ(services::trim_trailing(services::view_of(legend)), "first");
    // With no current record a put is ignored and a get answers -1.
    drawing::graph_state().records.current = 0;
    // Loaded with an existing set, so that the -1 read back cannot be a leftover and the put
    // cannot have failed for want of the set.
    set = y;
    KTOARR("PUT", "A", set);
    KTOARR("GET", "A", set);
    EXPECT_EQ(set, -1);
    clear_messages();
    KTOARR("X", "X", set);
    EXPECT_EQ(message_lines(), std::vector<std::string>{"KTOARR called with unimplemented option: X"});
    // A full table creates nothing; the curve that would use it is refused.
    drawing::graph_state().records.next_free = 101;
    record = -1;
    KTGLAB(x, y, -1, -1, "", record, status);
    // A full table is not reported through the status, which stays 0. The caller has to look at
    // the record, still -1, and KTOCUR then refuses that record with 2.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(record, -1);
    KTOCUR("ADD", record, "Points", status);
    EXPECT_EQ(status, 2);
}

TEST_F(GraphData, CurvesOfTheGraphDisplay) {
    std::int32_t status = 0;
    KTSDIS("GRAPH", "G", status);
    const std::int32_t x = add({1, 2});
    std::int32_t record = -1;
    KTGLAB(x, x, -1, -1, "", record, status);
    // One record may serve many curves: the same one fills all 50 places, and the next add answers
    // 1.
    for (std::int32_t k = 1; k <= 50; ++k) {
        KTOCUR("ADD", record, "Points", status);
        ASSERT_EQ(status, 0);
    }
    KTOCUR("ADD", record, "Points", status);
    EXPECT_EQ(status, 1);
    // The list of curves is still full here, yet the answer is 2 and not 1: the record is checked
    // ahead of the room for another curve.
    KTOCUR("ADD", 0, "Points", status);
    EXPECT_EQ(status, 2);
    KTOCUR("ADD", 2, "Points", status);
    EXPECT_EQ(status, 2);
    // No graph display selected: refused with 3.
    drawing::library_state().selected_kind = 0;
    KTOCUR("ADD", record, "Points", status);
    EXPECT_EQ(status, 3);
}

TEST_F(GraphData, CurveTypesContourLevelsAndStyles) {
    std::int32_t status = 0;
    KTSDIS("GRAPH", "G", status);
    // The first entry is the histogram's default fill. It differs from 0, the value of HOLLOW, so
    // the checks below can tell a default from a fill that was set.
    drawing::library_state().fill_defaults = {2, 1, 0};
    const std::int32_t x = add({1, 2});
    std::int32_t a = -1, b = -1;
    KTGLAB(x, x, -1, -1, "", a, status);
    KTGLAB(x, x, -1, -1, "", b, status);
    // A shortened name in lower case is enough to pick the histogram type, stored as 2.
    KTOCUR("ADD", a, "hist", status);
    EXPECT_EQ(slot(1).curve_type, 2);
    EXPECT_EQ(slot(1).fill, 2);  // the histogram fill default
    std::string hollow = "HOLLOW";
    KTOCUR("ADD", b, "Points", status);
    KTOTYP("PUT", "CURVE-FILL", b, hollow);  // not drawing: refused
    EXPECT_EQ(slot(2).fill, -1);
    begin();
    KTOTYP("PUT", "CURVE-FILL", b, hollow);
    std::string type = "Histogram";
    KTOCTY("PUT", b, type);
    EXPECT_EQ(slot(2).fill, 0);  // a fill of its own is kept
    // The length of the caller's string sets the width of the answer: seven letters and three
    // blanks.
    std::string got(10, ' ');
    KTOTYP("GET", "CURVE-LINE", b, got);
    EXPECT_EQ(got, "DEFAULT   ");
    clear_messages();
    std::string bad = "WAVY";
    KTOTYP("PUT", "CURVE-LINE", b, bad);
    EXPECT_EQ(message_lines(), std::vector<std::string>{"KTOTYP called with illegal TYPE: WAVY when setting CURVE-LINE"});
    std::string font = "complex-r";
    KTOTYP("PUT", "TEXT", 0, font);
    EXPECT_EQ(drawing::display(drawing::kKindGraph, 2).text_font, 3);
    std::string ctype(12, ' ');
    KTOCTY("GET", a, ctype);
    EXPECT_EQ(ctype, "Histogram   ");
    clear_messages();
    std::string ambiguous = "Bar";
    KTOCTY("PUT", a, ambiguous);
    EXPECT_EQ(message_lines(), std::vector<std::string>{"KTOCTY called with illegal curve type: Bar"});
    // Contour levels of the last curve added.
    float mn = 10, mx = 0, st = 1;
    clear_messages();
    // A positive step never gets from 10 down to 0, so the three values are refused together and
    // the earlier levels stay. With step -1 the same limits are taken, as the second put shows.
    KTOCON("PUT", mn, mx, st);
    EXPECT_EQ(slot(2).contour_levels, (std::array<float, 3>{0.0f, 0.2f, 1.0f}));
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"KTOCON called with unusable contour levels:",
                                                         "Min: 10.0 Max: 0.0 Step: 1.0", "This setting is ignored."}));
    st = -1;
    KTOCON("PUT", mn, mx, st);
    EXPECT_EQ(slot(2).contour_levels, (std::array<float, 3>{10.0f, 0.0f, -1.0f}));
    end();
}

TEST_F(GraphData, AxisTitlesScalesLimitsAndTexts) {
    std::int32_t status = 0;
    KTSDIS("GRAPH", "G", status);
    std::string title = "Stress";
    KTOATI("PUT", "Y", title);
    // A locked title ignores later puts until it is unlocked, so "Other" is accepted at the second
    // attempt and not at the first.
    KTOATI("LOCK", "Y", title);
    std::string other = "Other";
    KTOATI("PUT", "Y", other);
    EXPECT_EQ(services::trim_trailing(services::view_of(options().axes[1].title)), "Stress");
    KTOATI("UNLOCK", "Y", title);
    KTOATI("PUT", "Y", other);
    EXPECT_EQ(services::trim_trailing(services::view_of(options().axes[1].title)), "Other");
    struct Scale {
        std::string text;
        bool log;
    };
    // The order makes the changes visible: the scale goes from logarithmic to linear and, with the
    // lone "L ", back again.
    for (const Scale& c : {Scale{"LOG", true}, Scale{"log", true}, Scale{"LINEAR", false}, Scale{"linear", false},
                           Scale{"L ", true}}) {
        std::string t = c.text;
        KTOASP("PUT", "X", t);
        EXPECT_EQ(options().axes[0].logarithmic, c.log) << c.text;
    }
    bool fixed = true;
    float lo = 1, hi = 5, step = 2;
    KTOALM("PUT", "Z", fixed, lo, hi, step);
    // All four variables are overwritten so that the values checked after the get must come from
    // the stored limits.
    fixed = false;
    lo = hi = step = 0;
    KTOALM("GET", "Z", fixed, lo, hi, step);
    EXPECT_TRUE(fixed);
    EXPECT_EQ(hi, 5.0f);
    std::vector<std::string> texts(25, "text");
    std::int32_t count = 25;
    // Of 25 texts the first 20 places are filled and the rest dropped without a status.
    KTOPTX("PUT", count, texts);
    EXPECT_EQ(options().plot_text_count, 20);
    std::vector<std::string> back(5);
    count = 5;
    KTOPTX("GET", count, back);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(back[4].substr(0, 4), "text");
    std::string page = "Title nine";
    // Title 9 is outside the titles a caller can set, so the put must change none of them. Reading
    // title 0 gives blanks over the whole width of the string.
    KTOTIT("PUT", 9, page);
    std::string none(10, 'x');
    KTOTIT("GET", 0, none);
    EXPECT_EQ(none, std::string(10, ' '));
    for (std::size_t k = 1; k <= drawing::kUserTitles; ++k)
        EXPECT_EQ(services::trimmed_length(services::view_of(drawing::library_state().user_titles[k])), 0);
    float factor = 1.7f;
    // Values outside 0 to 1 are brought to the nearer end: 1.7 is read back as 1.0 here, and -0.3
    // as 0.0 from KTOSLP below.
    KTOSRK("PUT", factor);
    KTOSRK("GET", factor);
    EXPECT_EQ(factor, 1.0f);
    factor = -0.3f;
    KTOSLP("PUT", factor);
    KTOSLP("GET", factor);
    EXPECT_EQ(factor, 0.0f);
    std::string mode = "Fixed";
    KTOGAD("PUT", mode);
    std::string read(6, ' ');
    KTOGAD("GET", read);
    EXPECT_EQ(read, "Fixed ");
}

TEST_F(GraphData, AutomaticMarkersAndLineTypes) {
    struct Case {
        std::int32_t ordinal;
        bool colour;
        std::int32_t marker, line;
    };
    // The marker starts again at 1 with the eighth curve. For the sixth curve colour drawing
    // changes the line type from 4 to 1 and leaves the marker at 6.
    const Case cases[] = {{1, false, 1, 1}, {3, false, 5, 3}, {6, false, 6, 4}, {6, true, 6, 1}, {8, false, 1, 5}};
    for (const Case& c : cases) {
        drawing::library_state().colour_drawing = c.colour;
        std::int32_t marker = -1, line = -1;
        KTGDMK(c.ordinal, marker);
        KTGDLT(c.ordinal, line);
        EXPECT_EQ(marker, c.marker) << c.ordinal;
        EXPECT_EQ(line, c.line) << c.ordinal;
    }
    // The -1 above asks for the automatic choice; a marker already chosen passes through
    // unchanged.
    std::int32_t own = 4;
    KTGDMK(3, own);
    EXPECT_EQ(own, 4);
}

TEST_F(GraphData, StoreAgreesWithAModelUnderRandomSequences) {
    std::mt19937 random(20260307);
    // The model maps each identifier to its values and used counts their words. The seed is fixed,
    // so a failure comes back at the same step number.
    std::map<std::int32_t, std::vector<float>> model;
    std::int32_t used = 0;
    for (int step = 0; step < 3000; ++step) {
        const int what = static_cast<int>(random() % 3);
        const std::int32_t length = static_cast<std::int32_t>(random() % 400);
        std::vector<float> values(static_cast<std::size_t>(length));
        for (float& v : values) v = static_cast<float>(random() % 100000) / 7.0f;
        // 0 adds, 1 replaces and 2 deletes. With an empty model there is nothing to replace or
        // delete, so the step becomes an add.
        if (what == 0 || model.empty()) {
            std::int32_t id = -1, status = 9;
            KTGADD(id, length, values, status);
            // A new set needs both free words and a free place in the table; want of either gives
            // status 1.
            const bool room = used + length <= drawing::kNumberPoolWords &&
                              static_cast<std::int32_t>(model.size()) < drawing::kMaxDataSets;
            ASSERT_EQ(status, room ? 0 : 1) << step;
            if (room) {
                model[id] = values;
                used += length;
            }
        } else {
            auto it = model.begin();
            std::advance(it, static_cast<long>(random() % model.size()));
            const std::int32_t id = it->first;
            if (what == 1) {
                std::int32_t same = id, status = 9;
                KTGADD(same, length, values, status);
                const std::int32_t old = static_cast<std::int32_t>(it->second.size());
                // The words of the old set count as free. With 50 words left and an old set of
                // 300, a new one of 350 still fits.
                const bool room = used + length - old <= drawing::kNumberPoolWords;
                ASSERT_EQ(status, room ? 0 : 1) << step;
                ASSERT_EQ(same, id);
                // After a refusal the model keeps the old values, so the comparison below also
                // proves that a failed replacement destroys nothing.
                if (room) {
                    used += length - old;
                    it->second = values;
                }
            } else {
                KTDOBJ(id);
                // The size is taken off before the erase, which ends the life of the entry that
                // the iterator points to; id is a copy for the same reason.
                used -= static_cast<std::int32_t>(it->second.size());
                model.erase(it);
                ASSERT_EQ(KTGLEN(id), 0);
            }
        }
        ASSERT_EQ(drawing::graph_state().store.words_used, used) << step;
        ASSERT_EQ(drawing::graph_state().store.set_count, static_cast<std::int32_t>(model.size())) << step;
        // All sets are compared after each step, since a deletion or a replacement moves the words
        // of other sets too. The values are copied unchanged, so exact equality holds.
        for (const auto& [id, expected] : model) {
            ASSERT_EQ(KTGLEN(id), static_cast<std::int32_t>(expected.size())) << step << " set " << id;
            ASSERT_EQ(values_of(id), expected) << step << " set " << id;
        }
    }
}

}  // namespace
