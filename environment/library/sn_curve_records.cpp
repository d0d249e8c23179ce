// environment/library/sn_curve_records.cpp
//
// The SNC records of the built-in library, built from the rows of the three data
// forms.
#include <cmath>

#include "environment/library/sn_curve_library.hpp"
#include "environment/library/table_handles.hpp"

namespace environment {
namespace {

// Converts constant curve rows into records that share one layout of the ten parameters: slots 0
// to 3 describe the first segment, 4 to 7 the second, 8 and 9 the third. Each form function starts
// from base_record, which pads the texts and sets the options of a curve with a single slope, and
// then overwrites what its row defines. Slots that are not assigned keep the zero of the record's
// initializer. sn_library_records chooses the form function for each installer and joins the
// results.
SnCurveRecord base_record(std::string_view name, std::string_view text, std::string_view type) {
    SnCurveRecord r;
    r.name = padded_text(name, 16);
    r.text = padded_text(text, 72);
    r.type = padded_text(type, 72);
    r.opt = {padded_text(kOptHorizontal, 20), padded_text(kOptAlignedSecond, 20)};
    return r;
}

// The argument must be positive: a zero stress gives minus infinity.
float lg(float x) { return static_cast<float>(std::log10(static_cast<double>(x))); }

}  // namespace

SnCurveRecord sn_record_form_a(const SnFormARow& row) {
    SnCurveRecord r = base_record(row.name, row.text, row.type);
    // From log N = log a - m log S, a stress number larger by 10^6 raises log a by 6 m: with m =
    // 3, 12 becomes 30.
    const float loga1 = row.loga1_mpa + 6.0f * row.m1;
    const float loga2 = row.loga2_mpa + 6.0f * row.m2;
    // Stress at which the first segment reaches logn1: log a 30, log N 7 and slope 3 give
    // 10^(23/3), about 4.64e7 N/m^2. The slope must not be zero.
    const float s1 = static_cast<float>(std::pow(10.0, (double(loga1) - row.logn1) / row.m1));
    r.par = {row.m1, s1, row.logn1, loga1, row.m2, 0.0f, loga2, loga2, 0.0f, 0.0f};
    if (row.tail == 1) r.opt = {padded_text(kOptAlignedFirst, 20), padded_text(kOptAlignedSecond, 20)};
    else r.opt = {padded_text(kOptArbitrary, 20), padded_text(kOptAlignedSecond, 20)};
    return r;
}

SnCurveRecord sn_record_form_b(const SnFormBRow& row) {
    SnCurveRecord r = base_record(row.name, row.text, row.type);
    const float loga1 = row.logn1 + row.m1 * lg(row.s1);
    r.par[0] = row.m1;
    r.par[1] = row.s1;
    r.par[2] = row.logn1;
    r.par[3] = loga1;
    // Without a positive second slope, slots 4 to 9 stay zero and the default options stand.
    if (row.m2 > 0.0f) {
        r.opt = {padded_text(kOptArbitrary, 20), padded_text(kOptHorizontal, 20)};
        r.par[4] = row.m2;
        r.par[5] = row.s2;
        r.par[6] = row.logn2;
        r.par[8] = row.m3;
        // A second point at fewer cycles than the first means that the second segment starts from
        // the first one's log a; otherwise log a follows from the point (s2, logn2).
        if (row.logn1 > row.logn2) {
            r.opt = {padded_text(kOptAlignedFirst, 20), padded_text(kOptAlignedSecond, 20)};
            r.par[7] = loga1;
        } else {
            r.par[7] = row.logn2 + row.m2 * lg(row.s2);
        }
        // Slopes within 0.001 count as one line, so the third segment is dropped. This has to
        // follow the assignments above, because it clears slots 5, 6 and 8 again.
        if (std::fabs(row.m2 - row.m3) < 0.001f) {
            r.opt[1] = padded_text(kOptAlignedSecond, 20);
            r.par[5] = r.par[6] = r.par[8] = r.par[9] = 0.0f;
        } else if (row.m3 > 0.0f) {
            // The third line passes through the second point: log N2 8, S2 1e7 and slope 5 give 8
            // + 35 = 43.
            r.par[9] = row.logn2 + row.m3 * lg(row.s2);
        }
    }
    r.thi = row.thi;
    r.slk = row.slk;
    return r;
}

SnCurveRecord sn_record_form_c(const SnFormCRow& row) {
    SnCurveRecord r = base_record(row.name, row.text, row.type);
    const float loga1 = row.loga1_mpa + 6.0f * row.m1;
    r.par[0] = row.m1;
    r.par[1] = static_cast<float>(std::pow(10.0, (double(loga1) - row.logn1) / row.m1));
    r.par[2] = row.logn1;
    r.par[3] = loga1;
    if (row.m2 > 0.0f) {
        r.opt[0] = padded_text(kOptArbitrary, 20);
        r.par[4] = row.m2;
        // logn2 serves only this comparison in form C and is not stored.
        r.par[7] = row.logn1 > row.logn2 ? loga1 : row.loga2_mpa + 6.0f * row.m2;
        if (std::fabs(row.m2 - row.m3) < 0.001f) {
            r.opt[1] = padded_text(kOptAlignedSecond, 20);
        } else {
            r.par[8] = row.m3;
        }
    }
    r.thi = row.thi;
    return r;
}

// A number outside 0 to 4 gives an empty vector.
std::vector<SnCurveRecord> sn_library_records(std::int32_t installer) {
    std::vector<SnCurveRecord> out;
    if (installer == 0 || installer == 1)
        for (const auto& row : sn_library_form_a_old()) out.push_back(sn_record_form_a(row));
    if (installer == 0 || installer == 2)
        for (const auto& row : sn_library_form_b()) out.push_back(sn_record_form_b(row));
    if (installer == 0 || installer == 3)
        for (const auto& row : sn_library_form_a_cn48()) out.push_back(sn_record_form_a(row));
    if (installer == 0 || installer == 4)
        for (const auto& row : sn_library_form_c()) out.push_back(sn_record_form_c(row));
    return out;
}

}  // namespace environment
