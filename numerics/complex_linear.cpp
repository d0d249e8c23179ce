// numerics/complex_linear.cpp
//
// Complex Gaussian elimination, condition estimate and solution, on the system BLAS.
#include "numerics/complex_linear.hpp"

#include <cblas.h>

#include <cmath>
#include <cstddef>

namespace {

using Complex = std::complex<float>;

// Magnitude used for pivoting and scaling: abs(re) + abs(im).
float cabs1(Complex z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// The magnitude of z1 with the direction of z2.
Complex csign1(Complex z1, Complex z2) { return cabs1(z1) * (z2 / cabs1(z2)); }

// Column-major element (i, j), 1-based, of a matrix of leading dimension lda.
template <typename Element>
class Matrix {
public:
    // A view without ownership: the caller's array must outlive it. Constness comes from Element,
    // so a const Matrix<Complex> still permits writes.
    Matrix(Element* data, std::int32_t lda) : data_(data), lda_(lda) {}
    Element& operator()(std::int32_t i, std::int32_t j) const {
        // The offset is computed in ptrdiff_t, so that (j - 1) * lda does not overflow 32 bits on
        // large matrices.
        return data_[static_cast<std::ptrdiff_t>(i - 1) +
                     static_cast<std::ptrdiff_t>(j - 1) * lda_];
    }
    Element* at(std::int32_t i, std::int32_t j) const { return &(*this)(i, j); }

private:
    Element* data_;
    std::int32_t lda_;
};

// sum of conj(x(i)) y(i)
Complex cdotc(std::int32_t n, const Complex* x, const Complex* y) {
    Complex r{};
    // An empty range yields 0. CGESL relies on this at k = 1 of the ctrans(U) solve, where no
    // earlier unknowns exist.
    if (n > 0) cblas_cdotc_sub(n, x, 1, y, 1, &r);
    return r;
}

void caxpy(std::int32_t n, Complex alpha, const Complex* x, Complex* y) {
    if (n > 0) cblas_caxpy(n, &alpha, x, 1, y, 1);
}

void csscal(std::int32_t n, float alpha, Complex* x) {
    if (n > 0) cblas_csscal(n, alpha, x, 1);
}

float scasum(std::int32_t n, const Complex* x) { return n > 0 ? cblas_scasum(n, x, 1) : 0.0f; }

}  // namespace

void CGEFA(std::span<std::complex<float>> a_data, std::int32_t lda, std::int32_t n,
           std::span<std::int32_t> ipvt, std::int32_t& info) {
    info = 0;
    if (n < 1) return;
    const Matrix<Complex> a(a_data.data(), lda);
    for (std::int32_t k = 1; k <= n - 1; ++k) {
        // cblas_icamax returns an offset from row k, counted from 0, so adding k gives the 1-based
        // row: offset 2 at k = 3 means row 5.
        const std::int32_t l =
            static_cast<std::int32_t>(cblas_icamax(n - k + 1, a.at(k, k), 1)) + k;
        ipvt[static_cast<std::size_t>(k - 1)] = l;
        // The largest entry being zero means the column is zero from row k down, so there is
        // nothing to eliminate. INFO is overwritten by a later zero pivot.
        if (cabs1(a(l, k)) == 0.0f) {
            info = k;
            continue;
        }
        // Swaps the pivot column alone; the rest of the two rows is exchanged column by column in
        // the loop below.
        if (l != k) std::swap(a(l, k), a(k, k));
        // Storing the multipliers negated turns the elimination, and the later solves with L, into
        // additions.
        Complex t = -Complex(1.0f, 0.0f) / a(k, k);
        cblas_cscal(n - k, &t, a.at(k + 1, k), 1);
        for (std::int32_t j = k + 1; j <= n; ++j) {
            t = a(l, j);
            if (l != k) {
                a(l, j) = a(k, j);
                a(k, j) = t;
            }
            caxpy(n - k, t, a.at(k + 1, k), a.at(k + 1, j));
        }
    }
    ipvt[static_cast<std::size_t>(n - 1)] = n;
    if (cabs1(a(n, n)) == 0.0f) info = n;
}

void CGECO(std::span<std::complex<float>> a_data, std::int32_t lda, std::int32_t n,
           std::span<std::int32_t> ipvt, float& rcond, std::span<std::complex<float>> z_data) {
    rcond = 0.0f;
    if (n < 1) return;
    const Matrix<Complex> a(a_data.data(), lda);
    Complex* const z0 = z_data.data();
    auto z = [z0](std::int32_t i) -> Complex& { return z0[i - 1]; };
    auto piv = [&ipvt](std::int32_t k) { return ipvt[static_cast<std::size_t>(k - 1)]; };

    // 1-norm of A.
    float anorm = 0.0f;
    // Has to come before CGEFA, which overwrites A with its factors.
    for (std::int32_t j = 1; j <= n; ++j) anorm = std::fmax(anorm, scasum(n, a.at(1, j)));

    std::int32_t info = 0;
    CGEFA(a_data, lda, n, ipvt, info);

    // Solve ctrans(U) w = e, choosing the signs of e so that w grows.
    Complex ek(1.0f, 0.0f);
    for (std::int32_t j = 1; j <= n; ++j) z(j) = Complex(0.0f, 0.0f);
    for (std::int32_t k = 1; k <= n; ++k) {
        // Gives ek the direction of -z(k), so that ek - z(k) adds magnitudes instead of
        // cancelling. The test avoids dividing by a zero magnitude.
        if (cabs1(z(k)) != 0.0f) ek = csign1(ek, -z(k));
        // Shrinks the whole vector so the division by the pivot cannot grow it beyond about 1: a
        // pivot of 0.5 against 2 gives s = 0.25. ek is scaled along with z to stay consistent.
        if (cabs1(ek - z(k)) > cabs1(a(k, k))) {
            const float s = cabs1(a(k, k)) / cabs1(ek - z(k));
            csscal(n, s, z0);
            ek = Complex(s, 0.0f) * ek;
        }
        // Two candidates for w(k), from +ek and -ek. s and sm add up the magnitudes each would
        // leave in the remaining entries, and the larger sum wins.
        Complex wk = ek - z(k);
        Complex wkm = -ek - z(k);
        float s = cabs1(wk);
        float sm = cabs1(wkm);
        if (cabs1(a(k, k)) != 0.0f) {
            wk = wk / std::conj(a(k, k));
            wkm = wkm / std::conj(a(k, k));
        } else {
            wk = Complex(1.0f, 0.0f);
            wkm = Complex(1.0f, 0.0f);
        }
        if (k + 1 <= n) {
            for (std::int32_t j = k + 1; j <= n; ++j) {
                sm = sm + cabs1(z(j) + wkm * std::conj(a(k, j)));
                z(j) = z(j) + wk * std::conj(a(k, j));
                s = s + cabs1(z(j));
            }
            if (s < sm) {
                // z(j) was already updated with wk, so adding the difference wkm - wk switches it
                // to the other candidate.
                const Complex t = wkm - wk;
                wk = wkm;
                for (std::int32_t j = k + 1; j <= n; ++j) z(j) = z(j) + t * std::conj(a(k, j));
            }
        }
        z(k) = wk;
    }
    csscal(n, 1.0f / scasum(n, z0), z0);

    // Solve ctrans(L) y = w.
    for (std::int32_t k = n; k >= 1; --k) {
        // Added, not subtracted, because the stored multipliers are negated. The interchange
        // follows the product, undoing the steps of CGEFA in reverse order.
        if (k < n) z(k) = z(k) + cdotc(n - k, a.at(k + 1, k), &z(k + 1));
        if (cabs1(z(k)) > 1.0f) csscal(n, 1.0f / cabs1(z(k)), z0);
        const std::int32_t l = piv(k);
        std::swap(z(l), z(k));
    }
    csscal(n, 1.0f / scasum(n, z0), z0);

    // z has 1-norm 1 at this point. From here on every scaling of z must also go into ynorm, or
    // the estimate loses its relation to y.
    float ynorm = 1.0f;

    // Solve L v = y.
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t l = piv(k);
        const Complex t = z(l);
        z(l) = z(k);
        z(k) = t;
        if (k < n) caxpy(n - k, t, a.at(k + 1, k), &z(k + 1));
        if (cabs1(z(k)) > 1.0f) {
            const float s = 1.0f / cabs1(z(k));
            csscal(n, s, z0);
            ynorm = s * ynorm;
        }
    }
    float s = 1.0f / scasum(n, z0);
    csscal(n, s, z0);
    ynorm = s * ynorm;

    // Solve U z = v.
    for (std::int32_t k = n; k >= 1; --k) {
        // A zero pivot with nonzero z(k) gives s = 0, which clears z and ynorm; z(k) then becomes
        // 1 and the remaining steps build a null vector, with RCOND ending at 0.
        if (cabs1(z(k)) > cabs1(a(k, k))) {
            s = cabs1(a(k, k)) / cabs1(z(k));
            csscal(n, s, z0);
            ynorm = s * ynorm;
        }
        if (cabs1(a(k, k)) != 0.0f) z(k) = z(k) / a(k, k);
        if (cabs1(a(k, k)) == 0.0f) z(k) = Complex(1.0f, 0.0f);
        caxpy(k - 1, -z(k), a.at(1, k), z0);
    }
    // Make the 1-norm of z equal to 1.
    s = 1.0f / scasum(n, z0);
    csscal(n, s, z0);
    ynorm = s * ynorm;

    // ynorm stands for the norm of y over that of z, an estimate of 1 / norm(inverse of A). The
    // test covers a zero matrix.
    rcond = anorm != 0.0f ? ynorm / anorm : 0.0f;
}

void CGESL(std::span<const std::complex<float>> a_data, std::int32_t lda, std::int32_t n,
           std::span<const std::int32_t> ipvt, std::span<std::complex<float>> b_data,
           std::int32_t job) {
    if (n < 1) return;
    const Matrix<const Complex> a(a_data.data(), lda);
    Complex* const b0 = b_data.data();
    auto b = [b0](std::int32_t i) -> Complex& { return b0[i - 1]; };
    auto piv = [&ipvt](std::int32_t k) { return ipvt[static_cast<std::size_t>(k - 1)]; };

    if (job == 0) {
        // L y = b, with the interchanges.
        for (std::int32_t k = 1; k <= n - 1; ++k) {
            const std::int32_t l = piv(k);
            // The interchange is applied as the elimination proceeds, in the order CGEFA made it,
            // so b needs no permutation beforehand.
            const Complex t = b(l);
            if (l != k) {
                b(l) = b(k);
                b(k) = t;
            }
            caxpy(n - k, t, a.at(k + 1, k), &b(k + 1));
        }
        // U x = y.
        for (std::int32_t k = n; k >= 1; --k) {
            b(k) = b(k) / a(k, k);
            caxpy(k - 1, -b(k), a.at(1, k), b0);
        }
        return;
    }

    // ctrans(U) y = b.
    for (std::int32_t k = 1; k <= n; ++k) {
        // Row k of ctrans(U) is the conjugate of column k of U, so the product runs down
        // contiguous storage and cdotc supplies the conjugation.
        const Complex t = cdotc(k - 1, a.at(1, k), b0);
        b(k) = (b(k) - t) / std::conj(a(k, k));
    }
    // ctrans(L) x = y, undoing the interchanges from the bottom up.
    for (std::int32_t k = n - 1; k >= 1; --k) {
        b(k) = b(k) + cdotc(n - k, a.at(k + 1, k), &b(k + 1));
        const std::int32_t l = piv(k);
        if (l != k) std::swap(b(l), b(k));
    }
}
