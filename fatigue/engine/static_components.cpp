// fatigue/engine/static_components.cpp
//
// TVSTCM and TVSMAX.
#include "fatigue/engine/static_components.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "femdb/record_reading.hpp"
#include "femdb/result_status.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/stress/principal_stresses.hpp"
#include "numerics/machine_constants.hpp"

namespace engine {

float static_component_value(std::int32_t code, std::span<const float> t, const double p[3]) {
    switch (code) {
        case 1: return static_cast<float>(p[0]);
        case 9: return static_cast<float>(p[1]);
        case 10: return static_cast<float>(p[2]);
        // Von Mises stress, formed in double precision. A single sx = 100 gives sqrt(0.5 * 20000)
        // = 100, and a pure shear of 10 gives sqrt(300) = 17.3.
        case 2: {
            const double sx = t[0], sy = t[1], sz = t[2], txy = t[3], txz = t[4], tyz = t[5];
            return static_cast<float>(std::sqrt(0.5 * ((sx - sy) * (sx - sy) + (sy - sz) * (sy - sz) + (sz - sx) * (sz - sx) +
                                                       6.0 * (txy * txy + txz * txz + tyz * tyz))));
        }
        default:
            // Codes 3 to 8 are the tensor's own six entries in order, code 3 being t[0] and code 8
            // t[5].
            if (code >= 3 && code <= 8) return t[static_cast<std::size_t>(code - 3)];
            return 0.0f;
    }
}

// The steps are 10 degrees in radians, so some phase lies within 5 degrees of the peak and the
// result is at most about 0.4 percent below sqrt(re^2 + im^2). For re = 3 and im = 4 the scan
// finds 4.993 at 130 degrees, where the true peak is 5.
float phase_scan_amplitude(float re, float im) {
    float best = 0.0f;
    for (std::int32_t m = 0; m < 36; ++m) {
        const float phi = static_cast<float>(m) * 0.17453294f;
        best = std::max(best, std::fabs(re * std::cos(phi) - im * std::sin(phi)));
    }
    return best;
}

}  // namespace engine

void TVSTCM(const fatigue::RunStateCommon& s, std::span<const float> tensors, std::span<float> out, std::int32_t&) {
    // An empty range, so nothing is written unless a branch below selects components. ELMSAV goes
    // before SAVRES and takes only the first entry named like LTSCMP; without a match the range
    // stays empty.
    std::int32_t a1 = 1, a2 = 0;
    const std::int32_t count = s.NCOMP;
    if (!s.LTSON) {
    } else if (s.ELMSAV) {
        for (std::int32_t a = 1; a <= count; ++a)
            if (s.LTCNAM.view(static_cast<std::size_t>(a - 1)) == s.LTSCMP.view()) {
                a1 = a2 = a;
                break;
            }
    } else if (s.SAVRES) {
        a2 = count;
    }
    // A negative NPOS is raised to 0 before the conversion, which would otherwise turn it into a
    // huge count.
    const std::size_t npos = static_cast<std::size_t>(std::max(s.NPOS, 0));
    for (std::size_t p = 0; p < npos; ++p) {
        const std::span<const float> t = tensors.subspan(6 * p, 6);
        const std::array<double, 6> d{t[0], t[1], t[2], t[3], t[4], t[5]};
        std::array<double, 3> principal{};
        std::array<double, 9> dirs{};
        TVPRIN(d, principal, dirs);
        // Positions run fastest in out: with four positions, the second position of component 3 is
        // element 1 + 4 * 2 = 9. Columns outside the range keep their contents.
        for (std::int32_t a = a1; a <= a2; ++a)
            out[p + npos * static_cast<std::size_t>(a - 1)] =
                engine::static_component_value(s.KeptComponents[static_cast<std::size_t>(a - 1)], t, principal.data());
    }
}

void TVSMAX(std::int32_t MODE, std::int32_t& FLAG, std::int32_t& STATUS, const engine::PhaseMaximumInputs& in,
            fatigue::RunStateCommon& state, engine::ResultCaseCache& cases, engine::MessageList& messages) {
    if (MODE != 1 && MODE != 2) return;
    const float eps = R1MACH(4);
    const std::int32_t e = in.element == 0 ? 1 : in.element;
    // Mode 1 starts the maximum afresh, and mode 2 reads what it left, so mode 1 must have run for
    // the same member first.
    if (MODE == 1) state.PHMAXS = 0.0f;
    const float limit = state.PHMFRC * state.PHMAXS;
    std::vector<femdb::Word32> buf(210);
    for (std::int32_t k = 1; k <= in.nwdir; ++k) {
        // Directions with a probability below machine precision are passed over in both modes, so
        // the maximum and the test cover the same cases.
        if (in.dir_prob[static_cast<std::size_t>(k - 1)] < eps) continue;
        for (std::int32_t i = 1; i <= in.nfreq; ++i) {
            const engine::ResultCase& rc =
                cases.get(in.dir_response_ref[static_cast<std::size_t>((i - 1) + in.nfreq * (k - 1))]);
            STATUS = rc.status;
            const std::array<std::int32_t, 2> keys{rc.number, e};
            std::int32_t nw = 0, ierr = 0;
            // The record's own length decides the buffer.
            GRES73("RVSTRESS", nw, keys, 2, buf, static_cast<std::int32_t>(buf.size()), ierr);
            // The first read reports the full length in nw; a longer record is read again into the
            // grown buffer, which then serves the following cases too.
            if (ierr == 0 && nw > static_cast<std::int32_t>(buf.size())) {
                buf.resize(static_cast<std::size_t>(nw));
                GRES73("RVSTRESS", nw, keys, 2, buf, nw, ierr);
            }
            // A failed read ends the scan with FLAG untouched, and in mode 1 PHMAXS holds the
            // maximum of the cases read so far.
            if (ierr != 0) {
                std::string text(72, ' ');
                EMSG73(ierr, text);
                messages.put("Error in TVSMAX");
                messages.put(text);
                messages.use(2);
                return;
            }
            const std::int32_t NW = femdb::round_half_away32(femdb::real_of(buf[0]));
            const std::int32_t c = rc.complex;
            if (c != 0 && c != 1) continue;
            // Five leading words come before the stresses, and a complex case stores two words per
            // value: NW = 17 holds 12 real values or 6 pairs.
            const std::int32_t B = (NW - 5) / (c + 1);
            for (std::int32_t b = 1; b <= B; ++b) {
                float amp;
                if (c == 0) {
                    amp = std::fabs(femdb::real_of(buf[static_cast<std::size_t>(5 + b - 1)]));
                } else {
                    const float re = femdb::real_of(buf[static_cast<std::size_t>(5 + 2 * (b - 1))]);
                    const float im = femdb::real_of(buf[static_cast<std::size_t>(6 + 2 * (b - 1))]);
                    amp = engine::phase_scan_amplitude(re, im);
                }
                if (MODE == 1) {
                    state.PHMAXS = std::max(state.PHMAXS, amp);
                } else if (amp > limit) {
                    FLAG = 0;
                    return;
                }
            }
        }
    }
    // Reached in mode 2 only when nothing exceeded the limit, which includes a member without
    // directions or frequencies.
    if (MODE == 2) FLAG = -1;
}
