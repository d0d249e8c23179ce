// fatigue/commands/run_lists.cpp
//
// TVCLRS, TVNRUN and TVFENV.
#include "fatigue/commands/run_lists.hpp"

#include <algorithm>
#include <vector>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/model/run_state.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"

namespace fatigue_commands {
namespace {

struct RunKind {
    bool saved = false;      // results saved
    bool long_term = false;  // long-term stress on
    std::string_view check;  // "ELEMENT", "HOTSPOT" or empty for both
    bool counted = true;     // TVNRUN counts it
};

bool kind_of(std::string_view code, RunKind& kind) {
    struct Row {
        std::string_view code;
        RunKind kind;
    };
    static const Row kRows[] = {
        {"Exe", {false, false, "", true}},         {"SEx", {true, false, "", true}},
        {"SEr", {true, true, "", false}},          {"Ele", {false, false, "ELEMENT", true}},
        {"SEl", {true, false, "ELEMENT", true}},   {"SEt", {true, true, "ELEMENT", false}},
        {"Hot", {false, false, "HOTSPOT", true}},  {"SHo", {true, false, "HOTSPOT", true}},
        {"SHt", {true, true, "HOTSPOT", false}},
    };
    for (const Row& r : kRows)
        if (r.code == code.substr(0, std::min<std::size_t>(code.size(), 3))) {
            kind = r.kind;
            return true;
        }
    return false;
}

bool logical_true(const std::vector<std::int32_t>& logicals, std::size_t number) {
    return number >= 1 && number <= logicals.size() && logicals[number - 1] != 1;
}

// The records of RUN (directory 2) that meet the kind, in storage order.
std::vector<std::int32_t> runs_of(const RunKind& kind) {
    const Field nam = field("RUN.NAM"), chk = field("RUN.CHK"), lrs = field("RUN.LRS");
    std::vector<std::int32_t> out;
    for (std::int32_t r : records_of(nam)) {
        const std::vector<std::int32_t> logicals = integers_of(lrs, r);
        if (kind.saved && !logical_true(logicals, 10)) continue;
        if (!kind.check.empty() && trimmed(text_of(chk, r, 8)) != kind.check) continue;
        if (kind.long_term && !logical_true(logicals, 91)) continue;
        out.push_back(r);
    }
    return out;
}

}  // namespace

bool run_results_saved(std::int32_t run_record) {
    return run_record > 0 && logical_true(integers_of(field("RUN.LRS"), run_record), 10);
}

}  // namespace fatigue_commands

void TVCLRS(std::string_view KIND, std::int32_t CAPACITY, std::int32_t& COUNT, std::span<std::string> NAMES,
            std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    COUNT = 0;
    const std::size_t capacity = std::min(NAMES.size(), static_cast<std::size_t>(std::max(CAPACITY, 0)));
    for (std::size_t k = 0; k < capacity; ++k) NAMES[k].assign(NAMES[k].size(), ' ');
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) return;
    RunKind kind;
    if (!kind_of(KIND, kind)) return;
    const Field nam = field("RUN.NAM");
    const std::vector<std::int32_t> runs = runs_of(kind);
    for (auto it = runs.rbegin(); it != runs.rend() && static_cast<std::size_t>(COUNT) < capacity; ++it) {
        std::string& name = NAMES[static_cast<std::size_t>(COUNT)];
        const std::size_t width = name.size();
        name = trimmed(text_of(nam, *it, 8));
        name.resize(width, ' ');
        ++COUNT;
    }
}

void TVNRUN(std::string_view KIND, std::int32_t& COUNT, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    COUNT = 0;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) return;
    RunKind kind;
    if (!kind_of(KIND, kind) || !kind.counted) return;
    COUNT = static_cast<std::int32_t>(runs_of(kind).size());
}

namespace {

// Copies the slots of the block from..to (from 1) out of the saved form into the
// state, through the save-slot entries that hold them.
void restore_slots(const fatigue::SavedRunState& saved, fatigue::SlotBlock block, std::int32_t from, std::int32_t to,
                   fatigue::RunStateCommon& state) {
    for (const fatigue::SaveSlot& slot : fatigue::save_slots()) {
        if (slot.block != block) continue;
        for (std::int32_t k = 0; k < slot.count; ++k) {
            const std::int32_t position = slot.first + k;
            if (position < from || position > to) continue;
            const auto i = static_cast<std::size_t>(position - 1);
            const auto j = static_cast<std::size_t>(k);
            switch (block) {
                case fatigue::SlotBlock::Integer:
                    if (slot.words && i < saved.irs.size()) slot.words(state)[j] = saved.irs[i];
                    break;
                case fatigue::SlotBlock::Real:
                    if (slot.reals && i < saved.rrs.size()) slot.reals(state)[j] = saved.rrs[i];
                    break;
                case fatigue::SlotBlock::Logical:
                    if (i >= saved.lrs.size()) break;
                    if (slot.flags) slot.flags(state)[j] = saved.lrs[i] != 1;
                    else if (slot.words) slot.words(state)[j] = fatigue::logical_word(saved.lrs[i] != 1);
                    break;
                case fatigue::SlotBlock::Text: {
                    if (!slot.texts) break;
                    const std::size_t length = static_cast<std::size_t>(slot.text_length);
                    std::span<char> out = slot.texts(state);
                    for (std::size_t c = 0; c < length && (j * length + c) < out.size(); ++c)
                        out[j * length + c] = saved.trs[i * static_cast<std::size_t>(fatigue::kTextLength) + c];
                    break;
                }
            }
        }
    }
}

}  // namespace

void TVLRUN(std::string_view MODE, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    if (trimmed(MODE) != "GET") return;
    auto& rs = fatigue::run_state();
    if (rs.CURREC <= 0) return;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) return;
    const std::int32_t run = rs.CURREC;
    fatigue::SavedRunState saved;
    const std::vector<std::int32_t> irz = integers_of(field("RUN.IRZ"), run);
    for (std::size_t k = 0; k < irz.size() && k < saved.irz.size(); ++k) saved.irz[k] = irz[k];
    const std::vector<std::int32_t> irs = integers_of(field("RUN.IRS"), run);
    std::copy_n(irs.begin(), std::min(irs.size(), saved.irs.size()), saved.irs.begin());
    const std::vector<float> rrs = reals_of(field("RUN.RRS"), run);
    std::copy_n(rrs.begin(), std::min(rrs.size(), saved.rrs.size()), saved.rrs.begin());
    const std::vector<std::int32_t> lrs = integers_of(field("RUN.LRS"), run);
    std::copy_n(lrs.begin(), std::min(lrs.size(), saved.lrs.size()), saved.lrs.begin());
    const std::vector<std::string> trs = texts_of(field("RUN.TRS"), run, fatigue::kTextLength);
    for (std::size_t t = 0; t < trs.size() && t < static_cast<std::size_t>(fatigue::kTextCapacity); ++t)
        std::copy_n(trs[t].begin(), fatigue::kTextLength,
                    saved.trs.begin() + static_cast<std::ptrdiff_t>(t * fatigue::kTextLength));
    rs.saved_sizes = saved.irz;
    // Only the positions within the stored sizes count.
    const std::int32_t p = saved.irz[0] >= 4 ? saved.irs[3] : 0;
    if (saved.irz[0] >= 3) restore_slots(saved, fatigue::SlotBlock::Integer, 3, 3, rs);
    if (p > 0 && saved.irz[0] >= p + 10) restore_slots(saved, fatigue::SlotBlock::Integer, p + 1, p + 10, rs);
    if (saved.irz[1] >= 43) restore_slots(saved, fatigue::SlotBlock::Real, 43, 43, rs);
    if (saved.irz[2] >= 81) restore_slots(saved, fatigue::SlotBlock::Logical, 81, 81, rs);
    if (saved.irz[3] >= 78) restore_slots(saved, fatigue::SlotBlock::Text, 69, 78, rs);
}

namespace {

void advice(std::initializer_list<std::string_view> lines) {
    for (std::string_view l : lines) MSGPUT(l);
    MSGUSE(2);
}

}  // namespace

void TVFENV(std::string_view KIND, std::int32_t CAPACITY, std::int32_t& COUNT, std::span<float> REALS,
            std::span<std::int32_t> INTEGERS, std::int32_t& LEFT_OUT) {
    COUNT = 0;
    LEFT_OUT = 0;
    const std::string kind(KIND.substr(0, std::min<std::size_t>(KIND.size(), 3)));
    const bool real_kind = kind == "Wav" || kind == "WaU" || kind == "WaR" || kind == "Frq";
    const bool sea_kind = kind == "Sea" || kind == "SeW";
    if (!real_kind && !sea_kind) return;
    const std::size_t capacity =
        std::min(real_kind ? REALS.size() : INTEGERS.size(), static_cast<std::size_t>(std::max(CAPACITY, 0)));
    if (real_kind) std::fill_n(REALS.begin(), capacity, 0.0f);
    else std::fill_n(INTEGERS.begin(), capacity, 0);
    auto& env = fatigue::run_environment();
    const auto& rs = fatigue::run_state();
    const std::int32_t ndir = env.valid ? rs.NWDIR : 0;
    const std::int32_t nfreq = env.valid ? rs.NFREQ : 0;
    const std::int32_t ncell = env.valid ? rs.NCELL : 0;
    const char* what = "";
    if (kind == "Wav") {
        if (ndir <= 0) {
            advice({"No wave directions found.", "Make sure that the S1.FEM file (contains result",
                    "case numbers of the wave loads) is read by", "Halvek when the R1.BXN file is generated."});
            return;
        }
        const std::int32_t n = std::min<std::int32_t>(ndir, static_cast<std::int32_t>(capacity));
        for (std::int32_t d = 1; d <= n; ++d) REALS[static_cast<std::size_t>(d - 1)] = env.DirAngle(d) * 57.295776f;
        COUNT = n;
        LEFT_OUT = ndir - n;
        what = "wave directions.";
    } else if (kind == "WaU" || kind == "WaR") {
        if (ndir <= 0) return;
        for (std::int32_t d = 1; d <= ndir; ++d) {
            if (!(env.DirProb(d) > 0.0f)) continue;
            if (static_cast<std::size_t>(COUNT) >= capacity) {
                LEFT_OUT = ndir - d + 1;
                break;
            }
            REALS[static_cast<std::size_t>(COUNT++)] = env.DirAngle(d) * 57.295776f;
        }
    } else if (kind == "Frq") {
        if (nfreq <= 0) {
            advice({"No frequencies found.", "Make sure that the S1.FEM file (contains result",
                    "case numbers of the wave loads) is read by", "Halvek when the R1.BXN file is generated."});
            return;
        }
        const std::int32_t n = std::min<std::int32_t>(nfreq, static_cast<std::int32_t>(capacity));
        for (std::int32_t k = 1; k <= n; ++k) REALS[static_cast<std::size_t>(k - 1)] = env.TFFreq(k);
        COUNT = n;
        LEFT_OUT = nfreq - n;
        what = "angular frequencies.";
    } else {
        const bool sew = kind == "SeW";
        if (ncell <= 0) {
            if (!sew)
                advice({"No sea state data found.", "Make sure that the S1.FEM file (contains",
                        "result case numbers of the wave loads) is", "read by Halvek when the R1.BXN file is",
                        "generated."});
            return;
        }
        if (rs.SAMEWS) {
            std::int32_t divisor = 0;
            if (sew) {
                divisor = rs.NCELLA;
            } else {
                for (std::int32_t d = 1; d <= ndir; ++d)
                    if (env.DirProb(d) > 0.0f) ++divisor;
            }
            if (divisor <= 0) {
                if (!sew) advice({"No sea state probability data found."});
                return;
            }
            const std::int32_t per = ncell / divisor;
            const std::int32_t n = std::min<std::int32_t>(per, static_cast<std::int32_t>(capacity));
            for (std::int32_t k = 1; k <= n; ++k) INTEGERS[static_cast<std::size_t>(k - 1)] = k;
            COUNT = n;
            LEFT_OUT = per - n;
        } else {
            const std::int32_t direction = env.CellDir(1);
            std::int32_t matched = 0;
            for (std::int32_t i = 1; i <= ncell; ++i) {
                if (env.CellDir(i) != direction) continue;
                if (static_cast<std::size_t>(matched) >= capacity) {
                    ++LEFT_OUT;
                    continue;
                }
                INTEGERS[static_cast<std::size_t>(matched++)] = i;
            }
            COUNT = std::max(matched, capacity > 0 ? 1 : 0);
        }
        if (!sew) what = "sea states.";
    }
    if (LEFT_OUT > 0) {
        MSGPUT("Message from subroutine TVFENV. Vector too");
        MSGPUT("small to take all fill-in values of");
        if (*what != '\0') MSGPUT(what);
        MSGINT(1, LEFT_OUT);
        MSGADD(1, "values ignored.");
        MSGUSE(2);
    }
}
