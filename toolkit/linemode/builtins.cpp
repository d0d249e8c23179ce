// toolkit/linemode/builtins.cpp
//
// The built-in constants, functions and procedure of programming mode.
#include "toolkit/linemode/builtins.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/sys/system.hpp"
#include "toolkit/linemode/programming.hpp"

namespace linemode {
namespace {

// Computes the numeric functions of programming mode and keeps the random generator behind them. A
// function gets an argument array and its count, and reports trouble by setting an error code and
// returning infinity. UxBuiltinInstall enters the kFunctions table, the constants and setseed into
// the symbol table and then seeds the generator. The generator words and the constant used by the
// normal density share one static state, reached through rng().
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;

// The starting value of sqrt_two_pi is already the root of two pi, so densities come out right
// even before UxBuiltinInstall computes it again.
struct RandomState {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0;
    double sqrt_two_pi = 2.5066282746310002;
};
RandomState& rng() {
    static RandomState r;
    return r;
}

// Writes error only on failure. The functions below leave it untouched when they succeed, so a
// caller has to clear it before the call. Code 1000 goes with a wrong argument count, 1001 with an
// argument outside the domain, 1002 with a result that cannot be computed.
double fail(std::int32_t& error, std::int32_t code) {
    error = code;
    return kInf;
}

// Returns from the enclosing function unless exactly n arguments came, so it must stand before the
// first use of args. The cast keeps args from being reported as unused where n is 0.
#define ARGS(n)                                   \
    if (count != (n)) return fail(error, 1000);   \
    (void)args

double f_abs(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    return std::fabs(args[0]);
}
double f_acos(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    if (args[0] < -1 || args[0] > 1) return fail(error, 1001);
    return std::acos(args[0]);
}
double f_asin(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    if (args[0] < -1 || args[0] > 1) return fail(error, 1001);
    return std::asin(args[0]);
}
double f_atan(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    return std::atan(args[0]);
}
double f_cos(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    return std::cos(args[0]);
}
double f_exp(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    return std::exp(args[0]);
}
double f_frac(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    // Floor rounds down, so a negative argument still gives a fraction that is not negative: -1.25
    // becomes -1.25 + 2 = 0.75.
    return args[0] - std::floor(args[0]);
}

// Shifts x by whole steps with gamma(x + 1) = x * gamma(x) and collects the multipliers in factor.
// For 3.5, x goes to 2.5 and 1.5 while factor becomes 2.5 * 1.5 = 3.75; the polynomial gives about
// 0.886 at 1.5, and the product is about 3.323.
double gamma_value(double x) {
    // Reduce to [1, 2] and use the polynomial there.
    double factor = 1;
    // One cap serves both loops. From 172 upward factor overflows, which ends the second loop long
    // before the cap.
    int guard = 0;
    while (x < 1 && guard++ < 100000) {
        factor /= x;
        x += 1;
    }
    while (x > 2 && guard++ < 100000) {
        x -= 1;
        factor *= x;
        if (!std::isfinite(factor)) return kInf;
    }
    const double a = x - 1;
    const double p = 1 + a * (-0.577191652 + a * (0.988205891 + a * (-0.897056937 + a * (0.918206857 +
                     a * (-0.756704078 + a * (0.482199394 + a * (-0.193527818 + a * 0.035868343)))))));
    return factor * p;
}

double f_gamma(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    if (args[0] < 0) return fail(error, 1001);
    // Zero is a pole of the function, so it is reported like an overflowing result and not like a
    // negative argument.
    if (args[0] == 0) return fail(error, 1002);
    const double v = gamma_value(args[0]);
    if (!std::isfinite(v)) return fail(error, 1002);
    return v;
}

// Evaluates exp(-x) * x^a times a continued fraction, building numerator A and denominator B of
// each convergent from the two before it. With a = 1 and x = 2 the first two convergents are both
// 1/2, so the loop stops at the second and returns 2 * exp(-2) * 0.5 = exp(-2).
double f_ingamma(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(2);
    const double a = args[0], x = args[1];
    if (a < 0) return fail(error, 1001);
    // At x = 0 the integral is the complete gamma function. It needs its own branch because the
    // first denominator B equals x and would be zero.
    if (std::fabs(x) < 1e-100) {
        if (a == 0) return fail(error, 1002);
        const double g = gamma_value(a);
        return std::isfinite(g) ? g : fail(error, 1002);
    }
    const double e = std::exp(-x);
    const double p = std::pow(x, a);
    // A negative x with a fractional a makes pow return NaN, which is turned into an error here.
    if (!std::isfinite(e) || !std::isfinite(p)) return fail(error, 1002);
    double a_prev2 = 1, a_prev1 = 0, b_prev2 = 0, b_prev1 = 1;  // A(-1), A(0), B(-1), B(0)
    double last = 0;
    bool have_last = false;
    for (int i = 1; i <= 100; ++i) {
        // Partial denominators alternate x, 1, x, 1; partial numerators run 1, 1-a, 1, 2-a, 2,
        // 3-a.
        const double bi = (i % 2 == 1) ? x : 1.0;
        double ai = 0;
        if (i == 1) ai = 1;
        else if (i % 2 == 1) ai = static_cast<double>(i / 2);
        else ai = static_cast<double>(i / 2) - a;
        const double A = bi * a_prev1 + ai * a_prev2;
        const double B = bi * b_prev1 + ai * b_prev2;
        if (B == 0 || !std::isfinite(A) || !std::isfinite(B)) return fail(error, 1002);
        const double conv = A / B;
        // Two convergents are needed for a comparison. The change is relative, except that a zero
        // convergent is compared absolutely to avoid dividing by it.
        if (have_last) {
            const double change = conv == 0 ? std::fabs(conv - last) : std::fabs((conv - last) / conv);
            if (change <= 1e-8) return p * e * conv;
        }
        last = conv;
        have_last = true;
        a_prev2 = a_prev1;
        a_prev1 = A;
        b_prev2 = b_prev1;
        b_prev1 = B;
    }
    // The fraction converges slowly for small x; no agreement within 100 steps counts as a
    // failure.
    return fail(error, 1002);
}

double f_int(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    return std::trunc(args[0]);
}
double f_rand(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(0);
    return random_uniform();
}
double f_irnd(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    const double n = std::trunc(args[0]);
    // A limit below 1 leaves no integer to draw, and the answer is -1 with no error set.
    if (n < 1) return -1;
    // The uniform number stays below 1, so the result cannot pass n: with n = 6, a draw of 0.5
    // gives floor(3) + 1 = 4.
    return std::floor(random_uniform() * n) + 1;
}
double f_log(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    if (args[0] <= 0) return fail(error, 1001);
    return std::log(args[0]);
}
double f_log10(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    if (args[0] <= 0) return fail(error, 1001);
    return std::log10(args[0]);
}
double f_max(const double* args, std::int32_t count, std::int32_t& error) {
    if (count < 1) return fail(error, 1000);
    double m = args[0];
    for (std::int32_t k = 1; k < count; ++k)
        if (args[k] > m) m = args[k];
    return m;
}
double f_min(const double* args, std::int32_t count, std::int32_t& error) {
    if (count < 1) return fail(error, 1000);
    double m = args[0];
    for (std::int32_t k = 1; k < count; ++k)
        if (args[k] < m) m = args[k];
    return m;
}
double f_mod(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(2);
    if (args[1] == 0) return fail(error, 1001);
    const double q = args[0] / args[1];
    // Both branches cut the quotient toward zero, so the result takes the sign of the first
    // argument: for -7 and 3 the quotient -2.33 becomes -2, giving -7 + 6 = -1.
    return q < 0 ? args[0] - args[1] * std::ceil(q) : args[0] - std::floor(q) * args[1];
}
double stdnormdens(double x) { return std::exp(-x * x / 2) / rng().sqrt_two_pi; }
// The polynomial approximates the tail area beyond |x|. That is the answer itself for negative x,
// and its complement is the answer for positive x: about 0.025 at -1.96 and 0.975 at 1.96.
double stdnormdist(double x) {
    if (x == 0) return 0.5;
    const double t = 1 / (1 + 0.2316419 * std::fabs(x));
    const double f = stdnormdens(x) * t *
                     (0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
    return x < 0 ? f : 1 - f;
}
// Needs 0 < p < 1, which the callers check, as the logarithm has no finite value at 0. The formula
// works on the smaller tail q and the sign is restored at the end: p = 0.975 gives q = 0.025, t
// about 2.716 and x about 1.96.
double stdnorminv(double p) {
    if (p == 0.5) return 0;
    const double q = p < 0.5 ? p : 1 - p;
    const double t = std::sqrt(-2 * std::log(q));
    const double x = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                             (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
    return p < 0.5 ? -x : x;
}
double f_normaldens(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(3);
    if (args[2] <= 0) return fail(error, 1001);
    // The second division by the deviation keeps the area under the scaled curve at one.
    return stdnormdens((args[0] - args[1]) / args[2]) / args[2];
}
double f_normaldist(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(3);
    if (args[2] <= 0) return fail(error, 1001);
    return stdnormdist((args[0] - args[1]) / args[2]);
}
double f_normalinv(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(3);
    // The negated range test also refuses a NaN probability.
    if (args[2] <= 0 || !(args[0] > 0 && args[0] < 1)) return fail(error, 1001);
    return args[1] + args[2] * stdnorminv(args[0]);
}
double f_sin(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    return std::sin(args[0]);
}
double f_stdnormdens(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    return stdnormdens(args[0]);
}
double f_stdnormdist(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    return stdnormdist(args[0]);
}
double f_stdnorminv(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    if (!(args[0] > 0 && args[0] < 1)) return fail(error, 1001);
    return stdnorminv(args[0]);
}
double f_sqrt(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    if (args[0] < 0) return fail(error, 1001);
    return std::sqrt(args[0]);
}
double f_tan(const double* args, std::int32_t count, std::int32_t& error) {
    ARGS(1);
    return std::tan(args[0]);
}
#undef ARGS

std::int32_t p_setseed(const double* args, std::int32_t count) {
    if (count != 1) return 1000;
    const double x = args[0];
    std::int32_t seed = 0;
    // The range is tested before the cast because converting a double that does not fit is
    // undefined. Values out of range leave seed at 0, and 0.7 truncates to 0 as well; random_seed
    // then uses the clock.
    if (std::isfinite(x) && x > -2147483648.0 && x < 2147483648.0) seed = static_cast<std::int32_t>(x);
    random_seed(seed);
    return 0;
}

struct FunctionRow {
    const char* name;
    const char* description;
    BuiltinCall call;
};

// Both UxBuiltinInstall and builtin_function loop over this table, so one new row makes a function
// available through either.
constexpr FunctionRow kFunctions[] = {
    {"abs", "abs(x) : absolute value of x", f_abs},
    {"acos", "acos(x) : arccosinus function for x in [-1,1], returning radians", f_acos},
    {"asin", "asin(x) : arcsinus function for x in [-1,1], returning radians", f_asin},
    {"atan", "atan(x) : arctangens function, returning radians", f_atan},
    {"cos", "cos(x) : cosinus function at x radians", f_cos},
    {"exp", "exp(x) : exponential function (or use e^x)", f_exp},
    {"frac", "frac(x) : decimal fraction", f_frac},
    {"gamma", "gamma(x) : Gamma function", f_gamma},
    {"ingamma", "ingamma(a,x) : Complem. incomplete gamma fct.. gamma(a) = ingamma(a,0)", f_ingamma},
    {"int", "int(x) : integer part", f_int},
    {"irnd", "irnd(x) : random integer from 1 to (integer) x", f_irnd},
    {"log", "log(x) : natural logarithm", f_log},
    {"log10", "log10(x) : logarithm with base 10", f_log10},
    {"max", "max(x1,x2,...) : the maximum of one or more values", f_max},
    {"min", "min(x1,x2,...) : the minimum of one or more values", f_min},
    {"mod", "mod(x1,x2) : x1 modulus x2 = x1 - int(x1/x2) * x2", f_mod},
    {"normaldens", "normaldens(x,mean,stdv) : Density function for Normal distribution", f_normaldens},
    {"normaldist", "normaldist(x,mean,stdv) : Distribution function for Normal distribution", f_normaldist},
    {"normalinv", "normalinv(prob,mean,stdv) : Fractile in normal distribution", f_normalinv},
    {"rand", "rand() : random number between 0 and 1", f_rand},
    {"sin", "sin(x) : sinus function at x radians", f_sin},
    {"stdnormdens", "stdnormdens(x) : Standard normal density function", f_stdnormdens},
    {"stdnormdist", "stdnormdist(x) : Standard normal distribution function", f_stdnormdist},
    {"stdnorminv", "stdnorminv(prob) : Fractile in standard normal distribution", f_stdnorminv},
    {"sqrt", "sqrt(x) : square root", f_sqrt},
    {"tan", "tan(x) : tangens function at x radians", f_tan},
};

}  // namespace

double builtin_power(double base, double exponent, std::int32_t& error) {
    error = 0;
    if (base < 0) {
        if (exponent != std::floor(exponent)) {
            error = 1001;
            return kInf;
        }
        // The magnitude is raised first and the sign follows from the exponent's parity: -2 to the
        // power 3 gives 8, then -8. The remainder is compared with zero because fmod yields -1 for
        // a negative odd exponent.
        const double v = std::pow(-base, exponent);
        return std::fmod(exponent, 2.0) != 0 ? -v : v;
    }
    if (base == 0 && exponent == 0) return 1;
    return std::pow(base, exponent);
}

void random_seed(std::int32_t seed) {
    if (seed == 0) seed = static_cast<std::int32_t>(platform::calendar_seconds() & 0x7fffffff);
    // This restarts the C library's own sequence, so other users of rand are affected too.
    std::srand(static_cast<unsigned>(seed));
    auto& r = rng();
    r.s0 = static_cast<std::uint32_t>(std::rand());
    r.s1 = static_cast<std::uint32_t>(std::rand());
    r.s2 = static_cast<std::uint32_t>(std::rand());
}

double random_uniform() {
    auto& r = rng();
    constexpr std::uint64_t M = 1u << 30;
    // Unsigned arithmetic wraps at 2^32, which serves as the modulus of this step.
    r.s2 = static_cast<std::uint32_t>(129u * r.s2 + 907633385u);
    // Each word is split at bit 30 into a low part under M and a high part from 0 to 3, so that
    // sums and carries can be handled separately.
    const std::uint64_t l0 = r.s0 % M, h0 = r.s0 / M, l1 = r.s1 % M, h1 = r.s1 / M;
    std::uint64_t low = l0 + l1, high = h0 + h1;
    if (low >= M) {
        low += l1;
        high += h1;
    }
    // Four high units make 2^32; replacing them by 99 in the low part reduces the sum modulo 2^32
    // - 99.
    if (high >= 4) {
        high -= 4;
        low += 99;
    }
    if (low >= M) {
        low -= M;
        high += 1;
    }
    // Needed again, since the carry may have raised high to 4, or an earlier sum of 8 or more
    // still holds four units.
    if (high >= 4) {
        high -= 4;
        low += 99;
    }
    const auto s1_new = static_cast<std::uint32_t>((high * M + low) & 0xffffffffu);
    // s0 must take the old s1 before s1 is overwritten.
    r.s0 = r.s1;
    r.s1 = s1_new;
    // The largest 32-bit value divided by 2^32 is still below 1, which f_irnd relies on; 0 can
    // occur.
    return static_cast<double>(s1_new ^ r.s2) / 4294967296.0;
}

BuiltinCall builtin_function(const char* name) {
    for (const auto& f : kFunctions)
        if (std::strcmp(f.name, name) == 0) return f.call;
    return nullptr;
}

}  // namespace linemode

void UxBuiltinInstall() {
    (void)UxTtySymInstall("pi", "", kSymConstant, 3.141592653589793);
    (void)UxTtySymInstall("e", "", kSymConstant, 2.718281828459045);
    (void)UxTtySymInstall("deg", "Radians*deg = Degrees", kSymConstant, 57.29577951308232);
    (void)UxTtySymInstall("goldr", "Golden ratio", kSymConstant, 1.618033988749895);
    for (const auto& f : linemode::kFunctions) {
        const std::int32_t n = UxTtySymInstall(f.name, f.description, kSymFunction, 0);
        // The call pointer is attached only when the installation gave a usable symbol number.
        if (UxTtySymbol* s = n >= 0 ? UxTtySymGet(n) : nullptr) s->function = f.call;
    }
    const std::int32_t n = UxTtySymInstall("setseed", "setseed(x) : set seed for random generator to x", kSymProcedure, 0);
    if (UxTtySymbol* s = n >= 0 ? UxTtySymGet(n) : nullptr) s->procedure = linemode::p_setseed;
    linemode::rng().sqrt_two_pi = std::sqrt(2 * linemode::kPi);
    // Seed 0 selects the clock, so a repeatable sequence needs a later setseed with a nonzero
    // value.
    linemode::random_seed(0);
}
