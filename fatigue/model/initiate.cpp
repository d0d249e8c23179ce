// fatigue/model/initiate.cpp
//
// TVINIT, TVEXIT, TVCLOS and TVSINI.
#include "fatigue/model/initiate.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "drawing/device_list.hpp"
#include "drawing/displays.hpp"
#include "drawing/library_state.hpp"
#include "fatigue/model/model_hooks.hpp"
#include "fatigue/model/model_schema.hpp"
#include "fatigue/model/program_settings.hpp"
#include "fatigue/model/results_directories.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "filestore/md_files.hpp"
#include "platform/sys/system.hpp"
#include "framecheck/services/superelement_records.hpp"
#include "interface/toolkit_startup.hpp"
#include "response/database/response_settings.hpp"
#include "response/directories/data_sets.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_headings.hpp"
#include "services/print/print_module.hpp"
#include "services/utility/text_trim.hpp"
#include "services/versions/version_registry.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_tables.hpp"
#include "storage/setcmd/set_command.hpp"
#include "storage/settings/default_settings.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/command_status.hpp"

namespace {

using namespace storage;

constexpr std::int32_t kScreen = 6, kDatabase = 9, kGraphics = 18, kResponse = 14;
constexpr std::int32_t kTables = 96, kFields = 288, kLargestDirectory = 268435456;

struct InitiateState {
    std::vector<std::string> flags;  // the application flags of the last start
    bool open = false;               // a start was accepted and not closed since
    bool setting_up = false;         // a new model's set-up has not reached its commit point
    bool starting = false;           // TVINIT is at work
    std::string step = "      ";     // the routine called last among those that record one
};
InitiateState& state() {
    static InitiateState s;
    return s;
}

struct Versions {
    std::string name = std::string(260, ' '), title = std::string(72, ' '), version = std::string(11, ' ');
    std::string blank1 = std::string(11, ' '), blank2 = std::string(72, ' '), date = std::string(11, ' ');
};
Versions fetch_versions() {
    Versions v;
    VERSION_0(v.name, v.title, v.version, v.blank1, v.blank2, v.date);
    return v;
}

std::string trimmed(std::string_view text) { return std::string(services::trim_trailing(text)); }

void record(std::string_view name) {
    state().step = std::string(name);
    state().step.resize(6, ' ');
}

void failure_message(std::int32_t status) {
    MSGPUT("An error occured during initialization");
    MSGPUT("S/R TVINIT, Call to $$$$$$, Status = $$$$$");
    MSITXT(state().step);
    MSIINT(status);
    MSGPUT("Please contact your BREXO representative");
    MSGUSE(0);
}

// The general failure: reported, nothing of print or graphics open yet.
void general_failure(std::int32_t status, std::int32_t& STATUS) {
    failure_message(status);
    STATUS = -1;
    auto& units = fatigue::run_state().units;
    units.print = 0;
    units.graphics = 0;
    TVCLOS();
}

// A failure of the print module or the graphics start: the print file is closed,
// the drawing library is not.
void print_failure(std::int32_t status, std::int32_t& STATUS) {
    failure_message(status);
    STATUS = -1;
    fatigue::run_state().units.graphics = 0;
    TVCLOS();
}

// The model database that a start cannot open, and why, before everything is closed.
void cannot_open(std::string_view file, const std::string& why) {
    MSGPUT("The model database " + std::string(file) + " cannot be opened:");
    MSGPUT(why + ".");
    MSGUSE(2);
}

// A failure whose callee has reported: everything is closed without a message.
void quiet_failure(std::int32_t& STATUS) {
    STATUS = -1;
    auto& units = fatigue::run_state().units;
    units.print = 0;
    units.graphics = 0;
    TVCLOS();
}

void issue(std::initializer_list<std::string_view> lines, std::int32_t severity = 0) {
    for (std::string_view l : lines) MSGPUT(l);
    MSGUSE(severity);
}

void set_flags(const std::vector<std::string>& flags) {
    std::int32_t nout = 0, st = 0;
    XSAPST("SetAppFlag", flags, static_cast<std::int32_t>(flags.size()), nout, st);
}

std::int32_t open_common_directory(std::int32_t stat) {
    std::string title = "Directory 1 for Common Data";
    title.resize(80, ' ');
    std::int32_t mxtab = kTables, mxfld = kFields, msdir = kLargestDirectory, ierr = 0;
    RQDIRO(kDatabase, 1, stat, 0, JCOMON, title, mxtab, mxfld, msdir, ierr);
    return ierr;
}

// Whether the directory that an old model must hold is missing from its file: then the
// model file is damaged, which is said, and the start is undone on the file (nothing
// it wrote stays) and ends (STATUS set).
bool directory_missing(std::string_view file, std::int32_t directory, std::int32_t& STATUS) {
    std::string title(80, ' ');
    std::int32_t dbdir = 0, szddt = 0, msdir = 0, ierr = 0;
    RQIDTE(1, kDatabase, directory, title, dbdir, szddt, msdir, ierr);
    if (ierr == 0 && dbdir > 0) return false;
    MSGPUT("The model database " + std::string(file) + " cannot be opened:");
    MSGPUT("DATABASE file is DAMAGED: its directory table holds no directory " + std::to_string(directory) + ".");
    MSGUSE(2);
    if (const std::int32_t st = storage::discard_opening(kDatabase); st != 0) {
        MSGPUT("What the start wrote to the model file could not be undone:");
        MSGPUT(storage::io_error_text(st));
        MSGPUT("The next start undoes it.");
        MSGUSE(2);
    }
    state().open = false;
    quiet_failure(STATUS);
    return true;
}

// The new-model steps N1 to N19; false when the start failed (STATUS set).
bool new_model(const Versions& v, std::string_view prefix, std::string_view model, std::int32_t& STATUS) {
    issue({" ", "============================================", "|                                          |",
           "| ............. Please wait .............. |"});
    issue({"| Initializing the TARVIK model file       |", "|                                          |",
           "============================================", " "});
    record("RQDIRO");
    std::int32_t st = open_common_directory(JNEWRW);
    if (st != 0) {
        // The kernel says why it refused; a write that failed (a full disk) is said here.
        if (st > 0) {
            MSGPUT("The set-up of the model could not be completed:");
            MSGPUT(storage::io_error_text(st));
            MSGUSE(2);
        }
        quiet_failure(STATUS);
        return false;
    }
    using Step = void (*)(std::int32_t&);
    const std::pair<const char*, Step> definitions[] = {
        {"DEDIDT", DEDIDT}, {"DEDYDT", DEDYDT}, {"HXDADM", HXDADM}, {"HXDCTB", HXDCTB}, {"TVINTB", TVINTB}};
    for (const auto& [name, step] : definitions) {
        record(name);
        step(st);
        if (st != 0) {
            general_failure(st, STATUS);
            return false;
        }
    }
    record("RQDIRU");
    RQDIRU(kDatabase, 1, 0, " ", st);
    if (st != 0) {
        general_failure(st, STATUS);
        return false;
    }
    record("DEDCID");
    DEDCID(st);
    if (st != 0) {
        general_failure(st, STATUS);
        return false;
    }
    record("HXCADM");
    std::string app = trimmed(v.name), version = trimmed(v.version), title = "NONE";
    std::int32_t structure = 1;
    HXCADM("INIT", app, version, structure, title, st);
    if (st != 0) {
        general_failure(st, STATUS);
        return false;
    }
    state().flags = {"BxnOpen"};
    set_flags(state().flags);
    std::int32_t dir = 1;
    HXSDIR("INSTALL", dir);
    record("HXINCD");
    HXINCD(trimmed(prefix), trimmed(model), trimmed(v.name), trimmed(v.version), trimmed(v.date), "", kDatabase, st);
    if (st != 0) {
        general_failure(st, STATUS);
        return false;
    }
    record("TVINCO");
    TVINCO(st);
    if (st != 0) {
        general_failure(st, STATUS);
        return false;
    }
    for (const char* key : {"VLD SET CMPNAM ", "VLD SET DISPLAY", "VLD SET DRAWING", "VLD SET GRAPH  ",
                            "VLD SET GRA LIN", "VLD SET GRA X  ", "VLD SET GRA Y  ", "VLD SET GRA Z  ",
                            "VLD SET PLOT   ", "VLD SET PRINT  ", "VLD SET TITLE  "})
        HXCHIC(key, -1);
    record("RSINCD");
    RSINCD(kResponse, st);
    if (st != 0) {
        general_failure(st, STATUS);
        return false;
    }
    std::string body(16, ' ');
    HXGETC("BODY NAME", body);
    RSCSUP(trimmed(body), 0, 0, "Directory 1 for Common Data", 0, 1, trimmed(v.date), 0, st);
    return true;
}

// The set-up of a new model brought to its commit point, and only then said to be
// complete; false when the commit failed (STATUS set): the set-up did not complete,
// and the next start finds no model in the file.
bool commit_new_model(std::int32_t& STATUS) {
    if (const std::int32_t st = storage::commit_databases(); st != 0) {
        MSGPUT("The set-up of the model could not be completed:");
        MSGPUT(storage::io_error_text(st));
        MSGUSE(2);
        quiet_failure(STATUS);
        return false;
    }
    state().setting_up = false;
    issue({"Initialization completed correctly", " ", "NEW journal file created", " "});
    issue({"Please proceed as follows: ", "--------------------------", " "});
    issue({"Step 1 :........ Read a Results Interface File", "                 First use : FILE OPEN",
           "                 and then  : FILE TRANSFER", " "});
    issue({"Step 2 :........ Proceed with your task", " "});
    return true;
}

// The fatigue check of the RUN record at the address of table RUN (its RUN.COD) is
// "TIME HISTORY".
bool last_run_is_time_history(std::int32_t table, std::int32_t address) {
    std::int32_t field = 0, table_of_field = 0, kdyn = 0, status = 0;
    RQFNAM("RUN.COD", table_of_field, field, kdyn, status);
    if (status != 0 || table_of_field != table) return false;
    std::string code(20, ' ');
    std::int32_t nchar = 20;
    RQXC1(JGET, table, address, field, code, nchar);
    return services::trim_trailing(code) == "TIME HISTORY";
}

// The old-model steps O1 to O21; false when the start failed (STATUS set). A model
// whose transfer did not complete (no wave data) is entered with what it holds.
bool old_model(std::string_view file, std::int32_t& STATUS) {
    issue({" ", "Accsessing an OLD database..... Please wait", " ", "OLD journal file opened", " "});
    if (directory_missing(file, 1, STATUS)) return false;
    record("RQDIRO");
    std::int32_t st = open_common_directory(JOLDRW);
    if (st != 0) {
        general_failure(st, STATUS);
        return false;
    }
    for (const auto& [name, step] : {std::pair<const char*, void (*)(std::int32_t&)>{"DEDIDT", DEDIDT},
                                     std::pair<const char*, void (*)(std::int32_t&)>{"DEDYDT", DEDYDT}}) {
        record(name);
        step(st);
        if (st != 0) {
            general_failure(st, STATUS);
            return false;
        }
    }
    record("HXCADM");
    const Versions v = fetch_versions();
    std::string app = trimmed(v.name), version = trimmed(v.version), title = "NONE";
    app.resize(11, ' ');
    version.resize(11, ' ');
    title.resize(72, ' ');
    std::int32_t structure = 1;
    HXCADM("ENTER", app, version, structure, title, st);
    std::int32_t dir = 1;
    HXSDIR("INSTALL", dir);
    // The data sets of the bodies that FILE READ added (a directory that cannot be
    // opened is reported; the model opens without it).
    record("RSOPBD");
    (void)response::open_body_directories();
    std::string superelement(16, ' ');
    HXGETC("SUPERELEMENT", superelement);
    const bool transferred = services::trim_trailing(superelement) != "$NONE";
    // A model without a superelement has no wave directions yet: it is entered so
    // that its results file can be opened and transferred. One whose superelement
    // has no wave data (its load cases or their grouping failed) is entered with
    // what it holds, and FILE OPEN and FILE TRANSFER replace it.
    bool wave_data = false;
    if (transferred) {
        TVDIRM(st);
        if (st != 0 && st != 1) {
            cannot_open(file, "there is no memory for its wave-direction data");
            quiet_failure(STATUS);
            return false;
        }
        wave_data = st == 0;
    }
    // A stored frequency that no wave environment can be built on (FILE TRANSFER
    // refuses one; a model of an earlier build may hold it): the model is entered with
    // what it holds and says so, its last run's environment is not rebuilt, and a run
    // is refused.
    const std::optional<float> unusable = wave_data ? fatigue::first_unusable_model_frequency() : std::nullopt;
    if (!transferred) {
        issue({"This database contains no superelements", "Please use the commands: FILE OPEN and FILE TRANSFER", " "});
        std::string blank(16, ' ');
        FCSELR(blank, st);
        if (st != 0) {
            cannot_open(file, "the selection of its load set failed (status " + std::to_string(st) + ")");
            quiet_failure(STATUS);
            return false;
        }
        // The menus offer File > Open (and File > Transfer once a file is connected).
        state().flags = {"BxnOpen"};
        std::int32_t table = 0, field = 0, kdyn = 0, istat = 0, files = 0;
        RQFNAM("RIF.IDX", table, field, kdyn, istat);
        if (istat == 0 && table > 0) RQNREC(table, files);
        if (files > 0) state().flags.push_back("BxnTran");
        set_flags(state().flags);
        // Without a superelement the current data set is the body that was current.
        (void)response::enter_current_body();
        return true;
    }
    std::string loadset(16, ' ');
    HXGETC("LOADSET", loadset);
    // A transfer whose load cases failed stored no load set: none is selected (a
    // missing load set is not a damaged database).
    const bool no_loadset = services::trim_trailing(loadset) == "$NONE";
    if (no_loadset) loadset.assign(16, ' ');
    FCSELR(loadset, st);
    if (no_loadset) {
        loadset.assign(framecheck::kNoLoadset);
        loadset.resize(16, ' ');
    }
    if (st != 0) {
        cannot_open(file, "the selection of its load set failed (status " + std::to_string(st) + ")");
        quiet_failure(STATUS);
        return false;
    }
    record("SUPDIR");
    std::int32_t directory = 0;
    SUPDIR("GET", superelement, directory, st);
    if (st != 0) {
        general_failure(st, STATUS);
        return false;
    }
    if (directory_missing(file, directory, STATUS)) return false;
    MSGPUT("Current Superelement is..... $$$$$$$$$$$$$$$$");
    MSITXT(superelement);
    MSGPUT("Current Loadset is ......... $$$$$$$$$$$$$$$$");
    MSITXT(loadset);
    MSGPUT(" ");
    MSGUSE(0);
    record("RQDIRO");
    std::string dtitle(80, ' ');
    std::int32_t mxtab = kTables, mxfld = kFields, msdir = kLargestDirectory;
    RQDIRO(kDatabase, directory, JOLDRW, 0, JCOMON, dtitle, mxtab, mxfld, msdir, st);
    if (st != 0) {
        general_failure(st, STATUS);
        return false;
    }
    DMDEFT("RESTART");
    DMDEFB("RESTART");
    // Without a usable loadset no results file is selected (FCSELR has said why):
    // the nodes are not counted.
    if (fatigue::model_hooks().node_check && services::trim_trailing(loadset) != framecheck::kNoLoadset) {
        std::array<float, 6> window{};
        std::int32_t nst = 0;
        fatigue::model_hooks().node_check(window, nst);
    }
    state().flags = {"Model"};
    if (!wave_data) {
        issue({"This database holds no wave data: its transfer did not complete.",
               "Please use the commands: FILE OPEN and FILE TRANSFER", " "});
        state().flags.insert(state().flags.end(), {"BxnOpen", "BxnTran"});
    } else if (unusable) {
        fatigue::report_unusable_frequency(*unusable, 1);
    }
    set_flags(state().flags);
    TVDSRS("OLD", directory, st);
    if (st != 0) TVDSRS("NEW", directory, st);
    std::int32_t st2 = st;
    if (st == 0) {
        TVDLTD("OLD", st2);
        if (st2 != 0) TVDLTD("NEW", st2);
    }
    if (st != 0 || st2 != 0) {
        MSGPUT("An error occured when opening RQ database");
        MSGADD(1, "directories for fatigue damage results.");
        MSGADD(1, "S/R TVINIT, Call to TVDSOP, Status = -1.");
        MSGADD(1, "Please contact your BREXO representative");
        MSGADD(1, state().step);
        MSGINT(1, st != 0 ? st : st2);
        MSGUSE(0);
        cannot_open(file, "its results directories can neither be opened nor created");
        quiet_failure(STATUS);
        return false;
    }
    // The last run of the model.
    std::int32_t table = 0, field = 0, kdyn = 0, istat = 0;
    RQFNAM("RUN.NAM", table, field, kdyn, istat);
    std::int32_t address = JNOADR;
    if (istat == 0 && table > 0) RQADAD(table, JALLPV, address);
    auto& run = fatigue::run_state();
    if (address == JNOADR || address <= 0) {
        issue({"No Fatigue Check Results exist."}, 1);
        return true;
    }
    std::string name(8, ' ');
    std::int32_t nchar = 8;
    RQXC1(JGET, table, address, field, name, nchar);
    const std::string_view t = services::trim_trailing(name);
    std::string adjusted(8 - std::min<std::size_t>(t.size(), 8), ' ');
    adjusted += t.substr(0, std::min<std::size_t>(t.size(), 8));
    run.RUNNAM.assign(adjusted);
    run.CURREC = address;
    fatigue::TVRESV("Get", address, st);
    run.new_model = false;
    if (unusable) return true;
    // Only a stochastic run has a wave environment to rebuild: a time-history run
    // builds its time-history tables at its own start, and nothing outside a run reads
    // them, so its model (which has no frequency wave directions) opens without one.
    if (last_run_is_time_history(table, address)) return true;
    fatigue::TVGENV("NON", st);
    if (st != 0) {
        cannot_open(file, "the wave environment of its last run could not be rebuilt (status " + std::to_string(st) +
                              ")");
        quiet_failure(STATUS);
        return false;
    }
    return true;
}

// An existing model whose "PLOT DEVICE" names no plot device that this program offers
// (models made before any plot device existed hold 0) takes the plot default.
void refresh_plot_device() {
    std::int32_t old = 0;
    HXGEIC("PLOT DEVICE", old);
    std::vector<std::string> names(1, std::string(15, ' '));
    std::vector<std::int32_t> numbers(1, old);
    std::int32_t count = 0, status = 0;
    GRDVCE("DEVICE-NAME", names, numbers, 1, count, status);
    if (status == 2) return;
    numbers[0] = 0;
    GRDVCE("HARDCOPY-DEFAULT", names, numbers, 1, count, status);
    if (status != 0 || numbers[0] <= 0) return;
    HXCHIC("PLOT DEVICE", numbers[0]);
    MSGPUT("Plot device " + std::to_string(old) + " is not available; the plot device is now " +
           std::string(trimmed(names[0])) + ".");
    MSGUSE(1);
}


// The common tail T1 to T9; false when the start failed (STATUS set).
bool common_tail(const Versions& v, std::string_view device_text, std::int32_t& STATUS) {
    auto& run = fatigue::run_state();
    PRTSET();
    std::int32_t print_unit = 0, dump_unit = 0, st = 0;
    HXGEIC("FIL PRT UNIT", print_unit);
    HXGEIC("FIL DMP UNIT", dump_unit);
    run.units.print = print_unit;
    std::string system(11, ' ');
    HXGETC("SYSTEM NAME ", system);
    PTINIT(dump_unit, st);
    if (st != 0) {
        print_failure(st, STATUS);
        return false;
    }
    // The print files that an earlier model of the program had set up went with the
    // print module's start.
    storage::forget_print_file();
    PRIDNT(system, trimmed(v.name), trimmed(v.title), trimmed(v.version), " ", " ", trimmed(v.date), 0, {}, st);
    if (st != 0) {
        print_failure(st, STATUS);
        return false;
    }
    std::int32_t index = 0;
    for (const auto& [name, unit, kind] : {std::tuple<const char*, std::int32_t, std::int32_t>{"FILE", print_unit, 0},
                                           std::tuple<const char*, std::int32_t, std::int32_t>{"SCREEN", kScreen, 1},
                                           std::tuple<const char*, std::int32_t, std::int32_t>{"CSVFILE", print_unit, 2}}) {
        PRDDST(name, unit, kind, index, st);
        if (st != 0) {
            print_failure(st, STATUS);
            return false;
        }
    }
    PRSDST("SCREEN", index, st);
    if (st != 0) {
        print_failure(st, STATUS);
        return false;
    }
    HXCHIC("PRINT DESTIN", 1);
    record("GRDVCE");
    std::int32_t number = 0;
    if (run.new_model && !device_text.empty() && device_text.front() == 'X') {
        std::vector<std::string> names(15, std::string(15, ' '));
        std::vector<std::int32_t> numbers(15, 0);
        std::int32_t count = 0, lst = 0;
        GRDVCE("DISPLAY-LIST", names, numbers, 15, count, lst);
        count = std::clamp(count, 0, 15);
        if (count > 0) {
            number = numbers[0];
            for (std::int32_t k = 0; k < count; ++k)
                if (!names[static_cast<std::size_t>(k)].empty() && names[static_cast<std::size_t>(k)].front() == 'X') {
                    number = numbers[static_cast<std::size_t>(k)];
                    break;
                }
        }
        HXCHIC("DISP DEVICE", number);
    } else {
        HXGEIC("DISP DEVICE", number);
        number = drawing::display_device_in_use(number);
    }
    std::vector<std::string> names(1, std::string(15, ' '));
    std::vector<std::int32_t> numbers(1, number);
    std::int32_t count = 0;
    GRDVCE("DISPLAY-DEFAULT", names, numbers, 1, count, st);
    if (st != 0) {
        print_failure(st, STATUS);
        return false;
    }
    MSGPUT("Current Graphics Device : $$$$$$$$$$$$$$$");
    MSITXT(names[0]);
    MSGPUT(" ");
    MSGUSE(0);
    if (!run.new_model) refresh_plot_device();
    record("KTINIT");
    KTINIT(trimmed(v.name), trimmed(v.version), "BREXO PROG VERS DATE", kGraphics, st);
    if (st != 0) {
        print_failure(st, STATUS);
        return false;
    }
    KTNDIS("GRAPH", "TARVIK GRAPH", st);
    if (st == 0) KTNDIS("GRAPH", "PHASE", st);
    if (st != 0) {
        failure_message(st);
        STATUS = -1;
        TVCLOS();
        return false;
    }
    return true;
}

}  // namespace

namespace fatigue {
bool model_is_open() { return state().open; }
bool model_start_in_progress() { return state().starting; }
void leave_model() { state().open = false; }
std::span<const std::string> start_flags() { return state().flags; }
void reset_initiate() { state() = InitiateState{}; }
}  // namespace fatigue

void TVSINI(std::int32_t& SCREEN, std::int32_t& DATABASE, std::int32_t& GRAPHICS, std::int32_t& RESPONSE,
            std::span<char> STEP, std::int32_t& STATUS) {
    auto put_step = [&](std::string_view name) {
        for (std::size_t k = 0; k < STEP.size(); ++k) STEP[k] = k < name.size() ? name[k] : ' ';
    };
    SCREEN = kScreen;
    DATABASE = kDatabase;
    GRAPHICS = kGraphics;
    put_step("RQINIT");
    RQINIT(40, 4, 4, 8, 3, 6, 6, 8388608);
    // The 2,048 page frames (32 MiB) grow up to 16,384 (256 MiB) when a command's pages
    // outgrow them, so that a large model's prints read each page once.
    storage::allow_frame_growth(16384);
    put_step("BXFTOL");
    RESPONSE = kResponse;
    std::int32_t msg = 6, print = -1, ncda = 10, nmd = 4;
    std::array<std::int32_t, 2> cd{10, 11};
    const std::array<std::int32_t, 4> md{12, 13, 14, 15};
    BXFTOL(msg, print, ncda, cd, nmd, md, STATUS);
}

void TVINIT(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    auto& run = fatigue::run_state();
    run.new_model = true;
    run.hotspot_check = true;
    state().flags.clear();
    state().step = "      ";
    const std::string_view action = services::trim_trailing(ACTION);
    if (action == "Initiate+Upd") {
        (void)fetch_versions();
        return;
    }
    if (action != "Initiate+Acc") {
        MSGPUT("Illegal action text in S/R TVINIT:");
        MSGPUT("$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
        MSITXT(ACTION);
        MSGUSE(0);
        STATUS = 1;
        return;
    }
    // A model opened by an earlier start is closed before the kernel starts again.
    if (state().open) TVCLOS();
    struct Starting {
        Starting() { state().starting = true; }
        ~Starting() { state().starting = false; }
    } starting;

    const Versions v = fetch_versions();
    std::int32_t screen = 0, database = 0, graphics = 0, response = 0, st = 0;
    TVSINI(screen, database, graphics, response, state().step, st);
    if (st != 0) {
        general_failure(st, STATUS);
        return;
    }
    run.units.screen = screen;
    run.units.graphics = graphics;
    run.units.response = response;
    run.DBSUNI = database;
    run.dump_units.dump = 31;
    run.dump_units.exceedance = 89;
    run.units.time_stress = 90;
    run.units.vtf = 35;
    run.units.vtf_second = 36;
    run.units.long_term = 37;
    run.program_name.assign(std::string_view(v.name).substr(0, 11));
    run.program_version.assign(v.version);
    run.program_date.assign(v.date);
    run.program_title.assign(v.title);

    std::string prefix(260, ' '), model(260, ' '), status(3, ' '), device(15, ' ');
    record("XSGTXT");
    XSGTXT("Prefix", prefix, st);
    if (st < 0) {
        general_failure(st, STATUS);
        return;
    }
    XSGTXT("Model", model, st);
    if (st != 0) {
        general_failure(st, STATUS);
        return;
    }
    record("XSGALT");
    XSGALT("Status", status, st);
    if (st != 0) {
        general_failure(st, STATUS);
        return;
    }
    run.new_model = status == "New";
    record("XSGTXT");
    // The device field is for the window system only: line mode gives it no value,
    // which leaves the device text blank.
    XSGTXT("Device", device, st);
    if (st < 0) {
        general_failure(st, STATUS);
        return;
    }
    // The prefix and the model name are kept in the model, each as the default of the
    // names of the model's other files (the print file, the plot file, the results
    // file): neither is ever cut, and one that does not fit is refused. The whole
    // path is not kept.
    for (const auto& [part, text] : {std::pair<const char*, std::string>{"prefix", trimmed(prefix)},
                                     std::pair<const char*, std::string>{"name", trimmed(model)}}) {
        if (text.size() <= fatigue::kModelFileNameLength) continue;
        MSGPUT(std::string("The ") + part + " of the model file is longer than $$ characters:");
        MSIINT(static_cast<std::int32_t>(fatigue::kModelFileNameLength));
        MSGPUT(text);
        MSGPUT("The model keeps its prefix and its name, each of at most that many characters.");
        MSGPUT("Start the program in the model's folder with /PREFIX=./, or give a shorter one.");
        MSGUSE(2);
        quiet_failure(STATUS);
        return;
    }
    // The model file is found whatever the case of its extension, as the results
    // files are (a file "example.mod" for the model "example").
    const std::string file = trimmed(prefix) + trimmed(model) + services::found_extension(prefix, model, ".MOD");
    record("RQDBFO");
    // An old model that is not there: the start says so, and how a model is made.
    if (!run.new_model && !platform::file_exists(trimmed(file))) {
        MSGPUT("The model file " + trimmed(file) + " does not exist.");
        MSGPUT("/STATUS=New makes a new model of that name.");
        MSGUSE(2);
        quiet_failure(STATUS);
        return;
    }
    std::int32_t mxdir = 40;
    RQDBFO(kDatabase, run.new_model ? JNEW : JOLD, trimmed(file), mxdir, st);
    if (st != 0 && st != -19) {
        // The kernel has said why the model file is not opened; a file that holds no
        // model is made anew by a new start.
        if (st == storage::kModelFileHoldsNoModel) {
            MSGPUT("/STATUS=New makes a new model of that name.");
            MSGUSE(2);
        }
        quiet_failure(STATUS);
        return;
    }
    state().open = true;
    state().setting_up = run.new_model;
    const bool ok = run.new_model ? new_model(v, prefix, model, STATUS) : old_model(trimmed(file), STATUS);
    if (!ok) return;
    if (!common_tail(v, services::trim_trailing(device), STATUS)) return;
    if (run.new_model && !commit_new_model(STATUS)) return;
    STATUS = 0;
}

void TVCLOS() {
    auto& units = fatigue::run_state().units;
    std::int32_t st = 0;
    if (units.print > 0) FCLOS2(units.print, st);
    if (units.vtf > 0) FCLOSE(units.vtf, st);
    if (units.graphics > 0) KTEXIT();
    if (state().open && state().setting_up) {
        // A set-up that did not reach its commit point leaves nothing of it: the file is
        // put back as the start made it, empty, and its journal goes.
        if (const std::int32_t st = storage::discard_opening(kDatabase); st != 0) {
            MSGPUT("What the set-up wrote to the model file could not be undone:");
            MSGPUT(storage::io_error_text(st));
            MSGPUT("The next start undoes it.");
            MSGUSE(2);
        }
    }
    state().setting_up = false;
    if (state().open) {
        std::int32_t closed = 0;
        RQDBFS(0, 0, closed);
        // The file keeps its journal: the next opening brings it back to the last
        // command that reached its commit point.
        if (closed != 0) {
            MSGPUT("The model file could not be closed:");
            MSGPUT(storage::io_error_text(closed));
            MSGPUT("It opens again as it was after the last completed command.");
            MSGUSE(2);
            toolkit::mark_command_failure();
        }
    }
    MACL02(0);
    state().open = false;
}

void TVEXIT(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION.find("Exit+Acc") == std::string_view::npos) return;
    auto& run = fatigue::run_state();
    // The state goes back into the run it was restored from or saved by, not into
    // the run a print or an export selected last.
    if (run.NRUNS > 0 && run.saved_record > 0) {
        std::int32_t st = 0;
        fatigue::TVRESV("PUT", run.saved_record, st);
    }
    TVCLOS();
    issue({" ", "Your TARVIK session is terminated", " "});
}
