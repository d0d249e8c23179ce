// response/commands/file_read.cpp
//
// PCREAD: the dialog, the scan of the file's bodies, the data set of each body, the
// coupling matrices and the scatter diagrams.
#include "response/commands/file_read.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/environment_tables.hpp"
#include "femdb/result_files.hpp"
#include "femdb/text_records.hpp"
#include "response/database/data_set_lists.hpp"
#include "response/database/response_tables.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/command_callbacks.hpp"
#include "response/stores/store_support.hpp"
#include "response/transfer/body_transfer.hpp"
#include "response/transfer/hydro_records.hpp"
#include "response/transfer/interface_file_open.hpp"
#include "response/transfer/matrix_transfer.hpp"
#include "response/transfer/scatter_transfer.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/command_status.hpp"

namespace {

using services::trim_trailing;

// One body of the file: its number and its conditions.
struct FileBody {
    std::int32_t number = 0;
    std::vector<std::int32_t> conditions;  // WBODCON record numbers
    std::vector<float> speeds;             // forward speed of each
    std::string name, line;                // from TDBODNAM or made
    std::int32_t directory = 0;            // the directory of its data set
};

// The WAMIT transfer bound at start-up.
response::WamitTransfer& wamit_transfer() {
    static response::WamitTransfer transfer;
    return transfer;
}

void say(std::initializer_list<std::string_view> lines, std::int32_t severity) {
    for (const std::string_view l : lines) MSGPUT(l);
    MSGUSE(severity);
}

// What the command gave the model: nothing (refused or failed before a body was
// kept), a part (bodies kept before a failure) or all of it.
enum class Outcome { kFailed, kPartial, kDone };

// The wave-direction and specific-point records of the root (the directions of the
// file and the points of its fluid kinematics) that a failure before the first kept
// body removes again, with the setting "MULTIPLE BODY" as it was.
class RootSnapshot {
public:
    RootSnapshot() {
        HXGEIC("MULTIPLE BODY", multiple_);
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) return;
        for (Table& t : tables_)
            if (t.handles.ensure()) t.before = records(t);
    }
    // Removes the records that the command added; sets the setting back.
    void restore() {
        HXCHIC("MULTIPLE BODY", multiple_);
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) return;
        for (Table& t : tables_) {
            if (!t.handles.ensure()) continue;
            for (const std::int32_t r : records(t))
                if (std::find(t.before.begin(), t.before.end(), r) == t.before.end()) RQRECD(t.handles.table(), r);
        }
    }

private:
    struct Table {
        storage::FieldHandles handles;
        std::vector<std::int32_t> before;
    };
    static std::vector<std::int32_t> records(Table& t) {
        std::vector<std::int32_t> out;
        std::int32_t record = storage::JNOADR;
        for (;;) {
            RQADAD(t.handles.table(), storage::JALLNX, record);
            if (record <= 0) break;
            out.push_back(record);
        }
        return out;
    }
    std::array<Table, 2> tables_{Table{storage::FieldHandles{"FWD.DIR"}, {}}, Table{storage::FieldHandles{"SPP.NAM"}, {}}};
    std::int32_t multiple_ = 0;
};

// The settings that opening the file may change (the WAMIT path stores gravity and the
// characteristic length of the WAMIT geometry file, the body data the global
// definitions of the file): put back when the command fails and keeps nothing.
class GlobalSettings {
public:
    GlobalSettings() {
        HXGERC("GRAVITY", gravity_);
        HXGERC("WATER DENSITY", density_);
        std::int32_t more = 0;
        HXGERA("CHAR LENGTH", 1, 1, lengths_, length_, more);
    }
    void restore() const {
        HXCHRC("GRAVITY", gravity_);
        HXCHRC("WATER DENSITY", density_);
        if (lengths_ < 1) return;
        std::int32_t status = 0;
        HXPURA("CHAR LENGTH", 1, length_, 1, status);
        if (status == 0) return;
        MSGPUT("The setting CHAR LENGTH could not be set back after the failed FILE READ.");
        MSGUSE(2);
    }

private:
    float gravity_ = 0.0f, density_ = 0.0f;
    std::array<float, 1> length_{};
    std::int32_t lengths_ = 1;
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Closes the result file of the command.
void close_file() {
    std::int32_t status = 0;
    CLOS73(0, status);
}

// The bodies of the file's WBODCON records; false (reported) when a record is
// damaged or the file passes the limits.
bool scan_bodies(std::vector<FileBody>& bodies) {
    const response::GroupSize size = response::group_size("WBODCON");
    if (response::is_absent(size.status)) return true;
    if (size.status != 0) {
        response::report_damaged("PCREAD", "WBODCON", {}, size.status);
        return false;
    }
    response::HydroRecord rec;
    for (std::int32_t r = 1; r <= size.records; ++r) {
        const std::int32_t key[1] = {r};
        const std::int32_t status = rec.read("WBODCON", key);
        if (response::is_absent(status)) break;
        if (status != 0) {
            response::report_damaged("PCREAD", "WBODCON", key, status);
            return false;
        }
        const std::int32_t number = rec.integer(3);
        auto body = std::find_if(bodies.begin(), bodies.end(), [&](const FileBody& b) { return b.number == number; });
        if (body == bodies.end()) {
            if (static_cast<std::int32_t>(bodies.size()) >= response::kMaxFileBodies) {
                MSGPUT("The result interface file holds more than $$$ bodies;");
                MSIINT(response::kMaxFileBodies);
                MSGPUT("The FILE READ command is terminated");
                MSGUSE(2);
                return false;
            }
            bodies.push_back(FileBody{number, {}, {}, {}, {}, 0});
            body = bodies.end() - 1;
        }
        // The forward speed: the last triple of code 1; none gives speed 0.
        float speed = 0.0f;
        const std::int32_t triples = rec.integer(4);
        for (std::int32_t t = 0; t < triples; ++t)
            if (rec.integer(5 + 3 * t) == 1) speed = rec.real(7 + 3 * t);
        if (static_cast<std::int32_t>(body->conditions.size()) >= response::kMaxBodyConditions) {
            MSGPUT("Body $$$$$$$$ of the result interface file has more than");
            MSIINT(number);
            MSGPUT("$$$ forward speed conditions (WBODCON records);");
            MSIINT(response::kMaxBodyConditions);
            MSGPUT("The FILE READ command is terminated");
            MSGUSE(2);
            return false;
        }
        body->conditions.push_back(r);
        body->speeds.push_back(speed);
    }
    return true;
}

// Names the bodies (TDBODNAM, else "BODY" and the data-set count before it) and checks
// that no name is taken; false (reported) when one is or a text record is damaged.
bool name_bodies(std::vector<FileBody>& bodies, std::int32_t stored) {
    std::int32_t n = stored;
    // A file without body names (the scratch file of a WAMIT transfer) is not asked
    // for them: the library would report the missing group on the screen.
    const bool named = response::group_size("TDBODNAM").records > 0;
    for (FileBody& b : bodies) {
        std::string name(16, ' ');
        std::vector<std::string> lines(1, std::string(72, ' '));
        std::int32_t nname = 0, ntext = 0, status = 7309;
        const std::int32_t key[1] = {b.number};
        if (named) GTXT73("TDBODNAM", key, 1, name, nname, 1, lines, ntext, status);
        if (status == 0 && nname > 0) {
            b.name = name;
            b.line = ntext > 0 ? lines[0] : std::string();
        } else if (response::is_absent(status) || status == 7331 || (status == 0 && nname <= 0)) {
            b.name = "BODY" + std::to_string(n);
            b.line = "Body stored in data set " + std::to_string(n);
        } else {
            response::report_damaged("PCREAD", "TDBODNAM", key, status);
            return false;
        }
        b.name.resize(16, ' ');
        UPCASE(b.name);
        b.line.resize(72, ' ');
        ++n;
    }
    // The names of the data sets of the model.
    std::vector<std::string> known(static_cast<std::size_t>(response::kMaxDataSets), std::string(16, ' '));
    std::int32_t count = 0;
    RSLNAM("SUP.NAM", " ", response::kMaxDataSets, count, known);
    known.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const std::string_view name = trim_trailing(bodies[i].name);
        bool taken = false;
        for (const std::string& k : known) taken = taken || trim_trailing(k) == name;
        for (std::size_t j = 0; j < i; ++j) taken = taken || trim_trailing(bodies[j].name) == name;
        if (taken) {
            MSGPUT("A data set named $$$$$$$$$$$$$$$$ exists already: the bodies of");
            MSITXT(bodies[i].name);
            MSGPUT("a result interface file can be read into a model only once.");
            MSGPUT("The FILE READ command is terminated");
            MSGUSE(2);
            return false;
        }
    }
    return true;
}

// Gives each body the first directory number from first on that no directory of
// the database holds (the fatigue part's directories are passed over); false
// (reported) when the database file has no room for them.
bool plan_directories(std::vector<FileBody>& bodies, std::int32_t unit, std::int32_t first) {
    std::array<std::int32_t, 28> header{};
    const std::int32_t highest = storage::read_header(unit, header) == 0 ? header[26] : 0;
    std::int32_t next = std::max(first, 2);
    for (FileBody& b : bodies) {
        while (next <= highest && response::directory_in_use(unit, next)) ++next;
        if (next > highest) {
            MSGPUT("The model database has no room for the directory of another data set:");
            MSGPUT("it holds at most $$$ directories.");
            MSIINT(highest);
            MSGPUT("The FILE READ command is terminated");
            MSGUSE(2);
            return false;
        }
        b.directory = next++;
    }
    return true;
}

// The motion reference point of the file: the last WMRPOINT record's, else zeros.
bool motion_reference_point(std::array<float, 3>& point) {
    point = {0, 0, 0};
    response::HydroRecord rec;
    for (std::int32_t r = 1;; ++r) {
        const std::int32_t key[1] = {r};
        const std::int32_t status = rec.read("WMRPOINT", key);
        if (response::is_absent(status)) return true;
        if (status != 0) {
            response::report_damaged("PCREAD", "WMRPOINT", key, status);
            return false;
        }
        point = {rec.real(3), rec.real(4), rec.real(5)};
    }
}

// The refusal of a gravity or water density of WGLOBDEF that is not a positive
// number single precision holds as such (the bounds of the WAMIT geometry file's).
void refuse_global_value(std::string_view what, float value) {
    MSGPUT("The WGLOBDEF record of the result interface file");
    MSGPUT("gives the " + std::string(what) + " " +
           (std::isnan(value) ? std::string("NaN") : services::real_as_text(value)) + ":");
    MSGPUT("the " + std::string(what) + " must be a positive number that single precision holds");
    MSGPUT("(1.18E-38 to 3.40E+38).");
    MSGPUT("The FILE READ command is terminated");
    MSGUSE(2);
}

// Gravity, water density and the characteristic length of WGLOBDEF (its record 1),
// else of the settings; false (reported, nothing changed) when the record is damaged
// or its gravity or density is not a normal positive number.
bool global_definitions(float& gravity, float& density, float& length) {
    response::HydroRecord rec;
    const std::array<std::int32_t, 1> key{1};
    const std::int32_t status = rec.read("WGLOBDEF", key);
    length = 0.0f;
    if (status == 0) {
        gravity = rec.real(2);
        density = rec.real(3);
        for (const auto& [what, value] : {std::pair<std::string_view, float>{"gravity", gravity}, {"water density", density}})
            if (!(std::isnormal(value) && value > 0.0f)) {
                refuse_global_value(what, value);
                return false;
            }
        HXCHRC("GRAVITY", gravity);
        HXCHRC("WATER DENSITY", density);
        if (rec.integer(4) != 0) length = rec.real(5);
        return true;
    }
    if (status == response::kNotFiniteWord && (response::not_finite_word().word == 2 || response::not_finite_word().word == 3)) {
        refuse_global_value(response::not_finite_word().word == 2 ? "gravity" : "water density",
                            response::not_finite_word().value);
        return false;
    }
    if (!response::is_absent(status)) {
        response::report_damaged("PCREAD", "WGLOBDEF", key, status);
        return false;
    }
    HXGERC("GRAVITY", gravity);
    HXGERC("WATER DENSITY", density);
    return true;
}

// Makes directory n of the database for the body with the response tables; the
// directory stays current. False (reported) on a failure; made tells whether the
// directory exists (it must then be dropped).
bool make_directory(std::int32_t unit, std::int32_t n, std::string_view name, bool& made) {
    made = false;
    std::string title = "Body directory: " + std::string(trim_trailing(name));
    title.resize(80, ' ');
    const std::int32_t size = response::transfer_options().storage_size;
    std::int32_t mxtab = 96, mxfld = 288, msdir = size > 0 && size <= 16 ? size * 16777216 : 0, status = 0;
    RQDIRO(unit, n, JNEWRW, 0, JCOMON, title, mxtab, mxfld, msdir, status);
    if (status != 0) {
        MSGPUT("The directory of the data set could not be made: RQDIRO status");
        MSGINT(1, status);
        MSGUSE(2);
        return false;
    }
    made = true;
    using Step = void (*)(std::int32_t&);
    const std::pair<std::string_view, Step> steps[] = {
        {"DEDIDT", DEDIDT}, {"DEDYDT", DEDYDT}, {"RSDTAB", RSDTAB}, {"QVFUNT", QVFUNT}};
    for (const auto& [routine, step] : steps) {
        step(status);
        if (status != 0) {
            MSGPUT("The tables of the data set could not be defined:");
            MSGADD(1, routine);
            MSGADD(1, "status");
            MSGINT(1, status);
            MSGUSE(2);
            return false;
        }
    }
    RQDIRU(unit, n, 0, "      ", status);
    if (status == 0) DEDCID(status);
    if (status != 0) {
        MSGPUT("The directory of the data set could not be written: status");
        MSGINT(1, status);
        MSGUSE(2);
        return false;
    }
    return true;
}

// True when directory d is the directory of a superelement of the fatigue part (a
// SUP record of a type above 0).
bool superelement_directory(std::int32_t d) {
    if (d <= 1) return false;
    response::DirectoryBracket bracket;
    storage::FieldHandles sup{"SUP.TYP", "SUP.DDS"};
    if (bracket.switch_to(1) != 0 || !sup.ensure()) return false;
    std::int32_t record = JNOADR;
    for (;;) {
        RQADAD(sup.table(), JALLNX, record);
        if (record <= 0) return false;
        std::int32_t typ = 0, dds = 0;
        RQXI1(JGET, sup.table(), record, sup.field(0), typ);
        RQXI1(JGET, sup.table(), record, sup.field(1), dds);
        if (dds == d) return typ > 0;
    }
}

// Drops the directory of a failed body without saving it.
void drop_directory(std::int32_t unit, std::int32_t n) {
    std::int32_t status = 0;
    RSCDIR(1, status);
    RQDIRS(unit, n, 5, status);
}

// Transfers one body into directory n; false when it failed (its directory dropped).
bool transfer_body(FileBody& b, std::int32_t unit, std::int32_t n, const std::array<float, 3>& point, float gravity,
                   float density, float length) {
    MSGPUT(" ");
    MSGPUT("Transferring data for body $$$$$$$$$$$$$$$$");
    MSITXT(b.name);
    MSGPUT(" ");
    MSGUSE(0);
    bool made = false;
    if (!make_directory(unit, n, b.name, made)) {
        if (made) drop_directory(unit, n);
        return false;
    }
    // The motion reference point of the data set: three places per possible data set.
    std::int32_t status = 0;
    {
        std::array<float, 1> probe{};
        std::int32_t got = 0, more = 0;
        HXGERA("MRP", 1, 1, got, probe, more);
        if (more < 0) {
            const std::vector<float> zeros(3 * response::kMaxDataSets, 0.0f);
            HXPURA("MRP", 3 * response::kMaxDataSets, zeros, 1, status);
        }
    }
    if (status == 0) HXPURA("MRP", 3, point, 3 * n - 2, status);
    if (status == 0) {
        RSTBOD(b.name, b.line, b.number, static_cast<std::int32_t>(b.conditions.size()), b.speeds, b.conditions,
               gravity, density, length, status);
    }
    if (status == 0) RSTMAT(" ", b.conditions.front(), b.conditions.front(), length, status);
    if (status == 0) {
        RSCDIR(1, status);
        std::array<char, 11> date{};
        DATSTR(date);
        if (status == 0)
            RSCSUP(b.name, -1, -1, b.line, -1, n, std::string_view(date.data(), date.size()), 0, status);
    }
    if (status != 0) {
        drop_directory(unit, n);
        MSGPUT("The transfer of body $$$$$$$$$$$$$$$$ failed; its data set is not kept.");
        MSITXT(b.name);
        MSGUSE(2);
        return false;
    }
    say({"Transfer of body data completed", " "}, 0);
    return true;
}

// The accept action.
Outcome read_file(std::int32_t saved) {
    std::int32_t unit = 0, status = 0;
    HXGEIC("FIL DBS UNIT", unit);
    std::array<char, 20> format{};
    std::array<char, 72> prefix{}, name{};
    XSGALT("Format", format, status);
    if (status == 0) XSGTXT("Prefix", prefix, status);
    if (status == 0) XSGTXT("Name", name, status);
    if (status != 0) return Outcome::kFailed;
    std::string form(format.data(), 3);
    if (form != "BXF" && form != "BXN" && form != "BXU") form = "MIT";
    form.resize(20, ' ');
    const std::string_view pfx(prefix.data(), prefix.size()), nam(name.data(), name.size());
    // The fatigue part's results file is selected again when the command ends.
    response::ResultFileSelection selection;
    std::int32_t file = 1;
    if (form.starts_with("MIT")) {
        if (!wamit_transfer()) {
            say({"The WAMIT transfer is not available in this version."}, 2);
            return Outcome::kFailed;
        }
        const auto start = std::chrono::steady_clock::now();
        wamit_transfer()(pfx, nam, file, status);
        response::transfer_figures().open_s = seconds_since(start);
    } else {
        const auto start = std::chrono::steady_clock::now();
        RSOPIF(pfx, nam, form, file, status);
        response::transfer_figures().open_s = seconds_since(start);
    }
    if (status != 0) return Outcome::kFailed;

    std::vector<FileBody> bodies;
    if (!scan_bodies(bodies)) {
        close_file();
        return Outcome::kFailed;
    }
    std::int32_t multiple = 0;
    HXGEIC("MULTIPLE BODY", multiple);
    if (multiple > 0 && !bodies.empty())
        say({"Warning from routine PCREAD... ", "more than one G file containing multibody results,",
             "make sure that forward speed conditions are consistent."},
            2);
    // The data sets stored already (the COMMON area included).
    std::int32_t stored = 0;
    {
        response::DirectoryBracket bracket;
        storage::FieldHandles sup{"SUP.NAM"};
        if (bracket.switch_to(1) != 0 || !sup.ensure()) {
            close_file();
            return Outcome::kFailed;
        }
        RQNREC(sup.table(), stored);
        if (stored + static_cast<std::int32_t>(bodies.size()) > response::kMaxDataSets) {
            MSGPUT("Number of bodies or data sets stored in the same data base");
            MSGPUT("is too large. Maximum number including common area is $$$");
            MSIINT(response::kMaxDataSets);
            MSGPUT("The FILE READ command is terminated");
            MSGUSE(2);
            close_file();
            return Outcome::kFailed;
        }
        if (!name_bodies(bodies, stored) || !plan_directories(bodies, unit, stored + 1)) {
            close_file();
            return Outcome::kFailed;
        }
    }
    std::array<float, 3> point{};
    if (!motion_reference_point(point)) {
        close_file();
        return Outcome::kFailed;
    }
    if (stored > 1 && bodies.size() > 1)
        say({"Warning from routine PCREAD... ", "Multibody solution and single body solution are loaded",
             "into the same data base,", "make sure that forward speed conditions are consistent."},
            2);
    float gravity = 9.81f, density = 1025.0f, length = 0.0f;
    if (!global_definitions(gravity, density, length)) {
        close_file();
        return Outcome::kFailed;
    }
    // From here on a failure keeps the bodies transferred before it; before the
    // first one it takes back what the command changed in the root.
    RootSnapshot snapshot;
    std::size_t kept = 0;
    auto failed = [&] {
        close_file();
        if (kept > 0) return Outcome::kPartial;
        snapshot.restore();
        return Outcome::kFailed;
    };
    if (bodies.size() > 1) HXCHIC("MULTIPLE BODY", 1);

    for (FileBody& b : bodies) {
        if (!transfer_body(b, unit, b.directory, point, gravity, density, length)) return failed();
        ++kept;
    }
    if (bodies.size() > 1) {
        say({"Transferring matrices for coupled bodies", " "}, 0);
        for (const FileBody& row : bodies) {
            for (const FileBody& column : bodies) {
                if (&row == &column) continue;
                std::array<char, 72> code{}, first{}, second{};
                const std::string pair =
                    std::string(trim_trailing(row.name)) + "-" + std::string(trim_trailing(column.name));
                RSBLST(pair, code, first, second, status);
                if (status == 0)
                    RSTMAT(std::string_view(code.data(), code.size()), row.conditions.front(),
                           column.conditions.front(), length, status);
                if (status != 0) return failed();
            }
        }
    }
    if (!bodies.empty() && superelement_directory(saved)) {
        // The fatigue commands work in the superelement that was current: it stays so.
        RSCDIR(saved, status);
        if (status != 0) return failed();
        say({"The superelement of the fatigue model stays the current data set;",
             "SELECT DATA-SET makes a body current."},
            0);
    } else if (!bodies.empty()) {
        const FileBody& last = bodies.back();
        RSCDIR(last.directory, status);
        if (status != 0) return failed();
        HXCHTC("BODY NAME", trim_trailing(last.name));
        MSGPUT("Current body is now: $$$$$$$$$$$$$$$$");
        MSITXT(last.name);
        MSGUSE(0);
    }
    if (response::group_size("WSCATTER").records > 0) {
        say({" ", "Transferring scatter diagrams", " "}, 0);
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) == 0) RSTSCD(status);
        if (status != 0) return failed();
    }
    close_file();
    return Outcome::kDone;
}

}  // namespace

namespace response {
void bind_wamit_transfer(WamitTransfer transfer) { wamit_transfer() = std::move(transfer); }
}  // namespace response

void PCREAD(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    std::int32_t saved = 0;
    RSGDIR(saved);
    const std::string_view point = response::action_group(ACTION, 9);
    Outcome outcome = Outcome::kFailed;
    if (point == "Upd") {
        std::array<char, 80> prefix{};
        prefix.fill(' ');
        HXGETC("FIL RIF PRFX", prefix);
        std::int32_t status = 0;
        XSPTXT("Prefix", trim_trailing(std::string_view(prefix.data(), prefix.size())), status);
        if (status == 0) XSPTXT("Name", "G1", status);
        if (status == 0) outcome = Outcome::kDone;
    } else if (point == "Acc") {
        response::transfer_figures() = {};
        const auto start = std::chrono::steady_clock::now();
        const GlobalSettings settings;
        outcome = read_file(saved);
        if (outcome == Outcome::kFailed) settings.restore();
        response::transfer_figures().total_s = seconds_since(start);
    } else {
        response::report_illegal_action("PCREAD", ACTION);
    }
    if (outcome == Outcome::kDone) return;
    // A failed command leaves the data set that was current at its call current.
    std::int32_t current = 0, status = 0;
    RSGDIR(current);
    if (saved > 0 && current != saved) RSCDIR(saved, status);
    if (outcome == Outcome::kPartial) {
        // Bodies kept before a failure: the command answers 0, so that it is
        // journalled and its replay does the same part again, and counts as failed.
        toolkit::mark_command_failure();
        return;
    }
    STATUS = 1;
}
