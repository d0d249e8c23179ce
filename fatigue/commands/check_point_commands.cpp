// fatigue/commands/check_point_commands.cpp
//
// TVHOTS: the element check of CREATE FATIGUE-CHECK-POINTS (accept and dialog
// refill) and the hand-over of its Show button to the print command.
#include "fatigue/commands/check_point_commands.hpp"

#include <array>
#include <string>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/model/run_state.hpp"
#include "response/directories/directory_bracket.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {

bool& both_sides_flag() {
    static bool flag = false;
    return flag;
}

namespace {

struct CheckPosition {
    std::string_view alternative;  // the "Elpos" alternative
    std::string_view value;        // the stored position value
    std::string_view side_box;     // the side radio box, empty when none
};

constexpr std::array<CheckPosition, 9> kPositions{{
    {"Element stress points", "STRS-PNT", "StrsElSide"},
    {"Element surfaces", "SURF-PNT", "SurfElSide"},
    {"Element corners", "CORN-PNT", "CornElSide"},
    {"Element middle plane", "MID-PLAN", ""},
    {"Element membrane", "MEMBRANE", ""},
    {"Centre stress points", "CENT-STRS", "CntStrElSide"},
    {"Centre surface points", "CENT-SURF", "CntSurElSide"},
    {"Centroid element", "CENT-MIDP", ""},
    {"Centroid membrane", "CENT-MEMB", ""},
}};

const CheckPosition& position_of_alternative(std::string_view alternative) {
    for (const CheckPosition& p : kPositions)
        if (p.alternative == alternative) return p;
    return kPositions[0];
}
const CheckPosition* position_of_value(std::string_view value) {
    for (const CheckPosition& p : kPositions)
        if (p.value == value) return &p;
    return nullptr;
}

std::string read_alternative(std::string_view key, std::int32_t& status) {
    std::string text(40, ' ');
    XSGALT(key, text, status);
    return trimmed(text);
}

// Element check accept: the position, its side and the reference system.
void element_check_accept(std::int32_t& status) {
    std::int32_t read = 0;
    const CheckPosition& position = position_of_alternative(read_alternative("Elpos", read));
    status = read;
    std::string side(8, ' ');
    both_sides_flag() = false;
    if (!position.side_box.empty()) {
        const std::string chosen = read_alternative(position.side_box, read);
        status = read;
        if (chosen == "+z side") {
            side = "TOP";
        } else if (chosen == "-z side") {
            side = "BOTTOM";
        } else {
            side = "BOTH";
            both_sides_flag() = true;
        }
    }
    HXCHTC("FATIGUE CHECK POINTS", position.value);
    HXCHTC("ELEMENT CHECK POSITION", position.value);
    HXCHTC("FATIGUE CHECK SIDE", side);
    const std::string refsys = read_alternative("Refsys", read);
    status = read;
    HXCHTC("COORD REF SYSTEM", refsys == "Top level superelement" ? "HIGHEST-SUPERELEMENT" : "CURRENT-SUPERELEMENT");
}

// Element check refill from the newest run that is not a hot-spot run.
void element_check_update() {
    if (fatigue::run_state().new_model) return;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) return;
    const Field fcp = field("RUN.FCP");
    if (!fcp.exists()) return;
    const std::vector<std::int32_t> runs = records_of(fcp);
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const std::string position = trimmed(text_of(fcp, *it, 15));
        if (position == "HOTSPOTS") continue;
        const std::string crs = trimmed(text_of(field("RUN.CRS"), *it, 72));
        const std::string fcs = trimmed(text_of(field("RUN.FCS"), *it, 8));
        const CheckPosition* p = position_of_value(position);
        if (p == nullptr) p = &kPositions[0];
        std::int32_t put = 0;
        if (!p->side_box.empty()) {
            const char* side = fcs == "TOP" ? "+z side" : fcs == "BOTTOM" ? "-z side" : "Both sides";
            XSPALT(p->side_box, side, put);
        }
        XSPALT("Elpos", p->alternative, put);
        XSPALT("Refsys", crs == "HIGHEST-SUPERELEMENT" ? "Top level Superelement" : "Current Superelement", put);
        return;
    }
}

}  // namespace

std::string_view check_position_value(std::string_view alternative) {
    return position_of_alternative(alternative).value;
}

}  // namespace fatigue_commands

void TVHOTS(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    if (!command_entry(STATUS)) return;
    const std::string action = trimmed(ACTION);
    if (action == "Cre+Elm+Upd") {
        element_check_update();
    } else if (action == "Cre+Elm+Acc") {
        element_check_accept(STATUS);
    } else if (action.size() >= 7 && action.substr(3, 4) == "+Hot" && action.find("+Sho") != std::string::npos) {
        // The Show button: the print command shows the hot spots.
        hand_to_print(ACTION, STATUS);
    }
}
