// fatigue/startup/tests/model_session_support.hpp
//
// Line-mode sessions of the whole program in process: the registration routine and
// the built-in definition, the start dialog answered from the command line, the
// commands from the session's input, and every module that a session leaves state
// in set afresh around it. A generated model is written as a direct-access results
// file into the session's folder first, and the model database that the session
// wrote can be opened again and read field by field.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "drawing/device_list.hpp"
#include "drawing/displays.hpp"
#include "fatigue/displays/display_command.hpp"
#include "drawing/library_state.hpp"
#include "fatigue/commands/deletion_commands.hpp"
#include "fatigue/commands/dump_definition.hpp"
#include "fatigue/commands/element_selection_command.hpp"
#include "fatigue/commands/factor_assignment.hpp"
#include "fatigue/commands/weld_lines.hpp"
#include "fatigue/engine/capacity_check.hpp"
#include "fatigue/engine/drivers.hpp"
#include "fatigue/engine/results_storage.hpp"
#include "fatigue/model/census.hpp"
#include "fatigue/exports/vtf_driver.hpp"
#include "fatigue/exports/dump_print_command.hpp"
#include "fatigue/model/initiate.hpp"
#include "fatigue/timehistory/time_history_check.hpp"
#include "fatigue/reports/print_command.hpp"
#include "fatigue/model/model_hooks.hpp"
#include "fatigue/model/model_transfer.hpp"
#include "fatigue/model/results_directories.hpp"
#include "fatigue/model/results_file_commands.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "fatigue/model/work_arrays.hpp"
#include "fatigue/startup/registration.hpp"
#include "framecheck/commands/code_check_parameters.hpp"
#include "femdb/result_files.hpp"
#include "filestore/allocation_accounts.hpp"
#include "filestore/buffer_area.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/filestore_startup.hpp"
#include "filestore/md_files.hpp"
#include "interface/element_data.hpp"
#include "interface/integer_stack.hpp"
#include "interface/result_copy.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "graphics/drivers/neutral/neutral_driver.hpp"
#include "graphics/graphs/graph_state.hpp"
#include "graphics/kernel/package_state.hpp"
#include "environment/commands/environment_displays.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "interface/toolkit_startup.hpp"
#include "platform/recio/record_io.hpp"
#include "response/commands/delete_command.hpp"
#include "response/commands/file_read.hpp"
#include "response/stores/command_callbacks.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/settings/graphics_devices.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "toolkit/tests/linemode_harness.hpp"

namespace model_session {

// Binds the interrupt of the user to the runs of the name (as a Ctrl-C in their
// progress does): once the census of such a run has walked its members, the interrupt
// is set, and the run stops at its first element and fails. reset_program_state
// unbinds it.
inline void stop_runs_named(const std::string& name) {
    fatigue::bind_census_member_walk({
        [](std::string_view spec, std::int32_t& first) { QVMSBG(spec, first); },
        [](std::int32_t& record) { QVMSNX(record); },
        [name] {
            QVMSEN();
            const auto& command = storage::kernel_hooks().command_in_progress;
            if (command && command().find("RUN FATIGUE-CHECK " + name + " ") != std::string::npos) UxInterruptSet();
        }});
}
inline void unbind_stopped_runs() { fatigue::bind_census_member_walk({}); }

inline void reset_program_state() {
    fatigue::reset_run_state();
    fatigue::reset_run_result_arrays();
    fatigue::reset_wave_direction_data();
    fatigue::reset_results_directories();
    fatigue::reset_results_file_commands();
    fatigue::reset_initiate();
    fatigue::reset_model_summary();
    fatigue::reset_model_hooks();
    femdb::reset_result_interface();
    interface::reset_toolkit();
    interface::reset_element_data();
    interface::reset_result_copy();
    ISCLR();
    storage::reset_settings_directory();
    storage::reset_settings_access();
    framecheck::reset_module_directory();
    framecheck::reset_selections();
    storage::dm_free_all_slots();
    // The command modules keep record addresses and handles of the model they last
    // worked on: each session starts as a new program does.
    fatigue_commands::reset_element_selection();
    fatigue_commands::reset_weld_lines();
    fatigue_commands::reset_deletion_commands();
    fatigue_commands::reset_factor_assignment();
    fatigue_commands::reset_dump_definition();
    framecheck_commands::reset_parameter_command();
    fatigue_reports::reset_print_command();
    engine::reset_results_storage();
    engine::reset_capacity_check();
    // A check bound by one session's test is never called by the next, and the
    // time-history switches and notes of a session do not reach the next.
    engine::bind_time_history_check({});
    engine::time_history_damage_to_file() = false;
    timehistory::check_state().notes = timehistory::RunNotes{};
    fatigue_exports::reset_dump_print_command();
    // The model display's last display is the program run's: PLOT of the next
    // session must not draw it.
    fatigue_displays::reset_display_state();
    drawing::reset_device_list();
    drawing::reset_library();
    drawing::reset_displays();
    graphics::reset_package();
    // The graph module and the neutral plot file driver keep their state for the
    // program run; the environment displays their displays and fields.
    graphs::reset_graph_module();
    graphics::reset_neutral_driver();
    envcmd::reset_environment_displays();
    fatigue_exports::reset_vtf_driver();
    response::reset_transfer_options();
    response::reset_delete_command();
    response::bind_wamit_transfer({});
    unbind_stopped_runs();
}

// The generated plate of nx by ny elements with its wave directions and frequencies.
inline interface::ModelOptions plate_options(std::int32_t nx, std::int32_t ny, std::int32_t directions,
                                             std::int32_t frequencies) {
    interface::ModelOptions o;
    o.nx = nx;
    o.ny = ny;
    o.directions = directions;
    o.frequencies = frequencies;
    return o;
}

// The shipped example's plate (examples/plate-fatigue/README.md) with its named sets,
// with or without element and node texts.
inline interface::ModelOptions example_plate(bool texts = false) {
    interface::ModelOptions o = plate_options(6, 6, 4, 15);
    o.seed = 1;
    o.named_sets = true;
    o.texts = texts;
    return o;
}

// Writes the generated model as NAME.BXN into the folder (the formatted file beside it).
// The conversion starts the toolkit and the file store afresh, as a program start
// does, so that it works before the first session of a test program and after any
// session that started and closed them (every suite of the program in one process).
// A change, when given, is made to the formatted file before the conversion (a
// fixture the generator has no option for).
// Converts a formatted results file into a direct-access one, saved as the
// superelement reference, as a program start does (see write_results_file).
inline void convert_results_file(const std::string& bxf, const std::string& bxn, std::int32_t superelement) {
    reset_program_state();
    platform::close_all_units();
    FLGS00(1);
    std::int32_t msg = 6, print = -1, ncda = 10, nmd = 4, ierr = 0;
    std::array<std::int32_t, 2> cd{10, 11};
    const std::vector<std::int32_t> md{12, 13, 14, 15};
    BXFTOL(msg, print, ncda, cd, nmd, md, ierr);
    FLGS00(0);
    ASSERT_EQ(ierr, 0);
    std::string report;
    const std::int32_t status = interface::convert_bxf_to_bxn(bxf, bxn, report, 1, superelement);
    MACL02(0);
    platform::close_all_units();
    reset_program_state();
    ASSERT_EQ(status, 0) << report;
}

inline void write_results_file(const std::filesystem::path& folder, const std::string& name,
                               const interface::ModelOptions& options,
                               const std::function<void(const std::filesystem::path&)>& change = {}) {
    const std::string bxf = (folder / (name + ".BXF")).string(), bxn = (folder / (name + ".BXN")).string();
    ASSERT_EQ(interface::write_bxf(options, bxf), 0);
    if (change) change(bxf);
    convert_results_file(bxf, bxn, interface::superelement_reference(options));
}

struct Session {
    int exit_status = -1;
    std::string output;
    std::string journal;
    std::vector<std::int32_t> open_units;  // record-I/O units still open when the program ended
};

// Runs the program in line mode in the folder on the model NAME with the status and
// the input lines.
// Further arguments (such as /MENUFILE=) follow the start arguments.
inline Session run(const std::filesystem::path& folder, const std::string& model, const std::string& status,
                   const std::string& input, const std::function<void()>& bind = {},
                   const std::vector<std::string>& extra = {}) {
    lmtest::write_file(folder / "input.txt", input);
    reset_program_state();
    Session s;
    // The session runs in the folder: the model database is named without a prefix.
    std::vector<std::string> args = {"tarvik", "-L", "/NAME=" + model, "/STATUS=" + status};
    args.insert(args.end(), extra.begin(), extra.end());
    s.exit_status = lmtest::run_toolkit(folder, args, [&] {
        (void)TVREGI();
        if (bind) bind();
        toolkit::install_definition_hooks(toolkit::hooks());
        linemode::bind_line_mode();
    }, s.output);
    const auto journal = folder / (model + ".JNL");
    if (std::filesystem::exists(journal)) s.journal = lmtest::read_file(journal);
    for (std::int32_t unit = 1; unit <= 99; ++unit)
        if (unit != 5 && unit != 6 && platform::unit_is_open(unit)) s.open_units.push_back(unit);
    storage::bind_graphics_devices({});
    platform::bind_stop_windup({});
    platform::close_all_units();
    reset_program_state();
    return s;
}

// The model database opened again for reading: directory 1 and the superelement
// directory.
class Database {
public:
    explicit Database(const std::filesystem::path& file) {
        RQINIT(40, 4, 4, 8, 3, 6, 6, 8388608);
        std::int32_t mxdir = 40, ierr = 0;
        RQDBFO(9, storage::JOLD, file.string(), mxdir, ierr);
        EXPECT_TRUE(ierr == 0 || ierr == -19) << ierr;
        open(1);
        std::int32_t dir = 1;
        HXSDIR("INSTALL", dir);
    }
    ~Database() {
        std::int32_t ierr = 0;
        RQDBFS(0, 0, ierr);
        storage::reset_settings_directory();
        storage::reset_settings_access();
    }
    void open(std::int32_t d) {
        std::string title(80, ' ');
        std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456, ierr = 0;
        RQDIRO(9, d, storage::JOLDRW, 0, storage::JCOMON, title, mxtab, mxfld, msdir, ierr);
        ASSERT_EQ(ierr, 0) << "directory " << d;
    }
    void enter(std::int32_t d) {
        std::int32_t ierr = 0;
        RQDIRM(9, d, ierr);
        ASSERT_EQ(ierr, 0);
    }
    // Every record of the table of the field, in creation order.
    std::vector<std::int32_t> records(std::string_view field) {
        std::int32_t t = 0, f = 0, k = 0, s = 0;
        RQFNAM(field, t, f, k, s);
        std::vector<std::int32_t> out;
        if (s != 0) return out;
        std::int32_t rec = storage::JNOADR;
        for (;;) {
            RQADAD(t, storage::JALLNX, rec);
            if (rec <= 0) break;
            out.push_back(rec);
        }
        return out;
    }
    std::string text(std::string_view field, std::int32_t rec, std::int32_t length = 80) {
        std::int32_t t = 0, f = 0, k = 0, s = 0;
        RQFNAM(field, t, f, k, s);
        std::string v(static_cast<std::size_t>(length), ' ');
        std::int32_t n = length;
        RQXC1(storage::JGET, t, rec, f, v, n);
        return std::string(services::trim_trailing(v));
    }
    std::int32_t integer(std::string_view field, std::int32_t rec) {
        std::int32_t t = 0, f = 0, k = 0, s = 0, v = 0;
        RQFNAM(field, t, f, k, s);
        RQXI1(storage::JGET, t, rec, f, v);
        return v;
    }
    float real(std::string_view field, std::int32_t rec) {
        std::int32_t t = 0, f = 0, k = 0, s = 0;
        float v = 0;
        RQFNAM(field, t, f, k, s);
        RQXR1(storage::JGET, t, rec, f, v);
        return v;
    }
    std::vector<float> reals(std::string_view field, std::int32_t rec, std::int32_t room = 800) {
        std::int32_t t = 0, f = 0, k = 0, s = 0, n = 0;
        RQFNAM(field, t, f, k, s);
        std::vector<float> v(static_cast<std::size_t>(room));
        RQXRA1(storage::JGET, t, rec, f, v, room, n);
        v.resize(static_cast<std::size_t>(std::clamp(n, 0, room)));
        return v;
    }
    std::vector<std::int32_t> integers(std::string_view field, std::int32_t rec, std::int32_t room = 800) {
        std::int32_t t = 0, f = 0, k = 0, s = 0, n = 0;
        RQFNAM(field, t, f, k, s);
        std::vector<std::int32_t> v(static_cast<std::size_t>(room));
        RQXIA1(storage::JGET, t, rec, f, v, room, n);
        v.resize(static_cast<std::size_t>(std::clamp(n, 0, room)));
        return v;
    }
    std::int32_t setting(std::string_view key) {
        std::int32_t v = -999;
        HXGEIC(key, v);
        return v;
    }
    std::string text_setting(std::string_view key) {
        std::string v(80, ' ');
        HXGETC(key, v);
        return std::string(services::trim_trailing(v));
    }
};

// The lines of a print file from its first page heading on, each page heading line
// cut to its page number (it holds the date of the run).
inline std::vector<std::string> print_pages(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    bool started = false;
    for (std::string l; std::getline(in, l);) {
        const std::size_t page = l.find("PAGE:");
        if (!started && page == std::string::npos) continue;
        started = true;
        if (page != std::string::npos && l.find("SUB PAGE:") == std::string::npos) l = " PAGE LINE " + l.substr(page);
        out.push_back(l);
    }
    return out;
}

// A fresh folder for one session test.
inline std::filesystem::path folder(const std::string& name) { return lmtest::fresh_folder("model_" + name); }

inline bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace model_session
