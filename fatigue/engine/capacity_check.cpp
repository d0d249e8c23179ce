// fatigue/engine/capacity_check.cpp
//
// TVCAPC. The estimate of "pre" (TVEstimateResultsSpace) walks the run's elements or
// hot spots and places their FS1, FS2 and PCS records, with the key-index blocks that
// follow them, as the data-storage kernel would (TVDSPA), from the words in use of
// each directory; the record header words, the key-index block size and the smallest
// page rest are the kernel's own, read from its table and directory descriptors.
#include "fatigue/engine/capacity_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "fatigue/engine/record_estimate.hpp"
#include "fatigue/engine/results_storage.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/table_fields.hpp"
#include "fatigue/engine/time_history_setup.hpp"
#include "fatigue/model/run_state.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/record_space.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace engine {
namespace {

struct CapacityState {
    std::int32_t safe = 0x7fffffff;
    std::int32_t processed = 0;
    std::array<std::int32_t, 6> previous{};
    std::int32_t reference_npos = 0;
};
CapacityState& cs() {
    static CapacityState s;
    return s;
}

std::string trim(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}
std::string num(std::int64_t v, int width) {
    char b[32];
    std::snprintf(b, sizeof b, "%*lld", width, static_cast<long long>(v));
    return b;
}
std::string percent(double p, int b0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8.2f", p);
    const int blanks = p < 9.995 ? b0 : p < 99.995 ? b0 - 1 : p < 999.995 ? b0 - 2 : b0 - 3;
    std::string s(static_cast<std::size_t>(std::max(blanks, 0)), ' ');
    std::string t = buf;
    return s + trim(t) + "%";
}
void line(std::string_view t) {
    MSGPUT(t);
    MSGUSE(0);
}
const char* label_of(std::int32_t d) {
    static const char* labels[] = {"", "   1", "   2", "   3", "   4", "5-10"};
    return labels[d];
}

// The results directory of label d (3 FS1, 4 FS2, 5 PCS) or the database directory 1, 2.
std::int32_t directory_of(std::int32_t d) {
    const fatigue::ResultsDirectories& r = fatigue::run_state().results_directories;
    switch (d) {
        case 3: return r.FS1;
        case 4: return r.FS2;
        case 5: return r.PCS;
        default: return d;
    }
}

std::int32_t items_of_run(bool hot) {
    if (!hot) {
        std::int32_t n = 0;
        HXGEIC("ELEMENTS SO FAR", n);
        return n;
    }
    std::int32_t t = 0, f = 0, k = 0, st = 0, n = 0;
    RQFNAM("HOT.NME", t, f, k, st);
    if (st == 0) RQNREC(t, n);
    return n;
}

void stop_header(const std::string& run) {
    line(" ");
    std::string r = trim(run);
    std::string padded = r;
    padded.resize(15, ' ');
    line("STOP OF EXECUTION !!!!   Run: " + padded);
    line("=============================" + std::string(r.size() + 1, '='));
}

// The kernel's placement constants of a results table (field NAME.IDT) in its
// directory: the record header words of the table's layout, the key-index block size
// of its key field, the smallest page rest the kernel keeps apart, and the number of
// records it holds. False when the directory or the table cannot be reached.
struct TableConstants {
    std::int32_t header = 2, block = 0, page_rest = 6, records = 0;
    std::vector<std::int32_t> released;  // the lengths of the directory's released blocks
};
bool table_constants(std::int32_t directory, std::string_view key_field, TableConstants& out) {
    response::DirectoryBracket bracket;
    if (bracket.switch_to(directory) != 0) return false;
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    RQFNAM(key_field, t, f, k, st);
    if (st != 0) return false;
    storage::RqCommon& rq = storage::rq_common();
    const std::int32_t w = std::abs(rq.tab(t, RqTableDescriptor::ILTAB));
    out.header = (w - 1) / 4 + 2;
    out.block = rq.fld(f, RqFieldDescriptor::LBLCK);
    out.page_rest = std::max(rq.area(storage::kAreaSZMIN), 6);
    RQNREC(t, out.records);
    out.released = storage::released_block_lengths();
    return true;
}

// The depth of a key index of block size b holding n records.
std::int32_t key_depth(std::int32_t b, std::int32_t n) {
    if (n <= 0 || b < 2) return 0;
    std::int32_t v = 1;
    for (std::int64_t p = b; p < n; p *= b) ++v;
    return v;
}

// Numbers of points per element that the estimate counts (MEM.NSP of the element,
// the two mid-side points less for the types that have them, one or two at the
// centre of a shell).
std::int32_t estimated_positions(std::int32_t member, std::int32_t nsp_table, std::int32_t nsp_field,
                                 std::int32_t typ_field, std::string_view kind, std::string_view side) {
    std::int32_t npos = fields::get_int(nsp_table, member, nsp_field);
    const std::int32_t type = fields::get_int(nsp_table, member, typ_field);
    if (type == 24 || type == 25 || type == 30 || type == 32) npos -= 2;
    if (kind.find("CENT-") != std::string_view::npos) npos = trim(side) == "BOTH" ? 2 : 1;
    return std::max(npos, 1);
}

// One directory of the estimate: its simulated next free address and page address,
// its free words and capacity at the start, and the number of items that fit.
struct DirectoryEstimate {
    std::int32_t A = 0, P = 0, F = 0, C = 0, fit = 0;
    PlacementList list;
    PlacementTable table;
};

// TVEstimateResultsSpace: status 1 when a directory would run past its capacity.
std::int32_t estimate_results_space(std::array<DirectoryEstimate, 3>& dirs, bool hot) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    static constexpr std::string_view kKeys[3] = {"FS1.IDT", "FS2.IDT", "PCS.IDT"};
    for (std::size_t i = 0; i < 3; ++i) {
        TableConstants c;
        table_constants(directory_of(static_cast<std::int32_t>(i) + 3), kKeys[i], c);
        dirs[i].table.header = c.header;
        dirs[i].table.page_rest = c.page_rest;
        dirs[i].table.block = c.block;
        dirs[i].table.records = c.records;
        dirs[i].table.depth = key_depth(c.block, c.records);
        dirs[i].A = dirs[i].P = dirs[i].C - dirs[i].F;
        dirs[i].list.released.clear();
        for (const std::int32_t len : c.released) ++dirs[i].list.released[len];
    }
    const std::int32_t nw = s.NWDIR, nf = s.NFREQ, np = s.NPDIR, nc = s.NCELL;
    std::int32_t status = 0;
    bool first = true;
    // Places the three records of one item with NPOS positions; item j counts as fit
    // in the directories whose address stays below the capacity. An FS2 record holds
    // the six static stresses of each position beside its transfer functions and
    // extreme stresses.
    auto place = [&](std::int32_t npos, std::int32_t j, bool hotspot) {
        const std::int32_t tf = nw * nf;
        std::array<std::int32_t, 3> minimum{}, size{};
        if (hotspot) {
            minimum = {2 * tf, 2 * tf + 2, nc - 1};
            size = {np + 2 * tf + 1, 2 * tf + 3 + 6, nc};
        } else {
            minimum = {8 * tf + 3, 8 * tf + 11, 4 * nc - 1};
            size = {(np + 2 * tf + 1) * npos, (2 * tf + 3 + 6) * npos, nc * npos};
        }
        for (std::size_t i = 0; i < 3; ++i) {
            DirectoryEstimate& d = dirs[i];
            d.table.minimum = std::min(d.table.block + 6, d.table.header + minimum[i]);
            std::int32_t st = 0;
            TVDSPA(d.list, first ? 1 : 0, size[i], d.table, d.A, d.P, st);
            if (d.A < d.C) d.fit = j;
            else status = 1;
        }
        first = false;
    };
    if (!hot) {
        const std::vector<std::int32_t> members = current_run_members();
        std::int32_t rk = 0;
        std::int32_t mt = 0, fnsp = 0, ftyp = 0, st1 = 0, st2 = 0;
        RQFNAM("MEM.NSP", mt, fnsp, rk, st1);
        RQFNAM("MEM.TYP", mt, ftyp, rk, st2);
        std::string kind(15, ' ');
        HXGETC("FATIGUE CHECK POINTS", kind);
        std::int32_t j = 0;
        for (std::int32_t m : members) {
            if (m <= 0) continue;
            ++j;
            const std::int32_t npos =
                st1 == 0 && st2 == 0 ? estimated_positions(m, mt, fnsp, ftyp, kind, s.CHKSID.view()) : 1;
            place(npos, j, false);
        }
    } else {
        std::int32_t t = 0, fs = 0, k = 0, st = 0;
        RQFNAM("HOT.STA", t, fs, k, st);
        std::int32_t i = 0;
        std::int32_t rec = storage::JNOADR;
        if (st == 0) RQADAD(t, storage::JALLNX, rec);
        while (st == 0 && rec > 0) {
            if (trim(fields::get_text(t, rec, fs, 15)) == "ACTIVE") {
                ++i;
                for (std::int32_t r = 0; r < 3; ++r) place(1, i, true);
            }
            RQADAD(t, storage::JALLNX, rec);
        }
    }
    return status;
}

}  // namespace

std::int32_t safe_element_count() { return cs().safe; }
std::array<std::int64_t, 3>& last_estimate() {
    static std::array<std::int64_t, 3> words{};
    return words;
}
std::int32_t& processed_count() { return cs().processed; }
void reset_capacity_check() { cs() = CapacityState{}; }

}  // namespace engine

void TVCAPC(std::string_view MODE, std::int32_t& STATUS) {
    using namespace engine;
    STATUS = 0;
    fatigue::RunStateCommon& s = fatigue::run_state();
    const bool hot = trim(s.CHKKND.view()) == "HOTSPOT";
    std::string run(8, ' ');
    HXGETC("RUN NAME", run);
    std::string fatchk(20, ' ');
    HXGETC("FATIGUE CHECK", fatchk);
    const std::string mode(MODE.substr(0, 3));
    const std::int32_t items = items_of_run(hot);
    if (mode == "pre") {
        cs().processed = 0;
        cs().reference_npos = 0;
        std::array<DirectoryEstimate, 3> dirs{};
        std::array<std::int64_t, 6> free_words{}, required{}, fit{};
        for (std::int32_t d = 3; d <= 5; ++d) {
            std::int32_t c = 0, u = 0, f = 0, st = 0;
            TVDirectorySpace(directory_of(d), c, u, f, st);
            if (st != 0) {
                STATUS = st;
                return;
            }
            dirs[static_cast<std::size_t>(d - 3)].C = c;
            dirs[static_cast<std::size_t>(d - 3)].F = f;
        }
        // Every estimate starts from the words the directories use now: what an
        // earlier estimate reached (for a run that was refused or deleted since) is
        // no measure of the space taken.
        STATUS = estimate_results_space(dirs, hot);
        std::int32_t smallest = items;
        for (std::int32_t d = 3; d <= 5; ++d) {
            const DirectoryEstimate& e = dirs[static_cast<std::size_t>(d - 3)];
            const auto i = static_cast<std::size_t>(d);
            free_words[i] = e.F;
            required[i] = static_cast<std::int64_t>(e.A) - (e.C - e.F);
            fit[i] = e.fit;
            smallest = std::min<std::int32_t>(smallest, e.fit);
        }
        last_estimate() = {required[3], required[4], required[5]};
        // The bytes the results add to the model file, and those of the room of deleted
        // runs they take, which the journal keeps the old contents of until the run's
        // commit point: for the message of a full disk.
        std::int64_t reused = 0;
        for (const DirectoryEstimate& e : dirs) reused += e.list.reused;
        storage::note_space_needed(4 * (std::max<std::int64_t>(required[3], 0) + std::max<std::int64_t>(required[4], 0) +
                                        std::max<std::int64_t>(required[5], 0) + reused));
        std::int32_t safe = smallest - static_cast<std::int32_t>(std::trunc(0.0002f * static_cast<float>(smallest))) - 1;
        if (safe <= 0) safe = 1;
        cs().safe = safe;
        if (STATUS == 0) return;
        stop_header(run);
        if (!hot) {
            MSGPUT("Capacity of the data base is too small");
            MSGADD(1, "for saving results of all elements");
            MSGADD(1, "included in the run. Reduce problem");
            MSGADD(1, "size and split the fatigue check into");
            MSGADD(1, "smaller runs.");
            MSGUSE(0);
            MSGPUT("Dir. 3- 4 exceed 100% ==> Reduce the");
            MSGADD(1, "number of elements.");
            MSGPUT("Dir. 5-10 exceed 100% ==> Reduce the");
            MSGADD(1, "number of elements or sea states.");
            MSGPUT("The number of sea states is reduced by");
            MSGADD(1, "reducing the number of scatter diagram");
            MSGADD(1, "points or wave directions of the run.");
            MSGUSE(0);
        } else {
            MSGPUT("Capacity of the data base is too small");
            MSGADD(1, "for saving results of all hotspots");
            MSGADD(1, "included in the run. Reduce problem");
            MSGADD(1, "size and split the fatigue check into");
            MSGADD(1, "smaller runs.");
            MSGUSE(0);
        }
        line(" ");
        line("Available and required saving spaces:");
        line("-------------------------------------");
        line(std::string("                Space       Space") + "   " +
             (hot ? "Percent  Hotspots  Hotspots" : "Percent of  Elements  Elements"));
        line(std::string("Directory   available    required") + "    " + "available  capacity     total");
        line(std::string("------------------------------------") + "------------------------------");
        for (std::int32_t d = 3; d <= 5; ++d) {
            const auto i = static_cast<std::size_t>(d);
            const double p = free_words[i] > 0 ? 100.0 * static_cast<double>(required[i]) / static_cast<double>(free_words[i]) : 0.0;
            char b[32];
            std::snprintf(b, sizeof b, "%7.2f", p);
            const int blanks = p < 9.995 ? 8 : p < 99.995 ? 7 : p < 999.995 ? 6 : 5;
            line(std::string(" ") + "    " + label_of(d) + ":" + num(free_words[i], 12) + num(required[i], 12) +
                 std::string(static_cast<std::size_t>(blanks), ' ') + trim(b) + "%" + num(fit[i], 10) + num(items, 10));
        }
        line(" ");
        line("Number of wave directions in run:" + num(s.NPDIR, 6));
        line((trim(fatchk) == "TIME HISTORY" ? "Number of time instants      :" : "Number of wave frequencies      :") +
             num(s.NFREQ, 6));
        line("Number of sea states            :" + num(s.NCELL, 6));
        return;
    }
    if (mode == "run") {
        const std::int32_t done = cs().processed;
        if (done == cs().safe) cs().reference_npos = s.NPOS;
        std::array<std::int64_t, 6> C{}, U{}, F{}, G{};
        std::int32_t unable = 0;
        for (std::int32_t d = 1; d <= 5; ++d) {
            std::int32_t c = 0, u = 0, f = 0, st = 0;
            TVDirectorySpace(directory_of(d), c, u, f, st);
            if (st != 0) break;
            const auto i = static_cast<std::size_t>(d);
            std::int64_t g = 0;
            if (done == cs().safe) {
                cs().previous[i] = u;
            } else {
                g = u - cs().previous[i];
                cs().previous[i] = u;
            }
            if (d == 2) g += done + s.NRUNS + 543;
            if (d >= 3) {
                const float r = cs().reference_npos >= 1 ? static_cast<float>(s.NPOS / cs().reference_npos) : 1.0f;
                g = static_cast<std::int64_t>(std::trunc(static_cast<float>(g) * r));
            }
            C[i] = c, U[i] = u, F[i] = f, G[i] = g;
            if (g >= f) ++unable;
        }
        cs().reference_npos = s.NPOS;
        STATUS = unable;
        if (unable == 0) return;
        stop_header(run);
        MSGPUT("Capacity of the data base is too");
        MSGADD(1, hot ? "small for saving results of all" : "small for saving results of next");
        MSGADD(1, hot ? "hotspot to be analysed. Reduce" : "element to be analysed. Reduce");
        MSGADD(1, "problem size and split the");
        MSGADD(1, "fatigue check into smaller runs.");
        MSGUSE(0);
        line(" ");
        line(std::string("Utilization of database. Required") + " saving space for Next Element:");
        line(std::string("----------------------------------") + "------------------------------");
        line(std::string("                Space       Space") + "Space       Space");
        line(std::string("Directory   available        used") + " free    required");
        line(std::string("---------------------------------") + "------------------------");
        for (std::int32_t d = 1; d <= 5; ++d) {
            const auto i = static_cast<std::size_t>(d);
            line(std::string(label_of(d)) + ":" + num(C[i], 12) + num(U[i], 12) + num(F[i], 12) + num(G[i], 12));
        }
        line(" ");
        line(std::string(hot ? "Number of hotspots completed:" : "Number of elements completed:") + num(done, 7));
        line(std::string(hot ? "Number of hotspots in run   :" : "Number of elements in run   :") + num(items, 7));
        return;
    }
    if (mode == "pos" || mode == "del") {
        const std::int32_t last = s.SAVRES ? 5 : 2;
        bool first = true;
        for (std::int32_t d = 1; d <= last; ++d) {
            std::int32_t c = 0, u = 0, f = 0, st = 0;
            TVDirectorySpace(directory_of(d), c, u, f, st);
            if (st != 0) break;
            if (first) {
                first = false;
                line(" ");
                if (mode == "pos") {
                    std::string r = trim(run), padded = r;
                    padded.resize(15, ' ');
                    line("Utilization of database directories: Run " + padded);
                    line("------------------------------------" + std::string(r.size() + 5, '-'));
                } else {
                    line("Utilization of database directories:");
                    line("------------------------------------");
                }
                line(std::string("            Total space       Space") + "       " + "Space   Percent");
                line(std::string("Directory     available        used") + "       " + " free     usage");
                line(std::string("---------------------------------") + "------------------------");
            }
            const double p = c > 0 ? 100.0 * static_cast<double>(u) / static_cast<double>(c) : 0.0;
            line(std::string(label_of(d)) + ":" + num(c, 14) + num(u, 12) + num(f, 12) + percent(p, 5));
        }
        if (mode == "pos") {
            line(" ");
            const std::int32_t done = cs().processed;
            if (hot) {
                line("Number of hotspots completed:" + num(done / 3, 7));
                line("Number of hotspots in run   :" + num(items, 7));
            } else {
                s.NRUNEL = done;
                line("Number of elements completed:" + num(done, 7));
                line("Number of elements in run   :" + num(items, 7));
            }
            if (trim(fatchk) == "TIME HISTORY") {
                // A time-history run has load cases (time series) and the time steps of
                // their windows in place of wave directions, frequencies and sea states.
                std::int32_t nstep = 0;
                HXGEIC("TIME NOF STEPS", nstep);
                line("Number of time series       :" + num(s.NWDIR, 6));
                line("Number of time steps checked:" + num(window_steps(s.NWDIR, nstep), 6));
            } else {
                line("Number of wave directions   :" + num(s.NPDIR, 6));
                line("Number of wave frequencies      :" + num(s.NFREQ, 6));
                line("Number of sea states        :" + num(s.NCELL, 6));
            }
        }
    }
}
