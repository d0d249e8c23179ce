// fatigue/displays/stress_transfer_command.cpp
//
// TVDIST: the dialog's updates and accepts, the check of a request, and the
// computation and output of its transfer functions.
#include "fatigue/displays/stress_transfer_command.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/stress_lists.hpp"
#include "fatigue/displays/stress_transfer_components.hpp"
#include "fatigue/displays/stress_transfer_computation.hpp"
#include "fatigue/displays/stress_transfer_file.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/run_state.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_displays {
namespace {

using fatigue_commands::field;
using fatigue_commands::records_of;
using fatigue_commands::text_of;

constexpr std::string_view kTitle = "Display Stress Transfer Functions:";
// These are the buffer sizes given to the dialog's list reads, both as vector length and as the
// maximum count passed. The vectors are cut to the count returned or read only up to it, so a
// dialog that offers longer lists needs larger values here.
constexpr std::int32_t kMaxPoints = 10, kMaxComponents = 24, kMaxHotspots = 200, kMaxHotspotPoints = 3;
// The limit also stands as plain text in the message of count_check, so the two have to be changed
// together.
constexpr std::int32_t kMaxFunctions = 10000;
// Degrees per radian. The model's wave directions are turned into degrees with it, because the
// dialog's choices are compared and passed on in degrees.
constexpr float kDegrees = 57.295776f;
constexpr float kTwoPi = 6.2831855f;

// The position kinds of the "Element" origin: dialog label and whether only shells
// have it.
struct PositionKind {
    // Compared character for character with the radio box text in position_of, so a change of the
    // dialog's wording has to be made here too.
    std::string_view label;
    bool shell_only;
};
// The index in this table is the position kind code. selectable_points and the tests for the
// centre kinds use the codes as plain numbers (3 is "Middle plane", 5 "Centre result point", 8
// "Centroid membrane"), so the order must not change.
constexpr std::array<PositionKind, 9> kPositions{{{"Result point", false},
                                                  {"Surface", false},
                                                  {"Corner", false},
                                                  {"Middle plane", true},
                                                  {"Membrane", true},
                                                  {"Centre result point", false},
                                                  {"Centre surface", false},
                                                  {"Centroid element", false},
                                                  {"Centroid membrane", true}}};

// What the command keeps between its calls beside the run state's display state.
struct CommandState {
    // An index into kPositions without a further range check, so store nothing but 0 or a
    // non-negative answer of read_position here.
    std::int32_t position = 0;         // position kind code 0..8
    std::int32_t element = 0;          // external number of the element chosen
    std::int32_t internal = 0;         // its internal number
    std::int32_t result_points = 0;    // result points of the last element looked up
    bool shell = false;                // the last element looked up is a shell
    // Handed to TVSTFC with each function written. It runs on over several outputs to an old file
    // and goes back to 0 when a file is opened as NEW.
    std::int32_t block_counter = 0;    // blocks of the stress-transfer file in this program run
    std::int32_t abscissa = 0;         // 0 angular frequency, 1 frequency, 2 period
    std::string abscissa_name = "Angular Frequency";
    std::string output = "Orvida";
    bool new_file = false;             // the last output went to a new file
    // Set by element_request for position kinds 5 and 6, and put into the run's CHKSID by request
    // while the functions are computed.
    std::string check_side = "BOTH";   // of the centre kinds
};

// The state is a static local, so the element, position and output choice of one TVDIST call are
// there for the next one. It lasts until reset_stress_transfer_command assigns a fresh one.
CommandState& state() {
    static CommandState s;
    return s;
}

fatigue::StressTransferDisplayState& display() { return fatigue::run_state().stress_display; }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string trimmed_text(std::span<const char> text) { return std::string(services::trim_white(services::view_of(text))); }

// A message of the title and the pieces, each after one blank.
void say_titled(std::initializer_list<std::string_view> pieces, std::int32_t severity) {
    MSGPUT(kTitle);
    for (const std::string_view p : pieces) MSGADD(1, p);
    MSGUSE(severity);
}

// The string gets its full length before the call because HXGETC fills the buffer it is given. The
// blanks left at the end are cut off afterwards.
std::string setting_text(std::string_view key, std::size_t length) {
    std::string v(length, ' ');
    HXGETC(key, v);
    return std::string(services::trim_trailing(v));
}

// Looks the element up and keeps it. True on success; otherwise the failure is told
// (TVELCH has told a negative status itself) and status is 1, or 0 for a negative one.
bool look_up(std::int32_t number, std::int32_t& status) {
    CommandState& s = state();
    std::int32_t found = 0, internal = 0, type = 0, type_class = 0, nodes = 0, dimension = 0, n = 0, st = 0;
    TVELCH(number, found, internal, type, type_class, nodes, dimension, n, st);
    // The kept element changes on this branch alone. After a failed lookup the number, internal
    // number, result points and shell flag still describe the last element that was found, and
    // they do so together.
    if (st == 0) {
        s.element = number;
        s.internal = internal;
        s.result_points = n;
        s.shell = dimension == 2;
        display().element_type = type;
        return true;
    }
    if (st == kElchNotFatigue || st == kElchNotFound) {
        MSGPUT(kTitle);
        MSGADD(1, "Element");
        MSGINT(1, number);
        MSGADD(1, st == kElchNotFatigue ? "is not a Tarvik element." : "is not found in current model.");
        MSGUSE(2);
        status = 1;
    } else if (st == kElchReadError) {
        say_titled({"Error reading element data in subroutine", "TVDIST."}, 2);
        status = 1;
    } else {
        status = st < 0 ? 0 : 1;
    }
    return false;
}

// Sets or clears the application state "VtfShell". Both directions go through the same call with a
// different function name, so the state name is written once.
void shell_state(bool shell) {
    const std::vector<std::string> state_name{"VtfShell"};
    std::int32_t nout = 0, st = 0;
    XSAPST(shell ? "SetAppState" : "ClrAppState", state_name, 1, nout, st);
}

void mark_undefined(std::initializer_list<std::string_view> keys) {
    for (const std::string_view k : keys) {
        std::int32_t st = 0;
        XSPTVL(k, st);
    }
}

// The selectable points of the element for the position kind.
std::int32_t selectable_points(std::int32_t kind) {
    // Counts for an element with 8 result points: kinds 0 to 2 give 8, kinds 3 and 4 give 8 / 2 =
    // 4, the centre kinds 5 and 6 give 2 (bottom and top), and the centroid kinds 7 and 8 give 1.
    // The element must have been looked up before, since the count comes from the kept state.
    const std::int32_t n = state().result_points;
    if (kind == 5 || kind == 6) return 2;
    if (kind == 7 || kind == 8) return 1;
    if (kind == 3 || kind == 4) return n / 2;
    return n;
}

// Answers the table index of the label, which is the kind code, or -1 for a text that is not in
// the table.
std::int32_t position_of(std::string_view label) {
    for (std::size_t k = 0; k < kPositions.size(); ++k)
        if (kPositions[k].label == label) return static_cast<std::int32_t>(k);
    return -1;
}

// Reads the radio box of the position kinds; -1 when it holds another text.
std::int32_t read_position(std::string& text) {
    std::array<char, 30> v{};
    std::int32_t st = 0;
    XSGALT("StrPos", v, st);
    // The text goes back to the caller even when the answer is -1, so that element_request can
    // quote it in its message.
    text = trimmed_text(v);
    return st == 0 ? position_of(text) : -1;
}

// Sets the number and the name together: the number selects the conversion in abscissa(), the name
// is written with each function. A failed read or any other text falls back to angular frequency
// instead of keeping the earlier choice.
void read_abscissa() {
    CommandState& s = state();
    std::array<char, 30> v{};
    std::int32_t st = 0;
    XSGALT("Xax", v, st);
    const std::string x = trimmed_text(v);
    if (st == 0 && x == "Frequency") {
        s.abscissa = 1;
        s.abscissa_name = "Frequency";
    } else if (st == 0 && x == "Period") {
        s.abscissa = 2;
        s.abscissa_name = "Period";
    } else {
        s.abscissa = 0;
        s.abscissa_name = "Angular Frequency";
    }
}

// The updates.
void update(std::string_view action, std::int32_t& STATUS) {
    CommandState& s = state();
    fatigue::StressTransferDisplayState& d = display();
    std::int32_t st = 0;
    if (action == "Dis+Str+Upd") {
        // The file name and status are preset when the dialog opens only: the updates
        // of its branches and buttons come after the user may have typed them.
        XSPTXT("VtfNam", setting_text("VTF FIL NAME STRESS TRANSFER", 72), st);
        // Presets the file status from the last output that was opened: "New" if that one was new,
        // otherwise "Old". Before the first output it is "Old".
        XSPALT("DisStfVtfFil", s.new_file ? "New" : "Old", st);
        XSPALT("SelEleHot", d.object_kind == 0 ? "BXN File" : d.object_kind == 1 ? "Element" : "Hotspot", st);
        // Element number 0 means that none has been looked up yet; the two number fields are then
        // left alone.
        if (s.element >= 1) {
            XSPINT("BxnEle", s.element, st);
            XSPINT("DisEle", s.element, st);
        }
    } else if (action == "Dis+Str+Hot+Upd") {
        // A hot spot has the global reference (1) in every branch of this command; there is no
        // local choice for it.
        d.object_kind = 2;
        d.reference = 1;
    } else if (action == "Dis+Str+Ele+Update+Upd" || action == "Dis+Str+Bxn+Update+Upd") {
        // One branch serves both origins. They differ in the dialog keys, and the position kind is
        // read for "Element" alone.
        const bool element = action == "Dis+Str+Ele+Update+Upd";
        if (element) {
            std::string text;
            const std::int32_t kind = read_position(text);
            // An unreadable kind keeps the earlier one here, whereas an accept starts again from
            // kind 0.
            if (kind >= 0) s.position = kind;
        }
        std::int32_t number = 0, read = 0;
        XSGINT(element ? "DisEle" : "BxnEle", number, read);
        if (read != 0) {
            // Without a valid element number the point and component lists that depend on it have
            // no basis, so they are marked undefined along with the number, and the read status is
            // passed to the caller.
            if (element) mark_undefined({"DisEle", "LocStrPnt", "LocStrCmp", "GloStrPnt", "GloStrCmp"});
            else mark_undefined({"BxnEle", "BxnStrPnt", "BxnStrCmp"});
            STATUS = read;
            return;
        }
        // The lookup status stays out of STATUS: an update does not fail because the element is
        // unknown. The lines below use the kept state, which after a failed lookup is still that
        // of the previous element.
        std::int32_t ignored = 0;
        (void)look_up(number, ignored);
        if (s.shell) {
            shell_state(true);
        } else {
            shell_state(false);
            // A kind that exists for shells alone cannot stay when the element is not a shell.
            // Example: "Membrane" (4) was kept and an element with 6 result points is not a shell;
            // the kind becomes 0, the dialog shows "Result point" and 6 stress points are offered.
            if (kPositions[static_cast<std::size_t>(s.position)].shell_only) {
                s.position = 0;
                XSPALT("StrPos", "Result point", st);
                d.stress_points = s.result_points;
                std::int32_t lst = 0;
                TVCLSP(lst);
            }
        }
    }
}

// The element of an accept: read from the key, looked up and kept. False ends the call.
bool accept_element(std::string_view key, std::int32_t& STATUS) {
    std::int32_t number = 0, read = 0;
    XSGINT(key, number, read);
    // A failed read gives its own status to the caller. A failed lookup gives 1, or 0 when look_up
    // met another negative status, so callers have to test the returned bool and not STATUS.
    if (read != 0) {
        mark_undefined({key});
        STATUS = read;
        return false;
    }
    return look_up(number, STATUS);
}

// The hot spots of the HOT table by name: record, and the element texts H, I, J.
struct Hotspot {
    std::string name;
    std::int32_t record = 0;
    // The index matters: compute takes element 0 for the hot spot itself, 1 for the point with
    // code 2 and 2 for the point with code 3.
    std::array<std::string, 3> elements;  // HOT.ELH, HOT.ELI, HOT.ELJ
};

// Finds the names in the HOT table; those not found are told. The count of those
// missing is returned; -1 when the table holds no record.
std::int32_t find_hotspots(std::span<const std::string> names, std::vector<Hotspot>& out, std::string_view missing_end) {
    response::DirectoryBracket bracket;
    // A directory that cannot be switched to also answers -1, so the callers treat it like an
    // empty table.
    if (bracket.switch_to(fatigue_commands::kModelDirectory) != 0) return -1;
    const auto nme = field("HOT.NME");
    const std::vector<std::int32_t> records = records_of(nme);
    if (records.empty()) return -1;
    const auto elh = field("HOT.ELH"), eli = field("HOT.ELI"), elj = field("HOT.ELJ");
    std::int32_t missing = 0;
    for (const std::string& wanted : names) {
        const std::string w(services::trim_white(wanted));
        bool found = false;
        for (const std::int32_t r : records) {
            // Both sides are trimmed, so leading and trailing blanks make no difference. The first
            // record with the name wins; later records of the same name are not looked at.
            if (std::string(services::trim_white(text_of(nme, r, 15))) != w) continue;
            // Entries follow the order of the names asked for, not the order of the table, and a
            // name asked for twice gives two entries.
            out.push_back({w, r, {text_of(elh, r, 15), text_of(eli, r, 15), text_of(elj, r, 15)}});
            found = true;
            break;
        }
        if (!found) {
            // The search goes on after a missing name, so one call reports all of them. The end of
            // the sentence comes from the caller.
            say_titled({"Input hotspot", w, missing_end}, 2);
            ++missing;
        }
    }
    return missing;
}

std::int32_t hotspot_count() {
    // The count starts at 0, so a call that does not set it reads as an empty hot spot list.
    std::int32_t count = 0, st = 0;
    TVCLMX("Hot", count, st);
    return count;
}

void accept(std::string_view action, std::int32_t& STATUS);
// Declared ahead because accept calls it while its definition stands further down, after the
// request's helpers.
void request(std::int32_t& STATUS);

void accept(std::string_view action, std::int32_t& STATUS) {
    CommandState& s = state();
    fatigue::StressTransferDisplayState& d = display();
    // Read at the start of every accept, the "+Sel+Acc" ones included, so the functions are
    // written over the axis the dialog shows at that moment.
    read_abscissa();
    if (action == "Dis+Str+Bxn+Acc" || action == "Dis+Str+Bxn+Nam+Acc") {
        d.object_kind = 0;
        d.reference = 0;
        s.position = 0;
        if (accept_element("BxnEle", STATUS)) d.stress_points = s.result_points;
    } else if (action == "Dis+Str+Ele+Acc" || action == "Dis+Str+Ele+Nam+Acc" || action == "Dis+Str+Ele+Ref+Acc") {
        d.object_kind = 1;
        d.reference = 0;
        // Reset before the radio box is read: if its text is not usable, the accept ends with
        // "Result point" and not with the kind of an earlier element.
        s.position = 0;
        std::array<char, 30> v{};
        std::int32_t st = 0;
        XSGALT("StrRef", v, st);
        if (st == 0 && trimmed_text(v) == "Global") d.reference = 1;
        std::string text;
        const std::int32_t kind = read_position(text);
        if (kind >= 0) s.position = kind;
        if (!accept_element("DisEle", STATUS)) return;
        // This has to follow accept_element, which sets the shell flag for the new element, and
        // precede selectable_points, which depends on the kind. With the old order of values a
        // non-shell would be offered half its points.
        if (!s.shell && kPositions[static_cast<std::size_t>(s.position)].shell_only) s.position = 0;
        d.stress_points = selectable_points(s.position);
        shell_state(s.shell);
    } else if (action == "Dis+Str+Hot+Acc") {
        d.object_kind = 2;
        d.reference = 1;
        if (hotspot_count() == 0) {
            say_titled({"Hotspot name list is empty"}, 2);
            STATUS = 1;
            return;
        }
        std::vector<std::string> names(kMaxHotspots, std::string(15, ' '));
        std::int32_t n = 0, st = 0;
        XSGTVC("HotLst", names, kMaxHotspots, n, st);
        // An empty selection is reported but STATUS stays 0, unlike an empty hot spot table, which
        // sets it to 1.
        if (st != 0 || n < 1) {
            say_titled({"No Hotspot point selected"}, 2);
            (void)XSNEWT(1);
            return;
        }
        names.resize(static_cast<std::size_t>(n));
        std::vector<Hotspot> found;
        // The accept uses the search as a check alone. The records found are dropped, and
        // hotspot_request looks them up again from the names the dialog holds then.
        const std::int32_t missing = find_hotspots(names, found, "is not found.");
        if (missing < 0) {
            MSGPUT("Display Stress Transfer Functions of");
            MSGADD(1, "hotspots: Hotspots name list is empty");
            MSGUSE(1);
            STATUS = 1;
        } else if (missing > 0) {
            STATUS = 1;
        }
    } else if (contains(action, "+Sel+Acc")) {
        // The action does not tell which object is meant; request reads the origin from the
        // dialog.
        request(STATUS);
    }
}

// ---- The request ------------------------------------------------------------------

struct Request {
    // 0 is "BXN File", 1 "Element" and 2 "Hotspot", the same codes as object_kind in the display
    // state.
    std::int32_t origin = 0;
    std::vector<std::int32_t> points;
    std::vector<std::string> components;  // display names
    std::vector<float> directions;        // degrees, as chosen
    std::vector<Hotspot> hotspots;
    // Indexed directly by the point code 1 to 3, which leaves entry 0 unused.
    std::array<bool, 4> hotspot_kinds{};  // [kind]: 1 hot spot, 2 t/2, 3 3t/2 chosen
    std::int32_t hotspot_names = 0;       // hot-spot point names read
    std::int32_t functions = 0;
    // Set for faults that do not stop the reading, so that the user is told about the points,
    // components and directions in one go. request then ends with Status 1 before anything is
    // computed.
    bool error = false;
};

std::vector<float> model_directions() {
    auto& env = fatigue::run_environment();
    // Without a valid run environment the list is empty, and read_directions then finds every
    // chosen direction undefined.
    const std::int32_t n = env.valid ? fatigue::run_state().NWDIR : 0;
    std::vector<float> d;
    // DirAngle counts from 1 and its angle is multiplied into degrees: 1.5707964 becomes about 90.
    for (std::int32_t k = 1; k <= n; ++k) d.push_back(env.DirAngle(k) * kDegrees);
    return d;
}

void undefined_direction(float direction, const std::vector<float>& defined) {
    MSGPUT(kTitle);
    MSGADD(1, "Wave direction");
    MSILFT(1, direction, "Pretty", 4);
    MSGADD(1, "is undefined.");
    MSGPUT("Defined directions:");
    for (const float d : defined) MSILFT(1, d, "Pretty", 4);
    MSGUSE(2);
}

// The directions of the key; false ends the call with Status 1 (all are checked
// first when all_first).
bool read_directions(std::string_view key, Request& r, bool all_first) {
    const std::vector<float> defined = model_directions();
    // There is room for as many choices as the model has directions, and for at least one, so the
    // read never gets an empty buffer.
    std::vector<float> chosen(static_cast<std::size_t>(std::max<std::size_t>(defined.size(), 1)), 0.0f);
    std::int32_t n = 0, st = 0;
    XSGRVC(key, chosen, static_cast<std::int32_t>(chosen.size()), n, st);
    if (st != 0 || n < 1) {
        say_titled({"No wave direction selected"}, 2);
        (void)XSNEWT(1);
        return false;
    }
    bool all_defined = true;
    for (std::int32_t k = 0; k < n; ++k) {
        const float dir = chosen[static_cast<std::size_t>(k)];
        // The choice is compared with a tolerance because the defined value is a converted float.
        // With 45 defined, 45.05 is accepted and 45.2 is not.
        const bool ok = std::any_of(defined.begin(), defined.end(), [&](float d) { return std::fabs(d - dir) < 0.1f; });
        if (!ok) {
            undefined_direction(dir, defined);
            all_defined = false;
            // Two callers stop at the first undefined direction; hotspot_request passes true and
            // gets a message for each one.
            if (!all_first) return false;
        }
        // The value is kept as chosen, not replaced by the defined one it matched. With all_first
        // an undefined direction is added too, but the answer is then false and the caller ends
        // the request.
        r.directions.push_back(dir);
    }
    return all_defined;
}

// The components of the key, checked against the name set of the object shown.
void read_components(std::string_view key, Request& r) {
    std::vector<std::string> set(kMaxComponents, std::string(8, ' '));
    std::int32_t count = 0, cut = 0;
    // The set of valid names comes from TVFTXT, the count with it. request stores object_kind and
    // reference in the display state before the components are read.
    TVFTXT("Str", 8, kMaxComponents, count, set, cut);
    std::vector<std::string> names(kMaxComponents, std::string(8, ' '));
    std::int32_t n = 0, st = 0;
    XSGTVC(key, names, kMaxComponents, n, st);
    if (st != 0 || n < 1) {
        say_titled({"No stress component selected"}, 2);
        r.error = true;
        return;
    }
    for (std::int32_t k = 0; k < n; ++k) {
        const std::string name(services::trim_white(names[static_cast<std::size_t>(k)]));
        // The index counts from 1, and 0 or less means an unknown name. The test index > 0
        // therefore has to stand first in the condition below, which reads the name table at index
        // - 1.
        const std::int32_t index = stress_component_index(name);
        const bool in_set =
            index > 0 && std::any_of(set.begin(), set.begin() + std::clamp(count, 0, kMaxComponents), [&](const std::string& e) {
                return services::trim_white(e) == kComponentDisplayNames[static_cast<std::size_t>(index - 1)];
            });
        if (!in_set) {
            say_titled({"Stress component", name, "is unknown"}, 2);
            r.error = true;
            continue;
        }
        // The name is taken from the table and not from the dialog, so later calls get one fixed
        // spelling.
        r.components.emplace_back(kComponentDisplayNames[static_cast<std::size_t>(index - 1)]);
    }
}

std::vector<std::int32_t> read_points(std::string_view key, bool& ok) {
    std::vector<std::int32_t> points(kMaxPoints, 0);
    std::int32_t n = 0, st = 0;
    XSGIVC(key, points, kMaxPoints, n, st);
    // The caller learns from ok whether anything was selected. An empty vector alone would not
    // tell this from points that were dropped later.
    ok = st == 0 && n >= 1;
    if (!ok) {
        say_titled({"No element stress point selected"}, 2);
        return {};
    }
    points.resize(static_cast<std::size_t>(n));
    return points;
}

// Origin "BXN File". False ends the call (Status set).
bool bxn_request(Request& r, std::int32_t& STATUS) {
    CommandState& s = state();
    // The element as the dialog holds it now, whether or not its own accept came.
    if (!accept_element("BxnEle", STATUS)) return false;
    display().stress_points = s.result_points;
    bool ok = false;
    // The range expression is evaluated once before the first pass, so ok is set even when the
    // loop body never runs. Points outside 1 to result_points are reported and dropped; if none
    // remains, the request ends in count_check with zero functions.
    for (const std::int32_t p : read_points("BxnStrPnt", ok)) {
        if (p >= 1 && p <= s.result_points) {
            r.points.push_back(p);
            continue;
        }
        MSGPUT(kTitle);
        MSGADD(1, "Stress point");
        MSGINT(1, p);
        MSGADD(1, "is not relevant for element");
        MSGINT(1, s.element);
        MSGADD(1, "and is disregarded");
        MSGUSE(1);
    }
    // No early return here: the components and directions are still read so that their messages
    // appear as well.
    if (!ok) r.error = true;
    read_components("BxnStrCmp", r);
    if (!read_directions("BxnWavDir", r, false)) {
        STATUS = 1;
        return false;
    }
    return true;
}

// Origin "Element". False ends the call (Status set).
bool element_request(Request& r, std::int32_t& STATUS) {
    CommandState& s = state();
    fatigue::StressTransferDisplayState& d = display();
    std::array<char, 30> v{};
    std::int32_t st = 0;
    XSGALT("StrRef", v, st);
    const std::string frame = trimmed_text(v);
    if (frame == "Local" || frame == "Global") {
        d.reference = frame == "Global" ? 1 : 0;
    } else {
        say_titled({"Input option", frame, "is unknown"}, 2);
        r.error = true;
    }
    std::string text;
    const std::int32_t kind = read_position(text);
    if (kind >= 0) {
        s.position = kind;
    } else {
        say_titled({"Input option", text, "is unknown"}, 2);
        r.error = true;
    }
    // The frame decides which lists of the dialog are read, "Loc" or "Glo". After an unknown frame
    // this is the reference kept before; the request is refused anyway, but the other entries
    // still get checked.
    const bool local = d.reference == 0;
    bool ok = false;
    const std::vector<std::int32_t> chosen = read_points(local ? "LocStrPnt" : "GloStrPnt", ok);
    if (!ok) {
        r.error = true;
    } else {
        if (!accept_element("DisEle", STATUS)) return false;
        std::int32_t selectable = 0;
        if (s.shell || !kPositions[static_cast<std::size_t>(s.position)].shell_only) {
            selectable = selectable_points(s.position);
            // The centre kinds have two points, 1 for the bottom and 2 for the top. Choosing 1
            // alone gives "BOTTOM", 2 alone "TOP", and any other choice "BOTH".
            if (s.position == 5 || s.position == 6)
                s.check_side = chosen.size() == 1 && chosen[0] == 1   ? "BOTTOM"
                               : chosen.size() == 1 && chosen[0] == 2 ? "TOP"
                                                                      : "BOTH";
        } else {
            // A shell-only kind on another element is replaced by kind 0 and the user is told,
            // while the accept of the element makes the same change without a message.
            selectable = s.result_points;
            s.position = 0;
            MSGPUT(kTitle);
            MSGADD(1, "'Middle plane', 'Membrane' and");
            MSGADD(1, "'Centroid membrane'options are");
            MSGADD(1, "applicable only for shell elements");
            MSGADD(0, ". 'Stress point' option is");
            MSGADD(1, "applied.");
            MSGUSE(1);
        }
        d.stress_points = selectable;
        // Points beyond the kind's range are dropped without a message. Example: "Middle plane" on
        // a shell with 8 result points offers 4, so of the choice 3 and 6 only 3 is kept.
        for (const std::int32_t p : chosen)
            if (p >= 1 && p <= selectable) r.points.push_back(p);
    }
    read_components(local ? "LocStrCmp" : "GloStrCmp", r);
    if (!read_directions(local ? "LocWavDir" : "GloWavDir", r, false)) {
        STATUS = 1;
        return false;
    }
    return true;
}

// Origin "Hotspot". False ends the call (Status set).
bool hotspot_request(Request& r, std::int32_t& STATUS) {
    if (hotspot_count() == 0) {
        say_titled({"Hotspot name list is empty"}, 2);
        STATUS = 1;
        return false;
    }
    std::vector<std::string> kinds(kMaxHotspotPoints, std::string(15, ' '));
    std::int32_t n = 0, st = 0;
    XSGTVC("HotStrPnt", kinds, kMaxHotspotPoints, n, st);
    if (st != 0 || n < 1) {
        say_titled({"No hotspot stress point selected"}, 2);
        // With no point kind the factor hotspot_names becomes 0. The rest of the request is still
        // checked, and count_check then finds zero functions.
        n = 0;
    }
    r.hotspot_names = n;
    for (std::int32_t k = 0; k < n; ++k) {
        const std::string name(services::trim_white(kinds[static_cast<std::size_t>(k)]));
        if (name == "Hotspot") r.hotspot_kinds[1] = true;
        else if (name == "1t/2") r.hotspot_kinds[2] = true;
        else if (name == "3t/2") r.hotspot_kinds[3] = true;
        else say_titled({"Hotspot stress point", name, "is unknown"}, 2);
    }
    std::vector<std::string> names(kMaxHotspots, std::string(15, ' '));
    XSGTVC("HotLst", names, kMaxHotspots, n, st);
    if (st != 0 || n < 1) {
        say_titled({"No Hotspot point selected"}, 2);
        // Ends the request with STATUS unchanged, as for the same case in the accept of the hot
        // spots.
        return false;
    }
    names.resize(static_cast<std::size_t>(n));
    const std::int32_t missing = find_hotspots(names, r.hotspots, "is not found");
    if (missing < 0) {
        MSGPUT("Display Stress Transfer Functions");
        MSGADD(1, "of hotspots: No hotspots exist");
        MSGUSE(1);
        STATUS = 1;
        return false;
    }
    if (missing > 0) r.error = true;
    read_components("HotStrCmp", r);
    if (!read_directions("HotWavDir", r, true)) {
        STATUS = 1;
        return false;
    }
    return true;
}

std::string_view origin_title(std::int32_t origin) {
    return origin == 0 ? "Display BXN File Stress Transfer:" : origin == 1 ? "Display Element Stress Transfer:"
                                                                           : "Display Hotspot Stress Transfer:";
}

// The number check; false when nothing is to be computed.
bool count_check(const Request& r) {
    MSGPUT(" ");
    MSGPUT(origin_title(r.origin));
    MSGADD(1, "Function:");
    // Exactly 10000 functions are still accepted.
    if (r.functions > kMaxFunctions) {
        MSGINT(1, r.functions);
        MSGADD(1, "transfer functions selected.");
        MSGADD(1, "The number cannot exceed 10000.");
        MSGUSE(2);
        return false;
    }
    if (r.functions == 0) {
        MSGADD(1, "No transfer functions selected.");
        MSGUSE(2);
        return false;
    }
    MSGINT(1, r.functions);
    MSGADD(1, "transfer functions selected");
    MSGUSE(0);
    return true;
}

std::vector<float> abscissa() {
    auto& env = fatigue::run_environment();
    const std::int32_t n = env.valid ? fatigue::run_state().NFREQ : 0;
    // One value per model frequency; its length also sets the size of the value buffers in
    // compute.
    std::vector<float> x(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    for (std::int32_t k = 1; k <= n; ++k) {
        const float w = env.TFFreq(k);
        float& v = x[static_cast<std::size_t>(k - 1)];
        // Example for w = 0.5 rad/s: the frequency is about 0.0796 and the period about 12.57. A
        // frequency of zero has no finite period, so 10000 is put in its place to avoid the
        // division.
        if (state().abscissa == 1) v = w / kTwoPi;
        else if (state().abscissa == 2) v = w > 0.0f ? kTwoPi / w : 10000.0f;
        else v = w;
    }
    return x;
}

// The output of the computed functions: the VTF file in the "Orvida" choice.
struct Output {
    bool vtf = false;
    std::array<char, 20> file_status{};
    std::int32_t status = 0;  // first failed write
    std::string kind;
};

void write_function(Output& out, std::int32_t origin, std::int32_t element, std::string_view hotspot, std::int32_t point,
                    std::span<char> component, float direction, std::span<const float> x, std::span<const float> y) {
    if (!out.vtf) return;
    CommandState& s = state();
    std::int32_t st = 0;
    TVSTFC(out.file_status, fatigue_exports::vtf_unit(), s.block_counter, origin, element, hotspot, display().reference,
           out.kind, point, component, direction, s.abscissa_name, static_cast<std::int32_t>(x.size()), x, y, st);
    // Later failures do not replace the first one, and writing goes on. request reports this
    // status after the file is closed.
    if (st != 0 && out.status == 0) out.status = st;
}

// Computes and writes every function; answers the number that could not be computed.
std::int32_t compute(const Request& r, Output& out, std::int32_t& written) {
    CommandState& s = state();
    const std::vector<float> x = abscissa();
    const std::size_t nfreq = x.size();
    std::vector<float> values(nfreq), half(12 * nfreq), three_half(12 * nfreq);
    std::int32_t failed = 0;
    for (const std::string& name : r.components) {
        for (const float dir : r.directions) {
            // Both work arrays are cleared for each component and direction, so no values from the
            // previous combination are carried into the next.
            std::fill(half.begin(), half.end(), 0.0f);
            std::fill(three_half.begin(), three_half.end(), 0.0f);
            if (r.origin != 2) {
                for (std::size_t p = 0; p < r.points.size(); ++p) {
                    std::array<char, 8> comp{};
                    services::copy_padded(comp, name);
                    std::fill(values.begin(), values.end(), 0.0f);
                    std::int32_t st = 0;
                    TVDSTF(r.origin, display().reference, s.position, s.element, 0, static_cast<std::int32_t>(p + 1),
                           r.points[p], comp, dir, values, half, three_half, st);
                    if (st != 0) {
                        // One function that fails does not stop the others; request reports the
                        // number of failures at the end.
                        ++failed;
                        continue;
                    }
                    write_function(out, r.origin, s.element, "", r.points[p], comp, dir, x, values);
                    ++written;
                }
                continue;
            }
            for (const Hotspot& h : r.hotspots) {
                bool read_out_failed = false;
                std::int32_t position = 0;
                // The read-out points (codes 2 and 3) come before the hot spot (code 1), which
                // depends on them. The position passed to TVDSTF follows this order: 1 for code 2,
                // 2 for code 3 and 3 for code 1. Reordering the list would break the
                // extrapolation.
                for (const std::int32_t code : {2, 3, 1}) {
                    ++position;
                    std::int32_t tst = 0;
                    // The element numbers are stored as text and are converted here. Code 1 takes
                    // entry 0, codes 2 and 3 take entries 1 and 2.
                    const std::int32_t element = TXTINN(h.elements[static_cast<std::size_t>(code == 1 ? 0 : code - 1)], tst);
                    std::array<char, 8> comp{};
                    services::copy_padded(comp, name);
                    std::fill(values.begin(), values.end(), 0.0f);
                    std::int32_t st = 0;
                    // The hot spot itself is extrapolated from its read-out points: it
                    // fails with them.
                    if (code == 1 && read_out_failed) st = 1;
                    else TVDSTF(2, 1, 0, element, h.record, position, code, comp, dir, values, half, three_half, st);
                    if (st != 0) read_out_failed = true;
                    // The choice is tested after the computation, because the hot spot needs both
                    // read-out points even when the user chose "Hotspot" alone. Points that were
                    // not chosen are neither written nor counted, even when they fail.
                    if (!r.hotspot_kinds[static_cast<std::size_t>(code)]) continue;
                    if (st != 0) {
                        ++failed;
                        continue;
                    }
                    write_function(out, 2, element, h.name, code, comp, dir, x, values);
                    ++written;
                }
            }
        }
    }
    return failed;
}

void request(std::int32_t& STATUS) {
    CommandState& s = state();
    fatigue::StressTransferDisplayState& d = display();
    Request r;
    std::array<char, 30> v{};
    std::int32_t st = 0;
    XSGALT("SelEleHot", v, st);
    const std::string origin = trimmed_text(v);
    if (origin == "BXN File") r.origin = 0;
    else if (origin == "Element") r.origin = 1;
    else if (origin == "Hotspot") r.origin = 2;
    else {
        say_titled({"Input option", origin, "is unknown."}, 2);
        // An unknown origin is reported and ends the request with STATUS still 0.
        return;
    }
    d.object_kind = r.origin;
    // Two origins have a fixed reference: 0 for the BXN file and 1 for hot spots. For "Element"
    // the reference is read in element_request.
    if (r.origin == 0) d.reference = 0;
    if (r.origin == 2) d.reference = 1;
    const bool go_on = r.origin == 0 ? bxn_request(r, STATUS) : r.origin == 1 ? element_request(r, STATUS)
                                                                             : hotspot_request(r, STATUS);
    if (!go_on) return;
    if (r.error) {
        STATUS = 1;
        return;
    }
    // The product is formed in 64 bits. Example for hot spots: 2 components, 5 hot spots, 4
    // directions and 3 point kinds give 120 functions; for an element, 4 points, 6 components and
    // 12 directions give 288.
    const auto nc = static_cast<std::int64_t>(r.components.size()), nd = static_cast<std::int64_t>(r.directions.size());
    const std::int64_t count = r.origin == 2 ? nc * static_cast<std::int64_t>(r.hotspots.size()) * nd * r.hotspot_names
                                             : static_cast<std::int64_t>(r.points.size()) * nc * nd;
    // Cut to the largest 32-bit value before the conversion; a wrapped number could otherwise slip
    // under the limit in count_check.
    r.functions = static_cast<std::int32_t>(std::min<std::int64_t>(count, 2147483647));
    if (!count_check(r)) return;

    std::array<char, 8> id{};
    XSGALT("DisId", id, st);
    const std::string chosen = trimmed_text(id);
    // Another text or a failed read keeps the output chosen last, which is "Orvida" at the start.
    if (st == 0 && (chosen == "Orvida" || chosen == "Tarvik")) s.output = chosen;
    Output out;
    out.kind = r.origin == 0 ? "STRS-PNT" : r.origin == 1 ? std::string(position_kind(s.position)) : "HOTSPOTS";
    // A request refused from here on leaves the settings as they were.
    fatigue_commands::SettingsKept kept;
    // The texts are recorded before the first change below. A setting that is newly changed in
    // this function has to be added here, or put_back cannot restore it after a refusal.
    for (const std::string_view key : {"FATIGUE CHECK POINTS", "VTF FIL PRFX", "VTF FIL NAME", "VTF FIL NAME STRESS TRANSFER"})
        kept.text(key, 72);
    HXCHTC("FATIGUE CHECK POINTS", out.kind);
    if (s.output == "Orvida") {
        std::array<char, 72> name{};
        XSGTXT("VtfNam", name, st);
        if (st != 0) {
            say_titled({"Error reading name of Vtf file."}, 2);
            kept.put_back();
            STATUS = 1;
            return;
        }
        const std::string file = trimmed_text(name);
        HXCHTC("VTF FIL PRFX", " ");
        HXCHTC("VTF FIL NAME", file);
        // The updates read this setting to preset the file name the next time the dialog opens.
        HXCHTC("VTF FIL NAME STRESS TRANSFER", file);
        std::array<char, 8> status_text{};
        XSGALT("DisStfVtfFil", status_text, st);
        // Anything but a readable "New" opens the file as OLD.
        const bool fresh = st == 0 && trimmed_text(status_text) == "New";
        services::copy_padded(out.file_status, fresh ? "NEW" : "OLD");
        std::int32_t open = 0;
        TVVTFO(out.file_status, "CurvePlot", out.kind, open);
        if (open != 0) {
            MSGPUT("Cannot open the stress-transfer VTF file");
            MSGADD(1, fatigue_exports::vtf_writer_state().file_name);
            MSGUSE(2);
            kept.put_back();
            STATUS = 1;
            return;
        }
        // Stored after a successful open, so a refused request does not alter the preset of the
        // dialog.
        s.new_file = fresh;
        // The test uses the status text as it stands after TVVTFO, not the choice in fresh. Block
        // numbering starts again for a new file and continues for an old one.
        if (trimmed_text(out.file_status) == "NEW") s.block_counter = 0;
        out.vtf = true;
    }
    // The centre kinds are evaluated on the check side of the points chosen; the
    // run's own check side is put back afterwards.
    fatigue::RunStateCommon& rs = fatigue::run_state();
    // CHKSID belongs to the run and is shared with other code. Do not place a return between the
    // assignment below and the line that restores it, or the run would go on with the display's
    // check side.
    const auto run_side = rs.CHKSID;
    if (r.origin == 1 && (s.position == 5 || s.position == 6)) rs.CHKSID.assign(s.check_side);
    std::int32_t written = 0;
    const std::int32_t failed = compute(r, out, written);
    rs.CHKSID = run_side;
    // The functions computed are given in the kind of the request.
    HXCHTC("FATIGUE CHECK POINTS", out.kind);
    if (out.vtf) {
        // The end is written and the file closed even after a failed write, so the unit does not
        // stay open. The status reported is the first one that was not zero: write, then end, then
        // close.
        const std::int32_t end = stress_transfer_file_end(fatigue_exports::vtf_unit());
        if (out.status == 0) out.status = end;
        const std::int32_t closed = fatigue_exports::vtf_close();
        if (out.status == 0) out.status = closed;
        if (out.status != 0) {
            MSGPUT("The stress-transfer VTF file");
            MSGADD(1, fatigue_exports::vtf_writer_state().file_name);
            MSGADD(1, "could not be written completely; status");
            MSGINT(1, out.status);
            MSGUSE(2);
            STATUS = 1;
        }
    }
    if (failed > 0) {
        MSGPUT(std::to_string(failed) + " of " + std::to_string(failed + written) +
               " transfer functions could not be computed.");
        MSGUSE(1);
        // A partial failure is a warning and leaves STATUS as it is. With 3 failed and 9 computed
        // the message reads "3 of 12"; STATUS becomes 1 if nothing could be computed.
        if (written == 0) STATUS = 1;
    }
}

}  // namespace

void reset_stress_transfer_command() {
    // Puts the choices back to their initial values, such as angular frequency and "Orvida". The
    // display state held in the run state is not touched here.
    state() = CommandState{};
    reset_stress_transfer_file();
}

}  // namespace fatigue_displays

void TVDIST(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_displays;
    STATUS = 0;
    // Trailing blanks are cut off because update and accept compare most actions as whole strings.
    const std::string action(services::trim_trailing(ACTION));
    // When the entry check refuses the call, nothing is read or changed here and the caller gets
    // the status it set.
    if (!fatigue_commands::command_entry(STATUS)) return;
    // The wave directions and frequencies of the model, for the lists and the request.
    if (!fatigue::run_environment().valid) {
        std::int32_t enverr = 0, st = 0;
        TVGENV("NON", 0, enverr, st);
    }
    // The updates are tested first and by a part of the text, so an action containing "+Update"
    // counts as an update even without "+Upd" at its end. An action with neither part does nothing
    // and leaves STATUS at 0.
    if (contains(action, "+Upd")) {
        update(action, STATUS);
    } else if (contains(action, "+Acc")) {
        accept(action, STATUS);
    }
}
