// fatigue/commands/tests/named_lists_test.cpp
//
// The weld-line and hot-spot lists, which keep the names they read last for as long
// as the table stays as it was: after every kind of change of the table and of the
// database around it, the lists (through TVCLEL and through the dialog lists of
// TVCLST) hold exactly what a fresh walk of the records gives, and the field look-up
// answers what the kernel's own look-up answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/record_sort.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using fatigue_test::field_id;

// The name lists and the dialog list each fills.
struct NamedKind {
    const char* kind;    // TVCLEL's kind
    const char* list;    // the dialog list TVCLST fills
    const char* table;   // "HOT" or "WNL"
    bool active_only;
};
constexpr NamedKind kKinds[] = {{"Hot", "HotLst", "HOT", true},
                                {"AHt", "AllHot", "HOT", false},
                                {"Wnl", "WNLine", "WNL", true},
                                {"AWn", "AllWNLine", "WNL", false}};

class NamedLists : public fatigue_test::TransferredModel {
protected:
    void SetUp() override {
        TransferredModel::SetUp();
        load(default_options());
        enter(2);
    }

    static std::string padded(std::string_view text, std::size_t n) {
        std::string s(text);
        s.resize(n, ' ');
        return s;
    }

    // A record of the table with the name and state, written field by field.
    static std::int32_t add(std::string_view table, std::string_view name, std::string_view state) {
        std::int32_t t = 0;
        const std::int32_t nme = field_id(std::string(table) + ".NME", &t), sta = field_id(std::string(table) + ".STA");
        std::int32_t rec = storage::JNOADR, ierr = 0;
        RQRECN(t, rec, ierr);
        EXPECT_EQ(ierr, 0);
        std::string n = padded(name, 15), s = padded(state, 15);
        std::int32_t n15 = 15;
        RQXC1(storage::JPUT, t, rec, nme, n, n15);
        n15 = 15;
        RQXC1(storage::JPUT, t, rec, sta, s, n15);
        return rec;
    }
    // Adds active hot spots of the names, then makes the note of a creation for the
    // one at `noted`, with the change stamp from before the first.
    static void add_hot_spots_and_note(std::initializer_list<std::string_view> names, std::size_t noted) {
        std::int32_t t = 0;
        field_id("HOT.NME", &t);
        const std::uint64_t before = storage::table_change_stamp(t);
        std::vector<std::int32_t> added;
        for (std::string_view n : names) added.push_back(add("HOT", n, "ACTIVE"));
        fatigue_commands::note_named_record_added("HOT", before, added.at(noted));
    }
    static void put(std::string_view table, std::string_view field, std::int32_t rec, std::string_view value) {
        std::int32_t t = 0;
        const std::int32_t f = field_id(std::string(table) + "." + std::string(field), &t);
        std::string v = padded(value, 15);
        std::int32_t n15 = 15;
        RQXC1(storage::JPUT, t, rec, f, v, n15);
    }
    static std::vector<std::int32_t> records(std::string_view table) {
        std::int32_t t = 0;
        field_id(std::string(table) + ".NME", &t);
        std::vector<std::int32_t> out;
        for (std::int32_t rec = storage::JNOADR;;) {
            RQADAD(t, storage::JALLNX, rec);
            if (rec <= 0) break;
            out.push_back(rec);
        }
        return out;
    }

    // What the list must hold, from the records themselves: no list without a record,
    // "NONE" (weld lines) or a blank (hot spots) when none is active.
    std::optional<std::vector<std::string>> fresh(const NamedKind& k) {
        enter(2);
        std::int32_t t = 0, nme = 0, sta = 0, kdyn = 0, st = 0;
        RQFNAM(std::string(k.table) + ".NME", t, nme, kdyn, st);
        if (st != 0) return std::nullopt;
        RQFNAM(std::string(k.table) + ".STA", t, sta, kdyn, st);
        std::vector<std::string> names;
        bool any = false;
        for (std::int32_t rec = storage::JNOADR;;) {
            RQADAD(t, storage::JALLNX, rec);
            if (rec <= 0) break;
            any = true;
            std::string n(15, ' '), s(15, ' ');
            std::int32_t n15 = 15;
            RQXC1(storage::JGET, t, rec, nme, n, n15);
            n15 = 15;
            RQXC1(storage::JGET, t, rec, sta, s, n15);
            if (k.active_only && fatigue_commands::trimmed(s) != "ACTIVE") continue;
            names.push_back(padded(n, 30));
        }
        if (!any) return std::nullopt;
        if (names.empty()) names.push_back(padded(std::string(k.table) == "WNL" ? "NONE" : "", 30));
        return names;
    }
    // The list through TVCLEL.
    static std::optional<std::vector<std::string>> through_tvclel(const NamedKind& k) {
        std::vector<std::string> texts(64, std::string(30, ' '));
        std::vector<float> reals(64);
        std::vector<std::int32_t> ints(64);
        std::int32_t count = 0, status = 0;
        TVCLEL(k.kind, 64, count, texts, reals, ints, status);
        if (status != 0) return std::nullopt;
        texts.resize(static_cast<std::size_t>(count));
        return texts;
    }
    // The dialog list that TVCLST fills.
    static std::optional<std::vector<std::string>> through_tvclst(const NamedKind& k) {
        std::int32_t status = 0;
        TVCLST(std::string(k.list) + "+Fil", status);
        EXPECT_EQ(status, 0) << k.list;
        std::int32_t n = 0, len = 0, st = 0;
        XSGNVL(k.list, n, len, st);
        if (st != 0 || n <= 0) return std::nullopt;
        std::vector<std::string> out(static_cast<std::size_t>(n), std::string(30, ' '));
        XSGTVC(k.list, out, n, n, st);
        return out;
    }
    // Every list equals the fresh walk; the directory current before stays current.
    void expect_fresh(std::string_view when) {
        for (const NamedKind& k : kKinds) {
            SCOPED_TRACE(std::string(when) + ": " + k.kind);
            std::int32_t unit = 0, dir = 0;
            RQDIRG(unit, dir);
            const auto a = through_tvclel(k), b = through_tvclst(k);
            enter(dir);
            const auto expected = fresh(k);
            enter(dir);
            EXPECT_EQ(a, expected);
            EXPECT_EQ(b, expected);
        }
    }

    void close_model(std::int32_t stat) {
        std::int32_t ierr = 0;
        RQDBFS(kUnit, stat, ierr);
        ASSERT_EQ(ierr, 0);
    }
    void open_model(const std::string& name) {
        std::int32_t mxdir = 40, ierr = 0;
        RQDBFO(kUnit, storage::JOLD, path(name), mxdir, ierr);
        ASSERT_EQ(ierr, 0);
        for (std::int32_t d : {1, 2}) {
            std::string title(80, ' ');
            std::int32_t mxtab = kTables, mxfld = kFields, msdir = kLargestDirectory;
            RQDIRO(kUnit, d, storage::JOLDRW, 0, storage::JCOMON, title, mxtab, mxfld, msdir, ierr);
            ASSERT_EQ(ierr, 0) << d;
        }
        enter(2);
    }
};

struct Change {
    const char* name;
    std::function<void()> apply;
};

// Each change comes after the lists were filled (so that they hold names) and is
// followed by fills that must see it.
TEST_F(NamedLists, EveryChangeOfTheTablesIsSeenByTheNextFill) {
    add("HOT", "HA", "ACTIVE");
    add("HOT", "HB", "INACTIVE");
    add("WNL", "WA", "ACTIVE");
    ASSERT_EQ(storage::commit_databases(), 0);
    const std::vector<Change> changes{
        {"hot spot added", [this] { add("HOT", "HC", "ACTIVE"); }},
        {"weld line added", [this] { add("WNL", "WB", "INACTIVE"); }},
        {"hot spot added and noted", [this] { add_hot_spots_and_note({"HD"}, 0); }},
        {"a note that comes late", [this] { add_hot_spots_and_note({"HE", "HF"}, 0); }},
        {"state rewritten", [this] { put("HOT", "STA", records("HOT").front(), "INACTIVE"); }},
        {"name rewritten", [this] { put("WNL", "NME", records("WNL").front(), "WRENAMED"); }},
        {"hot spot deleted",
         [this] {
             std::int32_t t = 0;
             field_id("HOT.NME", &t);
             RQRECD(t, records("HOT")[1]);
         }},
        {"every weld line deleted",
         [this] {
             std::int32_t t = 0;
             field_id("WNL.NME", &t);
             for (std::int32_t r : records("WNL")) RQRECD(t, r);
         }},
        {"key order changed",
         [this] {
             std::int32_t t = 0;
             const std::int32_t f = field_id("HOT.NME", &t);
             RQSORT(t, f, storage::JFORWD, storage::JSTON);
         }},
        {"another directory current", [this] { enter(1); }},
        {"back in the model directory", [this] { enter(2); }},
        {"closed unsaved and opened again",
         [this] {
             close_model(3);  // back to the last commit point
             open_model("model.MOD");
         }},
        {"closed and opened again",
         [this] {
             add("HOT", "HG", "ACTIVE");
             close_model(1);
             open_model("model.MOD");
         }},
        {"stopped in a command and started again, its changes undone",
         [this] {
             add("HOT", "HSTOP", "ACTIVE");
             add("WNL", "WSTOP", "ACTIVE");
             for (const NamedKind& k : kKinds) through_tvclel(k);  // the lists hold them
             storage::abandon_databases();
             RQINIT(40, 4, 4, 8, 3, 6, 6, 8388608);
             open_model("model.MOD");
             const auto all = fresh(kKinds[1]);
             ASSERT_TRUE(all.has_value());
             EXPECT_EQ(std::count(all->begin(), all->end(), padded("HSTOP", 30)), 0);  // undone
         }},
        {"another model opened",
         [this] {
             close_model(1);
             std::filesystem::copy_file(path("model.MOD"), path("other.MOD"));
             open_model("other.MOD");
             std::int32_t t = 0;
             field_id("HOT.NME", &t);
             for (std::int32_t r : records("HOT")) RQRECD(t, r);
             add("HOT", "OTHER", "ACTIVE");
             close_model(1);
             open_model("model.MOD");
             close_model(1);
             open_model("other.MOD");
         }},
    };
    expect_fresh("at the start");
    for (const Change& c : changes) {
        expect_fresh(std::string("before: ") + c.name);
        c.apply();
        if (HasFatalFailure()) return;
        expect_fresh(c.name);
    }
}

// The field look-up answers as the kernel's look-up in every directory, before and
// after the directory is opened again and the database closed and opened.
TEST_F(NamedLists, FieldLookUpFollowsTheCurrentDirectory) {
    const char* names[] = {"HOT.NME", "WNL.STA", "MEM.KEY", "ENV.NAM", "RUN.NAM", "NO.SUCH"};
    auto expect_kernel_answers = [&](std::string_view when) {
        for (const char* n : names) {
            SCOPED_TRACE(std::string(when) + ": " + n);
            std::int32_t t = 0, f = 0, kdyn = 0, st = 0;
            RQFNAM(n, t, f, kdyn, st);
            const fatigue_commands::Field got = fatigue_commands::field(n);
            EXPECT_EQ(got.table, st == 0 ? t : 0);
            EXPECT_EQ(got.id, st == 0 ? f : 0);
        }
    };
    for (int round = 0; round < 2; ++round) {
        for (std::int32_t d : {2, 1, 2}) {
            enter(d);
            expect_kernel_answers("directory " + std::to_string(d));
        }
        close_model(1);
        open_model("model.MOD");
    }
}

}  // namespace
