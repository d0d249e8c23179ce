// fatigue/commands/factor_assignment.cpp
//
// TVMSCF and TVMSNC. Both walk the member selection that the element name names
// (blank or "Current" the current element set, "ALL" every element, an element or a
// set name) and write into the elements of the model directory.
#include "fatigue/commands/factor_assignment.hpp"

#include <array>
#include <string>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/lookup/name_lookup.hpp"
#include "fatigue/model/element_selection.hpp"
#include "fatigue/model/run_state.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {
namespace {

// These values outlive a single command, because opening a dialog, changing its name, filling its
// list and accepting it arrive as separate calls. TVMSCF and TVMSNC keep separate names here but
// share one object, and reset_factor_assignment replaces it as a whole, so a new member needs its
// start value here.
struct AssignmentState {
    std::string kfactor_name;                 // remembered element name of TVMSCF
    // A flag falls once every field of its dialog has taken its start value. A failed fill leaves
    // it up, so the next update tries again.
    std::array<bool, 2> first_opening{true, true};  // K-factor dialog, stress-type dialog
    std::string curve_name;                   // remembered element name of TVMSNC
    // Both curve_scan and curve_accept set it; a scan that finds nothing leaves the former value.
    // When it is set, the next opening of the S-N dialog offers "Current" instead of the
    // remembered name.
    bool one_element = false;                 // the last scan met exactly one element
    std::string shown_curve;                  // the curve shown last
    std::vector<std::string> labels;          // position labels of the last scan
};
AssignmentState& state() {
    static AssignmentState s;
    return s;
}

// The member walk of a name: calls visit for each member; false when the name gives
// nothing.
template <class Visit>
bool walk(std::string_view name, Visit&& visit) {
    std::int32_t first = -1;
    // The name goes in as eight characters, right adjusted, and first stays at -1 when it selects
    // nothing. That is the one case in which walk returns false; a true result does not prove that
    // visit ran, so the callers test their own count as well.
    QVMSBG(right_adjusted(name, 8), first);
    if (first == -1) {
        QVMSEN();
        return false;
    }
    for (;;) {
        std::int32_t record = -1;
        QVMSNX(record);
        // A record of zero or less marks the end of the selection, and visit may end the walk
        // earlier by returning false. Both ways lead to the QVMSEN below, which pairs with QVMSBG.
        if (record <= 0) break;
        if (!visit(record)) break;
    }
    QVMSEN();
    return true;
}

std::string read_member_name(std::int32_t& status) {
    std::string text(8, ' ');
    QVGTXR("MemNam", text, status);
    // Status 1 is cleared and the text is returned as it stands, blank if the read left it so,
    // which the callers then treat as the current selection.
    if (status == 1) status = 0;  // a missing value counts as success
    return text;
}

// A type that DDTYPI cannot resolve counts as no shell, so kfactor_accept gives such an element
// the axial product in all three places.
bool is_shell(std::int32_t type) {
    std::int32_t kind = 0, st = 0;
    DDTYPI(type, kind, st);
    return st == 0 && kind == 2;
}

void report_missing(std::string_view name) {
    if (trimmed(name).empty()) say("Element selected does not exist.", 1);
    else say("Element " + trimmed(name) + " does not exist.", 1);
}

// The order matters twice: entry k names the dialog field and also picks the setting at offset k
// within its group. With a group in front, the field name becomes for instance "AxiKgf" or
// "ShrKlf".
constexpr std::array<std::string_view, 5> kSuffixes{"Kgf", "Kwf", "Kef", "Kmf", "Klf"};
constexpr std::array<std::string_view, 3> kGroups{"Axi", "Bnd", "Shr"};

// The first-opening fill of a K-factor dialog from "SHELL SCF".
void fill_from_settings(bool stress_type, std::int32_t& status) {
    auto& st = state();
    std::size_t which = stress_type ? 1 : 0;
    if (!st.first_opening[which]) return;
    std::array<float, 24> values{};
    std::int32_t n = 0, more = 0;
    // The 24 values are used as four blocks of six whose first entry is skipped. The plain dialog
    // takes values 1 to 5; the stress-type dialog takes 7 to 11 for Axi, 13 to 17 for Bnd and 19
    // to 23 for Shr, as 7 + 6 * g + k gives.
    HXGERA("SHELL SCF", 24, 1, n, values, more);
    std::int32_t put = 0, worst = 0;
    if (!stress_type) {
        for (std::size_t k = 0; k < 5; ++k) {
            XSPREA(kSuffixes[k], values[1 + k], put);
            // Keeps the last failing status rather than the latest one, so a later field that
            // succeeds does not hide an earlier failure.
            if (put != 0) worst = put;
        }
    } else {
        for (std::size_t g = 0; g < 3; ++g)
            for (std::size_t k = 0; k < 5; ++k) {
                XSPREA(std::string(kGroups[g]) + std::string(kSuffixes[k]), values[7 + 6 * g + k], put);
                if (put != 0) worst = put;
            }
    }
    if (worst == 0) {
        st.first_opening[which] = false;
    } else {
        report_toolkit_error("TVMSCF", worst);
        status = 1;
    }
}

// The product of the five factors read under prefix; false when a field is missing.
bool product(std::string_view prefix, float& k, std::int32_t& status) {
    k = 1.0f;
    for (std::string_view s : kSuffixes) {
        float v = 0.0f;
        std::int32_t read = 0;
        XSGREA(std::string(prefix) + std::string(s), v, read);
        // The first unreadable field ends the product. Its code goes out through status, and k
        // then holds just the factors read so far, so the caller must not use it.
        if (read != 0) {
            status = read;
            return false;
        }
        // Factors 1.5, 1.2, 1, 1 and 1 give 1.8 as the single K-factor; the five separate values
        // are not stored on the element.
        k *= v;
    }
    return true;
}

void kfactor_accept(bool stress_type, std::int32_t& status) {
    float axial = 0.0f, bending = 0.0f, shear = 0.0f;
    std::int32_t read = 0;
    bool ok = true;
    if (!stress_type) {
        // The plain dialog has one set of fields, whose names carry no prefix, and its product
        // serves all three stress types.
        ok = product("", axial, read);
        bending = shear = axial;
    } else {
        // The chain stops at the first group that fails, so read still holds that group's code
        // when it is reported. All fields are read before the walk begins, so a bad field leaves
        // no element changed.
        ok = product("Axi", axial, read) && product("Bnd", bending, read) && product("Shr", shear, read);
    }
    if (!ok) {
        report_toolkit_error("TVMSCF", read);
        (void)XSNEWT(1);
        status = 1;
        return;
    }
    auto& st = state();
    std::int32_t name_read = 0;
    st.kfactor_name = read_member_name(name_read);
    const Field nam = field("MEM.NAM"), typ = field("MEM.TYP"), kfc = field("MEM.KFC");
    std::int32_t count = 0;
    std::string last;
    fatigue::MemberSelectionKeeper selection;
    const bool any = walk(st.kfactor_name, [&](std::int32_t record) {
        // Kept for the message of the one-element case; after a longer walk it holds the name of
        // the last element met.
        last = text_of(nam, record, 8);
        // MEM.KFC holds the three values in the order axial, bending, shear. With products 1.8,
        // 1.5 and 1.2 a shell stores {1.8, 1.5, 1.2} and any other element {1.8, 1.8, 1.8}, even
        // when the stress-type dialog supplied different values.
        std::array<float, 3> values = is_shell(integer_of(typ, record))
                                                ? std::array<float, 3>{axial, bending, shear}
                                                : std::array<float, 3>{axial, axial, axial};
        std::int32_t n = 3;
        if (kfc.exists()) RQXRA1(storage::JPUT, kfc.table, record, kfc.id, values, 3, n);
        ++count;
        return true;
    });
    if (!any || count == 0) {
        report_missing(st.kfactor_name);
        (void)XSNEWT(1);
        status = 1;
        return;
    }
    // Reached once at least one element was met; the refusals above return without accepting the
    // selection.
    selection.accept();
    if (count == 1) say("K-factors assigned to element " + trimmed(last), 0);
    else say("K-factors assigned to " + std::to_string(count) + " elements.", 0);
}

// The arrays of a position record, copied as they are stored.
struct PositionRecord {
    // The seven vectors are independent and may differ in length. curve_scan reads TXT, VAL and
    // SNC by a common index, one entry for each check position, so a change to one must keep its
    // order.
    std::vector<float> val, fsf;
    std::vector<std::string> txt, cod, snc;
    std::vector<std::int32_t> scf, fpd;
};
// The order is binding: write_position builds its field numbers from this list and uses the same
// index for the sizes and for the writes, so 3 is POS.SNC throughout.
constexpr std::array<std::string_view, 7> kPositionFields{"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC",
                                                          "POS.SCF", "POS.FPD", "POS.FSF"};

PositionRecord read_position(std::int32_t record) {
    PositionRecord p;
    p.val = reals_of(field("POS.VAL"), record);
    p.txt = texts_of(field("POS.TXT"), record, 16);
    p.cod = texts_of(field("POS.COD"), record, 4);
    p.snc = texts_of(field("POS.SNC"), record, 16);
    p.scf = integers_of(field("POS.SCF"), record);
    p.fpd = integers_of(field("POS.FPD"), record);
    p.fsf = reals_of(field("POS.FSF"), record);
    return p;
}

template <class T>
std::int32_t size_of(const std::vector<T>& v) {
    // An empty array still asks for room for one entry in the new record. The entry is not
    // written, because write_position skips empty vectors.
    return std::max<std::int32_t>(static_cast<std::int32_t>(v.size()), 1);
}

// A new position record holding the arrays; its address, or -1.
std::int32_t write_position(PositionRecord& p) {
    std::array<std::int32_t, 7> fields{};
    std::int32_t table = 0;
    for (std::size_t k = 0; k < 7; ++k) {
        const Field f = field(kPositionFields[k]);
        fields[k] = f.id;
        if (f.table > 0) table = f.table;
        // All seven fields must exist before the record is created, so a directory that lacks one
        // of them gives -1 without leaving a half-filled record behind.
        if (!f.exists()) return -1;
    }
    const std::array<std::int32_t, 7> sizes{size_of(p.val), size_of(p.txt), size_of(p.cod), size_of(p.snc),
                                            size_of(p.scf), size_of(p.fpd), size_of(p.fsf)};
    std::int32_t record = storage::JNOADR, ierr = 0;
    RQRECV(table, 7, sizes, fields, record, ierr);
    if (ierr != 0 || record <= 0) return -1;
    auto put_texts = [&](std::int32_t f, std::vector<std::string>& texts, std::int32_t width) {
        if (texts.empty()) return;
        std::string buffer;
        for (std::string& t : texts) {
            // Texts are stored back to back at a fixed width, so each is padded or cut to it; at
            // width 16 the third text starts at offset 32. This alters the caller's strings, which
            // is why the record is passed by non-const reference.
            t.resize(static_cast<std::size_t>(width), ' ');
            buffer += t;
        }
        std::int32_t n = static_cast<std::int32_t>(texts.size()), nval = n, ncent = width;
        RQXCA1(storage::JPUT, table, record, f, storage::TextArray{buffer, width}, n, nval, ncent);
    };
    std::int32_t n = 0;
    if (!p.val.empty()) RQXRA1(storage::JPUT, table, record, fields[0], p.val, n = size_of(p.val), n);
    put_texts(fields[1], p.txt, 16);
    put_texts(fields[2], p.cod, 4);
    put_texts(fields[3], p.snc, 16);
    if (!p.scf.empty()) RQXIA1(storage::JPUT, table, record, fields[4], p.scf, n = size_of(p.scf), n);
    if (!p.fpd.empty()) RQXIA1(storage::JPUT, table, record, fields[5], p.fpd, n = size_of(p.fpd), n);
    if (!p.fsf.empty()) RQXRA1(storage::JPUT, table, record, fields[6], p.fsf, n = size_of(p.fsf), n);
    return record;
}

// The scan of the remembered selection when the S-N dialog opens or its name changes.
bool curve_scan(std::int32_t& status) {
    auto& st = state();
    const Field fck = field("MEM.FCK"), msnc = field("MEM.SNC"), fcc = field("MEM.FCC");
    std::int32_t count = 0;
    st.labels.clear();
    // A blank name here means that no curve was found, a state that TVMSNC tests to fall back on
    // the default curve.
    st.shown_curve.assign(16, ' ');
    // The scan of a dialog update only shows what the name selects.
    const fatigue::MemberSelectionKeeper selection;
    const bool any = walk(st.curve_name, [&](std::int32_t record) {
        ++count;
        // Labels and curve come from the first element alone. The walk still goes on through the
        // others, because their number decides one_element.
        if (count > 1) return true;
        std::vector<std::string> names, curves;
        std::vector<float> values;
        // Where MEM.FCK exists, the element points to a position record and the texts, values and
        // curves come from there. The curves in MEM.SNC on the element itself are the second
        // choice and have no names or values beside them.
        if (fck.exists()) {
            const std::int32_t pos = integer_of(fck, record);
            if (pos > 0) {
                names = texts_of(field("POS.TXT"), pos, 16);
                values = reals_of(field("POS.VAL"), pos);
                curves = texts_of(field("POS.SNC"), pos, 16);
            }
        } else if (fcc.exists()) {
            curves = texts_of(msnc, record, 16);
        }
        for (std::size_t k = 0; k < curves.size(); ++k) {
            std::string label(24, ' ');
            // The curves set the number of labels; a position without a name or value gets a blank
            // text or 0.
            QVJNVL(k < names.size() ? std::string_view(names[k]) : std::string_view(""),
                   k < values.size() ? values[k] : 0.0f, label);
            st.labels.push_back(label);
            // The first curve that is not blank is shown, so {blank, "A", "B"} shows "A".
            if (trimmed(st.shown_curve).empty()) st.shown_curve = curves[k];
        }
        return true;
    });
    if (!any || count == 0) {
        report_missing(st.curve_name);
        // The user is told, but the update itself does not fail; the false result makes TVMSNC
        // stop before it touches the curve field.
        status = 0;
        return false;
    }
    st.one_element = count == 1;
    return true;
}

void curve_accept(std::string_view action, std::int32_t& status) {
    auto& st = state();
    // Without a group the curve is read from "Name". In the sorted dialog the group is appended,
    // and within ZRV two subgroups have fields of their own: "RP-K518-2010" leads to
    // "NameRP-K518-2010", any other choice to "NameZRV".
    std::string key = "Name";
    if (action == "Ass+Fat+Mem+SNG+Acc") {
        std::int32_t r = 0;
        std::string group(20, ' ');
        XSGALT("SNSoc", group, r);
        std::string g = trimmed(group);
        if (g == "ZRV") {
            std::string sub(20, ' ');
            XSGALT("SNGrpZRV", sub, r);
            const std::string s = trimmed(sub);
            if (s == "RP-K518-2010" || s == "CN-48.1-2010") g = s;
        }
        key += g;
    }
    std::string curve(16, ' ');
    std::int32_t read = 0;
    XSGTXT(key, curve, read);
    if (read != 0) {
        report_toolkit_error("TVMSNC", read);
        (void)XSNEWT(1);
        status = 1;
        return;
    }
    std::int32_t directory = 0, address = -1, found = 0;
    TVCADR("SNC", curve, directory, address, found);
    // The curve is checked before the walk, so an unknown name is refused while no element has
    // been touched.
    if (found != kNameFound) {
        say("SN curve " + trimmed(curve) + " does not exist.", 1);
        (void)XSNEWT(1);
        status = 1;
        return;
    }
    std::int32_t name_read = 0;
    st.curve_name = read_member_name(name_read);
    const Field nam = field("MEM.NAM"), fck = field("MEM.FCK"), fcc = field("MEM.FCC"), msnc = field("MEM.SNC");
    std::int32_t count = 0, positions = 0, last_copied = -1, copy = -1, copied_positions = 0;
    std::string last;
    bool failed = false;
    // What each element held before, so that a refused assignment changes nothing.
    struct Before {
        // An entry with empty curves stands for a changed MEM.FCK and position holds the old
        // record; an entry with curves stands for changed texts in MEM.SNC. put_back relies on
        // this to tell them apart.
        std::int32_t record, position;
        std::vector<std::string> curves;
    };
    std::vector<Before> before;
    fatigue::MemberSelectionKeeper selection;
    const bool any = walk(st.curve_name, [&](std::int32_t record) {
        last = text_of(nam, record, 8);
        std::int32_t n = 0;
        if (fck.exists()) {
            const std::int32_t pos = integer_of(fck, record);
            // The old address is noted before the copy is tried, so the element on which a copy
            // fails is in the list too.
            if (pos > 0) before.push_back({record, pos, {}});
            // Neighbouring elements that shared a position record share the copy as well: records
            // 7, 7, 9 lead to two copies. Just the last one is remembered, so 7, 9, 7 leads to
            // three.
            if (pos > 0 && pos == last_copied && copy > 0) {
                // The positions of the record copied (a copy keeps room for one entry
                // even where the record names no curve).
                n = copied_positions;
            } else if (pos > 0) {
                // The curves are changed in a copy and the old record stays as it was. Elements
                // outside the selection may point to the same record and must keep their curves,
                // and put_back needs it to return to.
                PositionRecord p = read_position(pos);
                for (std::string& s : p.snc) s = curve;
                n = static_cast<std::int32_t>(p.snc.size());
                const std::int32_t created = write_position(p);
                if (created <= 0) {
                    report_storage_error("TVMSNC");
                    failed = true;
                    // Ends the walk, but walk still returns true, so failed has to be tested
                    // before the count.
                    return false;
                }
                last_copied = pos;
                copy = created;
                copied_positions = n;
            }
            if (pos > 0) {
                std::int32_t c = copy;
                RQXI1(storage::JPUT, fck.table, record, fck.id, c);
            }
        } else if (fcc.exists()) {
            std::vector<std::string> curves = texts_of(msnc, record, 16);
            n = static_cast<std::int32_t>(curves.size());
            if (n > 0) {
                before.push_back({record, 0, curves});
                std::string buffer;
                // One copy of the name for each position. The write below counts in steps of 16
                // characters, so curve must have exactly that width.
                for (std::size_t k = 0; k < curves.size(); ++k) buffer += curve;
                std::int32_t nval = n, ncent = 16;
                RQXCA1(storage::JPUT, msnc.table, record, msnc.id, storage::TextArray{buffer, 16}, n, nval, ncent);
            }
        }
        positions += n;
        ++count;
        return true;
    });
    // Restoring a position record takes no more than the old address, since its contents were not
    // altered; curves held on the element are written back in full, padded to 16 characters.
    auto put_back = [&] {
        for (Before& b : before) {
            if (b.curves.empty()) {
                std::int32_t pos = b.position;
                RQXI1(storage::JPUT, fck.table, b.record, fck.id, pos);
                continue;
            }
            std::string buffer;
            for (std::string& c : b.curves) {
                c.resize(16, ' ');
                buffer += c;
            }
            std::int32_t n = static_cast<std::int32_t>(b.curves.size()), nval = n, ncent = 16;
            RQXCA1(storage::JPUT, msnc.table, b.record, msnc.id, storage::TextArray{buffer, 16}, n, nval, ncent);
        }
    };
    if (failed) {
        put_back();
        status = 1;
        return;
    }
    if (!any || count == 0) {
        report_missing(st.curve_name);
        (void)XSNEWT(1);
        status = 1;
        return;
    }
    st.one_element = count == 1;
    if (count == 1) {
        selection.accept();
        say("SN curve " + trimmed(curve) + " assigned to element. " + trimmed(last) + ".", 0);
    } else if (positions > 1) {
        selection.accept();
        say("SN curve " + trimmed(curve) + " assigned to " + std::to_string(count) + " elements.", 0);
    } else {
        say("The Element " + (trimmed(st.curve_name).empty() ? std::string("selected") : trimmed(last)) +
                " has no Fatigue check positions.",
            1);
        put_back();
        status = 1;
    }
}

bool one_of(std::string_view action, std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts)
        if (action == t) return true;
    return false;
}

}  // namespace

void reset_factor_assignment() { state() = AssignmentState{}; }

}  // namespace fatigue_commands

void TVMSCF(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    if (!command_entry(STATUS)) return;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) {
        STATUS = 1;
        return;
    }
    const std::string action = trimmed(ACTION);
    auto& st = state();
    // All stress-type actions carry "STy", so this one test separates the two dialogs and picks
    // the flag, the fields and the settings block further down.
    const bool stress_type = action.find("STy") != std::string::npos;
    if (action.find("+Sho") != std::string::npos) {
        hand_to_print(ACTION, STATUS);
    } else if (action == "Ass+Fat+Mem+Upd" || action == "Ass+Fat+Mem+STy+Upd") {
        if (fatigue::run_state().new_model) return;
        // Read before fill_from_settings, which may clear one of the flags. The result stays true
        // until both dialogs have been filled, and until then "Current" is offered.
        const bool first = st.first_opening[0] || st.first_opening[1];
        const std::string name = first || trimmed(st.kfactor_name).empty() ? "Current" : trimmed(st.kfactor_name);
        std::int32_t put = 0;
        XSPTXT("MemNam", name, put);
        if (put != 0) {
            report_storage_error("TVMSCF");
            STATUS = 1;
            return;
        }
        fill_from_settings(stress_type, STATUS);
    } else if (action == "Ass+Fat+Mem+Nam+Upd" || action == "Ass+Fat+Mem+STy+Nam+Upd") {
        std::int32_t read = 0;
        st.kfactor_name = read_member_name(read);
        if (!fatigue::run_state().new_model) fill_from_settings(stress_type, STATUS);
    } else if (action == "Ass+Fat+Mem+Sel+Upd" || action == "Ass+Fat+Mem+STy+Sel+Upd") {
        std::int32_t put = 0;
        XSPTXT("MemNam", "DEFAULT", put);
        if (put != 0) {
            report_storage_error("TVMSCF");
            STATUS = 1;
        }
    } else if (action == "Ass+Fat+Mem+Acc" || action == "Ass+Fat+Mem+STy+Acc") {
        kfactor_accept(stress_type, STATUS);
    } else {
        report_not_implemented("TVMSCF", ACTION);
    }
}

void TVMSNC(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    if (!command_entry(STATUS)) return;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) {
        STATUS = 1;
        return;
    }
    // A model directory without MEM.NAM has no elements to work on; the command ends quietly with
    // STATUS 0.
    if (!field("MEM.NAM").exists()) return;
    const std::string action = trimmed(ACTION);
    auto& st = state();
    if (one_of(action, {"Ass+Fat+Mem+Upd", "Ass+Fat+Mem+Nam+Upd", "Ass+Fat+Mem+SNc+Upd", "Ass+Fat+Mem+SNG+Upd",
                        "Ass+Fat+Mem+Sho+Upd", "Ass+Fat+Mem+SNc+Sho+Upd", "Ass+Fat+Mem+SNG+Sho+Upd"})) {
        const bool opening = action == "Ass+Fat+Mem+Upd";
        if (opening && fatigue::run_state().new_model) return;
        if (opening) {
            const std::string name =
                st.one_element || trimmed(st.curve_name).empty() ? "Current" : trimmed(st.curve_name);
            std::int32_t put = 0;
            XSPTXT("MemNam", name, put);
            if (put != 0) {
                report_storage_error("TVMSNC");
                STATUS = 1;
                return;
            }
        } else {
            std::int32_t read = 0;
            st.curve_name = read_member_name(read);
        }
        // The sorted dialog's own update stores the name and skips the scan, so labels and shown
        // curve stay as the previous scan left them.
        if (action != "Ass+Fat+Mem+SNG+Upd" && !curve_scan(STATUS)) return;
        if (opening) {
            // The default curve from the settings steps in when the first element names no curve.
            // This happens at opening only; later updates leave the curve field alone.
            if (trimmed(st.shown_curve).empty()) {
                std::string def(16, ' ');
                HXGETC("DEFAULT SN CURVE", def);
                st.shown_curve = def;
            }
            std::int32_t put = 0;
            XSPTXT("SNcurve", trimmed(st.shown_curve), put);
            if (put != 0) {
                report_toolkit_error("TVMSNC", put);
                STATUS = 1;
            }
        }
    } else if (action == "Ass+Fat+Mem+Sel+Upd") {
        std::int32_t put = 0;
        XSPTXT("MemNam", "DEFAULT", put);
        if (put != 0) {
            report_storage_error("TVMSNC");
            STATUS = 1;
        }
    } else if (one_of(action, {"Ass+Fat+Mem+Fil", "Ass+Fat+Mem+Nam+Fil", "Ass+Fat+Mem+SNc+Fil",
                               "Ass+Fat+Mem+SNG+Fil", "Ass+Fat+Mem+Sho+Fil", "Ass+Fat+Mem+SNc+Sho+Fil",
                               "Ass+Fat+Mem+SNG+Sho+Fil"})) {
        std::int32_t put = 0, nout = 0;
        // The labels come from the last curve_scan, so the update action has to run before the
        // fill action. An empty list takes a call of its own.
        if (st.labels.empty()) XSPTVL("SNarray", put);
        else XSAPST("SNarray", st.labels, static_cast<std::int32_t>(st.labels.size()), nout, put);
        if (put != 0) {
            report_toolkit_error("TVMSNC", put);
            STATUS = 1;
        }
    } else if (one_of(action, {"Ass+Fat+Mem+Acc", "Ass+Fat+Mem+SNc+Acc", "Ass+Fat+Mem+SNG+Acc"})) {
        curve_accept(action, STATUS);
    } else {
        report_not_implemented("TVMSNC", ACTION);
    }
}
