// fatigue/stress/check_point_stresses.hpp
//
// The stresses at an element's fatigue check points. TVGLB turns one stress record
// of the results interface file into the stress vectors of the element's check
// points for the run's kind (components in their fixed slots, the treatment of the
// kind, the K-factors, the superelement system for hot spots); TVCPST takes those
// to the check points themselves (passing stress points through, extrapolating to
// corners, surfaces and centres, interpolating to a hot spot's read-out point);
// TVHEXS and TVHTFX extrapolate linearly from the read-out points at t/2 and 3t/2
// to the hot spot. The run engine calls them per element, result case and wave
// direction.
//
// A StressVector is a single-precision array: word 1 its length NWords, words 2 to 5
// the header of the stress record (word 3 the internal element number, word 4 the
// stress-point alternative, word 5 the element type), then per stress point p six
// components SXX, SYY, SZZ, SXY, SZX, SYZ of N values each (N = 1 real, 2 real and
// imaginary): component c, part v of point p at word 5 + (p - 1) 6N + (c - 1) N + v.
// In an input record the values of point p lie in the p-th block of NCompIn N words
// from word 6, in the order of the component codes given.
//
// Check-point kinds (15 characters, blank-padded): "STRS-PNT", "CORN-PNT",
// "SURF-PNT", "MID-PLAN", "MEMBRANE", "HOTSPOTS" and the centre kinds "CENT-STRS",
// "CENT-SURF", "CENT-MIDP", "CENT-MEMB".
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Statuses of TVGLB (beside a failing read's own status).
inline constexpr std::int32_t kGlbBadComponentCode = -11;  // a component code outside 1 to 6
inline constexpr std::int32_t kGlbTooManyLevels = -12;     // more than 3 positions in a direction
inline constexpr std::int32_t kGlbTooManyPoints = -13;     // more than 27 stress points
inline constexpr std::int32_t kGlbBadVector = -14;         // vector lengths or the definition do not fit
inline constexpr std::int32_t kGlbNoSetup = -15;           // no set-up of the record's element
inline constexpr std::int32_t kGlbHotspotFields = -16;     // the hot-spot fields could not be read
inline constexpr std::int32_t kGlbNoStressPoints = -17;    // the definition holds no stress point

// Check-point stress vectors of one element and result case (see the file comment).
// StressRec is the record as read (words 2 to 4 are copied; its word 5, the component
// description on the file, is replaced by the element type of the stress-point
// definition in the outputs).
// The set-up (reading the element's stress-point definition) runs when Counter1 =
// Counter2 = 1, and again whenever the record's element or alternative differs from
// the element set up. KFactors: axial, bending and shear; a shell whose three
// factors differ is scaled by surface pairs (top Ka m + Kb d, bottom Ka m - Kb d,
// shear Ks), every other element uniformly by Ka. OutGlobal: after the K-factors, in
// the superelement system for "HOTSPOTS"; OutElement: after the K-factors, in the
// stress system of the file; OutUnscaled: the long-term stresses, before the
// K-factors, or after them when the run applies the K-factors to its long-term
// stresses (ApplyScf), in the superelement system when the run's long-term stresses
// ask for it. PointAxes: 9 values per stress
// point (by stress-point number), row n axis n. Status 0, or a refusal (no output is
// built) or failed read, reported by message.
void TVGLB(bool ApplyFactors, std::int32_t& ElemType, std::int32_t Counter1, std::int32_t Counter2,
           std::int32_t NCompIn, std::int32_t ComplexFlag, std::span<const std::int32_t> CompCodes,
           std::int32_t BufSize, std::int32_t NWords, std::string_view Kind, std::int32_t HotPointSel,
           std::int32_t HotRec, std::span<const float, 3> KFactors, std::span<const float> StressRec,
           std::span<float> OutGlobal, std::span<float> OutElement, std::span<float> OutUnscaled,
           std::span<float> PointAxes, std::int32_t& Status);

// The stresses at the check points of kind: values without the header, NV (6 N) per
// point. face: the element face or surface, passed on to the extrapolation (in and
// out). hotOut: the interpolated read-out point of a hot spot (NV values). HotPointSel
// 1 the hot spot, 2 the point at t/2, 3 at 3t/2.
void TVCPST(std::int32_t ElemNo, std::int32_t Counter1, std::int32_t Counter2, std::int32_t NV,
            std::int32_t ComplexFlag, std::string_view Kind, std::int32_t HotRec, std::int32_t& face,
            std::int32_t HotPointSel, std::int32_t NWords, std::span<const float> input, std::span<float> output,
            std::span<float> hotOut, std::int32_t& Status);

// The hot-spot value of each of NValues values from those at I (t/2) and J (3t/2):
// sigma_J + (sigma_I - sigma_J) dHJ / dIJ in double precision, from the hot spot's
// coordinates (HOT.COH, HOT.COI, HOT.COJ); the value at I when I and J or H and I
// coincide (1e-5), the value at J when H and J do.
void TVHEXS(std::int32_t HotRec, std::int32_t NValues, std::span<const float> StressI, std::span<const float> StressJ,
            std::span<float> StressH);
// The same on six complex components (12 reals); Status 0.
void TVHTFX(std::int32_t HotRec, std::span<const float, 12> TransferI, std::span<const float, 12> TransferJ,
            std::span<float, 12> TransferH, std::int32_t& Status);

namespace fatigue {
// Whether TVCPST passes the stresses of kind on unchanged for an element of the type
// (the values after the header copied to the start of its output, nothing else
// written).
bool check_points_copy_stresses(std::string_view Kind, std::int32_t type);
// The distances of TVHEXS and TVHTFX between the hot spot H of a HOT record and its
// read-out points I and J (0 where the coordinates cannot be read), so that the
// extrapolation can be done apart from the model database.
void hotspot_extrapolation_distances(std::int32_t HotRec, double& dHI, double& dHJ, double& dIJ);
// The extrapolation rule of TVHEXS on given distances.
void extrapolate_to_hotspot(double dHI, double dHJ, double dIJ, std::int32_t n, std::span<const float> atI,
                            std::span<const float> atJ, std::span<float> atH);
// Forgets the set-up of TVGLB and the resolved fields (tests, a new file).
void reset_check_point_stresses();
}  // namespace fatigue
