// response/commands/spectrum_change.cpp
//
// RSWSFL and the change workers of the eight spectrum types.
#include "response/commands/spectrum_change.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/spectrum_formulas.hpp"
#include "environment/library/table_access.hpp"
#include "numerics/matrix_routines.hpp"
#include "response/commands/command_lists.hpp"
#include "response/commands/dialog_access.hpp"
#include "response/commands/spectrum_creation.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/statistics/spectrum_kernel.hpp"
#include "response/stores/store_support.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using services::trim_trailing;
namespace dialog = response::dialog;

// Fills the change dialog from a stored wave spectrum and writes the changed spectrum back. RSWSFL
// reads the control data and shows the fields of its type; on accept, change_spectrum sends the
// type to its worker, which reads the fields, computes the ordinates and stores the record. The
// parameter positions are shared by both ways: what a worker stores at a position, fill_values
// reads from there. The spectra lie in directory 1, so each worker switches to it first.
// report_results_out_of_date then names the stored results whose titles refer to the spectrum.
constexpr std::int32_t kGrid = response::kGridPoints;
constexpr float kTwoPi = 6.2831855f;

// The types of the change dialog with their texts and application states.
struct Kind {
    std::string_view type, text, state;
};
// The order counts: fill_values switches on the index in this table, so a type moved or inserted
// here needs its case moved as well.
constexpr Kind kKinds[] = {{"WAV-SPC-GAMMA", "General Gamma", "SpcGamma"},
                           {"WAV-SPC-JONSWAP", "JONSWAP", "SpcJonswap"},
                           {"WAV-SPC-PM", "Pierson Moskowitz", "SpcPM"},
                           {"WAV-SPC-USER", "User Specified", "SpcUser"},
                           {"WAV-SPC-US2D", "2D User Specified", "SpcUS2D"},
                           {"WAV-SPC-TH", "Torsethaugen", "SpcTh"},
                           {"WAV-SPC-OCHIHUBB", "Ochi Hubble", "SpcOcciHubb"},
                           {"WAV-SPC-ISSC", "ISSC", "SpcISSC"}};

// The control data of a spectrum of directory 1.
struct Control {
    // The text holds three lines of 72 characters, of which the dialog shows the first as the
    // description.
    std::string type = std::string(16, ' '), text = std::string(3 * 72, ' ');
    std::array<std::int32_t, 2> scales{1, 1};
    std::vector<float> parameters = std::vector<float>(10, 0.0f);
    bool directional = false;
    // Counts from 1, as the records do, and answers 0 beyond the end: with four parameters stored,
    // p(4) is the last one and p(9) is 0.
    float p(std::size_t k) const { return k >= 1 && k <= parameters.size() ? parameters[k - 1] : 0.0f; }
};

// Reads the control data: the directional record first, else the function record;
// false (no message) when there is neither.
bool read_control(std::string_view name, std::int32_t count, Control& c) {
    // n goes in as the number wanted and comes back changed by the call, so it is set to count
    // again before the function record is read.
    std::int32_t n = count, status = 0;
    QVDWCC("GET", name, c.type, c.text, c.scales, n, c.parameters, status);
    if (status == 0) {
        c.directional = true;
        c.parameters.resize(static_cast<std::size_t>(std::clamp(n, 0, 10)));
        return true;
    }
    if (QVRCEX("FUN.NAM", " ", name) == 0) return false;
    n = count;
    QVFUNC("GET", name, c.type, c.text, c.scales, n, c.parameters, status);
    if (status != 0) return false;
    // Cut to the number that came back, so that p() answers 0 for a position the record does not
    // have; the clamp keeps the size within the ten places read into.
    c.parameters.resize(static_cast<std::size_t>(std::clamp(n, 0, 10)));
    return true;
}

std::string first_line(const Control& c) { return std::string(trim_trailing(c.text.substr(0, 72))); }

// The common frame of a parametric change: directory 1, the spectrum's record, the
// settings and grid of the data set; false after a refusal.
struct ChangeScope {
    // A member and not a local of open(), so that the directory is still the right one when
    // store() runs.
    response::DirectoryBracket bracket;
    std::string name, description;
    Control control;
    float gravity = 9.81f;
    std::array<float, kGrid> grid{};
    bool open(std::int32_t count) {
        // The grid belongs to the data set the user works in, while the spectrum lies in directory
        // 1; the data set's directory is therefore noted here and used for the grid after the
        // switch.
        const std::int32_t directory = bracket.saved();
        if (bracket.switch_to(1) != 0) return false;
        grid = response::frequency_grid(directory);
        HXGERC("GRAVITY", gravity);
        if (!dialog::text("Name", 8, name)) return false;
        // A directional spectrum counts as missing here, since its record has no single row of
        // ordinates to replace; RSXWU2 changes that type.
        if (QVRCEX("FUN.NAM", " ", name) == 0 || !read_control(name, count, control) || control.directional) {
            MSGPUT("Wave spectrum $$$$$$$$ does not exist");
            MSITXT(name);
            MSGUSE(2);
            return false;
        }
        return dialog::optional_text("Descr", 72, description);
    }
    // Stores the record with the new text, the parameters and the ordinates.
    bool store(const std::vector<float>& parameters, std::span<const float> ordinates) {
        // The type comes from the stored record, so a change can alter the values and the
        // description but never turn a spectrum into another type.
        const response::SpectrumRecord r{name, std::string(trim_trailing(control.type)),
                                         std::string(trim_trailing(description)), parameters,
                                         std::vector<float>(grid.begin(), grid.end()),
                                         std::vector<float>(ordinates.begin(), ordinates.end())};
        // The check comes first and ends the expression when it refuses, so a refused record does
        // not reach the store.
        return response::storable_spectrum(r, "changed") && response::store_spectrum(r);
    }
};

void unusable(std::string_view name) {
    MSGPUT("Wave spectrum $$$$$$$$ cannot be evaluated with the values given;");
    // MSITXT fills the dollar field of the line just put, so it must come before the next MSGPUT.
    MSITXT(name);
    MSGPUT("it is not changed");
    MSGUSE(2);
}

// A parametric change: the values read by read, the parameters and ordinates made by
// evaluate (false: the values cannot be evaluated).
void parametric(std::int32_t count, const std::function<bool()>& read,
                const std::function<bool(ChangeScope&, std::vector<float>&, std::span<float>)>& evaluate,
                std::int32_t& status) {
    // Set to failure at the start, so that every early return below answers 1; only a completed
    // store sets 0.
    status = 1;
    ChangeScope scope;
    // The spectrum is looked up before the values are read, so a wrong name is reported first.
    if (!scope.open(count) || !read()) return;
    std::array<float, kGrid> ordinates{};
    std::vector<float> parameters;
    // Parameters and ordinates are complete before anything is stored, so a formula that fails
    // leaves the old spectrum as it was.
    if (!evaluate(scope, parameters, ordinates)) return unusable(scope.name);
    if (scope.store(parameters, ordinates)) status = 0;
}

bool wave_spectrum(std::int32_t code, ChangeScope& s, std::span<float> ordinates, float& hs, float& t, float& alpha,
                   float& wp, float gamma, float siga, float sigb) {
    std::int32_t ierr = 0;
    // hs, t, alpha and wp are passed by reference and may come back changed. Callers hand over
    // copies and choose for each value whether the entered or the returned one goes into the
    // record.
    QVWSPC(code, kGrid, s.grid, ordinates, hs, t, alpha, wp, 0.0f, gamma, siga, sigb, s.gravity, ierr);
    return ierr == 0;
}

// The dialog values of the spectrum's type.
bool fill_values(std::size_t kind, const Control& c, std::string_view name) {
    // Each pair names a dialog field and the parameter position, counted from 1, that fills it;
    // the first field that cannot be written ends the filling.
    auto reals = [&](std::initializer_list<std::pair<std::string_view, std::size_t>> items) {
        for (const auto& [key, k] : items)
            if (!dialog::put_real(key, c.p(k))) return false;
        return true;
    };
    switch (kind) {
        case 0: return reals({{"GHs", 2}, {"GTz", 3}, {"GSL", 5}, {"GSN", 6}});
        case 1: {
            const bool hs_tz = std::lround(c.p(9)) == 1;
            if (!dialog::put_text("SHsAl", hs_tz ? "Hs Tz" : "Alpha OmegaP")) return false;
            // These positions match the array that RSXWJS stores: Hs 2, Tz 3, OmegaP 4, Alpha 5,
            // the three shape values 6 to 8 and the form 9. Both forms share the shape positions
            // but have dialog fields of their own.
            if (hs_tz) return reals({{"JHs", 2}, {"JTz", 3}, {"JSHGam", 6}, {"JSHSiA", 7}, {"JSHSiB", 8}});
            return reals({{"JAlp", 5}, {"JOmP", 4}, {"JSAGam", 6}, {"JSASiA", 7}, {"JSASiB", 8}});
        }
        case 2: return reals({{"PHs", 2}, {"PTz", 3}});
        case 3: {
            // For a user spectrum the first parameter is the number of points, as RSXWUS stores
            // it. With none there is nothing to show, which is no failure.
            const std::int32_t n = static_cast<std::int32_t>(std::lround(c.p(1)));
            if (n < 1) return true;
            std::vector<float> f(kGrid), d(kGrid);
            std::int32_t got = 0, status = 0;
            QVFUNF(name, got, f, d, status);
            if (status != 0) return false;
            // The smaller of the recorded and the fetched number, within the grid size: 12
            // recorded and 10 fetched give 10 pairs. Both lists are cut alike, so each frequency
            // keeps its density.
            const std::size_t m = static_cast<std::size_t>(std::clamp(std::min(n, got), 0, kGrid));
            return dialog::put_reals("Freq", std::span<const float>(f).first(m)) &&
                   dialog::put_reals("Dens", std::span<const float>(d).first(m));
        }
        // The rotation is relative to the directions now stored, so it starts at 0 and not at the
        // angle of an earlier change.
        case 4: return dialog::put_real("Rot", 0.0f);
        case 5: {
            if (!reals({{"THs", 2}, {"TTp", 5}})) return false;
            // These are the two codes that RSXWTH stores at position 6; with another code the
            // Version field is left alone.
            const std::int32_t code = static_cast<std::int32_t>(std::lround(c.p(6)));
            if (code == 3) return dialog::put_text("Version", "Full");
            if (code == 5) return dialog::put_text("Version", "Simplified");
            return true;
        }
        case 6: return reals({{"OHHss", 4}, {"OHTps", 5}, {"OHShs", 6}, {"OHHsw", 7}, {"OHTpw", 8}, {"OHShw", 9}});
        default: return reals({{"IHs", 2}, {"IT1", 3}});
    }
}

}  // namespace

void RSWSFL(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) {
        STATUS = 1;
        return;
    }
    if (XSTSTF("UPD", ACTION) == 0) return;
    std::string name;
    if (!dialog::text("Name", 8, name)) {
        STATUS = 1;
        return;
    }
    Control c;
    // Nine are asked for because the JONSWAP and Ochi Hubble records fill nine positions, and the
    // JONSWAP form stands in the last.
    const bool found = read_control(name, 9, c);
    const std::string_view type = trim_trailing(c.type);
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return k.type == type; });
    if (!found || kind == std::end(kKinds)) {
        MSGPUT("Change wave spectrum: Wave spectrum");
        MSGADD(1, trim_trailing(name));
        MSGADD(1, "does not exists or is not supported by the");
        MSGADD(1, "command.");
        MSGUSE(2);
        (void)XSNEWT(1);
        STATUS = 1;
        return;
    }
    // One type state is set and the other seven are cleared, so fields of a spectrum shown earlier
    // do not stay on. For Pierson Moskowitz, SpcPM is set and nine states are cleared: the seven
    // types and both JONSWAP forms.
    std::vector<std::string> on{std::string(kind->state)}, off;
    for (const Kind& k : kKinds)
        if (&k != &*kind) off.emplace_back(k.state);
    if (kind->type == "WAV-SPC-JONSWAP") {
        const bool hs_tz = c.p(9) == 1.0f;
        on.emplace_back(hs_tz ? "JonHsTz" : "JonOmega");
        off.emplace_back(hs_tz ? "JonOmega" : "JonHsTz");
    } else {
        off.emplace_back("JonHsTz");
        off.emplace_back("JonOmega");
    }
    std::int32_t status = 0, nout = 0;
    XSAPST("SetAppState", on, static_cast<std::int32_t>(on.size()), nout, status);
    if (status == 0) XSAPST("ClrAppState", off, static_cast<std::int32_t>(off.size()), nout, status);
    // The fields are written only after both state calls succeeded; any failure along the chain
    // gives status 1.
    const bool written = status == 0 && dialog::put_text("Descr", first_line(c)) &&
                         dialog::put_text("SpcTyp", kind->text) &&
                         fill_values(static_cast<std::size_t>(kind - std::begin(kKinds)), c, name);
    if (!written) STATUS = 1;
}

// Takes Hs and Tz and gets OmegaP from the formula. The record keeps Tz as entered, since the copy
// t may come back changed, and fill_values shows it again from position 3.
void RSXWPM(std::int32_t& STATUS) {
    float hs = 0, tz = 0;
    parametric(4, [&] { return dialog::real("PHs", hs) && dialog::real("PTz", tz); },
               [&](ChangeScope& s, std::vector<float>& p, std::span<float> o) {
                   float h = hs, t = tz, alpha = 0, wp = 0;
                   if (!wave_spectrum(1, s, o, h, t, alpha, wp, 0, 0, 0)) return false;
                   p = {201.0f, h, tz, wp};
                   return true;
               },
               STATUS);
}

// Works as RSXWPM does, with formula code 4 and T1 in place of Tz at position 3.
void RSXWIS(std::int32_t& STATUS) {
    float hs = 0, t1 = 0;
    parametric(4, [&] { return dialog::real("IHs", hs) && dialog::real("IT1", t1); },
               [&](ChangeScope& s, std::vector<float>& p, std::span<float> o) {
                   float h = hs, t = t1, alpha = 0, wp = 0;
                   if (!wave_spectrum(4, s, o, h, t, alpha, wp, 0, 0, 0)) return false;
                   p = {201.0f, h, t1, wp};
                   return true;
               },
               STATUS);
}

// Uses its own routine, QVGSPC, which takes the four dialog values directly. Positions 1 and 4 are
// stored as 0, so that GSL and GSN land at 5 and 6, where fill_values looks for them.
void RSXWGG(std::int32_t& STATUS) {
    float hs = 0, tz = 0, l = 0, n = 0;
    parametric(6,
               [&] {
                   return dialog::real("GHs", hs) && dialog::real("GTz", tz) && dialog::real("GSL", l) &&
                          dialog::real("GSN", n);
               },
               [&](ChangeScope& s, std::vector<float>& p, std::span<float> o) {
                   std::int32_t ierr = 0;
                   QVGSPC(kGrid, s.grid, hs, tz, l, n, o, ierr);
                   if (ierr != 0) return false;
                   p = {0.0f, hs, tz, 0.0f, l, n};
                   return true;
               },
               STATUS);
}

// Does not go through parametric(): which fields have to be read depends on the form in the stored
// record, and that is known only once the scope is open.
void RSXWJS(std::int32_t& STATUS) {
    STATUS = 1;
    ChangeScope scope;
    if (!scope.open(9)) return;
    // The form comes from the record and not from the dialog, so a change keeps the pair of values
    // the spectrum was made with.
    const std::int32_t form = static_cast<std::int32_t>(std::lround(scope.control.p(9)));
    float first = 0, period = 0, gamma = 0, siga = 0, sigb = 0;
    const bool hs_tz = form == 1;
    const bool read = hs_tz ? dialog::real("JHs", first) && dialog::real("JTz", period) && dialog::real("JSHGam", gamma) &&
                                  dialog::real("JSHSiA", siga) && dialog::real("JSHSiB", sigb)
                            : dialog::real("JAlp", first) && dialog::real("JOmP", period) &&
                                  dialog::real("JSAGam", gamma) && dialog::real("JSASiA", siga) &&
                                  dialog::real("JSASiB", sigb);
    if (!read) return;
    std::array<float, kGrid> o{};
    // Only the entered pair is given and the other starts at 0: Alpha 0.0081 with OmegaP 0.6 goes
    // in as hs 0, tz 0, alpha 0.0081, wp 0.6 under code 12. The record takes all four as they
    // stand after the call.
    float hs = hs_tz ? first : 0.0f, tz = hs_tz ? period : 0.0f, alpha = hs_tz ? 0.0f : first,
          wp = hs_tz ? 0.0f : period;
    if (!wave_spectrum(hs_tz ? 2 : 12, scope, o, hs, tz, alpha, wp, gamma, siga, sigb)) return unusable(scope.name);
    if (scope.store({201.0f, hs, tz, wp, alpha, gamma, siga, sigb, static_cast<float>(form)}, o)) STATUS = 0;
}

void RSXWTH(std::int32_t& STATUS) {
    float hs = 0, tp = 0;
    std::string version;
    parametric(6,
               [&] {
                   return dialog::real("THs", hs) && dialog::real("TTp", tp) && dialog::text("Version", 10, version);
               },
               [&](ChangeScope& s, std::vector<float>& p, std::span<float> o) {
                   // A version that begins with Full gives 3 and any other text gives 5; the code
                   // is both the formula asked for and the sixth parameter stored.
                   const std::int32_t code = version.starts_with("Full") ? 3 : 5;
                   // Written as a negated comparison so that a NaN is refused along with zero and
                   // negative periods, before the division by tp.
                   if (!(tp > 0.0f)) return false;
                   float h = hs, tz = 0, alpha = 0, wp = kTwoPi / tp;
                   if (!wave_spectrum(code, s, o, h, tz, alpha, wp, 0, 0, 0)) return false;
                   // The peak frequency is worked out again from the entered period because wp may
                   // have been changed by the call: a period of 10 gives 0.628.
                   p = {201.0f, h, tz, kTwoPi / tp, tp, static_cast<float>(code)};
                   return true;
               },
               STATUS);
}

void RSXWOH(std::int32_t& STATUS) {
    std::array<float, 6> v{};
    parametric(6,
               [&] {
                   // The order of these names is the order of the QVOCHI arguments and of
                   // parameters 4 to 9, so it cannot be changed in one place alone.
                   static constexpr std::string_view kIds[] = {"OHHss", "OHTps", "OHShs", "OHHsw", "OHTpw", "OHShw"};
                   for (std::size_t k = 0; k < 6; ++k)
                       if (!dialog::real(kIds[k], v[k])) return false;
                   return true;
               },
               [&](ChangeScope& s, std::vector<float>& p, std::span<float> o) {
                   // Hs and Tz are not entered for this type; they are taken from QVOCHI and
                   // stored at positions 2 and 3, ahead of the six entered values.
                   float hs = 0, tz = 0;
                   std::int32_t ierr = 0;
                   QVOCHI(kGrid, s.grid, v[0], v[1], v[2], v[3], v[4], v[5], hs, tz, o, ierr);
                   if (ierr != 0) return false;
                   p = {201.0f, hs, tz, v[0], v[1], v[2], v[3], v[4], v[5]};
                   return true;
               },
               STATUS);
}

// The points come from the dialog as two lists, so there is no formula and no data set grid here;
// the record holds the user's own frequencies.
void RSXWUS(std::int32_t& STATUS) {
    STATUS = 1;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) return;
    std::string name, description;
    if (!dialog::text("Name", 8, name)) return;
    Control c;
    if (!read_control(name, 3, c) || c.directional) {
        MSGPUT("Wave spectrum $$$$$$$$ does not exist");
        MSITXT(name);
        MSGUSE(2);
        return;
    }
    if (!dialog::optional_text("Descr", 72, description)) return;
    std::vector<float> f(kGrid), d(kGrid);
    std::int32_t nf = 0, nd = 0, status = 0;
    auto too_many = [&] {
        MSGPUT("Maximum number of frequencies is: $$$");
        MSIINT(kGrid);
        MSGPUT("This number has been exceeded. Change of");
        MSGPUT("wave spectrum $$$$$$$$ is terminated");
        MSITXT(name);
        MSGUSE(2);
    };
    XSGRVC("Freq", f, kGrid, nf, status);
    if (status == -3) return too_many();
    // Status 1 is taken as an empty list and not as a failure, so the checks below can report it
    // in their own words.
    if (status == 1) nf = 0, status = 0;
    if (status != 0) return;
    XSGRVC("Dens", d, kGrid, nd, status);
    if (status == -3) return too_many();
    if (status == 1) nd = 0, status = 0;
    if (status != 0) return;
    // Comes before the comparison of the numbers, so that two empty lists are reported as removed
    // frequencies instead of passing as equal.
    if (nd == 0) {
        MSGPUT("All wave frequencies removed");
        MSGPUT("The wave spectrum is not changed");
        MSGUSE(2);
        return;
    }
    if (nf != nd) {
        MSGPUT("The frequencies and densities of the wave spectrum differ in number;");
        MSGPUT("The wave spectrum is not changed");
        MSGUSE(2);
        return;
    }
    f.resize(static_cast<std::size_t>(nd));
    d.resize(static_cast<std::size_t>(nd));
    // The lists are cut to the entered number first, otherwise the unused zeros of the buffers
    // would be sorted in among the points. Each density moves with its frequency.
    response::sort_pairs(f, d);
    float hs = 0, tz = 0;
    // Hs and Tz follow from the table and are not asked for; they are stored after the number of
    // points, which fill_values needs at position 1.
    response::tabulated_statistics(f, d, hs, tz);
    const response::SpectrumRecord r{name, std::string(trim_trailing(c.type)), std::string(trim_trailing(description)),
                                     {static_cast<float>(nd), hs, tz}, f, d};
    if (response::storable_spectrum(r, "changed") && response::store_spectrum(r)) STATUS = 0;
}

// Turns the directions of a 2D spectrum in place: only the direction field of its record is
// rewritten, while the spectra it refers to are read but left as they are.
void RSXWU2(std::int32_t& STATUS) {
    STATUS = 1;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) return;
    std::string name;
    float rotation = 0.0f;
    if (!dialog::text("Name", 8, name) || !dialog::real("Rot", rotation)) return;
    storage::FieldHandles dwc{"DWC.NAM", "DWC.DIR", "DWC.WFD"};
    const std::int32_t record = dwc.ensure() ? response::find_by_name(dwc.table(), dwc.field(0), name) : 0;
    if (record == 0) {
        MSGPUT("Directional wave spectrum named $$$$$$$$ does not exist");
        MSITXT(name);
        MSGPUT("No Directional wave spectrum data fetched");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    std::vector<std::int32_t> records(360, 0);
    std::int32_t n = 0;
    RQXIA1(storage::JGET, dwc.table(), record, dwc.field(2), records, 360, n);
    records.resize(static_cast<std::size_t>(std::clamp(n, 0, 360)));
    // The first entry that is not above 0 ends the used part: 12, 15, 0, 0 means two headings.
    const auto used = std::find_if(records.begin(), records.end(), [](std::int32_t r) { return r <= 0; });
    const std::int32_t headings = static_cast<std::int32_t>(used - records.begin());
    STATUS = 0;
    if (headings == 0) return;
    std::vector<float> dirs(360, 0.0f);
    std::int32_t nd = 0;
    RQXRA1(storage::JGET, dwc.table(), record, dwc.field(1), dirs, 360, nd);
    for (std::int32_t k = 0; k < std::min(headings, nd); ++k) {
        float& r = dirs[static_cast<std::size_t>(k)];
        // Turned by the rotation and wrapped into [0, 360): the transfer functions'
        // headings lie there.
        double d = std::fmod(double(r) * 57.29578 - rotation, 360.0);
        if (d < 0.0) d += 360.0;
        // Needed after the line above: a tiny negative angle plus 360 can round to exactly 360,
        // which has to become 0.
        if (d >= 360.0) d -= 360.0;
        r = static_cast<float>(d * 0.017453292);
    }
    std::int32_t put = std::min(headings, nd), stored = put;
    RQXRA1(storage::JPUT, dwc.table(), record, dwc.field(1), dirs, put, stored);
}

namespace response {

// The return value tells only whether the type is known; whether the change succeeded stands in
// status, which an unknown type leaves untouched.
bool change_spectrum(std::string_view type, std::int32_t& status) {
    const std::string_view t = trim_trailing(type);
    if (t == "WAV-SPC-GAMMA") RSXWGG(status);
    else if (t == "WAV-SPC-JONSWAP") RSXWJS(status);
    else if (t == "WAV-SPC-PM") RSXWPM(status);
    else if (t == "WAV-SPC-TH") RSXWTH(status);
    else if (t == "WAV-SPC-OCHIHUBB") RSXWOH(status);
    else if (t == "WAV-SPC-USER") RSXWUS(status);
    else if (t == "WAV-SPC-US2D") RSXWU2(status);
    else if (t == "WAV-SPC-ISSC") RSXWIS(status);
    else return false;
    return true;
}

namespace {

// The numbers as a list of runs: "1-3, 5, 7-8".
std::string number_runs(const std::vector<std::int32_t>& numbers) {
    std::string out;
    // Expects ascending numbers, since a run grows only while the next number is exactly one
    // higher. A repeated number starts a new run: 3, 3, 4 becomes "3, 3-4".
    for (std::size_t k = 0; k < numbers.size();) {
        std::size_t end = k;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
        if (!out.empty()) out += ", ";
        out += std::to_string(numbers[k]);
        if (end > k) {
            out += '-';
            out += std::to_string(numbers[end]);
        }
        k = end + 1;
    }
    return out;
}

}  // namespace

void report_results_out_of_date(std::string_view spectrum) {
    struct Kind {
        std::string_view type, one, many;
        bool series;  // the title names a series of spectra
    };
    static constexpr Kind kKinds[] = {{"RES-SPC-AUTO", "response spectrum", "response spectra", false},
                                      {"RES-SPC-CROSS", "response co spectrum", "response co spectra", false},
                                      {"SHO-TRM-RESP", "short term response", "short term responses", true}};
    // A line of what is out of date is long for a model of many results: it is cut.
    constexpr std::size_t kMostCharacters = 320;
    std::vector<std::string> lines;
    std::vector<std::int32_t> seen;
    const std::vector<std::string> data_sets = list_names("SUP.NAM", " ", ListPlace::kRoot);
    DirectoryBracket bracket;
    for (const std::string& data_set : data_sets) {
        const std::string_view set = trim_trailing(data_set);
        if (bracket.switch_to_data_set(set) != 0) continue;
        std::int32_t directory = 0;
        RSGDIR(directory);
        // Data sets that share a directory hold the same results, so these are reported once,
        // under the first name that leads there.
        if (std::find(seen.begin(), seen.end(), directory) != seen.end()) continue;
        seen.push_back(directory);
        std::string line;
        for (const Kind& k : kKinds) {
            std::vector<std::int32_t> numbers;
            for (const std::string& entry : list_names("FUN.NAM", k.type, ListPlace::kDataSet)) {
                const std::string name = entry.substr(0, 8);
                std::string type(16, ' '), text(3 * 72, ' ');
                std::array<std::int32_t, 2> scales{};
                std::vector<float> parameters(10, 0.0f);
                std::int32_t n = 10, st = 0;
                QVFUNC("GET", name, type, text, scales, n, parameters, st);
                // The link between a result and its spectrum is the first title line, so a result
                // whose record cannot be read or whose title does not match is passed over.
                if (st != 0 || !title_names_spectrum(std::string_view(text).substr(0, 72), spectrum, k.series))
                    continue;
                // The number is read from the fourth character of the name on: ABC00012 gives 12.
                numbers.push_back(std::atoi(name.substr(3).c_str()));
            }
            if (numbers.empty()) continue;
            // number_runs needs the order; unsorted, 3, 1, 2 would come out as "3, 1-2" and not as
            // "1-3".
            std::sort(numbers.begin(), numbers.end());
            if (!line.empty()) line += "; ";
            line += std::string(numbers.size() == 1 ? k.one : k.many) + " " + number_runs(numbers);
        }
        if (line.empty()) continue;
        line = std::string(set) + ": " + line;
        // Cut at the last comma at or before position 320, so that no number is left half printed.
        if (line.size() > kMostCharacters) line = line.substr(0, line.rfind(',', kMostCharacters)) + ", ...";
        lines.push_back(line);
    }
    if (lines.empty()) return;
    MSGPUT("The results made from wave spectrum " + std::string(trim_trailing(spectrum)) +
           " before this change are out of date:");
    for (const std::string& l : lines) MSGPUT(l);
    MSGPUT("they keep the old values (RESPONSE DELETE and CREATE make them anew).");
    MSGUSE(1);
}

}  // namespace response
