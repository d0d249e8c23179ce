// fatigue/lookup/superelement_transformation.cpp
//
// The RSUPTRAN reader, TVCTRN with its single-precision inversion, and the matrix-
// vector product and line projection of the hot-spot commands.
#include "fatigue/lookup/superelement_transformation.hpp"

#include <cmath>

#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "numerics/matrix_routines.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace fatigue {

namespace {
constexpr std::string_view kGroup = "RSUPTRAN";
// Words of the record as the reader delivers it: the length, one leading value, the
// 16 values of the matrix.
constexpr std::int32_t kRecordWords = 18;
constexpr std::size_t kFirstValue = 2;
}  // namespace

std::int32_t read_superelement_transformation(SuperelementTransformation& transformation) {
    std::int32_t count = 0, nref = 0, status = 0;
    std::array<std::int32_t, 6> ranges{};
    GNRC73(kGroup, count, ranges, nref, status);
    // The two statuses must be tested before the general status check below, which would otherwise
    // return them to the caller as errors.
    if (status == 7309 || status == 7331 || (status == 0 && count <= 0)) {
        transformation.present = false;
        transformation.values.fill(0.0f);
        // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix stored by columns.
        for (std::size_t i = 0; i < 4; ++i) transformation.values[5 * i] = 1.0f;
        return 0;
    }
    if (status != 0) return status;
    std::array<femdb::Word32, kRecordWords> buffer{};
    const std::array<std::int32_t, 1> reference{1};
    std::int32_t nw = 0;
    GRES73(kGroup, nw, reference, 1, buffer, kRecordWords, status);
    if (status != 0) return status;
    transformation.present = true;
    // Value k is word 2 + k of the buffer, so the last one read is word 17, the end of the 18-word
    // buffer. If nw is 10, values 0 to 7 come from the record and 8 to 15 become 0.
    for (std::size_t k = 0; k < 16; ++k) {
        // A record shorter than its 18 words leaves the missing values 0.
        const std::size_t word = kFirstValue + k;
        transformation.values[k] = word < static_cast<std::size_t>(nw) ? femdb::real_of(buffer[word]) : 0.0f;
    }
    return 0;
}

}  // namespace fatigue

void TVCTRN(std::span<double, 16> T, std::span<double, 16> TINV, std::int32_t& STATUS) {
    fatigue::SuperelementTransformation t;
    STATUS = fatigue::read_superelement_transformation(t);
    if (STATUS != 0) return;
    if (!t.present) {
        // The current superelement is the top level.
        for (std::size_t k = 0; k < 16; ++k) T[k] = TINV[k] = (k % 5 == 0) ? 1.0 : 0.0;
        return;
    }
    // The small values are cleared before both the copy to T and the inversion, so that T and TINV
    // describe the same matrix. A value of 3e-11 becomes 0, while 1e-9 is kept.
    for (float& v : t.values) {
        if (std::fabs(v) < 1.0e-10f) v = 0.0f;
    }
    // T is filled ahead of the inversion, so a matrix that cannot be inverted still reaches the
    // caller in T.
    for (std::size_t k = 0; k < 16; ++k) T[k] = static_cast<double>(t.values[k]);
    std::array<float, 16> inverse{};
    std::array<float, 4 * 6> work{};
    std::array<std::int32_t, 4> index{};
    std::int32_t ierr = 0;
    MXINVR(t.values, 4, inverse, work, index, ierr);
    if (ierr != 0) {
        MSGPUT("ERROR IN S/R TVCTRN WHEN INVERTING TRANSFORMATION MATRIX");
        MSGPUT("ERROR STATUS        : $$$$$$ ");
        MSIINT(ierr);
        MSGUSE(0);
        STATUS = ierr;
        return;
    }
    for (std::size_t k = 0; k < 16; ++k) TINV[k] = static_cast<double>(inverse[k]);
}

// Y must not share storage with X, because each Y value is stored while later rows still read all
// of X. For N = 2, A = {1, 2, 3, 4} and X = {5, 6}, Y is {1 * 5 + 3 * 6, 2 * 5 + 4 * 6} = {23,
// 34}.
void TVMTVC(std::int32_t N, std::span<const double> A, std::span<const double> X, std::span<double> Y) {
    if (N < 1) return;
    const std::size_t n = static_cast<std::size_t>(N);
    for (std::size_t i = 0; i < n; ++i) {
        double sum = 0.0;
        for (std::size_t j = 0; j < n; ++j) sum += A[i + n * j] * X[j];
        Y[i] = sum;
    }
}

// PP must not share storage with P, since the distance is taken from P after PP is stored. For A =
// (0, 0), B = (4, 0) and P = (1, 3), s is 16 and c is 4, so RD is 0.25, PP is (1, 0) and DP is 3.
void TVLSQF(std::span<const double> P, std::span<const double> A, std::span<const double> B, std::int32_t N,
            std::span<double> PP, double& DP, double& RD) {
    RD = 0.0;
    DP = 0.0;
    if (N < 1) return;
    const std::size_t n = static_cast<std::size_t>(N);
    double s = 0.0, c = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double d = B[k] - A[k], e = P[k] - A[k];
        s += d * d;
        c += d * e;
    }
    // When A equals B, s is 0 and the division is skipped; RD = 0 then makes PP equal A, and DP is
    // the distance from P to A.
    RD = s > 0.0 ? c / s : 0.0;
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        PP[k] = RD * B[k] + (1.0 - RD) * A[k];
        const double r = PP[k] - P[k];
        sum += r * r;
    }
    DP = std::sqrt(sum);
}
