// environment/commands/tests/env_commands_fixture.hpp
//
// A new model database as the initiate step leaves it (directory 1 with the common
// tables, the default settings, the S-N curve library and the two standard scatter
// diagrams) with frequency-domain wave directions of a transferred model made here
// directly, the environment module's directory installed, the print module on the
// screen with its lines captured, and helpers that set dialog values, call a
// command routine and read records back.
#pragma once
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "environment/commands/command_dispatch.hpp"
#include "environment/commands/command_support.hpp"
#include "environment/commands/environment_handlers.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "services/print/print_bridge.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_module.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace envcmd_test {

// Builds a model database for a test, runs command routines on it and reads the outcome back from
// the dialog, the records and the captured print lines. A test puts values with the setters, runs
// a routine through call and then looks at records with the readers, which find table and field
// numbers by field name. SetUp leaves directory 1 current and the print bridge bound to this
// object, and TearDown releases the bridge before the object goes. A derived fixture has to run
// this SetUp before its own steps and this TearDown after them.
class EnvironmentCommands : public fatigue_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        envcmd::reset_environment_commands();
        // The extra tables have to be defined inside the callback that creates the directory, so
        // this branch repeats the installation steps by hand instead of calling
        // create_common_directory.
        if (with_test_tables()) {
            // Directory 1 with the second S-N curve table and a section table that some
            // databases of the family hold beside the program's own tables.
            create_directory(1, "Directory 1 for Common Data", true, [](std::int32_t& st) {
                HXDADM(st);
                HXDCTB(st);
                TVINTB(st);
                // A failure of the common tables ends the callback with st unchanged, so the error
                // goes back to the creator and is not overwritten by define_table.
                if (st != 0) return;
                static constexpr storage::FieldSchema sn2[] = {
                    {"SN2.NAM", storage::JCKEY, 0, 16, "Elevation dependent S-N curve name (JCKEY)"},
                    {"SN2.THI", storage::JRARF, 3, 0, "Thickness correction (JRARF)"}};
                static constexpr storage::FieldSchema sec[] = {
                    {"SEC.NAM", storage::JCKEY, 0, 8, "Section name (JCKEY)"},
                    {"SEC.VIS", storage::JIVAR, 0, 0, "Section visibility (JIVAR)"}};
                storage::define_table({"SN2", "Second S-N curve table", sn2}, st);
                if (st == 0) storage::define_table({"SEC", "Section table", sec}, st);
            });
            std::string app = "TARVIK", ver = "4.0-03", title = "NONE";
            std::int32_t dbv = 1, st = 0;
            HXCADM("INIT", app, ver, dbv, title, st);
            std::int32_t dir = 1;
            HXSDIR("INSTALL", dir);
            HXINCD("", "model", "TARVIK", "4.0-03", "31-OCT-2018", "", kUnit, st);
            TVINCO(st);
        } else {
            create_common_directory(true);
        }
        enter(1);
        // The callback holds this fixture's address and appends to printed_, so the bridge must be
        // unbound while the fixture still exists.
        services::bind_print_bridge({[this](std::string_view line) { printed_.emplace_back(line); }, [] { return 1; }});
        services::reset_print_module();
        PRTSET();
        std::int32_t st = 0, index = 0;
        PTINIT(0, st);
        // The definition of the destination returns the index that the selection on the next line
        // needs.
        PRDDST("SCREEN", 6, 1, index, st);
        PRSDST("SCREEN", index, st);
        // Drops the messages of the set-up, so that shown() in a test finds nothing older than the
        // test.
        shown_.clear();
    }
    void TearDown() override {
        // The captured lines are written out for a failed test alone, before anything is taken
        // down.
        if (HasFailure()) {
            for (const auto& l : printed_) std::printf("printed| %s\n", l.c_str());
            for (const auto& l : shown_) std::printf("shown| %s\n", l.c_str());
        }
        services::unbind_print_bridge();
        services::reset_print_module();
        std::int32_t st = 0;
        PTINIT(0, st);
        envcmd::reset_environment_commands();
        ModelDatabase::TearDown();
    }

    // Whether directory 1 also holds the tables SN2 and SEC.
    virtual bool with_test_tables() const { return false; }

    // FWD records for the headings (degrees), probability 0 and no wave statistics.
    void add_frequency_directions(const std::vector<float>& degrees) {
        const std::int32_t t = table("FWD.DIR");
        for (const float d : degrees) {
            std::int32_t rec = -1, ierr = 0;
            DEVREC(t, 0, {}, {}, rec, ierr);
            ASSERT_EQ(ierr, 0);
            // The key is the heading in hundredths of a degree plus 36000, which keeps headings
            // above -360 positive: 45 gives 40500 and -30 gives 33000. Rounding, not truncation,
            // guards against a float just below the wanted value. direction_record must use the
            // same formula or it will not find these records.
            std::int32_t key = static_cast<std::int32_t>(std::lround(d * 100.0)) + 36000;
            RQXI1(storage::JPUT, t, rec, field("FWD.DIR"), key);
            // Stored in radians: 90 / 57.29578 = 1.5708.
            float ang = d / 57.29578f, p = 0.0f;
            RQXR1(storage::JPUT, t, rec, field("FWD.ANG"), ang);
            RQXR1(storage::JPUT, t, rec, field("FWD.PRB"), p);
            std::string sta = "UNDEFINE";
            std::int32_t n8 = 8;
            RQXC1(storage::JPUT, t, rec, field("FWD.STA"), sta, n8);
        }
    }

    // Dialog values.
    void text(const std::string& key, const std::string& value) {
        std::int32_t st = 0;
        XSPTVL(key, st);
        XSPTXT(key, value, st);
        // An assertion in a helper leaves just the helper. The test is marked as failed but goes
        // on, which holds for the other setters too.
        ASSERT_EQ(st, 0) << key;
    }
    void alt(const std::string& key, const std::string& value) {
        std::int32_t st = 0;
        XSPTVL(key, st);
        XSPALT(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    void real(const std::string& key, float value) {
        std::int32_t st = 0;
        XSPTVL(key, st);
        XSPREA(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    void integer(const std::string& key, std::int32_t value) {
        std::int32_t st = 0;
        XSPTVL(key, st);
        XSPINT(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    // An empty vector is allowed and is how the tests empty a matrix.
    void reals(const std::string& key, const std::vector<float>& v) {
        std::int32_t st = 0, nout = 0;
        XSPTVL(key, st);
        XSPRVC(key, v, static_cast<std::int32_t>(v.size()), nout, st);
        ASSERT_EQ(st, 0) << key;
    }
    void integers(const std::string& key, const std::vector<std::int32_t>& v) {
        std::int32_t st = 0, nout = 0;
        XSPTVL(key, st);
        XSPIVC(key, v, static_cast<std::int32_t>(v.size()), nout, st);
        ASSERT_EQ(st, 0) << key;
    }
    void names(const std::string& key, const std::vector<std::string>& v) {
        std::int32_t st = 0, nout = 0;
        XSPTVL(key, st);
        XSAPST(key, v, static_cast<std::int32_t>(v.size()), nout, st);
        ASSERT_EQ(st, 0) << key;
    }
    // A failed read answers -999, which no expected value should equal; -1 means the read reported
    // success but wrote nothing.
    float get_real(const std::string& key) {
        float v = -1.0f;
        std::int32_t st = 0;
        XSGREA(key, v, st);
        return st == 0 ? v : -999.0f;
    }
    // The alternative comes back without trailing blanks, or as "(none)" when it can't be read.
    std::string get_alt(const std::string& key) {
        std::string v(40, ' ');
        std::int32_t st = 0;
        XSGALT(key, v, st);
        return st == 0 ? v.substr(0, v.find_last_not_of(' ') + 1) : "(none)";
    }

    // Calls a command routine; answers its status. The directory stays directory 1.
    std::int32_t call(void (*routine)(std::string_view, std::int32_t&), const std::string& action) {
        // A routine that forgets to set its status leaves -7, which cannot be mistaken for success
        // (0) or refusal (1).
        std::int32_t st = -7;
        routine(action, st);
        return st;
    }

    // The database.
    std::int32_t table(const std::string& f) {
        // An unknown field name gives 0, and field() below does the same with the field number.
        std::int32_t t = 0, id = 0, k = 0, st = 0;
        RQFNAM(f, t, id, k, st);
        return st == 0 ? t : 0;
    }
    std::int32_t field(const std::string& f) {
        std::int32_t t = 0, id = 0, k = 0, st = 0;
        RQFNAM(f, t, id, k, st);
        return st == 0 ? id : 0;
    }
    std::int32_t find(const std::string& key_field, std::string key, std::size_t length) {
        // Text keys are compared at their full width, so "ONE" with length 16 gets 13 blanks; a
        // longer key would be cut. A negative result means no such record.
        key.resize(length, ' ');
        std::int32_t pos = 0, rec = -1;
        RQFNDC(table(key_field), field(key_field), key, pos, rec);
        return rec;
    }
    std::int32_t direction_record(float degrees) {
        std::int32_t pos = 0, rec = -1;
        RQFNDI(table("FWD.DIR"), field("FWD.DIR"), static_cast<std::int32_t>(std::lround(degrees * 100.0)) + 36000,
               pos, rec);
        return rec;
    }
    // n has to be the width of the field; the blanks that fill it are removed from the answer.
    std::string text_of(const std::string& f, std::int32_t rec, std::size_t n) {
        std::string v(n, ' ');
        std::int32_t nchar = static_cast<std::int32_t>(n);
        RQXC1(storage::JGET, table(f), rec, field(f), v, nchar);
        return v.substr(0, v.find_last_not_of(' ') + 1);
    }
    float real_of(const std::string& f, std::int32_t rec) {
        float v = 0.0f;
        RQXR1(storage::JGET, table(f), rec, field(f), v);
        return v;
    }
    std::vector<float> array_of(const std::string& f, std::int32_t rec, std::int32_t n) {
        std::vector<float> v(static_cast<std::size_t>(n), 0.0f);
        std::int32_t nval = 0;
        RQXRA1(storage::JGET, table(f), rec, field(f), v, n, nval);
        // The routine reports how many values the field has. A field of 3 read with n = 10 gives 3
        // values, and a larger field is cut at n, the size of the buffer.
        v.resize(static_cast<std::size_t>(std::min(nval, n)));
        return v;
    }
    std::vector<float> dynamic_of(const std::string& f, std::int32_t rec) {
        // The look-up gives the used length u of the dynamic array, and elements 1 to u are read.
        // An unused array is not read at all and gives an empty vector.
        std::int32_t a = 0, u = 0, s1 = 0, s2 = 0;
        DEVLKP(table(f), rec, field(f), a, u, s1, s2);
        std::vector<float> v(static_cast<std::size_t>(std::max(u, 0)), 0.0f);
        if (u > 0) DEDYAR(storage::JGET, table(f), rec, field(f), 1, u, v);
        return v;
    }
    std::vector<std::string> names_of(const std::string& f, std::int32_t rec) {
        std::int32_t a = 0, u = 0, s1 = 0, s2 = 0;
        DEVLKP(table(f), rec, field(f), a, u, s1, s2);
        std::vector<std::string> out;
        if (u <= 0) return out;
        // The names lie one after another in slots of 8 characters: three names need 24, and name
        // i starts at 8 * i.
        std::string buf(static_cast<std::size_t>(u) * 8, ' ');
        DEDYAC(storage::JGET, table(f), rec, field(f), 1, u, storage::TextArray{buf, 8});
        for (std::int32_t i = 0; i < u; ++i) {
            std::string s = buf.substr(static_cast<std::size_t>(i) * 8, 8);
            out.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
        }
        return out;
    }

    // Looks for the part within single lines, so a text broken over two printed lines is not
    // found.
    bool printed(std::string_view part) const {
        for (const auto& l : printed_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Filled by the print bridge in printing order; clearing shown_ does not touch it.
    std::vector<std::string> printed_;
};

}  // namespace envcmd_test
