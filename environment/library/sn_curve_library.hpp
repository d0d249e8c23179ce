// environment/library/sn_curve_library.hpp
//
// The built-in library of 201 S-N curves that every new model database receives in
// the S-N curve table SNC, and its four installers. Each installer holds its curves
// as constant data in its own form (sn_curve_data.cpp):
//   QVSNLA   6 curves, form A  "LIBRARY-ZRVOLD_NONE"
//   QVSNLB 139 curves, form B  eleven groups (ZRV, NS, API, NORSOK, HSE, DOE, ABS, ISO)
//   QVSNLC   3 curves, form A  "LIBRARY-ZRVCN48.1-2010_NONE"
//   QVSNLD  53 curves, form C  "LIBRARY-ZRVRPK518-2010_NONE" / "_THCK"
// and they are called in this order, so the library lies in SNC in that order. The
// records are built from the rows by sn_library_records (stresses in N/m^2, base-10
// logarithms, log a (N/m^2) = log a (MPa) + 6 m).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace environment {

// Form A: log a in MPa units and a tail code (1: second segment aligned with the first).
struct SnFormARow {
    std::string_view name, text, type;
    float m1, logn1, loga1_mpa, m2, loga2_mpa;
    std::int32_t tail;
};
// Form B: the points (S1, log N1), (S2, log N2) in N/m^2, the slopes, the thickness
// triple and the standard deviation of log K0.
struct SnFormBRow {
    std::string_view name, text, type;
    float m1, s1, logn1, m2, s2, logn2, m3;
    std::array<float, 3> thi;
    float slk;
};
// Form C: log a in MPa units with the tail options derived from the slopes.
struct SnFormCRow {
    std::string_view name, text, type;
    float m1, logn1, loga1_mpa, m2, logn2, loga2_mpa, m3;
    std::array<float, 3> thi;
};

std::span<const SnFormARow> sn_library_form_a_old();   // QVSNLA
std::span<const SnFormBRow> sn_library_form_b();       // QVSNLB
std::span<const SnFormARow> sn_library_form_a_cn48();  // QVSNLC
std::span<const SnFormCRow> sn_library_form_c();       // QVSNLD

// One SNC record as the installers write it.
struct SnCurveRecord {
    std::string name;                  // SNC.NAM, 16 characters
    std::string text;                  // SNC.TXT, 72
    std::string type;                  // SNC.TYP, 72
    std::array<std::string, 2> opt;    // SNC.OPT, 20 each
    std::array<float, 10> par{};       // SNC.PAR
    std::array<float, 3> thi{};        // SNC.THI
    float slk = 0.0f;                  // SNC.SLK
};

// The option texts, blank-padded to 20 characters when stored.
inline constexpr std::string_view kOptAlignedFirst = "Aligned with first";
inline constexpr std::string_view kOptArbitrary = "Arbitrary tail";
inline constexpr std::string_view kOptHorizontal = "Horisontal tail";
inline constexpr std::string_view kOptAlignedSecond = "Aligned with second";

SnCurveRecord sn_record_form_a(const SnFormARow& row);
SnCurveRecord sn_record_form_b(const SnFormBRow& row);
SnCurveRecord sn_record_form_c(const SnFormCRow& row);

// The records of one installer: 1 QVSNLA, 2 QVSNLB, 3 QVSNLC, 4 QVSNLD; 0 all 201 in
// the order of installation.
std::vector<SnCurveRecord> sn_library_records(std::int32_t installer);

}  // namespace environment

// Installers of the library into SNC of the current directory; STATUS 0, or -1 when
// the installer stopped at a curve (reported).
void QVSNLA(std::int32_t& STATUS);
void QVSNLB(std::int32_t& STATUS);
void QVSNLC(std::int32_t& STATUS);
void QVSNLD(std::int32_t& STATUS);

namespace environment {
void reset_sn_library_handles();
}  // namespace environment
