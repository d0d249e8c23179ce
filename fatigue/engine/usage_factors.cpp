// fatigue/engine/usage_factors.cpp
//
// TVUSET and TVUSPR: the rows of the usage-factor table and the box of the highest
// usage factors at the end of a run.
#include "fatigue/engine/usage_factors.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/engine/table_fields.hpp"
#include "fatigue/engine/worst_values.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace engine {
namespace {

using namespace engine::fields;

// Stores the usage factor of each checked member or hot spot and prints the closing box of the
// highest ones. TVUSET adds one table row and raises the running maxima, both in the caller's
// UsageMaxima and in the settings; TVUSPR reads those maxima back, scales the run's rows into
// integer sort keys and lists the failures. The rows must therefore be stored before the box is
// printed. A negative usage factor is kept with its sign, as the printing takes it to mean that
// the Euler stress was exceeded. TVUSFP is separate and only turns damage per position into
// display rows, without touching the table.
enum UseField : std::size_t {
    kMem, kRes, kRea, kInt, kCyc, kPos, kWbu, kFcp, kSrf, kRun, kHot, kHtp, kSnc, kScf, kThc, kSsu, kSsc, kSsi,
    kSsm, kSsp
};

// The names must stay in the order of UseField, whose enumerators index them.
storage::FieldHandles& use_fields() {
    static storage::FieldHandles h{"USE.MEM", "USE.RES", "USE.REA", "USE.INT", "USE.CYC", "USE.POS", "USE.WBU",
                                   "USE.FCP", "USE.SRF", "USE.RUN", "USE.HOT", "USE.HTP", "USE.SNC", "USE.SCF",
                                   "USE.THC", "USE.SSU", "USE.SSC", "USE.SSI", "USE.SSM", "USE.SSP"};
    return h;
}
// TVUSPR addresses these by number: field 0 receives the failure count and field 1 holds the
// stored messages.
storage::FieldHandles& run_fields() {
    static storage::FieldHandles h{"RUN.NFL", "RUN.MSG"};
    return h;
}
storage::FieldHandles& hot_fields() {
    static storage::FieldHandles h{"HOT.NME"};
    return h;
}

// Text longer than n is cut and shorter text is filled with blanks, so the result is n characters
// long in either case.
std::string padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}
// Only blanks are removed, and a text of nothing but blanks gives an empty string.
std::string trim(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}

void line(std::string_view text) {
    MSGPUT(text);
    MSGUSE(0);
}

// Each text is 8 characters, the width of its column in the box, and an unknown kind gives blanks
// so that the column stays aligned.
std::string point_kind_text(std::int32_t kind) {
    switch (kind) {
        case 1: return "Hotspot ";
        case 2: return "Intp1t/2";
        case 3: return "Intp3t/2";
        default: return "        ";
    }
}

}  // namespace

// The new record is made first because the maxima keep its number. If that fails, the error is
// returned before the maxima or the settings change.
std::int32_t TVUSET(const UsageRow& row, UsageMaxima& maxima) {
    storage::FieldHandles& h = use_fields();
    h.ensure();
    const std::int32_t t = h.table();
    std::int32_t rec = 0, ierr = 0;
    RQRECN(t, rec, ierr);
    if (ierr != 0) return ierr;
    // Magnitudes are compared, so a negative usage factor can also become the maximum. TVUSPR
    // depends on this: no row may be larger in size than the maximum it divides by.
    if (!worse_than(maxima.usage, std::fabs(row.usage))) {
        maxima.usage = std::fabs(row.usage);
        maxima.record = rec;
        float m = 0.0f;
        HXGERC("MAX FACTOR", m);
        // The setting is only ever raised here, so a maximum already stored survives a caller that
        // starts with lower maxima.
        if (maxima.usage > m) HXCHRC("MAX FACTOR", maxima.usage);
    }
    if (worse_than(std::fabs(row.sea_usage), maxima.sea_usage)) {
        maxima.sea_usage = std::fabs(row.sea_usage);
        float m = 0.0f;
        HXGERC("MAX SEA USAGE FACTOR", m);
        if (maxima.sea_usage > m) HXCHRC("MAX SEA USAGE FACTOR", maxima.sea_usage);
    }
    put_text(t, rec, h.field(kMem), row.member, 8);
    put_text(t, rec, h.field(kRes), row.result, 8);
    put_real(t, rec, h.field(kRea), row.usage);
    put_real(t, rec, h.field(kCyc), row.cycles);
    put_int(t, rec, h.field(kPos), row.position);
    put_reals(t, rec, h.field(kWbu), row.weibull);
    std::string fcp = padded(row.check_points, 15);
    // For this type category two check-point names are stored under other names. The comparison
    // uses the trimmed text, since fcp has been filled to 15 characters.
    if (row.type_category == 5) {
        const std::string k = trim(fcp);
        if (k == "MID-PLAN" || k == "MEMBRANE") fcp = padded("STRS-PNT", 15);
        else if (k == "CENT-MEMB") fcp = padded("CENT-MIDP", 15);
    }
    put_text(t, rec, h.field(kFcp), fcp, 15);
    put_int(t, rec, h.field(kSrf), row.surface);
    put_int(t, rec, h.field(kRun), row.run);
    put_int(t, rec, h.field(kHot), row.hotspot);
    // Kind and number share one integer: kind 2 and point 37 give 20037, and dividing by 10000
    // returns the 2. This holds while the point number stays below 10000.
    put_int(t, rec, h.field(kHtp), row.point_kind * 10000 + row.point_number);
    put_text(t, rec, h.field(kSnc), row.sn_curve, 16);
    put_reals(t, rec, h.field(kScf), row.k_factors);
    put_reals(t, rec, h.field(kThc), row.thickness);
    put_real(t, rec, h.field(kSsu), row.sea_usage);
    put_real(t, rec, h.field(kSsc), row.sea_cycles);
    put_int(t, rec, h.field(kSsm), row.sea_state);
    put_int(t, rec, h.field(kSsp), row.sea_position);
    return 0;
}

// Tests the row without storing anything. A NaN or infinity that reached the table would later
// enter the integer sort keys of TVUSPR, where the conversion has no defined result.
bool usage_row_finite(const UsageRow& row, std::string_view object) {
    const bool finite = std::isfinite(row.usage) && std::isfinite(row.cycles) && std::isfinite(row.sea_usage) &&
                        std::isfinite(row.sea_cycles) && std::isfinite(row.weibull[0]) &&
                        std::isfinite(row.weibull[1]) && std::isfinite(row.weibull[2]);
    if (finite) return true;
    MSGPUT("The usage factor of");
    MSGADD(1, object);
    MSGADD(1, "is not a finite number: usage factor " + number_text(row.usage) + ", cycles " +
                  number_text(row.cycles) + ", worst sea state " + number_text(row.sea_usage) + ".");
    MSGUSE(2);
    return false;
}

// Prints one line per failure, or a single summary line when nothing failed. The heading, the
// choice of summary and the sorted list share the maxima, so these are brought up to the stored
// settings first.
void TVUSPR(std::string_view KIND, std::int32_t RUNREC, UsageMaxima& maxima, bool stopped) {
    const bool hot = KIND.substr(0, 3) == "HOT";
    std::string run_name(8, ' '), check_type(16, ' ');
    HXGETC("RUN NAME", run_name);
    HXGETC("CHECK TYPE", check_type);
    float M = 0.0f, Msea = 0.0f, C = 0.0f;
    HXGERC("MAX FACTOR", M);
    HXGERC("MAX SEA USAGE FACTOR", Msea);
    HXGERC("DAMAGE FAILURE CRITERION", C);
    if (M > maxima.usage) maxima.usage = M;
    if (Msea > maxima.sea_usage) maxima.sea_usage = Msea;
    storage::FieldHandles& u = use_fields();
    u.ensure();
    run_fields().ensure();
    hot_fields().ensure();
    const std::int32_t t = u.table();
    std::int32_t n = 0;
    RQNREC(t, n);
    // A maximum of zero would make the key calculation below divide by zero. The value 100 is not
    // printed, because the summary starts from M.
    if (maxima.usage == 0.0f) maxima.usage = 100.0f;
    const bool fatigue = trim(check_type) == "FATIGUE";

    // The heading.
    if (!hot) {
        line(" ");
        line("--------------------------------------------");
        line("|  H I G H E S T  U S A G E  F A C T O R S  |");
        line("|-------------------------------------------|");
        MSGPUT("|  **FAIL** = Usage Factor > $$.$$$         |");
        MSIREA(C);
        MSGUSE(0);
        line("|...........................................|");
        line("|  Member          Usage       Conclusion   |");
        line("|                  Factor                   |");
        line("|-------------------------------------------|");
    } else {
        line(" ");
        line("-------------------------------------------------------");
        line("|       H I G H E S T  U S A G E  F A C T O R S       |");
        line("|-----------------------------------------------------|");
        MSGPUT("|  **FAIL** = Usage Factor > $$.$$$                   |");
        MSIREA(C);
        MSGUSE(0);
        line("|.....................................................|");
        line("|  Hotspot       Point         Usage     Conclusion   |");
        line("|  Name                        Factor                 |");
        line("|-----------------------------------------------------|");
    }

    const std::int32_t ht = hot_fields().table();
    std::int32_t nhot = 0;
    if (ht > 0) RQNREC(ht, nhot);
    // Gives the name to print for a usage row. For a hot spot it also sets kind_text from the
    // packed point code and takes the name from the hot-spot table, or blanks if that table is
    // empty; for an element kind_text is left as it was.
    auto name_of = [&](std::int32_t rec, std::string& kind_text) {
        if (!hot) return trim(get_text(t, rec, u.field(kMem), 8));
        const std::int32_t hrec = get_int(t, rec, u.field(kHot));
        const std::int32_t htp = get_int(t, rec, u.field(kHtp));
        kind_text = point_kind_text(htp / 10000);
        return nhot > 0 ? get_text(ht, hrec, hot_fields().field(0), 15).substr(0, 8) : std::string(8, ' ');
    };

    std::string sum_name(8, ' '), sum_kind(8, ' ');
    float sum_usage = M;
    std::string sum_conclusion = "  Pass  ";
    bool have_summary = false;
    // With the criterion above the highest usage factor there is no list to search, so the summary
    // names the record kept in the maxima. Otherwise the sorted loop below picks it.
    if (C > M && n > 0) {
        if (!hot && maxima.record > 0) sum_name = name_of(maxima.record, sum_kind), have_summary = true;
        if (hot && maxima.record >= 0) sum_name = name_of(maxima.record, sum_kind), have_summary = true;
    }
    std::int32_t counted = 0;
    if (n > 0) {
        std::int32_t rec = storage::JNOADR;
        // The run's own rows are the last ones of the table.
        RQADAD(t, storage::JALLPV, rec);
        std::vector<std::int32_t> own;
        // The walk goes backwards from the end of the table and stops at the first row of another
        // run. It finds the whole run only while its rows lie together at the end.
        while (rec > 0 && get_int(t, rec, u.field(kRun)) == RUNREC) {
            own.push_back(rec);
            RQADAD(t, storage::JALLPV, rec);
        }
        for (std::int32_t r : own) {
            float v = get_real(t, r, u.field(kRea));
            // A negative usage factor is set to minus twice the maximum, which gives it the key
            // 2,000,000,000. Ordinary rows reach at most 1,000,000,000, so these rows rank above
            // them, and the key still fits in 32 bits.
            if (v < 0.0f) v = -2.0f * maxima.usage;
            // The share of the maximum is scaled to an integer: 0.2 against a maximum of 0.8 gives
            // the key 250,000,000.
            const auto key = static_cast<std::int32_t>(std::fabs(std::trunc(v / maxima.usage * 1e9)));
            float su = get_real(t, r, u.field(kSsu));
            // Without a positive sea-state maximum the key is 0, which avoids dividing by zero.
            const std::int32_t skey =
                maxima.sea_usage > 0.0f ? static_cast<std::int32_t>(std::fabs(std::trunc(su / maxima.sea_usage * 1e9)))
                                        : 0;
            put_int(t, r, u.field(kInt), key);
            put_int(t, r, u.field(kSsi), skey);
        }
        // The sort has to follow the loop above, since it orders the rows by the keys just
        // written.
        RQSORT(t, u.field(kInt), JNONE, storage::JSTON);
        if (M >= C) {
            bool first = true;
            // The index covers the whole table, so it is read from its last position down and rows
            // of other runs are skipped.
            for (std::int32_t i = n; i >= 1; --i) {
                std::int32_t r = 0;
                RQADIX(t, u.field(kInt), JNONE, i, r);
                if (r <= 0 || get_int(t, r, u.field(kRun)) != RUNREC) continue;
                std::string kind_text = "        ";
                const std::string nm = name_of(r, kind_text);
                const float w = get_real(t, r, u.field(kRea));
                const std::string conclusion = w > C ? "**Fail**" : "  Pass  ";
                // Only a point of kind 1 may supply the hot-spot summary: the code 10012 qualifies
                // and 20037 does not. Points of other kinds can still be listed as failures below.
                const bool qualifies = hot ? get_int(t, r, u.field(kHtp)) / 10000 == 1 : true;
                if (first && qualifies) {
                    sum_name = nm, sum_kind = kind_text, sum_usage = w, sum_conclusion = conclusion;
                    have_summary = true;
                    first = false;
                }
                // A usage factor equal to the criterion passes. With M and C both 1.0 this loop
                // runs but counts nothing, and the summary line is printed instead.
                if (w > C) {
                    ++counted;
                    if (!hot) {
                        // The template is chosen by the run's maximum and not by this row's value,
                        // so all lines of one box have their decimals in the same place.
                        MSGPUT(M > 99999.99f ? "|  $$$$$$$$   | $$$$$$$$$.$ |  $$$$$$$$$$   |"
                                             : "|  $$$$$$$$   | $$$$$.$$$$$ |  $$$$$$$$$$   |");
                        MSITXT(nm);
                        MSIREA(w);
                        MSITXT(conclusion);
                    } else {
                        MSGPUT(M > 9999.99f ? "|  $$$$$$$$   |  $$$$$$$$  |$$$$$$$$.$ |  $$$$$$$$$$  |"
                                            : "|  $$$$$$$$   |  $$$$$$$$  |$$$$.$$$$$ |  $$$$$$$$$$  |");
                        MSITXT(nm);
                        MSITXT(kind_text);
                        MSIREA(w);
                        MSITXT(conclusion);
                    }
                    // A negative row is never above a positive criterion, so it needs its own
                    // branch. It counts as a failure, and a text replaces the number.
                    MSGUSE(0);
                } else if (w < 0.0f) {
                    ++counted;
                    if (!hot) {
                        MSGPUT("|  $$$$$$$$   | ** Euler stress exceeded ** |");
                        MSITXT(nm);
                    } else {
                        MSGPUT("   |  $$$$$$$$   |  $$$$$$$$  |** Euler stress exceeded *|");
                        MSITXT(nm);
                        MSITXT(kind_text);
                    }
                    MSGUSE(0);
                }
            }
        }
    }
    if (n > 0) {
        // Nothing was listed, so the box gets one line with the highest result instead of staying
        // empty.
        if (counted == 0) {
            if (!hot) {
                MSGPUT("|  $$$$$$$$   | $.$$$$$$$$$ |  $$$$$$$$$$   |");
                MSITXT(have_summary ? sum_name : std::string(8, ' '));
                MSIREA(sum_usage);
                MSITXT(sum_conclusion);
            } else {
                MSGPUT("|  $$$$$$$$   |  $$$$$$$$ | $.$$$$$$$$$ | $$$$$$$$$$  |");
                MSITXT(have_summary ? sum_name : std::string(8, ' '));
                MSITXT(sum_kind);
                MSIREA(sum_usage);
                MSITXT(sum_conclusion);
            }
            MSGUSE(0);
        }
        line(hot ? "-------------------------------------------------------" : "---------------------------------------------");
        if (counted > 0) {
            MSGPUT("Number of fatigue failures =");
            MSGINT(1, counted);
            MSGUSE(0);
        } else {
            line(" ");
            MSGPUT(hot ? "All hotspots in the check have passed" : "All elements in the check have passed");
            MSGADD(1, "without fatigue failure");
            MSGUSE(0);
        }
        const std::int32_t rt = run_fields().table();
        // The count, Euler rows included, is stored with the run only after its record number has
        // been confirmed as valid in the run table.
        if (rt > 0 && RUNREC > 0 && RQVADR(RUNREC, rt)) put_int(rt, RUNREC, run_fields().field(0), counted);
    } else {
        line(hot ? "-------------------------------------------------------" : "---------------------------------------------");
        line(" ");
        // The hint about the input data is left out for a stopped run, where an empty table does
        // not mean that the damage was zero.
        if (fatigue && !stopped) {
            line(hot ? "Each hotspot checked has zero damage and fatigue lifes are  "
                     : "Each element checked has zero damage and fatigue lifes are  ");
            line("infinite. Are you sure your Wave/SN/Scf data are correct?");
        }
        if (t > 0 && u.field(kInt) > 0) RQSORT(t, u.field(kInt), JNONE, storage::JSTON);
    }

    // The run's stored messages.
    const std::int32_t rt = run_fields().table();
    if (rt > 0 && RUNREC > 0 && RQVADR(RUNREC, rt) && run_fields().field(1) > 0) {
        constexpr std::int32_t kCapacity = 10000;
        std::string texts(static_cast<std::size_t>(kCapacity) * 60, ' ');
        // k goes in as the room available, in texts of 60 characters, and comes back as the number
        // read.
        std::int32_t k = kCapacity;
        DEDYAC(storage::JGET, rt, RUNREC, run_fields().field(1), 1, k, storage::TextArray{texts, 60});
        // The clamp keeps the substr below inside the buffer: the last possible start is 9999 * 60
        // = 599,940 of 600,000 characters.
        k = std::clamp(k, 0, kCapacity);
        if (k > 0) {
            line(" ");
            for (std::int32_t i = 0; i < k; ++i) {
                MSGPUT("$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
                MSITXT(texts.substr(static_cast<std::size_t>(i) * 60, 60));
                MSGUSE(0);
            }
        }
    }

    // The advice.
    line(" ");
    MSGPUT("To print the results from the run");
    MSGADD(1, trim(run_name));
    MSGADD(0, ", use command:");
    MSGUSE(0);
    MSGPUT((fatigue ? "PRINT FATIGUE-CHECK-RESULTS " : "PRINT CODE-CHECK-RESULTS ") + trim(run_name) + " and");
    MSGADD(1, fatigue ? "select sorting method." : "select sorting method");
    MSGUSE(0);
}

}  // namespace engine

namespace engine {

// Makes one row per damage value. The other per-position inputs may be shorter than the damage
// list; missing entries get a blank S-N name, 1 for the thickness factor and 0 elsewhere. The
// output is reset first, so rows from an earlier call do not pile up.
std::int32_t TVUSFP(const UsageDisplayInputs& in, UsageDisplay& out) {
    out = UsageDisplay{};
    const std::size_t np = in.damage.size();
    float life = in.design_life * in.safety_factor;
    // A safety factor of zero would make every life zero, so the design life is then used alone.
    if (life < 1e-5f) life = in.design_life;
    for (std::size_t p = 0; p < np; ++p) {
        UsageDisplayRow r;
        // The floor keeps the division for the life finite. With a life of 20, damage 0.5 gives 40
        // and zero damage gives about 2e11.
        const float u = std::max(in.damage[p], 1e-10f);
        // The limit here is a fixed 1.0, tested on the damage before the floor is applied; the
        // damage failure criterion setting is not read.
        out.fail_texts.push_back(in.damage[p] <= 1.0f ? "        " : "**Fail**");
        out.row_usage.push_back(u);
        out.row_counts.push_back(17);
        r.value[0] = u;
        r.value[1] = life / u;
        r.text[2].assign(1, ' ');
        r.value[3] = static_cast<float>(p + 1);
        r.text[4].assign(1, ' ');
        for (std::size_t k = 0; k < 3; ++k) r.value[5 + k] = in.k_factors[k];
        const std::string sn = p < in.sn_names.size() ? in.sn_names[p] : std::string(16, ' ');
        r.text[8] = sn.substr(0, 10);
        r.value[9] = p < in.position_values.size() ? in.position_values[p] : 0.0f;
        r.text[10].assign(1, ' ');
        // The Weibull values lie three per position, so position index 2 takes entries 6, 7 and 8.
        for (std::size_t k = 0; k < 3; ++k)
            r.value[11 + k] = 3 * p + k < in.weibull.size() ? in.weibull[3 * p + k] : 0.0f;
        r.value[14] = p < in.thickness_factors.size() ? in.thickness_factors[p] : 1.0f;
        r.value[16] = p < in.cycles.size() ? in.cycles[p] : 0.0f;
        r.text[18].assign(1, ' ');
        out.rows.push_back(std::move(r));
        if (worse_than(u, out.worst_usage)) {
            out.worst_usage = u;
            // Row numbers start at 1, as does the position number shown in the row.
            out.worst_row = static_cast<std::int32_t>(p + 1);
        }
    }
    if (!out.rows.empty()) {
        // (1,1) .. (1,9), then (2,2) .. (2,9).
        for (std::int32_t b = 1; b <= 9; ++b) out.styles.push_back({1, b});
        for (std::int32_t b = 2; b <= 9; ++b) out.styles.push_back({2, b});
    }
    return 0;
}

}  // namespace engine
