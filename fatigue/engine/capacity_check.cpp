// fatigue/engine/capacity_check.cpp
//
// TVCAPC. The estimate of "pre" counts, per results directory, the words that the
// run's FS1, FS2 and PCS records will add: each record's header and data words.
#include "fatigue/engine/capacity_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "fatigue/engine/results_storage.hpp"
#include "fatigue/model/run_state.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/settings/settings_access.hpp"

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

}  // namespace

std::int32_t safe_element_count() { return cs().safe; }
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
        const std::int64_t nf = s.NFREQ, nw = s.NWDIR, np = s.NPDIR, nc = s.NCELL;
        const std::int64_t pos = hot ? 1 : 8;
        const std::int64_t per_object = hot ? 3 : 1;
        // Header words of a record and its data words, per directory.
        const std::array<std::int64_t, 3> words{
            per_object * (16 + (np + 2 * nw * nf + 1) * pos), per_object * (16 + (2 * nw * nf + 3 + 6) * pos),
            per_object * (8 + nc * pos)};
        std::array<std::int64_t, 6> capacity{}, free_words{}, required{}, fit{};
        std::int32_t smallest = items;
        for (std::int32_t d = 3; d <= 5; ++d) {
            std::int32_t c = 0, u = 0, f = 0, st = 0;
            TVDirectorySpace(directory_of(d), c, u, f, st);
            if (st != 0) {
                STATUS = st;
                return;
            }
            capacity[static_cast<std::size_t>(d)] = c;
            free_words[static_cast<std::size_t>(d)] = f;
            const std::int64_t w = std::max<std::int64_t>(words[static_cast<std::size_t>(d - 3)], 1);
            required[static_cast<std::size_t>(d)] = w * items;
            fit[static_cast<std::size_t>(d)] = std::min<std::int64_t>(items, f / w);
            smallest = std::min<std::int32_t>(smallest, static_cast<std::int32_t>(fit[static_cast<std::size_t>(d)]));
            if (required[static_cast<std::size_t>(d)] > f) STATUS = 1;
        }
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
            const std::int32_t npdir = trim(fatchk) == "TIME HISTORY" ? 1 : s.NPDIR;
            line("Number of wave directions   :" + num(npdir, 6));
            line((trim(fatchk) == "TIME HISTORY" ? "Number of time instants     :" : "Number of wave frequencies      :") +
                 num(s.NFREQ, 6));
            line("Number of sea states        :" + num(s.NCELL, 6));
        }
    }
}
