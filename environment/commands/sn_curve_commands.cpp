// environment/commands/sn_curve_commands.cpp
//
// QVCSNC: CREATE and CHANGE SN-CURVE. A user curve of one to three straight
// segments in the log-log plane, given as a slope, a stress and a number of cycles
// ("User"), as a slope and intercept ("LogA") or as a slope, mean log capacity and
// its standard deviation ("Stochastic"), is stored as one SNC record with every
// derived parameter the run reads. "Uncertainty" adds a standard deviation to an
// existing curve. Nothing is written before every check has passed.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "environment/commands/command_dispatch.hpp"
#include "environment/commands/command_support.hpp"
#include "environment/commands/environment_handlers.hpp"
#include "numerics/machine_constants.hpp"
#include "services/environment/system_services.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using namespace envcmd;
using storage::FieldHandles;
using storage::JGET;
using storage::JNOADR;
using storage::JPUT;

// The values index the handles in snc(), so both lists must keep the same order. kSlk has to stay
// last, because resolve() requires each field before it and treats that one as optional.
enum Snc : std::size_t { kNam, kTxt, kTyp, kPar, kOpt, kThi, kUts, kSlk };
FieldHandles& snc() {
    static FieldHandles h{"SNC.NAM", "SNC.TXT", "SNC.TYP", "SNC.PAR", "SNC.OPT", "SNC.THI", "SNC.UTS", "SNC.SLK"};
    return h;
}

// Carries the curve from fill() to store(): store() starts from these parameters and writes the
// thickness values back for a changed curve. It lives for the whole process, so fill() has to set
// each value again when another curve is shown.
struct SnState {
    std::string name = std::string(16, ' ');
    std::string text = std::string(72, ' ');
    std::string kind = "USER";
    std::string second = "Arbitrary tail", third = "Aligned with second";
    std::array<float, 10> par{};
    std::array<float, 3> thi{};
    float sd = 0.0f;
    float logk0 = 0.0f;
    std::int32_t last_db_status = 0;
};
SnState& state() {
    static SnState s;
    return s;
}

// Stochastic curves need the field SNC.SLK and the module's switch.
bool stochastic_available() {
    // The switch starts as off, so stochastic curves are offered only when QVSTOC sets it to 1 and
    // the table also has the field.
    std::int32_t on = 0;
    QVSTOC("GET", on);
    return on == 1 && snc().has(kSlk);
}

bool resolve() {
    auto& h = snc();
    h.ensure(true);
    // The table without SNC.SLK is an older model: everything else is there.
    for (std::size_t i = 0; i < kSlk; ++i)
        if (!h.has(i)) return false;
    return h.table() > 0;
}

// Callers ask this before touching items that some dialogs lack, so that a missing item is skipped
// and not taken as an error.
bool has_value(std::string_view key) { return XSTSTF("IDENT", key) != 0; }

// Puts a quantity: above tiny as a real, else the identifier's value cleared.
void put_quantity(std::string_view key, float value, std::int32_t& status) {
    if (status != 0) return;
    // R1MACH(1) is the smallest positive normal real, so a zero or negative quantity appears as an
    // empty item, not as 0.
    if (value > R1MACH(1)) XSPREA(key, value, status);
    else XSPTVL(key, status);
}

// Item names in the order of the parameter words: word w has its name in kBase[w - 1] and its
// value in par[w - 1]. Reordering one without the other would mix up the dialog values.
const char* const kBase[10] = {"M0", "S0", "logN0", "logA0", "M1", "S1", "logN1", "logA1", "M2", "logA2"};

// Builds an item name from the form's prefix and a word counted from 1: "A" and 4 give AlogA0.
// Word 2 of the stochastic form is log(K0) instead of a stress, hence its own name.
std::string ident(std::string_view prefix, std::size_t word) {
    if (prefix == "S" && word == 2) return "SlogK0";
    return std::string(prefix) + kBase[word - 1];
}

std::string initial_capitals(std::string_view kind) {
    std::string out = trimmed(kind);
    bool start = true;
    for (char& c : out) {
        // The cast to unsigned char is needed because toupper and tolower are undefined for
        // negative char values. A blank or hyphen makes the next letter a capital, and STOCHASTIC
        // becomes Stochastic.
        c = static_cast<char>(start ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
        start = c == ' ' || c == '-';
    }
    return out;
}

// The kinds of the curves a user makes (user, LogA, stochastic); the others are the
// library's.
constexpr std::string_view kUserKinds[] = {"USER", "LOGA", "STOCHASTIC"};

// The comparison is exact, so callers pass the kind trimmed and in capitals.
bool user_kind(std::string_view kind) {
    return std::find(std::begin(kUserKinds), std::end(kUserKinds), kind) != std::end(kUserKinds);
}

// True when the model holds no curve of the user's kinds.
bool no_user_curve() {
    for (const std::string_view kind : kUserKinds)
        if (!list_names("SNC.NAM", kind, 16, 1).empty()) return false;
    return true;
}

// Sets the two stochastic choices to -1 when such curves are available and to 0 when not. Items
// the dialog lacks are passed over, and a failure stops the remaining ones.
void put_validation(std::int32_t& status) {
    const bool on = stochastic_available();
    for (const std::string_view key : {"Stochastic", "Uncertainty"})
        if (has_value(key) && status == 0) XSPAPV(key, on ? -1 : 0, status);
}

// Loads the shared state, from the record for a change or from defaults for a create, then puts
// the same values into the items of all the forms, so that each form shows the same curve when the
// user switches between them. Any failure is answered as status 1.
void fill(std::string_view action, std::int32_t& status) {
    auto& s = state();
    auto& h = snc();
    const bool stochastic = stochastic_available();
    // The prefix covers both change actions, the first showing of the dialog and the choice of
    // another name.
    if (action.substr(0, 3) == "Cha") {
        std::int32_t st = 0;
        const std::string name = get_text("Name", 16, st);
        if (st == 1) {
            // A status of its own, since the choices are still to be set although this path ends
            // with status 1 in any case.
            std::int32_t vs = 0;
            put_validation(vs);
            // No name to change: the model holds no curve of the user's (the list of
            // the dialog is empty); the library's curves are not changed.
            if (action == "Cha+SNC+Upd" && no_user_curve()) {
                MSGPUT("The model holds no user S-N curve to change. CHANGE SN-CURVE changes");
                MSGPUT("the curves made by CREATE SN-CURVE; a library curve cannot be changed");
                MSGPUT("(CREATE SN-CURVE makes a user curve of its values under a name of its own).");
                MSGUSE(2);
            }
            return void(status = 1);
        }
        if (st != 0) return void(status = 1);
        const std::int32_t rec = find_by_name(h, kNam, name, 16);
        if (rec <= 0) {
            MSGPUT("SN curve " + trimmed(name) + " does not exist.");
            MSGUSE(2);
            return void(status = 1);
        }
        const std::string kind = trimmed(read_text(h, kTyp, rec, 72));
        if (!user_kind(kind)) {
            MSGPUT("SN curve " + trimmed(name) + " is a library curve, which cannot be changed.");
            MSGUSE(2);
            return void(status = 1);
        }
        s.name = read_text(h, kNam, rec, 16);
        s.text = read_text(h, kTxt, rec, 72);
        s.kind = kind;
        // Two texts of 20 characters lie in one string: the second segment's direction at 0 to 19,
        // the third's at 20 to 39.
        std::string opt(40, ' ');
        std::int32_t nval = 0, ncent = 20;
        RQXCA1(JGET, h.table(), rec, h.field(kOpt), storage::TextArray{opt, 20}, 2, nval, ncent);
        s.second = trimmed(opt.substr(0, 20));
        s.third = trimmed(opt.substr(20, 20));
        std::int32_t n = 0;
        RQXRA1(JGET, h.table(), rec, h.field(kPar), s.par, 10, n);
        RQXRA1(JGET, h.table(), rec, h.field(kThi), s.thi, 3, n);
        // Cleared first because the state may still hold the deviation of the curve shown before;
        // in a model without SNC.SLK it stays 0.
        s.sd = 0.0f;
        if (h.has(kSlk)) RQXR1(JGET, h.table(), rec, h.field(kSlk), s.sd);
    } else {
        s.text = padded("NONE", 72);
        s.kind = stochastic ? "STOCHASTIC" : "USER";
        s.second = "Arbitrary tail";
        s.third = "Aligned with second";
        // Defaults are m0 = 3, logN0 = 7 and m1 = 5; the zero words appear as empty items through
        // put_quantity().
        s.par = {3, 0, 7, 0, 5, 0, 0, 0, 0, 0};
        s.thi = {};
        s.sd = 0.0f;
    }
    // Reverses the step in store() that takes two standard deviations off log(K0). With logA0 =
    // 12.164 and a deviation of 0.2 the dialog shows 12.564, and storing that gives 12.164 again.
    s.logk0 = s.par[3] + 2.0f * s.sd;
    put_validation(status);
    if (status == 0) XSPTXT("Descr", s.text, status);
    if (status == 0 && has_value("ADescr")) XSPTXT("ADescr", s.text, status);
    if (status == 0 && stochastic) XSPTXT("SDescr", s.text, status);
    if (status == 0) XSPALT("Curvtype", initial_capitals(s.kind), status);
    for (const std::string_view prefix : {"", "A"}) {
        if (status == 0) XSPALT(std::string(prefix) + "Dir2segm", s.second, status);
        if (status == 0) XSPALT(std::string(prefix) + "Dir3segm", s.third, status);
    }
    if (stochastic) {
        if (status == 0) XSPALT("SDir2segm", s.second, status);
        if (status == 0) XSPALT("SDir3segm", s.third, status);
    }
    // These words are the user's input. Words 6, 8 and 10 (S1, logA1, logA2) are derived in
    // store() and have no place in the dialog.
    for (const std::size_t w : {1, 2, 3, 4, 5, 7, 9}) {
        const float v = s.par[w - 1];
        for (const std::string_view prefix : {"", "A"}) {
            const std::string key = ident(prefix, w);
            if (has_value(key)) put_quantity(key, v, status);
        }
        // Word 2 is replaced here because the record holds the stress S0 there, while the
        // stochastic form asks for log(K0).
        if (stochastic) put_quantity(ident("S", w), w == 2 ? s.logk0 : v, status);
    }
    // logN1 has a second item in each form, which store() reads when the third segment is a
    // horizontal tail; both show word 7.
    put_quantity("logN1h", s.par[6], status);
    put_quantity("AlogN1h", s.par[6], status);
    if (stochastic) {
        put_quantity("SlogN1h", s.par[6], status);
        if (status == 0) XSPREA("SSdlK0", s.sd, status);
        if (status == 0) XSPREA("USdlK0", s.sd, status);
    }
    if (status != 0) status = 1;
}

// Tells that the curve was created or modified; a modified curve's name is handed to
// the SN-curve variable of the dialogs.
void report_curve_stored(const std::string& n, std::string_view name, bool create) {
    MSGPUT("SN-curve");
    MSGADD(1, n);
    MSGADD(1, create ? "created" : "modified");
    MSGUSE(0);
    if (!create) {
        std::string nm = padded(name, 16);
        GETVRT("SNMCSN", nm);
    }
}

// Reads the form into a local copy of the parameters, applies the tail choices, checks, derives
// the remaining words and then writes the record. The shared state takes the new parameters at the
// end, so a refused curve leaves the loaded ones in place for the next try.
void store(bool create, std::int32_t& status) {
    auto& s = state();
    auto& h = snc();
    const std::string name = get_text("Name", 16, status);
    if (status != 0) return void(status = 1);
    const std::string kind = trimmed(upper(get_alternative("Curvtype", 72, status)));
    if (status != 0) return void(status = 1);
    const std::string n = trimmed(name);
    std::int32_t found = find_by_name(h, kNam, name, 16);
    if (create && found > 0) {
        const std::string type = trimmed(read_text(h, kTyp, found, 72));
        if (user_kind(type)) {
            MSGPUT("SN curve");
            MSGADD(1, n);
            MSGADD(1, "exists. Names must be unique.");
            MSGADD(1, "SN curve is NOT created.");
            MSGUSE(2);
            return void(status = 1);
        }
    }
    float sd = 0.0f;
    // Changes just the type and the standard deviation of a curve that must already exist; its
    // slopes, stresses and intercepts stay as stored. It returns before the other forms' items are
    // read.
    if (kind == "UNCERTAINTY") {
        XSGREA("USdlK0", sd, status);
        if (status != 0) return void(status = 1);
        if (found <= 0) return void(status = 1);
        write_text(h, kTyp, found, "STOCHASTIC", 72);
        if (h.has(kSlk)) RQXR1(JPUT, h.table(), found, h.field(kSlk), sd);
        report_curve_stored(n, name, create);
        return;
    }
    const bool stochastic = kind == "STOCHASTIC";
    // The LogA form of the dialogs has a description item of its own (ADescr), so
    // that the text typed there is not overwritten by another form's item.
    std::int32_t st = 0;
    const std::string description_item = stochastic ? "SDescr" : kind == "LOGA" && has_value("ADescr") ? "ADescr"
                                                                                                      : "Descr";
    std::string text = get_text(description_item, 72, st);
    // A description that can't be read is no error; the curve gets a blank one.
    if (st != 0) text = std::string(72, ' ');
    // The prefix selects the form whose items are read from here on: none for User, A for LogA, S
    // for Stochastic.
    const std::string prefix = kind == "LOGA" ? "A" : stochastic ? "S" : "";
    const std::string second = trimmed(get_alternative(prefix + "Dir2segm", 20, status));
    if (status != 0) return void(status = 1);
    const std::string third = trimmed(get_alternative(prefix + "Dir3segm", 20, status));
    if (status != 0) return void(status = 1);
    if (kind.rfind("LIBRARY", 0) == 0) {
        MSGPUT("Library curves may not be created by the user");
        MSGUSE(2);
        new_try();
        return void(status = 1);
    }
    // Starting from the loaded words means that an item this form lacks keeps the value from
    // fill().
    std::array<float, 10> par = s.par;
    for (const std::size_t w : {1, 2, 3, 4, 5, 7, 9}) {
        const std::string key = ident(prefix, w);
        if (!has_value(key)) continue;
        float v = 0.0f;
        std::int32_t gs = 0;
        XSGREA(key, v, gs);
        // An item that exists but yields no value counts as 0, which the steps below take as not
        // given.
        par[w - 1] = gs == 0 ? v : 0.0f;
    }
    // The horizontal tail has its own item for logN1, which replaces what the loop read into word
    // 7.
    if (third == "Horisontal tail") {
        float v = 0.0f;
        std::int32_t gs = 0;
        XSGREA(prefix + "logN1h", v, gs);
        par[6] = gs == 0 ? v : 0.0f;
    }
    if (stochastic) {
        std::int32_t gs = 0;
        XSGREA("SSdlK0", sd, gs);
        if (gs != 0) sd = 0.0f;
    }
    // These are references, so the tail rules and the S0 computed below change par itself, which
    // is what gets stored.
    float& m0 = par[0];
    float& s0 = par[1];
    float& logn0 = par[2];
    float& loga0 = par[3];
    float& m1 = par[4];
    float& logn1 = par[6];
    float& m2 = par[8];
    // The first three choices for the second segment leave no third one, so logN1 and m2 become 0.
    // The default tail with m0 = 3 gives m1 = 2 * 3 - 1 = 5. The choice for the third segment
    // counts only when the second is none of these, and m2 = m1 then uses the m1 just read.
    if (second == "Default tail") m1 = 2.0f * m0 - 1.0f, logn1 = 0.0f, m2 = 0.0f;
    else if (second == "Aligned with first") m1 = m0, logn1 = 0.0f, m2 = 0.0f;
    else if (second == "Horisontal tail") m1 = 0.0f, logn1 = 0.0f, m2 = 0.0f;
    else if (third == "Aligned with second") m2 = m1;
    else if (third == "Horisontal tail") m2 = 0.0f;
    // Checks.
    bool bad = false;
    // Notes the fault and goes on, so the user sees all the bad values in one message. The name
    // and the value fill the two $ fields in that order.
    auto line = [&](std::string_view base, float value, std::string_view tail) {
        MSGPUT("Non-consistent value of $$$$$$$$ = $$$$$$G$$$" + std::string(tail));
        MSITXT(base);
        MSIREA(value);
        bad = true;
    };
    const float logk0 = par[1];  // a stochastic curve carries log(K0) in word 2
    if (!stochastic) {
        if (kind == "LOGA") {
            // Written as a negated comparison so that a NaN is refused too. Otherwise the stress
            // follows from the intercept: logA0 = 13, logN0 = 7 and m0 = 3 give S0 = 10^((13 - 7)
            // / 3) = 100.
            if (!(loga0 > 0.0f)) line("logA0", loga0, "");
            else if (m0 > 0.0f) s0 = static_cast<float>(std::pow(10.0, (static_cast<double>(loga0) - logn0) / m0));
        }
        if (!(s0 > 0.0f)) line("S0", s0, "");
    } else if (!(logk0 > 0.0f)) {
        MSGPUT("Non-consistent value of  log(K0) = $$$$$$G$$$");
        MSIREA(logk0);
        bad = true;
    }
    if (!(logn0 > 0.0f)) line("logN0", logn0, "");
    // Zero means there is no second break and passes. A given one must lie beyond the first: with
    // logN0 = 7, a logN1 of 7 is refused and 8 is accepted.
    if (logn1 > 0.0f && logn1 <= logn0) line("logN1", logn1, " <= logN0");
    // Slopes may not decrease from segment to segment, but 0 passes because it stands for a
    // horizontal tail: after m0 = 3, an m1 of 2 is refused while 0 and 3 are accepted.
    if (m1 > 0.0f && m1 < m0) line("M1", m1, " <= m0");
    if (m2 > 0.0f && m2 < m1) line("M2", m2, " <= m1");
    if (bad) {
        MSGPUT("SN-curve");
        MSGADD(1, n);
        MSGADD(1, create ? "is NOT created" : "is NOT modified");
        MSGUSE(2);
        return void(status = 1);
    }
    // Derived words, in double.
    const double dm0 = m0, dlogn0 = logn0;
    double ds0 = s0, dloga0 = loga0;
    if (!stochastic) {
        // Intercept of the first segment from its point at S0: logN0 = 7, m0 = 3 and S0 = 100 give
        // 7 + 3 * 2 = 13.
        dloga0 = dlogn0 + dm0 * std::log10(ds0);
    } else {
        // The stored line lies two standard deviations below the mean log(K0), and S0 is where
        // that line reaches logN0.
        dloga0 = static_cast<double>(logk0) - 2.0 * sd;
        ds0 = std::pow(10.0, (dloga0 - dlogn0) / dm0);
    }
    const double dm1 = m1, dlogn1 = logn1, dm2 = m2;
    // Chosen so that the second segment meets the first at S0. With logA0 = 13, m0 = 3, m1 = 5 and
    // S0 = 100 it is 13 + 2 * 2 = 17, and 17 - 5 * 2 gives logN0 = 7 again.
    const double loga1 = dm1 > 0.0 && ds0 > 0.0 ? dloga0 + (dm1 - dm0) * std::log10(ds0) : 0.0;
    // Stress at the second break, found by following the second segment from logN0 to logN1. With
    // logN1 = 8 its logarithm is 2 - 1 / 5 = 1.8, so S1 is about 63.1. Without a logN1, or with a
    // horizontal second segment, it stays 0.
    const double s1 = dlogn1 > 0.0 && ds0 > 0.0 && dm1 > 0.0 ? std::pow(10.0, std::log10(ds0) - (dlogn1 - dlogn0) / dm1)
                                                              : 0.0;
    // The same joining at S1: with m2 = 7 it is 17 + 2 * 1.8 = 20.6, and 20.6 - 7 * 1.8 gives
    // logN1 = 8. A zero S1 means no third segment and skips the logarithm.
    const double loga2 = dm2 > 0.0 && s1 > 0.0 ? loga1 + (dm2 - dm1) * std::log10(s1) : 0.0;
    // For a stochastic curve this replaces log(K0) in word 2 by the stress, so the record has the
    // same layout for the three kinds.
    par[1] = static_cast<float>(ds0);
    par[3] = static_cast<float>(dloga0);
    par[5] = static_cast<float>(s1);
    par[7] = static_cast<float>(loga1);
    par[9] = static_cast<float>(loga2);
    found = find_by_name(h, kNam, name, 16);
    // A change needs the record to exist and a create needs the name to be free; rec then starts
    // as the existing record or is set by RQRECN.
    if ((!create && found <= 0) || (create && found > 0)) return void(status = 1);
    std::int32_t rec = found;
    if (create) {
        std::int32_t ierr = 0;
        RQRECN(h.table(), rec, ierr);
        s.last_db_status = ierr;
        if (ierr != 0 || rec <= 0) {
            MSGPUT("Cannot establish SN-curve");
            MSGADD(1, n);
            MSGADD(1, "status");
            MSGINT(1, ierr);
            MSGUSE(2);
            return void(status = 1);
        }
    }
    write_text(h, kNam, rec, name, 16);
    write_text(h, kTxt, rec, text, 72);
    write_text(h, kTyp, rec, kind, 72);
    std::string opt = padded(second, 20) + padded(third, 20);
    std::int32_t nval = 2, ncent = 20;
    RQXCA1(JPUT, h.table(), rec, h.field(kOpt), storage::TextArray{opt, 20}, 2, nval, ncent);
    std::int32_t n10 = 10, n3 = 3;
    RQXRA1(JPUT, h.table(), rec, h.field(kPar), par, 10, n10);
    // A new curve has no thickness correction; a changed one keeps what the load read.
    std::array<float, 3> thi = create ? std::array<float, 3>{} : s.thi;
    RQXRA1(JPUT, h.table(), rec, h.field(kThi), thi, 3, n3);
    if (h.has(kSlk)) RQXR1(JPUT, h.table(), rec, h.field(kSlk), sd);
    // A later store() without a new fill() then starts from the values just written.
    s.par = par;
    s.sd = sd;
    report_curve_stored(n, name, create);
    // QVCSNC sets this status to 1 in a model without SNC.SLK, and a create replaces it by
    // RQRECN's 0. The item is therefore left alone just when a curve is changed in such a model.
    // The local status keeps a failure here from turning a stored curve into an error.
    if (s.last_db_status == 0) {
        std::int32_t ps = 0;
        XSPINT("SDVunc", 1, ps);
    }
}

}  // namespace

// Entry for the dialog actions: those ending in Upd load the dialog through fill(), those ending
// in Acc store it. An Upd should come first, since store() takes from the state what the form
// doesn't supply. If a required field of the table is missing, nothing is read or written.
void QVCSNC(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (!resolve()) return void(STATUS = 1);
    state().last_db_status = snc().has(kSlk) ? 0 : 1;
    const std::string_view a = ACTION;
    if (a == "Cre+SNC+Upd" || a == "Cha+SNC+Upd" || a == "Cha+SNC+Nam+Upd") return fill(a, STATUS);
    if (a == "Cre+SNC+Acc" || a == "Cha+SNC+Acc") return store(a == "Cre+SNC+Acc", STATUS);
    // An unknown text changes nothing: refused, so that no command is journalled.
    illegal_callback("QVCSNC", a, STATUS);
}

namespace envcmd {
// Drops both the loaded curve and the field handles, so that no values or handles carry over; the
// next QVCSNC call sets up the handles again through resolve().
void reset_sn_curve_handler() {
    state() = SnState{};
    snc().reset();
}
}  // namespace envcmd
