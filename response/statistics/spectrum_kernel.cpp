// response/statistics/spectrum_kernel.cpp
//
// RSRSPK, RSDTXT and the transfer function on the spectrum's frequencies.
#include "response/statistics/spectrum_kernel.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "environment/library/spectrum_moments.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using services::trim_trailing;

// Forms response-spectrum ordinates from transfer functions and wave spectra, and both writes and
// reads back the titles of the records made from them. transfer_on brings a transfer function onto
// a list of frequencies, giving real and imaginary arrays in the form RSRSPK takes. RSDTXT turns
// its numbers into text and leaves the layout to title_layout. title_names_spectrum takes such a
// title apart again, so its separators and the "Dir=" and "Fro=" prefixes must change in both
// functions together. A negative count is taken as zero throughout.
std::size_t count_of(std::int32_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// The part of a title: the text without trailing blanks.
std::string part(std::string_view text) { return std::string(trim_trailing(text)); }

}  // namespace

// Each ordinate is computed on its own in double and rounded once at the end. DRIFT takes
// precedence over OPTION, and any OPTION other than 2 gives the auto spectrum. RE2 and IM2 are
// read for the co-spectrum alone.
void RSRSPK(std::int32_t N, std::int32_t OPTION, std::int32_t DRIFT, std::int32_t ROOTS, std::span<const float> RE1,
            std::span<const float> IM1, std::span<const float> RE2, std::span<const float> IM2,
            std::span<const float> SPEC, std::span<float> OUT) {
    for (std::size_t i = 0; i < count_of(N); ++i) {
        const double s = ROOTS != 0 ? double(SPEC[i]) * SPEC[i] : double(SPEC[i]);
        double h = 0.0;
        if (DRIFT != 0) {
            // The drift coefficient enters unsquared, so a negative one gives a negative ordinate.
            h = RE1[i];
        } else if (OPTION == 2) {
            // For H1 = 1 + 2i and H2 = 3 + i this gives 1*3 + 2*1 = 5; it turns negative when the
            // two are more than 90 degrees apart in phase.
            h = double(RE1[i]) * RE2[i] + double(IM1[i]) * IM2[i];
        } else {
            h = double(RE1[i]) * RE1[i] + double(IM1[i]) * IM1[i];
        }
        OUT[i] = static_cast<float>(h * s);
    }
}

void RSDTXT(std::string_view NAME1, std::string_view NAME2, float DIRECTION, std::string_view FIRST,
            std::string_view LAST, std::string_view SPREADING, float FROUDE, std::span<char> TEXT) {
    char direction[16], froude[16] = "";
    // lround takes halves away from zero: 22.5 is written as 23.
    std::snprintf(direction, sizeof direction, "%ld", std::lround(double(DIRECTION)));
    // Without forward speed the text stays empty, which makes title_layout drop the "Fro=" part.
    if (response::has_forward_speed()) std::snprintf(froude, sizeof froude, "%.2f", double(FROUDE));
    services::copy_padded(TEXT, response::title_layout(NAME1, NAME2, direction, froude, FIRST, LAST, SPREADING,
                                                       TEXT.size()));
}

namespace response {

void transfer_on(std::int32_t NX, std::span<const float> X, std::span<const float> RE, std::span<const float> IM,
                 std::int32_t NG, std::span<const float> G, std::span<float> OUT_RE, std::span<float> OUT_IM) {
    const std::size_t nx = count_of(NX), ng = count_of(NG);
    std::vector<float> amplitude(nx), a(ng), re(ng), im(ng);
    // The amplitude needs its own interpolation because the parts alone lose it between points of
    // different phase. Halfway between 1 and i they give 0.5 + 0.5i, modulus 0.707, while the
    // amplitude is 1; the loop below rescales to 0.707 + 0.707i.
    for (std::size_t i = 0; i < nx; ++i) amplitude[i] = static_cast<float>(std::hypot(double(RE[i]), double(IM[i])));
    QVRSPL(NX, X, amplitude, NG, G, a);
    QVRSPL(NX, X, RE, NG, G, re);
    QVRSPL(NX, X, IM, NG, G, im);
    for (std::size_t j = 0; j < ng; ++j) {
        const double modulus = std::hypot(double(re[j]), double(im[j]));
        if (modulus > 0.0) {
            OUT_RE[j] = static_cast<float>(a[j] * re[j] / modulus);
            OUT_IM[j] = static_cast<float>(a[j] * im[j] / modulus);
        } else {
            // Without a modulus there is no phase to take: halfway between 1 and -1 the parts
            // cancel, and the amplitude 1 is kept with phase zero.
            OUT_RE[j] = a[j];
            OUT_IM[j] = 0.0f;
        }
    }
}

std::string title_layout(std::string_view name1, std::string_view name2, std::string_view direction,
                         std::string_view froude, std::string_view first, std::string_view last,
                         std::string_view spreading, std::size_t width) {
    std::string t = part(name1);
    auto add = [&t](std::string_view separator, std::string_view text) {
        t.append(separator);
        t.append(text);
    };
    if (!part(name2).empty()) add("-", part(name2));
    add("  Dir=", part(direction));
    if (!part(froude).empty()) add("  Fro=", part(froude));
    add("  ", part(first));
    // Both names are compared without their trailing blanks, so a single spectrum given as FIRST
    // and LAST is written once.
    if (!part(last).empty() && part(last) != part(first)) add("-", part(last));
    if (!part(spreading).empty() && part(spreading) != "NONE") add("  ", part(spreading));
    if (t.size() > width) t.resize(width);
    return t;
}

namespace {

// A name of a series: its stem and its number (the trailing digits); false without digits.
bool stem_and_number(std::string_view name, std::string_view& stem, long& number) {
    std::size_t k = name.size();
    while (k > 0 && name[k - 1] >= '0' && name[k - 1] <= '9') --k;
    // At most nine digits are accepted, so that the value fits a 32-bit long and stol cannot
    // throw.
    if (k == name.size() || name.size() - k > 9) return false;
    stem = name.substr(0, k);
    number = std::stol(std::string(name.substr(k)));
    return true;
}

}  // namespace

bool title_names_spectrum(std::string_view title, std::string_view spectrum, bool series) {
    const std::string wanted = part(spectrum);
    if (wanted.empty()) return false;
    // The parts of the title, two blanks apart; the spectra follow "Dir=" and "Fro=".
    std::vector<std::string_view> parts;
    const std::string_view t = trim_trailing(title);
    for (std::size_t at = 0; at < t.size();) {
        const std::size_t next = t.find("  ", at);
        const std::size_t end = next == std::string_view::npos ? t.size() : next;
        if (end > at) parts.push_back(t.substr(at, end - at));
        at = next == std::string_view::npos ? t.size() : next + 2;
    }
    // Part 0 is the variable name and is never tested, even if it begins like a direction.
    std::size_t k = 1;
    while (k < parts.size() && (parts[k].starts_with("Dir=") || parts[k].starts_with("Fro="))) ++k;
    // k still 1 means that no "Dir=" or "Fro=" part followed the name, so the title is not of this
    // layout.
    if (k == 1 || k >= parts.size()) return false;
    const std::string_view spectra = parts[k];
    if (spectra == wanted) return true;
    // Without series a range such as S1-S5 matches neither S1 nor S5, only the whole part does.
    if (!series) return false;
    std::string_view wanted_stem;
    long number = 0;
    const bool numbered = stem_and_number(wanted, wanted_stem, number);
    // Names may hold dashes themselves, so each dash is tried as the separator. In "A-1-A-5" the
    // second one splits off "A-1" and "A-5", and "A-3" is found between them.
    for (std::size_t dash = spectra.find('-'); dash != std::string_view::npos; dash = spectra.find('-', dash + 1)) {
        const std::string_view first = spectra.substr(0, dash), last = spectra.substr(dash + 1);
        if (first == wanted || last == wanted) return true;
        std::string_view s1, s2;
        long n1 = 0, n2 = 0;
        // Numbers are compared by value, ends included: S7 lies in S2-S10, though it would not in
        // text order.
        if (numbered && stem_and_number(first, s1, n1) && stem_and_number(last, s2, n2) && s1 == s2 &&
            s1 == wanted_stem && n1 <= number && number <= n2)
            return true;
    }
    return false;
}

}  // namespace response
