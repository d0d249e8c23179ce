// environment/commands/assign_commands.cpp
//
// The ASSIGN handlers: earthquake functions of the global directions, probability
// and wave statistics of the frequency-domain wave directions, spectrum shapes and
// spreading functions of the cells of a scatter diagram, the individual waves of a
// deterministic direction and the thickness correction of an S-N curve (with
// QVTSNC). Every accept that writes environment data moves the model-change count.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "environment/commands/command_dispatch.hpp"
#include "environment/commands/command_support.hpp"
#include "environment/library/wave_directions.hpp"
#include "environment/commands/environment_handlers.hpp"
#include "environment/commands/sea_state_checks.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using namespace envcmd;
using storage::FieldHandles;
using storage::JGET;
using storage::JNOADR;
using storage::JPUT;

// The enumerators are positions in the name list of the handles just below, so a field added or
// moved in one must be added or moved in the other. The same holds for the four pairs that follow.
enum Fwd : std::size_t { kFwdDir, kFwdPrb, kFwdSta };
FieldHandles& fwd() {
    static FieldHandles h{"FWD.DIR", "FWD.PRB", "FWD.STA"};
    return h;
}
enum Wst : std::size_t { kWstNam, kWstTyp, kWstHsi, kWstTzi, kWstSpc, kWstSpr };
FieldHandles& wst() {
    static FieldHandles h{"WST.NAM", "WST.TYP", "WST.HSI", "WST.TZI", "WST.SPC", "WST.SPR"};
    return h;
}
enum Dwd : std::size_t { kDwdDir, kDwdAng, kDwdDis, kDwdHgt, kDwdOcc };
FieldHandles& dwd() {
    static FieldHandles h{"DWD.DIR", "DWD.ANG", "DWD.DIS", "DWD.HGT", "DWD.OCC"};
    return h;
}
enum Eqd : std::size_t { kEqdNam, kEqdDmp, kEqdSpc, kEqdScl };
FieldHandles& eqd() {
    static FieldHandles h{"EQD.NAM", "EQD.DMP", "EQD.SPC", "EQD.SCL"};
    return h;
}
enum Snc : std::size_t { kSncNam, kSncThi };
FieldHandles& snc() {
    static FieldHandles h{"SNC.NAM", "SNC.THI"};
    return h;
}
// This table has no enumeration of its own. Its two names stand in the same order as those of snc,
// which lets QVTSNC use positions 0 and 1 on either table.
FieldHandles& sn2() {
    static FieldHandles h{"SN2.NAM", "SN2.THI"};
    return h;
}

// ---- wave directions ---------------------------------------------------------------------

// The FWD record of a direction in degrees typed in the dialog; -1 with the refusal
// when the model has no such frequency-domain direction.
std::int32_t frequency_direction(float degrees, std::int32_t& status) {
    auto& h = fwd();
    std::int32_t rec = JNOADR;
    if (ready(h)) {
        // Directions are indexed as whole hundredths of a degree, with 360 degrees added: 45
        // degrees gives (360 + 45) * 100 = 40500. Rounding to the nearest whole number absorbs the
        // inexact last digits of the float.
        const std::int32_t key = nearest((360.0 + static_cast<double>(degrees)) * 100.0);
        std::int32_t pos = 0;
        RQFNDI(h.table(), h.field(kFwdDir), key, pos, rec);
    }
    if (rec > 0) return rec;
    MSGPUT("Wave direction $$$$$$$F$$$ does not exist");
    MSIREA(degrees);
    MSGUSE(2);
    new_try();
    // Status is set here, so callers can simply return when the record number is not positive.
    status = 1;
    return JNOADR;
}

// ---- cells of a scatter diagram -------------------------------------------------------------

// True when the model holds a superelement, whose fatigue check takes the wave
// statistics of its directions.
bool fatigue_model() {
    std::string superelement(16, ' ');
    HXGETC("SUPERELEMENT", superelement);
    // A blank name and the text $NONE both mean that there is no superelement.
    const std::string name = trimmed(superelement);
    return !name.empty() && name != "$NONE";
}

// Whether the wave statistics of the name may be assigned to a frequency-domain
// direction: a Nordenstroem model only on a model without a superelement (the
// response part's long-term responses take it; the fatigue check cannot), a scatter
// diagram only when every cell gives a spectrum that single precision holds with the
// shape it names. Otherwise the refusal says why; a name without a record is left to
// the run, which names it.
bool statistics_usable(const std::string& name, float direction) {
    auto& h = wst();
    const std::int32_t rec = ready(h) ? find_by_name(h, kWstNam, name, 8) : JNOADR;
    if (rec <= 0) return true;
    const std::string type = trimmed(read_text(h, kWstTyp, rec, 16));
    const std::string n = trimmed(name);
    char degrees[32];
    std::snprintf(degrees, sizeof degrees, "%.2f", static_cast<double>(direction));
    // Comparing just the first nine letters accepts the type whether it is stored in full or cut
    // short by the 16-character field.
    if (type.rfind("NORDENSTR", 0) == 0) {
        if (!fatigue_model()) return true;
        MSGPUT("Wave statistics " + n + " is a Nordenstroem model, which the fatigue check");
        MSGPUT("cannot use: assign a scatter diagram to direction " + std::string(degrees) + " (CREATE");
        MSGPUT("WAVE-STATISTICS makes one; a Nordenstroem model serves the long-term");
        MSGPUT("responses of a model of hydrodynamic results).");
        MSGUSE(2);
        return false;
    }
    const std::vector<float> hs = read_reals(h, kWstHsi, rec), periods = read_reals(h, kWstTzi, rec);
    const std::vector<std::string> names = read_names(h, kWstSpc, rec, 8);
    std::vector<environment::SpectrumShape> shapes;
    for (const std::string& shape : names) shapes.push_back(stored_shape(trimmed(shape)));
    // A diagram without stored shapes is checked as if it had the Pierson-Moskowitz function
    // PDPM1.
    if (shapes.empty()) shapes.push_back(stored_shape("PDPM1"));
    const auto unsound = first_unsound_cell(hs, periods, shapes, period_label(type), n == "ZRV-NA" || n == "ZRV-WW");
    if (!unsound) return true;
    // Cells are numbered from 1 in messages and from 0 in the vectors. When there are fewer shapes
    // than cells, the last shape is described for the cells beyond the list.
    const auto cell = static_cast<std::size_t>(unsound->cell - 1);
    MSGPUT("Wave statistics " + n + " is not assigned to direction " + std::string(degrees) + ". Its cell " +
           std::to_string(unsound->cell) + ",");
    MSGPUT("with the " + environment::shape_description(shapes[std::min(cell, shapes.size() - 1)]) +
           " shape " + trimmed(cell < names.size() ? names[cell] : std::string("PDPM1")) + ":");
    for (const std::string& line : unsound->lines) MSGPUT(line);
    MSGUSE(2);
    return false;
}

// A missing record is refused here with status 1, while statistics_usable lets it pass. Handlers
// that go on to use the record itself call this one.
std::int32_t wave_statistics(const std::string& name, std::int32_t& status) {
    auto& h = wst();
    const std::int32_t rec = ready(h) ? find_by_name(h, kWstNam, name, 8) : JNOADR;
    if (rec > 0) return rec;
    MSGPUT("Wave statistics $$$$$$$$$$$$ does not exist");
    MSITXT(trimmed(name));
    MSGPUT("It may have been deleted by another command");
    MSGUSE(2);
    new_try();
    status = 1;
    return JNOADR;
}

// The cells of "All" or "Part": the selection of the SeaSta radio box, with the
// window bounds of "Part"; false (status 1) when a value cannot be read.
struct CellWindow {
    // The four bounds are read from the dialog when this is false. Both ends of a range belong to
    // it, so a cell lying exactly on a bound is inside.
    bool all = true;
    float low_hs = 0, upp_hs = 0, low_tz = 0, upp_tz = 0;
};
bool read_window(CellWindow& w, std::int32_t& status) {
    // position_of gives the place in the list counted from 1, and 0 when the text matches neither,
    // so 0 is refused together with a failed read.
    const std::int32_t cells = position_of(get_alternative("SeaSta", 20, status), {"All", "Part"});
    if (status != 0 || cells == 0) return status = 1, false;
    w.all = cells == 1;
    // The reads form a chain: the first failure stops it, and status is then set to 1, so callers
    // return without reporting anything themselves.
    if (!w.all) {
        XSGREA("LowHs", w.low_hs, status);
        if (status == 0) XSGREA("UppHs", w.upp_hs, status);
        if (status == 0) XSGREA("LowTz", w.low_tz, status);
        if (status == 0) XSGREA("UppTz", w.upp_tz, status);
        if (status != 0) return status = 1, false;
    }
    return true;
}

// Sets the name field (SPC or SPR) of the cells in the window.
void set_cells(std::int32_t rec, std::size_t field, const CellWindow& w, const std::string& name) {
    auto& h = wst();
    const std::vector<float> hs = read_reals(h, kWstHsi, rec), tz = read_reals(h, kWstTzi, rec);
    // The larger count is used so that All also overwrites entries beyond the present cells: with
    // 12 names held and 10 cells, 12 names are written.
    const std::int32_t n = std::max(held_entries(h, field, rec), static_cast<std::int32_t>(hs.size()));
    if (w.all) {
        write_names(h, field, rec, std::vector<std::string>(static_cast<std::size_t>(n), padded(name, 8)), 8);
        return;
    }
    // Cells are written one at a time, so those outside the window keep their names. The loop
    // stops at the shorter of the two lists, and vector index i is entry i + 1 of the field.
    for (std::size_t i = 0; i < hs.size() && i < tz.size(); ++i)
        if (w.low_hs <= hs[i] && hs[i] <= w.upp_hs && w.low_tz <= tz[i] && tz[i] <= w.upp_tz)
            write_names(h, field, rec, {padded(name, 8)}, 8, static_cast<std::int32_t>(i + 1));
}

// The shape a spectrum-shape accept gives the cells (1 Pierson-Moskowitz, 2 JONSWAP,
// 3 general gamma, 4 ISSC, 5 Torsethaugen), as its function record will hold it.
environment::SpectrumShape assigned_shape(std::int32_t shape, float gamma, float sigma_a, float sigma_b,
                                          float l_factor, float n_factor, const std::string& version) {
    // The five types stand in the order of the shape numbers. The clamp keeps the lookup inside
    // the table for a number outside 1 to 5.
    static const std::string_view types[] = {"WAV-SHA-PM", "WAV-SHA-JONSWAP", "WAV-SHA-GAMMA", "WAV-SHA-ISSC",
                                             "WAV-SHA-TORS"};
    environment::SpectrumShape s;
    s.type = std::string(types[static_cast<std::size_t>(std::clamp(shape, 1, 5) - 1)]);
    // The first parameter is 0 because the function's number is not known yet; shape_function
    // fills that place when it creates the record. The remaining ones follow the order used there.
    if (shape == 2) s.parameters = {0.0f, gamma, sigma_a, sigma_b};
    if (shape == 3) s.parameters = {0.0f, l_factor, n_factor};
    if (shape == 5) s.version = version;  // "Full" or "Simplified", as the function's text holds it
    return s;
}

// True when the shape gives a sound spectrum at every sea state of the diagram's
// cells in the window; otherwise the refusal names the first cell that does not.
bool shape_sound_in_window(std::int32_t rec, const std::string& name, const std::string& type,
                           const CellWindow& w, const environment::SpectrumShape& shape) {
    const std::vector<float> hs = read_reals(wst(), kWstHsi, rec), tz = read_reals(wst(), kWstTzi, rec);
    std::vector<float> cell_hs, cell_period;
    // The check sees a list without the skipped cells, so the original numbers are kept beside it.
    // If cells 4, 7 and 9 lie in the window and the second one fails, the refusal names cell 7.
    std::vector<std::int32_t> cell_number;
    for (std::size_t i = 0; i < hs.size() && i < tz.size(); ++i) {
        if (!w.all && !(w.low_hs <= hs[i] && hs[i] <= w.upp_hs && w.low_tz <= tz[i] && tz[i] <= w.upp_tz)) continue;
        cell_hs.push_back(hs[i]);
        cell_period.push_back(tz[i]);
        cell_number.push_back(static_cast<std::int32_t>(i + 1));
    }
    const auto unsound = first_unsound_cell(cell_hs, cell_period, {shape}, period_label(type),
                                            name == "ZRV-NA" || name == "ZRV-WW");
    if (!unsound) return true;
    MSGPUT("Spectrum shape " + environment::shape_description(shape));
    MSGPUT("is not assigned to wave statistics " + name + ". Its cell " +
           std::to_string(cell_number[static_cast<std::size_t>(unsound->cell - 1)]) + ":");
    for (const std::string& line : unsound->lines) MSGPUT(line);
    MSGUSE(2);
    return false;
}

// The shape function of a spectrum shape, found or created; its name.
std::string shape_function(std::int32_t shape, float gamma, float sigma_a, float sigma_b, float l_factor,
                           float n_factor, const std::string& version) {
    // The empty entries belong to shapes 2 and 3, which do not reach these tables because they
    // take numbered names further down.
    static const std::string_view fixed_names[] = {"PDPM1", "", "", "PDIS", "PDTS"};
    static const std::string_view fixed_types[] = {"WAV-SHA-PM", "", "", "WAV-SHA-ISSC", "WAV-SHA-TORS"};
    if (shape == 1 || shape == 4 || shape == 5) {
        const auto k = static_cast<std::size_t>(shape - 1);
        FunctionData f;
        const std::string name(fixed_names[k]);
        // Pierson-Moskowitz and ISSC carry no settings, so an existing function is used as it
        // stands. The Torsethaugen function is read back and rewritten, because its text has to
        // hold the version just chosen.
        if (function_exists(name)) {
            if (shape != 5) return name;
            (void)get_function(name, f, 4);
        } else {
            f.name = padded(name, 8);
            f.type = padded(fixed_types[k], 16);
            f.parameters.assign(4, 0.0f);
        }
        if (shape == 5) f.set_text(0, padded(version, 10));
        (void)put_function(f);
        return name;
    }
    const bool jonswap = shape == 2;
    const std::string type = jonswap ? "WAV-SHA-JONSWAP" : "WAV-SHA-GAMMA";
    // The search serves two ends: it looks for a function with the same parameters and, on the
    // way, finds the highest number used, which is kept in the first parameter.
    std::int32_t largest = 0;
    for (const auto& n : list_names("FUN.NAM", type, 8)) {
        FunctionData f;
        if (!get_function(n, f, 4)) continue;
        // Stored functions may have fewer than four values; the missing ones are filled with 0 so
        // that p[1] to p[3] can be read below.
        f.parameters.resize(4, 0.0f);
        const auto& p = f.parameters;
        largest = std::max(largest, nearest(p[0]));
        // Values closer than 0.00001 count as equal, so a gamma of 3.3 that comes back slightly
        // changed by rounding still finds its function. The number in p[0] takes no part in the
        // comparison.
        const bool same = jonswap ? std::fabs(p[1] - gamma) < 1e-5f && std::fabs(p[2] - sigma_a) < 1e-5f &&
                                        std::fabs(p[3] - sigma_b) < 1e-5f
                                  : std::fabs(p[1] - l_factor) < 1e-5f && std::fabs(p[2] - n_factor) < 1e-5f;
        if (same) return trimmed(n);
    }
    // A new function takes the next number; a name left by an earlier function of
    // another type is skipped, so that no two records share a name.
    std::int32_t number = largest + 1;
    // If 2 is the highest number found, the name tried first is PDJO3 or PDGM3; when that name is
    // taken, the number goes up by one until a free name is reached.
    std::string name = (jonswap ? "PDJO" : "PDGM") + std::to_string(number);
    while (function_exists(name)) name = (jonswap ? "PDJO" : "PDGM") + std::to_string(++number);
    FunctionData f;
    f.name = padded(name, 8);
    f.type = padded(type, 16);
    // The number goes in as the first parameter, where the search above looks for it the next time
    // a function is created.
    if (jonswap) f.parameters = {static_cast<float>(number), gamma, sigma_a, sigma_b};
    else f.parameters = {static_cast<float>(number), l_factor, n_factor};
    (void)put_function(f);
    return name;
}

// A real array field of a record (at most capacity values).
std::vector<float> read_array(const FieldHandles& h, std::size_t field, std::int32_t rec, std::int32_t capacity) {
    // The buffer is given its full capacity before the read and cut to the count returned
    // afterwards. The clamp keeps a count outside 0 to capacity from resizing it wrongly.
    std::vector<float> v(static_cast<std::size_t>(capacity), 0.0f);
    std::int32_t n = 0;
    RQXRA1(JGET, h.table(), rec, h.field(field), v, capacity, n);
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, capacity)));
    return v;
}

// ---- earthquake directions -------------------------------------------------------------------

std::int32_t earthquake_record(const std::string& direction, bool damping) {
    auto& h = eqd();
    if (!ready(h)) return JNOADR;
    // An existing record is returned unchanged. Otherwise a new one is prepared, so after a
    // positive return the caller has just its own function name left to write.
    std::int32_t rec = find_by_name(h, kEqdNam, direction, 8);
    if (rec > 0) return rec;
    std::int32_t ierr = 0;
    RQRECN(h.table(), rec, ierr);
    if (ierr != 0 || rec <= 0) return JNOADR;
    write_text(h, kEqdNam, rec, direction, 8);
    // A new record receives one function from the caller, so the other one is marked UNDEFINE: the
    // spectrum when damping is assigned, the damping when a spectrum is. The scale starts at 1.
    write_text(h, damping ? kEqdSpc : kEqdDmp, rec, "UNDEFINE", 8);
    float one = 1.0f;
    RQXR1(JPUT, h.table(), rec, h.field(kEqdScl), one);
    return rec;
}

// ---- thickness correction ------------------------------------------------------------------

// Tells that an earthquake function has been assigned at a global direction.
void report_earthquake_assigned(std::string_view function, std::string_view name, std::string_view direction) {
    MSGPUT(function);
    MSGADD(1, trimmed(name));
    MSGADD(1, "has been assigned at direction");
    MSGADD(1, trimmed(direction));
    MSGUSE(0);
}

}  // namespace

// ---- the handlers ---------------------------------------------------------------------------

void QVAEQD(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION == "Ass+EqD+Nam+Fil") {
        STATUS = put_names("DmpNam", list_names("FUN.NAM", "EQU-DMP", 8)) != 0 ? 1 : 0;
    } else if (ACTION == "Ass+EqD+Acc") {
        const std::string direction = get_alternative("GloDir", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        const std::string name = get_text("DmpNam", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        // The record is looked up after both dialog values have been read, so a failed read does
        // not leave a half-filled new record behind.
        const std::int32_t rec = earthquake_record(direction, true);
        if (rec <= 0) return void(STATUS = 1);
        write_text(eqd(), kEqdDmp, rec, name, 8);
        report_earthquake_assigned("Earthquake DAMPING function", name, direction);
    } else {
        illegal_callback("QVAEQD", ACTION, STATUS);
    }
}

void QVAEQS(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION == "Ass+EqS+Nam+Fil") {
        STATUS = put_names("SpcNam", list_names("FUN.NAM", "EQU-SPC", 8)) != 0 ? 1 : 0;
    } else if (ACTION == "Ass+EqS+Nam+Upd") {
        const std::string direction = get_alternative("GloDir", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        // The dialog shows a scale of 1 for a direction without a record. This equals the scale
        // that a new record starts with.
        float scale = 1.0f;
        auto& h = eqd();
        const std::int32_t rec = ready(h) ? find_by_name(h, kEqdNam, direction, 8) : JNOADR;
        if (rec > 0) RQXR1(JGET, h.table(), rec, h.field(kEqdScl), scale);
        XSPREA("Scale", scale, STATUS);
        if (STATUS != 0) STATUS = 1;
    } else if (ACTION == "Ass+EqS+Acc") {
        const std::string direction = get_alternative("GloDir", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        const std::string name = get_text("SpcNam", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        float scale = 1.0f;
        XSGREA("Scale", scale, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        // Direction, spectrum name and scale are all in hand before a record can be created; the
        // false asks for one whose damping is still undefined.
        const std::int32_t rec = earthquake_record(direction, false);
        if (rec <= 0) return void(STATUS = 1);
        write_text(eqd(), kEqdSpc, rec, name, 8);
        RQXR1(JPUT, eqd().table(), rec, eqd().field(kEqdScl), scale);
        report_earthquake_assigned("Earthquake spectrum function", name, direction);
    } else {
        illegal_callback("QVAEQS", ACTION, STATUS);
    }
}

void QVAWDP(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION == "Ass+WDP+Dir+Fil") {
        // The vector is sized to the 1000 directions passed as the limit to QVFWDA, and n tells
        // XSPRVC how many of them to show.
        std::vector<float> dirs(1000, 0.0f);
        std::int32_t n = 0, left = 0, nout = 0;
        QVFWDA(1000, n, dirs, left);
        XSPRVC("WavDir", dirs, n, nout, STATUS);
        if (STATUS != 0) STATUS = 1;
        return;
    }
    if (ACTION != "Ass+WDP+Dir+Upd" && ACTION != "Ass+WDP+Acc") return illegal_callback("QVAWDP", ACTION, STATUS);
    float direction = 0.0f;
    XSGREA("WavDir", direction, STATUS);
    if (STATUS != 0) return void(STATUS = 1);
    const std::int32_t rec = frequency_direction(direction, STATUS);
    // No status is set here because frequency_direction has already reported the missing direction
    // and set it to 1.
    if (rec <= 0) return;
    auto& h = fwd();
    if (ACTION == "Ass+WDP+Dir+Upd") {
        float p = 0.0f;
        RQXR1(JGET, h.table(), rec, h.field(kFwdPrb), p);
        XSPREA("Prob", p, STATUS);
        if (STATUS != 0) STATUS = 1;
        return;
    }
    float p = 0.0f;
    XSGREA("Prob", p, STATUS);
    if (STATUS != 0) return void(STATUS = 1);
    // The wave data are checked after the probability has been read and before it is stored, so a
    // refusal leaves the old probability in the record.
    if (!wave_data_usable()) return void(STATUS = 1);
    RQXR1(JPUT, h.table(), rec, h.field(kFwdPrb), p);
    MSGPUT("WAVE DIRECTION PROBABILITY OF $$$$$$$F$$ UPDATED");
    MSIREA(direction);
    MSGUSE(0);
}

void QVAWST(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION != "Ass+WSt+Dir+Upd" && ACTION != "Ass+WSt+Acc") return illegal_callback("QVAWST", ACTION, STATUS);
    float direction = 0.0f;
    XSGREA("WavDir", direction, STATUS);
    if (STATUS != 0) return void(STATUS = 1);
    const std::int32_t rec = frequency_direction(direction, STATUS);
    if (rec <= 0) return;
    auto& h = fwd();
    if (ACTION == "Ass+WSt+Dir+Upd") {
        const std::string sta = read_text(h, kFwdSta, rec, 8);
        const std::string t = trimmed(sta);
        // UNDEFINE, $NONE and a blank name all stand for no statistics, and the field is then
        // shown without a value.
        if (t == "UNDEFINE" || t == "$NONE" || t.empty()) XSPTVL("StaNam", STATUS);
        else XSPTXT("StaNam", sta, STATUS);
        if (STATUS != 0) STATUS = 1;
        return;
    }
    const std::string name = get_text("StaNam", 8, STATUS);
    if (STATUS != 0) return void(STATUS = 1);
    // Both checks run before the write, so a refusal keeps the statistics the direction had. The
    // second, which may read the whole diagram, is skipped if the first fails.
    if (!wave_data_usable() || !statistics_usable(name, direction)) return void(STATUS = 1);
    write_text(h, kFwdSta, rec, name, 8);
    MSGPUT("WAVE STATISTICS OF DIRECTION $$$$$$F$$ UPDATED");
    MSIREA(direction);
    MSGUSE(0);
}

void QVAWSS(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION == "Ass+WSS+Nam+Fil") {
        STATUS = put_names("StaNam", list_names("WST.NAM", " ", 8)) != 0 ? 1 : 0;
        return;
    }
    if (ACTION == "Ass+WSS+Upd") {
        // These are the starting values of the dialog. They are put one by one, and the first
        // failure stops the rest and turns into status 1.
        const std::pair<std::string_view, std::string_view> texts[] = {
            {"SpcTyp", "Pierson Moskowitz"}, {"SeaSta", "All"}, {"Version", "FULL"}};
        XSPALT(texts[0].first, texts[0].second, STATUS);
        if (STATUS == 0) XSPALT(texts[1].first, texts[1].second, STATUS);
        const std::pair<std::string_view, float> reals[] = {
            {"Gamma", 3.3f}, {"SigmaA", 0.07f}, {"SigmaB", 0.09f}, {"LFac", 5.0f}, {"NFac", 4.0f}};
        for (const auto& [key, value] : reals)
            if (STATUS == 0) XSPREA(key, value, STATUS);
        if (STATUS == 0) XSPALT(texts[2].first, texts[2].second, STATUS);
        if (STATUS != 0) STATUS = 1;
        return;
    }
    if (ACTION != "Ass+WSS+Acc") return illegal_callback("QVAWSS", ACTION, STATUS);
    const std::string name = get_text("StaNam", 8, STATUS);
    if (STATUS != 0) return void(STATUS = 1);
    const std::int32_t shape = position_of(get_alternative("SpcTyp", 20, STATUS),
                                           {"Pierson Moskowitz", "Jonswap", "General Gamma", "ISSC", "Torsethaugen"});
    if (STATUS != 0 || shape == 0) return void(STATUS = 1);
    // The five numbers are read whatever the shape is, so a value that cannot be read refuses the
    // command even if the chosen shape does not use it.
    float gamma = 0, sigma_a = 0, sigma_b = 0, l_factor = 0, n_factor = 0;
    XSGREA("Gamma", gamma, STATUS);
    if (STATUS == 0) XSGREA("SigmaA", sigma_a, STATUS);
    if (STATUS == 0) XSGREA("SigmaB", sigma_b, STATUS);
    if (STATUS == 0) XSGREA("LFac", l_factor, STATUS);
    if (STATUS == 0) XSGREA("NFac", n_factor, STATUS);
    if (STATUS != 0) return void(STATUS = 1);
    const std::string version = trimmed(get_alternative("Version", 10, STATUS));
    if (STATUS != 0) return void(STATUS = 1);
    CellWindow window;
    if (!read_window(window, STATUS)) return;
    const std::int32_t rec = wave_statistics(name, STATUS);
    if (rec <= 0) return;
    const std::string type = trimmed(read_text(wst(), kWstTyp, rec, 16));
    const std::string n = trimmed(name);
    // The full type has 17 characters and the field is read with 16, so the text arrives without
    // its last R. The longer spelling is accepted as well.
    if (type == "ALL-PARAM-SCATTE" || type == "ALL-PARAM-SCATTER") {
        MSGPUT("Wave statistics $$$$$$$$ is of type ALL-PARAM-SCATTER,");
        MSITXT(n);
        MSGPUT("hence a spectrum shape cannot be assigned.");
        MSGUSE(1);
        return void(STATUS = 1);
    }
    // Three texts are enough, since the message that uses them is given for shapes 1 to 3.
    static const std::string_view shape_texts[] = {"Pierson Moskowitz", "Jonswap", "General Gamma"};
    // This test and the next tie the ISSC shape and the ISSC-SCATTER type to each other: neither
    // is accepted without the other. Torsethaugen needs HSTP-SCATTER, but that type also takes
    // shapes 1 to 3.
    if (shape <= 3 && type == "ISSC-SCATTER") {
        MSGPUT("Wave statistics " + n + " is of type ISSC-SCATTER and can not be");
        MSGPUT("assiged to " + std::string(shape_texts[shape - 1]) + " spectrum.");
        MSGUSE(1);
        return void(STATUS = 1);
    }
    if (shape == 4 && type != "ISSC-SCATTER") {
        MSGPUT("Wave statistics " + n + " is not of type ISSC-SCATTER. Assign wave");
        MSGPUT("statistics of correct type for the ISSC");
        MSGPUT("spectrum.");
        MSGUSE(1);
        return void(STATUS = 1);
    }
    if (shape == 5 && type != "HSTP-SCATTER") {
        MSGPUT("Wave statistics " + n + " is not of type HSTP-SCATTER. Assign wave");
        MSGPUT("statistics of correct type for the ");
        MSGPUT("Torsethaugen spectrum.");
        MSGUSE(1);
        return void(STATUS = 1);
    }
    // The spectrum is checked before shape_function runs, because that call may create a function
    // record, and a refused assignment must not leave one behind.
    if (!shape_sound_in_window(rec, n, type, window, assigned_shape(shape, gamma, sigma_a, sigma_b, l_factor,
                                                                     n_factor, version)))
        return void(STATUS = 1);
    const std::string function = shape_function(shape, gamma, sigma_a, sigma_b, l_factor, n_factor, version);
    // The cells are given the name of the function and not its parameters, so the function had to
    // exist before this step.
    set_cells(rec, kWstSpc, window, function);
    MSGPUT("SPECTRUM SHAPE UPDATED FOR WAVE STATISTICS $$$$$$$$$$$$ ");
    MSITXT(n);
    MSGUSE(0);
}

void QVAWSF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION == "Ass+WSF+Sta+Fil") {
        STATUS = put_names("StaNam", list_names("WST.NAM", " ", 8)) != 0 ? 1 : 0;
    } else if (ACTION == "Ass+WSF+Spr+Fil") {
        std::vector<std::string> names = list_names("FUN.NAM", "WAV-SPR", 8, 999);
        // NONE is added after the functions found, so it can be chosen even if the model has no
        // spreading function.
        names.push_back(padded("NONE", 8));
        STATUS = put_names("SprNam", names) != 0 ? 1 : 0;
    } else if (ACTION == "Ass+WSF+Sta+Upd") {
        const std::string name = get_text("StaNam", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        const std::int32_t rec = wave_statistics(name, STATUS);
        if (rec <= 0) return;
        // The dialog has room for one name, so the spreading of the first cell is shown even if
        // other cells of the diagram hold different ones.
        const auto spr = read_names(wst(), kWstSpr, rec, 8, 1);
        if (!spr.empty()) XSPTXT("SprNam", spr.front(), STATUS);
        if (STATUS != 0) STATUS = 1;
    } else if (ACTION == "Ass+WSF+Acc") {
        const std::string name = get_text("StaNam", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        const std::string spreading = get_text("SprNam", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        const std::int32_t rec = wave_statistics(name, STATUS);
        if (rec <= 0) return;
        // The window is read after the record has been found, so an unknown statistics name is
        // reported first.
        CellWindow window;
        if (!read_window(window, STATUS)) return;
        // The name goes into the cells as it was chosen; NONE is stored like the name of a
        // function.
        set_cells(rec, kWstSpr, window, spreading);
    } else {
        illegal_callback("QVAWSF", ACTION, STATUS);
    }
}

void QVAINW(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    // This action is handled before the count of directions, so it works on a model that has no
    // deterministic direction.
    if (ACTION == "Ass+IWa+Upd") {
        XSPAPV("OccVec", 0, STATUS);
        if (STATUS != 0) STATUS = 1;
        return;
    }
    if (ACTION != "Ass+IWa+Dir+Fil" && ACTION != "Ass+IWa+Dir+Upd" && ACTION != "Ass+IWa+Occ+Fil" &&
        ACTION != "Ass+IWa+Acc")
        return illegal_callback("QVAINW", ACTION, STATUS);
    auto& h = dwd();
    std::int32_t count = 0;
    if (ready(h)) RQNREC(h.table(), count);
    if (count <= 0) {
        MSGPUT("No deterministic wave directions exist");
        MSGUSE(2);
        return void(STATUS = 1);
    }
    if (ACTION == "Ass+IWa+Dir+Fil") {
        std::vector<float> dirs(1000, 0.0f);
        std::int32_t n = 0, left = 0, nout = 0;
        QVDWDA(1000, n, dirs, left);
        XSPRVC("WavDir", dirs, n, nout, STATUS);
        if (STATUS != 0) STATUS = 1;
        return;
    }
    float direction = 0.0f;
    XSGREA("WavDir", direction, STATUS);
    if (STATUS != 0) return void(STATUS = 1);
    std::int32_t pos = 0, rec = JNOADR;
    // The same key as for the frequency-domain directions, in hundredths of a degree with 360
    // degrees added: 45 degrees gives 4500 + 36000 = 40500.
    RQFNDI(h.table(), h.field(kDwdDir), nearest(100.0 * direction) + 36000, pos, rec);
    if (rec <= 0) {
        MSGPUT("Wave direction $$$$$$$F$$$ does not exist");
        MSIREA(direction);
        MSGUSE(2);
        return void(STATUS = 1);
    }
    if (ACTION == "Ass+IWa+Dir+Upd") {
        XSPAPV("OccVec", -1, STATUS);
        if (STATUS == 0) XSPALT("Distr", read_text(h, kDwdDis, rec, 72), STATUS);
        const std::vector<float> occ = read_array(h, kDwdOcc, rec, 100);
        if (STATUS == 0) {
            // The first occurrence belongs to the largest height and is therefore the total number
            // of waves. If it is missing or 0, both the total and the list are shown without a
            // value.
            if (!occ.empty() && occ.front() > 0.0f) {
                XSPREA("Total", occ.front(), STATUS);
                std::int32_t nout = 0;
                if (STATUS == 0) XSPRVC("OccVec", occ, static_cast<std::int32_t>(occ.size()), nout, STATUS);
            } else {
                XSPTVL("Total", STATUS);
                if (STATUS == 0) XSPTVL("OccVec", STATUS);
            }
        }
        if (STATUS != 0) STATUS = 1;
        return;
    }
    const std::vector<float> heights = read_array(h, kDwdHgt, rec, 100);
    if (ACTION == "Ass+IWa+Occ+Fil") {
        std::vector<std::string> labels;
        // The labels follow the stored order of the heights, so the value entered at place i
        // belongs to height i.
        for (const float hgt : heights)
            labels.push_back(padded("Number of waves with H <= " + services::real_as_text(hgt, "Pretty", 6, 10), 36));
        STATUS = put_names("OccVec", labels) != 0 ? 1 : 0;
        return;
    }
    // Changing the answer to upper case lets the comparisons below work for Linear and LINEAR
    // alike. The same upper-case text is stored in the record.
    const std::string kind = trimmed(upper(get_alternative("Distr", 72, STATUS)));
    if (STATUS != 0) return void(STATUS = 1);
    const auto n = heights.size();
    std::vector<float> occ;
    if (kind == "LINEAR") {
        float total = 0.0f;
        XSGREA("Total", total, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        // A total below 1 leaves zeros for all heights, and the height check is then skipped; its
        // logarithm would be negative, so the formula below is not used for it.
        occ.assign(n, 0.0f);
        if (total >= 1.0f) {
            // The logarithm of the number of waves above a height falls linearly from
            // log10 T at height 0 to 0 at the largest height, which must be positive.
            if (n == 0 || !(heights[0] > 0.0f)) {
                MSGPUT("Wave direction $$$$$F$$ is NOT updated since the largest wave height is 0.");
                MSIREA(direction);
                MSGUSE(1);
                return void(STATUS = 1);
            }
            // The largest height takes the total itself; the formula would give one wave less
            // there, since 10 to the power 0 is 1.
            occ[0] = total;
            // With a total of 1000 and heights 20 and 10, lt is 3 and the second exponent is (1 -
            // 10/20) * 3 = 1.5. About 31.6 waves lie above 10, so 968.4 is stored; a height of 0
            // gives 0.
            const double lt = std::log10(static_cast<double>(total));
            for (std::size_t i = 1; i < n; ++i)
                occ[i] = static_cast<float>(total - std::pow(10.0, (1.0 - heights[i] / heights[0]) * lt));
        }
    } else if (kind == "PIECEWISE") {
        std::vector<float> values(100, 0.0f);
        std::int32_t m = 0;
        XSGRVC("OccVec", values, 100, m, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        values.resize(static_cast<std::size_t>(std::clamp(m, 0, 100)));
        // The flag lets the loop report each rising pair before the command is refused. Equal
        // neighbours are accepted: 1000, 900, 900 passes, while 1000, 900, 950 is refused for its
        // last pair.
        bool rising = false;
        for (std::size_t i = 1; i < values.size(); ++i) {
            if (!(values[i] > values[i - 1])) continue;
            rising = true;
            MSGPUT("N (H <= $$$$$$$G$$$ ) = $$$$$$$G$$$ is greater than");
            // The list may hold more values than there are heights; the message then shows 0 as
            // the height.
            MSIREA(i < n ? heights[i] : 0.0f);
            MSIREA(values[i]);
            MSGPUT("N (H <= $$$$$$$G$$$ ) = $$$$$$$G$$$");
            MSIREA(i - 1 < n ? heights[i - 1] : 0.0f);
            MSIREA(values[i - 1]);
            MSGUSE(2);
        }
        if (rising) {
            MSGPUT("Wave direction $$$$$F$$ is NOT updated since occurrences not descending.");
            MSIREA(direction);
            MSGPUT("Cumulative distribution must be specified.");
            MSGUSE(1);
            return void(STATUS = 1);
        }
        occ = values;
    } else {
        // Neither distribution was named, so the handler leaves before the first write and the
        // record stays as it was.
        return void(STATUS = 1);
    }
    write_text(h, kDwdDis, rec, kind, 72);
    std::int32_t nval = static_cast<std::int32_t>(occ.size());
    // With no values the occurrence field is not written and keeps its contents, although the
    // distribution name above has been stored.
    if (nval > 0) RQXRA1(JPUT, h.table(), rec, h.field(kDwdOcc), occ, nval, nval);
    MSGPUT("Wave direction $$$$$$$F$$ updated");
    MSIREA(direction);
    MSGUSE(0);
}

// Status is written on failure only, -2 for an illegal action and -1 for an unknown curve, so
// callers set it to 0 beforehand. The triple holds reference thickness, cut-off thickness and
// exponent.
void QVTSNC(std::string_view ACTION, std::string_view NAME, std::span<float> TRIPLE, std::int32_t& STATUS) {
    const std::string name = padded(NAME, 16);
    const std::string act = trimmed(ACTION);
    auto cannot = [&] {
        MSGPUT("Cannot access thickness correction for " + trimmed(name));
    };
    if (act != "GET" && act != "PUT") {
        MSGPUT("PROGRAMMING ERROR: Illegal ACTION in QVTSNC");
        MSGPUT("QVTSNC called with ACTION: " + act + ", SNCNAM:" + trimmed(name));
        cannot();
        MSGUSE(2);
        STATUS = -2;
        return;
    }
    // The curve is sought in the SNC table first and in SN2 only if it is not there. From then on
    // h points to the table that holds it, so the read and the write below need no further
    // distinction.
    FieldHandles* h = &snc();
    std::int32_t rec = ready(*h) ? find_by_name(*h, kSncNam, name, 16) : JNOADR;
    if (rec <= 0 && ready(sn2())) {
        h = &sn2();
        rec = find_by_name(*h, 0, name, 16);
    }
    if (rec <= 0) {
        MSGPUT(trimmed(name) + " is not an SN curve");
        cannot();
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    std::vector<float> t(3, 0.0f);
    std::int32_t n = 3;
    if (act == "GET") {
        RQXRA1(JGET, h->table(), rec, h->field(1), t, 3, n);
        // The span's own length limits the copy, so a caller with fewer than three places receives
        // just those values.
        for (std::size_t i = 0; i < 3 && i < TRIPLE.size(); ++i) TRIPLE[i] = t[i];
        return;
    }
    // Places that a short span does not supply stay 0 from the initialisation above.
    for (std::size_t i = 0; i < 3 && i < TRIPLE.size(); ++i) t[i] = TRIPLE[i];
    // A reference thickness that is not above 0 means no correction, and the other two values are
    // cleared with it. Written this way, the test also catches a value that is not a number.
    if (!(t[0] > 0.0f)) t = {0.0f, 0.0f, 0.0f};
    RQXRA1(JPUT, h->table(), rec, h->field(1), t, 3, n);
}

void QVASNT(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION == "Ass+SNT+Upd") {
        // The name is read with a status of its own: if none can be read yet, the dialog is filled
        // from zeros and the handler does not fail.
        std::int32_t st = 0;
        const std::string name = get_text("Name", 16, st);
        std::vector<float> t(3, 0.0f);
        if (st == 0 && !trimmed(name).empty()) {
            std::int32_t ts = 0;
            QVTSNC("GET", name, t, ts);
            if (ts != 0) return void(STATUS = 1);
        }
        const float ref = t[0], cut = t[1], k = t[2];
        // The stored triple does not say which choice made it, so the choice is worked out.
        // Thicknesses 25 and 25 with exponent 0.25 are the standard T curve; 25 and 16 with the
        // same exponent stay Arbitrary; an exponent near 0 is None.
        std::string kind = "Arbitrary";
        if (std::fabs(k) < 0.001f) kind = "None";
        else if (std::fabs(k - 0.25f) < 0.001f && 0.001f * ref > std::fabs(ref - cut)) kind = "Standard T curve";
        XSPALT("Tcorr", kind, STATUS);
        const std::pair<std::string_view, float> values[] = {
            {"ThickRef", ref}, {"ThickCut", cut}, {"Exponent", k}, {"ThickRefStdT", ref}};
        for (const auto& [key, value] : values) {
            if (STATUS != 0) break;
            // A value of 0 is shown as an empty field, which covers the case of a curve without
            // correction.
            if (value > 0.0f) XSPREA(key, value, STATUS);
            else XSPTVL(key, STATUS);
        }
        if (STATUS != 0) STATUS = 1;
        return;
    }
    if (ACTION != "Ass+SNT+Acc") return illegal_callback("QVASNT", ACTION, STATUS);
    const std::string name = get_text("Name", 16, STATUS);
    if (STATUS != 0) return void(STATUS = 1);
    const std::int32_t kind = position_of(get_alternative("Tcorr", 20, STATUS), {"None", "Standard T curve", "Arbitrary"});
    if (STATUS != 0 || kind == 0) return void(STATUS = 1);
    std::vector<float> t(3, 0.0f);
    // The standard T curve asks for one thickness and uses it for reference and cut-off alike,
    // with exponent 0.25; the update action recognises it again by these values. For None the
    // three zeros go to QVTSNC unchanged.
    if (kind == 2) {
        XSGREA("ThickRefStdT", t[0], STATUS);
        t[1] = t[0];
        t[2] = 0.25f;
    } else if (kind == 3) {
        XSGREA("ThickRef", t[0], STATUS);
        if (STATUS == 0) XSGREA("ThickCut", t[1], STATUS);
        if (STATUS == 0) XSGREA("Exponent", t[2], STATUS);
    }
    // One check serves the reads of both branches, so nothing reaches QVTSNC after a failed read.
    if (STATUS != 0) return void(STATUS = 1);
    std::int32_t ts = 0;
    QVTSNC("PUT", name, t, ts);
    if (ts != 0) return void(STATUS = 1);
    MSGPUT(kind == 1 ? "No thickness correction" : "Thickness correction");
    MSGADD(1, "assigned to SN-curve");
    MSGADD(1, trimmed(name));
    MSGUSE(0);
}

namespace envcmd {
void reset_assign_handlers() {
    // The six handle sets are static and outlive a command, so a set added to this unit must be
    // added to this list too.
    for (FieldHandles* h : {&fwd(), &wst(), &dwd(), &eqd(), &snc(), &sn2()}) h->reset();
}
}  // namespace envcmd
