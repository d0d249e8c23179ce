// hydro/transfer_driver.cpp
//
// RWTRAN.
#include "hydro/transfer_driver.hpp"

#include <algorithm>
#include <array>
#include <chrono>

#include "femdb/record_deletion.hpp"
#include "femdb/record_reading.hpp"
#include "hydro/drift.hpp"
#include "hydro/field_points.hpp"
#include "hydro/first_order.hpp"
#include "hydro/matrices.hpp"
#include "hydro/panel_pressures.hpp"
#include "hydro/worker_support.hpp"
#include "services/utility/text_trim.hpp"

namespace hydro {
// One set of figures for the whole process. The timers only add to it and nothing here clears it,
// so the seconds of successive transfers add up.
TransferFigures& transfer_figures() {
    static TransferFigures figures;
    return figures;
}
}  // namespace hydro

namespace {

// Adds the time from its start to its end to the step's figure.
class StepTimer {
public:
    explicit StepTimer(hydro::TransferStep step) : step_(step), start_(std::chrono::steady_clock::now()) {}
    // Adding in the destructor counts a step that leaves RWTRAN by an early return too. Each step
    // declares its timer before its files, so the files are destroyed first and that time is
    // included.
    ~StepTimer() {
        hydro::transfer_figures().seconds[static_cast<std::size_t>(step_)] +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    // A copy would add the same interval a second time when it is destroyed.
    StepTimer(const StepTimer&) = delete;
    StepTimer& operator=(const StepTimer&) = delete;

private:
    hydro::TransferStep step_;
    std::chrono::steady_clock::time_point start_;
};

// One WAMIT file of a step, open until the step ends.
class StepFile : public hydro::InputFile {
public:
    StepFile(std::int32_t unit, const hydro::TransferFiles& in, std::string_view extension)
        : InputFile(unit, in.prefix, in.name, extension) {}
};

}  // namespace

// STATUS ends as 0 or -10. A negative status from the forces, the matrices or RW1CMT gives -10
// without being counted in failed_steps; from the motions on, only damage gives -10. The panels
// and field_points of COUNTS are not cleared, so the caller's values go into the steps.
void RWTRAN(const hydro::TransferFiles& IN, hydro::TransferCounts& COUNTS, std::int32_t& STATUS) {
    // Must come before the first reader, since the values are made dimensional with these factors;
    // the wave amplitude is 1.
    RWDIMI(IN.density, IN.length, 1.0f, IN.gravity, IN.scale, IN.wamit_length);
    STATUS = 0;
    COUNTS.failed_steps = 0;
    COUNTS.bodies = 0;
    const std::int32_t first = IN.units[0], second = IN.units[1], third = IN.units[2];
    const hydro::Matching& match = IN.match;
    // Keeps the largest number met: a one-body motion file followed by a two-body ".9" gives 2,
    // and a smaller later number changes nothing.
    auto bodies = [&](std::int32_t n) { COUNTS.bodies = std::max(COUNTS.bodies, n); };
    // A later step that failed is counted; one that met damage ends the transfer.
    auto later = [&](std::int32_t status) {
        // Any status other than 0 counts here, while the force and matrix steps test only for a
        // negative one. A false result tells the caller to return.
        if (status != 0) ++COUNTS.failed_steps;
        return !hydro::wamit_damage().found;
    };
    // The damage record is shared with the readers. Left over from an earlier transfer, it would
    // end this one at its first later step.
    hydro::wamit_damage() = {};
    // The end of a transfer whose files are damaged: the caller keeps none of it.
    auto damaged = [&] { STATUS = -10; };
    std::int32_t status = 0, n = 0;

    // A blank choice trims to nothing and matches neither extension, so the forces are skipped
    // even when a ".3" file is there.
    const std::string_view choice = services::trim_trailing(IN.excitation);
    if (choice == ".3" || choice == ".2") {
        const StepTimer timer(hydro::TransferStep::kForces);
        StepFile file(first, IN, choice);
        if (file.open()) {
            RW1FRC(first, "W1EXFORC", match, n, status);
            bodies(n);
            if (status < 0) {
                STATUS = -10;
                return;
            }
        }
    }
    {
        const StepTimer timer(hydro::TransferStep::kMatrices);
        StepFile file(first, IN, ".1");
        if (file.open()) {
            RW1MAT(first, "W1MATRIX", match, n, status);
            bodies(n);
            if (status < 0) {
                STATUS = -10;
                return;
            }
        }
    }
    // Runs whether or not a ".1" file was opened. It takes the same unit, so it has to follow the
    // block that holds that file.
    RW1CMT(IN.prefix, IN.name, first, status);
    if (status < 0) {
        STATUS = -10;
        return;
    }
    {
        const StepTimer timer(hydro::TransferStep::kMotions);
        StepFile file(first, IN, ".4");
        if (file.open()) {
            RW1MOT(first, "W1MOTION", match, n, status);
            bodies(n);
            if (!later(status)) return damaged();
        }
    }
    {
        const StepTimer timer(hydro::TransferStep::kPanels);
        StepFile file(first, IN, ".5p");
        if (file.open()) {
            RW1PAP(first, "W1PANPRE", match, COUNTS.panels, status);
            if (!later(status)) return damaged();
            // RW1PAP_TNK is given the same unit, so the panel file must let go of it first.
            file.close();
            RW1PAP_TNK(first, IN.prefix, IN.name, "W1PANPRE", match, COUNTS.panels, status);
            later(status);
        }
    }
    // Kept because the pressure step replaces COUNTS.field_points. If the caller passes 0 and the
    // pressures make it 3, the velocities still start from 0.
    const std::int32_t incoming_points = COUNTS.field_points;
    {
        const StepTimer timer(hydro::TransferStep::kPoints);
        StepFile points(second, IN, ".fpt");
        if (points.open()) {
            RWFKPT(second, 0, status);
            if (!later(status)) return damaged();
        }
    }
    {
        const StepTimer timer(hydro::TransferStep::kPressures);
        StepFile file(first, IN, ".6");
        if (file.open()) {
            std::int32_t records = 0, nref = 0;
            std::array<std::int32_t, 3> highest{};
            GNRC73("WFLUIDKN", records, highest, nref, status);
            // Records already in the group are deleted before the new ones are written, but only
            // once a ".6" file has opened; a set without one leaves them alone.
            if (status == 0 && records > 0) DTAB73("WFLUIDKN", status);
            if (status < 0) {
                // The pressures of an earlier transfer cannot be replaced.
                later(hydro::report_abort("fluid pressures from WAMIT files."));
            } else {
                // Works on a copy, so damage in the pressures returns before the caller's count is
                // changed.
                std::int32_t count = COUNTS.field_points;
                RWFLPR(first, "WFLUIDKN", match, count, status);
                if (!later(status)) return damaged();
                COUNTS.field_points = count;
            }
        }
    }
    {
        const StepTimer timer(hydro::TransferStep::kVelocities);
        StepFile x(first, IN, ".7x"), y(second, IN, ".7y"), z(third, IN, ".7z");
        // The three components are read side by side on three units, so one missing file skips
        // them all. The step must follow the pressures because it fills in their records and
        // passes over lines that have none.
        if (x.open() && y.open() && z.open()) {
            std::int32_t count = incoming_points;
            RWFLVE(first, second, third, "WFLUIDKN", match, count, status);
            if (!later(status)) return damaged();
            COUNTS.field_points = count;
        }
    }
    {
        const StepTimer timer(hydro::TransferStep::kHorizontalDrift);
        StepFile file(first, IN, ".8");
        if (file.open()) {
            RW2HDR(first, "W2HDRIFT", match, status);
            if (!later(status)) return damaged();
        }
    }
    {
        const StepTimer timer(hydro::TransferStep::kDrift);
        StepFile file(first, IN, ".9");
        if (file.open()) {
            // The six-degree-of-freedom drift also reports its bodies; the horizontal drift above
            // does not.
            RW2MDR(first, "W2MDRIFT", match, n, status);
            bodies(n);
            if (!later(status)) return damaged();
        }
    }
}
