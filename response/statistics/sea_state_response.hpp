// response/statistics/sea_state_response.hpp
//
// The statistics of one response in one sea state, and the forward speed that a
// speed-reduction curve gives for the sea state's significant wave height:
//  - RSSEAS: the significant response (per unit Hs for a unit spectrum) and the
//    mean (zero up-crossing) period of a response variable under one wave spectrum,
//    long-crested or short-crested;
//  - RSAMPL: a transfer function turned into amplitudes;
//  - RSFRRD: the Froude numbers of the analysis that bracket the reduced speed of a
//    sea state, and RSSRED, the statistics interpolated between them;
//  - REDSPD: the check of the speed-reduction adjustment of slamming parameters;
//  - RSCTIT: the 46-character curve title of a response.
// The routines work in the data set's directory (the transfer functions and the
// encounter frequencies); wave spectra, spreading functions and speed-reduction
// curves are read from directory 1.
//
// An analysis that evaluates many sea states (the long-term analyses, workability)
// hands RSSEAS a SeaStateCache, which reads each transfer function, each wave
// spectrum and each set of encounter frequencies once for the analysis instead of
// once per sea state; the results are the same, bit for bit.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "response/statistics/sea_state_kernels.hpp"
#include "response/statistics/wave_spectra.hpp"

namespace response {

// What the moments of the response to one transfer function take from a spectrum's
// frequencies: the amplitudes interpolated there (0 where the walk of QVRSPC sets
// none), the encounter frequencies, their magnitudes and squares, and the trapezoid
// half steps.
struct GridTerms {
    std::vector<float> frequencies, amplitudes, encounter, magnitude, square, half_step;
};

// The values of a transfer function at one direction and Froude number, and its
// terms on the frequencies of the spectra it has met.
struct TransferValues {
    std::int32_t n = 0;
    std::vector<float> f, re, im;
    std::vector<std::unique_ptr<GridTerms>> grids;  // by the cache's number of the grid
};

// What the sea states of one analysis read of the database, each read once. The
// database must not change while it is in use; what could not be read (reported as
// the single reads report it) is read again at the next request.
class SeaStateCache {
public:
    // The transfer function of VARIABLE at HEADING (degrees) and FROUDE (RSTRDF);
    // null after its message.
    TransferValues* transfer(std::string_view variable, float heading, float froude);
    // The spectrum named by the first 8 characters of NAME with its ordinates; null
    // after "Cannot find wavespectrum:".
    const WaveSpectrum* spectrum(std::string_view name);
    // Takes a spectrum as a read of it would give it (one that the analysis's
    // environment has just stored).
    void keep(const WaveSpectrum& spectrum);
    // The terms of the transfer function VALUES (from transfer(), of HEADING in
    // degrees and FROUDE) on the spectrum's frequencies; the encounter frequencies
    // from RSENCF.
    const GridTerms& terms(TransferValues& values, const WaveSpectrum& spectrum, float heading, float froude);

private:
    // The number of the spectrum's frequencies among the distinct grids met so far.
    std::size_t grid_of(const WaveSpectrum& spectrum);

    std::map<std::tuple<std::string, float, float>, TransferValues> transfers_;
    std::map<std::string, WaveSpectrum> spectra_;
    std::vector<std::vector<float>> grids_;
    const WaveSpectrum* last_spectrum_ = nullptr;  // the spectrum of the last grid_of, and its grid
    std::size_t last_grid_ = 0;
};

// What RSSEAS evaluates.
struct SeaStateRequest {
    std::string_view variable;            // the response variable (8 characters)
    float main_direction = 0.0f;          // degrees
    float froude = 0.0f;
    std::span<const float> directions;    // the variable's directions (degrees), for a short-crested sea
    std::string_view spectrum;            // the wave spectrum (its first 8 characters are its name)
    std::string_view spreading;           // "NONE" for a long-crested sea
    const SpreadingSetup* setup = nullptr;  // RSSPRW's set-up of the main direction (short-crested)
    bool linear = false;                  // a mean-drift coefficient, which acts on the spectrum linearly
    SeaStateCache* cache = nullptr;       // the analysis's reads, when it keeps them
};

// What RSSEAS returns.
struct SeaStateResult {
    std::int32_t closed_form = 0;  // status of the closed-form statistics of a gamma spectrum (0 when not used)
    float mean_period = 0.0f;      // 2 pi sqrt(m0 / m2)
    float significant = 0.0f;      // 4 sqrt(m0); 2 m0 (the mean value) for a mean-drift coefficient
};

// The Froude numbers that bracket the reduced speed of a sea state.
struct SpeedReduction {
    float froude_low = 0.0f, froude_high = 0.0f;
    float weight = 0.0f;           // of froude_high in the interpolation
    std::int32_t held = 0;         // 1 when the sea state's Hs lies above the curve's last Hs
};

// Forgets the sea states above their curves that RSFRRD has reported (the start of
// an analysis): each is reported once per analysis and direction.
void reset_speed_reduction_reports();

}  // namespace response

// Statistics of the request's variable in the sea state of its wave spectrum.
// STATUS 0; -1 when a transfer function or the spectrum is missing (reported).
void RSSEAS(const response::SeaStateRequest& REQUEST, response::SeaStateResult& RESULT, std::int32_t& STATUS);

// Amplitudes AMP of the N transfer-function values: the real part (REALFLAG), the
// squared modulus (KIND 4) or the modulus, stored from the last when REVERSE. Unless
// NORESAMPLE, the real parts, imaginary parts and the two extra arrays are copied
// (KIND 4) or resampled linearly from the frequencies FREQ onto the NGRID points
// GRID into the four blocks of BLOCKLEN values of BLOCKS.
void RSAMPL(std::int32_t N, std::int32_t NGRID, bool REVERSE, bool REALFLAG, std::int32_t KIND, bool NORESAMPLE,
            std::span<const float> GRID, std::span<const float> FREQ, std::span<const float> RE,
            std::span<const float> IM, std::span<const float> EXTRA1, std::span<const float> EXTRA2,
            std::int32_t BLOCKLEN, std::span<float> AMP, std::span<float> BLOCKS);

// The reduced speed of the sea state of significant wave height HS for the main
// direction MAINDIR (degrees): the speed-reduction curve assigned to the direction
// gives the Froude number at HS (held at the curve's last Froude number above its
// last Hs, reported once), bracketed by the NFROUDE ascending Froude numbers of the
// analysis. STATUS 0; -1 when no curve is assigned to the direction (reported).
void RSFRRD(float MAINDIR, float HS, std::span<const float> FROUDES, std::int32_t NFROUDE,
            response::SpeedReduction& OUT, std::int32_t& STATUS);

// RSSEAS at the two Froude numbers that RSFRRD gives for HS (the request's froude is
// not used), interpolated linearly. STATUS: the first failing status of RSFRRD or
// RSSEAS.
void RSSRED(const response::SeaStateRequest& REQUEST, float HS, std::span<const float> FROUDES,
            std::int32_t NFROUDE, response::SeaStateResult& RESULT, std::int32_t& STATUS);

// The arguments of the speed-reduction adjustment of slamming parameters, checked:
// it always ends with a message naming the first argument out of range (or the speed
// factor 0) and zero results.
void REDSPD(std::int32_t IHDG, std::int32_t IWPER, std::int32_t NPAR, float ACTLPP, float HSG,
            std::span<const float> PARNOW, std::span<const float> PARPREV, float PERIODNOW, float PERIODPREV,
            std::span<float> PARSTD, float& PERIOD);

// The curve title of 46 characters: TEXT1 ("-" TEXT2), "Dir=" and the direction as
// an integer, "Fro=" and the Froude index when the current data set has forward
// speeds, TEXT3 ("-" TEXT4 when it differs) and TEXT5 unless "NONE".
void RSCTIT(std::string_view TEXT1, std::string_view TEXT2, float DIR, std::string_view TEXT3,
            std::string_view TEXT4, std::string_view TEXT5, std::int32_t FROUDEINDEX, std::span<char> TITLE);
