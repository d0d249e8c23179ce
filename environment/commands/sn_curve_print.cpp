// environment/commands/sn_curve_print.cpp
//
// QVPSNC: the print of S-N curves, one table "SNCURV" with a block of rows per curve:
// its name and description, one row per branch, and its thickness correction.
#include <cmath>

#include "environment/commands/command_dispatch.hpp"
#include "environment/commands/command_support.hpp"
#include "environment/commands/environment_prints.hpp"
#include "environment/commands/print_support.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/print/print_tables.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"

namespace {

using namespace envcmd;
using storage::FieldHandles;
using storage::JGET;
using storage::JNOADR;

// The values index the field names listed in snc(), so both lists must keep the same order:
// h.field(kPar) means the fourth name, SNC.PAR.
enum Snc : std::size_t { kNam, kTxt, kOpt, kPar, kThi, kSlk };
FieldHandles& snc() {
    static FieldHandles h{"SNC.NAM", "SNC.TXT", "SNC.OPT", "SNC.PAR", "SNC.THI", "SNC.SLK"};
    return h;
}
FieldHandles& sn2() {
    static FieldHandles h{"SN2.NAM"};
    return h;
}

// Carries the table number from the MODE 1 call, which opens the table, to the later MODE 2 calls,
// which attach their rows to it. It is 0 until a heading has been printed.
std::int32_t& table_number() {
    static std::int32_t t = 0;
    return t;
}

}  // namespace

// Serves one print in several calls: MODE 1 defines the table and writes its headings, MODE 2 adds
// the block of the curve NAME, and MODE 3 deletes the table. NAME is read in MODE 2 only. STATUS
// is 0 on success, 1 for a nonzero table status and -1 for a stopped print or another MODE.
void QVPSNC(std::int32_t MODE, std::string_view NAME, std::int32_t& STATUS) {
    STATUS = 0;
    std::int32_t flag = 0;
    QVSTOC("GET", flag);
    const bool stochastic = flag == 1;
    auto& h = snc();
    if (MODE == 1) {
        h.ensure(true);
        std::vector<PrintColumn> cols = {
            {"Name", "Name of the SN curve", "A", 16, 0},
            {"Branch", "Current branch of the curve", "A", 8, 0},
            {"m", "Inverse slope of the current branch of the curve", "F", 7, 3},
            {"S", "Stress range at intersection with next branch", "E", 10, 3},
            {" LogN", "Logarithm of number of cycles at branch intersection", "F", 7, 3},
            {"LogA", "Logarithm of number of cycles for stress range = 1.0", "F", 7, 3}};
        // Columns 7 to 9 exist only under the stochastic flag. MODE 2 reads the flag again before
        // filling them, so it must not change between the headings and the rows.
        if (stochastic)
            cols.insert(cols.end(), {{"logK", "Mean of log capacity (log(K0))", "F", 7, 3},
                                     {" Std(lK)", "Stdv of log capacity (log(K0))", "F", 7, 4},
                                     {" ", " ", "A", 1, 3}});
        PrintTable t("SNCURV", {"SN Curve"}, cols);
        table_number() = t.number();
        // The first call that returns true ends the chain and the later ones are not made, so
        // nothing more is written after a stop.
        if (t.nomenclature() || t.line(" ") || t.line(" ") || t.headings()) STATUS = -1;
        else if (t.last_status() != 0) STATUS = 1;
        return;
    }
    if (MODE == 3) {
        std::int32_t st = 0;
        PTDELN("SNCURV", st);
        if (st != 0) STATUS = 1;
        return;
    }
    if (MODE != 2) return void(STATUS = -1);
    h.ensure(true);
    const std::string name = padded(NAME, 16);
    const std::int32_t rec = find_by_name(h, kNam, name, 16);
    if (rec <= 0) {
        // Curves of the elevation-dependent table are not printed.
        const bool has_sn2 = sn2().ensure(true);
        const std::int32_t r2 = has_sn2 ? find_by_name(sn2(), 0, name, 16) : JNOADR;
        if (r2 > 0) {
            MSGPUT("SN curve $$$$$$$$ belongs to the elevation");
            MSITXT(trimmed(name));
            MSGPUT("dependent type that is not supported ");
            MSGPUT("in PRINT feature.");
        } else {
            MSGPUT("SN curve $$$$$$$$ does not exist.");
            MSITXT(trimmed(name));
        }
        MSGUSE(1);
        if (!has_sn2) STATUS = 1;
        return;
    }
    const std::string text = trimmed(read_text(h, kTxt, rec, 72));
    // Receives two option texts of 20 characters: characters 1 to 20 describe the second branch,
    // 21 to 40 the third.
    std::string opt(40, ' ');
    std::int32_t nval = 0, ncent = 20;
    RQXCA1(JGET, h.table(), rec, h.field(kOpt), storage::TextArray{opt, 20}, 2, nval, ncent);
    const std::string second = trimmed(opt.substr(0, 20)), third = trimmed(opt.substr(20, 20));
    std::vector<float> par(10, 0.0f), thi(3, 0.0f);
    std::int32_t n = 0;
    RQXRA1(JGET, h.table(), rec, h.field(kPar), par, 10, n);
    RQXRA1(JGET, h.table(), rec, h.field(kThi), thi, 3, n);
    float s = 0.0f;
    if (stochastic && h.has(kSlk)) RQXR1(JGET, h.table(), rec, h.field(kSlk), s);
    // The mean lies two standard deviations above the logA of the first branch: logA 12.0 with s
    // 0.2 gives 12.4. Without a stored deviation s stays 0 and both are equal.
    const float logk0 = par[3] + 2.0f * s;
    PrintTable t("SNCURV", table_number());
    // Common exit of the block. The table status is tested last, so 1 replaces the -1 of a stop
    // when both occur.
    auto finish = [&](bool stopped) {
        if (stopped) STATUS = -1;
        if (t.last_status() != 0) STATUS = 1;
    };
    if (t.keep(5)) return finish(true);
    if (t.line(trimmed(name) + " " + text)) return finish(true);
    if (t.row()) return finish(true);
    t.text(2, "First");
    t.real(3, par[0]);
    t.real(4, par[1]);
    t.real(5, par[2]);
    t.real(6, par[3]);
    if (stochastic) {
        t.real(7, logk0);
        if (s > 0.0f) t.real(8, s);
        else t.placed(8, " None", 1);
        t.text(9, " ");
    }
    if (t.row()) return finish(true);
    // Three letters are enough to tell the options apart, and the comparison is case sensitive.
    const std::string s3 = second.substr(0, 3), t3 = third.substr(0, 3);
    t.text(2, "Second");
    if (s3 == "Hor" && t3 == "Ali") {
        t.placed(3, "  " + second, 2);
    } else if (t3 == "Ali") {
        t.real(3, par[4]);
        t.real(6, par[7]);
    } else {
        t.real(3, par[4]);
        t.real(4, par[5]);
        t.real(5, par[6]);
        t.real(6, par[7]);
    }
    if (t.row()) return finish(true);
    if (t3 == "Hor" || t3 == "Arb") {
        t.text(2, "Third");
        if (t3 == "Hor") {
            t.placed(3, "  " + third, 2);
        } else {
            t.real(3, par[8]);
            t.real(6, par[9]);
        }
        if (t.row()) return finish(true);
    }
    if (t.row()) return finish(true);
    const std::string prefix = "                 Thickness correction:";
    // The exponent alone decides that there is no correction; the reference and cut-off
    // thicknesses are not looked at.
    if (thi[2] < 0.001f) {
        if (t.line(prefix + " None")) return finish(true);
        return finish(t.row());
    }
    // Standard means exponent 0.25 and equal thicknesses, within tolerances. Values 25, 25, 0.25
    // pass since 0 < 0.025; 25, 20, 0.25 fail since 5 > 0.025 and print as arbitrary. A zero
    // reference fails too, because the comparison is strict.
    const bool standard = std::fabs(thi[2] - 0.25f) < 0.001f && std::fabs(thi[0] - thi[1]) < 0.001f * thi[0];
    const char* const labels[] = {"ThickRef    ", "ThickCut    ", "Exponent    "};
    for (std::size_t k = 0; k < (standard ? 1u : 3u); ++k) {
        TextLine l(80);
        // The prefix (38), a blank, the padded word (14) and a blank fill 54 characters, so the
        // first label of an arbitrary correction starts at 55, above the two labels that follow.
        if (k == 0) l.at(1, prefix + " " + (standard ? std::string("Standard T curve") : padded("Arbitrary", 14)) + " " + labels[0]);
        else l.at(55, labels[k]);
        l.pretty(66, thi[k], 4, 13);
        if (t.line(trimmed(l.str()))) return finish(true);
    }
    finish(t.row());
}
