// response/transfer/body_transfer.cpp
//
// RSTBOD: the body record and settings, the wave directions and points, and the
// first-order transfer functions record kind by record kind.
#include "response/transfer/body_transfer.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "environment/library/sorting_and_waves.hpp"
#include "environment/library/table_access.hpp"
#include "femdb/text_records.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/command_callbacks.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "response/transfer/hydro_records.hpp"
#include "response/transfer/second_order_transfer.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using response::HydroRecord;

// A transfer function holds at most 360 entries, one per pair of direction and Froude number, so
// several conditions use the limit up faster than this count of headings suggests: 91 headings at
// 4 different Froude numbers already ask for 364 entries.
constexpr std::int32_t kMaxHeadings = 360;
// Equal to the number of values a first-order fetch returns, so a variable with one value per
// frequency of a heading can be read back whole.
constexpr std::int32_t kMaxFrequencies = 201;
constexpr std::string_view kAxisText = "Angular Frequency (rad/s)";

// The order is tied to the WBODY record: body_record fills par[k] from word k + 2 for k from 1, so
// "CLENG" is word 3 and "T44" word 32, while "BODY NUM" comes from the caller. Names and values
// are stored as two parallel lists, and moving a name here would label the wrong value.
constexpr std::array<std::string_view, 31> kParameterNames = {
    "BODY NUM", "CLENG", "BMASS", "WSAREA", "WPAREA", "VOL", "XCG", "YCG", "ZCG", "XCB", "YCB",
    "ZCB",      "XRB",   "YRB",   "ZRB",    "T11",    "T21", "T31", "T41", "T12", "T22", "T32",
    "T42",      "T13",   "T23",   "T33",    "T43",    "T14", "T24", "T34", "T44"};

// One wave heading of the file with the references and frequencies of its records.
struct Heading {
    float degrees = 0;
    // Parallel to omegas: references[i] is the key under which the result records for frequency
    // omegas[i] are found.
    std::vector<std::int32_t> references;
    std::vector<float> omegas;
};

// The values gathered for one response variable of one condition and heading.
struct Variable {
    std::string name, description, type, unit;
    std::int32_t complex = 1;
    // Three parallel lists in the order in which the records were read. store() brings them into
    // ascending frequency before they are kept.
    std::vector<float> omega, real, imaginary;
};

// The values of the response variables of one record kind, gathered over the kind's
// conditions and headings and stored variable by variable once the kind is read:
// the entries of a variable then reach its control record in one write.
class PendingValues {
public:
    // The lists are taken by value so that store() can move its vectors in without copying them.
    // Calls with the same key collect under one variable, in call order, and that is the order in
    // which its entries reach the store.
    void add(const std::string& key, float degrees, float froude, std::vector<float> frq, std::vector<float> re,
             std::vector<float> im) {
        auto at = index_.find(key);
        if (at == index_.end()) {
            // The size is taken before the push_back below, so it is the position the new variable
            // is about to get.
            at = index_.emplace(key, variables_.size()).first;
            variables_.push_back({key, {}});
        }
        variables_[at->second].second.push_back(Entry{degrees, froude, std::move(frq), std::move(re), std::move(im)});
    }
    // Stores what was gathered and empties the store; false when a store failed.
    bool flush() {
        // Goes through the variables in the order they were first added and hands over one list of
        // entries for each. The first failure ends the loop, and the variables after it are
        // dropped unstored by the clearing below.
        bool ok = true;
        for (const auto& [key, values] : variables_) {
            std::vector<response::TransferEntry> entries;
            entries.reserve(values.size());
            // A TransferEntry holds spans into the vectors of e, not copies. The gathered values
            // must therefore stay untouched until store_transfer_entries has returned, which is
            // why the clearing waits until after the loop.
            for (const Entry& e : values) entries.push_back({e.degrees, e.froude, e.frq, e.re, e.im});
            std::int32_t status = 0;
            response::store_transfer_entries(key, entries, status);
            if (status != 0) {
                ok = false;
                break;
            }
        }
        // Both containers must be emptied together, since index_ holds positions in variables_.
        // The next record kind then starts with nothing left over.
        variables_.clear();
        index_.clear();
        return ok;
    }

private:
    struct Entry {
        float degrees = 0, froude = 0;
        std::vector<float> frq, re, im;
    };
    // The vector keeps the order of first appearance and the map finds a key quickly. Positions
    // are kept rather than pointers because the vector may move its elements as it grows.
    std::vector<std::pair<std::string, std::vector<Entry>>> variables_;
    std::map<std::string, std::size_t> index_;
};

// The state of one body's transfer.
struct Transfer {
    std::int32_t body = 0;
    // The directory that was current when RSTBOD was entered; the settings of the body are written
    // with it.
    std::int32_t directory = 0;
    float gravity = 9.81f, density = 1025.0f;
    std::vector<Heading> headings;
    // Spares a lookup in the TRC table for each further heading and condition of a variable
    // already dealt with. Keys are entered in the form name_key gives them.
    std::set<std::string> known;  // response variables whose control record exists
    std::set<std::int32_t> field_points;  // fluid-kinematics points whose specific point exists
    // The starting values are the wrong way round on purpose: as long as lowest is above highest,
    // no frequency has been stored, and RSTBOD then leaves the frequency settings unwritten.
    float lowest = 1e8f, highest = 0.0f;
    PendingValues pending;  // the values of the record kind being read
    // The record readers return nothing, so this flag is how they report a failure. Their loops
    // test it to stop early, and RSTBOD tests it after each reader and each store.
    bool failed = false;
};

// Reads a record: 1 read, 0 absent, -1 damaged (reported, the transfer fails).
std::int32_t fetch(Transfer& t, HydroRecord& rec, std::string_view card, std::span<const std::int32_t> key) {
    const std::int32_t status = rec.read(card, key);
    if (status == 0) return 1;
    // An absent record is ordinary, because the callers loop over number ranges and frequencies
    // that may have gaps. Only the remaining statuses count as damage.
    if (response::is_absent(status)) return 0;
    response::report_damaged("RSTBOD", card, key, status);
    t.failed = true;
    return -1;
}

// The complex value of component k (0-based) of a record whose flag word says whether
// its values are pairs, the first value at word first.
std::pair<float, float> component(const HydroRecord& rec, std::int32_t flag_word, std::int32_t first, std::int32_t k) {
    // Pairs lie side by side, so component k starts two words further on for each step. With first
    // = 6 and k = 2 a complex record gives words 10 and 11, a real one gives word 8 and an
    // imaginary part of 0. A flag word of 0 or less means that the values are taken as real.
    if (flag_word > 0 && rec.integer(flag_word) != 0) return {rec.real(first + 2 * k), rec.real(first + 2 * k + 1)};
    return {rec.real(first + k), 0.0f};
}
bool complex_record(const HydroRecord& rec, std::int32_t flag_word) {
    // The same test as in component(), so that the complex flag of a new variable agrees with the
    // way the values of that record are read.
    return flag_word > 0 && rec.integer(flag_word) != 0;
}

// The variables of one condition and heading, in the order they were met. A reader
// asks for a variable once per object (section, point, panel) with the texts of the
// first record that has values, and then adds the values of each record to it.
class VariableSet {
public:
    // The variable NAME (made with its texts and complex flag when it is new).
    std::size_t variable(const std::string& name, std::string_view description, std::string_view type,
                         std::string_view unit, bool complex) {
        // A name already in the set returns its existing index, and the texts and complex flag of
        // the later call are ignored. The index stays valid for the life of the set because
        // variables are only appended.
        auto at = index_.find(name);
        if (at == index_.end()) {
            at = index_.emplace(name, list_.size()).first;
            list_.push_back(Variable{name, std::string(description), std::string(type), std::string(unit),
                                     complex ? 1 : 0, {}, {}, {}});
        }
        return at->second;
    }
    void add(std::size_t variable, float omega, float re, float im) {
        // The index must come from variable() of this same set; it is not checked. One value goes
        // onto each of the three lists, which keeps them equally long.
        Variable& v = list_[variable];
        v.omega.push_back(omega);
        v.real.push_back(re);
        v.imaginary.push_back(im);
    }
    // Not const, because store() moves the values out of the variables. The set is spent after
    // that.
    std::vector<Variable>& variables() { return list_; }

private:
    std::vector<Variable> list_;
    std::map<std::string, std::size_t> index_;
};

// True when the values are finite and each is at least the one before: an exchange
// sort of them leaves every value where it is.
bool ascending(const std::vector<float>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // This test is needed beside the comparison below: a NaN compares false with everything
        // and would otherwise pass as being in order. Equal neighbours are accepted, so 0.3, 0.5,
        // 0.5 is ascending, and so is an empty list.
        if (!std::isfinite(values[i])) return false;
        if (i > 0 && values[i] < values[i - 1]) return false;
    }
    return true;
}

// Creates the control records of new variables and keeps the values of each, sorted
// by frequency, for the heading and Froude number until the record kind is read.
void store(Transfer& t, VariableSet& set, float degrees, float froude) {
    for (Variable& v : set.variables()) {
        if (t.failed) return;
        const std::string key = response::name_key(v.name);
        if (!t.known.contains(key)) {
            // A control record left by an earlier run is kept with its type and texts; just its
            // entries are added or rewritten. The key is entered in known either way.
            if (QVRCEX("TRC.NAM", " ", key) == 0) {
                std::string type = response::name_key(v.type, 16);
                // Three lines of 72 columns in one string: the description from 0, the axis text
                // from 72 and the unit from 144. Each replace below takes out as many characters
                // as it puts in, cut at 72, so the string stays 216 long and the later lines do
                // not shift.
                std::string text(3 * 72, ' ');
                text.replace(0, std::min<std::size_t>(v.description.size(), 72), v.description.substr(0, 72));
                text.replace(72, kAxisText.size(), kAxisText);
                text.replace(144, std::min<std::size_t>(v.unit.size(), 72), v.unit.substr(0, 72));
                float depth = 0.0f;
                std::int32_t status = 0;
                RSTRCA("PUT", key, type, text, v.complex, depth, status);
                if (status != 0) {
                    t.failed = true;
                    return;
                }
            }
            t.known.insert(key);
        }
        // Taken now because v.omega is moved away before the count is used for the last time.
        const std::int32_t n = static_cast<std::int32_t>(v.omega.size());
        std::vector<float> re, im;
        if (ascending(v.omega)) {
            // The exchange sort would move nothing.
            re = std::move(v.real);
            im = std::move(v.imaginary);
        } else {
            std::vector<std::int32_t> c1(v.omega.size()), c2(v.omega.size()), order(v.omega.size());
            // The frequencies are sorted in place, and order tells for each new position the old
            // one, counted from 1. Frequencies 0.8, 0.4 give order 2, 1, so the first real part
            // afterwards is the old second one.
            QVSRT2(1, n, v.omega, c1, c2, order);
            re.resize(v.real.size());
            im.resize(v.imaginary.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                const std::size_t from = static_cast<std::size_t>(order[i] - 1);
                re[i] = v.real[from];
                im[i] = v.imaginary[from];
            }
        }
        // Widens the range that RSTBOD later passes to the second-order transfer and to the
        // frequency settings. It has to run before the add below, which moves the frequencies out
        // of v.
        for (const float w : v.omega) {
            t.lowest = std::min(t.lowest, w);
            t.highest = std::max(t.highest, w);
        }
        t.pending.add(key, degrees, froude, std::move(v.omega), std::move(re), std::move(im));
        response::transfer_figures().entries += n;
    }
}

// The number of one object of a kind written without blanks after the prefix.
std::string numbered(std::string_view prefix, std::int32_t number) { return std::string(prefix) + std::to_string(number); }

// The components of a record of six forces and moments.
constexpr std::array<std::string_view, 3> kAxes = {"x", "y", "z"};

// ---- The record kinds -------------------------------------------------------------------
// Each gathers the variables of one condition (its WBODCON record number) and heading.
using KindReader = std::function<void(Transfer&, std::int32_t condition, const Heading&, VariableSet&)>;

// The section numbers of the body's WSECTION records.
std::vector<std::int32_t> sections_of(Transfer& t) {
    std::vector<std::int32_t> out;
    const response::GroupSize size = response::group_size("WSECTION");
    HydroRecord rec;
    // The bound is the highest second key of the whole group, so it may exceed what this body has;
    // numbers without a record for the body are passed over. The list comes out ascending.
    for (std::int32_t s = 1; s <= size.highest[1] && !t.failed; ++s) {
        const std::int32_t key[2] = {t.body, s};
        if (fetch(t, rec, "WSECTION", key) == 1) out.push_back(s);
    }
    return out;
}

// Points of a data group keyed by the point (WFKPOINT) or by body and point (WRMPOINT),
// with their coordinates at the given first word.
struct Point {
    std::int32_t number = 0;
    std::array<float, 3> xyz{};
};
std::vector<Point> points_of(Transfer& t, std::string_view card, bool by_body, std::int32_t first_word) {
    std::vector<Point> out;
    const response::GroupSize size = response::group_size(card);
    // The point number is the second key when the group is keyed by body, else the first. Reading
    // the wrong one would bound the loop by the body numbers.
    const std::int32_t highest = by_body ? size.highest[1] : size.highest[0];
    HydroRecord rec;
    for (std::int32_t p = 1; p <= highest && !t.failed; ++p) {
        const std::int32_t key2[2] = {t.body, p}, key1[1] = {p};
        const std::int32_t got = by_body ? fetch(t, rec, card, key2) : fetch(t, rec, card, key1);
        if (got == 1)
            out.push_back(Point{p, {rec.real(first_word), rec.real(first_word + 1), rec.real(first_word + 2)}});
    }
    return out;
}

// The variables of one object (a section, a point, a panel), made from the first
// record of the object that has values.
template <std::size_t N>
struct ObjectVariables {
    // Positions in the VariableSet, meaningful once made is true. Before that they are 0, which is
    // itself a valid position of another variable.
    std::array<std::size_t, N> index{};
    bool made = false;
};

// Each section gets six variables, made at its first record for this heading. A missing record
// merely leaves its frequency out of the lists, and a section without records makes no variables
// at all.
void sectional_forces(Transfer& t, std::int32_t condition, const Heading& h, VariableSet& set,
                      const std::vector<std::int32_t>& sections) {
    HydroRecord rec;
    for (const std::int32_t s : sections) {
        ObjectVariables<6> v;
        for (std::size_t i = 0; i < h.references.size() && !t.failed; ++i) {
            const std::int32_t key[3] = {condition, s, h.references[i]};
            if (fetch(t, rec, "W1SFORCE", key) != 1) continue;
            if (!v.made) {
                for (std::int32_t k = 0; k < 6; ++k) {
                    const std::string what = k < 3 ? "Sectional force in section " : "Sectional moment in section ";
                    // The name is the section number followed directly by the component from 1 to
                    // 6: section 12 gives "SECL121" to "SECL126", the first three being forces and
                    // the last three moments.
                    v.index[static_cast<std::size_t>(k)] =
                        set.variable(numbered("SECL", s) + std::to_string(k + 1), what + std::to_string(s),
                                     "SECTIONAL-FORCE", k < 3 ? "Force" : "Moment", complex_record(rec, 5));
                }
                v.made = true;
            }
            for (std::int32_t k = 0; k < 6; ++k) {
                // The flag is word 5 and the values start at word 6: words 6 to 17 for a complex
                // record, 6 to 11 for a real one.
                const auto [re, im] = component(rec, 5, 6, k);
                set.add(v.index[static_cast<std::size_t>(k)], h.omegas[i], re, im);
            }
        }
    }
}

// Serves both the excitation forces and the body motions. The records are keyed by body and
// reference without a condition, so the same values are read again for each condition and stored
// under that condition's Froude number.
void six_components(Transfer& t, const Heading& h, VariableSet& set, std::string_view card,
                    const std::array<std::string_view, 6>& names, const std::array<std::string_view, 6>& texts,
                    std::string_view type, const std::array<std::string_view, 2>& units) {
    HydroRecord rec;
    ObjectVariables<6> v;
    for (std::size_t i = 0; i < h.references.size() && !t.failed; ++i) {
        const std::int32_t key[2] = {t.body, h.references[i]};
        if (fetch(t, rec, card, key) != 1) continue;
        if (!v.made) {
            for (std::size_t k = 0; k < 6; ++k)
                v.index[k] = set.variable(std::string(names[k]), texts[k], type, units[k < 3 ? 0 : 1],
                                          complex_record(rec, 4));
            v.made = true;
        }
        for (std::int32_t k = 0; k < 6; ++k) {
            const auto [re, im] = component(rec, 4, 5, k);
            set.add(v.index[static_cast<std::size_t>(k)], h.omegas[i], re, im);
        }
    }
}

void drift_forces(Transfer& t, std::int32_t condition, const Heading& h, VariableSet& set, bool horizontal) {
    static constexpr std::array<std::string_view, 3> kHorizontal = {
        "Second order horisontal mean drift force in x-direction",
        "Second order horisontal mean drift force in y-direction",
        "Second order horisontal mean drift moment about z-axis"};
    HydroRecord rec;
    const std::string_view card = horizontal ? "W2HDRIFT" : "W2MDRIFT";
    const std::size_t components = horizontal ? 3 : 6;
    // Sized for the six components of W2MDRIFT; the horizontal kind uses the first three places.
    ObjectVariables<6> v;
    for (std::size_t i = 0; i < h.references.size() && !t.failed; ++i) {
        const std::int32_t key[2] = {condition, h.references[i]};
        if (fetch(t, rec, card, key) != 1) continue;
        if (!v.made) {
            // The horizontal record holds its three values in words 4 to 6, but they are numbered
            // as the components of the full set, so the third becomes "HDRFT6", the moment about
            // z.
            static constexpr std::array<std::int32_t, 3> kComponents = {1, 2, 6};
            for (std::size_t k = 0; k < components; ++k) {
                if (horizontal) {
                    v.index[k] = set.variable(numbered("HDRFT", kComponents[k]), kHorizontal[k], "DRIFT-FORCE",
                                              k < 2 ? "Force" : "Moment", false);
                    continue;
                }
                const std::string axis(kAxes[k % 3]);
                const std::string text = k < 3 ? "Second order mean drift force in " + axis + "-direction"
                                               : "Second order mean drift moment about " + axis + "-axis";
                v.index[k] = set.variable(numbered("DRIFT", static_cast<std::int32_t>(k) + 1), text,
                                          "MEAN-DRIFT-FORCE", k < 3 ? "Force" : "Moment", false);
            }
            v.made = true;
        }
        for (std::size_t k = 0; k < components; ++k)
            set.add(v.index[k], h.omegas[i], rec.real(4 + static_cast<std::int32_t>(k)), 0.0f);
    }
}

void fluid_kinematics(Transfer& t, const Heading& h, VariableSet& set, const std::vector<Point>& points) {
    // The option and the height of the point together decide what is stored. With kinematics on, a
    // point gives pressure and three velocities, and an elevation too when it lies at z >= 0. With
    // it off, a point below z = 0 gives pressure alone and a point at or above it elevation alone.
    const bool kinematics = response::transfer_options().kinematics == 1;
    const double rho_g = double(t.density) * double(t.gravity);
    HydroRecord rec;
    for (const Point& p : points) {
        const std::string point = numbered("FKPT", p.number);
        const bool surface = p.xyz[2] >= 0.0f;
        // Pressure, the three velocities and the elevation, as the point has them.
        const bool pressure = kinematics || !surface;
        // Fixed places: 0 the pressure, 1 to 3 the velocities, 4 the elevation. A place whose
        // variable was not made stays 0, so the adds below must be guarded by the same conditions
        // as the making, or values would land in the first variable of the set.
        ObjectVariables<5> v;
        for (std::size_t i = 0; i < h.references.size() && !t.failed; ++i) {
            // The key has neither body nor condition, so the values are read again, unchanged, for
            // each condition.
            const std::int32_t key[2] = {h.references[i], p.number};
            if (fetch(t, rec, "WFLUIDKN", key) != 1) continue;
            // The point of the fluid kinematics, once for all bodies in the COMMON area.
            if (t.field_points.insert(p.number).second) {
                response::DirectoryBracket bracket;
                if (bracket.switch_to(1) != 0 ||
                    !response::store_point("SPP", point, "Fluid kinematics reference point", p.xyz)) {
                    t.failed = true;
                    return;
                }
            }
            if (!v.made) {
                const bool cpx = complex_record(rec, 4);
                if (pressure)
                    v.index[0] = set.variable(numbered("PRES", p.number), "Pressure calculated in point " + point,
                                              "GENERAL-RESPONSE", "Pressure", cpx);
                for (std::int32_t k = 1; kinematics && k <= 3; ++k)
                    v.index[static_cast<std::size_t>(k)] =
                        set.variable(numbered("PVE", p.number) + std::to_string(k), "Particle velocity in point " + point,
                                     "GENERAL-RESPONSE", "Velocity", cpx);
                if (surface)
                    v.index[4] = set.variable(numbered("ELEV", p.number), "Sea surface elevation in point " + point,
                                              "SEA-SURFACE-ELEV", "Elevation", cpx);
                v.made = true;
            }
            // Read even when no pressure is stored, because the elevation is formed from it.
            const auto [pre, pim] = component(rec, 4, 5, 0);
            if (pressure) set.add(v.index[0], h.omegas[i], pre, pim);
            for (std::int32_t k = 1; kinematics && k <= 3; ++k) {
                const auto [vre, vim] = component(rec, 4, 5, k);
                set.add(v.index[static_cast<std::size_t>(k)], h.omegas[i], vre, vim);
            }
            if (surface)
                set.add(v.index[4], h.omegas[i], static_cast<float>(double(pre) / rho_g),
                        static_cast<float>(double(pim) / rho_g));
        }
    }
}

void general_responses(Transfer& t, std::int32_t condition, const Heading& h, VariableSet& set, std::int32_t highest) {
    HydroRecord rec;
    for (std::int32_t n = 1; n <= highest && !t.failed; ++n) {
        ObjectVariables<1> v;
        for (std::size_t i = 0; i < h.references.size() && !t.failed; ++i) {
            const std::int32_t key[3] = {condition, n, h.references[i]};
            if (fetch(t, rec, "WGRESPON", key) != 1) continue;
            if (!v.made) {
                // RSGRVN writes into this blank line of 72 columns from words 6 to 9 of the
                // record; the trailing blanks are cut off before the text becomes the description.
                std::string text(72, ' ');
                RSGRVN(rec.integer(6), rec.integer(7), rec.integer(8), rec.integer(9), text);
                v.index[0] = set.variable(numbered("GRES", n), services::trim_trailing(text), "GENERAL-RESPONSE",
                                          "Response", complex_record(rec, 5));
                v.made = true;
            }
            // The value starts at word 10, after the four words that describe the response.
            const auto [re, im] = component(rec, 5, 10, 0);
            set.add(v.index[0], h.omegas[i], re, im);
        }
    }
}

void panel_pressures(Transfer& t, std::int32_t condition, const Heading& h, VariableSet& set, std::int32_t highest) {
    HydroRecord rec;
    for (std::int32_t p = 1; p <= highest && !t.failed; ++p) {
        // The panel's variable, and the one of its symmetry part.
        ObjectVariables<1> plain, mirrored;
        for (std::size_t i = 0; i < h.references.size() && !t.failed; ++i) {
            const std::int32_t key[3] = {condition, h.references[i], p};
            std::int32_t got = fetch(t, rec, "W1PANPRE", key);
            // The second table is tried only when the first has no such record. A damaged record
            // (-1) is not retried, since fetch has already reported it and failed the transfer.
            if (got == 0) got = fetch(t, rec, "WPANPRE", key);
            if (got != 1) continue;
            // Word 5 is tested record by record, so one panel number can feed two variables: panel
            // 40 gives "P40" and, for its symmetry part, "PS40". Each is made when its first
            // record turns up.
            const bool symmetric = rec.integer(5) > 0;
            ObjectVariables<1>& v = symmetric ? mirrored : plain;
            if (!v.made) {
                v.index[0] = set.variable(numbered(symmetric ? "PS" : "P", p),
                                          "Pressure on panel " + std::to_string(p) + (symmetric ? " on symmetry part" : ""),
                                          "PANEL-PRESSURE", "Pressure", complex_record(rec, 6));
                v.made = true;
            }
            const auto [re, im] = component(rec, 6, 7, 0);
            set.add(v.index[0], h.omegas[i], re, im);
        }
    }
}

void relative_motions(Transfer& t, std::int32_t condition, const Heading& h, VariableSet& set,
                      const std::vector<Point>& points) {
    HydroRecord rec;
    for (const Point& p : points) {
        ObjectVariables<1> v;
        for (std::size_t i = 0; i < h.references.size() && !t.failed; ++i) {
            // The reference comes before the point number here, as in the panel records, whereas
            // sections and general responses have it last.
            const std::int32_t key[3] = {condition, h.references[i], p.number};
            if (fetch(t, rec, "W1RELMOT", key) != 1) continue;
            if (!v.made) {
                // The description names the point as "RMPT" with its number, the name under which
                // RSTBOD stores the relative-motion point, so the two must be changed together.
                v.index[0] = set.variable(numbered("RM-Z", p.number),
                                          "Relative motion in Z calculated in point " + numbered("RMPT", p.number),
                                          "RELATIVE-MOTION", "Displacement", complex_record(rec, 5));
                v.made = true;
            }
            const auto [re, im] = component(rec, 5, 6, 0);
            set.add(v.index[0], h.omegas[i], re, im);
        }
    }
}

// The headings of the file, ascending, with their references; false when the file's
// references cannot be read (reported).
bool collect_headings(Transfer& t) {
    std::vector<std::int32_t> indexes(kMaxHeadings);
    std::vector<float> values(kMaxHeadings);
    std::int32_t count = 0, status = 0;
    RSRFLS("HEAD", kMaxHeadings, count, indexes, values, status);
    // A file without headings is no failure: the body record stays, and the loops over headings
    // simply do nothing.
    if (response::is_absent(status)) return true;
    if (status == 1) {
        MSGPUT("The result interface file holds more than 360 wave directions;");
        MSGPUT("its data cannot be transferred.");
        MSGUSE(2);
        return false;
    }
    if (status != 0) {
        // No single record can be named here, so the key is passed as an empty span.
        const std::int32_t none[1] = {0};
        response::report_damaged("RSTBOD", "WDRESREF", std::span<const std::int32_t>(none, 0), status);
        return false;
    }
    std::vector<std::int32_t> order(static_cast<std::size_t>(count));
    // The sort yields an order counted from 1, through which both the directions and their file
    // indexes are read. That keeps each direction with its own index.
    RSSRTA(values, count, order);
    std::vector<std::int32_t> refs(kMaxFrequencies);
    std::vector<float> omegas(kMaxFrequencies);
    for (std::int32_t k = 0; k < count; ++k) {
        const std::size_t at = static_cast<std::size_t>(order[static_cast<std::size_t>(k)] - 1);
        Heading h;
        // Radians to degrees by way of a quarter of pi: 1.5707964 * 45 / 0.7853982 = 90.
        h.degrees = values[at] * 45.0f / 0.7853982f;
        std::int32_t n = 0;
        RSRFSL("HEAD", indexes[at], kMaxFrequencies, n, refs, omegas, status);
        if (status == 1) {
            MSGPUT("Wave direction $$$$G$$$ of the result interface file holds more");
            MSIREA(h.degrees);
            MSGPUT("than 201 frequencies; its data cannot be transferred.");
            MSGUSE(2);
            return false;
        }
        if (status != 0) {
            const std::int32_t none[1] = {0};
            response::report_damaged("RSTBOD", "WDRESREF", std::span<const std::int32_t>(none, 0), status);
            return false;
        }
        // The two buffers are reused for the next heading, so the first n values are copied out;
        // what lies beyond n may be left from an earlier heading.
        h.references.assign(refs.begin(), refs.begin() + n);
        h.omegas.assign(omegas.begin(), omegas.begin() + n);
        t.headings.push_back(std::move(h));
    }
    return true;
}

// Stores the wave direction unless the model holds it already (its probability and
// statistics then stay as the user assigned them).
bool store_direction(float degrees) {
    std::string text(72, ' '), name(8, ' ');
    float probability = 0.0f;
    std::int32_t status = 0;
    // The read serves as a test of existence. It may have written into the arguments, so they are
    // set again before the new direction is put.
    RSFWDA("GET", degrees, text, probability, name, status);
    if (status == 0) return true;
    text.assign(72, ' ');
    name = "NONE    ";
    probability = 0.0f;
    RSFWDA("PUT", degrees, text, probability, name, status);
    return status == 0;
}

// Reads the body's text record of the group (key 1), at most max lines, keeps keep.
std::vector<std::string> text_lines(Transfer& t, std::string_view group, std::int32_t max, std::int32_t keep) {
    if (response::group_size(group).records <= 0) return {};
    std::string name(8, ' ');
    // GTXT73 writes into these lines, so each is given its full 72 columns beforehand.
    std::vector<std::string> lines(static_cast<std::size_t>(max), std::string(72, ' '));
    std::int32_t nname = 0, ntext = 0, status = 0;
    const std::int32_t key[1] = {1};
    GTXT73(group, key, 1, name, nname, max, lines, ntext, status);
    if (status != 0) {
        // An absent record and status 7331 both count as having no text. Any other status is
        // damage and fails the transfer; as the result is empty in both cases, the caller has to
        // look at t.failed.
        if (!response::is_absent(status) && status != 7331) {
            response::report_damaged("RSTBOD", group, key, status);
            t.failed = true;
        }
        return {};
    }
    // The count is held to what was read, what is wanted and what there is room for: 7 lines read
    // with keep 4 and max 15 leave 4. A negative count becomes 0.
    lines.resize(static_cast<std::size_t>(std::clamp(std::min(ntext, keep), 0, max)));
    for (std::string& l : lines) l.resize(72, ' ');
    return lines;
}

// The body record and the body settings; false on a failure.
bool body_record(Transfer& t, std::string_view name, std::string_view line, std::int32_t ncond,
                 std::span<const float> speeds, std::int32_t first_condition, float& length) {
    std::array<float, 31> par{};
    par[0] = static_cast<float>(t.body);
    // The characteristic length defaults to 1 when the body has no WBODY record; the other
    // parameters then stay 0.
    par[1] = 1.0f;
    HydroRecord rec;
    const std::int32_t key[1] = {first_condition};
    const std::int32_t got = fetch(t, rec, "WBODY", key);
    if (got < 0) return false;
    if (got == 1)
        for (std::int32_t k = 1; k < 31; ++k) par[static_cast<std::size_t>(k)] = rec.real(k + 2);
    // Handed back to RSTBOD, which forms the Froude numbers from it. This is one reason why the
    // body record has to come before the conditions are handled.
    length = par[1];
    std::int32_t status = 0;
    const float lengths[1] = {length};
    HXPURA("CHAR LENGTH", 1, lengths, t.directory, status);
    if (status != 0) return false;
    // A single condition at zero speed is stored as -1; otherwise the number of conditions is
    // stored. One condition at speed 5 thus gives 1, and three conditions give 3 whatever their
    // speeds.
    const std::int32_t forward[1] = {ncond == 1 && !speeds.empty() && speeds[0] == 0.0f ? -1 : ncond};
    HXPUIA("FORWARD SPEED", 1, forward, t.directory, status);
    if (status != 0) return false;
    const std::vector<std::string> dates = text_lines(t, "DATE", 4, 4);
    // Up to 15 lines are read but the first 4 kept, whereas the DATE record is limited to 4 from
    // the start.
    const std::vector<std::string> texts = text_lines(t, "TEXT", 15, 4);
    if (t.failed) return false;
    storage::FieldHandles bod{"BOD.NAM", "BOD.TXT", "BOD.DAT", "BOD.TEX", "BOD.PNM", "BOD.PAR"};
    if (!bod.ensure()) return false;
    const std::int32_t record = response::create_named(bod.table(), bod.field(0), name, 16);
    if (record == 0) return false;
    response::put_text(bod.table(), record, bod.field(1), line, 72);
    auto put_lines = [&](std::size_t field, const std::vector<std::string>& lines) {
        // Without lines the field is left unwritten rather than filled with blanks.
        if (lines.empty()) return;
        std::string joined;
        // Each line is brought to 72 columns before joining, because put_lines gets one string and
        // finds the lines by that width.
        for (const std::string& l : lines) joined += response::name_key(l, 72);
        response::put_lines(bod.table(), record, bod.field(field), joined, static_cast<std::int32_t>(lines.size()), 72);
    };
    put_lines(2, dates);
    put_lines(3, texts);
    std::string names;
    for (const std::string_view n : kParameterNames) names += response::name_key(n, 72);
    response::put_lines(bod.table(), record, bod.field(4), names, 31, 72);
    std::int32_t n31 = 31;
    // Written in the order of kParameterNames, so that value and name share their position.
    RQXRA1(JPUT, bod.table(), record, bod.field(5), par, 31, n31);
    return true;
}

}  // namespace

void RSTBOD(std::string_view NAME, std::string_view LINE, std::int32_t BODY, std::int32_t NCOND,
            std::span<const float> SPEEDS, std::span<const std::int32_t> CONDITIONS, float GRAVITY, float DENSITY,
            float LENGTH, std::int32_t& STATUS) {
    (void)LENGTH;  // the Froude numbers use the body's own characteristic length
    STATUS = 0;
    response::DirectoryBracket bracket;
    Transfer t;
    t.body = BODY;
    t.directory = bracket.saved();
    t.gravity = GRAVITY;
    t.density = DENSITY;
    // Bounded by the shorter of the two lists, so both can be indexed by condition below without
    // further checks. A negative count becomes 0 and ends with status -1.
    const std::int32_t ncond = std::clamp<std::int32_t>(
        NCOND, 0, static_cast<std::int32_t>(std::min(SPEEDS.size(), CONDITIONS.size())));
    if (ncond < 1) {
        STATUS = -1;
        return;
    }
    float length = 1.0f;
    // The order matters: body_record must set length before the Froude numbers are formed, and
    // when it fails the headings are not read. A later failure does not take back what has been
    // stored by then.
    if (!body_record(t, NAME, LINE, ncond, SPEEDS, CONDITIONS[0], length) || !collect_headings(t)) {
        STATUS = -1;
        return;
    }
    for (const Heading& h : t.headings) {
        if (!store_direction(h.degrees)) {
            STATUS = -1;
            return;
        }
    }
    // The Froude number of each condition.
    std::vector<float> froude(static_cast<std::size_t>(ncond));
    for (std::int32_t c = 0; c < ncond; ++c) {
        const float u = SPEEDS[static_cast<std::size_t>(c)];
        // Zero speed needs neither length nor gravity and gives Froude number 0. For other speeds
        // the negated test also turns away a NaN, which a plain "<= 0" would let through.
        if (u != 0.0f && !(length > 0.0f && GRAVITY > 0.0f)) {
            MSGPUT("The body $$$$$$$$$$$$$$$$ has a forward speed but no positive");
            MSITXT(NAME);
            MSGPUT("characteristic length: no Froude number can be formed.");
            MSGUSE(2);
            STATUS = -1;
            return;
        }
        froude[static_cast<std::size_t>(c)] =
            u == 0.0f ? 0.0f : static_cast<float>(double(u) / std::sqrt(double(GRAVITY) * double(length)));
    }

    const bool sections = response::group_size("WSECTION").records > 0;
    const std::vector<std::int32_t> section_list = sections ? sections_of(t) : std::vector<std::int32_t>{};
    const std::vector<Point> field_points = points_of(t, "WFKPOINT", false, 3);
    const std::vector<Point> motion_points = points_of(t, "WRMPOINT", true, 4);
    const response::GroupSize gres = response::group_size("WGRESPON");
    // The panels: a loop to the bound of the tables finds every record, without a walk
    // of the large tables of panel pressures to count them first.
    const std::int32_t panels =
        std::max(response::reference_bound("W1PANPRE", 3), response::reference_bound("WPANPRE", 3));
    // The lists above come back short when a record is damaged, so the flag is tested before they
    // are used.
    if (t.failed) {
        STATUS = -1;
        return;
    }
    {
        // The relative-motion points of the body, in its own data set.
        for (const Point& p : motion_points)
            if (!response::store_point("RMP", numbered("RMPT", p.number), "Relative motion point", p.xyz)) {
                STATUS = -1;
                return;
            }
    }

    static constexpr std::array<std::string_view, 6> kForces = {"FORCE1", "FORCE2", "FORCE3",
                                                                "FORCE4", "FORCE5", "FORCE6"};
    static constexpr std::array<std::string_view, 6> kForceTexts = {
        "First order excitation force in x-direction", "First order excitation force in y-direction",
        "First order excitation force in z-direction", "First order excitation moment about x-axis",
        "First order excitation moment about y-axis",  "First order excitation moment about z-axis"};
    static constexpr std::array<std::string_view, 6> kMotions = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
    static constexpr std::array<std::string_view, 6> kMotionTexts = {
        "Rigid body motion in x-direction", "Rigid body motion in y-direction", "Rigid body motion in z-direction",
        "Rigid body motion about x-axis",   "Rigid body motion about y-axis",   "Rigid body motion about z-axis"};

    // The order of this list is the order in which the kinds are read and stored. The readers
    // share one signature; those whose records have no condition in their key leave that argument
    // unnamed.
    const std::vector<KindReader> kinds = {
        [&](Transfer& tr, std::int32_t c, const Heading& h, VariableSet& s) {
            if (sections) sectional_forces(tr, c, h, s, section_list);
        },
        [&](Transfer& tr, std::int32_t, const Heading& h, VariableSet& s) {
            six_components(tr, h, s, "W1EXFORC", kForces, kForceTexts, "EXCITATION-FORCE", {"Force", "Moment"});
        },
        [&](Transfer& tr, std::int32_t, const Heading& h, VariableSet& s) {
            six_components(tr, h, s, "W1MOTION", kMotions, kMotionTexts, "RIGID-MOTION", {"Displacement", "Rotation"});
        },
        [&](Transfer& tr, std::int32_t c, const Heading& h, VariableSet& s) { drift_forces(tr, c, h, s, true); },
        [&](Transfer& tr, std::int32_t c, const Heading& h, VariableSet& s) { drift_forces(tr, c, h, s, false); },
        [&](Transfer& tr, std::int32_t, const Heading& h, VariableSet& s) { fluid_kinematics(tr, h, s, field_points); },
        [&](Transfer& tr, std::int32_t c, const Heading& h, VariableSet& s) {
            if (gres.records > 0) general_responses(tr, c, h, s, gres.highest[1]);
        },
        [&](Transfer& tr, std::int32_t c, const Heading& h, VariableSet& s) { panel_pressures(tr, c, h, s, panels); },
        [&](Transfer& tr, std::int32_t c, const Heading& h, VariableSet& s) { relative_motions(tr, c, h, s, motion_points); },
    };
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    response::TransferFigures& figures = response::transfer_figures();
    // The kind is the outermost loop so that a variable's entries for all conditions and headings
    // are together when flush() runs. Within a variable they follow the conditions first and the
    // headings second.
    for (const KindReader& kind : kinds) {
        for (std::int32_t c = 0; c < ncond; ++c) {
            for (const Heading& h : t.headings) {
                // A fresh set for each condition and heading, because all values in a set are
                // stored under one direction and one Froude number.
                VariableSet set;
                Clock::time_point start = Clock::now();
                kind(t, CONDITIONS[static_cast<std::size_t>(c)], h, set);
                figures.read_s += seconds(start);
                start = Clock::now();
                // A set left incomplete by a damaged record is not stored. The return below also
                // drops what is pending for this kind, while the kinds flushed earlier remain.
                if (!t.failed) store(t, set, h.degrees, froude[static_cast<std::size_t>(c)]);
                figures.store_s += seconds(start);
                if (t.failed) {
                    STATUS = -1;
                    return;
                }
            }
        }
        const Clock::time_point start = Clock::now();
        // Runs after the last condition and heading of the kind, and before the next kind starts
        // to gather.
        const bool stored = t.pending.flush();
        figures.store_s += seconds(start);
        if (!stored) {
            STATUS = -1;
            return;
        }
    }
    for (std::int32_t c = 0; c < ncond; ++c) {
        std::int32_t status = 0;
        // Comes after the first-order loop because it needs the final lowest and highest
        // frequency, and is called once per condition with that condition's Froude number. When no
        // first-order value was stored it gets the starting values 1e8 and 0.
        RS2TRN(froude[static_cast<std::size_t>(c)], BODY, 0.0f, t.lowest, t.highest, status);
        if (status != 0) {
            STATUS = -1;
            return;
        }
    }
    // False when no frequency was stored, since lowest is then still 1e8 and highest 0; the two
    // settings are left as they are.
    if (t.highest >= t.lowest) {
        std::int32_t status = 0;
        const float lower[1] = {t.lowest}, upper[1] = {t.highest};
        HXPURA("LOWER FREQ", 1, lower, t.directory, status);
        // Tried only after the lower limit went through, so that status still holds the first
        // failure when it is tested.
        if (status == 0) HXPURA("UPPER FREQ", 1, upper, t.directory, status);
        if (status != 0) {
            STATUS = -1;
            return;
        }
    }
}
