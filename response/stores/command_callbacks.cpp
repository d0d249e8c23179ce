// response/stores/command_callbacks.cpp
//
// The shared conventions of the response callbacks and PCLSTF.
#include "response/stores/command_callbacks.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "response/database/data_set_lists.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {
// Most names of one list fill, and most Froude numbers collected.
constexpr std::int32_t kListCapacity = 99999;
}  // namespace

namespace response {

std::string_view action_group(std::string_view action, std::size_t position) {
    static constexpr std::string_view kBlank = "   ";
    // Positions count from 1, so 0 is turned away before the subtraction below could wrap.
    // Position 5 of "RUN BOD" gives "BOD".
    if (position < 1 || position > action.size()) return kBlank;
    const std::string_view g = action.substr(position - 1, 3);
    // A group cut off by the end of the text comes back as three blanks, not as its remaining
    // letters.
    return g.size() == 3 ? g : kBlank;
}

bool fires(std::string_view action, std::string_view point) {
    const std::string_view text = services::trim_trailing(action);
    // Checked before the last three characters are taken, because size() - 3 would wrap for a
    // shorter text.
    if (text.size() < 3 || point.size() != 3) return false;
    const std::string_view end = text.substr(text.size() - 3);
    // The casts keep toupper within its defined range where char is signed and a character lies
    // above 127.
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(end[i])) != std::toupper(static_cast<unsigned char>(point[i])))
            return false;
    return true;
}

void report_illegal_action(std::string_view routine, std::string_view action) {
    MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
    MSGPUT(services::trim_trailing(action));
    MSGUSE(5);
}

void refuse_for_lack(std::string_view text) {
    MSGPUT(text);
    MSGPUT(" ");
    MSGUSE(2);
    (void)XSNEWT(1);
}

TransferOptions& transfer_options() {
    static TransferOptions options;
    return options;
}

void reset_transfer_options() { transfer_options() = TransferOptions{}; }

}  // namespace response

void PCLSTF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    if (services::trim_trailing(ACTION) != "Froude+Fil") {
        response::report_illegal_action("PCLSTF", ACTION);
        STATUS = 1;
        return;
    }
    std::vector<std::string> names(kListCapacity, std::string(8, ' '));
    std::int32_t count = 0;
    RSLNAM("TRC.NAM", " ", kListCapacity, count, names);
    float tolerance = 0.0005f;
    HXGERC("TOLER FROUDE", tolerance);
    std::vector<float> froude;
    std::vector<float> dirs(360), own(10000);
    std::string type(16, ' '), text(3 * 72, ' ');
    for (std::int32_t k = 0; k < count; ++k) {
        const std::string& name = names[static_cast<std::size_t>(k)];
        std::int32_t cpx = 0, status = 0, ndir = 0, nfr = 0;
        float depth = 0;
        RSTRCA("GET", name, type, text, cpx, depth, status);
        if (status == 0) RSTRIX(name, ndir, dirs, nfr, own, status);
        // One variable that cannot be read ends the fill before XSPRVC, so no partial list is put
        // out.
        if (status != 0) {
            STATUS = 1;
            return;
        }
        // A function whose single Froude number is zero within the tolerance adds nothing; one
        // with 0 and 0.2 adds both.
        if (nfr == 1 && std::abs(own[0]) < tolerance) continue;
        for (std::int32_t i = 0; i < nfr; ++i) {
            const float f = own[static_cast<std::size_t>(i)];
            // A negative answer means that no collected value lies within the tolerance. With
            // 0.0005, a 0.2003 after 0.2 is dropped and the first value stands for both.
            if (QVFTOL(f, froude, static_cast<std::int32_t>(froude.size()), tolerance) < 0 &&
                froude.size() < static_cast<std::size_t>(kListCapacity))
                froude.push_back(f);
        }
    }
    const std::int32_t n = static_cast<std::int32_t>(froude.size());
    std::vector<std::int32_t> order(froude.size() + 1);
    // Sorting comes last, since the values were collected in the order of the variables; fewer
    // than two need none.
    if (n > 1) QVSRTP(1, n, froude, order);
    std::int32_t nout = 0, status = 0;
    // Also reached with n = 0, when no variable gave a Froude number.
    XSPRVC("FroudeList", froude, n, nout, status);
    if (status != 0) STATUS = 1;
}
