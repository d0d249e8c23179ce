// fatigue/reports/tests/reports_fixture.hpp
//
// A model database with the common directory and one superelement directory, the
// print module set up with its three destinations (the screen captured through the
// print bridge, the print file and the semicolon file in the test's folder), and
// writers of the records the prints read: members (MEM), runs (RUN) and usage
// factors (USE), written straight into the tables as the schema defines them.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fatigue/model/run_state.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "fatigue/reports/print_command.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "services/print/print_bridge.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_headings.hpp"
#include "services/print/print_module.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace reports_test {

// Constant facts keep date, user and process texts in the prints the same on any machine and at
// any time, so that output can be compared with fixed expectations.
inline platform::SystemFacts fixed_facts() {
    platform::SystemFacts facts;
    facts.local_time = platform::LocalDateTime{2026, 12, 31, 9, 5, 7, 0};
    // The same moment as local_time, counted in seconds since 1970 and read as UTC: 1798675200 for
    // the start of 31 December 2026 plus 32707 for 09:05:07. Change the two together.
    facts.calendar_seconds = 1798707907;
    facts.user_name = "tester";
    facts.computer_name = "testhost";
    facts.process_id = 4242;
    facts.processor_type = "8664";
    facts.os_text = "Linux 6.1 [0]";
    facts.computer_id = 12345;
    return facts;
}

// One usage-factor row.
struct UseRow {
    // Tests fill this struct with designated initializers, which must follow the declaration
    // order, so moving a field can stop them from compiling. Give the name unpadded and with at
    // most 8 characters; add_use adjusts it.
    std::string member;          // element name, right-adjusted in 8
    float usage = 0.0f;          // USE.REA
    std::int32_t key = 0;        // USE.INT
    // Takes the number returned by add_run, not the name of the run, so the run has to be added
    // before its rows.
    std::int32_t run = 0;        // USE.RUN: record of the run
    std::string points = "STRS-PNT";
    std::int32_t position = 1;
    float cycles = 1.0e6f;
    std::array<float, 3> scf{1.0f, 1.0f, 1.0f};
    std::string curve = "ZRVC-I";
    float sea_usage = 0.0f;      // USE.SSU
    std::int32_t sea_key = 0;    // USE.SSI
    std::int32_t sea_state = 0;  // USE.SSM
};

// Tests add their records with the add_ functions, call a print, and then look in two places:
// screen_ for the table itself and said() for the messages to the user. Derived fixtures that
// override SetUp or TearDown must call these versions too, since the print destinations and the
// bridge are set up and released here.
class ReportsDatabase : public fatigue_test::ModelDatabase {
protected:
    ReportsDatabase() : facts_(fixed_facts()) {}

    void SetUp() override {
        ModelDatabase::SetUp();
        // Done here and again in TearDown, so a test does not depend on what an earlier one left
        // in the print command.
        fatigue_reports::reset_print_command();
        create_common_directory(true);
        create_superelement_directory(2);
        // Tells the prints that a model is open. With 0 here TVPRRN answers with a warning and
        // status 1 and prints no table.
        fatigue::run_state().DBSUNI = kUnit;
        screen_.clear();
        // The callback holds this fixture's address, so it must be unbound before the fixture goes
        // away. Each line is copied into a string because a string_view does not own its
        // characters.
        services::bind_print_bridge({[this](std::string_view line) { screen_.emplace_back(line); },
                                     [] { return std::int32_t{1}; }});
        services::set_print_arguments({});
        // The print module is reset and initialised before the destinations are defined; the calls
        // below add to that fresh state.
        services::reset_print_module();
        PRTSET();
        std::int32_t st = -1, index = 0;
        PTINIT(0, st);
        PRIDNT("TARVIK", "TARVIK", "Fatigue assessment of welded structures", "8.4-02", "", "", "31-OCT-2026", 0,
               {}, st);
        // PRDDST returns the number of the new destination in index and overwrites the previous
        // one. The page length below must therefore be set right after SCREEN is defined and
        // before CSVFILE, or it would go to another destination.
        PRDDST("FILE", 21, 0, index, st);
        PRDDST("SCREEN", 6, 1, index, st);
        // One long screen page, so that the table heading is not repeated.
        PTTXTL(index, 5000, 80, st);
        PRDDST("CSVFILE", 22, 2, index, st);
        const std::string prefix = path("") ;
        PTCSVN("FILE", prefix, "REPORT", st);
        PTCSVN("CSVFILE", prefix, "REPORT", st);
        // The screen is made the destination and the superelement directory the current one, so a
        // test can add records and print at once. Fixtures that need another directory call
        // enter() after this.
        select("SCREEN");
        enter(2);
    }
    // Units 21 and 22 are the ones given to the print file and the semicolon file in SetUp. The
    // base class comes last, as it was set up first.
    void TearDown() override {
        platform::close_unit(21);
        platform::close_unit(22);
        // Drops the callback that points at this fixture, while the fixture still exists.
        services::unbind_print_bridge();
        services::reset_print_module();
        std::int32_t st = 0;
        PTINIT(0, st);
        fatigue_reports::reset_print_command();
        ModelDatabase::TearDown();
    }

    static void select(std::string_view name) {
        std::int32_t index = 0, st = -1;
        PRSDST(name, index, st);
        PTRSET();
    }

    // A name that RQFNAM does not know gives 0 here and in field_of, without failing the test at
    // this point. A misspelt field name therefore shows up first in the call that uses the number.
    std::int32_t table_of(const std::string& field) {
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM(field, t, f, k, st);
        return st == 0 ? t : 0;
    }
    std::int32_t field_of(const std::string& name) {
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM(name, t, f, k, st);
        return st == 0 ? f : 0;
    }
    // The text is filled with blanks to n characters before it is written, so n has to be the
    // length of the field in the schema, as 8 for the names and 72 for the run text.
    void put_text(const std::string& fld, std::int32_t rec, const std::string& value, std::int32_t n) {
        std::string v = storage::padded_text(value, static_cast<std::size_t>(n));
        RQXC1(storage::JPUT, table_of(fld), rec, field_of(fld), v, n);
    }
    void put_int(const std::string& fld, std::int32_t rec, std::int32_t v) {
        RQXI1(storage::JPUT, table_of(fld), rec, field_of(fld), v);
    }
    void put_real(const std::string& fld, std::int32_t rec, float v) {
        RQXR1(storage::JPUT, table_of(fld), rec, field_of(fld), v);
    }
    // Both counts come from the length of the vector, so the caller decides by the number of
    // values how much is written.
    void put_ints(const std::string& fld, std::int32_t rec, std::vector<std::int32_t> v) {
        std::int32_t n = static_cast<std::int32_t>(v.size()), nv = n;
        RQXIA1(storage::JPUT, table_of(fld), rec, field_of(fld), v, n, nv);
    }
    void put_reals(const std::string& fld, std::int32_t rec, std::vector<float> v) {
        std::int32_t n = static_cast<std::int32_t>(v.size()), nv = n;
        RQXRA1(storage::JPUT, table_of(fld), rec, field_of(fld), v, n, nv);
    }
    // Puts blanks in front: "11" becomes six blanks and 11. The name may have at most 8
    // characters, because the unsigned difference would otherwise wrap to a huge length and the
    // string constructor would throw.
    static std::string right8(const std::string& s) { return std::string(8 - s.size(), ' ') + s; }

    // A member of type and number of result points.
    std::int32_t add_member(const std::string& name, std::int32_t type, std::int32_t points) {
        const std::int32_t t = table_of("MEM.NAM");
        // MEM.CON has a length of its own in each record, so its size, here one value, is given
        // when the record is made and before put_ints fills it.
        const std::int32_t sizes[1] = {1}, ids[1] = {field_of("MEM.CON")};
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 1, sizes, ids, rec, ierr);
        EXPECT_EQ(ierr, 0);
        put_text("MEM.NAM", rec, right8(name), 8);
        put_int("MEM.TYP", rec, type);
        put_int("MEM.NSP", rec, points);
        // The name doubles as the connection value, so it must begin with a number: "11" stores
        // 11, while std::stoi throws on a name such as "A1".
        put_ints("MEM.CON", rec, {std::stoi(name)});
        return rec;
    }

    // A run record as a run writes it: name, text, type, check points, failed count
    // and the saved sizes and logicals (the tenth logical 0: results saved).
    std::int32_t add_run(const std::string& name, const std::string& points, std::int32_t failed = 0,
                         bool saved = true, const std::string& text = "First run", const std::string& type = "FATIGUE") {
        const std::int32_t t = table_of("RUN.NAM");
        // Room for 20 values is reserved in RUN.IRS, but none are written here.
        const std::int32_t sizes[1] = {20}, ids[1] = {field_of("RUN.IRS")};
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 1, sizes, ids, rec, ierr);
        EXPECT_EQ(ierr, 0);
        put_text("RUN.NAM", rec, right8(name), 8);
        put_text("RUN.TXT", rec, text, 72);
        put_text("RUN.TYP", rec, type, 16);
        put_text("RUN.COD", rec, "STOCHASTIC", 20);
        put_text("RUN.FCM", rec, "Spectral moments", 20);
        put_text("RUN.FCP", rec, points, 15);
        // The kind of check follows from the points text: HOTSPOTS gives HOTSPOT and anything
        // else, such as STRS-PNT, gives ELEMENT.
        put_text("RUN.CHK", rec, points == "HOTSPOTS" ? "HOTSPOT" : "ELEMENT", 8);
        put_text("RUN.CRS", rec, "CURRENT-SUPERELEMENT", 72);
        put_real("RUN.DFL", rec, 20.0f);
        put_real("RUN.FLV", rec, 1.0f);
        put_int("RUN.NFL", rec, failed);
        put_ints("RUN.IRZ", rec, {20, 50, 12, 0});
        std::vector<std::int32_t> logicals(12, 1);
        // The flag is inverted: 0 at index 9 means that results were saved. With saved = false it
        // stays 1, and the runs table shows "Part results saved : NO".
        logicals[9] = saved ? 0 : 1;
        put_ints("RUN.LRS", rec, logicals);
        return rec;
    }

    // The row points at its run by record number and at its member by name. The name is adjusted
    // as in add_member, so the two texts are equal character by character.
    std::int32_t add_use(const UseRow& r) {
        const std::int32_t t = table_of("USE.MEM");
        std::int32_t rec = 0, ierr = 0;
        // No sizes are passed, unlike for members and runs, because no field of this row needs a
        // length of its own here.
        DEVREC(t, 0, {}, {}, rec, ierr);
        EXPECT_EQ(ierr, 0);
        put_text("USE.MEM", rec, right8(r.member), 8);
        put_real("USE.REA", rec, r.usage);
        put_int("USE.INT", rec, r.key);
        put_int("USE.RUN", rec, r.run);
        put_text("USE.FCP", rec, r.points, 15);
        put_int("USE.POS", rec, r.position);
        put_real("USE.CYC", rec, r.cycles);
        put_reals("USE.SCF", rec, {r.scf[0], r.scf[1], r.scf[2]});
        put_reals("USE.WBU", rec, {0.0f, 0.0f, 0.0f});
        put_text("USE.SNC", rec, r.curve, 16);
        put_real("USE.SSU", rec, r.sea_usage);
        put_int("USE.SSI", rec, r.sea_key);
        put_int("USE.SSM", rec, r.sea_state);
        return rec;
    }

    // The screen lines without trailing blanks, from the first line holding text.
    std::vector<std::string> screen() const {
        std::vector<std::string> out;
        for (std::string l : screen_) {
            // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // whole line is erased and stays in the list as an empty one.
            l.erase(l.find_last_not_of(' ') + 1);
            out.push_back(l);
        }
        return out;
    }
    bool on_screen(std::string_view text) const {
        for (const std::string& l : screen_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Joins the messages into one text, without the blanks and stars that lead each line. A
    // message broken over several lines can then be searched for as one sentence. Blanks inside a
    // line are kept, so expected texts must repeat them.
    std::string said() const {
        std::string all;
        for (const std::string& l : shown_) {
            std::size_t i = l.find_first_not_of(" *");
            if (!all.empty()) all += ' ';
            all += i == std::string::npos ? std::string() : l.substr(i);
        }
        return all;
    }
    bool said(std::string_view part) const { return said().find(part) != std::string::npos; }

    // Grows with every line sent to the screen. A test that prints twice clears it in between, or
    // the second comparison also sees the first print.
    std::vector<std::string> screen_;

private:
    // A member, not a local of SetUp, so that the fixed facts stay in force during the whole test,
    // including both SetUp and TearDown.
    platform::ScopedSystemFacts facts_;
};

}  // namespace reports_test
