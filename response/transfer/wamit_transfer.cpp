// response/transfer/wamit_transfer.cpp
//
// RSWAMC.
#include "response/transfer/wamit_transfer.hpp"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "femdb/record_words.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"
#include "hydro/wamit_lines.hpp"
#include "hydro/worker_support.hpp"
#include "platform/recio/record_io.hpp"
#include "response/transfer/hydro_records.hpp"
#include "response/transfer/interface_file_open.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/core/command_status.hpp"

namespace {

// The geometry file and the first-order file are read on this unit one after the other, so the
// first must be closed before the second is opened.
constexpr std::int32_t kFirstUnit = response::kWamitUnits[0];

// The file name prefix + name + extension, for messages.
std::string full_name(std::string_view prefix, std::string_view name, std::string_view extension) {
    // The name is built in a local field, so the trimmed view is copied into a string before the
    // field goes out of scope.
    std::array<char, 300> field{};
    ENVFLD(prefix, name, extension, field);
    return std::string(services::trim_trailing(std::string_view(field.data(), field.size())));
}

// A number of a file as a text: six significant digits, whole numbers without a fraction.
std::string number_text(double value) {
    // The longest result of this format, such as -1.17549e-308, is well within 32 characters. 2.0
    // gives "2" and 1e-50 gives "1e-50".
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The scaling values of the transfer.
struct Scaling {
    // length goes into the body record, while wamit_length turns the files' values into physical
    // ones. They are equal when a geometry file is read and may differ without one, for example 4
    // and 1.
    float gravity = 9.81f, length = 1.0f, density = 1025.0f, wamit_length = 1.0f;
    float direction_tolerance = 0.005f, frequency_tolerance = 0.001f;
};

// Reads the settings and the geometry file, stores the file's values in the settings
// and reports the values; false (reported) when the geometry file is refused.
bool scaling_values(std::string_view prefix, std::string_view name, Scaling& s) {
    HXGERC("TOLER DIR DEG", s.direction_tolerance);
    HXGERC("TOLERANCE FR", s.frequency_tolerance);
    HXGERC("WATER DENSITY", s.density);
    bool from_file = false;
    std::string geometry_file;
    {
        // The block ends the life of this file object and so frees the unit for the first-order
        // file.
        hydro::InputFile gdf(kFirstUnit, prefix, name, ".GDF");
        geometry_file = full_name(prefix, name, gdf.extension());
        if (gdf.open()) {
            const hydro::Geometry g = hydro::read_geometry(kFirstUnit);
            // A geometry file that exists but cannot be used stops the transfer; the settings are
            // used only when there is no such file. Nothing has been stored at this point.
            if (!g.usable()) {
                MSGPUT("The WAMIT geometry file " + geometry_file);
                // Lines that fit the message width, so that none is broken inside a phrase.
                if (g.numbers) {
                    MSGPUT("gives the characteristic length " + number_text(g.length) + " and gravity " +
                           number_text(g.gravity) + ":");
                    MSGPUT("single precision cannot hold them as positive numbers (1.18E-38 to");
                    MSGPUT("3.40E+38); it must give two positive numbers on its second line:");
                } else {
                    MSGPUT("does not give the characteristic length and gravity as two positive");
                    MSGPUT("numbers on its second line:");
                }
                MSGPUT("the WAMIT files are not transferred.");
                MSGUSE(2);
                return false;
            }
            // The narrowing comes after the range check: a length of 1e-50 would turn into 0 in
            // single precision and spoil the factors that divide by it.
            s.length = static_cast<float>(g.length);
            s.gravity = static_cast<float>(g.gravity);
            from_file = true;
        }
    }
    if (from_file) {
        s.wamit_length = s.length;
        HXCHRC("GRAVITY", s.gravity);
        const float first[1] = {s.length};
        std::int32_t status = 0;
        // The setting is a list, so the single value is passed as an array of one and only
        // position 1 is written.
        HXPURA("CHAR LENGTH", 1, first, 1, status);
        if (status != 0) {
            MSGPUT("The characteristic length of the WAMIT geometry file cannot be stored:");
            MSGPUT("the WAMIT files are not transferred.");
            MSGUSE(2);
            return false;
        }
    } else {
        // wamit_length is left at 1.0 here; the characteristic length of the settings describes
        // the body and not the scale of the files.
        HXGERC("GRAVITY", s.gravity);
        std::array<float, 1> first{s.length};
        std::int32_t n = 1, more = 0;
        HXGERA("CHAR LENGTH", 1, 1, n, first, more);
        // n comes back as the number of values obtained; with none, the length stays 1.0.
        if (n >= 1) s.length = first[0];
    }
    MSGPUT(" ");
    MSGPUT(from_file ? "Gravity and characteristic length read from WAMIT files."
                     : "Default values for gravity and characteristic length used.");
    // The "$" field of each line is filled by the MSIREA call after it, so the two calls must stay
    // together and in this order.
    MSGPUT("Gravity:               $$$$$$$$G$$$");
    MSIREA(s.gravity);
    MSGPUT("Characteristic length: $$$$$$$$G$$$");
    MSIREA(s.length);
    MSGPUT("Water density:         $$$$$$$$G$$$");
    MSIREA(s.density);
    MSGPUT("WAMIT reference length: $$$$$$$$G$$$");
    MSIREA(s.wamit_length);
    // The file's name last: no "$" of a name is taken for a field.
    if (from_file) MSGPUT("Geometry file:          " + geometry_file);
    MSGUSE(0);
    return true;
}

}  // namespace

namespace response {

// Wraps the library routines in the one form that transfer_wamit calls, each with its status as
// the last argument. The functions capture nothing, so a test can replace one and keep the others.
WamitSteps library_wamit_steps() {
    WamitSteps s;
    s.select = [](std::int32_t file, std::int32_t& status) {
        std::int32_t in = file, out = file;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, status);
    };
    s.declare = [](std::int32_t& status) { RSWTAB(status); };
    s.write = [](std::string_view card, std::span<const float> words, std::int32_t& status) {
        status = hydro::write_record(card, words);
    };
    s.references = [](std::int32_t unit, float dtol, float ftol, std::int32_t capacity, std::int32_t& count,
                      std::span<ResultReference> references, std::int32_t& status) {
        RWRREF(unit, dtol, ftol, capacity, count, references, status);
    };
    s.transfer = [](const hydro::TransferFiles& files, hydro::TransferCounts& counts, std::int32_t& status) {
        RWTRAN(files, counts, status);
    };
    return s;
}

// Runs the steps in a fixed order and stops at the first failure. Refusals before the scratch file
// is open report their own cause and return; later ones go through fail. A step may answer with
// any number, but the caller sees only 0 or -1.
void transfer_wamit(std::string_view prefix, std::string_view name, std::int32_t& file, std::int32_t& status,
                    const WamitSteps& steps) {
    status = 0;
    file = 0;
    // The figures are shared between transfers, so they are cleared before the first possible
    // return; a refused transfer then shows none of the previous one.
    hydro::transfer_figures() = {};
    // All three units are checked before any file is touched, although this function itself reads
    // on the first only; the driver is given all of them.
    for (const std::int32_t unit : kWamitUnits) {
        if (!platform::unit_is_open(unit)) continue;
        MSGPUT("Unit " + std::to_string(unit) + " that the WAMIT files are read on is in use:");
        MSGPUT("the WAMIT files are not transferred.");
        MSGUSE(2);
        status = -1;
        return;
    }
    Scaling s;
    if (!scaling_values(prefix, name, s)) {
        status = -1;
        return;
    }
    // The first-order file: the excitation forces of the diffraction or the Haskind
    // file, else the motions.
    std::optional<hydro::InputFile> first_order;
    std::string_view excitation = " ";
    for (const std::string_view extension : {".3", ".2", ".4"}) {
        // emplace destroys the object of the previous extension before it makes the next, so no
        // two objects hold the unit at once. The object found stays open after the loop, until the
        // references are made.
        first_order.emplace(kFirstUnit, prefix, name, extension);
        if (!first_order->open()) continue;
        // Stays blank when only the motion file was found, which tells the driver that there is no
        // excitation file.
        if (extension != ".4") excitation = extension;
        break;
    }
    // After a successful search this asks the object that is already open; after a failed one it
    // asks for the ".4" file again.
    if (!first_order->open()) {
        MSGPUT("Error locating WAMIT results file:");
        MSGPUT(full_name(prefix, name, ".4"));
        MSGPUT("Transfer of data requires that FORCES or MOTIONS exist");
        MSGUSE(2);
        status = -1;
        return;
    }
    file = free_file_number();
    {
        // The text goes both ways: it carries the request in and comes back as "ERROR" on failure,
        // hence the padding to 20 characters and the trimming before the comparison.
        std::string state = "SCRATCH";
        state.resize(20, ' ');
        OPEN73(file, "", "", "BXN", state);
        if (services::trim_trailing(state) == "ERROR") {
            MSGPUT("Cannot open scratch BXN file");
            MSGUSE(2);
            status = -1;
            return;
        }
    }
    // From here a failure closes the scratch file (the unit closes with its file).
    auto fail = [&] {
        status = hydro::report_abort("data from WAMIT files.");
        close_result_file(file);
    };
    // Kept apart from status, so that a step's own number never reaches the caller.
    std::int32_t st = 0;
    steps.select(file, st);
    if (st != 0) return fail();
    steps.declare(st);
    if (st != 0) return fail();
    std::array<float, 32> body{};
    body[0] = 32.0f;
    body[1] = 1.0f;
    body[2] = s.length;
    body[6] = 1.0f;
    const std::array<float, 5> ident = {5.0f, 1.0f, 1.0f, 0.0f, 0.0f};
    const std::array<float, 5> global = {5.0f, s.gravity, s.density, 0.0f, 0.0f};
    const std::array<float, 7> condition = {7.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    const std::pair<std::string_view, std::span<const float>> header[] = {
        {"IDENT", ident}, {"WGLOBDEF", global}, {"WBODCON", condition}, {"WBODY", body}};
    // The header records go out in this order ahead of any results; the first that fails ends the
    // transfer.
    for (const auto& [card, words] : header) {
        steps.write(card, words, st);
        if (st != 0) return fail();
    }
    // Sized once to the full capacity; count tells how many entries are filled.
    std::vector<ResultReference> references(static_cast<std::size_t>(kWamitReferences));
    std::int32_t count = 0;
    {
        const auto start = std::chrono::steady_clock::now();
        steps.references(kFirstUnit, s.direction_tolerance, s.frequency_tolerance, kWamitReferences, count,
                         references, st);
        hydro::transfer_figures().seconds[static_cast<std::size_t>(hydro::TransferStep::kReferences)] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Must come before the driver runs, because the driver is given this same unit for its own
    // files. It also comes before the check, so the unit is released on both paths.
    first_order->close();
    if (st != 0) return fail();
    hydro::TransferFiles files;
    files.prefix = prefix;
    files.name = name;
    files.units = {kWamitUnits[0], kWamitUnits[1], kWamitUnits[2]};
    files.excitation = excitation;
    // This is a view into the vector, as the prefix and name are views of the caller's text, so
    // the vector must not be resized or destroyed before the driver returns. count is used only
    // after the references step has answered 0.
    files.match = {std::span<const ResultReference>(references).first(static_cast<std::size_t>(count)),
                   s.direction_tolerance, s.frequency_tolerance};
    files.density = s.density;
    files.gravity = s.gravity;
    files.length = s.length;
    files.wamit_length = s.wamit_length;
    files.scale = 1.0f;
    hydro::TransferCounts counts;
    steps.transfer(files, counts, st);
    if (st != 0) return fail();
    const std::array<float, 5> end = {5.0f, 2.0f, 0.0f, 0.0f, 0.0f};
    // The end record is written only after the driver has answered 0, so an aborted transfer never
    // gets one.
    steps.write("IEND", end, st);
    if (st != 0) return fail();
    if (counts.bodies > 1) {
        MSGPUT("The WAMIT results hold " + std::to_string(counts.bodies) + " bodies; only body 1 is read.");
        MSGUSE(1);
    }
    // The status stays 0, so the caller receives the open file with what was read; only the
    // message and the mark below tell that something is missing.
    if (counts.failed_steps > 0) {
        MSGPUT("The WAMIT files are not transferred whole: " + std::to_string(counts.failed_steps) +
               " of their steps failed;");
        MSGPUT("what those steps read before the failure is kept.");
        MSGUSE(1);
        toolkit::mark_command_failure();
    }
}

}  // namespace response

void RSWAMC(std::string_view PREFIX, std::string_view NAME, std::int32_t& FILE, std::int32_t& STATUS) {
    response::transfer_wamit(PREFIX, NAME, FILE, STATUS, response::library_wamit_steps());
}
