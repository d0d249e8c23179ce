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
#include "framecheck/selections/selection_options.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "window/layer/window_system.hpp"

namespace {

// The member shown at the pixel (x, y) of the graphics window named by "PickWindow"
// (y counted from the window's lower edge), or 0. The device's normalised units have
// the shorter side of the window as their unit.
std::int32_t element_drawn_at(std::int32_t x, std::int32_t y) {
    std::int32_t window = 0, st = 0;
    XSGINT("PickWindow", window, st);
    window_layer::WindowSystem* ws = window_layer::active_window_system();
    if (st != 0 || window <= 0 || ws == nullptr) return 0;
    const window_layer::Size size = ws->client_size(window);
    const float unit = static_cast<float>(std::min(size.width, size.height));
    if (!(unit > 0.0f)) return 0;
    constexpr float kPickTolerance = 0.005f;
    return framecheck::element_shown_near({static_cast<float>(x) / unit, static_cast<float>(y + 1) / unit},
                                          kPickTolerance);
}

}  // namespace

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
    // A display that keeps no pick structure (the superelement's) answers by what it
    // shows: the element drawn at the point, within the pick tolerance of the element
    // selection's graphic pick.
    if (hit != 1) id = element_drawn_at(x, y);
    if (id > 0) hit = 1;
    if (hit == 1) {
        std::array<char, 8> name{};
        QVGMEM(id, " ", name);
        const std::string member(services::trim_white(services::view_of(name)));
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
