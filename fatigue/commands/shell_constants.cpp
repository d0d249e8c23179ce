// fatigue/commands/shell_constants.cpp
//
// TVSDEF. The shell-constants accept reads every item first, checks the accumulate
// run and the default S-N curve, and only then writes the settings in their order:
// a refused accept is not journalled, so it must leave the settings as they were.
#include "fatigue/commands/shell_constants.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/lookup/name_lookup.hpp"
#include "fatigue/model/default_positions.hpp"
#include "framecheck/services/run_record_fetch.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {
namespace {

struct ShellConstantsState {
    std::int32_t phase_angle_count = 0;  // phase angles got by the last update or accept
    std::int32_t pfi = 0;                // the logical of "Def+Pfi"
    std::string phase = std::string(8, ' ');  // "Def+Pri+Acc" values
    float max = 0.0f, min = 0.0f;
};
ShellConstantsState& state() {
    static ShellConstantsState s;
    return s;
}

constexpr double kDegreesPerRadian = 57.295776;
constexpr double kRadiansPerDegree = 0.017453292;
constexpr float kPi = 3.1415927f;

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string text_setting(std::string_view key, std::size_t length) {
    std::string v(length, ' ');
    HXGETC(key, v);
    return v;
}

float real_setting(std::string_view key) {
    float v = 0.0f;
    HXGERC(key, v);
    return v;
}

// A real read into value when the item has one; true when it did.
bool read_real(std::string_view key, float& value) {
    float v = 0.0f;
    std::int32_t st = 0;
    XSGREA(key, v, st);
    if (st != 0) return false;
    value = v;
    return true;
}

void put_real(std::string_view key, float value) {
    std::int32_t st = 0;
    XSPREA(key, value, st);
}

void shell_update() {
    put_real("SFat", real_setting("FATIGUE LIFE"));
    put_real("SFailCr", real_setting("DAMAGE FAILURE CRITERION"));
    put_real("SFatExp", real_setting("FATIGUE EXPOSURE"));
    std::int32_t st = 0;
    XSPTXT("SDSN", text_setting("DEFAULT SN CURVE", 16), st);
    std::int32_t levels = 0;
    HXGEIC("EXCEEDENCE LEVELS", levels);
    XSPINT("SExPLev", levels, st);
    XSPTXT("SFatAcc", text_setting("ACCUMULATE FATIGUE RUN", 8), st);
    put_real("SFatSF", real_setting("DEFAULT FATIGUE SF"));
    put_real("SFPDUni", real_setting("GLOBAL FPD"));
    std::array<float, 24> scf{};
    std::int32_t n = 0, more = 0;
    HXGERA("SHELL SCF", 24, 1, n, scf, more);
    constexpr std::array<std::string_view, 5> kItems{"Kg", "Kw", "Kte", "Kta", "Kn"};
    for (std::size_t k = 0; k < kItems.size(); ++k) put_real(kItems[k], scf[k + 1]);
    put_real("UniLF", real_setting("UNIT LEN FACTOR"));
    put_real("StrFac", real_setting("STRESS SCALING FACTOR"));
}

void report_unknown_run(std::string_view name) {
    say(" ", 0);
    MSGPUT("The Run Name:");
    MSGADD(1, trimmed(name));
    MSGPUT("you have defined to be added to the");
    MSGPUT("total accumulated fatigue, does not");
    MSGPUT("exist. Accumulate fatigue run is");
    MSGPUT("reset to NONE.  Please try again.");
    MSGPUT(" ");
    MSGUSE(1);
}

void report_not_fatigue(std::string_view name, std::string_view kind) {
    say(" ", 0);
    MSGPUT("The Run Name:");
    MSGADD(1, trimmed(name));
    MSGPUT("you have defined to be added to the");
    MSGPUT("total accumulated fatigue, is a");
    MSGADD(1, trimmed(kind));
    MSGPUT("run, not a FATIGUE run. Accumulate");
    MSGPUT("fatigue run is reset to NONE.");
    MSGADD(2, "Please try again.");
    MSGPUT(" ");
    MSGUSE(1);
}

void shell_accept(std::int32_t& status) {
    // 4.1: the plain values, each kept only when its read succeeds.
    struct Plain {
        std::string_view item, key;
        float value;
        bool read;
    };
    std::array<Plain, 5> plain{{{"SFat", "FATIGUE LIFE", 0, false},
                                {"SFailCr", "DAMAGE FAILURE CRITERION", 0, false},
                                {"SFatExp", "FATIGUE EXPOSURE", 0, false},
                                {"SFatSF", "DEFAULT FATIGUE SF", 0, false},
                                {"SFPDUni", "GLOBAL FPD", 0, false}}};
    for (Plain& p : plain) p.read = read_real(p.item, p.value);
    std::int32_t levels = 0, st = 0;
    XSGINT("SExPLev", levels, st);
    const bool levels_read = st == 0;

    // 4.2: the accumulate run.
    std::string run(8, ' ');
    QVGTXR("SFatAcc", run, st);
    std::string accumulate;
    if (trimmed(run).empty() || st == 1 || trimmed(run) == "NONE") {
        accumulate = "NONE";
    } else {
        std::string kind;
        if (!run_kind(run, kind)) {
            report_unknown_run(run);
            status = 1;
            return;
        }
        if (trimmed(kind) != "FATIGUE") {
            report_not_fatigue(run, kind);
            status = 1;
            return;
        }
        accumulate = run;
    }

    // 4.3: the default S-N curve.
    const std::string old_curve = text_setting("DEFAULT SN CURVE", 16);
    std::string curve(16, ' ');
    XSGTXT("SDSN", curve, st);
    bool curve_changed = false;
    if (!(st == 0 && curve == old_curve)) {
        if (st == 1 || st < 0 || trimmed(curve).empty()) curve = "$NONE";
        curve = upper(trimmed(curve));
        if (curve == "ZRVCIIIB") curve = "ZRVCIIIb";
        if (curve == "ZRVC-IB") curve = "ZRVC-Ib";
        curve.resize(16, ' ');
        std::int32_t directory = 0, address = -1, found = kNameNotFound;
        TVCADR("SNC", curve, directory, address, found);
        if (found != kNameFound) {
            MSGPUT("SN curve");
            MSGADD(1, trimmed(curve));
            MSGADD(1, found == kNameDeleted ? "has been deleted." : "does not exist.");
            MSGUSE(1);
            status = 1;
            return;
        }
        curve_changed = true;
    }

    // 4.4 and 4.5: the factors; a factor that cannot be read keeps its stored value.
    std::array<float, 24> scf{};
    std::int32_t n = 0, more = 0;
    HXGERA("SHELL SCF", 24, 1, n, scf, more);
    constexpr std::array<std::string_view, 5> kItems{"Kg", "Kw", "Kte", "Kta", "Kn"};
    std::array<float, 5> factor{};
    for (std::size_t k = 0; k < kItems.size(); ++k) {
        factor[k] = scf[k + 1];
        (void)read_real(kItems[k], factor[k]);
        if (factor[k] <= 0.0f) factor[k] = 1.0f;
    }
    float unit_length = real_setting("UNIT LEN FACTOR");
    const bool unit_read = read_real("UniLF", unit_length);
    float scaling = 0.0f;
    const bool scaling_read = read_real("StrFac", scaling);

    // The design life, the failure level and the scaling factor are greater than 0
    // (the dialog's bounds; a menu file or a journal may bring any value).
    const std::array<std::pair<std::string_view, const float*>, 3> positive{
        {{"Target Fatigue Life", plain[0].read ? &plain[0].value : nullptr},
         {"Failure Level", plain[1].read ? &plain[1].value : nullptr},
         {"Stress scaling factor", scaling_read ? &scaling : nullptr}}};
    for (const auto& [label, value] : positive) {
        if (value == nullptr || (std::isfinite(*value) && *value > 0.0f)) continue;
        MSGPUT(std::string(label) + " " + services::real_as_text(*value) + " must be greater than 0.");
        MSGPUT("The shell fatigue constants are not changed.");
        MSGUSE(1);
        (void)XSNEWT(1);
        status = 1;
        return;
    }

    // Every check passed: the writes, in the order of the dialog.
    for (const Plain& p : plain)
        if (p.read) HXCHRC(p.key, p.value);
    if (levels_read) HXCHIC("EXCEEDENCE LEVELS", levels);
    HXCHTC("ACCUMULATE FATIGUE RUN", accumulate);
    if (curve_changed) {
        HXCHTC("DEFAULT SN CURVE", curve);
        if (curve != old_curve) {
            MSGPUT("Default SN curve set to:");
            MSGADD(1, trimmed(curve));
            MSGUSE(0);
        }
        std::int32_t positions = 0;
        TVDefaultPositions(positions);
    }
    std::array<float, 24> stored{};
    float product = 1.0f;
    for (float f : factor) product *= f;
    for (std::size_t g = 0; g < 4; ++g) {
        stored[6 * g] = product;
        for (std::size_t k = 0; k < 5; ++k) stored[6 * g + 1 + k] = factor[k];
    }
    HXPURA("SHELL SCF", 24, stored, 1, st);
    if (unit_read) {
        HXCHRC("UNIT LEN FACTOR", unit_length);
        storage::note_model_change();
    }
    if (scaling_read) HXCHRC("STRESS SCALING FACTOR", scaling);
    status = 0;
}

void defaults_update() {
    put_real("MFac", real_setting("MATERIAL FACTOR"));
    put_real("Gra", real_setting("GRAVITY"));
    put_real("Ang", static_cast<float>(real_setting("BRACE TOLERANCE") * kDegreesPerRadian));
    std::array<float, 24> angles{};
    std::int32_t n = 0, more = 0;
    HXGERA("PHASE ANGLES", 24, 1, n, angles, more);
    n = std::clamp(n, 0, 24);
    for (std::int32_t k = 0; k < n; ++k) angles[k] = static_cast<float>(angles[k] * kDegreesPerRadian);
    std::int32_t nout = 0, st = 0;
    XSPRVC("Phi", angles, n, nout, st);
    state().phase_angle_count = n;
}

void defaults_accept() {
    // The phase angles are read first: the stored ones are replaced only by at
    // least one angle read.
    std::array<float, 24> angles{};
    std::int32_t n = 0, st = 0;
    XSGRVC("Phi", angles, 24, n, st);
    const bool have_angles = (st == 0 || st == -3) && n > 0;
    float v = 0.0f;
    if (read_real("MFac", v)) HXCHRC("MATERIAL FACTOR", v);
    if (read_real("Gra", v)) {
        HXCHRC("GRAVITY", v);
        storage::note_model_change();
    }
    if (read_real("Ang", v)) HXCHRC("BRACE TOLERANCE", v * kPi / 180.0f);
    if (!have_angles) return;
    n = std::min(n, 24);
    std::sort(angles.begin(), angles.begin() + n);
    std::vector<float> kept;
    for (std::int32_t k = 0; k < n; ++k)
        if (k == 0 || angles[k] - angles[k - 1] > 0.01f) kept.push_back(angles[k]);
    for (float& a : kept) a = static_cast<float>(a * kRadiansPerDegree);
    HXDERA("PHASE ANGLES");
    HXPURA("PHASE ANGLES", static_cast<std::int32_t>(kept.size()), kept, 1, st);
    state().phase_angle_count = static_cast<std::int32_t>(kept.size());
}

void presentation_update() {
    std::int32_t pha = 0, com = 0, st = 0;
    HXGEIC("STRESS TABLE PHA", pha);
    HXGEIC("STRESS TABLE COM", com);
    XSPALT("PhaAng", pha == 1 ? "All" : "Max", st);
    XSPALT("Comp", com == 1 ? "Section" : "Hotspot", st);
}

void presentation_accept() {
    std::int32_t pha = 0, com = 0, st = 0;
    HXGEIC("STRESS TABLE PHA", pha);
    HXGEIC("STRESS TABLE COM", com);
    std::string v(16, ' ');
    XSGALT("PhaAng", v, st);
    if (trimmed(v) == "Max") pha = 0;
    else if (trimmed(v) == "All") pha = 1;
    HXCHIC("STRESS TABLE PHA", pha);
    v.assign(16, ' ');
    XSGALT("Comp", v, st);
    if (trimmed(v) == "Hotspot") com = 0;
    else if (trimmed(v) == "Section") com = 1;
    HXCHIC("STRESS TABLE COM", com);
}

void units_accept(std::string_view action) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kUnits{
        {{"Length", "Length unit      :"}, {"Force", "Force unit       :"}, {"Temp", "Temperature unit :"}}};
    for (const auto& [item, label] : kUnits) {
        std::string v(16, ' ');
        std::int32_t st = 0;
        XSGTXT(item, v, st);
        MSGPUT(label);
        MSGADD(2, trimmed(v));
    }
    MSGUSE(0);
    MSGPUT("Callback to S/R TVSDEF is not implemented.");
    MSGADD(1, "Action code :");
    MSGADD(1, trimmed(action));
    MSGUSE(5);
}

}  // namespace

bool run_kind(std::string_view name, std::string& kind) {
    const Field nam = field("RUN.NAM");
    if (!nam.exists()) return false;
    std::int32_t pos = 0, record = -1;
    RQFNDC(nam.table, nam.id, right_adjusted(name, 8), pos, record);
    if (record <= 0) return false;
    std::string n = right_adjusted(name, 8), txt(72, ' '), cod(20, ' '), typ(16, ' '), lsn(16, ' ');
    float str = 0.0f;
    QVRUNR("GET", n, txt, cod, typ, lsn, str, record);
    if (record <= 0) return false;
    kind = typ;
    return true;
}

void report_unknown_accumulate_run(std::string_view name) { report_unknown_run(name); }
void report_not_fatigue_run(std::string_view name, std::string_view kind) { report_not_fatigue(name, kind); }

void reset_shell_constants() { state() = ShellConstantsState{}; }

}  // namespace fatigue_commands

void TVSDEF(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    if (!command_entry(STATUS)) return;
    const std::string action = trimmed(ACTION);
    // The run lookup of the accept works in the model's data directory.
    response::DirectoryBracket bracket;
    if (action == "Def+Shl+Fat+Acc" && bracket.switch_to(kModelDirectory) != 0) {
        STATUS = 1;
        return;
    }
    auto& st = state();
    std::int32_t s = 0;
    if (action == "Def+Def+Upd") {
        defaults_update();
    } else if (action == "Def+Def+Acc") {
        defaults_accept();
    } else if (action == "Def+Shl+Fat+Upd") {
        shell_update();
    } else if (action == "Def+Shl+Fat+Acc") {
        shell_accept(STATUS);
    } else if (action == "Def+Pre+Str+Upd") {
        presentation_update();
    } else if (action == "Def+Pre+Str+Acc") {
        presentation_accept();
    } else if (action == "Def+Pri+Acc") {
        std::string phase(8, ' ');
        XSGTXT("Phase", phase, s);
        if (s == 0) st.phase = phase;
        (void)read_real("Max", st.max);
        (void)read_real("Min", st.min);
    } else if (action == "Def+Uni+Acc") {
        units_accept(action);
        STATUS = 1;
    } else if (action == "Def+Pfi+Upd") {
        XSPLOG("Pfi", st.pfi, s);
    } else if (action == "Def+Pfi+Acc") {
        std::int32_t v = 0;
        XSGLOG("Pfi", v, s);
        if (s == 0) st.pfi = v;
    } else {
        MSGPUT("Callback to S/R TVSDEF is illegal.");
        MSGADD(1, "Action code :");
        MSGADD(1, action);
        MSGUSE(5);
        STATUS = 1;
    }
}
