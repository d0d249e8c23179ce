// response/statistics/direction_environment.cpp
//
// The wave environment per direction: the pair grouping of a direction's cells, the
// names and plans of the temporary spectrum records, and RSENVD, which reads the
// wave directions and statistics of directory 1 and builds the tables of scatter
// diagrams and of parametric (Nordenstroem) models.
#include "response/statistics/direction_environment.hpp"

#include <algorithm>
#include <cmath>

#include "environment/library/function_table.hpp"
#include "environment/library/long_term_levels.hpp"
#include "environment/library/sorting_and_waves.hpp"
#include "environment/library/spectrum_formulas.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/statistics/sea_state_kernels.hpp"
#include "response/statistics/sea_state_response.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/variables/named_variables.hpp"

namespace response {

// Walks the cells in order and searches the pairs linearly: a cell joins the first pair of the
// same shape text whose period lies strictly within tol_tz, else it opens a new one. A pair keeps
// the period of its first cell. With tol_tz 0.1 and periods 5.0, 5.06 and 5.12 of one shape, the
// second cell joins pair 1, but the third is measured against 5.0, differs by 0.12 and opens pair
// 2. The shapes must number at least as many as the periods.
void group_cells_into_pairs(std::span<const float> periods, std::span<const std::string> shapes, float tol_tz,
                            std::string_view closing_line, CellPairs& pairs, std::int32_t& status) {
    pairs = CellPairs{};
    status = 0;
    pairs.cellPair.reserve(periods.size());
    for (std::size_t c = 0; c < periods.size(); ++c) {
        const float tz = periods[c];
        std::size_t p = 0;
        while (p < pairs.pairPeriod.size() &&
               !(std::fabs(pairs.pairPeriod[p] - tz) < tol_tz && pairs.pairShape[p] == shapes[c]))
            ++p;
        if (p == pairs.pairPeriod.size()) {
            // The limit is tested only when a new pair is needed, so later cells may still join
            // existing pairs once the table is full. On refusal the pairs found so far stay in the
            // result, which the caller must then ignore.
            if (static_cast<std::int32_t>(p) == kEnvironmentPairs) {
                MSGPUT("Total number of TZ-values/wave spectrum shape too large.");
                MSGPUT("Number of different pairs values must be less than $$$$$");
                MSIINT(kEnvironmentPairs);
                MSGPUT(closing_line);
                MSGUSE(2);
                status = -1;
                return;
            }
            pairs.pairPeriod.push_back(tz);
            pairs.pairShape.push_back(shapes[c]);
            pairs.pairCells.emplace_back();
        }
        // Cell and pair numbers are one-based in both directions of the mapping, while the vectors
        // that hold them are indexed from zero.
        pairs.cellPair.push_back(static_cast<std::int32_t>(p + 1));
        pairs.pairCells[p].push_back(static_cast<std::int32_t>(c + 1));
    }
}

// Builds letter, underscore, direction, underscore, number, blank-padded to the 8 characters of a
// record name: ('P', 3, 12) gives "P_3_12" and two blanks. A name that would not fit is refused,
// not cut, because cut names could coincide: direction 10 with number 1000 needs 9 characters and
// gives no name.
std::optional<std::string> temporary_spectrum_name(char letter, std::int32_t direction, std::int32_t number) {
    std::string name{letter, '_'};
    name += std::to_string(direction);
    name += '_';
    const std::string digits = std::to_string(number);
    if (number < 1 || name.size() + digits.size() > 8) return std::nullopt;
    name += digits;
    name.resize(8, ' ');
    return name;
}

// Decides from the shape's type how the spectrum of a pair is made and under which type and
// parameter count it is recorded. It stores and evaluates nothing itself; store_pair_spectra acts
// on the plan.
PairSpectrumPlan plan_pair_spectrum(std::string_view shape_type, std::string_view shape_text, float period,
                                    bool peak_periods) {
    const auto trimmed = [](std::string_view t) {
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        return t;
    };
    const std::string_view type = trimmed(shape_type);
    PairSpectrumPlan plan;
    plan.period = period;
    if (type == "WAV-SHA-TORS") {
        // This kind gets one spectrum per cell, because it is evaluated with the cell's own Hs and
        // cannot be shared by the pair.
        plan.kind = PairSpectrumKind::kPerCell;
        plan.code = shape_text.starts_with("Full") ? 3 : 5;
        plan.recordType = std::string(type);
        plan.parameterCount = 6;
    } else if (type == "WAV-SHA-JONSWAP" || type == "WAV-SHA-ISSC" || type == "WAV-SHA-PM") {
        plan.kind = PairSpectrumKind::kEvaluated;
        if (type == "WAV-SHA-JONSWAP") {
            // With peak periods JONSWAP keeps the period as given and switches the code passed to
            // QVWSPC, whereas the PM branch keeps its code and converts the period instead.
            plan.code = peak_periods ? 22 : 2;
            plan.parameterCount = 9;
        } else if (type == "WAV-SHA-ISSC") {
            plan.code = 4;
            plan.parameterCount = 4;
        } else {
            plan.code = 1;
            plan.parameterCount = 4;
            // The PM code is handed a zero-crossing period, so a peak period is divided by the
            // ratio of the two first.
            if (peak_periods) plan.period = period / kPeakToZeroCrossing;
        }
        plan.recordType = std::string(type);
        // Replaces the three characters after "WAV-", so that the shape type "WAV-SHA-JONSWAP"
        // becomes the spectrum type "WAV-SPC-JONSWAP".
        plan.recordType.replace(4, 3, "SPC");
    } else if (type == "WAV-SPC-GAMMA" || type == "WAV-SHA-GAMMA") {
        // The general gamma shapes that the wave-statistics commands store are of the
        // shape type; both are kept as parameters of a "WAV-SPC-GAMMA" record.
        plan.kind = PairSpectrumKind::kParameters;
        plan.recordType = "WAV-SPC-GAMMA";
        plan.parameterCount = 6;
    }
    return plan;
}

// Accepts a sum within 0.001 of one: 0.9995 passes, 0.95 is reported with its value. A sum near
// zero is tested first to get its own wording. Both failures are reported at severity 1 and
// answered with false; RSENVD notes this without failing the build.
bool direction_probabilities_complete(double probability_sum) {
    if (probability_sum < 0.001) {
        MSGPUT("Sum of wave direction probabilities is zero. Cannot");
    } else if (std::fabs(probability_sum - 1.0) > 0.001) {
        MSGPUT("Sum of wave direction probabilities is $$$$$F$$$$ Cannot");
        MSIREA(static_cast<float>(probability_sum));
    } else {
        return true;
    }
    MSGPUT("calculate long term response for all directions included");
    MSGUSE(1);
    return false;
}

// The one instance shared by RSENVD, cell_probabilities, delete_temporary_spectra and
// keep_environment_spectra. It is created at the first call and lives until the program ends, so
// its contents carry over from one analysis to the next.
DirectionEnvironment& direction_environment() {
    static DirectionEnvironment environment;
    return environment;
}

// A scatter diagram returns its stored probabilities. For a parametric model the stored ones are
// only zeros, so the model is rebuilt from the direction's tables and PRSEAS is asked for each
// cell. The model tables were computed for the LENGTH given to RSENVD, so length must be that same
// value.
std::vector<float> cell_probabilities(std::int32_t direction, float length) {
    const DirectionTables& t = direction_environment().at(direction);
    if (t.directionKind != 1) return t.cellProbability;
    ParametricSeaModel m;
    // The positions follow the order in which parametric_cells fills modelIntegers: the class
    // counts for weather rows, Hs and Tz are entries 3, 4 and 5.
    m.variant = t.modelIntegers[0];
    m.nc = t.modelIntegers[3];
    m.nh = t.modelIntegers[4];
    m.nt = t.modelIntegers[5];
    m.hs_max = t.maxHs;
    m.alpha = t.modelReals[0];
    m.beta = t.modelReals[1];
    m.c = t.modelSummary;
    for (std::size_t k = 0; k < t.modelClasses.size(); ++k) {
        m.w[k] = t.modelClasses[k][0];
        m.d[k] = t.modelClasses[k][1];
        m.s[k] = t.modelClasses[k][2];
        m.nu[k] = t.modelClasses[k][3];
        // PRSEAS weighs period class i in component k at (i - 1) + 25 (k - 1): the
        // probability of period class i given the component's visual period k.
        for (std::size_t i = 0; i < static_cast<std::size_t>(kModelClasses); ++i)
            m.h[i + kModelClasses * k] = t.modelCells[k + kModelClasses * i];
    }
    // Cell numbers passed to PRSEAS run from 1, with the Hs class varying fastest, as
    // parametric_cells numbers them.
    std::vector<float> p(static_cast<std::size_t>(t.cellCount));
    for (std::int32_t c = 1; c <= t.cellCount; ++c) p[static_cast<std::size_t>(c - 1)] = PRSEAS(direction, c, length, m);
    return p;
}

namespace {

using services::trim_trailing;

constexpr std::int32_t kFunNam = 0;
// These are positions in the name list of statistics_handles; the two must be changed together, or
// a field would be read under another's name.
constexpr std::size_t kWstNam = 0, kWstTyp = 1, kWstPar = 2, kWstHsi = 3, kWstTzi = 4, kWstPrb = 5, kWstSpc = 6,
                      kWstSpr = 7;

storage::FieldHandles& function_handles() {
    static storage::FieldHandles h{"FUN.NAM"};
    return h;
}
storage::FieldHandles& statistics_handles() {
    static storage::FieldHandles h{"WST.NAM", "WST.TYP", "WST.PAR", "WST.HSI", "WST.TZI",
                                   "WST.PRB", "WST.SPC", "WST.SPR"};
    return h;
}

// Deletes the function record NAME of the current directory; true when there was none
// left afterwards.
bool delete_function(std::string_view name) {
    auto& h = function_handles();
    if (!h.ensure()) return false;
    const std::int32_t record = find_by_name(h.table(), h.field(kFunNam), name);
    if (record > 0) {
        DEDELV(h.table(), record);
    }
    // The second lookup is the test of success, since the deletion reports nothing here. It also
    // answers false when a further record of the same name remains, because only one is deleted
    // per call.
    return find_by_name(h.table(), h.field(kFunNam), name) == 0;
}

// The closing line of an error by analysis kind.
std::string_view closing_line(std::int32_t kind) {
    return kind == 1 ? "Cannot calculate long term response" : "Cannot perform workability analysis";
}

// One error of the build: its lines at level 2, status -1.
void refuse(std::initializer_list<std::string_view> lines, std::int32_t& status) {
    for (const std::string_view l : lines) MSGPUT(l);
    MSGUSE(2);
    status = -1;
}

// The shape record of a pair in directory 1.
struct ShapeRecord {
    bool found = false;
    std::string type = std::string(16, ' ');
    // Three lines of 72 characters; plan_pair_spectrum is given only the first.
    std::string text = std::string(3 * 72, ' ');
    std::array<std::int32_t, 2> scales{};
    std::array<float, 10> parameters{};
};

// A name that is absent and a record that cannot be read both come back with found false, and
// store_pair_spectra treats them alike.
ShapeRecord fetch_shape(std::string_view name) {
    ShapeRecord shape;
    auto& h = function_handles();
    if (!h.ensure() || find_by_name(h.table(), h.field(kFunNam), name) == 0) return shape;
    std::int32_t n = static_cast<std::int32_t>(shape.parameters.size()), ierr = 0;
    QVFUNC("GET", name, shape.type, shape.text, shape.scales, n, shape.parameters, ierr);
    shape.found = ierr == 0;
    return shape;
}

// What one spectrum record holds.
struct SpectrumRecord {
    std::string name, type;
    std::vector<float> parameters;
    // Points to the caller's array without owning it. The array has to stay unchanged until
    // store_spectrum returns, which copies the values for the kept record.
    const std::array<float, kGridPoints>* ordinates = nullptr;  // none: parameters only
};

// Stores the record in the current directory (directory 1), an earlier record of the
// name replaced whole, and notes its name (and, with its ordinates, the record);
// false after a message when it fails.
bool store_spectrum(const SpectrumRecord& r, const ShapeRecord& shape, const std::array<float, kGridPoints>& grid,
                    std::vector<std::string>& stored, std::vector<WaveSpectrum>& records) {
    // The old record goes first; if it cannot be removed, the error code blocks every later step
    // and nothing is written.
    std::int32_t ierr = delete_function(r.name) ? 0 : -1;
    std::string type = r.type;
    type.resize(16, ' ');
    std::string text = shape.text;
    std::array<std::int32_t, 2> scales = shape.scales;
    // QVFUNC also serves for reading and takes its arguments as changeable, so it works on copies
    // and the record and shape passed in stay as they are.
    std::vector<float> par = r.parameters;
    std::int32_t n = static_cast<std::int32_t>(par.size());
    if (ierr == 0) QVFUNC("PUT", r.name, type, text, scales, n, par, ierr);
    // The name is noted before the ordinates are written. If that second step fails,
    // delete_temporary_spectra still knows the half-stored record and can remove it.
    if (ierr == 0) stored.push_back(r.name);
    if (ierr == 0 && r.ordinates != nullptr) QVFUNV(r.name, kGridPoints, grid, *r.ordinates, ierr);
    // Only a record stored completely, ordinates included, is kept in memory for the sea state
    // cache; one with parameters alone is noted by name only.
    if (ierr == 0 && r.ordinates != nullptr) {
        WaveSpectrum kept;
        kept.name = r.name;
        kept.type = type;
        kept.parameters = r.parameters;
        kept.frequencies.assign(grid.begin(), grid.end());
        kept.ordinates.assign(r.ordinates->begin(), r.ordinates->end());
        records.push_back(std::move(kept));
    }
    if (ierr == 0) return true;
    MSGPUT("The wave spectrum $$$$$$$$ of the environment could not be stored");
    MSITXT(r.name);
    MSGUSE(2);
    return false;
}

// The values of the wave statistics record of one direction.
struct Statistics {
    std::int32_t record = 0;
    std::string type;
    std::vector<float> par, hs, tz, prb;
    std::vector<std::string> spc, spr;
};

// The spectrum records of the pairs of one direction (step 9 of the build).
bool store_pair_spectra(std::int32_t d, DirectionTables& t, const std::vector<std::string>& pair_shape,
                        bool peak_periods, float gravity, const std::array<float, kGridPoints>& grid,
                        std::int32_t kind, DirectionEnvironment& env, std::int32_t& status) {
    std::vector<std::string>& stored = env.storedSpectra;
    std::array<float, kGridPoints> ordinates{};
    // Each pair is handled on its own: name, shape, plan, evaluation, storage. A failure ends the
    // loop, and the records of earlier pairs stay listed in storedSpectra for later deletion.
    for (std::int32_t p = 1; p <= t.pairCount; ++p) {
        const auto pi = static_cast<std::size_t>(p - 1);
        const std::optional<std::string> name = pair_spectrum_name(d, p);
        if (!name) {
            refuse({"Too many wave spectra for a wave direction of the environment", closing_line(kind)},
                   status);
            return false;
        }
        t.pairSpectrum[pi] = *name;
        const std::string shape_name = pair_shape[pi];
        ShapeRecord shape = fetch_shape(shape_name);
        if (!shape.found) {
            MSGPUT("Wave spectrum shape with name $$$$$$$$ does not exist");
            MSITXT(shape_name);
            MSGPUT("General Gamma shape assumed");
            MSGPUT("with L = 5 and N = 4");
            MSGUSE(1);
            // Starts from an empty record so that nothing of a failed read remains. The gamma type
            // leads to the parameter branch below, which reads L and N from entries 1 and 2.
            shape = ShapeRecord{};
            shape.type = "WAV-SPC-GAMMA";
            shape.parameters[1] = 5.0f;
            shape.parameters[2] = 4.0f;
        }
        const PairSpectrumPlan plan =
            plan_pair_spectrum(shape.type, shape.text.substr(0, 72), t.pairPeriod[pi], peak_periods);
        const auto& sp = shape.parameters;
        SpectrumRecord r;
        r.name = *name;
        r.type = plan.recordType;
        std::int32_t ierr = 0;
        switch (plan.kind) {
            case PairSpectrumKind::kPerCell:
                // The marker replaces the pair's name and tells readers of the tables that no
                // single spectrum stands for the pair; the names are found per cell in
                // cellSpectrum.
                t.pairSpectrum[pi] = std::string(kHsDependentPair);
                for (const std::int32_t c : t.pairCells[pi]) {
                    const auto ci = static_cast<std::size_t>(c - 1);
                    const std::optional<std::string> cell_name = cell_spectrum_name(d, c);
                    if (!cell_name) {
                        refuse({"Too many wave spectra for a wave direction of the environment",
                                closing_line(kind)},
                               status);
                        return false;
                    }
                    // Local copies are passed because QVWSPC takes them by reference. The record
                    // holds both the planned period and the value of period after the call.
                    float hs = t.cellHs[ci], period = plan.period, alpha = 0.0f;
                    // The peak frequency is 2 pi over the period: a period of 10 gives about
                    // 0.628.
                    float wp = static_cast<float>(2.0 * 3.14159265358979 / double(plan.period));
                    QVWSPC(plan.code, kGridPoints, grid, ordinates, hs, period, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f,
                           gravity, ierr);
                    SpectrumRecord cr;
                    cr.name = *cell_name;
                    cr.type = plan.recordType;
                    cr.parameters = {float(kGridPoints), t.cellHs[ci], plan.period,
                                     static_cast<float>(2.0 * 3.14159265358979 / double(plan.period)), period,
                                     float(plan.code)};
                    cr.ordinates = &ordinates;
                    // The comma expression sets the status before false is returned. The ordinates
                    // array is reused for the next cell, which is possible because its values have
                    // been stored and copied by then.
                    if (!store_spectrum(cr, shape, grid, stored, env.storedRecords)) return status = -1, false;
                    t.cellSpectrum[ci] = *cell_name;
                }
                break;
            case PairSpectrumKind::kEvaluated: {
                // Evaluated once at Hs = 1, because the cells of the pair share period and shape
                // but differ in Hs.
                float hs = 1.0f, period = plan.period, alpha = 0.0f, wp = 0.0f;
                // The parameter count from the plan serves as the mark of JONSWAP, so another
                // evaluated type planned with 9 parameters would also be handled as JONSWAP here.
                const bool jonswap = plan.parameterCount == 9;
                QVWSPC(plan.code, kGridPoints, grid, ordinates, hs, period, alpha, wp, 0.0f,
                       jonswap ? sp[1] : 0.0f, jonswap ? sp[2] : 0.0f, jonswap ? sp[3] : 0.0f, gravity, ierr);
                // Built after the evaluation, since wp and alpha start at zero and the record
                // takes the values that QVWSPC leaves in them. The list lengths, 9 and 4, match
                // parameterCount in the plan.
                if (jonswap)
                    r.parameters = {float(kGridPoints), 1.0f, plan.period, wp, alpha, sp[1], sp[2], sp[3], 1.0f};
                else
                    r.parameters = {float(kGridPoints), 1.0f, plan.period, wp};
                r.ordinates = &ordinates;
                if (!store_spectrum(r, shape, grid, stored, env.storedRecords)) return status = -1, false;
                break;
            }
            case PairSpectrumKind::kParameters:
                // The closed-form statistics read the parameters; the ordinates on the
                // grid serve the integration of the other transfer functions, as for
                // the gamma spectra that the spectrum commands store.
                QVGSPC(kGridPoints, grid, 1.0f, plan.period, sp[1], sp[2], ordinates, ierr);
                r.parameters = {0.0f, 1.0f, plan.period, 0.0f, sp[1], sp[2]};
                // When the ordinates cannot be evaluated, the record is still stored with its
                // parameters, which is enough for the closed-form statistics.
                if (ierr == 0) r.ordinates = &ordinates;
                if (!store_spectrum(r, shape, grid, stored, env.storedRecords)) return status = -1, false;
                break;
            case PairSpectrumKind::kNone:
                break;
        }
    }
    return true;
}

// Reads the wave statistics of one direction; false after the error message.
bool read_statistics(std::string_view name, float direction, std::int32_t kind, Statistics& s,
                     std::int32_t& status) {
    auto& h = statistics_handles();
    // Record 0 stands for both a missing name and a table that could not be opened; each ends in
    // the same refusal.
    s.record = h.ensure() ? find_by_name(h.table(), h.field(kWstNam), name) : 0;
    if (s.record == 0) {
        MSGPUT("Wave statistics with name $$$$$$$$ does not exist");
        MSITXT(name);
        MSGPUT("but is referred from direction $$$$$$$$E$$$");
        MSIREA(direction);
        refuse({closing_line(kind)}, status);
        return false;
    }
    const std::int32_t t = h.table(), r = s.record;
    // The type is read into 16 characters, so a longer name arrives cut: "ALL-PARAM-SCATTER" as
    // "ALL-PARAM-SCATTE". This is why RSENVD compares with both forms.
    std::string type(16, ' ');
    std::int32_t n16 = 16;
    RQXC1(storage::JGET, t, r, h.field(kWstTyp), type, n16);
    // Null characters become blanks, so that trimming the end leaves the bare type name for the
    // comparisons in RSENVD.
    for (char& c : type)
        if (c == '\0') c = ' ';
    s.type = std::string(trim_trailing(type));
    s.par.assign(150, 0.0f);
    std::int32_t got = 0;
    RQXRA1(storage::JGET, t, r, h.field(kWstPar), s.par, 150, got);
    // Keeps 150 words whatever number was read, because the later code indexes fixed positions;
    // the highest, in the 25th weather row, is word 140.
    s.par.resize(150, 0.0f);
    // Checked before the reads below, which are limited to kEnvironmentCells; a larger table is
    // refused instead of being analysed in part.
    if (stored_count(t, r, h.field(kWstHsi)) > kEnvironmentCells) {
        MSGPUT("Wave statistics with name $$$$$$$$ has more than $$$ sea states");
        MSITXT(name);
        MSIINT(kEnvironmentCells);
        refuse({closing_line(kind)}, status);
        return false;
    }
    s.hs = read_reals(t, r, h.field(kWstHsi), kEnvironmentCells);
    s.tz = read_reals(t, r, h.field(kWstTzi), kEnvironmentCells);
    s.prb = read_reals(t, r, h.field(kWstPrb), kEnvironmentCells);
    s.spc = read_texts(t, r, h.field(kWstSpc), kEnvironmentCells, 8);
    s.spr = read_texts(t, r, h.field(kWstSpr), kEnvironmentCells, 8);
    return true;
}

// Step 8: the cells of a scatter diagram and their pairs.
bool scatter_cells(const Statistics& s, float tol_tz, std::int32_t kind, DirectionTables& t,
                   std::vector<std::string>& pair_shape, std::int32_t& status) {
    // A cell needs Hs, period and probability, so the shortest list sets the count: lengths 120,
    // 120 and 118 give 118 cells.
    const std::size_t n = std::min({s.hs.size(), s.tz.size(), s.prb.size()});
    std::vector<std::string> shapes(n), spreading(n);
    for (std::size_t c = 0; c < n; ++c) {
        // Shape and spreading are optional. A missing shape becomes a blank name, and if no shape
        // has that name, store_pair_spectra falls back on the gamma shape; missing spreading
        // counts as "NONE".
        shapes[c] = c < s.spc.size() ? s.spc[c] : std::string(8, ' ');
        spreading[c] = c < s.spr.size() ? s.spr[c] : std::string("NONE    ");
    }
    CellPairs pairs;
    group_cells_into_pairs(std::span<const float>(s.tz).first(n), shapes, tol_tz, closing_line(kind), pairs,
                           status);
    if (status != 0) return false;
    t.directionKind = 2;
    t.cellCount = static_cast<std::int32_t>(n);
    // The count is taken while pairs still holds its periods; they are moved into the tables
    // below.
    t.pairCount = static_cast<std::int32_t>(pairs.pairPeriod.size());
    t.cellPair = pairs.cellPair;
    t.cellHs.assign(s.hs.begin(), s.hs.begin() + static_cast<std::ptrdiff_t>(n));
    t.cellProbability.assign(s.prb.begin(), s.prb.begin() + static_cast<std::ptrdiff_t>(n));
    t.cellSpreading = spreading;
    t.cellSpectrum.assign(n, std::string(8, ' '));
    t.pairCells = std::move(pairs.pairCells);
    t.pairPeriod = std::move(pairs.pairPeriod);
    t.pairSpectrum.assign(static_cast<std::size_t>(t.pairCount), std::string(8, ' '));
    pair_shape = std::move(pairs.pairShape);
    // An empty diagram is accepted with a largest Hs of zero; the test keeps max_element from
    // being dereferenced on an empty range.
    t.maxHs = n == 0 ? 0.0f : *std::max_element(t.cellHs.begin(), t.cellHs.end());
    t.modelIntegers = {static_cast<std::int32_t>(s.par[0]), 1, 1, 0, 0, 0};
    // The direction as a whole takes the spreading of its last cell, while a parametric model
    // takes the first entry stored.
    t.directionSpreading = n == 0 ? std::string("NONE    ") : spreading.back();
    return true;
}

// A parameter word of a model rounded to the nearest integer (halves away from
// zero), or truncated; a value beyond any count becomes one.
std::int32_t nearest(float v) {
    // The clamp comes before the rounding, so the conversion to 32 bits cannot overflow on a large
    // value. 2.5 gives 3, and 1e9 gives 1000000, which the range check on the class counts then
    // refuses.
    return static_cast<std::int32_t>(std::lround(std::clamp(v, -1.0e6f, 1.0e6f)));
}
std::int32_t truncated(float v) { return static_cast<std::int32_t>(std::clamp(v, -1.0e6f, 1.0e6f)); }

// Step 7: the cells and pairs of a parametric (Nordenstroem) model: one pair per
// period class at the period that QVLTSH gives it, the Hs classes of each period
// class as cells at their midpoints.
bool parametric_cells(const Statistics& s, std::string_view name, float gravity, float length, std::int32_t kind,
                      DirectionTables& t, std::vector<std::string>& pair_shape, std::int32_t& status) {
    // Takes one-based word numbers: par(4) is s.par[3].
    const auto par = [&](std::size_t k) { return s.par[k - 1]; };
    const std::int32_t classes = nearest(par(4)), nhs = nearest(par(5)), ntz = nearest(par(6));
    // The tables hold 25 classes of each kind; at least two period classes make a
    // step between their periods.
    if (classes < 1 || classes > kModelClasses || nhs < 1 || nhs > kModelClasses || ntz < 2 ||
        ntz > kModelClasses) {
        MSGPUT("Wave statistics with name $$$$$$$$ is a Nordenstroems");
        MSITXT(name);
        MSGPUT("model of $$$$ weather data rows, $$$$ Hs classes and $$$$ Tz");
        MSIINT(classes);
        MSIINT(nhs);
        MSIINT(ntz);
        refuse({"classes. A long term analysis takes 1 to 25 rows, 1 to 25 Hs",
                "classes and 2 to 25 Tz classes", closing_line(kind)},
               status);
        return false;
    }
    t.directionKind = 1;
    t.modelIntegers = {truncated(par(1)), truncated(par(2)), truncated(par(3)), classes, nhs, ntz};
    t.modelReals = {par(10), par(11)};
    std::array<float, kModelClasses> visual{};
    // Each weather row takes five words from word 16 on: the visual period, then four class
    // values. For the third row, j = 2, the period is word 26 and the values are words 27 to 30.
    for (std::int32_t j = 0; j < classes; ++j) {
        const auto first = static_cast<std::size_t>(16 + 5 * j);
        visual[static_cast<std::size_t>(j)] = par(first);
        for (std::size_t v = 0; v < 4; ++v) t.modelClasses[static_cast<std::size_t>(j)][v] = par(first + 1 + v);
    }
    t.maxHs = par(9);
    std::array<float, kModelClasses> periods{};
    float step = 0.0f;
    // Must run before QVDINT, which needs the step and the periods that this call produces.
    QVLTSH(ntz, classes, nearest(par(7)), nearest(par(8)), length, par(15), par(12), gravity, par(13), par(14),
           visual, step, periods, t.modelSummary);
    QVDINT(periods, step, ntz, visual, classes, par(13), par(14), par(15), length, nearest(par(7)), gravity, 1.0e-5f,
           t.modelCells);
    const std::string shape = s.spc.empty() ? std::string(8, ' ') : s.spc.front();
    const std::string spreading = s.spr.empty() ? std::string("NONE    ") : s.spr.front();
    // The periods from QVLTSH are dimensionless, and the factor sqrt(length / gravity) turns them
    // into seconds. A length of 100 and gravity of 9.81 give about 3.19, so a period of 2.5
    // becomes about 7.98 s.
    const double scale = std::sqrt(static_cast<double>(length) / gravity);
    const auto n = static_cast<std::size_t>(nhs * ntz);
    t.cellCount = nhs * ntz;
    t.pairCount = ntz;
    t.cellPair.resize(n);
    t.cellHs.resize(n);
    // Zeros only hold the place; cell_probabilities computes the real values from the model when
    // they are asked for.
    t.cellProbability.assign(n, 0.0f);
    t.cellSpreading.assign(n, spreading);
    t.cellSpectrum.assign(n, std::string(8, ' '));
    t.pairSpectrum.assign(static_cast<std::size_t>(ntz), std::string(8, ' '));
    t.pairCells.assign(static_cast<std::size_t>(ntz), {});
    t.pairPeriod.resize(static_cast<std::size_t>(ntz));
    pair_shape.assign(static_cast<std::size_t>(ntz), shape);
    for (std::int32_t p = 1; p <= ntz; ++p) {
        const auto pi = static_cast<std::size_t>(p - 1);
        t.pairPeriod[pi] = static_cast<float>(scale * periods[pi]);
        for (std::int32_t k = 1; k <= nhs; ++k) {
            // The Hs class varies fastest within a period class: with 10 Hs classes, period class
            // 3 and Hs class 4 give cell 24. cell_probabilities hands the same number to PRSEAS,
            // so this order must not change alone.
            const std::int32_t c = (p - 1) * nhs + k;
            const auto ci = static_cast<std::size_t>(c - 1);
            t.cellPair[ci] = p;
            // The midpoint of the Hs class: with a maximum Hs of 10 and 5 classes, class 3 gives
            // 2.5 * 10 / 5 = 5.
            t.cellHs[ci] = (static_cast<float>(k) - 0.5f) * par(9) / static_cast<float>(nhs);
            t.pairCells[pi].push_back(c);
        }
    }
    t.directionSpreading = spreading;
    return true;
}

}  // namespace

// Goes through the names that store_spectrum noted and deletes their records from directory 1. The
// names are forgotten only when every deletion succeeded, so that a later call can try again; the
// copies in memory are dropped even if one failed. If directory 1 cannot be reached, nothing
// changes.
bool delete_temporary_spectra() {
    DirectionEnvironment& env = direction_environment();
    DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) return false;
    bool all = true;
    for (const std::string& name : env.storedSpectra) {
        if (trim_trailing(name) == kHsDependentPair) continue;
        // The deletion stands before the && so that it is still tried for the remaining names
        // after one has failed.
        all = delete_function(name) && all;
    }
    if (all) env.storedSpectra.clear();
    env.storedRecords.clear();
    return all;
}

namespace {

// The number of function records of directory 1; -1 when it cannot be counted.
std::int32_t function_records() {
    DirectoryBracket bracket;
    auto& h = function_handles();
    if (bracket.switch_to(1) != 0 || !h.ensure()) return -1;
    // Preset to -1, so that a count RQNREC does not deliver reads as unknown.
    std::int32_t n = -1;
    RQNREC(h.table(), n);
    return n;
}

}  // namespace

// Hands the spectra kept in memory to the cache, but only while they still match the database: the
// build must have finished, and neither the model change count nor the number of function records
// may have moved since. Otherwise it returns silently and the cache gets nothing from here.
void keep_environment_spectra(SeaStateCache& cache) {
    const DirectionEnvironment& env = direction_environment();
    // The record count is compared last because it needs a switch of directory; the two cheap
    // tests often settle the matter before it.
    if (env.functionRecords < 0 || env.modelChanges != storage::model_change_count() ||
        function_records() != env.functionRecords)
        return;
    for (const WaveSpectrum& s : env.storedRecords) cache.keep(s);
}

}  // namespace response

// Builds the tables direction by direction: it reads the direction and its statistics, forms cells
// and pairs, then stores the pair spectra in directory 1. The first error ends the build with
// STATUS -1, leaving earlier directions filled and their spectra stored for
// delete_temporary_spectra to remove. KIND 1 is the long-term response, KIND 2 the workability
// analysis. NDIR may be zero; DIRS, NAMES and PAR3 must each hold at least NDIR entries.
void RSENVD(std::int32_t KIND, std::int32_t NDIR, std::span<const float> DIRS, float TOLTZ, float GRAVITY,
            float LENGTH, std::span<std::string> NAMES, std::span<float> PAR3, std::int32_t& STATUS) {
    using namespace response;
    STATUS = 0;
    DirectionEnvironment& env = direction_environment();
    if (NDIR > kEnvironmentDirections || NDIR < 0 || DIRS.size() < static_cast<std::size_t>(NDIR) ||
        NAMES.size() < static_cast<std::size_t>(NDIR) || PAR3.size() < static_cast<std::size_t>(NDIR)) {
        MSGPUT("$$$$$ wave directions are selected. At most $$ wave directions");
        MSIINT(NDIR);
        MSIINT(kEnvironmentDirections);
        refuse({"can be analysed together", closing_line(KIND)}, STATUS);
        return;
    }
    DirectoryBracket bracket;
    // Read before the switch, because the frequency grid belongs to the directory that was current
    // at the call, not to directory 1.
    const std::array<float, kGridPoints> grid = frequency_grid(current_directory());
    if (bracket.switch_to(1) != 0) {
        STATUS = -1;
        return;
    }
    // Forgets the names of the previous build. Its records must be removed with
    // delete_temporary_spectra beforehand, since afterwards only those whose names come up again
    // are replaced.
    env.storedSpectra.clear();
    env.storedRecords.clear();
    // Marks the build as unfinished. Any early return leaves -1 here, and keep_environment_spectra
    // then refuses to fill the cache.
    env.functionRecords = -1;
    MSGPUT("Establishing environmental data for $$ wave directions");
    MSIINT(NDIR);
    MSGUSE(0);
    double sum = 0.0;
    for (std::int32_t d = 1; d <= NDIR; ++d) {
        const auto di = static_cast<std::size_t>(d - 1);
        const float direction = DIRS[di];
        DirectionTables& t = env.directions[di];
        // Clears what an earlier analysis left in this slot, before any path that skips the
        // direction or returns.
        t = DirectionTables{};
        t.directionSpreading = "NONE    ";
        NAMES[di] = std::string(8, ' ');
        PAR3[di] = 0.0f;
        // Step 1: the wave direction.
        std::string text(72, ' '), statistics(8, ' ');
        float probability = 0.0f;
        std::int32_t st = 0;
        RSFWDA("GET", direction, text, probability, statistics, st);
        if (st != 0) {
            MSGPUT("Wave direction $$$$$F$$ does not exist");
            MSIREA(direction);
            refuse({closing_line(KIND)}, STATUS);
            return;
        }
        NAMES[di] = statistics;
        // Step 2: a long-term response skips a direction that never occurs.
        if (KIND == 1 && probability == 0.0f) {
            MSGPUT("Direction probability is set to zero. Long term");
            MSGPUT("response is not performed for wave direction $$$$$$F$$");
            MSIREA(direction);
            MSGUSE(1);
            // The direction keeps its reset tables and gets no cells or spectra, and STATUS is
            // unaffected. A workability analysis does not come here and treats such a direction
            // like the others.
            continue;
        }
        // Steps 3 to 5: the wave statistics.
        const std::string_view sta = trim_trailing(statistics);
        if (sta == "NONE" || sta == "$NONE" || sta.empty()) {
            MSGPUT("Wave statistics have not been assigned to wave direction $$$$$F$$");
            MSIREA(direction);
            refuse({closing_line(KIND)}, STATUS);
            return;
        }
        Statistics s;
        if (!read_statistics(statistics, direction, KIND, s, STATUS)) return;
        t.directionProbability = probability;
        // Summed in double precision and judged after the loop; skipped directions have
        // probability zero and would add nothing.
        sum += probability;
        PAR3[di] = s.par[2];
        // Step 6: by type.
        if (s.type == "ALL-PARAM-SCATTE" || s.type == "ALL-PARAM-SCATTER") {
            MSGPUT("Wave statistics with name $$$$$$$$ is an All-Parameter");
            MSITXT(statistics);
            refuse({"scatter diagram. This is not handled in Kaventor"}, STATUS);
            return;
        }
        // Any type other than this one and the refused all-parameter kind is read as a scatter
        // diagram.
        const bool parametric = s.type == "NORDENSTROM";
        if (parametric && KIND == 2) {
            MSGPUT("Wave statistics with name $$$$$$$$ is a Nordenstroems");
            MSITXT(statistics);
            refuse({"model. It cannot be used in a workability analysis"}, STATUS);
            return;
        }
        // Tells plan_pair_spectrum that the diagram's periods are peak periods; for every other
        // type they are passed on as zero-crossing periods.
        const bool peak_periods = s.type == "HSTP-SCATTER";
        // Steps 7 to 10: the cells, their pairs and the pair spectra.
        std::vector<std::string> pair_shape;
        const bool cells = parametric ? parametric_cells(s, statistics, GRAVITY, LENGTH, KIND, t, pair_shape, STATUS)
                                      : scatter_cells(s, TOLTZ, KIND, t, pair_shape, STATUS);
        if (!cells ||
            !store_pair_spectra(d, t, pair_shape, peak_periods, GRAVITY, grid, KIND, env, STATUS)) {
            // Ensures that a failure is reported as an error even if the failing step left STATUS
            // at zero.
            if (STATUS == 0) STATUS = -1;
            return;
        }
    }
    // An incomplete sum only sets the flag to 0 and leaves STATUS at 0, so the results per
    // direction remain usable. KIND 2 leaves the flag as it was.
    if (KIND == 1) env.probabilitiesComplete = direction_probabilities_complete(sum) ? 1 : 0;
    // Both marks are taken after the last spectrum is stored, so that the build's own records are
    // included and do not look like a later change to keep_environment_spectra.
    env.functionRecords = function_records();
    env.modelChanges = storage::model_change_count();
}
