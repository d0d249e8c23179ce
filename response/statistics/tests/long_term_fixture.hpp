// response/statistics/tests/long_term_fixture.hpp
//
// The wave environment of the long-term analysis tests, written into directory 1 of
// the statistics fixture: wave directions with their probability and wave
// statistics, scatter diagrams of given cells (Hs, period, probability, shape and
// spreading names), spectrum shape records and S-N curves. Directory 2 (the body
// SHIP) is current again after every writer.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "response/statistics/sea_state_response.hpp"
#include "response/statistics/tests/statistics_fixture.hpp"
#include "response/stores/result_stores.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/variables/named_variables.hpp"

namespace statistics_test {

class LongTermTest : public StatisticsTest {
public:
    // The writers are public: the command tests write the same environment.
    struct Cell {
        float hs, tz, prb;
        std::string shape = "PDPM1", spreading = "NONE";
    };
    // The wave direction (degrees) with its probability and wave statistics.
    static void direction(float degrees, float probability, const std::string& statistics) {
        go(1);
        std::string text(72, ' '), name = statistics;
        name.resize(8, ' ');
        std::int32_t st = 0;
        RSFWDA("PUT", degrees, text, probability, name, st);
        ASSERT_EQ(st, 0);
        go(2);
    }
    static std::int32_t field_id(const std::string& name, std::int32_t& table) {
        std::int32_t f = 0, k = 0, s = 0;
        RQFNAM(name, table, f, k, s);
        EXPECT_EQ(s, 0) << name;
        return f;
    }
    // An S-N curve record of directory 1: its ten parameters and its two tail options.
    static void curve(const std::string& name, std::vector<float> par, const std::string& tail1,
                      const std::string& tail2 = "Aligned with first") {
        go(1);
        std::int32_t t = 0;
        const std::int32_t nam = field_id("SNC.NAM", t), opt = field_id("SNC.OPT", t), prm = field_id("SNC.PAR", t);
        std::int32_t rec = storage::JNOADR, ierr = 0;
        RQRECN(t, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::string n = storage::padded_text(name, 16), o = storage::padded_text(tail1, 20) + storage::padded_text(tail2, 20);
        std::int32_t n16 = 16, two = 2, c20 = 20, ten = 10;
        RQXC1(storage::JPUT, t, rec, nam, n, n16);
        RQXCA1(storage::JPUT, t, rec, opt, storage::TextArray{o, 20}, 2, two, c20);
        RQXRA1(storage::JPUT, t, rec, prm, par, 10, ten);
        go(2);
    }
    // A wave statistics record of directory 1: its type, its parameters and its cells
    // (without CELL_VALUES only their shape and spreading names).
    static void statistics(const std::string& name, const std::string& type, const std::vector<Cell>& cells,
                           std::vector<float> par = {0.0f, 0.0f, 0.0f}, bool cell_values = true) {
        go(1);
        std::int32_t t = 0;
        const std::int32_t nam = field_id("WST.NAM", t), typ = field_id("WST.TYP", t), prm = field_id("WST.PAR", t);
        const std::int32_t sizes[1] = {static_cast<std::int32_t>(par.size())}, ids[1] = {prm};
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 1, sizes, ids, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::string nm = storage::padded_text(name, 8), ty = storage::padded_text(type, 16);
        std::int32_t n8 = 8, n16 = 16, np = static_cast<std::int32_t>(par.size()), nval = np;
        RQXC1(storage::JPUT, t, rec, nam, nm, n8);
        RQXC1(storage::JPUT, t, rec, typ, ty, n16);
        RQXRA1(storage::JPUT, t, rec, prm, par, np, nval);
        std::vector<float> hs, tz, pr;
        std::string spc, spr;
        for (const Cell& c : cells) {
            hs.push_back(c.hs);
            tz.push_back(c.tz);
            pr.push_back(c.prb);
            spc += storage::padded_text(c.shape, 8);
            spr += storage::padded_text(c.spreading, 8);
        }
        auto n = static_cast<std::int32_t>(cells.size());
        if (n > 0) {
            std::int32_t k = n;
            if (cell_values) {
                DEDYAR(storage::JPUT, t, rec, field_id("WST.HSI", t), 1, k, hs);
                k = n;
                DEDYAR(storage::JPUT, t, rec, field_id("WST.TZI", t), 1, k, tz);
                k = n;
                DEDYAR(storage::JPUT, t, rec, field_id("WST.PRB", t), 1, k, pr);
            }
            k = n;
            DEDYAC(storage::JAPP, t, rec, field_id("WST.SPC", t), 1, k, storage::TextArray{spc, 8});
            k = n;
            DEDYAC(storage::JAPP, t, rec, field_id("WST.SPR", t), 1, k, storage::TextArray{spr, 8});
        }
        go(2);
    }
    // A parametric (Nordenstroem) wave statistics record of directory 1 as the
    // wave-statistics command stores one: its parameter words, one spectrum shape and
    // one spreading function, and no cells.
    static void nordenstroem(const std::string& name, std::vector<float> par, const std::string& shape = "PDPM1",
                             const std::string& spreading = "NONE") {
        statistics(name, "NORDENSTROM", {{0.0f, 0.0f, 0.0f, shape, spreading}}, std::move(par), false);
    }
    // A spectrum shape record of directory 1 with its first text line.
    static void shape(const std::string& name, const std::string& type, std::vector<float> par,
                      const std::string& text = "") {
        go(1);
        std::string t = type, txt = stores_test::lines3(text.empty() ? name : text);
        t.resize(16, ' ');
        std::array<std::int32_t, 2> scales{1, 2};
        std::int32_t n = static_cast<std::int32_t>(par.size()), st = 0;
        QVFUNC("PUT", name, t, txt, scales, n, par, st);
        ASSERT_EQ(st, 0);
        go(2);
    }
    // The function record NAME of directory 1, or none.
    static bool root_function_exists(const std::string& name) {
        go(1);
        std::int32_t t = 0;
        const std::int32_t nam = field_id("FUN.NAM", t);
        std::int32_t pos = 0, rec = storage::JNOADR;
        RQFNDC(t, nam, storage::padded_text(name, 8), pos, rec);
        go(2);
        return rec > 0;
    }
    static Function root_function(const std::string& name) {
        go(1);
        Function f = function(name);
        go(2);
        return f;
    }
    // The long-crested statistics of a variable given at 0 and 90 degrees in a
    // spectrum of directory 1 (significant response per unit Hs for a unit spectrum).
    static response::SeaStateResult sea_state(const std::string& variable, const std::string& spectrum,
                                              float direction, float froude = 0.0f) {
        const std::vector<float> dirs = {0.0f, 90.0f};
        response::SeaStateRequest q;
        q.variable = variable;
        q.main_direction = direction;
        q.froude = froude;
        q.directions = dirs;
        q.spectrum = spectrum;
        q.spreading = "NONE";
        response::SeaStateResult r;
        std::int32_t st = 0;
        RSSEAS(q, r, st);
        EXPECT_EQ(st, 0) << spectrum;
        return r;
    }
    // The usual set-up: PM shape "PDPM1".
    static void pm_shape() { shape("PDPM1", "WAV-SHA-PM", {0, 0, 0, 0}); }
};

}  // namespace statistics_test
