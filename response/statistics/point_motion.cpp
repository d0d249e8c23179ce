// response/statistics/point_motion.cpp
//
// RSMPNT and CREPMV.
#include "response/statistics/point_motion.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "environment/library/sorting_and_waves.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using services::trim_trailing;

// The mode of a motion variable by its name: 1 surge ... 5 pitch, 6 any other (yaw).
std::size_t mode_of(std::string_view name) {
    // The index returned is zero-based, SURGE 0 to PITCH 4, because CREPMV uses it directly as an
    // offset into a frequency's block of motions. The match is exact apart from trailing blanks.
    static constexpr std::string_view kModes[] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH"};
    const std::string_view n = trim_trailing(name);
    for (std::size_t k = 0; k < 5; ++k)
        if (n == kModes[k]) return k;
    return 5;
}

// The data set's motion reference point (the origin when it is not set).
std::array<float, 3> reference_point() {
    std::array<float, 3> mrp{};
    const std::int32_t d = response::current_directory();
    if (d < 1) return mrp;
    std::int32_t n = 3, more = 0;
    // The values lie in triples counted from 1, so directory 1 starts at element 1 and directory 2
    // at element 4.
    HXGERA("MRP", 3, 3 * d - 2, n, mrp, more);
    if (n != 3 || more < 0) mrp = {};
    return mrp;
}

}  // namespace

void RSMPNT(std::int32_t NFREQ, std::span<const float> POINT, std::span<const float> MOTIONS,
            std::span<const float> FREQS, float G, float DEPTH, float DIRDEG, float FROUDE, std::int32_t KIND,
            std::int32_t RELATIVE, std::int32_t COMPONENT, std::span<float> OUT) {
    const std::size_t n = static_cast<std::size_t>(std::max(NFREQ, 0));
    const double h = 6.2831855 * double(DIRDEG) / 360.0;
    // A copy, because RSENCF works in place and the wave number below still needs the wave
    // frequencies in FREQS.
    std::vector<float> encounter(FREQS.begin(), FREQS.begin() + static_cast<std::ptrdiff_t>(n));
    RSENCF(NFREQ, FROUDE, static_cast<float>(h), encounter);
    const std::array<float, 3> mrp = reference_point();
    // The lever arms start at the motion reference point, while the wave phase further down uses
    // the coordinates of POINT itself.
    const double dx = POINT[0] - mrp[0], dy = POINT[1] - mrp[1], dz = POINT[2] - mrp[2];
    std::array<double, 6> row{};
    if (COMPONENT == 1) {
        // Each row is one component of xi + theta x r, written as factors on the six modes. In the
        // vertical row, dx = 10 and a pitch of 0.1 add -1.0 to the heave.
        row = {1, 0, 0, 0, dz, -dy};
    } else if (COMPONENT == 2) {
        row = {0, 1, 0, -dz, 0, dx};
    } else {
        row = {0, 0, 1, dy, -dx, 0};
    }
    // The second cosine equals sin h, so p is the point's distance from the origin along the wave
    // direction.
    const double p = double(POINT[0]) * std::cos(h) + double(POINT[1]) * std::cos(h - 1.5707963267948966);
    for (std::size_t i = 0; i < n; ++i) {
        std::array<double, 6> re{}, im{};
        for (std::size_t k = 0; k < 6; ++k) {
            re[k] = MOTIONS[12 * i + k];
            im[k] = MOTIONS[12 * i + 6 + k];
        }
        if (RELATIVE == response::kRelative) {
            const double w = FREQS[i];
            // The deep-water wave number, about 0.0255 for w = 0.5 and G = 9.81; a positive depth
            // replaces it with the one from QVWNUM.
            double k = w * w / G;
            if (DEPTH > 0.0f) {
                float wave = 0.0f;
                std::int32_t iterations = 0;
                QVWNUM(static_cast<float>(w), wave, G, DEPTH, 1.0e-6f, iterations);
                k = wave;
            }
            // Subtracts a unit wave, cos(kp) - i sin(kp), from the heave. Doing this before the
            // kind is applied makes a velocity or acceleration that of the relative motion. Only
            // the vertical row has a factor on heave, so the other two components stay unchanged.
            re[2] -= std::cos(k * p);
            im[2] += std::cos(k * p - 1.5707963267948966);
        }
        const double we = encounter[i];
        for (std::size_t k = 0; k < 6; ++k) {
            if (KIND == response::kVelocity) {
                // Multiplying by i we swaps the parts, so the old real part must be kept until the
                // imaginary one is set: 2 + 3i at we = 0.5 becomes -1.5 + 1i.
                const double r = re[k];
                re[k] = -we * im[k];
                im[k] = we * r;
            } else if (KIND == response::kAcceleration) {
                re[k] *= -we * we;
                im[k] *= -we * we;
            }
        }
        double ore = 0.0, oim = 0.0;
        for (std::size_t k = 0; k < 6; ++k) {
            ore += row[k] * re[k];
            oim += row[k] * im[k];
        }
        OUT[2 * i] = static_cast<float>(ore);
        OUT[2 * i + 1] = static_cast<float>(oim);
    }
}

void CREPMV(const response::PointMotionRequest& REQUEST, float& Z, std::int32_t& STATUS) {
    STATUS = 0;
    const response::PointMotionRequest& r = REQUEST;
    // The first motion variable supplies the depth, directions, Froude numbers and frequencies
    // below, so an empty list cannot be handled.
    if (r.motions.empty()) {
        STATUS = -1;
        return;
    }
    float g = 9.81f;
    HXGERC("GRAVITY", g);
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t cpx = 0, status = 0;
    float depth = 0.0f;
    // The depth and cpx read here go unchanged into the new variable's record, and this depth
    // serves for the wave number of the whole run.
    RSTRCA("GET", r.motions.front(), type, text, cpx, depth, status);
    if (status != 0) {
        STATUS = -1;
        return;
    }
    std::array<float, 3> point{};
    {
        // The point is read with directory 1 current. The earlier directory must be back before
        // the stores below and before RSMPNT looks up the reference point, which depends on the
        // current directory.
        response::DirectoryBracket bracket;
        std::array<char, 72> description{};
        if (bracket.switch_to(1) == 0) RSSPPF(r.point, description, point, status);
        if (status != 0 || bracket.restore() != 0) {
            STATUS = -1;
            return;
        }
    }
    if ((r.centre_line & 1) != 0) {
        // Z takes the third coordinate before the point is moved to (x, 0, 0); with the bit clear,
        // Z is left as the caller set it.
        Z = point[2];
        point = {point[0], 0.0f, 0.0f};
    }
    std::vector<float> dirs(response::kMaxEntries), froudes(10000);
    std::int32_t nd = 0, nf = 0;
    RSTRIX(r.motions.front(), nd, dirs, nf, froudes, status);
    if (status != 0) {
        STATUS = -1;
        return;
    }
    std::string new_type = r.kind == response::kAcceleration ? "RES-VAR-ACCEL"
                           : r.kind == response::kVelocity   ? "RES-VAR-VELOCITY"
                                                             : "RES-VAR-DISP";
    new_type.resize(16, ' ');
    std::string new_text(3 * 72, ' ');
    // At most 72 characters of the request's text are used; the rest of the three-line buffer
    // stays blank.
    new_text.replace(0, std::min<std::size_t>(r.text.size(), 72), r.text.substr(0, 72));
    RSTRCA("PUT", r.name, new_type, new_text, cpx, depth, status);
    if (status != 0) {
        STATUS = -1;
        return;
    }
    const std::size_t capacity = response::kFirstOrderValues;
    std::vector<float> f(capacity), re(capacity), im(capacity), first_f(capacity);
    std::vector<float> motions(12 * capacity), out(2 * capacity), ore(capacity), oim(capacity);
    for (std::int32_t d = 0; d < nd; ++d) {
        for (std::int32_t k = 0; k < nf; ++k) {
            const float direction = dirs[static_cast<std::size_t>(d)], froude = froudes[static_cast<std::size_t>(k)];
            // Cleared for each direction and Froude number, so a mode that is not supplied, or is
            // left out for its frequency count, contributes zero instead of values from the
            // previous pass.
            std::fill(motions.begin(), motions.end(), 0.0f);
            std::int32_t count = 0;
            for (std::size_t i = 0; i < r.motions.size(); ++i) {
                std::int32_t n = 0;
                RSTRDF(r.motions[i], direction, froude, n, f, re, im, status);
                if (status != 0) {
                    STATUS = -1;
                    return;
                }
                // The first variable sets the frequency count and the frequencies used for the
                // point's response; f itself is overwritten by the next fetch.
                if (i == 0) {
                    count = n;
                    first_f = f;
                } else if (n != count) {
                    MSGPUT("Illegal combination detected for wave direction: $$$$G$$");
                    MSIREA(direction);
                    MSGPUT("No. of frequencies for variable $$$$$$$$ : $$$$$$");
                    MSITXT(r.motions.front());
                    MSIINT(count);
                    MSGPUT("and for corresponding variable  $$$$$$$$ : $$$$$$");
                    MSITXT(r.motions[i]);
                    MSIINT(n);
                    MSGPUT("does not correspond to variable: $$$$$$$$");
                    MSITXT(r.motions.front());
                    MSGUSE(1);
                    continue;
                }
                const std::size_t mode = mode_of(r.motions[i]);
                for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
                    // Real parts fill the first six places of a frequency's block and imaginary
                    // parts the last six: for HEAVE at j = 2 these are elements 26 and 32.
                    motions[12 * j + mode] = re[j];
                    motions[12 * j + 6 + mode] = im[j];
                }
            }
            RSMPNT(count, point, motions, first_f, g, depth, direction, froude, r.kind, r.reference, r.component, out);
            for (std::size_t j = 0; j < static_cast<std::size_t>(count); ++j) {
                // RSMPNT returns real and imaginary parts in alternation, whereas RSTRDS takes
                // them as two separate arrays.
                ore[j] = out[2 * j];
                oim[j] = out[2 * j + 1];
            }
            RSTRDS(r.name, direction, froude, count, first_f, ore, oim, status);
            if (status != 0) {
                STATUS = -1;
                return;
            }
        }
    }
}
