// fatigue/geometry/triangle_coordinates.hpp
//
// Area and thickness coordinates of a flat 3-node triangular shell (FTRS25) taken
// as a volume of thickness THK: the point P = RL1 P1 + RL2 P2 + RL3 P3 + ZE h,
// RL1 + RL2 + RL3 = 1, with h = (THK / 2) times the unit normal of the plane of the
// nodes (the local Z axis of DIRC30), so ZE is -1 on the bottom face and +1 on the
// top face. The mapping is linear; both directions are one 4 x 4 solve or product.
//
// Other parts of the program call XHZ03 TVLCIT.
#pragma once
#include <cstdint>
#include <span>

// MODE bit 0 clear: global to natural, (RL1, RL2, RL3, ZE) of the point (XGP, YGP,
// ZGP). MODE bit 0 set: natural to global, (XGP, YGP, ZGP) of the given coordinates
// (their sum is not checked). IERR 0 success; -1 negative volume (THK times the
// triangle's area); -2 a volume of magnitude at most 1e-10 THK |P2 - P1| |P3 - P1|,
// which includes THK 0; -3 when DIRC30 cannot form the axes (it reports; XHZ03
// returns at once). On -1 and -2 the error lines go to unit IW (global to natural
// only when IPSW is 0 or more) and the outputs are unchanged.
void XHZ03(double& rl1, double& rl2, double& rl3, double& ze, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double thk, double& xgp,
           double& ygp, double& zgp, std::int32_t iel, std::int32_t mode, std::int32_t iw,
           std::int32_t ipsw, std::int32_t& ierr);
