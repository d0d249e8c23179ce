// response/stores/transfer_functions.cpp
//
// The first- and second-order transfer-function stores on TRC/TRD and 2TC/2TD.
#include "response/stores/transfer_functions.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/store_support.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using response::EntryFields;
using response::EntryLists;
using services::trim_trailing;

// Capacities with which the Froude lists are read by the fetches and the stores.
constexpr std::int32_t kFroudeFetch = 10000;
// Also the capacity of the second-order reads, in RS2TDF as well as in second_order_froudes.
constexpr std::int32_t kFroudeStore = 99999;
// Frequencies searched by the one-frequency fetch.
constexpr std::int32_t kFrequencySearch = 10000;

// The values are positions in the name list of the trc handles below, so both must be changed
// together and in the same order.
enum Control : std::size_t { kNam, kTxt, kTyp, kCpx, kDep, kDir, kFws, kTfd };
// The second direction moves the last two fields by one: k2Fws is 7 where kFws is 6. The first
// five positions agree with Control, and control_record relies on this when it uses kNam for both
// orders.
enum Control2 : std::size_t { k2Nam, k2Txt, k2Typ, k2Cpx, k2Dep, k2Di1, k2Di2, k2Fws, k2Tfd };
// Besides indexing the trd handles, this is the order in which RSTRDF must hand its arrays to
// read_data.
enum Data : std::size_t { kFrq, kRea, kIma };
// The same holds for the td2 handles and the arrays of RS2TDF.
enum Data2 : std::size_t { k2Fr1, k2Fr2, k2Rea, k2Ima };

// The field handles of the store, resolved per directory.
struct TransferStoreHandles {
    // One record per variable. DIR, FWS and TFD are parallel lists: position i of each belongs to
    // entry i, and TFD gives the record of the data table that holds its values.
    storage::FieldHandles trc{"TRC.NAM", "TRC.TXT", "TRC.TYP", "TRC.CPX",
                              "TRC.DEP", "TRC.DIR", "TRC.FWS", "TRC.TFD"};
    // One record per entry, with three lists of equal length when written by the stores here.
    storage::FieldHandles trd{"TRD.FRQ", "TRD.REA", "TRD.IMA"};
    // As TRC, but an entry is found by two directions and a Froude number.
    storage::FieldHandles tc2{"2TC.NAM", "2TC.TXT", "2TC.TYP", "2TC.CPX", "2TC.DEP",
                              "2TC.DI1", "2TC.DI2", "2TC.FWS", "2TC.TFD"};
    storage::FieldHandles td2{"2TD.FR1", "2TD.FR2", "2TD.REA", "2TD.IMA"};
};
// Built on the first call and shared by all routines of the store; the ready functions below must
// succeed before a table or field number is taken from it.
TransferStoreHandles& handles() {
    static TransferStoreHandles h;
    return h;
}

// Both tables are needed, as a control record is of no use without the table its addresses point
// into. Callers treat a failure like a missing variable, so they report it with the same message.
bool first_order_ready() { return handles().trc.ensure() && handles().trd.ensure(); }
bool second_order_ready() { return handles().tc2.ensure() && handles().td2.ensure(); }

// Bundles the field numbers for the list helpers shared by both orders. It is called after
// first_order_ready has succeeded, since it reads the resolved handles.
EntryFields first_order_fields() {
    auto& c = handles().trc;
    return EntryFields{c.table(), {c.field(kDir)}, c.field(kFws), c.field(kTfd)};
}
// Gives two direction fields, so the callers must pass match_entry and append_entry two directions
// in this order.
EntryFields second_order_fields() {
    auto& c = handles().tc2;
    return EntryFields{c.table(), {c.field(k2Di1), c.field(k2Di2)}, c.field(k2Fws), c.field(k2Tfd)};
}

// "Transfer function named NAME does not exist" and the second line.
void report_missing(std::string_view name, std::string_view second) {
    // The dollar signs are a slot which the following MSITXT fills, so the text has to be put
    // before its value.
    MSGPUT("Transfer function named $$$$$$$$ does not exist");
    MSITXT(response::name_key(name));
    // RSTRIX passes an empty second line and gets the first line alone.
    if (!second.empty()) MSGPUT(second);
    MSGUSE(2);
}

void report_no_entry(std::string_view name, float direction, float froude) {
    // Each value follows the text whose slot it fills: name and direction for the first line, then
    // the Froude number for the second.
    MSGPUT("Transfer function $$$$$$$$, for wave direction $$$$G$$$");
    MSITXT(response::name_key(name));
    MSIREA(direction);
    MSGPUT("and Froude number $$$$G$$$ does not exist.");
    MSIREA(froude);
    MSGPUT("No transfer function data returned");
    MSGUSE(2);
}

// "Second order transfer function named NAME does not exist." and the rest.
void report_missing_second(std::string_view name, std::string_view rest, bool same_line) {
    MSGPUT("Second order transfer function named");
    // The name is added trimmed instead of through a fixed slot, so a short name leaves no gap in
    // the sentence.
    MSGADD(1, trim_trailing(response::name_key(name)));
    MSGADD(1, "does not exist.");
    // The store continues the sentence on the same line, which may then be wrapped, while the
    // fetches start a new line.
    if (same_line) {
        MSGADD(1, rest);
    } else {
        MSGPUT(rest);
    }
    MSGUSE(2);
}

// The control record of either order, both ways.
void control_record(bool second, std::string_view operation, std::string_view name, std::span<char> type,
                    std::span<char> text, std::int32_t& cpx, float& depth, std::int32_t& status) {
    status = 0;
    const bool ready = second ? second_order_ready() : first_order_ready();
    storage::FieldHandles& h = second ? handles().tc2 : handles().trc;
    // Anything other than PUT, after trailing blanks are dropped, is treated as a read.
    const bool put = trim_trailing(operation) == "PUT";
    std::int32_t record = ready ? response::find_by_name(h.table(), h.field(kNam), name) : 0;
    // A PUT under a new name creates the record. When the tables are not ready the record stays 0,
    // so even a PUT ends in the message below.
    if (record == 0 && put && ready) record = response::create_named(h.table(), h.field(kNam), name);
    if (record == 0) {
        if (second) {
            report_missing_second(name, "No transfer function control data returned", false);
        } else {
            report_missing(name, "No transfer function control data returned");
        }
        // The caller's type, text, flag and depth are left as they were on this path.
        status = -1;
        return;
    }
    const std::int32_t t = h.table();
    // Picks the positions for the order in hand, so that the reads and writes below serve both
    // tables.
    const std::size_t typ = second ? std::size_t{k2Typ} : std::size_t{kTyp},
                      txt = second ? std::size_t{k2Txt} : std::size_t{kTxt},
                      cp = second ? std::size_t{k2Cpx} : std::size_t{kCpx},
                      dep = second ? std::size_t{k2Dep} : std::size_t{kDep};
    if (put) {
        // The type is kept as 16 characters and the text as three lines of 72; the reads below
        // must use the same sizes.
        response::put_text(t, record, h.field(typ), services::view_of(type), 16);
        response::put_lines(t, record, h.field(txt), services::view_of(text), 3, 72);
        RQXI1(JPUT, t, record, h.field(cp), cpx);
        RQXR1(JPUT, t, record, h.field(dep), depth);
        return;
    }
    // Taking more characters than a span holds is undefined, so a caller's shorter type field
    // limits the read.
    response::get_text(t, record, h.field(typ), type.first(std::min<std::size_t>(type.size(), 16)));
    response::get_lines(t, record, h.field(txt), text, 3, 72);
    RQXI1(JGET, t, record, h.field(cp), cpx);
    RQXR1(JGET, t, record, h.field(dep), depth);
}

// Orders the quadruples as the second-order store keeps them.
void order_second_order(std::int32_t n, std::span<float> fr1, std::span<float> fr2, std::span<float> rea,
                        std::span<float> ima, float tolerance) {
    auto at = [](std::span<float> v, std::int32_t i) -> float& { return v[static_cast<std::size_t>(i)]; };
    // The four arrays describe one value per position, so an exchange has to move all of them
    // together.
    auto swap_all = [&](std::int32_t a, std::int32_t b) {
        std::swap(at(fr1, a), at(fr1, b));
        std::swap(at(fr2, a), at(fr2, b));
        std::swap(at(rea, a), at(rea, b));
        std::swap(at(ima, a), at(ima, b));
    };
    // Sorts by fr2, ascending. Before step i the first i places are in order; the exchanges put
    // the new value in its place and carry the larger ones up. Second frequencies 0.3, 0.1, 0.1
    // become 0.1, 0.3, 0.1 and then 0.1, 0.1, 0.3. The cost grows with the square of n.
    for (std::int32_t i = 1; i < n; ++i)
        for (std::int32_t k = 0; k < i; ++k)
            if (at(fr2, i) < at(fr2, k)) swap_all(i, k);
    // Cuts the sorted list into runs whose fr2 lies within the tolerance of the run's first value,
    // not of the neighbour, so that a slow drift cannot join distant values. Each run is then
    // sorted by fr1: with 0.4 and 0.2 both at 0.1, the two change places.
    for (std::int32_t start = 0; start < n;) {
        std::int32_t end = start + 1;
        while (end < n && at(fr2, end) - at(fr2, start) <= tolerance) ++end;
        for (std::int32_t j = start + 1; j < end; ++j)
            for (std::int32_t m = start; m < j; ++m)
                if (at(fr1, m) > at(fr1, j)) {
                    // fr2 keeps its places here: the values of a run count as equal, and leaving
                    // them keeps the array ascending.
                    std::swap(at(fr1, m), at(fr1, j));
                    std::swap(at(rea, m), at(rea, j));
                    std::swap(at(ima, m), at(ima, j));
                }
        start = end;
    }
}

// Reads at most capacity values of each data field into the arrays; N the count of
// the first field.
void read_data(const storage::FieldHandles& d, std::int32_t record, std::span<const std::span<float>> arrays,
               std::int32_t capacity, std::int32_t& n) {
    n = 0;
    for (std::size_t f = 0; f < arrays.size(); ++f) {
        // The smaller of the store's limit and the caller's array bounds the read, so the copy
        // below cannot run past the array. Places beyond the values read are left unchanged.
        const std::int32_t room = std::min<std::int32_t>(capacity, static_cast<std::int32_t>(arrays[f].size()));
        const std::vector<float> v = response::read_reals(d.table(), record, d.field(f), room);
        std::copy(v.begin(), v.end(), arrays[f].begin());
        // The first field, a frequency, sets the count for all arrays.
        if (f == 0) n = static_cast<std::int32_t>(v.size());
    }
}

}  // namespace

// The first-order face of control_record; with PUT the arguments are input, otherwise they are
// filled from the record.
void RSTRCA(std::string_view OPERATION, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT,
            std::int32_t& CPX, float& DEPTH, std::int32_t& STATUS) {
    control_record(false, OPERATION, NAME, TYPE, TEXT, CPX, DEPTH, STATUS);
}

void RS2TCA(std::string_view OPERATION, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT,
            std::int32_t& CPX, float& DEPTH, std::int32_t& STATUS) {
    control_record(true, OPERATION, NAME, TYPE, TEXT, CPX, DEPTH, STATUS);
}

// Finds the variable, then the entry, and replaces its values or appends a new entry. N is set to
// 0 when nothing is stored and is otherwise left as given, even if fewer values fit.
void RSTRDS(std::string_view NAME, float DIRECTION, float FROUDE, std::int32_t& N, std::span<const float> FRQ,
            std::span<const float> REA, std::span<const float> IMA, std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles();
    // The readiness test comes first because the table and field numbers passed to the search are
    // valid after it.
    const std::int32_t record = first_order_ready() ? response::find_by_name(h.trc.table(), h.trc.field(kNam), NAME) : 0;
    if (record == 0) {
        report_missing(NAME, "No transfer function data stored");
        N = 0;
        STATUS = -1;
        return;
    }
    const EntryFields f = first_order_fields();
    const EntryLists lists = response::read_entry_lists(f, record, kFroudeStore, false);
    const float dirs[1] = {DIRECTION};
    const std::int32_t i = response::match_entry(lists, dirs, FROUDE, response::match_tolerances());
    // 0 stands for no data record. It arises when no entry matches and also when a matched entry
    // has no address, and both lead to an append.
    std::int32_t data = i >= 0 ? lists.addresses[static_cast<std::size_t>(i)] : 0;
    if (data == 0) data = response::append_entry(f, record, lists, h.trd.table(), dirs, FROUDE);
    // Still 0 after the append means that the variable holds its full number of entries.
    if (data == 0) {
        response::report_entries_full("Transfer function", NAME);
        N = 0;
        STATUS = -1;
        return;
    }
    // Limits N to what all three arrays can supply, and a negative N to 0: N = 5 with arrays of 3
    // stores 3 values. The comparison is made in 64 bits so that a large size is not cut.
    const std::size_t n = static_cast<std::size_t>(
        std::clamp<std::int64_t>(N, 0, static_cast<std::int64_t>(std::min({FRQ.size(), REA.size(), IMA.size()}))));
    // The three lists get the same n, so position k in each of them belongs to one frequency.
    response::write_reals(h.trd.table(), data, h.trd.field(kFrq), FRQ.first(n));
    response::write_reals(h.trd.table(), data, h.trd.field(kRea), REA.first(n));
    response::write_reals(h.trd.table(), data, h.trd.field(kIma), IMA.first(n));
}

namespace response {

// Works in two passes. The first decides for each entry which data record it goes to, creating
// records as needed; the second writes the index lists and then the values, each data record once.
// A refusal ends the first pass but not the second, so the entries before it are stored.
void store_transfer_entries(std::string_view name, std::span<const TransferEntry> entries, std::int32_t& status) {
    status = 0;
    auto& h = handles();
    const std::int32_t record = first_order_ready() ? find_by_name(h.trc.table(), h.trc.field(kNam), name) : 0;
    if (record == 0) {
        report_missing(name, "No transfer function data stored");
        status = -1;
        return;
    }
    const EntryFields f = first_order_fields();
    // The lists as RSTRDS would find them before each entry: the stored ones, then
    // the entries appended by this call, their directions as a read gives them back.
    EntryLists lists = read_entry_lists(f, record, kFroudeStore, false);
    // Taken before the lists are cut to count below, since this number is the one the entry limit
    // is checked against.
    const std::int32_t stored_entries = static_cast<std::int32_t>(lists.addresses.size());
    // The three lists are brought to one length so that the values pushed in the loop land at the
    // same position in each of them.
    lists.froude.resize(static_cast<std::size_t>(lists.count));
    lists.addresses.resize(static_cast<std::size_t>(lists.count));
    lists.directions[0].resize(static_cast<std::size_t>(lists.count));
    const MatchTolerances tol = match_tolerances();
    // Index values of the new entries, collected here so that each field of the control record is
    // extended once and not once per entry.
    std::vector<float> new_directions, new_froudes;
    std::vector<std::int32_t> new_addresses;
    // The values each data record ends with: the last entry that wrote it, and
    // whether the record is new (its fields hold nothing yet).
    struct Write {
        std::int32_t data;
        // Points into the caller's entries, which outlive the call; nothing is copied.
        const TransferEntry* entry;
        bool fresh;
    };
    std::vector<Write> writes;
    bool full = false;
    for (const TransferEntry& e : entries) {
        const float dirs[1] = {e.direction};
        // The lists grow within the loop, so an entry can match one that came earlier in the same
        // call as well as a stored one.
        const std::int32_t i = match_entry(lists, dirs, e.froude, tol);
        std::int32_t data = i >= 0 ? lists.addresses[static_cast<std::size_t>(i)] : 0;
        bool fresh = false;
        if (data == 0) {
            fresh = true;
            // The count passed includes the new entries of this call. With none stored and 362
            // given, the first 360 get a record and the next one gets 0.
            data = new_entry_record(stored_entries + static_cast<std::int32_t>(new_addresses.size()), h.trd.table());
            if (data == 0) {
                // Leaves the loop instead of returning, because the entries accepted so far are
                // still to be written.
                full = true;
                break;
            }
            // The control record keeps directions in radians, while callers and matching use
            // degrees.
            const float radians = e.direction * kDegreesToRadians;
            new_directions.push_back(radians);
            new_froudes.push_back(e.froude);
            new_addresses.push_back(data);
            // Converting to radians and back gives the rounding that a read would give. Using
            // e.direction itself could decide a match near the tolerance differently from storing
            // the entries one by one.
            lists.directions[0].push_back(radians * kRadiansToDegrees);
            lists.froude.push_back(e.froude);
            lists.addresses.push_back(data);
            ++lists.count;
        }
        // A second entry for the same data record replaces the pointer, so the last values win and
        // the earlier ones are not written at all. The fresh flag stays, as the record is still
        // empty until the second pass.
        auto w = std::find_if(writes.begin(), writes.end(), [&](const Write& x) { return x.data == data; });
        if (w == writes.end()) writes.push_back({data, &e, fresh});
        else w->entry = &e;
    }
    // The three appends run in the same order of entries, which keeps the index lists parallel.
    append_reals(f.table, record, f.directions[0], new_directions);
    append_reals(f.table, record, f.froude, new_froudes);
    append_integers(f.table, record, f.addresses, new_addresses);
    for (const Write& w : writes) {
        const TransferEntry& e = *w.entry;
        // The shortest of the three arrays decides, so the lists of a data record stay equally
        // long.
        const std::size_t n = std::min({e.frq.size(), e.rea.size(), e.ima.size()});
        // A new record has nothing to replace, so its values are appended; an existing one goes
        // through write_reals, which replaces what it held.
        const auto put = w.fresh ? append_reals : write_reals;
        put(h.trd.table(), w.data, h.trd.field(kFrq), e.frq.first(n));
        put(h.trd.table(), w.data, h.trd.field(kRea), e.rea.first(n));
        put(h.trd.table(), w.data, h.trd.field(kIma), e.ima.first(n));
    }
    // Reported after the writes: status -1 here means that the list was stored in part, up to the
    // first refused entry.
    if (full) {
        report_entries_full("Transfer function", name);
        status = -1;
    }
}

}  // namespace response

namespace {

// The data record of the first-order variable's entry of the wave direction and the
// Froude number; 0 after the message when the variable or the entry is missing.
std::int32_t first_order_entry(std::string_view name, float direction, float froude) {
    auto& h = handles();
    const std::int32_t record = first_order_ready() ? response::find_by_name(h.trc.table(), h.trc.field(kNam), name) : 0;
    if (record == 0) {
        report_missing(name, "No transfer function data returned");
        return 0;
    }
    // The lists are read afresh on each call, so an entry stored just before is found.
    const EntryLists lists = response::read_entry_lists(first_order_fields(), record, kFroudeFetch, true);
    const float dirs[1] = {direction};
    const std::int32_t i = response::match_entry(lists, dirs, froude, response::match_tolerances());
    // A variable without this entry gets a different message from a missing variable, naming the
    // direction and the Froude number.
    if (i < 0) {
        report_no_entry(name, direction, froude);
        return 0;
    }
    return lists.addresses[static_cast<std::size_t>(i)];
}

}  // namespace

void RSTRDF(std::string_view NAME, float DIRECTION, float FROUDE, std::int32_t& N, std::span<float> FRQ,
            std::span<float> REA, std::span<float> IMA, std::int32_t& STATUS) {
    STATUS = 0;
    // Set before the search, so that each failure returns a count of 0.
    N = 0;
    auto& h = handles();
    const std::int32_t data = first_order_entry(NAME, DIRECTION, FROUDE);
    if (data == 0) {
        STATUS = -1;
        return;
    }
    // The order must be that of the Data positions, because read_data takes field f for array f.
    const std::array<std::span<float>, 3> arrays{FRQ, REA, IMA};
    // The store may hold more values than are delivered: of 250 stored, the first 201 are
    // returned, without a message.
    read_data(h.trd, data, arrays, response::kFirstOrderValues, N);
}

// Does for two directions what RSTRDS does for one, but also sorts the values, so the caller's
// four arrays come back rearranged.
void RS2TDS(std::string_view NAME, float DIRECTION1, float DIRECTION2, float FROUDE, std::int32_t& N,
            std::span<float> FR1, std::span<float> FR2, std::span<float> REA, std::span<float> IMA,
            std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles();
    const std::int32_t record = second_order_ready() ? response::find_by_name(h.tc2.table(), h.tc2.field(k2Nam), NAME) : 0;
    if (record == 0) {
        // The name is checked before the arrays are touched, so a refusal leaves them in the order
        // given.
        report_missing_second(NAME, "No transfer function data stored", true);
        N = 0;
        STATUS = -1;
        return;
    }
    const EntryFields f = second_order_fields();
    const EntryLists lists = response::read_entry_lists(f, record, kFroudeStore, false);
    const float dirs[2] = {DIRECTION1, DIRECTION2};
    const std::int32_t i = response::match_entry(lists, dirs, FROUDE, response::match_tolerances());
    std::int32_t data = i >= 0 ? lists.addresses[static_cast<std::size_t>(i)] : 0;
    // An entry is appended when none matches both directions and the Froude number, or when the
    // matched one has no data record.
    if (data == 0) data = response::append_entry(f, record, lists, h.td2.table(), dirs, FROUDE);
    if (data == 0) {
        response::report_entries_full("Second order transfer function", NAME);
        N = 0;
        STATUS = -1;
        return;
    }
    // Must come before the sort, which indexes all four arrays up to n without a check of its own.
    const std::int32_t n = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        N, 0, static_cast<std::int64_t>(std::min({FR1.size(), FR2.size(), REA.size(), IMA.size()}))));
    // Sorting uses the frequency tolerance, so second frequencies that differ by no more than this
    // form one group, ordered by the first frequency.
    order_second_order(n, FR1, FR2, REA, IMA, response::frequency_tolerance());
    const std::size_t m = static_cast<std::size_t>(n);
    // All four lists are written with the same count after the sort, so a position holds one
    // frequency pair and its value.
    response::write_reals(h.td2.table(), data, h.td2.field(k2Fr1), FR1.first(m));
    response::write_reals(h.td2.table(), data, h.td2.field(k2Fr2), FR2.first(m));
    response::write_reals(h.td2.table(), data, h.td2.field(k2Rea), REA.first(m));
    response::write_reals(h.td2.table(), data, h.td2.field(k2Ima), IMA.first(m));
}

void RS2TDF(std::string_view NAME, float DIRECTION1, float DIRECTION2, float FROUDE, std::int32_t& N,
            std::span<float> FR1, std::span<float> FR2, std::span<float> REA, std::span<float> IMA,
            std::int32_t& STATUS) {
    STATUS = 0;
    N = 0;
    auto& h = handles();
    const std::int32_t record = second_order_ready() ? response::find_by_name(h.tc2.table(), h.tc2.field(k2Nam), NAME) : 0;
    if (record == 0) {
        report_missing_second(NAME, "No transfer function data returned", false);
        STATUS = -1;
        return;
    }
    // Read with the larger capacity, unlike the first-order fetch.
    const EntryLists lists = response::read_entry_lists(second_order_fields(), record, kFroudeStore, true);
    const float dirs[2] = {DIRECTION1, DIRECTION2};
    const std::int32_t i = response::match_entry(lists, dirs, FROUDE, response::match_tolerances());
    if (i < 0) {
        // Built here because it needs two directions. The slots are filled in the order of the
        // arguments, and the Froude number is not shown.
        MSGPUT("Second order transfer function");
        MSGADD(1, trim_trailing(response::name_key(NAME)));
        MSGADD(1, "for wave directions $$$$G$$$ $$$$G$$$");
        MSIREA(DIRECTION1);
        MSIREA(DIRECTION2);
        MSGADD(1, "does not exist.");
        MSGPUT("No transfer function data returned");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    // The order must follow the Data2 positions, as read_data pairs arrays and fields by index.
    const std::array<std::span<float>, 4> arrays{FR1, FR2, REA, IMA};
    read_data(h.td2, lists.addresses[static_cast<std::size_t>(i)], arrays, response::kSecondOrderValues, N);
}

void RSTRIX(std::string_view NAME, std::int32_t& NDIR, std::span<float> DIRS, std::int32_t& NFR,
            std::span<float> FROUDES, std::int32_t& STATUS) {
    STATUS = 0;
    NDIR = 0;
    NFR = 0;
    auto& h = handles();
    const std::int32_t record = first_order_ready() ? response::find_by_name(h.trc.table(), h.trc.field(kNam), NAME) : 0;
    if (record == 0) {
        // The empty text leaves out the second line of the message.
        report_missing(NAME, "");
        STATUS = -1;
        return;
    }
    const response::MatchTolerances tol = response::match_tolerances();
    // Entry i has its direction and its Froude number at position i, so one loop serves both
    // results.
    const EntryLists lists = response::read_entry_lists(first_order_fields(), record, kFroudeFetch, true);
    for (std::int32_t i = 0; i < lists.count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float d = lists.directions[0][k], fr = lists.froude[k];
        // Searches the values collected so far and adds the direction if none is within the
        // tolerance, which gives the order of first appearance. Entries (0, 0.1), (0, 0.2) and
        // (90, 0.1) give two directions and two Froude numbers. Once the caller's array is full,
        // further values are dropped without a status.
        if (QVFTOL(d, DIRS, NDIR, tol.direction) < 0 && NDIR < static_cast<std::int32_t>(DIRS.size()))
            DIRS[static_cast<std::size_t>(NDIR++)] = d;
        // Filtered independently of the direction, so the two lists do not pair up by position.
        if (QVFTOL(fr, FROUDES, NFR, tol.froude) < 0 && NFR < static_cast<std::int32_t>(FROUDES.size()))
            FROUDES[static_cast<std::size_t>(NFR++)] = fr;
    }
}

void RSTRSF(std::string_view NAME, float DIRECTION, float FROUDE, float FREQUENCY, float& REA, float& IMA,
            std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles();
    const std::int32_t data = first_order_entry(NAME, DIRECTION, FROUDE);
    if (data == 0) {
        STATUS = -1;
        return;
    }
    // Searches up to 10000 frequencies, so a value beyond the number that RSTRDF delivers can
    // still be found.
    const std::vector<float> frq = response::read_reals(h.trd.table(), data, h.trd.field(kFrq), kFrequencySearch);
    const float tol = response::frequency_tolerance();
    // Takes the first frequency within the tolerance, which need not be the nearest.
    const auto at = std::find_if(frq.begin(), frq.end(), [&](float f) { return std::fabs(f - FREQUENCY) <= tol; });
    if (at == frq.end()) {
        // Differs from the -1 of a missing entry so that callers can tell the two apart; there is
        // no message, and REA and IMA are left unchanged.
        STATUS = -2;
        return;
    }
    // Positions in a stored list count from 1: with 0.2 and 0.4 stored, a request for 0.4 is found
    // at index 1 and read at position 2.
    const std::int32_t pos = static_cast<std::int32_t>(at - frq.begin()) + 1;
    float v[1] = {0};
    std::int32_t n = 1;
    DEDYAR(JGET, h.trd.table(), data, h.trd.field(kRea), pos, n, v);
    REA = v[0];
    // Cleared so that the real part cannot pass for the imaginary one if the second read fills
    // nothing.
    v[0] = 0;
    n = 1;
    DEDYAR(JGET, h.trd.table(), data, h.trd.field(kIma), pos, n, v);
    IMA = v[0];
}

namespace response {

// Returns the Froude numbers of the entries at one pair of directions, in stored order. A missing
// variable gives an empty list without a message.
std::vector<float> second_order_froudes(std::string_view name, float first, float second) {
    auto& h = handles();
    std::vector<float> out;
    const std::int32_t record = second_order_ready() ? find_by_name(h.tc2.table(), h.tc2.field(k2Nam), name) : 0;
    if (record == 0) return out;
    const EntryLists lists = read_entry_lists(second_order_fields(), record, kFroudeStore, true);
    const MatchTolerances tol = match_tolerances();
    for (std::int32_t i = 0; i < lists.count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // The directions are compared by position, so an entry at 0 and 90 is not taken for 90 and
        // 0.
        if (std::fabs(lists.directions[0][k] - first) <= tol.direction &&
            std::fabs(lists.directions[1][k] - second) <= tol.direction)
            out.push_back(lists.froude[k]);
    }
    return out;
}

// Deletes a first-order variable with its entries; returns false, with nothing changed, when the
// name is not found.
bool delete_transfer_function(std::string_view name) {
    auto& h = handles();
    const std::int32_t record = first_order_ready() ? find_by_name(h.trc.table(), h.trc.field(kNam), name) : 0;
    if (record == 0) return false;
    // The data records go first, because their addresses are known from the control record alone.
    // Entries without a data record are skipped.
    for (const std::int32_t data : read_integers(h.trc.table(), record, h.trc.field(kTfd), 10000))
        if (data > 0) DEDELV(h.trd.table(), data);
    DEDELV(h.trc.table(), record);
    // Noted after both tables have been changed, and not when there was nothing to delete.
    storage::note_model_change();
    return true;
}

}  // namespace response

// Replaces each frequency w by w + w² (U/g) cos(heading), with the speed U = Fn sqrt(g L) and the
// heading in radians. For L = 100, Fn = 0.1 and w = 1 the result is about 1.32 at heading 0 and
// 0.68 at heading pi.
void RSENCF(std::int32_t N, float FROUDE, float HEADING, std::span<float> W) {
    if (N < 1) return;
    float g = 9.81f;
    HXGERC("GRAVITY", g);
    std::int32_t directory = 0;
    RSGDIR(directory);
    // Without a current data set the length lookup is skipped and a length of 1 is used.
    float length[1] = {1.0f};
    std::int32_t n = 1, more = 0;
    if (directory >= 1) HXGERA("CHAR LENGTH", 1, directory, n, length, more);
    const double u = std::sqrt(double(length[0]) * double(g)) * double(FROUDE);
    // The same for all frequencies, so it is computed once; at a Froude number of 0 it is 0 and
    // the frequencies stay as they are.
    const double factor = u / double(g) * std::cos(double(HEADING));
    // N may exceed the array, in which case the array's size decides.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(N), W.size());
    for (std::size_t k = 0; k < count; ++k) {
        const double w = W[k];
        // No absolute value is taken: with a negative factor, a large w gives a negative result.
        W[k] = static_cast<float>(w + factor * w * w);
    }
}
