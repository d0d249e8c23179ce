// response/transfer/wamit_transfer.hpp
//
// RSWAMC: the output files of one WAMIT analysis turned into a scratch direct-access
// result file, which FILE READ then reads as it reads a result interface file.
//
// Steps: gravity and the characteristic length from the geometry file ".GDF" (its
// second line: the characteristic length and gravity), else from the settings
// "GRAVITY" and "CHAR LENGTH" (first value); the first-order file ".3", else ".2",
// else ".4" found; the scratch file opened under the first free file number and
// selected as input and output; the hydrodynamic data groups declared; the records
//   IDENT     5.0, 1.0, 1.0, 0.0, 0.0
//   WGLOBDEF  5.0, g, rho, 0.0, 0.0
//   WBODCON   7.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0
//   WBODY     32.0, 1.0, L, 0.0, 0.0, 0.0, 1.0, then 25 words 0.0
// written; the result references made from the first-order file; the transfer
// driver run (hydro/transfer_driver.hpp); the end record IEND (5.0, 2.0, 0.0, 0.0,
// 0.0) written. The geometry file's values become the settings' values.
//
// Every file is found whatever the case of its extension (hydro::found_extension);
// the geometry file read is named on the screen with the values.
//
// Scaling: with a geometry file its characteristic length is the WAMIT reference
// length as well (WAMIT's lengths are in its units); without one the reference
// length is 1.0. A geometry file whose second line is not two positive numbers that
// single precision holds in its normal range (1.18E-38 to 3.40E+38) is refused, with
// the values, before anything is written: every scale factor is made of them.
//
// Failures: every failure from the scratch file on gives "Error detected when
// transferring" / "data from WAMIT files." / "The operation has been aborted." with
// status -1, and closes unit 36 and the scratch file; so does damage in any file of
// the set (a line short of its record or not numbers, a value scaled beyond single
// precision: the driver ends with -10), so that nothing of a damaged set is read. A
// transfer whose later steps (motions, pressures, field points, drift) failed
// otherwise is kept, with a warning, and the command that runs it is marked failed
// (toolkit::mark_command_failure), so that a batch run does not end as a success. FILE READ reads body 1 alone; when the files
// hold more bodies a warning says so.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "hydro/transfer_driver.hpp"
#include "response/transfer/result_references.hpp"

// The transfer of the WAMIT files PREFIX + NAME + extension. FILE returns the number
// of the scratch result file, open and selected when STATUS is 0; STATUS -1 (reported)
// otherwise, with nothing left open.
void RSWAMC(std::string_view PREFIX, std::string_view NAME, std::int32_t& FILE, std::int32_t& STATUS);

namespace response {

// The steps of the transfer that answer with a status, in their order; a test puts a
// failing one in place of a step of the library.
struct WamitSteps {
    // Step 5: selects the file as the input and the output result file.
    std::function<void(std::int32_t file, std::int32_t& status)> select;
    // Step 6: declares the hydrodynamic data groups.
    std::function<void(std::int32_t& status)> declare;
    // Steps 7 and 10: writes a record (word 1 its length) of the card.
    std::function<void(std::string_view card, std::span<const float> words, std::int32_t& status)> write;
    // Step 8: the result references of the first-order file open on the unit.
    std::function<void(std::int32_t unit, float direction_tolerance, float frequency_tolerance,
                       std::int32_t capacity, std::int32_t& count, std::span<ResultReference> references,
                       std::int32_t& status)>
        references;
    // Step 9: the transfer driver.
    std::function<void(const hydro::TransferFiles& files, hydro::TransferCounts& counts, std::int32_t& status)>
        transfer;
};
// The steps as the program runs them.
WamitSteps library_wamit_steps();
// RSWAMC with the given steps.
void transfer_wamit(std::string_view prefix, std::string_view name, std::int32_t& file, std::int32_t& status,
                    const WamitSteps& steps);

// Units of the WAMIT files and the size of the list of result references.
inline constexpr std::int32_t kWamitUnits[3] = {36, 37, 38};
inline constexpr std::int32_t kWamitReferences = 3600;

}  // namespace response
