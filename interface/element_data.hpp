// interface/element_data.hpp
//
// Readers of element data, stress points and result definitions of the current
// result file: BXFGF1 (a property number of an element from GELREF1, one value or
// one per node), BXFDPT (the stress-point grid and coordinates of RDPOINTS),
// BXFSPC (the corner extrapolation of the four-point tetrahedron rule), BXFRDC
// (the codes of a result-definition record) and BXFGIF (the first record of a data
// group whose leading words equal given integers). Stored words are rounded to the
// nearest integer, halves away from zero.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "femdb/record_words.hpp"

// Statuses of BXFGF1.
inline constexpr std::int32_t kGf1Cut = 1;             // per-node list cut to the maximum count
inline constexpr std::int32_t kGf1NoGelref = -1;       // GELREF1 record not read
inline constexpr std::int32_t kGf1BadOption = -2;      // illegal option
inline constexpr std::int32_t kGf1NoElement = -3;      // element 0 before any read
inline constexpr std::int32_t kGf1NoGelmnt = -4;       // GELMNT1 record not read
inline constexpr std::int32_t kGf1UnknownType = -5;    // node count of the element type unknown
inline constexpr std::int32_t kGf1BadMaximum = -6;     // illegal maximum count

// Statuses of BXFDPT and BXFRDC for counts of the file that do not fit the record
// or the caller's arrays (a data error of the file, reported with a message).
inline constexpr std::int32_t kDptBadCounts = -2;
inline constexpr std::int32_t kRdcBadCount = -2;

// One property number (OPTION) of element IELNO (0: the element read last).
void BXFGF1(std::string_view OPTION, std::int32_t IELNO, std::int32_t MXVAL, std::int32_t& NVAL,
            std::span<std::int32_t> IVAL, std::int32_t& IERR);
// Stress-point definition of element IELNO, alternative ISPALT. N1, N2 give the
// table's first two dimensions on entry and the counts found on return; N3 the
// third count. IPTAB(i, j, k) sits at (i-1) + (j-1) N1 + (k-1) N1 N2 with the
// dimensions given on entry. IOUT receives words 4, 5, 6 and 9.
void BXFDPT(std::int32_t IELNO, std::int32_t ISPALT, std::span<std::int32_t, 4> IOUT, std::int32_t& N1,
            std::int32_t& N2, std::int32_t& N3, std::span<std::int32_t> IPTAB, std::span<float> COORD,
            std::int32_t& IERR);
// The 4 x 4 corner extrapolation matrix of the four-point tetrahedron rule (column-major).
void BXFSPC(std::int32_t I1, std::int32_t I2, std::int32_t I3, std::int32_t I4, std::span<float, 16> E);
// Codes of result definition IDGR with reference IREF (0 or less: the first record,
// whose reference is returned).
void BXFRDC(std::string_view IDGR, std::int32_t& IREF, std::int32_t IDUMMY, std::span<std::int32_t> ICODE,
            std::int32_t& NCODE, std::int32_t& IERR);
// First record of IDGR whose words 2..NKEY+1 equal IKEY.
void BXFGIF(std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IKEY, std::int32_t NKEY,
            std::span<femdb::Word32> REC, std::int32_t NREC, std::int32_t& IRECNO, std::int32_t& IERR);

namespace interface {
// Forgets the element remembered by BXFGF1 (for tests and a new file).
void reset_element_data();
}  // namespace interface
