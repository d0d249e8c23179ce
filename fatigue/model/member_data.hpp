// fatigue/model/member_data.hpp
//
// What a fatigue check needs to know about the member (one finite element, or a
// hot spot's element) it checks, gathered member by member by the drivers in this
// order: TVMemberInfo (type, number of result points, the element of each point),
// TVTMRM "MAT" (the material of every result point), TVResolveSNCurve (the S-N
// curve of every result point with its parameters and thickness-correction data)
// and, for shells, TVELTH2 (the thickness at each check point). The results land in
// CurrentMemberData and in arrays the caller owns. Every routine restores the
// database directory that was current on entry; field handles are resolved once per
// open database and directory.
//
// The thickness-curve flag of each result point (true for a library curve with
// thickness correction) is kept with the run state, RunStateCommon::THKCRV, so
// that it is saved and restored with a run.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace fatigue {

// Capacities of the member data.
inline constexpr std::int32_t kMaxResultPoints = 300;   // result points of one member
inline constexpr std::int32_t kMaxMaterialValues = 20;  // values of a material vector
inline constexpr std::int32_t kMaxCurvePoints = 10;     // points of the callers' S-N arrays
inline constexpr std::int32_t kCurveParameters = 10;    // values of an S-N parameter vector
inline constexpr std::int32_t kCurveNameLength = 16;    // characters of an S-N curve name
inline constexpr std::int32_t kThicknessValues = 10;    // check-point thicknesses of TVELTH2

// The member being checked.
struct CurrentMemberData {
    std::int32_t NSP = 0;   // result points of the current member (MEM.NSP)
    std::int32_t IPOS = 0;  // the result point being processed, from 1
    std::array<std::int32_t, kMaxResultPoints> element{};  // element number of each result point
    std::array<float, kMaxResultPoints> position{};        // relative position (0 to 1) along the member
    // The material vector (MAT.PRO) of each result point, column by point; value 1
    // is Young's modulus in N/m^2.
    std::array<float, kMaxMaterialValues * kMaxResultPoints> material{};
};

// The one instance of the program.
CurrentMemberData& current_member_data();
// Sets it and the kept field handles back to their start (tests).
void reset_member_data();

}  // namespace fatigue

// Reads MEM.CON (up to 10), MEM.TYP into TYP and MEM.NSP into NSP of member (a
// record address of MEM) and sets elementPerPoint(1..NSP) to the first MEM.CON
// value; with NSP below 1 nothing is filled.
void TVMemberInfo(std::int32_t member, std::int32_t& NSP, std::int32_t& TYP, std::span<std::int32_t> elementPerPoint);

// option "MAT": properties(1..count, k) := MAT.PRO of the material of result point k
// (k = 1..npoints), the point's segment taken from its position along the member
// (positions, npoints values); a point in no segment takes segment 1. On entry count
// is the leading dimension of properties (20), on return the number of values of
// the last material read. elementName (8 or 15 characters) serves the messages.
// status 0; kMemberDataMissing after "Material reference number ... is not
// found!!"; kMemberDataCapacity (reported) when a material has more values than the
// leading dimension or npoints is beyond the capacity. Another option is a
// programming error and stops the program.
void TVTMRM(std::string_view option, std::int32_t member, std::string_view elementName, std::int32_t npoints,
            std::span<const float> positions, std::int32_t& count, std::span<float> properties,
            std::int32_t& status);

// The S-N curve of each result point k = 1..npoints of member: one curve name for
// all points (the first POS.SNC name of the member's position record when the
// schema has MEM.FCK, else the first MEM.SNC name, else the setting "DEFAULT SN
// CURVE"), looked up in SNC of directory 1. names: npoints texts of nameLength
// characters; parameters(1..10, k): SNC.PAR (leading dimension paramCount on entry,
// on return the number of values of the last curve read); a library curve is
// scaled to the point's Young's modulus, properties(1, k) (leading dimension 20);
// thickness(1..3, k): SNC.THI. The thickness-curve flag of every point is set anew.
// A point whose curve is missing gets zero parameters and thickness data and a
// cleared flag. status 0; kMemberDataMissing after "Cannot find SN curve ..." (the
// run must not go on with a curve it never found); kMemberDataCapacity (reported)
// when npoints is beyond the capacity; or the status of a failing directory switch.
void TVResolveSNCurve(std::int32_t member, std::int32_t npoints, std::span<const float> properties,
                      std::int32_t& paramCount, std::span<char> names, std::int32_t nameLength,
                      std::span<float> parameters, std::span<float> thickness, std::int32_t& status);

// The shell thickness at the check points of the element with external number
// `element`: thickness (10 values, in the point numbering of TVCheckPointLayout;
// callers clear it first) and the mean of the nodal thicknesses. status 0, or the
// failure status of TVELCH (reported); missing nodal thicknesses are reported and
// leave the outputs incomplete with status 0.
void TVELTH2(std::int32_t element, std::span<float> thickness, float& meanThickness, std::int32_t& status);

namespace fatigue {
// Status of TVTMRM and TVResolveSNCurve for a missing material or curve and for a
// capacity that a member exceeds.
inline constexpr std::int32_t kMemberDataMissing = 1;
inline constexpr std::int32_t kMemberDataCapacity = 2;
}  // namespace fatigue
