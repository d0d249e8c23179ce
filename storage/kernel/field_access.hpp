// storage/kernel/field_access.hpp
//
// Field access: every read (JGET) and write (JPUT) of a field value goes through one
// of the 73 typed entries RQXI1 ... RQXM73, which hand their groups to the master
// routine RQXXXX. Each entry handles one to six fields of one record; its number and
// the argument kinds of its groups come from one table (RQ_FIELD_ENTRIES below), from
// which the entries, their declarations and the master's entry table are generated.
//
// A group is the field id followed by the value arguments of its argument kind:
//   I  integer        IDFLD, IVALUE
//   IA integer array  IDFLD, IARRAY, NDIM, NVAL
//   R  real           IDFLD, RVALUE
//   RA real array     IDFLD, RARRAY, NDIM, NVAL
//   D  double         IDFLD, DVALUE
//   DA double array   IDFLD, DARRAY, NDIM, NVAL
//   C  character      IDFLD, CVALUE, NCHAR
//   CA text array     IDFLD, CARRAY, NDIM, NVAL, NCENT
// Arrays and texts are spans: their sizes travel with them and bound every copy, so
// no JPUT reads past the caller's buffer and no JGET writes past it. A text array
// carries its entry length. IDFLD = JNONE skips a group.
#pragma once
#include <cstdint>
#include <span>

namespace storage {

// Argument kinds of the groups (RqArgumentKind).
inline constexpr std::int32_t kArgI = 1, kArgIA = 2, kArgR = 4, kArgRA = 5, kArgD = 7, kArgDA = 8,
                              kArgC = 10, kArgCA = 11;

// The argument kind that a field kind is reached by (0: none; 3, 6, 9: dynamic arrays).
std::int32_t argument_kind_of(std::int32_t field_kind);

// An array of fixed-length texts: NDIM entries of entry_length characters.
struct TextArray {
    std::span<char> text;
    std::int32_t entry_length = 1;
};

// One group of an entry as the master sees it.
struct FieldArg {
    std::int32_t idfld = -2;
    std::int32_t kind = 0;
    std::int32_t* ivalue = nullptr;
    float* rvalue = nullptr;
    double* dvalue = nullptr;
    std::span<std::int32_t> iarray;
    std::span<float> rarray;
    std::span<double> darray;
    std::span<char> cvalue;
    TextArray carray;
    std::int32_t ndim = 0;
    std::int32_t* count = nullptr;  // NVAL or NCHAR
    std::int32_t* ncent = nullptr;

    static FieldArg integer(std::int32_t f, std::int32_t& v) { FieldArg a; a.idfld = f; a.kind = kArgI; a.ivalue = &v; return a; }
    static FieldArg real(std::int32_t f, float& v) { FieldArg a; a.idfld = f; a.kind = kArgR; a.rvalue = &v; return a; }
    static FieldArg dbl(std::int32_t f, double& v) { FieldArg a; a.idfld = f; a.kind = kArgD; a.dvalue = &v; return a; }
    static FieldArg integers(std::int32_t f, std::span<std::int32_t> v, std::int32_t ndim, std::int32_t& nval) {
        FieldArg a; a.idfld = f; a.kind = kArgIA; a.iarray = v; a.ndim = ndim; a.count = &nval; return a;
    }
    static FieldArg reals(std::int32_t f, std::span<float> v, std::int32_t ndim, std::int32_t& nval) {
        FieldArg a; a.idfld = f; a.kind = kArgRA; a.rarray = v; a.ndim = ndim; a.count = &nval; return a;
    }
    static FieldArg dbls(std::int32_t f, std::span<double> v, std::int32_t ndim, std::int32_t& nval) {
        FieldArg a; a.idfld = f; a.kind = kArgDA; a.darray = v; a.ndim = ndim; a.count = &nval; return a;
    }
    static FieldArg text(std::int32_t f, std::span<char> v, std::int32_t& nchar) {
        FieldArg a; a.idfld = f; a.kind = kArgC; a.cvalue = v; a.count = &nchar; return a;
    }
    static FieldArg texts(std::int32_t f, TextArray v, std::int32_t ndim, std::int32_t& nval, std::int32_t& ncent) {
        FieldArg a; a.idfld = f; a.kind = kArgCA; a.carray = v; a.ndim = ndim; a.count = &nval; a.ncent = &ncent; return a;
    }
};

// One row of the entry table (RqEntryTable).
struct RqEntryRow {
    std::int32_t number;
    std::int32_t fields;
    std::int32_t kinds[6];
    std::int32_t ordinals[6];
};
std::span<const RqEntryRow> entry_table();

}  // namespace storage

// The master routine: entry number ENTRY with its groups in argument order.
void RQXXXX(std::int32_t ENTRY, std::int32_t JXXX, std::int32_t IDTAB, std::int32_t IAREC,
            std::span<const storage::FieldArg> GROUPS);

// Parameters and arguments of one group, by argument kind.
#define RQ_P_I(n) std::int32_t IDFLD##n, std::int32_t &IVALUE##n
#define RQ_P_IA(n) std::int32_t IDFLD##n, std::span<std::int32_t> IARRAY##n, std::int32_t NDIM##n, std::int32_t &NVAL##n
#define RQ_P_R(n) std::int32_t IDFLD##n, float &RVALUE##n
#define RQ_P_RA(n) std::int32_t IDFLD##n, std::span<float> RARRAY##n, std::int32_t NDIM##n, std::int32_t &NVAL##n
#define RQ_P_D(n) std::int32_t IDFLD##n, double &DVALUE##n
#define RQ_P_DA(n) std::int32_t IDFLD##n, std::span<double> DARRAY##n, std::int32_t NDIM##n, std::int32_t &NVAL##n
#define RQ_P_C(n) std::int32_t IDFLD##n, std::span<char> CVALUE##n, std::int32_t &NCHAR##n
#define RQ_P_CA(n) std::int32_t IDFLD##n, storage::TextArray CARRAY##n, std::int32_t NDIM##n, std::int32_t &NVAL##n, std::int32_t &NCENT##n
#define RQ_A_I(n) storage::FieldArg::integer(IDFLD##n, IVALUE##n)
#define RQ_A_IA(n) storage::FieldArg::integers(IDFLD##n, IARRAY##n, NDIM##n, NVAL##n)
#define RQ_A_R(n) storage::FieldArg::real(IDFLD##n, RVALUE##n)
#define RQ_A_RA(n) storage::FieldArg::reals(IDFLD##n, RARRAY##n, NDIM##n, NVAL##n)
#define RQ_A_D(n) storage::FieldArg::dbl(IDFLD##n, DVALUE##n)
#define RQ_A_DA(n) storage::FieldArg::dbls(IDFLD##n, DARRAY##n, NDIM##n, NVAL##n)
#define RQ_A_C(n) storage::FieldArg::text(IDFLD##n, CVALUE##n, NCHAR##n)
#define RQ_A_CA(n) storage::FieldArg::texts(IDFLD##n, CARRAY##n, NDIM##n, NVAL##n, NCENT##n)
#define RQ_P(k, n) RQ_P_##k(n)
#define RQ_A(k, n) RQ_A_##k(n)
#define RQ_K(k, n) storage::kArg##k
#define RQ_MAP1(M, a) M(a, 1)
#define RQ_MAP2(M, a, b) M(a, 1), M(b, 2)
#define RQ_MAP3(M, a, b, c) M(a, 1), M(b, 2), M(c, 3)
#define RQ_MAP4(M, a, b, c, d) M(a, 1), M(b, 2), M(c, 3), M(d, 4)
#define RQ_MAP5(M, a, b, c, d, e) M(a, 1), M(b, 2), M(c, 3), M(d, 4), M(e, 5)
#define RQ_MAP6(M, a, b, c, d, e, f) M(a, 1), M(b, 2), M(c, 3), M(d, 4), M(e, 5), M(f, 6)

// The six entries of one argument kind, numbered base+1 .. base+6.
#define RQ_SINGLE(X, P, base, K)                                                               \
    X(P##1, base + 1, 1, K) X(P##2, base + 2, 2, K, K) X(P##3, base + 3, 3, K, K, K)          \
    X(P##4, base + 4, 4, K, K, K, K) X(P##5, base + 5, 5, K, K, K, K, K)                       \
    X(P##6, base + 6, 6, K, K, K, K, K, K)

// The entry table: name, number, number of fields, argument kinds in argument order.
#define RQ_FIELD_ENTRIES(X)                                                                    \
    RQ_SINGLE(X, RQXI, 0, I) RQ_SINGLE(X, RQXIA, 6, IA) RQ_SINGLE(X, RQXR, 12, R)              \
    RQ_SINGLE(X, RQXRA, 18, RA) RQ_SINGLE(X, RQXC, 24, C) RQ_SINGLE(X, RQXCA, 30, CA)          \
    RQ_SINGLE(X, RQXD, 36, D) RQ_SINGLE(X, RQXDA, 42, DA)                                      \
    X(RQXM49, 49, 4, I, I, I, IA) X(RQXM50, 50, 6, I, I, I, R, R, R)                           \
    X(RQXM51, 51, 4, I, I, I, RA) X(RQXM52, 52, 5, I, I, I, C, C)                              \
    X(RQXM53, 53, 4, IA, R, R, R) X(RQXM54, 54, 2, IA, RA) X(RQXM55, 55, 3, IA, C, C)          \
    X(RQXM56, 56, 4, R, R, R, RA) X(RQXM57, 57, 5, R, R, R, C, C) X(RQXM58, 58, 3, RA, C, C)   \
    X(RQXM59, 59, 4, I, I, IA, R) X(RQXM60, 60, 4, I, I, IA, RA) X(RQXM61, 61, 4, I, I, IA, C) \
    X(RQXM62, 62, 4, I, I, R, RA) X(RQXM63, 63, 4, I, I, R, C) X(RQXM64, 64, 4, I, I, RA, C)   \
    X(RQXM65, 65, 3, IA, R, RA) X(RQXM66, 66, 3, IA, R, C) X(RQXM67, 67, 3, IA, RA, C)         \
    X(RQXM68, 68, 3, R, RA, C) X(RQXM69, 69, 4, I, IA, R, RA) X(RQXM70, 70, 4, I, IA, R, C)    \
    X(RQXM71, 71, 4, I, IA, RA, C) X(RQXM72, 72, 4, I, R, RA, C) X(RQXM73, 73, 4, IA, R, RA, C)

#define RQ_DECLARE_ENTRY(name, num, cnt, ...) \
    void name(std::int32_t JXXX, std::int32_t IDTAB, std::int32_t IAREC, RQ_MAP##cnt(RQ_P, __VA_ARGS__));
RQ_FIELD_ENTRIES(RQ_DECLARE_ENTRY)
#undef RQ_DECLARE_ENTRY
