// fatigue/commands/check_type_settings.cpp
//
// TVCLCOM, TVSBMDefPar and TVDTRF. The stress-block accept reads both of its fields
// before it stores either, so that a refused accept changes no setting.
#include "fatigue/commands/check_type_settings.hpp"

#include <array>
#include <string>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/model/stress_block_tables.hpp"
#include "services/messages/message_module.hpp"
#include "storage/settings/dialog_fields.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// The label is both stored as the setting and printed in the confirmation, so rewording one here
// also changes the stored value.
struct Method {
    std::string_view action, label;
};
constexpr std::array<Method, 5> kMethods{{{"Sel+Fat+Det+Wei+Acc", "Weibull Combination"},
                                          {"Sel+Fat+Det+Dam+Acc", "Stress Block Damage Combination"},
                                          {"Sel+Fat+Det+Str+Acc", "Stress Block Load Combination"},
                                          {"Sel+Fat+Det+Max+Acc", "Stress Block Max Stress"},
                                          {"Sel+Fat+Det+Equ+Acc", "Stress Block Equivalent Stress"}}};

// Cuts as well as pads: the result has exactly the given length, so a text longer than that loses
// its end.
std::string padded(std::string_view text, std::size_t length) {
    std::string t(text);
    t.resize(length, ' ');
    return t;
}

}  // namespace

// Looks the trimmed action up in kMethods by exact match. A match stores the type and the method,
// prints both and returns with STATUS 0. "Sel+Fat+Det+Wei+Acc", for example, stores
// "SBM_DETERMINISTIC" and "Weibull Combination", each filled with blanks to 80 characters.
void TVCLCOM(std::string_view ACTION, std::int32_t& STATUS) {
    using fatigue_commands::trimmed;
    const std::string action = trimmed(ACTION);
    for (const Method& m : kMethods) {
        if (action != m.action) continue;
        STATUS = 0;
        constexpr std::string_view kType = "SBM_DETERMINISTIC";
        HXCHTC("FATIGUE CHECK", padded(kType, 80));
        HXCHTC("FATIGUE CHK METH", padded(m.label, 80));
        MSGPUT(std::string("Fatigue check type is set to ........ : ") + std::string(kType));
        MSGPUT(std::string("Fatigue check method is set to ...... : ") + std::string(m.label));
        MSGUSE(0);
        return;
    }
    // Reached only when no table entry matched, so both settings still hold their earlier values.
    STATUS = 1;
    if (action == "Sel+Fat+Sto+Acc") TVCallbackWarning(1, action, "TVCLCOM");
    else if (action == "Sel+Fat+Non+Acc") TVCallbackWarning(2, action, "TVCLCOM");
    else TVCallbackWarning(3, action, "SetDetMethod_Int");
}

// The end of the action gives the direction: "Upd" copies settings into the dialog fields, "Acc"
// copies the fields into settings. An action that matches no branch does nothing and leaves STATUS
// at 0.
void TVSBMDefPar(std::string_view ACTION, std::int32_t& STATUS) {
    using fatigue_commands::trimmed;
    STATUS = 0;
    const std::string action = trimmed(ACTION);
    if (action == "Def+SDP+Upd") {
        float v = 0.0f;
        HXGERC("WEIBULL SHAPE PA", v);
        XSPREA("DefWbShaPar", v, STATUS);
        // Stops here so that the status of the first field reaches the caller and is not replaced
        // by that of the second.
        if (STATUS != 0) return;
        HXGERC("WEIBULL NUM CYCLE", v);
        XSPREA("DefWbNCyc", v, STATUS);
    } else if (action == "Def+SDP+Acc") {
        // Both fields are read before either setting is stored.
        float shape = 0.0f, cycles = 0.0f;
        // Two separate statuses, so that a good read of the second field cannot hide a failed read
        // of the first.
        std::int32_t s1 = 0, s2 = 0;
        XSGREA("DefWbShaPar", shape, s1);
        XSGREA("DefWbNCyc", cycles, s2);
        if (s1 != 0 || s2 != 0) {
            (void)XSNEWT(1);
            STATUS = 1;
            return;
        }
        HXCHRC("WEIBULL SHAPE PA", shape);
        HXCHRC("WEIBULL NUM CYCLE", cycles);
    } else if (action == "Def+NSB+Upd") {
        std::int32_t v = 0;
        HXGEIC("NUM STRESS BLCKS", v);
        XSPINT("DefineNSB", v, STATUS);
    } else if (action == "Def+NSB+Acc") {
        std::int32_t v = 0, st = 0;
        // There is only one field here, so no second value has to be held back. Any nonzero st
        // reaches the caller as STATUS 1.
        HXFRIC("DefineNSB", "NUM STRESS BLCKS", v, st);
        if (st != 0) {
            (void)XSNEWT(1);
            STATUS = 1;
        }
    }
}

void TVDTRF(std::string_view, std::int32_t& STATUS) { STATUS = 0; }
