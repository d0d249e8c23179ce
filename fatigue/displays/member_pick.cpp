// fatigue/displays/member_pick.cpp
//
// The member pick of the element selection dialog.
#include "fatigue/displays/member_pick.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "drawing/picking.hpp"
#include "environment/library/table_access.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/buffers/dialog_values.hpp"

void FCXMEM(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    const std::string action(services::trim_trailing(ACTION));
    std::string last = action.size() >= 3 ? action.substr(action.size() - 3) : action;
    for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (last != "PCK") {
        MSGPUT("FCXMEM Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$");
        MSITXT(action);
        MSGUSE(1);
        STATUS = 1;
        return;
    }
    const auto failed = [&STATUS](std::int32_t st) {
        MSGPUT("FCXMEM Error from WenLox  STATUS: $$$$$$$$");
        MSIINT(st);
        MSGUSE(2);
        STATUS = 1;
    };
    std::int32_t x = 0, y = 0, st = 0;
    XSGINT("PickX", x, st);
    if (st == 0) XSGINT("PickY", y, st);
    if (st != 0) return failed(st);
    std::vector<std::string> names, descriptions;
    std::int32_t hit = 0, id = 0;
    KTGPKL(static_cast<float>(x), static_cast<float>(y), 1, hit, id);
    if (hit == 1) {
        std::array<char, 8> name{};
        QVGMEM(id, " ", name);
        const std::string member(services::trim_trailing(services::view_of(name)));
        if (!member.empty()) {
            names.push_back(member);
            std::string description = "Member: " + member;
            description.resize(72, ' ');
            descriptions.push_back(description);
        }
    }
    if (names.empty()) {
        XSPTVL("PickHitValue", st);
        if (st == 0) XSPTVL("PickHitDesc", st);
    } else {
        std::int32_t nout = 0;
        XSAPST("PickHitValue", names, static_cast<std::int32_t>(names.size()), nout, st);
        if (st == 0) XSAPST("PickHitDesc", descriptions, static_cast<std::int32_t>(descriptions.size()), nout, st);
    }
    if (st != 0) failed(st);
}
