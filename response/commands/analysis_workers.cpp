// response/commands/analysis_workers.cpp
//
// CRERSP, CRERVA, CRESTR and CRESPR.
#include "response/commands/analysis_workers.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "environment/library/table_access.hpp"
#include "response/commands/command_lists.hpp"
#include "response/commands/dialog_access.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/statistics/derived_variables.hpp"
#include "response/statistics/point_motion.hpp"
#include "response/statistics/response_spectra.hpp"
#include "response/statistics/short_term_response.hpp"
#include "response/stores/command_callbacks.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/core/command_status.hpp"

namespace {

using services::trim_trailing;
namespace dialog = response::dialog;

// Turns the values of an accepted dialog into calls of the analysis, which make spectra, short
// term responses, derived variables or speed-reduction curves. Each worker sets STATUS to 1 on
// entry, so an early return counts as a refusal, and lowers it only at the end. The workers for
// spectra and short term responses can make many results in a run, so they judge it by two signs:
// whether a call failed and whether the data set's counter of results moved. The other two make
// one item and go by the status of that one call.
constexpr std::int32_t kListCapacity = 99999;

// Returns nothing, so that a worker can refuse and leave in one statement, "return refuse(...)".
void refuse(std::string_view text, std::int32_t& status) {
    response::refuse_for_lack(text);
    status = 1;
}

// Both lines are put before the one MSGUSE, so that they go out together as one message.
void two_lines(std::string_view a, std::string_view b, std::int32_t& status) {
    MSGPUT(a);
    MSGPUT(b);
    MSGUSE(2);
    status = 1;
}

// The spreading function of the dialog: "NONE" or a function of directory 1.
bool read_spreading(std::string& spreading, std::int32_t& status) {
    // The comma expression sets the status and yields false, so an unreadable field ends the
    // worker at once.
    if (!dialog::text("WavSpr", 8, spreading)) return status = 1, false;
    // "NONE" is accepted before any lookup, so it needs no record and no change of directory.
    if (trim_trailing(spreading) == "NONE") return true;
    response::DirectoryBracket bracket;
    // A failed switch to directory 1 ends in the same message as a name that is not found there.
    if (bracket.switch_to(1) == 0 && QVRCEX("FUN.NAM", " ", spreading) != 0) return true;
    MSGPUT("Wave spreading function");
    MSGADD(1, trim_trailing(spreading));
    MSGADD(1, "does not exist.");
    MSGUSE(2);
    status = 1;
    return false;
}

// The answer of a worker that made several calls: 0 when all succeeded; when one
// failed, 0 with the command marked failed if results were kept, else 1.
void answer(bool any_failed, bool kept, std::int32_t& status) {
    status = 0;
    if (!any_failed) return;
    if (kept) {
        toolkit::mark_command_failure();
        return;
    }
    status = 1;
}

// CRERVA calls this only where no switch to directory 1 is open, as the variables are those of the
// data set it works in.
bool variable_exists(std::string_view name) { return QVRCEX("TRC.NAM", " ", name) != 0; }

// What the calls of one variable (or of the pair of a cross spectrum) left out: the
// main directions its values do not cover.
struct Lacking {
    std::string variables;  // "HEAVE", or "HEAVE and PITCH"
    bool pair = false;
    std::vector<float> directions;
};

// The refusal of a command that made nothing although no call failed: a line for
// each variable that has no values at the directions asked for (earlier messages
// said any other reason), then "No <what> is created." Answers 1 with a new try.
void refuse_nothing_made(std::string_view what, const std::vector<Lacking>& lacking, std::int32_t& status) {
    for (const Lacking& l : lacking) {
        // An empty list means that the call reported no uncovered direction, so the variable gets
        // no line of its own.
        if (l.directions.empty()) continue;
        // The verb follows the pair and the plural of "direction" follows the count, each by
        // itself: HEAVE and PITCH lacking one direction give "Response variables HEAVE and PITCH
        // have no values at the wave direction ...".
        MSGPUT(std::string(l.pair ? "Response variables " : "Response variable ") + l.variables +
               (l.pair ? " have" : " has") + " no values at the wave direction" +
               (l.directions.size() > 1 ? "s " : " ") + response::direction_texts(l.directions) + ".");
    }
    response::refuse_for_lack("No " + std::string(what) + " is created.");
    status = 1;
}

// Members of a combination are read at up to 72 characters, so they are brought to key form and
// raised to upper case before they are looked up.
std::string upper8(std::string_view text) {
    std::string n = response::name_key(text);
    TXTADJ(n, "Upper");
    return n;
}

}  // namespace

// Works every chosen direction and wave spectrum, for one pair of variables when ACTION holds
// "RCS" and otherwise for each variable of a list. No RSCRSP call is made until all the dialog
// values it needs have been read, so a refused dialog leaves no results.
void CRERSP(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 1;
    std::vector<float> directions;
    std::vector<std::string> spectra;
    std::string spreading;
    if (!dialog::reals("WavDir", kListCapacity, directions)) return;
    if (directions.empty()) return refuse("No wave directions selected.", STATUS);
    if (!dialog::texts("WavSpc", kListCapacity, 72, spectra)) return;
    if (spectra.empty()) return refuse("No wave spectra selected.", STATUS);
    if (!read_spreading(spreading, STATUS)) return;
    const bool cross = ACTION.find("RCS") != std::string_view::npos;
    // The counter has to be that of the kind being made, since it alone tells later whether
    // anything was stored.
    const std::string_view counter = cross ? "MAX_CO_SPEC" : "MAX_RE_SPEC";
    const std::int32_t directory = response::current_directory();
    // Taken before the first call as the mark to compare with: 4 here and 6 afterwards means that
    // results were made. The calls' status cannot tell this, because a call may succeed and yet
    // make nothing.
    const std::int32_t before = response::data_set_integer(counter, directory, 0);
    const std::int32_t ndir = static_cast<std::int32_t>(directions.size()),
                       nspec = static_cast<std::int32_t>(spectra.size());
    bool failed = false;
    std::vector<Lacking> lacking;
    if (cross) {
        std::string first, second;
        if (!dialog::text("Resp1", 8, first) || !dialog::text("Resp2", 8, second)) return;
        std::int32_t st = 0;
        Lacking l;
        l.variables = std::string(trim_trailing(response::name_key(first))) + " and " +
                      std::string(trim_trailing(response::name_key(second)));
        l.pair = true;
        RSCRSP(2, first, second, ndir, nspec, directions, spectra, spreading, st, &l.directions);
        failed = st != 0;
        lacking.push_back(std::move(l));
    } else {
        std::vector<std::string> names;
        if (!dialog::texts("ResNam", kListCapacity, 72, names)) return;
        if (names.empty()) return refuse("No response variable is selected.", STATUS);
        for (const std::string& name : names) {
            std::int32_t st = 0;
            Lacking l;
            l.variables = trim_trailing(response::name_key(name));
            RSCRSP(1, name, "", ndir, nspec, directions, spectra, spreading, st, &l.directions);
            // A failure does not end the loop; the remaining variables are still worked and the
            // flag decides the answer.
            if (st != 0) failed = true;
            // Kept whether or not the call failed, but read only when no call failed and nothing
            // was made.
            lacking.push_back(std::move(l));
        }
    }
    const bool made = response::data_set_integer(counter, directory, 0) != before;
    // If HEAVE fails and PITCH gives a spectrum, failed and made are both true, and the answer is
    // 0 with the command marked failed. If HEAVE is the only one and fails, the answer is 1. This
    // line takes the remaining case, no failure and no result, which needs its reasons told.
    if (!failed && !made) return refuse_nothing_made(cross ? "response co spectrum" : "response spectrum", lacking, STATUS);
    answer(failed, made, STATUS);
}

// Builds the spectrum names from a prefix and a range of numbers instead of reading a list: prefix
// "S" with 3 to 5 gives S3, S4 and S5. After that it follows the course of CRERSP, with one call
// for each response variable.
void CRESTR(std::string_view, std::int32_t& STATUS) {
    STATUS = 1;
    std::vector<float> directions;
    std::string prefix, spreading;
    std::int32_t first = 0, last = 0;
    if (!dialog::reals("WavDir", kListCapacity, directions)) return;
    if (directions.empty()) return refuse("No wave directions selected.", STATUS);
    if (!dialog::text("Prefix", 4, prefix) || !dialog::integer("MinS", first) || !dialog::integer("MaxS", last)) return;
    const std::string stem(trim_trailing(prefix));
    std::vector<std::string> spectra;
    // The second test does not change within the loop. A range that would give more than 99999
    // names makes none at all, just as a last number below the first does, and both end in "No
    // wave spectra selected."
    for (std::int32_t k = first; k <= last && last - first < kListCapacity; ++k) {
        std::string name = stem + std::to_string(k);
        // With the prefix "SEA1" the number 9999 still fits in 8 characters and 10000 does not.
        // The test comes while the names are built, so such a range is refused before any response
        // is computed.
        if (name.size() > 8) {
            MSGPUT("The wave spectrum names $$$$ followed by $$$$$$$$$ to $$$$$$$$$ are longer");
            MSITXT(stem);
            MSIINT(first);
            MSIINT(last);
            MSGPUT("than 8 characters");
            MSGUSE(2);
            return;
        }
        // Padded to the 72 characters at which CRERSP reads its spectrum names.
        name.resize(72, ' ');
        spectra.push_back(name);
    }
    if (spectra.empty()) return refuse("No wave spectra selected.", STATUS);
    if (!read_spreading(spreading, STATUS)) return;
    std::vector<std::string> names;
    if (!dialog::texts("ResNam", kListCapacity, 72, names)) return;
    if (names.empty()) return refuse("No response variable is selected.", STATUS);
    const std::int32_t directory = response::current_directory();
    const std::int32_t before = response::data_set_integer("MAX_ST_RESP", directory, 0);
    bool failed = false;
    std::vector<Lacking> lacking;
    for (const std::string& name : names) {
        std::int32_t st = 0;
        Lacking l;
        l.variables = trim_trailing(response::name_key(name));
        RSSTRE(name, static_cast<std::int32_t>(directions.size()), static_cast<std::int32_t>(spectra.size()), directions,
               spectra, spreading, st, &l.directions);
        if (st != 0) failed = true;
        lacking.push_back(std::move(l));
    }
    const bool made = response::data_set_integer("MAX_ST_RESP", directory, 0) != before;
    if (!failed && !made) return refuse_nothing_made("short term response", lacking, STATUS);
    answer(failed, made, STATUS);
}

// Stores a curve whose points are pairs by position, hs[k] with froude[k]. The values are checked
// before the directory is switched.
void CRESPR(std::string_view NAME, std::string_view TEXT, std::int32_t& STATUS) {
    STATUS = 1;
    std::vector<float> hs, froude;
    if (!dialog::reals("UHs", 10, hs) || !dialog::reals("UFro", 10, froude)) return;
    // Only the Froude numbers are tested here; heights that are missing while Froude numbers are
    // given show up as a difference in number below.
    if (froude.empty())
        return two_lines("No values for a user specifed Speed-reduction", "curve given. The curve is not stored",
                         STATUS);
    if (hs.size() != froude.size())
        return two_lines("The significant wave heights and Froude numbers of the speed-reduction",
                         "curve differ in number. The curve is not stored", STATUS);
    // The negated comparison refuses equal heights and a NaN as well as falling ones: 2.0, 3.5,
    // 3.5 fails at k = 2. A single point passes.
    for (std::size_t k = 1; k < hs.size(); ++k)
        if (!(hs[k] > hs[k - 1]))
            return two_lines("The significant wave heights of a speed-reduction curve must rise",
                             "from point to point. The curve is not stored", STATUS);
    response::DirectoryBracket bracket;
    // Both the lookup of the name and the store by RSSPDA belong to directory 1, so the bracket
    // stays open to the end.
    if (bracket.switch_to(1) != 0) return;
    if (QVRCEX("SPD.NAM", " ", NAME) != 0) {
        MSGPUT("Curve $$$$$$$$ already exists");
        MSITXT(NAME);
        MSGUSE(2);
        return;
    }
    std::string text(3 * 72, ' ');
    // Replaces as many characters as it puts in, so the text keeps its length of 216: the
    // description on the first 72, cut if longer, and blanks on the rest.
    text.replace(0, std::min<std::size_t>(TEXT.size(), 72), TEXT.substr(0, 72));
    std::int32_t n = static_cast<std::int32_t>(froude.size()), st = 0;
    RSSPDA("PUT", NAME, text, n, hs, froude, st);
    if (st == 0) STATUS = 0;
}

// Makes one derived variable of the chosen kind. The name has to be free at the start, and this is
// also what lets the removal at the end go by name without hitting an older variable.
void CRERVA(std::string_view, std::int32_t& STATUS) {
    STATUS = 1;
    std::string name, text, type;
    if (!dialog::text("Name", 8, name)) return;
    if (variable_exists(name)) {
        MSGPUT("Response variable $$$$$$$$ already exist");
        MSITXT(name);
        MSGPUT("Combination terminated");
        MSGUSE(2);
        return;
    }
    if (!dialog::optional_text("Descr", 72, text) || !dialog::text("RType", 20, type)) return;
    // The place in this list, counted from 1, is the case number below, so the order of the words
    // must not change alone: "First Derivated" is 2. A word not listed gives 0 and goes to the
    // default.
    const std::int32_t kind =
        dialog::position(type, {"Combined Motion", "First Derivated", "General Combination", "Second Derivated",
                                "User Specified"});
    // Sets no status, because STATUS is still 1 from the entry when a case returns through it.
    auto missing = [&](std::string_view variable, std::string_view second) {
        MSGPUT("Response variable $$$$$$$$ does not exist");
        MSITXT(variable);
        MSGPUT(second);
        MSGUSE(2);
    };
    std::int32_t st = 1;
    switch (kind) {
        case 1: {
            std::string point, motion, reference, axis = "Z";
            std::vector<std::string> motions;
            if (!dialog::text("PoiNam", 8, point)) return;
            {
                // Specific points are looked up in directory 1. The inner block closes the bracket
                // before the motions are read and CREPMV makes the variable.
                response::DirectoryBracket bracket;
                if (bracket.switch_to(1) != 0) return;
                if (QVRCEX("SPP.NAM", " ", point) == 0) {
                    MSGPUT("Specific point $$$$$$$$ does not exist");
                    MSITXT(point);
                    MSGPUT("Please use the CREATE SPECIFIC-POINT command");
                    MSGUSE(2);
                    return;
                }
            }
            if (!dialog::texts("ResNam", kListCapacity, 8, motions)) return;
            if (motions.empty()) return two_lines("No rigid body response variables selected", "Combination terminated", STATUS);
            if (!dialog::text("MType", 20, motion) || !dialog::text("RelAbs", 20, reference)) return;
            response::PointMotionRequest r;
            r.name = name;
            r.text = text;
            r.point = point;
            r.motions = motions;
            r.kind = dialog::position(motion, {"Acceleration", "Displacement", "Velocity"});
            r.reference = dialog::position(reference, {"Absolute", "Relative", "X", "Y", "Z"});
            // The axis is asked for only with an absolute reference; otherwise 3, the place of Z
            // in the list of axes, stands. An axis word not in the list becomes 1, X, through the
            // std::max.
            r.component = 3;
            if (r.reference == response::kAbsolute) {
                if (!dialog::text("AMode", 20, axis)) return;
                r.component = std::max(dialog::position(axis, {"X", "Y", "Z"}), 1);
            }
            // A 0 means a word that is not in its list, and it must not reach CREPMV as a kind or
            // a reference.
            if (r.kind == 0 || r.reference == 0) return;
            float z = 0.0f;
            CREPMV(r, z, st);
            break;
        }
        case 2:
        case 4: {
            std::string source;
            // Both derivatives share the check of the source variable and differ in the field that
            // names it and in the call.
            if (!dialog::text(kind == 2 ? "FirNam" : "SecNam", 8, source)) return;
            if (!variable_exists(source)) return missing(source, "Derivation terminated");
            if (kind == 2) CREFDV(name, text, source, st);
            else CRESDV(name, text, source, st);
            break;
        }
        case 3: {
            std::vector<std::string> members;
            std::vector<float> factors;
            if (!dialog::texts("GResp", kListCapacity, 72, members) || !dialog::reals("Fact", kListCapacity, factors))
                return;
            if (members.empty()) return two_lines("No response variables selected", "Combination terminated", STATUS);
            for (std::string& m : members) {
                // Changed in place, so that CREGCV gets the names in the very form that was looked
                // up.
                m = upper8(m);
                if (!variable_exists(m)) return missing(m, "Combination terminated");
            }
            // More factors than members are accepted, since the count passed on is that of the
            // members: with 2 members and 3 factors the third has no partner.
            if (factors.size() < members.size())
                return two_lines("A factor is to be given for every response variable of the",
                                 "combination. Combination terminated", STATUS);
            CREGCV(name, text, members, factors, static_cast<std::int32_t>(members.size()), st);
            break;
        }
        case 5: {
            std::string option;
            float depth = 0.0f;
            if (!dialog::text("Spedopt", 20, option)) return;
            // The first letter of the option alone chooses the field that the depth is read from.
            if (!dialog::real(option.starts_with("S") ? "SDepth" : "Depth", depth)) return;
            CREURV(name, text, depth, option, st);
            break;
        }
        // Returns directly, past the removal below, as no variable has been started.
        default:
            MSGPUT("Error in calling S/R CRERVA. Type of response");
            MSGPUT("varialble requested $$. No variable created");
            MSIINT(kind);
            MSGUSE(5);
            return;
    }
    // Only a case that got as far as its create call comes here; the refusals above have returned,
    // so the removal follows a failed call and nothing else.
    if (st == 0) {
        STATUS = 0;
        return;
    }
    // A variable left part-way by a failure is removed: the refused command changes nothing.
    (void)response::delete_transfer_function(name);
}
