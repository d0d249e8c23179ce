// fatigue/startup/registration.cpp
//
// TVREGI: message module set-up, then the registrations in their fixed order. Every
// registration is of kind 1 (the toolkit calls the routine with the action text, a
// status and the text's length). Routines of modules that are not part of the
// program yet are listed in their place; each is registered there when its module
// comes.
#include "fatigue/startup/registration.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "drawing/device_list.hpp"
#include "drawing/element_drawing.hpp"
#include "drawing/plot_files.hpp"
#include "environment/commands/command_dispatch.hpp"
#include "environment/commands/command_registration.hpp"
#include "environment/commands/environment_displays.hpp"
#include "fatigue/commands/check_point_commands.hpp"
#include "framecheck/commands/check_result_deletion.hpp"
#include "framecheck/commands/code_check_parameters.hpp"
#include "framecheck/commands/parameter_groups.hpp"
#include "fatigue/commands/check_type_settings.hpp"
#include "fatigue/commands/data_set_selection.hpp"
#include "fatigue/commands/deletion_commands.hpp"
#include "fatigue/commands/dump_definition.hpp"
#include "fatigue/commands/element_selection_command.hpp"
#include "fatigue/commands/factor_assignment.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/long_term_definitions.hpp"
#include "fatigue/commands/long_term_distributions.hpp"
#include "fatigue/commands/run_deletion.hpp"
#include "fatigue/commands/shell_constants.hpp"
#include "fatigue/commands/weld_lines.hpp"
#include "fatigue/commands/load_case_definitions.hpp"
#include "fatigue/displays/display_command.hpp"
#include "fatigue/displays/member_pick.hpp"
#include "fatigue/displays/model_node_check.hpp"
#include "fatigue/engine/drivers.hpp"
#include "fatigue/engine/run_command.hpp"
#include "fatigue/exports/dump_files.hpp"
#include "fatigue/exports/dump_print_command.hpp"
#include "fatigue/exports/long_term_print.hpp"
#include "fatigue/exports/vtf_command.hpp"
#include "fatigue/exports/vtf_driver.hpp"
#include "fatigue/engine/run_executor.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/model/initiate.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "fatigue/model/model_hooks.hpp"
#include "fatigue/model/results_file_commands.hpp"
#include "fatigue/model/session_end.hpp"
#include "fatigue/reports/add_fatigues.hpp"
#include "fatigue/reports/check_point_positions.hpp"
#include "fatigue/reports/element_results.hpp"
#include "fatigue/reports/print_command.hpp"
#include "fatigue/timehistory/damage_file_dialog.hpp"
#include "fatigue/timehistory/time_history_check.hpp"
#include "fatigue/reports/response_prints.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "response/commands/change_command.hpp"
#include "response/commands/create_command.hpp"
#include "response/commands/define_command.hpp"
#include "response/commands/delete_command.hpp"
#include "response/commands/workability_print.hpp"
#include "response/commands/workability_worker.hpp"
#include "response/commands/file_read.hpp"
#include "response/commands/long_term_workers.hpp"
#include "response/graphs/display_commands.hpp"
#include "response/commands/run_command.hpp"
#include "response/commands/spectrum_prints.hpp"
#include "response/stores/transfer_functions.hpp"
#include "response/directories/data_sets.hpp"
#include "response/stores/command_callbacks.hpp"
#include "response/transfer/wamit_transfer.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_bridge.hpp"
#include "numerics/machine_constants.hpp"
#include "numerics/matrix_routines.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/versions/version_registry.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_tables.hpp"
#include "storage/setcmd/set_command.hpp"
#include "storage/settings/graphics_devices.hpp"
#include "storage/settings/settings_tables.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/linemode/picked_points.hpp"
#include "toolkit/window/window_start.hpp"
#include "window/qt/qt_window_system.hpp"

namespace {
template <class F>
void reg(F* routine, std::string_view name) {
    AIRGCB(1, UxRoutineOf(routine), name);
}
}  // namespace

std::int32_t TVREGI() {
    // Messages go to unit 6 with five star positions, star levels up to 2 and the
    // default level 2.
    TALVUN(6, 5, 2);
    MSGDSU(2);

    // Version routines.
    reg(VERSION_0, "VERSION_0");
    reg(VERSION_1, "VERSION_1");
    reg(VERSION_2, "VERSION_2");
    reg(VERSION_3, "VERSION_3");
    reg(VERSION_4, "VERSION_4");
    reg(VERSION_5, "VERSION_5");
    reg(VERSION_6, "VERSION_6");
    reg(VERSION_7, "VERSION_7");
    reg(VERSION_8, "VERSION_8");
    reg(VERSION_9, "VERSION_9");
    reg(VERSION_10, "VERSION_10");
    reg(VERSION_11, "VERSION_11");
    reg(VERSION_12, "VERSION_12");
    reg(VERSION_13, "VERSION_13");
    reg(VERSION_14, "VERSION_14");
    reg(VERSION_15, "VERSION_15");
    reg(VERSION_16, "VERSION_16");
    reg(VERSION_17, "VERSION_17");
    reg(VERSION_18, "VERSION_18");

    // Response-statistics commands.
    reg(PCCHAF, "PCCHAF");
    reg(PCCREF, "PCCREF");
    reg(PCDEFF, "PCDEFF");
    reg(PCDELF, "PCDELF");
    reg(PCDISF, "PCDISF");
    reg(PCLSTF, "PCLSTF");
    reg(PCPLOT, "PCPLOT");
    reg(PCREAD, "PCREAD");
    reg(PCRUNF, "PCRUNF");
    reg(TVSELF, "TVSELF");
    // Code-check commands.
    reg(FCXMEM, "FCXMEM");
    reg(FCDELU, "FCDELU");
    reg(FCSDEF, "FCSDEF");
    // Fatigue commands.
    reg(TVCLST, "TVCLST");
    fatigue_commands::fill_named_lists_when_read();
    reg(TVDELU, "TVDELU");
    reg(TVDFPA, "TVDFPA");
    reg(TVDISP, "TVDISP");
    reg(TVDLTR, "TVDLTR");
    reg(TVDUMP, "TVDUMP");
    reg(TVDUMR, "TVDUMR");
    reg(TVDVTF, "TVDVTF");
    reg(TVEXIT, "TVEXIT");
    reg(TVHOTS, "TVHOTS");
    reg(TVINIT, "TVINIT");
    reg(TVMSCF, "TVMSCF");
    reg(TVMSNC, "TVMSNC");
    reg(TVPRIF, "TVPRIF");
    reg(TVPRIU, "TVPRIU");
    reg(TVPRAD, "TVPRAD");
    reg(TVRESF, "TVRESF");
    reg(TVRUNC, "TVRUNC");
    reg(TVSDEF, "TVSDEF");
    reg(TVSELE, "TVSELE");
    reg(TVSELF, "TVSELF");
    reg(TVVIEW, "TVVIEW");
    reg(TVWLDA, "TVWLDA");
    reg(TVWLDC, "TVWLDC");
    reg(TVDTRF, "TVDTRF");
    reg(TVCLCOM, "TVCLCOM");
    reg(TVLTDCreate, "TVLTDCreate");
    reg(TVLTDAssign, "TVLTDAssign");
    reg(TVSBMDefPar, "TVSBMDefPar");
    // The SET command of the settings store: HXBIND registers HXCSET, which is
    // then registered once more in its place in the list.
    HXBIND();
    reg(HXCSET, "HXCSET");
    // The environment commands.
    QVRGCM();

    // The settings store asks the drawing library's device list for the device
    // defaults of a new model and for the lists of the SET dialogs.
    storage::bind_graphics_devices(GRDVCE);
    // The initiate step of an old model counts its nodes with the displays' check.
    fatigue::bind_model_node_check();
    // The initiate and exit steps save and restore the run state and rebuild the
    // run's wave environment through the run engine; the census of a new run
    // appends its members to the run's member list.
    fatigue::bind_run_engine_hooks();
    // A new transfer into a model whose transfer did not complete removes the old
    // superelement: the input commands forget the sets and records they kept of it.
    fatigue::model_hooks().model_replaced = [] {
        fatigue_commands::reset_element_selection();
        fatigue_commands::reset_weld_lines();
        fatigue_commands::reset_deletion_commands();
        fatigue_commands::reset_factor_assignment();
    };
    // A run that fails is deleted by the run deletion of the input commands.
    engine::bind_run_deletion([](std::string_view name, std::int32_t& status) { TVDRUN(name, status); });
    // The VTF export: the long-term definitions switch its long-term choice through
    // TVDVTF, and a fatigue run writes its VTF output through the writers.
    fatigue_commands::bind_vtf_export([](std::string_view action, std::int32_t& status) { TVDVTF(action, status); });
    fatigue_exports::bind_vtf_run_writers();
    // FILE READ's WAMIT path: the WAMIT output files become a scratch result file.
    response::bind_wamit_transfer([](std::string_view prefix, std::string_view name, std::int32_t& file,
                                     std::int32_t& status) { RSWAMC(prefix, name, file, status); });
    // CREATE and CHANGE of long-term responses and long-term fatigue reach their workers.
    response::bind_long_term_analysis_workers();
    response::bind_workability_worker();
    // The response prints of PRINT: the statistics of response and cross spectra, and
    // the second-order transfer functions for each Froude number of a pair of
    // directions, and one workability analysis.
    fatigue_reports::ResponsePrintHooks prints;
    prints.spectra = [](std::int32_t phase, std::int32_t kind, std::int32_t number, std::int32_t& status) {
        RSPSPC(phase, kind, number, status);
    };
    prints.second_order = [](std::int32_t phase, std::string_view name, float first, float second,
                             std::int32_t& status) {
        if (phase != 2) return RSPTRF(phase, name, first, second, 0.0f, status);
        const std::vector<float> froudes = response::second_order_froudes(name, first, second);
        if (froudes.empty()) return RSPTRF(phase, name, first, second, 0.0f, status);
        for (const float froude : froudes) {
            RSPTRF(phase, name, first, second, froude, status);
            if (status != 0) return;
        }
    };
    prints.workability = [](std::string_view name, std::int32_t& status) { RSPWOR(name, status); };
    fatigue_reports::bind_response_print_hooks(prints);
    // The element results print takes its check-point coordinates from the stress extraction.
    fatigue_reports::bind_check_point_positions(fatigue_reports::interface_check_point_positions);
    // The environment displays draw through the drawing library's graphs.
    envcmd::bind_display_routines();
    // An assignment to a wave direction is refused, as a run is, on a model whose
    // stored wave frequencies no wave environment can be built on.
    envcmd::bind_wave_data_check([] {
        const auto unusable = fatigue::first_unusable_model_frequency();
        if (unusable) fatigue::report_unusable_frequency(*unusable, 2);
        return !unusable;
    });
    // The element driver checks the members of a time-history run with the
    // time-history check; DEFINE FATIGUE-DAMAGE-TO-FILE is the damage-file dialog.
    engine::bind_time_history_check(TVTIME);
    fatigue_commands::bind_damage_to_file([](std::string_view action, std::int32_t& status) { QVDDMF(action, status); });
    // The label alignment that the colour-coding dialog stores sets the drawing
    // library's label mode.
    framecheck_commands::bind_label_mode_setter([](std::int32_t mode) { KTSLMD(mode); });
    // A run that saves its results and asks for the dump writes it from them at its end.
    engine::bind_stored_dump([] {
        std::int32_t status = 0;
        return TVPDMP(status);
    });
    // The end of every command is a commit point of the model database and flushes
    // the print file. Every program stop first ends every graphics device's page and
    // closes the plot file (the graphics package's own fatal errors have released the
    // devices already), puts back the display destination of a plot it stopped, then
    // closes the model and the session's files.
    toolkit::bind_command_end(fatigue::end_of_command);
    // The model's rollback journal keeps the command in progress, as the command
    // journal would write it (without its comment lines), so that the start after a
    // kill can name the command whose changes it undid.
    storage::kernel_hooks().command_in_progress = [] {
        // The work of a start is the opening of the model, not a command of its own.
        if (fatigue::model_start_in_progress()) return std::string("the opening of the model\n");
        std::string text;
        const std::string pending = linemode::compose_pending(false);
        for (std::size_t from = 0; from < pending.size();) {
            const std::size_t end = std::min(pending.find('\n', from), pending.size());
            if (end > from && pending[from] != '%') text.append(pending, from, end - from).push_back('\n');
            from = end + 1;
        }
        return text;
    };
    platform::bind_stop_windup([](int) {
        drawing::shut_down_at_stop();
        fatigue_displays::restore_destination_at_stop();
        fatigue::wind_up_at_stop();
    });
    // Picture buffers: NITBUF lays out and registers the buffer an application lends,
    // and a pick that a device leaves to the package searches the kept segments.
    graphics::bind_kept_segments();
    // A pick request takes the points the command input gives (typed after the
    // command, or asked for in line mode); the points picked on the screen are
    // journalled with the command.
    graphics::bind_point_input({&linemode::read_picked_points, &linemode::record_picked_points});
    // The window interface, when asked for, runs on the Qt backend opened on the
    // display; without a display the run stays in line mode.
    toolkit::bind_window_interface([]() -> std::unique_ptr<window_layer::WindowSystem> {
        std::string reason;
        return window_qt::open_qt_window_system(reason);
    });

    // The bridges take one blank text each; none has a lasting effect here.
    (void)UxMsgShowF(-100, -1, " ");
    UxMsgQueueF(-1, " ");
    UxMsgLineF(" ");
    return services::ask_print_pager();
}
