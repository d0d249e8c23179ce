// fatigue/lookup/superelement_transformation.hpp
//
// The transformation between the current superelement and the top-level one, read
// from the RSUPTRAN record of the current input interface file, and two small
// numerical helpers of the hot-spot and weld-normal-line commands.
//
// A transformation is a 4 x 4 homogeneous matrix stored by columns (element (i, j)
// at index (i - 1) + 4 (j - 1)); a point (x, y, z) is used as (x, y, z, 1). T takes a
// point given in the top-level superelement's system into the current superelement's
// system; its inverse reports a current-system point in the top-level system.
//
// read_superelement_transformation is the one reader of RSUPTRAN: TVCTRN uses it in
// double precision, the stress extraction in single precision.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace fatigue {

// What the interface file says about the transformation.
struct SuperelementTransformation {
    bool present = false;            // an RSUPTRAN record was read
    std::array<float, 16> values{};  // its 16 values by columns (the identity when absent)
};

// Reads the first RSUPTRAN record of the current input file. Without one (the data
// group has no pointer table, 7309; the name is unknown, 7331; or it has no records)
// the transformation is the identity and the status 0. Otherwise the status of the
// count or of the read; transformation is then left as it was.
std::int32_t read_superelement_transformation(SuperelementTransformation& transformation);

}  // namespace fatigue

// T and its inverse (16 doubles each, by columns) from the interface file. Values
// of magnitude below 1.0e-10 are stored as exactly 0. STATUS 0 (also without a
// transformation record: both are the identity); the reader's status, outputs
// unchanged; or the inversion's status after its message, T written and the inverse
// unchanged.
void TVCTRN(std::span<double, 16> T, std::span<double, 16> TINV, std::int32_t& STATUS);

// Y := A X for the N x N matrix A (by columns), accumulated in double precision;
// N below 1 leaves Y untouched.
void TVMTVC(std::int32_t N, std::span<const double> A, std::span<const double> X, std::span<double> Y);

// The foot PP of the perpendicular from P on the line through A and B (N components
// each), its distance DP from P and its relative position RD along the line (0 at A,
// 1 at B, not limited to [0, 1]; 0 when A = B). N below 1: RD and DP 0, PP untouched.
void TVLSQF(std::span<const double> P, std::span<const double> A, std::span<const double> B, std::int32_t N,
            std::span<double> PP, double& DP, double& RD);
