// bench/model_database_support.hpp
//
// The set-up that the benchmarks on a model database share: the message module
// silenced, a directory created with the program's tables, and a new model database
// file with its common directory and the superelement directory 2 defined.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fatigue/model/model_schema.hpp"
#include "fatigue/model/program_settings.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/default_settings.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/variables/named_variables.hpp"

namespace bench_support {

// Messages set afresh and shown nowhere, so that only the timings are printed.
inline void silence_messages() {
    services::reset_message_module();
    TALVUN(0, 5, 2);
    MSGDSU(2);
    services::MessageBridge quiet;
    quiet.show = [](std::int32_t kind, std::int32_t, std::string_view) { return kind; };
    quiet.queue = [](std::int32_t, std::string_view) {};
    services::bind_message_bridge(quiet);
    storage::kernel_hooks().message = [](std::string_view, std::int32_t) {};
}

// Creates directory d of the database on the unit with the tables that define makes.
inline void directory(std::int32_t unit, std::int32_t d, void (*define)(std::int32_t&)) {
    std::string title(80, ' ');
    std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456, ierr = 0, st = 0;
    RQDIRO(unit, d, storage::JNEWRW, 0, storage::JCOMON, title, mxtab, mxfld, msdir, ierr);
    DEDIDT(st);
    DEDYDT(st);
    define(st);
    RQDIRU(unit, d, 0, " ", ierr);
    DEDCID(st);
    if (ierr != 0 || st != 0) std::abort();
}

// A new model database file on the unit with the program's settings in directory 1
// and the superelement tables in directory 2.
inline void new_model_database(std::int32_t unit, const std::string& file) {
    std::int32_t ierr = 0;
    RQINIT(40, 4, 4, 8, 3, 6, 6, 8388608);
    std::int32_t mxdir = 40;
    RQDBFO(unit, storage::JNEW, file, mxdir, ierr);
    directory(unit, 1, [](std::int32_t& st) {
        HXDADM(st);
        HXDCTB(st);
        TVINTB(st);
    });
    std::string app = "TARVIK", ver = "4.0-03", title = "NONE";
    std::int32_t dbv = 1, st = 0, one = 1;
    HXCADM("INIT", app, ver, dbv, title, st);
    HXSDIR("INSTALL", one);
    HXINCD("", "model", "TARVIK", "4.0-03", "31-OCT-2018", "", unit, st);
    TVINCO(st);
    directory(unit, 2, TVIUST);
}

}  // namespace bench_support
