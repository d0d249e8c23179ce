// fatigue/engine/tests/engine_fixture.hpp
//
// A model database with the common directory (defaults installed: the standard
// scatter diagrams and the shape "PDPM1") and one superelement directory, and
// writers of the wave data that the run engine reads: wave directions (FWD), wave
// statistics (WST) and functions (FUN), written straight into the tables.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/tests/record_lookup.hpp"
#include "fatigue/engine/pre_run_check.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_environment_reads.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/variables/named_variables.hpp"

namespace engine_test {

// Radians per degree in single precision; add_direction multiplies by it, so 90 degrees is stored
// in FWD.ANG as about 1.5708.
inline constexpr float kRad = 0.017453292f;

// Gives a test a fresh database and cleared engine state, then lets it add just the wave data it
// needs. SetUp leaves directory 1 current, and the wave writers enter it again themselves, so they
// can be called in any order. The direction and statistics writers create a record with DEVREC,
// fill it field by field and then call note_model_change, while functions go through QVFUNC. Run
// records go to directory 2, after which directory 1 is entered again. The remaining helpers turn
// results into plain strings: the saved database as bytes and the shown messages as one line of
// text.
class EngineDatabase : public fatigue_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        reset_engine();
        create_common_directory(true);
        create_superelement_directory(2);
        enter(1);
    }
    void TearDown() override {
        reset_engine();
        ModelDatabase::TearDown();
    }
    // This state is reached through free functions and outlives the fixture object, so without the
    // reset one test's run state, pre-run lists and wave data would still be there in the next.
    // SetUp and TearDown both call it, the latter before the base class takes its part down.
    static void reset_engine() {
        fatigue::reset_run_environment();
        fatigue::pre_run_lists() = fatigue::PreRunLists{};
        fatigue::envread::fwd().reset();
        fatigue::envread::wst().reset();
        fatigue::envread::fun().reset();
    }

    std::int32_t table_of(const std::string& field) { return env_test::table_of(field); }
    std::int32_t field_of(const std::string& name) { return env_test::field_of(name); }
    std::int32_t count_of(const std::string& any_field) { return env_test::record_count(any_field); }

    // n frequencies 0.2, 0.3, ... rad/s unless given.
    static std::vector<float> frequencies(std::int32_t n, float first = 0.2f, float step = 0.1f) {
        std::vector<float> f;
        for (std::int32_t i = 0; i < n; ++i) f.push_back(first + step * static_cast<float>(i));
        return f;
    }

    // A direction as FILE TRANSFER writes it: FWD.OMG holds the frequencies and then
    // one further value per case (here the frequency plus 5), FWD.RES one case each.
    void add_direction(std::int32_t dir, float degrees, float probability, const std::string& stat,
                       std::vector<float> omega) {
        enter(1);
        const std::int32_t t = table_of("FWD.DIR");
        // The count is taken before omega grows; it bounds the loop below and sizes both arrays.
        // Frequencies {0.2, 0.3} give n = 2 and become {0.2, 0.3, 5.2, 5.3}, so FWD.OMG needs 2 *
        // n places and FWD.RES n.
        const auto n = static_cast<std::int32_t>(omega.size());
        for (std::int32_t i = 0; i < n; ++i) omega.push_back(omega[static_cast<std::size_t>(i)] + 5.0f);
        const std::int32_t sizes[2] = {2 * n, n}, ids[2] = {field_of("FWD.OMG"), field_of("FWD.RES")};
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 2, sizes, ids, rec, ierr);
        // A failed ASSERT returns from this helper only. The calling test runs on unless it checks
        // for the failure itself.
        ASSERT_EQ(ierr, 0);
        RQXI1(storage::JPUT, t, rec, field_of("FWD.DIR"), dir);
        float angle = degrees * kRad;
        RQXR1(storage::JPUT, t, rec, field_of("FWD.ANG"), angle);
        RQXR1(storage::JPUT, t, rec, field_of("FWD.PRB"), probability);
        std::string s = storage::padded_text(stat, 8);
        std::int32_t n8 = 8;
        RQXC1(storage::JPUT, t, rec, field_of("FWD.STA"), s, n8);
        std::int32_t nv = 2 * n;
        // An empty frequency list skips both array writes, which leaves a direction record with
        // its number, angle, probability and statistics name only.
        if (n > 0) RQXRA1(storage::JPUT, t, rec, field_of("FWD.OMG"), omega, 2 * n, nv);
        std::vector<std::int32_t> res;
        // The case numbers show which direction they came from: direction 3 with two frequencies
        // gets 301 and 302. They stay distinct between directions up to 100 frequencies each.
        for (std::int32_t i = 0; i < n; ++i) res.push_back(100 * dir + i + 1);
        nv = n;
        if (n > 0) RQXIA1(storage::JPUT, t, rec, field_of("FWD.RES"), res, n, nv);
        storage::note_model_change();
    }

    // One entry of a scatter diagram. The text defaults let a test write just the three numbers,
    // and the default spectrum is the shape that the common directory already holds.
    struct Cell {
        float hs, tz, prb;
        std::string spectrum = "PDPM1", spreading = "NONE";
    };
    void add_statistics(const std::string& name, const std::string& type, const std::vector<Cell>& cells) {
        enter(1);
        const std::int32_t t = table_of("WST.NAM");
        const std::int32_t sizes[1] = {3}, ids[1] = {field_of("WST.PAR")};
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 1, sizes, ids, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::string nm = storage::padded_text(name, 8), ty = storage::padded_text(type, 16);
        std::int32_t n8 = 8, n16 = 16;
        RQXC1(storage::JPUT, t, rec, field_of("WST.NAM"), nm, n8);
        RQXC1(storage::JPUT, t, rec, field_of("WST.TYP"), ty, n16);
        std::vector<float> hs, tz, pr;
        std::string spc, spr;
        // Turns the cells into parallel arrays in which place i of each one belongs to cell i. The
        // texts are packed without separators at 8 characters per cell, so two default cells give
        // a 16-character spectrum string with the second name starting at offset 8.
        for (const Cell& c : cells) {
            hs.push_back(c.hs);
            tz.push_back(c.tz);
            pr.push_back(c.prb);
            spc += storage::padded_text(c.spectrum, 8);
            spr += storage::padded_text(c.spreading, 8);
        }
        auto n = static_cast<std::int32_t>(cells.size());
        if (n > 0) {
            // k is set to n again before each call, so no write depends on what the call before
            // left in it. With no cells the block is skipped and the record keeps only its name
            // and type.
            std::int32_t k = n;
            DEDYAR(storage::JPUT, t, rec, field_of("WST.HSI"), 1, k, hs);
            k = n;
            DEDYAR(storage::JPUT, t, rec, field_of("WST.TZI"), 1, k, tz);
            k = n;
            DEDYAR(storage::JPUT, t, rec, field_of("WST.PRB"), 1, k, pr);
            k = n;
            DEDYAC(storage::JAPP, t, rec, field_of("WST.SPC"), 1, k, storage::TextArray{spc, 8});
            k = n;
            DEDYAC(storage::JAPP, t, rec, field_of("WST.SPR"), 1, k, storage::TextArray{spr, 8});
        }
        storage::note_model_change();
    }

    void add_function(const std::string& name, const std::string& type, std::vector<float> par,
                      const std::string& text = "", std::vector<float> x = {}, std::vector<float> y = {}) {
        enter(1);
        std::string typ = storage::padded_text(type, 16), txt = storage::padded_text(text, 216);
        std::int32_t scl[2] = {0, 0};
        std::int32_t npar = static_cast<std::int32_t>(par.size()), ierr = 0;
        QVFUNC("PUT", name, typ, txt, scl, npar, par, ierr);
        ASSERT_EQ(ierr, 0);
        // The value table is a second step, after the function has been created under its name.
        // Only the size of x is passed on, so y must hold as many values as x.
        if (!x.empty()) {
            QVFUNV(name, static_cast<std::int32_t>(x.size()), x, y, ierr);
            ASSERT_EQ(ierr, 0);
        }
    }

    // Sets the run name of the run state (right-adjusted).
    static void set_run_name(const std::string& name) {
        auto& s = fatigue::run_state();
        // The name "RUN1" is stored as four blanks and then RUN1. The min keeps the unsigned
        // subtraction from wrapping, so a name longer than 8 characters gets no padding and is
        // stored whole.
        s.RUNNAM.assign(std::string(8 - std::min<std::size_t>(8, name.size()), ' ') + name);
    }

    // A RUN record of that name in directory 2 (only its name).
    void add_run_record(const std::string& name) {
        enter(2);
        const std::int32_t t = table_of("RUN.NAM");
        ASSERT_GT(t, 0);
        std::int32_t rec = 0, ierr = 0;
        const std::int32_t sizes[1] = {451}, ids[1] = {field_of("RUN.IRS")};
        DEVREC(t, 1, sizes, ids, rec, ierr);
        ASSERT_EQ(ierr, 0);
        // Right-adjusts the name as set_run_name does, so that both spell the same run alike. The
        // name must have at most 8 characters here, because the padding length is an unsigned
        // difference.
        std::string key = std::string(8 - name.size(), ' ') + name;
        std::int32_t n8 = 8;
        RQXC1(storage::JPUT, t, rec, field_of("RUN.NAM"), key, n8);
        enter(1);
    }

    // The bytes of the model database file after both directories are saved.
    std::string saved_bytes() {
        std::int32_t ierr = 0;
        RQDIRS(kUnit, 1, 2, ierr);
        EXPECT_EQ(ierr, 0);
        RQDIRS(kUnit, 2, 2, ierr);
        EXPECT_EQ(ierr, 0);
        enter(1);
        std::ifstream in(path("model.MOD"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The shown lines without their star prefixes, joined by blanks, so that a
    // message can be matched across the lines it was wrapped into.
    std::string said() const {
        std::string all;
        for (const std::string& l : shown_) {
            // Strips any leading mix of blanks and stars: "*** NO WAVE" followed by " ** DATA"
            // becomes "NO WAVE DATA". A line with nothing else in it has no such position and adds
            // an empty body, though its joining blank remains. Trailing blanks are kept too, and
            // either can leave two blanks in a row in the joined text.
            std::size_t i = l.find_first_not_of(" *");
            std::string body = i == std::string::npos ? std::string() : l.substr(i);
            if (!all.empty()) all += ' ';
            all += body;
        }
        return all;
    }
    bool said(std::string_view part) const { return said().find(part) != std::string::npos; }

    static std::string trim(std::string_view s) { return fatigue::envread::trimmed(s); }
};

}  // namespace engine_test
