// response/graphs/display_commands.cpp
//
// PCDISF and PCPLOT.
#include "response/graphs/display_commands.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "fatigue/displays/display_command.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace response_graphs {

using enum ValueKind;
const std::array<DisplayValue, 30> kDisplayValues = {{
    {"Spec", TVC},    {"RVar", TVC},    {"Absc", ALT},    {"Prob", REA},    {"DoF", INT},
    {"LSeq", INT},    {"USeq", INT},    {"RCSp", IVC},    {"RSpec", IVC},   {"STR", IVC},
    {"Froude", RVC},  {"WavDir", REA},  {"Plane", ALT},   {"MBody", TVC},   {"MWavDir", RVC},
    {"Body", TXT},    {"Freq", RVC},    {"Elem", IVC},    {"RVaS", TXT},    {"RVaC", TXT},
    {"RVaG", TVC},    {"WavDi1", REA},  {"WavDi2", REA},  {"WavDi3", REA},  {"WavDi4", REA},
    {"MWavDi5", RVC}, {"MWavDi6", RVC}, {"Fixval", REA},  {"Order", ALT},   {"2ndType", ALT},
}};

std::string_view graph_of(std::string_view action, std::string_view order, std::string_view second_type,
                          std::string_view abscissa) {
    const auto has = [&](std::string_view part) { return action.find(part) != std::string_view::npos; };
    if (has("LTR+RVa+Acc") || has("LTR+Sla+Acc")) return abscissa == "Wave Direction" ? "DISLTH" : "DISLTP";
    if (has("LTR+SFD+Acc")) return "DISLTS";
    if (has("+Mat")) return "DISMAT";
    if (has("+RCS+Acc") || has("+RSp+Acc")) return "DISRSP";
    if (has("+STR+Acc")) return "DISSTR";
    if (has("+SPC+Acc")) return "DISSPD";
    if (has("+RVa+Acc")) {
        if (order == "First Order") return "DISTRF";
        return second_type == "Surface" || second_type == "Contour" ? "DISRC2" : "DISRV2";
    }
    if (has("SFD+Acc")) return "DISTFS";
    if (has("+SPP+Acc")) return "DISSPP";
    return {};
}

}  // namespace response_graphs

namespace {

constexpr std::int32_t kPlotDestination = 2;

void illegal(std::string_view routine, std::string_view action, std::int32_t& status) {
    MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code: " + std::string(action));
    MSGUSE(5);
    status = 1;
}

std::string alternative(std::string_view ident) {
    std::array<char, 20> text{};
    std::int32_t st = 0;
    XSGALT(ident, text, st);
    if (st != 0) return {};
    return std::string(services::trim_trailing(services::view_of(text)));
}

std::string key_of(std::string_view ident) { return "DISPLAY ID " + std::string(ident); }

// Puts one stored display value back into the dialog buffer; false when the put
// failed or the kind cannot be transferred.
bool put_back(const response_graphs::DisplayValue& v) {
    using response_graphs::ValueKind;
    constexpr std::int32_t kMost = 99999;
    const std::string key = key_of(v.ident);
    std::int32_t st = 0, n = 0, more = 0, nout = 0;
    switch (v.kind) {
        case ValueKind::TVC: {
            if (!HXEXIS("TA", key)) return true;
            std::vector<std::string> texts(1000, std::string(72, ' '));
            HXGETA(key, static_cast<std::int32_t>(texts.size()), 1, n, texts, more);
            texts.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<std::int32_t>(texts.size()))));
            for (std::string& t : texts) t = std::string(services::trim_trailing(t));
            if (texts.empty()) XSPTVL(v.ident, st);
            else XSAPST(v.ident, texts, static_cast<std::int32_t>(texts.size()), nout, st);
            break;
        }
        case ValueKind::IVC: {
            if (!HXEXIS("IA", key)) return true;
            std::vector<std::int32_t> values(kMost, 0);
            HXGEIA(key, kMost, 1, n, values, more);
            values.resize(static_cast<std::size_t>(std::clamp(n, 0, kMost)));
            if (values.empty()) XSPTVL(v.ident, st);
            else XSPIVC(v.ident, values, static_cast<std::int32_t>(values.size()), nout, st);
            break;
        }
        case ValueKind::RVC: {
            if (!HXEXIS("RA", key)) return true;
            std::vector<float> values(kMost, 0.0f);
            HXGERA(key, kMost, 1, n, values, more);
            values.resize(static_cast<std::size_t>(std::clamp(n, 0, kMost)));
            if (values.empty()) XSPTVL(v.ident, st);
            else XSPRVC(v.ident, values, static_cast<std::int32_t>(values.size()), nout, st);
            break;
        }
        case ValueKind::ALT:
        case ValueKind::TXT: {
            if (!HXEXIS("TC", key)) return true;
            std::array<char, 80> text{};
            HXGETC(key, text);
            const std::string_view t = services::trim_trailing(services::view_of(text));
            if (v.kind == ValueKind::ALT) XSPALT(v.ident, t, st);
            else XSPTXT(v.ident, t, st);
            break;
        }
        case ValueKind::INT: {
            if (!HXEXIS("IC", key)) return true;
            std::int32_t value = 0;
            HXGEIC(key, value);
            XSPINT(v.ident, value, st);
            break;
        }
        case ValueKind::REA: {
            if (!HXEXIS("RC", key)) return true;
            float value = 0.0f;
            HXGERC(key, value);
            XSPREA(v.ident, value, st);
            break;
        }
    }
    return st == 0;
}

}  // namespace

void PCDISF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    const std::string action(services::trim_trailing(ACTION));
    if (XSTSTF("Upd", action) != 0) return;  // the dialogs need no preparation yet
    if (XSTSTF("Fil", action) != 0) {
        MSGPUT("The selection lists of the response-statistics displays are not available in this version.");
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    if (XSTSTF("Acc", action) == 0) {
        illegal("PCDISF", action, STATUS);
        return;
    }
    const std::string_view graph =
        response_graphs::graph_of(action, alternative("Order"), alternative("2ndType"), alternative("Absc"));
    if (graph.empty()) {
        illegal("PCDISF", action, STATUS);
        return;
    }
    // The graph routines are not built: the display is refused and the last stored
    // display stays the one PLOT repeats.
    MSGPUT("The response-statistics graph " + std::string(graph) + " is not available in this version.");
    MSGUSE(2);
    STATUS = 1;
}

void PCPLOT(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    std::int32_t saved = 1;
    HXGEIC("DISP DESTINA", saved);
    const std::string action(services::trim_trailing(ACTION));
    if (action != "Plo+Acc" && action != "Fil+Plo+Acc" && action != "Dis+Ref+Acc") {
        illegal("PCPLOT", action, STATUS);
        return;
    }
    // The destination goes back however the replay ends.
    struct Restore {
        std::int32_t value;
        ~Restore() { HXCHIC("DISP DESTINA", value); }
    } restore{saved};

    std::array<char, 20> origin{};
    HXGETC("DISPLAY ORIGIN", origin);
    if (services::trim_trailing(services::view_of(origin)) == "OKLAV") {
        QVCPLO(action, STATUS);
        STATUS = STATUS == 0 ? 0 : 1;
        return;
    }
    std::array<char, 60> last{};
    HXGETC("DISPLAY ACTION", last);
    const std::string shown(services::trim_trailing(services::view_of(last)));
    if (shown.empty()) {
        MSGPUT("No display has been performed");
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    if (action.find("Plo+Acc") != std::string::npos) HXCHIC("DISP DESTINA", kPlotDestination);
    BfBufClear();
    for (const response_graphs::DisplayValue& v : response_graphs::kDisplayValues) {
        if (!put_back(v)) {
            STATUS = 1;
            return;
        }
    }
    PCDISF(std::string_view(last.data(), last.size()), STATUS);
    STATUS = STATUS == 0 ? 0 : 1;
}
