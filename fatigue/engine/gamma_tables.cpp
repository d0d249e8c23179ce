// fatigue/engine/gamma_tables.cpp
//
// TVGAMF, the gamma tables of one gamma-form spectrum row, and TVSpreadingCheck,
// the cosine-spreading warning report.
#include "fatigue/engine/gamma_tables.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "fatigue/engine/run_environment.hpp"
#include "numerics/gamma_functions.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "numerics/incomplete_gamma.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"

// Tabulates gamma function values for a gamma-form spectrum row and prints a warning report on
// cosine wave spreading; the two jobs share no data. The table routine works on its arguments
// alone and fills three column-major arrays, after a degree check that has to pass first. The
// report routine reads the coverage words, fault angles and weights of the run environment, so
// that environment must be built before the call. It gathers text with MSGPUT, piece and MSGINT
// and closes each block with MSGUSE(0), so the order of these calls is the order of the printed
// text.
void TVGAMF(std::int32_t M, std::int32_t N, std::int32_t MXPOL, std::int32_t IPOL, double L, double NEXP,
            std::span<const double> W, double B, std::span<double> UPPER, std::span<double> LOWER,
            std::span<double> INTERVAL) {
    // Tested before a table is written: with IPOL above MXPOL, column IPOL would lie outside UPPER
    // and LOWER, and the rows of INTERVAL would run into the next frequency's column.
    if (MXPOL < IPOL) {
        MSGPUT(" TO HIGH ORDER OF INTERPOLATION $$");
        MSIINT(IPOL);
        MSGPUT(" WHILE   ARRAY   LIMITATION  IS $$");
        MSIINT(MXPOL);
        MSGPUT(" REMEDY : CHANGE MXPOL IN TVGAMF");
        MSGPUT("Program execution terminated.");
        MSGUSE(2);
        SYSERR("TVGAMF");
    }
    // All arguments are built from these three values. With L = 5 and NEXP = 4, r = 0.25, a0 =
    // 1.25 and d = 1, so upper(2, 1) is Gamma(1 + 1 - 0.5) = Gamma(1.5).
    const double r = 1.0 / NEXP;
    const double a0 = L / NEXP;
    const double d = a0 - r;
    const std::size_t rows = static_cast<std::size_t>(M) + 1;
    auto upper = [&](std::int32_t i, std::int32_t j) -> double& {
        return UPPER[static_cast<std::size_t>(i) + rows * static_cast<std::size_t>(j)];
    };
    auto lower = [&](std::int32_t i, std::int32_t j) -> double& {
        return LOWER[static_cast<std::size_t>(i) + rows * static_cast<std::size_t>(j)];
    };
    for (std::int32_t i = 0; i <= M; ++i) {
        // Column 0 has no complete gamma value because its argument d - i * r can reach a pole: L
        // = 5, NEXP = 4, i = 4 gives exactly 0. The incomplete function stays finite there for a
        // positive lower limit, which is why LOWER does fill column 0.
        upper(i, 0) = 0.0;
        for (std::int32_t j = 1; j <= IPOL; ++j) upper(i, j) = DGAMMA(j + d - i * r);
    }
    // LOWER belongs to the highest frequency, W(N), so N must be at least 1 and W(N) positive.
    const double xn = B * std::pow(W[static_cast<std::size_t>(N)], -NEXP);
    for (std::int32_t i = 0; i <= M; ++i)
        for (std::int32_t j = 0; j <= IPOL; ++j) lower(i, j) = DGAMIC(j + d - i * r, xn);
    // The column height follows MXPOL and not IPOL, so the layout stays the same whatever degree
    // is wanted; rows past M + 1 + IPOL are left as the caller had them.
    const std::size_t height = static_cast<std::size_t>(M + MXPOL + 1);
    for (std::int32_t k = 1; k <= N; ++k) {
        const double xk = B * std::pow(W[static_cast<std::size_t>(k)], -NEXP);
        // Since a0 - j * r equals d - (j - 1) * r, row j = i + 1 of column N repeats lower(i, 0).
        // Later rows continue the same descending series of arguments.
        for (std::int32_t j = 1; j <= M + 1 + IPOL; ++j)
            INTERVAL[static_cast<std::size_t>(j - 1) + height * static_cast<std::size_t>(k - 1)] =
                DGAMIC(a0 - j * r, xk);
    }
}

namespace {

// Degrees per radian; the coverage fault angles are held in radians.
constexpr float kDegrees = 57.29578f;

// A further piece of the current message line: after one blank, directly when it
// begins with a point, comma or equals sign.
void piece(std::string_view text) {
    // Leader dots and rules split over two calls thus join without a gap, while a comma or point
    // closes up to the number before it.
    const bool direct = !text.empty() && (text[0] == '.' || text[0] == ',' || text[0] == '=');
    MSGADD(direct ? 0 : 1, text);
}

// A real in the free format with the given digits, left-justified.
std::string pretty(float value, std::int32_t digits) {
    std::string text(20, ' ');
    std::int32_t length = 0;
    REATXT(value, "L", "Pretty", digits, text, 20, length);
    // A negative length would turn into a huge size in the cast, so it counts as empty text.
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

// The text of a weight in its 8 columns.
std::string weight_text(float w) {
    std::string s;
    // The comparisons are exact on purpose: just the stored values -1, 0 and 1 get the short forms
    // "-", ".0" and "1.", and 0.999999 is still printed with its six decimals.
    if (w == -1.0f) {
        s = std::string{'-'};
    } else if (w == 0.0f) {
        s = std::string{'.', '0'};
    } else if (w == 1.0f) {
        s = std::string{'1', '.'};
    } else {
        s = platform::edit_f(static_cast<double>(w), 8, 6);
    }
    if (s.size() >= 8) return s;
    std::string padded(8 - s.size(), ' ');
    padded += s;
    return padded;
}

// Pads to the 8 columns of the weight table; longer text is returned whole.
std::string cut8(std::string s) {
    if (s.size() < 8) s.resize(8, ' ');
    return s;
}

}  // namespace

void TVSpreadingCheck(std::int32_t NWDIR, std::int32_t NPDIR, std::int32_t NSTDIR, std::int32_t NCOSDR,
                      std::int32_t NBADDR, bool EQSPAC, std::int32_t& STATUS) {
    STATUS = 0;
    auto& env = fatigue::run_environment();
    // 1. Heading.
    MSGPUT("WARNING Regarding Use of Cosine Wave");
    piece("Spreading Function for Current Run!");
    MSGPUT("=====================================");
    piece("===================================");
    MSGPUT("Total number of wave directions ...........");
    piece("..................:");
    MSGINT(1, NWDIR);
    MSGPUT("Wave directions with assigned probabilities");
    piece("..................:");
    MSGINT(1, NPDIR);
    MSGPUT("Wave directions with assigned statistics data");
    piece("................:");
    MSGINT(1, NSTDIR);
    MSGPUT("Wave directions with assigned cosine wave");
    piece("spreading functions:");
    MSGINT(1, NCOSDR);
    MSGPUT(" ");
    MSGUSE(0);
    // 2. Cause.
    MSGPUT("Symmetric cosine wave spreading function is");
    piece("used but non-smooth or non-symmetric");
    piece("spreading of wave energy takes place due to:");
    if (!EQSPAC) {
        MSGPUT("- Spacing of the wave directions (0 - 360");
        piece("deg) is not constant");
    }
    MSGPUT("- Available wave directions cover only partly");
    piece("the integration range of the cosine function");
    piece("(-90 to +90 deg. relative current");
    piece("direction)");
    MSGPUT(" ");
    MSGPUT("Apply results with care!");
    MSGPUT(" ");
    MSGUSE(0);
    // 3. The directions concerned.
    MSGPUT("The warning concerns the following");
    MSGINT(1, NBADDR);
    piece("directions:");
    // The last direction concerned is found beforehand, so that the list below can put commas
    // between the angles and "deg." after the final one.
    std::int32_t last = 0;
    for (std::int32_t m = 1; m <= NWDIR; ++m)
        if (env.DirCoverage(1, m) != 0) last = m;
    for (std::int32_t m = 1; m <= NWDIR; ++m) {
        if (env.DirCoverage(1, m) == 0) continue;
        piece(pretty(env.CoverageFaultAngle(m) * kDegrees, 4));
        piece(m == last ? "deg." : ",");
    }
    MSGUSE(0);
    // 4. Per direction.
    MSGPUT(" ");
    MSGUSE(0);
    for (std::int32_t m = 1; m <= NWDIR; ++m) {
        if (env.DirCoverage(1, m) == 0) continue;
        MSGPUT("Direction");
        piece(pretty(env.CoverageFaultAngle(m) * kDegrees, 4));
        piece("deg.:");
        if (env.DirCoverage(2, m) == 0) {
            MSGPUT("* Available wave directions do not");
            piece("cover relative direction -90 deg.");
        }
        if (env.DirCoverage(3, m) == 0) {
            MSGPUT("* Available wave directions do not");
            piece("cover relative direction +90 deg.");
        }
        // Words 4 and 5 are the counts of directions on the two sides; they are reported when
        // unequal, whether or not both ends are covered.
        if (env.DirCoverage(4, m) != env.DirCoverage(5, m)) {
            MSGPUT("* The number of available wave");
            piece("directions for left and right part");
            piece("of the spreading function differ:");
            MSGINT(1, env.DirCoverage(4, m));
            piece("at left(-90) side,");
            MSGINT(1, env.DirCoverage(5, m));
            piece("at right(+90) side");
        }
        MSGPUT(" ");
        MSGUSE(0);
    }
    // 5. The weight table in blocks of 8 main directions.
    MSGPUT("Wave Energy Spreading Weights:");
    MSGPUT("==============================");
    MSGUSE(0);
    // With 12 directions this gives 11 / 8 + 1 = 2 blocks, the last of 11 % 8 + 1 = 4 columns;
    // with 8 directions it gives one full block. Zero directions give no block.
    const std::int32_t blocks = NWDIR > 0 ? (NWDIR - 1) / 8 + 1 : 0;
    for (std::int32_t b = 0; b < blocks; ++b) {
        const std::int32_t first = 8 * b + 1;
        const std::int32_t g = b + 1 == blocks ? (NWDIR - 1) % 8 + 1 : 8;
        if (b > 0) {
            MSGPUT(" ");
            MSGUSE(0);
        }
        MSGPUT("           *** Main Wave Direction ***");
        std::string head = "WaveDir ";
        for (std::int32_t i = 0; i < g; ++i) head += cut8(pretty(env.DirAngleDeg(first + i), 5));
        while (!head.empty() && head.back() == ' ') head.pop_back();
        MSGPUT(head);
        MSGPUT(std::string(static_cast<std::size_t>(8 * g + 7), '-'));
        MSGUSE(0);
        // Rows run over the wave directions and columns over the main directions, so
        // DirSpreadMatrix takes the row first. Each row is issued by itself.
        for (std::int32_t f = 1; f <= NWDIR; ++f) {
            std::string line = cut8(pretty(env.DirAngleDeg(f), 5));
            for (std::int32_t i = 0; i < g; ++i) line += weight_text(env.DirSpreadMatrix(f, first + i));
            MSGPUT(line);
            MSGUSE(0);
        }
    }
    // 6. Closing.
    MSGPUT("---------------------------------------------");
    piece("----------------------------");
    MSGPUT(" ");
    MSGUSE(0);
}
