// environment/commands/function_commands.cpp
//
// CREATE of earthquake damping functions and earthquake spectra, and CREATE and
// CHANGE of wave spreading functions: tabulated or parametric functions of the
// function table FUN. Every refusal comes before anything is written.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "environment/commands/command_support.hpp"
#include "environment/commands/environment_handlers.hpp"
#include "environment/library/function_table.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using namespace envcmd;

// Directions are degrees in the dialog and radians in the function table; QVCWSF uses this
// constant for both conversions.
constexpr double kPi = 3.14159265358979323846;

// "Function ... already exists" with the existing type; true when it exists.
bool already_exists(const std::string& name, std::int32_t& status) {
    // A free name leaves the status as it was, so callers must have cleared it before.
    if (!function_exists(name)) return false;
    FunctionData f;
    (void)get_function(name, f, 1);
    // Each MSITXT follows the MSGPUT whose $ field it fills, so the pairs must stay together and
    // in this order.
    MSGPUT("Function $$$$$$$$$$$$ already exists");
    MSITXT(trimmed(name));
    MSGPUT("as function type: $$$$$$$$$$$$$$$$");
    MSITXT(trimmed(f.type));
    MSGUSE(2);
    new_try();
    status = 1;
    return true;
}

// Points sorted by ascending abscissa, each value carried with its abscissa.
void sort_points(std::vector<float>& x, std::vector<float>& y) {
    // An index is sorted instead of the points, so both arrays can follow one order: x = {3, 1, 2}
    // with y = {30, 10, 20} gives the order 1, 2, 0 and then {1, 2, 3} with {10, 20, 30}.
    std::vector<std::size_t> order(x.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps points of equal abscissa in the order they were entered.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return x[a] < x[b]; });
    std::vector<float> sx, sy;
    for (const auto i : order) {
        sx.push_back(x[i]);
        sy.push_back(i < y.size() ? y[i] : 0.0f);
    }
    x = std::move(sx);
    y = std::move(sy);
}

// Reads two dialog columns as pairs. No points at all still returns true with both arrays empty,
// and the caller must test for that; false means a failed read, with status 1.
bool read_points(std::string_view xkey, std::string_view ykey, std::int32_t capacity, std::vector<float>& x,
                 std::vector<float>& y, std::int32_t& status) {
    x.assign(static_cast<std::size_t>(capacity), 0.0f);
    y.assign(static_cast<std::size_t>(capacity), 0.0f);
    std::int32_t nx = 0, ny = 0;
    XSGRVC(xkey, x, capacity, nx, status);
    if (status == 1) nx = 0, status = 0;  // an empty matrix holds no value
    if (status == 0) XSGRVC(ykey, y, capacity, ny, status);
    if (status == 1) ny = 0, status = 0;
    if (status != 0) return status = 1, false;
    // Only complete pairs are kept: 5 abscissas with 3 values give 3 points, and the last two
    // abscissas are dropped.
    const std::int32_t n = std::clamp(std::min(nx, ny), 0, capacity);
    x.resize(static_cast<std::size_t>(n));
    y.resize(static_cast<std::size_t>(n));
    return true;
}

// Serves both earthquake handlers. The code is built into the action texts, so "EqD" answers to
// "Cre+EqD+Acc"; a code other than "EqD" is treated as a spectrum.
void create_tabulated(std::string_view routine, std::string_view code, std::string_view action,
                      std::int32_t& status) {
    const bool damping = code == "EqD";
    const std::string c(code);
    if (action == "Cre+" + c + "+Upd") {
        // Each step runs only while the status is 0, so the first failure stops the filling, and
        // its code is turned into 1.
        XSPALT("Type", damping ? "Constant" : "Displacement", status);
        if (status == 0) XSPTVL("Freq", status);
        if (status == 0) XSPTVL("Value", status);
        if (status != 0) status = 1;
        return;
    }
    if (action == "Cre+" + c + "+Nam+Acc") {
        const std::string name = get_text("Name", 8, status);
        if (status != 0) return void(status = 1);
        (void)already_exists(name, status);
        return;
    }
    if (action != "Cre+" + c + "+Acc") return illegal_callback(routine, action, status);
    const std::string name = get_text("Name", 8, status);
    if (status != 0) return void(status = 1);
    // Refused without a message here; the "+Nam+Acc" action above is the one that reports an
    // existing name.
    if (function_exists(name)) return void(status = 1);
    const std::string description = get_text("Descr", 72, status);
    if (status != 0) return void(status = 1);
    // The position in this list, counted from 1, becomes the kind, and 0 means no match. The
    // spectrum names must keep the order of spectrum_types below: "Displacement" is kind 2 and
    // picks entry 1, "EQU-SPC-DIS".
    const std::vector<std::string_view> kinds = damping ? std::vector<std::string_view>{"Constant", "Frequency Dependent"}
                                                        : std::vector<std::string_view>{"Acceleration", "Displacement",
                                                                                        "Velocity"};
    const std::int32_t kind = position_of(get_alternative("Type", 72, status), kinds);
    if (status != 0 || kind == 0) return void(status = 1);
    FunctionData f;
    f.name = padded(name, 8);
    f.set_text(0, description);
    f.set_text(1, "Angular frequency");
    f.set_text(2, "Density");
    f.scales = {1, 1};
    std::vector<float> x, y;
    if (damping && kind == 1) {
        float coefficient = 0.0f;
        XSGREA("Coeff", coefficient, status);
        if (status != 0) return void(status = 1);
        f.type = padded("EQU-DMP-CON", 16);
        // Constant damping is held in this one parameter. x stays empty, which later skips the
        // writing of points.
        f.parameters = {coefficient};
    } else {
        if (!read_points("Freq", "Value", 201, x, y, status)) return;
        // Tested before put_function, so a function without points leaves no record behind.
        if (x.empty()) {
            MSGPUT("No wave frequencies specified. The");
            MSGPUT(damping ? "earthquake damping function is not stored" : "earthquake spectrum is not stored");
            MSGUSE(2);
            return void(status = 1);
        }
        sort_points(x, y);
        static const std::string_view spectrum_types[] = {"EQU-SPC-ACC", "EQU-SPC-DIS", "EQU-SPC-VEL"};
        f.type = padded(damping ? std::string_view("EQU-DMP-FRQ") : spectrum_types[kind - 1], 16);
        // For a tabulated function the single parameter is its number of points.
        f.parameters = {static_cast<float>(x.size())};
    }
    // The record goes in first and its points follow in a second call under the same padded name.
    if (!put_function(f)) return void(status = 1);
    if (!x.empty()) {
        std::int32_t ierr = 0;
        QVFUNV(f.name, static_cast<std::int32_t>(x.size()), x, y, ierr);
    }
    MSGPUT(damping ? "Earthquake DAMPING function" : "Earthquake spectrum function");
    MSGADD(1, trimmed(name));
    MSGADD(1, "is created.");
    MSGUSE(0);
}

void missing_spreading(const std::string& name, std::int32_t& status) {
    MSGPUT("Wave spreading function $$$$$$$$ does not exist");
    MSITXT(trimmed(name));
    MSGUSE(2);
    status = 1;
}

}  // namespace

void QVCEQD(std::string_view ACTION, std::int32_t& STATUS) {
    // Cleared first because the shared routine tests the status after its calls, and some of its
    // paths set it only on refusal.
    STATUS = 0;
    create_tabulated("QVCEQD", "EqD", ACTION, STATUS);
}

void QVCEQS(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    create_tabulated("QVCEQS", "EqS", ACTION, STATUS);
}

void QVCWSF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    const std::string_view a = ACTION;
    // Create and change start from the same defaults: cosine power with exponent 2.
    if (a == "Cre+WSF+Upd" || a == "Cha+WSF+Upd") {
        XSPALT("Type", "Cosine Power", STATUS);
        if (STATUS == 0) XSPINT("Power", 2, STATUS);
        for (const std::string_view key : {"Descr", "Dir", "Weight"})
            if (STATUS == 0) XSPTVL(key, STATUS);
        if (STATUS != 0) STATUS = 1;
        return;
    }
    if (a == "Cha+WSF+Nam+Fil") {
        STATUS = put_names("Name", list_names("FUN.NAM", "WAV-SPR", 8)) != 0 ? 1 : 0;
        return;
    }
    // Loads the stored function into the dialog for editing. A cosine function fills the power, a
    // user function fills the two columns with its points, and either way the description follows.
    if (a == "Cha+WSF+Nam+Upd") {
        const std::string name = get_text("Name", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        if (!function_exists(name)) return missing_spreading(name, STATUS);
        FunctionData f;
        (void)get_function(name, f, 3);
        const std::string type = trimmed(f.type);
        if (type == "WAV-SPR-COS") {
            XSPALT("Type", "Cosine Power", STATUS);
            if (STATUS == 0) XSPINT("Power", f.parameters.empty() ? 0 : nearest(f.parameters[0]), STATUS);
            if (STATUS == 0) XSPTVL("Dir", STATUS);
            if (STATUS == 0) XSPTVL("Weight", STATUS);
        } else if (type == "WAV-SPR-USER") {
            std::vector<float> dirs(360, 0.0f), weights(360, 0.0f);
            std::int32_t n = 0, st = 0, nout = 0;
            QVFUNF(name, n, dirs, weights, st);
            n = std::clamp(n, 0, 201);
            // Stored radians become degrees for the dialog, 1.5708 showing as 90; the accept step
            // converts them back.
            for (auto& d : dirs) d = static_cast<float>(d * 180.0 / kPi);
            XSPALT("Type", "User Defined", STATUS);
            if (STATUS == 0) XSPTVL("Power", STATUS);
            if (STATUS == 0) XSPRVC("Dir", dirs, n, nout, STATUS);
            if (STATUS == 0) XSPRVC("Weight", weights, n, nout, STATUS);
        } else {
            (void)already_exists(name, STATUS);
            // The name was found above, so already_exists cannot return false here: it serves to
            // report the function's actual type and sets status 1, since a function that is no
            // spreading function cannot be changed here.
            return;
        }
        if (STATUS == 0) XSPTXT("Descr", f.text(0), STATUS);
        if (STATUS != 0) STATUS = 1;
        return;
    }
    if (a == "Cre+WSF+Nam+Acc") {
        const std::string name = get_text("Name", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        (void)already_exists(name, STATUS);
        return;
    }
    if (a != "Cre+WSF+Acc" && a != "Cha+WSF+Acc") return illegal_callback("QVCWSF", a, STATUS);
    const bool create = a == "Cre+WSF+Acc";
    const std::string name = get_text("Name", 8, STATUS);
    if (STATUS != 0) return void(STATUS = 1);
    std::int32_t st = 0;
    std::string description = get_text("Descr", 72, st);
    // The description is optional: answer 1 stands for none given and is replaced by blanks. The
    // separate st keeps that answer out of STATUS, which must still be 0 for the reads that
    // follow.
    if (st == 1) description = std::string(72, ' ');
    else if (st != 0) return void(STATUS = 1);
    const std::int32_t kind = position_of(get_alternative("Type", 72, STATUS), {"Cosine Power", "User Defined"});
    if (STATUS != 0 || kind == 0) return void(STATUS = 1);
    const bool exists = function_exists(name);
    if (create && exists) return void(STATUS = 1);
    // A change needs an existing function just as a create needs a free name; the change reports
    // its refusal, the create does not.
    if (!create && !exists) return missing_spreading(name, STATUS);
    std::int32_t power = 0;
    std::vector<float> dirs, weights;
    if (kind == 1) {
        XSGINT("Power", power, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
    } else {
        if (!read_points("Dir", "Weight", 360, dirs, weights, STATUS)) return;
        if (dirs.empty()) {
            MSGPUT("No wave directions specified");
            MSGPUT("The wave spreading function is not stored");
            MSGUSE(2);
            return void(STATUS = 1);
        }
        // Sorting in degrees and converting afterwards is sound because the positive factor keeps
        // the ascending order.
        sort_points(dirs, weights);
        for (auto& d : dirs) d = static_cast<float>(d * kPi / 180.0);
    }
    FunctionData f;
    // A change starts from the stored record, so what is not set below is carried over from what
    // get_function read. Name, texts, scales, type and parameters are replaced.
    if (!create) (void)get_function(name, f, 3);
    f.name = padded(name, 8);
    f.set_text(0, description);
    f.set_text(1, "Wave direction");
    f.set_text(2, "Density");
    f.scales = {1, 1};
    if (kind == 1) {
        f.type = padded("WAV-SPR-COS", 16);
        f.parameters = {static_cast<float>(power)};
    } else {
        f.type = padded("WAV-SPR-USER", 16);
        f.parameters = {static_cast<float>(dirs.size())};
    }
    if (!put_function(f)) return void(STATUS = 1);
    // A cosine function is fully described by its power, so points are written only for the
    // user-defined kind.
    if (kind == 2) {
        std::int32_t ierr = 0;
        QVFUNV(f.name, static_cast<std::int32_t>(dirs.size()), dirs, weights, ierr);
    }
}

namespace envcmd {
// The handlers of this file keep nothing between calls, so there is nothing to forget.
void reset_function_handlers() {}
}  // namespace envcmd
