// framecheck/frame/module_frame.cpp
//
// VERSION_3, QVCHSE and QVSDIR.
#include "framecheck/frame/module_frame.hpp"

#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "services/versions/version_registry.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/directory_switch.hpp"
#include "storage/settings/settings_tables.hpp"

namespace {

// The module's build date, as the version routine gives it.
constexpr std::string_view kBuildDate = "Oct 31 2018";

// The state for the open database: a database opened or closed since the state was
// set forgets the module directory and any select in force.
QvDirectoryState& current_state() {
    auto& st = qv_directory_state();
    const std::uint64_t epoch = storage::database_epoch();
    if (st.epoch != epoch) {
        // Replacing the whole state also clears inside, so a RESET that arrives after a change of
        // database does nothing instead of switching to a directory number of the previous one.
        st = QvDirectoryState{};
        st.epoch = epoch;
    }
    return st;
}

// The module directory is the settings store's: entered and left once to learn it.
void install_module_directory(QvDirectoryState& st) {
    std::int32_t status = 0;
    HXSDIR("HX", status);
    if (status != 0) {
        MSGPUT("PROGRAMMING ERROR:");
        MSGADD(1, "QVSDIR cannot be called with an option other");
        MSGADD(1, "than INSTALL before HXSDIR has been");
        MSGADD(1, "called with the INSTALL option.");
        // Ends in a program stop, so the lines below run only when the settings directory has been
        // entered.
        SYSERR("QVSDIR");
    }
    RQDIRG(st.database_unit, st.module_directory);
    HXSDIR("RESET", status);
}

}  // namespace

QvDirectoryState& qv_directory_state() {
    static QvDirectoryState state;
    return state;
}

namespace framecheck {
void reset_module_directory() { qv_directory_state() = QvDirectoryState{}; }
}  // namespace framecheck

void VERSION_3(std::span<char> NAME, std::span<char> SUBTITLE, std::span<char> VERSION, std::span<char> UPDATE,
               std::span<char> TEXT, std::span<char> DATE) {
    versions::answer_version("OKLAV", "Environment and Fatigue module", "3.5-12", kBuildDate, NAME, SUBTITLE,
                             VERSION, UPDATE, TEXT, DATE);
}

void QVCHSE(std::int32_t& STATUS) {
    STATUS = 0;
    std::int32_t unit = 0, directory = 0;
    // Directory 1 is the common data directory; any other number counts as a superelement's and
    // leaves STATUS at 0 without a message.
    RQDIRG(unit, directory);
    if (directory != 1) return;
    STATUS = 1;
    MSGPUT(" ");
    MSGPUT("WARNING - This database does not contain any superelements.");
    MSGPUT("Use commands FILE OPEN and FILE TRANSFER to read .BXN file.");
    MSGPUT(" ");
    MSGUSE(2);
}

void QVSDIR(std::string_view OPTION, std::int32_t& STATUS) {
    STATUS = 0;
    auto& st = current_state();
    const std::string_view option = services::trim_trailing(OPTION);
    // Runs before the options are told apart, so even a RESET or an unknown option learns the
    // directory. INSTALL is left out because it sets the number itself, and its 0 also keeps this
    // step from running again.
    if (st.module_directory == -1 && option != "INSTALL") install_module_directory(st);
    if (option == "INSTALL") {
        st.module_directory = 0;
        return;
    }
    if (option == "QV") {
        // Selects are not counted: a nested one changes nothing, and the first RESET ends them
        // all.
        if (st.inside) return;
        RQDIRG(st.database_unit, st.caller_directory);
        // Set before the switch is tried, so the caller's RESET is paired with this select even if
        // no switch was needed or the switch failed.
        st.inside = true;
        if (st.module_directory == st.caller_directory) return;
        if (st.module_directory == -1) {
            STATUS = -1;
            return;
        }
        st.switch_status = storage::switch_directory(st.database_unit, st.module_directory);
        STATUS = st.switch_status;
        return;
    }
    if (option == "RESET") {
        if (!st.inside) return;
        st.inside = false;
        // Compares the two remembered directories, not the current one: a select that needed no
        // switch needs none on the way back either.
        if (st.caller_directory == st.module_directory) return;
        st.switch_status = storage::switch_directory(st.database_unit, st.caller_directory);
        STATUS = st.switch_status;
        return;
    }
    STATUS = -2;
}
