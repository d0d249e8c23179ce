// fatigue/timehistory/damage_file_dialog.cpp
//
// QVDDMF: fill and accept of the damage-file dialog.
#include "fatigue/timehistory/damage_file_dialog.hpp"

#include <string>

#include "fatigue/engine/time_history_branch.hpp"
#include "fatigue/model/setting_texts.hpp"
#include "services/messages/message_module.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using fatigue::texts::trim_right;
using fatigue::texts::text_setting;

// A text or alternative of the dialog, blank first; status of the read.
std::int32_t read(std::string_view key, std::size_t n, bool alternative, std::string& out) {
    out.assign(n, ' ');
    std::int32_t st = 0;
    if (alternative) XSGALT(key, out, st);
    else XSGTXT(key, out, st);
    return st;
}
// The text setting, installed first in a model made before it existed.
void store_text(std::string_view key, std::string_view value) {
    if (!HXEXIS("TC", key)) {
        std::int32_t st = 0;
        HXCRTC(key, "", "     ", st);
    }
    HXCHTC(key, value);
}

void update(std::int32_t& STATUS) {
    std::int32_t st = 0;
    XSPALT("THToFile", engine::time_history_damage_to_file() ? "On" : "Off", st);
    if (st != 0) {
        STATUS = st;
        return;
    }
    std::string prefix, name;
    std::int32_t first = 0;
    HXGEIC("FIL THD FRST", first);
    if (first != 0) {
        prefix = text_setting("FIL THD PRFX", 80);
        name = text_setting("FIL THD NAME", 80);
    } else {
        // Defaulted once from the results file: its prefix, and its name with a
        // leading "R" made "F".
        prefix = text_setting("FIL RIF PRFX", 80);
        name = text_setting("FIL RIF NAME", 80);
        if (!name.empty() && name[0] == 'R') name[0] = 'F';
        HXCHTC("FIL THD PRFX", trim_right(prefix));
        HXCHTC("FIL THD NAME", trim_right(name));
        HXCHIC("FIL THD FRST", 1);
    }
    const std::string ext1 = text_setting("FIL THD EXT1", 72), ext2 = text_setting("FIL THD EXT2", 72);
    XSPTXT("Prefix", trim_right(prefix), st);
    if (st == 0) XSPTXT("Name", trim_right(name), st);
    if (st == 0) XSPALT("Format1", trim_right(ext1), st);
    if (st == 0) XSPALT("Format2", trim_right(ext2), st);
    STATUS = st;
}

void accept(std::int32_t& STATUS) {
    std::string on;
    if (const std::int32_t st = read("THToFile", 8, true, on); st != 0) {
        STATUS = st;
        return;
    }
    if (trim_right(on) == "Off") {
        engine::time_history_damage_to_file() = false;
        HXCHTC("DAMAGE FILTYP", "$NONE       ");
        STATUS = 0;
        return;
    }
    std::string type;
    if (const std::int32_t st = read("Type", 12, true, type); st != 0) {
        STATUS = st;
        return;
    }
    if (type.substr(0, 5) != "Brexo") {
        // The part-damage file: its name is kept, and nothing writes it.
        std::string file;
        if (const std::int32_t st = read("fpdfile", 80, false, file); st != 0) {
            STATUS = st;
            return;
        }
        HXCHTC("DAMAGE FILTYP", type);
        store_text("FIL FPD NAME", trim_right(file));
        MSGPUT("No part of this version writes a part-damage file;");
        MSGPUT(engine::time_history_damage_to_file() ? "the damage file stays on." : "the damage file stays off.");
        MSGUSE(1);
        STATUS = 0;
        return;
    }
    std::string prefix, name, ext1, ext2;
    for (const auto& [key, n, alternative, out] :
         {std::tuple<std::string_view, std::size_t, bool, std::string*>{"Prefix", 80, false, &prefix},
          {"Name", 80, false, &name},
          {"Format1", 72, true, &ext1}}) {
        if (const std::int32_t st = read(key, n, alternative, *out); st != 0) {
            STATUS = st;
            return;
        }
    }
    // A hidden second format that cannot be read keeps its blank.
    if (read("Format2", 72, true, ext2) != 0) ext2.assign(72, ' ');
    HXCHTC("DAMAGE FILTYP", type);
    HXCHTC("FIL THD PRFX", trim_right(prefix));
    HXCHTC("FIL THD NAME", trim_right(name));
    HXCHTC("FIL THD EXT1", trim_right(ext1));
    HXCHTC("FIL THD EXT2", trim_right(ext2));
    engine::time_history_damage_to_file() = true;
    // Said at once on a model whose fatigue check is of another kind (stochastic or
    // deterministic): its runs would otherwise end without a file and without a word.
    const std::string check = trim_right(text_setting("FATIGUE CHECK", 20));
    if (!check.empty() && check != "TIME HISTORY") {
        MSGPUT("The damage file is written by the time-history check only (a run on time");
        MSGPUT("series of stresses); this model's " + check + " check writes none.");
        MSGUSE(1);
    }
    STATUS = 0;
}

}  // namespace

void QVDDMF(std::string_view ACTION, std::int32_t& STATUS) {
    const std::string_view head = ACTION.substr(0, std::min<std::size_t>(ACTION.size(), 11));
    if (head == "Def+THD+Upd") update(STATUS);
    else if (head == "Def+THD+Acc") accept(STATUS);
}
