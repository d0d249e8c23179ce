// response/statistics/derived_variables.cpp
//
// CREURV, CREFDV, CRESDV and CREGCV.
#include "response/statistics/derived_variables.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using services::trim_trailing;

// Most values of the user's table.
constexpr std::int32_t kUserValues = 72360;
// Values of the user's table closer than this belong to one direction, Froude number.
constexpr float kUserTolerance = 0.01f;

// A source variable: its control data and lists.
struct Source {
    // Both strings have their full width from the start, 16 characters and three lines of 72,
    // because the control record is read into them in place.
    std::string type = std::string(16, ' '), text = std::string(3 * 72, ' ');
    std::int32_t cpx = 0;
    float depth = 0.0f;
    std::vector<float> dirs, froudes;
};

// Loads the control data and the lists of directions and Froude numbers. Returns false as soon as
// one read fails; s may then be partly filled and must not be used.
bool read_source(std::string_view name, Source& s) {
    std::int32_t status = 0;
    RSTRCA("GET", name, s.type, s.text, s.cpx, s.depth, status);
    if (status != 0) return false;
    // The lists are opened to their full capacity for the read and cut to the returned counts
    // afterwards, so loops over them meet just the stored entries.
    s.dirs.assign(response::kMaxEntries, 0.0f);
    s.froudes.assign(10000, 0.0f);
    std::int32_t nd = 0, nf = 0;
    RSTRIX(name, nd, s.dirs, nf, s.froudes, status);
    if (status != 0) return false;
    s.dirs.resize(static_cast<std::size_t>(nd));
    s.froudes.resize(static_cast<std::size_t>(nf));
    return true;
}

// Stores the control record of the new variable; false when refused.
bool store_control(std::string_view name, std::string_view type, std::string_view text, std::string_view x_label,
                   std::int32_t cpx, float depth) {
    // Builds the fixed layout of the text: description at offset 0, abscissa label at 72, ordinate
    // label at 144. Each replacement puts in as many characters as it takes out, so the offsets of
    // the later lines do not shift.
    std::string t(type), lines(3 * 72, ' ');
    t.resize(16, ' ');
    // A longer description is cut at 72 characters, a shorter one leaves the blanks behind it.
    lines.replace(0, std::min<std::size_t>(text.size(), 72), text.substr(0, 72));
    lines.replace(72, x_label.size(), x_label);
    lines.replace(144, 9, "Amplitude");
    std::int32_t status = 0;
    RSTRCA("PUT", name, t, lines, cpx, depth, status);
    return status == 0;
}

// The values of one direction and Froude number.
struct ValueSet {
    // The lists stay at full capacity, so one set can be reused for many reads; the first n
    // entries are the valid ones and the rest may hold values of an earlier read.
    std::vector<float> f = std::vector<float>(response::kFirstOrderValues),
                       re = std::vector<float>(response::kFirstOrderValues),
                       im = std::vector<float>(response::kFirstOrderValues);
    std::int32_t n = 0;
};

bool fetch(std::string_view name, float direction, float froude, ValueSet& v) {
    std::int32_t status = 0;
    RSTRDF(name, direction, froude, v.n, v.f, v.re, v.im, status);
    return status == 0;
}

bool store(std::string_view name, float direction, float froude, ValueSet& v) {
    std::int32_t status = 0;
    RSTRDS(name, direction, froude, v.n, v.f, v.re, v.im, status);
    return status == 0;
}

// The failure of a worker: its message, status 1.
void failed(std::string_view name, std::string_view what, std::int32_t& status) {
    // The first line takes the variable name, the second the reason. Callers return right after
    // this, since it sets the status but cannot end their loops.
    MSGPUT("Response variable $$$$$$$$ could not be created:");
    MSITXT(name);
    MSGPUT(what);
    MSGUSE(2);
    status = 1;
}

// CREFDV (order 1) and CRESDV (order 2).
void derivative(std::int32_t order, std::string_view name, std::string_view text, std::string_view source,
                std::int32_t& status) {
    // Multiplies each complex value by i times the encounter frequency, once for the first
    // derivative and twice for the second. The result has the same directions, Froude numbers and
    // wave frequencies as its source.
    status = 0;
    Source s;
    if (!read_source(source, s)) return void(status = 1);
    const bool first = order == 1;
    if (!store_control(name, first ? "RES-VAR-FIR-DER" : "RES-VAR-SEC-DER", text,
                       first ? "Angular frequency (rad/s)" : "Angular Frequency (rad/s)", s.cpx, s.depth))
        return failed(name, "Its control record cannot be stored.", status);
    ValueSet v;
    for (const float froude : s.froudes) {
        for (const float direction : s.dirs) {
            if (!fetch(source, direction, froude, v)) return failed(name, "A value set of its source is missing.", status);
            // The encounter frequencies are worked out in a copy. The list in v must remain the
            // wave frequencies, because it is stored again with the new values.
            std::vector<float> we(v.f.begin(), v.f.begin() + v.n);
            // The factor is pi / 180, from degrees to radians.
            RSENCF(v.n, froude, direction * 0.017453292f, we);
            for (std::size_t i = 0; i < static_cast<std::size_t>(v.n); ++i) {
                // Both parts are copied first, since the first assignment below overwrites a value
                // that the second one still needs.
                const float re = v.re[i], im = v.im[i];
                if (first) {
                    // i w (re + i im) = -w im + i w re. With w = 2 the value 3 + 4i becomes -8 +
                    // 6i.
                    v.re[i] = -we[i] * im;
                    v.im[i] = we[i] * re;
                } else {
                    // Applying i w twice gives the factor -w squared. With w = 2 the value 3 + 4i
                    // becomes -12 - 16i.
                    v.re[i] = -we[i] * we[i] * re;
                    v.im[i] = -we[i] * we[i] * im;
                }
            }
            if (!store(name, direction, froude, v)) return failed(name, "A value set cannot be stored.", status);
        }
    }
}

// The warning of a member left out of a combination.
void left_out(std::string_view first_line, std::int32_t count, std::string_view member, std::int32_t expected) {
    // The first line must hold a number field and then a name field, in that order, because count
    // and member are inserted that way.
    MSGPUT(first_line);
    MSIINT(count);
    MSITXT(member);
    MSGPUT("is different from the rest of variables: $$$");
    MSIINT(expected);
    MSGPUT("The variable is not included in the combination");
    MSGUSE(1);
}

// The order of the entries by keys compared in turn, values of a key within the
// tolerance counting as equal (groups formed in sorted order).
std::vector<std::size_t> grouped_order(const std::vector<std::vector<float>>& keys, std::size_t n, float tol) {
    // Sorts positions and not the lists themselves, so that the parallel lists of the table stay
    // aligned. Example with tolerance 0.01: Froude numbers 0.200, 0.205 and 0.300 get the groups
    // 0, 0 and 1; the next key then sorts the first two entries together, whichever of them had
    // the smaller Froude number.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::size_t> group(n, 0);
    for (const std::vector<float>& key : keys) {
        // Within each group of the keys before, ascending by this key.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (group[a] != group[b]) return group[a] < group[b];
            return key[a] < key[b];
        });
        // The new numbers go into a second list, because the loop still compares the old groups of
        // neighbouring entries.
        std::vector<std::size_t> next(n, 0);
        std::size_t id = 0;
        for (std::size_t k = 0; k < n; ++k) {
            // A new group starts where the earlier group changes or the step from the previous
            // entry exceeds the tolerance. Neighbours are compared, not the first member, so
            // 0.000, 0.008 and 0.016 form one group.
            if (k > 0 && (group[order[k]] != group[order[k - 1]] || key[order[k]] - key[order[k - 1]] > tol)) ++id;
            next[order[k]] = id;
        }
        group = next;
    }
    return order;
}

// Reads a real vector of the dialog; false on a failed read (an absent value is none).
bool read_vector(std::string_view key, std::vector<float>& v, std::int32_t& status) {
    v.assign(kUserValues, 0.0f);
    std::int32_t n = 0;
    XSGRVC(key, v, kUserValues, n, status);
    // Status 1 stands for a value absent from the dialog. It becomes an empty list, and the caller
    // decides whether that is acceptable.
    if (status == 1) n = 0, status = 0;
    if (status != 0) return false;
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return true;
}

}  // namespace

void CREURV(std::string_view NAME, std::string_view TEXT, float DEPTH, std::string_view SPEEDOPTION,
            std::int32_t& STATUS) {
    // Stores a response variable from the user's table. The rows are checked, ordered and split
    // into sets first; storing starts after the whole table has passed, so a refused table leaves
    // no control record behind.
    STATUS = 0;
    static constexpr std::string_view kOptions[] = {"Zero-speed", "Speed-included"};
    // Text that is not found as the second option is taken as zero speed.
    const bool speed = TXTFND(trim_trailing(SPEEDOPTION), kOptions, 2) == 2;
    std::vector<float> froude, dir, freq, re, im;
    std::int32_t st = 0;
    // The two options have their own dialog keys. The Froude list is read with speed alone, and
    // the chain stops at the first read that fails.
    if ((speed && !read_vector("SFronu", froude, st)) || !read_vector(speed ? "SUDir" : "UDir", dir, st) ||
        !read_vector(speed ? "SUFreq" : "UFreq", freq, st) || !read_vector(speed ? "SReal" : "Real", re, st) ||
        !read_vector(speed ? "SImag" : "Imag", im, st))
        return void(STATUS = 1);
    const std::size_t n = freq.size();
    if (n == 0) {
        MSGPUT("No values for a user specifed response");
        MSGPUT("variable given. The variable is not stored");
        MSGUSE(2);
        return void(STATUS = 1);
    }
    // The lists are columns of one table and are indexed together below, so unequal lengths must
    // be refused here.
    if (dir.size() != n || re.size() != n || im.size() != n || (speed && froude.size() != n)) {
        MSGPUT("The directions, frequencies, real and imaginary parts of a user");
        MSGPUT("specified response variable are lists of unequal length.");
        MSGPUT("The variable is not stored");
        MSGUSE(2);
        return void(STATUS = 1);
    }
    // Zero speed becomes a column of zeros, so both options share the same grouping and storing.
    if (!speed) froude.assign(n, 0.0f);
    // The frequency is the last key, so within a group of equal Froude number and direction the
    // rows end up in ascending frequency.
    const std::vector<std::size_t> order = grouped_order({froude, dir, freq}, n, kUserTolerance);
    // The value sets: runs of equal Froude number and direction, each at most 201 values.
    struct Run {
        std::size_t begin, end;
    };
    std::vector<Run> runs;
    // A run is a half-open range of places in the order. A row starts a new run when its Froude
    // number or direction differs from the previous row by more than the tolerance, and each row
    // extends the current end. Directions 0, 0, 45 at one Froude number give the runs 0 to 2 and 2
    // to 3. The test k == 0 must come first, as there is no previous row yet.
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        if (k == 0 || std::fabs(froude[i] - froude[order[k - 1]]) > kUserTolerance ||
            std::fabs(dir[i] - dir[order[k - 1]]) > kUserTolerance)
            runs.push_back({k, k});
        runs.back().end = k + 1;
    }
    for (const Run& r : runs) {
        // The set used for storing has room for this many values; a longer run would be written
        // past its end.
        if (r.end - r.begin > static_cast<std::size_t>(response::kFirstOrderValues)) {
            MSGPUT("More than 201 frequencies are given for one wave direction and");
            MSGPUT("Froude number. The variable is not stored");
            MSGUSE(2);
            return void(STATUS = 1);
        }
        std::vector<float> ascending;
        // The values are collected in sorted order because the check for repeated frequencies
        // compares neighbours.
        for (std::size_t k = r.begin; k < r.end; ++k) ascending.push_back(freq[order[k]]);
        if (!response::frequencies_once(ascending, dir[order[r.begin]], froude[order[r.begin]], speed,
                                        "The variable is not stored."))
            return void(STATUS = 1);
    }
    // The variable is marked complex, since the table has real and imaginary parts.
    if (!store_control(NAME, speed ? "RES-VAR-USER-FWS" : "RES-VAR-USER", TEXT, "Angular Frequency (rad/s)", 1, DEPTH))
        return failed(NAME, "Its control record cannot be stored.", STATUS);
    std::vector<float> distinct;
    for (const Run& r : runs) {
        ValueSet v;
        v.n = static_cast<std::int32_t>(r.end - r.begin);
        for (std::size_t k = r.begin; k < r.end; ++k) {
            // Places in the set count from 0, while k counts through the whole order.
            v.f[k - r.begin] = freq[order[k]];
            v.re[k - r.begin] = re[order[k]];
            v.im[k - r.begin] = im[order[k]];
        }
        // Values within the tolerance need not be identical, so the set is stored under those of
        // its first row, the one with the lowest frequency.
        const float fr = froude[order[r.begin]], d = dir[order[r.begin]];
        if (!store(NAME, d, fr, v)) return failed(NAME, "A value set cannot be stored.", STATUS);
        // The wave direction of the model, made when it is new (an existing one keeps
        // its probability and wave statistics).
        std::array<char, 72> text{};
        std::array<char, 8> statistics{};
        float probability = 0.0f;
        // A failed read is taken to mean that the direction is new; it is then written with blank
        // text, probability 0 and the statistics name NONE.
        RSFWDA("GET", d, text, probability, statistics, st);
        if (st != 0) {
            services::blank(text);
            services::copy_padded(statistics, "NONE");
            probability = 0.0f;
            RSFWDA("PUT", d, text, probability, statistics, st);
            if (st != 0) return failed(NAME, "Its wave direction cannot be stored.", STATUS);
        }
        // A negative result means that no value within the tolerance is listed yet, so each Froude
        // number is counted once however many directions it has.
        if (QVFTOL(fr, distinct, static_cast<std::int32_t>(distinct.size()), kUserTolerance) < 0) distinct.push_back(fr);
    }
    if (speed) {
        // The data set has forward speeds: the place of "FORWARD SPEED" counts them.
        const std::int32_t d = response::current_directory();
        const std::int32_t held = response::data_set_integer("FORWARD SPEED", d, -1);
        // The stored count can grow but not shrink: 3 held and 2 in this table leaves 3. The
        // fallback of -1 lets the new count win when nothing is held.
        const std::int32_t count = std::max(held, static_cast<std::int32_t>(distinct.size()));
        if (!response::put_data_set_integer("FORWARD SPEED", d, count))
            return failed(NAME, "The forward speeds of the data set cannot be stored.", STATUS);
    }
}

void CREFDV(std::string_view NAME, std::string_view TEXT, std::string_view SOURCE, std::int32_t& STATUS) {
    derivative(1, NAME, TEXT, SOURCE, STATUS);
}

void CRESDV(std::string_view NAME, std::string_view TEXT, std::string_view SOURCE, std::int32_t& STATUS) {
    derivative(2, NAME, TEXT, SOURCE, STATUS);
}

// Forms the sum of coefficient times member. The first member sets the directions, the Froude
// numbers and the control data, and its scaled values are stored as the starting sum. Each further
// member is then added by reading the stored sum back, adding to it and storing it again.
void CREGCV(std::string_view NAME, std::string_view TEXT, std::span<const std::string> MEMBERS,
            std::span<const float> COEFFICIENTS, std::int32_t NMEMBERS, std::int32_t& STATUS) {
    STATUS = 0;
    // The count is limited to what both lists hold, and a negative one becomes 0, so MEMBERS[k]
    // and COEFFICIENTS[k] exist for each k used.
    const std::size_t members = static_cast<std::size_t>(
        std::clamp<std::int32_t>(NMEMBERS, 0, static_cast<std::int32_t>(std::min(MEMBERS.size(), COEFFICIENTS.size()))));
    if (members == 0) return void(STATUS = 1);
    Source first;
    if (!read_source(MEMBERS[0], first)) return void(STATUS = 1);
    if (!store_control(NAME, "RES-VAR-GENERAL", TEXT, "Angular Frequency (rad/s)", first.cpx, first.depth))
        return failed(NAME, "Its control record cannot be stored.", STATUS);
    ValueSet v, m;
    for (const float froude : first.froudes) {
        for (const float direction : first.dirs) {
            if (!fetch(MEMBERS[0], direction, froude, v)) return failed(NAME, "A value set of a member is missing.", STATUS);
            for (std::size_t i = 0; i < static_cast<std::size_t>(v.n); ++i) {
                // Scales in place; the result is stored under the new name, so the member itself
                // is not changed.
                v.re[i] *= COEFFICIENTS[0];
                v.im[i] *= COEFFICIENTS[0];
            }
            if (!store(NAME, direction, froude, v)) return failed(NAME, "A value set cannot be stored.", STATUS);
        }
    }
    const std::int32_t ndir = static_cast<std::int32_t>(first.dirs.size()), nfr = static_cast<std::int32_t>(first.froudes.size());
    for (std::size_t k = 1; k < members; ++k) {
        const std::string& member = MEMBERS[k];
        Source s;
        // A member that cannot be read ends the whole call with status 1, while one with other
        // list lengths is left out with a warning.
        if (!read_source(member, s)) return void(STATUS = 1);
        // Just the number of directions is compared here. Lists of equal length but other
        // directions are met later, when the read at a direction of the first member fails.
        if (static_cast<std::int32_t>(s.dirs.size()) != ndir) {
            left_out("Number of wave direction: $$$ for variable $$$$$$$$", static_cast<std::int32_t>(s.dirs.size()),
                     member, ndir);
            continue;
        }
        if (static_cast<std::int32_t>(s.froudes.size()) != nfr) {
            left_out("Number of Froude numbers: $$$ for variable $$$$$$$$", static_cast<std::int32_t>(s.froudes.size()),
                     member, nfr);
            continue;
        }
        for (const float froude : first.froudes) {
            for (const float direction : first.dirs) {
                // v receives the sum so far from the store and m the values of this member. Both
                // must be read anew for each combination, as the store holds the running result.
                if (!fetch(NAME, direction, froude, v) || !fetch(member, direction, froude, m))
                    return failed(NAME, "A value set of a member is missing.", STATUS);
                // The values are added place by place, which needs sets of equal length. On a
                // mismatch the stored sum at this direction and Froude number stays as it was.
                if (m.n != v.n) {
                    MSGPUT("Number of Frequencies: $$$ for variable $$$$$$$$");
                    MSIINT(m.n);
                    MSITXT(member);
                    MSGPUT("wave direction: $$$.$$ and Froude number: $$.$$$$$");
                    MSIREA(direction);
                    MSIREA(froude);
                    MSGPUT("is different from the rest of variables: $$$");
                    MSIINT(v.n);
                    MSGPUT("The variable is not included in the combination");
                    MSGUSE(1);
                    continue;
                }
                for (std::size_t i = 0; i < static_cast<std::size_t>(v.n); ++i) {
                    // Coefficients 2 and -1 with the values 3 + 4i and 1 + 1i give 6 + 8i after
                    // the first member and 5 + 7i after the second.
                    v.re[i] += COEFFICIENTS[k] * m.re[i];
                    v.im[i] += COEFFICIENTS[k] * m.im[i];
                }
                if (!store(NAME, direction, froude, v)) return failed(NAME, "A value set cannot be stored.", STATUS);
            }
        }
    }
}

namespace response {

// Returns true when no frequency is repeated. The caller must pass the list in ascending order,
// because just neighbouring values are compared: 0.5, 0.6, 0.5 would pass, 0.5, 0.5, 0.6 is
// refused.
bool frequencies_once(std::span<const float> ascending, float direction, float froude, bool froude_named,
                      std::string_view closing) {
    // The comparison is exact, without a tolerance, so frequencies that lie close together remain
    // separate points. An empty list or a single value passes.
    const auto twice = std::adjacent_find(ascending.begin(), ascending.end());
    if (twice == ascending.end()) return true;
    char text[160];
    if (froude_named)
        std::snprintf(text, sizeof text, "Frequency %.3f is given twice for the wave direction %.2f and Froude number %.3f;",
                      double(*twice), double(direction), double(froude));
    else
        std::snprintf(text, sizeof text, "Frequency %.3f is given twice for the wave direction %.2f;", double(*twice),
                      double(direction));
    MSGPUT(text);
    MSGPUT("a response variable holds one value at a frequency.");
    // The caller supplies the last line of the message, as it alone knows what happens to the
    // variable.
    MSGPUT(closing);
    MSGUSE(2);
    return false;
}

}  // namespace response
