// fatigue/engine/results_storage.cpp
//
// TVDSPG, TVDSLT, TVDeleteRunResults and TVDirectorySpace. The data of a point are
// taken from the check's results (ElementCheckResult) in the stored layout: per
// position the NCELL values of a sea-state table, the NPDIR+1 extreme sea states,
// three Weibull values, and the transfer functions of the main directions only.
#include "fatigue/engine/results_storage.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "fatigue/engine/capacity_check.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/table_fields.hpp"
#include "fatigue/model/run_state.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace engine {
namespace {

using namespace engine::fields;

// The place in this list is the kept-component number less one, and kM2Names must keep the same
// order: number 3 stores its M0 in table XX0 and its M2 in XX2. A name serves both as the table
// and as its data field.
constexpr std::array<std::string_view, 10> kM0Names{"P10", "EQ0", "XX0", "YY0", "ZZ0", "XY0", "YZ0", "ZX0", "P20", "P30"};
constexpr std::array<std::string_view, 10> kM2Names{"P12", "EQ2", "XX2", "YY2", "ZZ2", "XY2", "YZ2", "ZX2", "P22", "P32"};

// The fields of one results table: IDT, FCC, NSZ and up to four data fields.
struct TableHandles {
    // h is built from views into these strings. They are declared before h, so they are destroyed
    // after it.
    std::string names[7];
    std::unique_ptr<storage::FieldHandles> h;
    TableHandles(std::string_view table, std::initializer_list<std::string_view> data) {
        std::vector<std::string> all{std::string(table) + ".IDT", std::string(table) + ".FCC",
                                     std::string(table) + ".NSZ"};
        for (auto d : data) all.push_back(std::string(table) + "." + std::string(d));
        // Fixes the field positions used throughout: 0 is IDT, 1 is FCC, 2 is NSZ and the data
        // fields follow from 3. Four data names fill the array of seven, so no table may be given
        // more.
        for (std::size_t i = 0; i < all.size(); ++i) names[i] = all[i];
        // The length of an initializer_list is fixed where it is written, so each field count
        // needs a branch of its own. A table with one data field has 4 names; the default branch
        // takes 7.
        switch (all.size()) {
            case 4: h = std::make_unique<storage::FieldHandles>(std::initializer_list<std::string_view>{names[0], names[1], names[2], names[3]}); break;
            case 5: h = std::make_unique<storage::FieldHandles>(std::initializer_list<std::string_view>{names[0], names[1], names[2], names[3], names[4]}); break;
            case 6: h = std::make_unique<storage::FieldHandles>(std::initializer_list<std::string_view>{names[0], names[1], names[2], names[3], names[4], names[5]}); break;
            default: h = std::make_unique<storage::FieldHandles>(std::initializer_list<std::string_view>{names[0], names[1], names[2], names[3], names[4], names[5], names[6]}); break;
        }
    }
    // With the copy deleted no move is generated either, so an object stays at its address. The
    // vectors of component tables therefore hold pointers, and the TableHandles pointers in the
    // local table lists stay valid.
    TableHandles(const TableHandles&) = delete;
    std::int32_t table() const { return h->table(); }
    std::int32_t field(std::size_t i) const { return h->field(i); }
};

// What the store, read and delete routines share between calls: the resolved fields of the tables
// and the memory of the capacity checks. It is built by st() on first use and dropped by
// reset_results_storage.
struct StorageState {
    TableHandles fs1{"FS1", {"SP1", "SP2", "SMX"}};
    TableHandles fs2{"FS2", {"SP3", "SPM", "WBP", "STA"}};
    TableHandles pcs{"PCS", {"PCS"}};
    TableHandles pds{"PDS", {"PDS"}};
    TableHandles mm0{"MM0", {"MM0"}};
    TableHandles mm1{"MM1", {"MM1"}};
    TableHandles mm2{"MM2", {"MM2"}};
    TableHandles mm4{"MM4", {"MM4"}};
    TableHandles sta{"STA", {"STR", "SMX"}};
    std::vector<std::unique_ptr<TableHandles>> comp_m0, comp_m2;
    // Capacity memory: words in use per directory at its previous check, and the
    // first-check flags of FS1, PCS and the M0 table of each long-term component.
    std::map<std::int32_t, std::int64_t> previous;
    // While a flag is true, room_for compares the estimated record size with the free space;
    // afterwards it uses the growth measured since the previous check. TVDSPD_PUT does not use
    // these flags but looks for the directory in previous.
    bool first_fs1 = true, first_pcs = true;
    std::vector<float> zeros;   // the zero values of the fields that keep none, grown to the longest asked for
    // Indexed by the kept-component number less one, like comp_m0.
    std::array<bool, 10> first_component{true, true, true, true, true, true, true, true, true, true};
    StorageState() {
        for (std::size_t k = 0; k < 10; ++k) {
            comp_m0.push_back(std::make_unique<TableHandles>(kM0Names[k], std::initializer_list<std::string_view>{kM0Names[k]}));
            comp_m2.push_back(std::make_unique<TableHandles>(kM2Names[k], std::initializer_list<std::string_view>{kM2Names[k]}));
        }
    }
};
std::unique_ptr<StorageState>& storage_state_ptr() {
    static std::unique_ptr<StorageState> s;
    return s;
}
// A reference obtained here is valid until reset_results_storage; the next call after that builds
// a new state with no directory remembered and the first-check flags true again.
StorageState& st() {
    auto& p = storage_state_ptr();
    if (!p) p = std::make_unique<StorageState>();
    return *p;
}
// Looking up an unknown directory creates its entry with 0. TVDSPD_PUT takes the presence of an
// entry as "checked before", so it must test for it before room_for gets here.
std::int64_t& st_previous(std::int32_t directory) { return st().previous[directory]; }
// n zero values.
std::span<const float> zeros(std::int32_t n) {
    // One buffer serves each request, so the span is good only until a longer one is asked for,
    // which may reallocate it. After a request for 100 values, one for 60 returns the first 60 of
    // the same buffer; a negative n gives an empty span.
    std::vector<float>& z = st().zeros;
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    if (z.size() < count) z.assign(count, 0.0f);
    return std::span<const float>(z.data(), count);
}

// Switches to the table's directory and resolves its fields; false when either fails.
std::int64_t& st_previous(std::int32_t directory);

// The bracket belongs to the caller, so the directory stays current for the record calls that
// follow. The fields are resolved after the switch, with the table's own directory current. A
// directory number of 0 or less fails without a switch.
bool enter(response::DirectoryBracket& bracket, std::int32_t directory, TableHandles& t) {
    if (directory <= 0 || bracket.switch_to(directory) != 0) return false;
    return t.h->ensure() && t.table() > 0;
}

std::string fcc_of(const fatigue::RunStateCommon& s) {
    std::string k(s.CHKKND.view());
    // Cuts or pads to the 8 characters that create writes to FCC.
    k.resize(8, ' ');
    return k;
}

void creation_error(std::string_view routine, std::int32_t directory) {
    MSGPUT(std::string(routine) + ": RQ database error in creating new record");
    MSGADD(0, " on directory");
    MSGINT(1, directory);
    MSGUSE(2);
}

// Creates a record with the sizes of its variable fields and writes IDT, NSZ and FCC.
std::int32_t create(TableHandles& t, std::span<const std::int32_t> sizes, std::span<const std::int32_t> fields_,
                    std::span<const std::int32_t> idt, std::int32_t npos, const std::string& fcc, std::int32_t& rec) {
    std::int32_t ierr = 0;
    rec = storage::JNOADR;
    // sizes and fields_ run in parallel: sizes[i] is the length of the field fields_[i]. A failure
    // returns before anything is written through rec.
    RQRECV(t.table(), static_cast<std::int32_t>(sizes.size()), sizes, fields_, rec, ierr);
    if (ierr != 0) return ierr;
    // The key words are what find searches for later, and NSZ tells the readers how many positions
    // to read from the data fields. The data fields themselves are left to the caller, which
    // writes them through rec.
    put_ints(t.table(), rec, t.field(0), idt);
    const std::array<std::int32_t, 1> nsz{npos};
    put_ints(t.table(), rec, t.field(2), nsz);
    put_text(t.table(), rec, t.field(1), fcc, 8);
    return 0;
}

// Finds the record of the key; <= 0 when absent.
std::int32_t find(TableHandles& t, std::span<const std::int32_t> idt) {
    // Point tables are searched with three words (run, object, number); the component tables and
    // STA with a fourth, the component's slot. rec starts at 0, which the callers take as absent.
    std::int32_t pos = 0, rec = 0;
    RQKIA1(t.table(), t.field(0), JNONE, idt, static_cast<std::int32_t>(idt.size()), pos, rec);
    return rec;
}

// Concatenates one per-position vector of each position, each cut or padded to n.
template <class F>
std::vector<float> per_position(const ElementCheckResult& r, std::size_t n, F&& get) {
    // Position p starts at p * n whatever the lengths of the vectors, which the slicing in
    // get_point relies on. With n = 3, the vectors {1, 2} and {4, 5, 6, 7} give 1, 2, 0, 4, 5, 6.
    std::vector<float> out;
    out.reserve(n * r.positions.size());
    for (const PositionResults& p : r.positions) {
        const std::vector<float>& v = get(p);
        for (std::size_t i = 0; i < n; ++i) out.push_back(i < v.size() ? v[i] : 0.0f);
    }
    return out;
}

// The text (length characters) of the field of h of a record in the model's
// directory 2; empty when the record is none of the field's table.
std::string model_record_text(storage::FieldHandles& h, std::int32_t record, std::int32_t length) {
    response::DirectoryBracket bracket;
    // The tests depend on their order: RQVADR needs the table number that ensure resolves, and
    // both run with directory 2 current.
    if (bracket.switch_to(2) != 0 || record <= 0 || !h.ensure() || h.table() <= 0 || !RQVADR(record, h.table()))
        return {};
    return get_text(h.table(), record, h.field(0), length);
}

// The name of the hot spot of a HOT record, trailing blanks cut; empty when there is
// none.
std::string hotspot_name_of(std::int32_t record) {
    static storage::FieldHandles h{"HOT.NME"};
    std::string name = model_record_text(h, record, 15);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// The name of the run of a RUN record, blanks cut; empty when there is none.
std::string run_name_of(std::int32_t record) {
    static storage::FieldHandles h{"RUN.NAM"};
    return std::string(services::trim_white(model_record_text(h, record, 8)));
}

// The report of a missing record: the run of the key, read from its record (the run
// state's name or the setting "RUN NAME" when the key names no run record), and the
// element by its number or the hot spot by its name. The displays' variant words its
// second line apart; the long-term variant gives the run name without blanks.
enum class MissingForm { Points, Displays, LongTerm };
void missing_report(std::int32_t directory, const ResultsKey& key, MissingForm form = MissingForm::Points) {
    // A key whose run is no RUN record gives an empty name here, which leads to the fallback
    // below: the setting for the Points form, RUNNAM of the run state for the other two.
    std::string run = run_name_of(key.run);
    if (run.empty()) {
        run.assign(8, ' ');
        if (form == MissingForm::Points) HXGETC("RUN NAME", run);
        else run = std::string(fatigue::run_state().RUNNAM.view());
        run = std::string(services::trim_white(run));
    }
    // key.object may be the record of an element or of a hot spot. Only a valid HOT record yields
    // a name, so an empty one means that the point is reported by its element number.
    const std::string hot_spot = hotspot_name_of(key.object);
    MSGPUT("Could not get fatigue results data from database.");
    MSGADD(1, "directory");
    MSGINT(1, directory);
    MSGADD(0, ".");
    MSGPUT(form == MissingForm::Displays ? "Data not saved or error in address" : "Data not saved or error in input address");
    MSGADD(1, "parameters.");
    MSGPUT("Run name =");
    MSGADD(1, run);
    if (!hot_spot.empty()) {
        MSGADD(0, ". Hot spot =");
        MSGADD(1, hot_spot);
    } else {
        MSGADD(0, ". Element =");
        MSGINT(1, key.number);
    }
    MSGADD(0, ".");
    MSGUSE(2);
}

// The capacity check before a table group: true when the directory has room for the
// next record. TEXT names the table in the report; SCATTER adds the scatter points.
// OBJECT is the record of the point's element or hot spot (the key's second word).
bool room_for(std::int32_t directory, std::int64_t size, bool& first, std::string_view text, bool scatter,
              std::string_view routine, std::int32_t object) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    const bool hot = s.CHKKND.view().substr(0, 7) == "HOTSPOT";
    // Elements up to the safe count are let through without a look at the directory. Neither the
    // first-check flag nor the remembered usage changes then, so the first real check still works
    // from the estimated size. Hot spots do not take this way out.
    if (!hot && processed_count() <= safe_element_count()) return true;
    std::int32_t c = 0, u = 0, f = 0, st = 0;
    TVDirectorySpace(directory, c, u, f, st);
    // A directory whose space cannot be read does not stop the storage; the creation of the record
    // reports its own errors.
    if (st != 0) return true;
    std::int64_t g = size;
    // After the first check the need is predicted by what the directory gained since the previous
    // one, which covers whatever was stored there in between. With 1000 words in use then and 1400
    // now, 400 are required; 300 free words give the report, 400 are enough.
    if (first) first = false;
    else g = u - st_previous(directory);
    // Updated after the growth is taken and before the result is known, so the next check measures
    // from here even when this one fails.
    st_previous(directory) = u;
    // Deletions between two checks can shrink the usage; that counts as no need at all.
    if (g < 0) g = 0;
    if (g <= f) return true;
    MSGPUT(" ");
    MSGPUT("Exceeding capasity of database directory");
    MSGINT(1, directory);
    MSGADD(1, text);
    if (!hot) {
        MSGPUT("Processing element");
        MSGINT(1, processed_count());
        MSGADD(1, "of total");
        MSGINT(1, s.NRUNEL);
        MSGADD(1, "elements.");
    } else {
        MSGPUT("Processing hotspot");
        MSGADD(1, hotspot_name_of(object));
        MSGADD(0, ".");
    }
    MSGPUT("Required record size");
    // g is held in 64 bits and MSGINT is given 32, so a larger need is shown as 2147483647.
    MSGINT(1, static_cast<std::int32_t>(std::min<std::int64_t>(g, 2147483647)));
    MSGADD(1, "exceeds free space");
    MSGINT(1, f);
    MSGADD(1, "on directory");
    MSGPUT("Too big problem to save all data. Reduce");
    MSGADD(1, scatter ? "assigned parameters below." : "assiged parameters below.");
    MSGPUT("Elements =");
    MSGINT(1, s.NRUNEL);
    MSGADD(0, ". Wave directions =");
    MSGINT(1, s.NPDIR);
    if (scatter) {
        MSGADD(0, ". Scatter points =");
        // NCELL counts the cells over the main directions together: 480 cells in 8 directions are
        // reported as 60 scatter points. The test keeps a run without directions from dividing by
        // zero.
        MSGINT(1, s.NPDIR > 0 ? s.NCELL / s.NPDIR : 0);
    }
    MSGUSE(0);
    (void)routine;
    return false;
}

}  // namespace

namespace {
// The values of an FS1 record: the two principal-stress fields of N values (zero: the
// principal stresses are not kept) and the extreme sea state of every direction
// and position.
void put_fs1_values(TableHandles& fs1, std::int32_t rec, const ElementCheckResult& result, std::int32_t npdir,
                    std::int32_t n) {
    // The index k runs to npdir inclusive, giving npdir + 1 values per position, with 0 where the
    // result is shorter. With npdir = 2, the extremes {5, 7} are stored as 5, 7, 0.
    std::vector<std::int32_t> smx;
    for (const PositionResults& p : result.positions)
        for (std::int32_t k = 0; k <= npdir; ++k)
            smx.push_back(static_cast<std::size_t>(k) < p.dir_extreme_sea.size() ? p.dir_extreme_sea[static_cast<std::size_t>(k)] : 0);
    // One span serves both stress fields, as they have the same length n.
    const std::span<const float> zero = zeros(n);
    put_ints(fs1.table(), rec, fs1.field(5), smx);
    put_reals(fs1.table(), rec, fs1.field(3), zero);
    put_reals(fs1.table(), rec, fs1.field(4), zero);
}
}  // namespace

// Turns a check's result into flat arrays in the lengths and order of the record fields, so that
// TVDSPG_PUT and TVDSLT_PUT only have to write them. TVDSPG_PUT calls it itself when the result
// does not already carry built records.
void build_point_records(const ElementCheckResult& result, const fatigue::RunStateCommon& s, PointRecords& r) {
    const std::int32_t nfreq = s.NFREQ, npdir = s.NPDIR;
    const auto npos = static_cast<std::int32_t>(result.positions.size());
    const std::size_t ntf = static_cast<std::size_t>(nfreq) * static_cast<std::size_t>(npdir);
    const std::size_t nsea = static_cast<std::size_t>(std::max(s.NCELL, 0));
    // A negative NCELL would become a huge unsigned length; it is taken as 0 cells.
    const std::size_t n = ntf * static_cast<std::size_t>(npos);
    // The values below are appended, so a reused object must start empty.
    r = PointRecords{};
    for (const PositionResults& p : result.positions)
        for (std::int32_t k = 0; k <= npdir; ++k)
            r.extremes.push_back(static_cast<std::size_t>(k) < p.dir_extreme_sea.size() ? p.dir_extreme_sea[static_cast<std::size_t>(k)] : 0);
    fatigue::RunEnvironment& env = fatigue::run_environment();
    std::vector<float> dir_prob(static_cast<std::size_t>(std::max(s.NWDIR, 0)));
    // DirProb counts headings from 1, the vector from 0.
    for (std::int32_t k = 1; k <= s.NWDIR; ++k) dir_prob[static_cast<std::size_t>(k - 1)] = env.DirProb(k);
    r.transfer = result.transfer.active_layout(dir_prob, nfreq, s.NWDIR, false, 0);
    // The field is created with exactly n values, so a shorter layout is filled with zeros and a
    // longer one cut. NFREQ 20, NPDIR 8 and 4 positions give n = 640.
    r.transfer.resize(n, 0.0f);
    // Three values per position in sequence; get_point finds those of position p at 3 * p.
    for (const PositionResults& p : result.positions) r.weibull.insert(r.weibull.end(), p.weibull, p.weibull + 3);
    // The order here fixes the index into r.sea, and the table list in TVDSPG_PUT must match it: 0
    // goes to PCS, 1 to PDS, 2 to MM0, 3 to MM1, 4 to MM2 and 5 to MM4.
    std::vector<float> PositionResults::* const members[6] = {&PositionResults::sea_cycles, &PositionResults::sea_damage,
                                                              &PositionResults::m0,         &PositionResults::m1,
                                                              &PositionResults::m2,         &PositionResults::m4};
    for (std::size_t t = 0; t < 6; ++t)
        r.sea[t] = per_position(result, nsea, [&](const PositionResults& p) -> const std::vector<float>& { return p.*(members[t]); });
    build_component_records(result, s, r.components);
    // Set last, because the PUT routines use the arrays without further tests once it is true.
    r.built = true;
}

// Collects the components that TVDSLT_PUT is to store, with M0, M2, static stress and extremes
// padded to full length. The list is left empty when LTSON is off or NCOMP is not positive.
void build_component_records(const ElementCheckResult& result, const fatigue::RunStateCommon& s,
                             std::vector<PointRecords::Component>& components) {
    const std::int32_t npdir = s.NPDIR;
    const auto npos = static_cast<std::int32_t>(result.positions.size());
    const std::size_t nsea = static_cast<std::size_t>(std::max(s.NCELL, 0));
    components.clear();
    // The long-term components, as TVDSLT_PUT stores them for component 0.
    if (s.LTSON && s.NCOMP > 0) {
        const bool vtf_pass = s.ELMSAV;
        // Component numbers start at 1, and the cap of 10 keeps c - 1 inside the ten entries of
        // the component lists.
        for (std::int32_t c = 1; c <= std::min(s.NCOMP, 10); ++c) {
            // With ELMSAV on, the one component named by LTSCMP is kept and the others are passed
            // over; with it off, components are kept only if SAVRES is set.
            if (vtf_pass && s.LTCNAM.view(static_cast<std::size_t>(c - 1)) != s.LTSCMP.view()) continue;
            if (!vtf_pass && !s.SAVRES) continue;
            // Number 0 stands for the fatigue stress itself, which long_term_component_get reads
            // from MM0 and MM2, so it gets no component record. The range also guarantees that
            // write_component can index its tables with k - 1.
            const std::int32_t k = s.KeptComponents[static_cast<std::size_t>(c - 1)];
            if (k < 1 || k > 10) continue;
            PointRecords::Component out;
            out.number = c;
            // The result holds the components c1 to c2, so c = 5 with c1 = 3 is entry 2. Below c1
            // this unsigned value wraps round, which is why comp tests the range before using it.
            const std::size_t ki = static_cast<std::size_t>(c - result.c1);
            // Gives null when the result has no values for c at the position. The loops below then
            // append zeros, so the arrays still have the length that the records are created with.
            auto comp = [&](std::int32_t p) -> const ComponentResults* {
                if (c < result.c1 || c > result.c2) return nullptr;
                const auto& per = result.components[static_cast<std::size_t>(p)];
                return ki < per.size() ? &per[ki] : nullptr;
            };
            for (int which = 0; which < 2; ++which) {
                std::vector<float>& v = which == 0 ? out.m0 : out.m2;
                for (std::int32_t p = 0; p < npos; ++p) {
                    const ComponentResults* cr = comp(p);
                    const std::vector<float>* src = cr ? (which == 0 ? &cr->m0 : &cr->m2) : nullptr;
                    for (std::size_t i = 0; i < nsea; ++i) v.push_back(src && i < src->size() ? (*src)[i] : 0.0f);
                }
            }
            for (std::int32_t p = 0; p < npos; ++p) {
                // The static stresses run over the positions first, then over the components: with
                // 4 positions, p = 1 of component 3 is at 1 + 4 * 2 = 9.
                const std::size_t at = static_cast<std::size_t>(p) + static_cast<std::size_t>(npos) * static_cast<std::size_t>(c - 1);
                out.static_stress.push_back(at < result.component_static.size() ? result.component_static[at] : 0.0f);
                const ComponentResults* cr = comp(p);
                for (std::int32_t q = 0; q <= npdir; ++q)
                    out.extremes.push_back(cr && static_cast<std::size_t>(q) < cr->extreme_sea.size() ? cr->extreme_sea[static_cast<std::size_t>(q)] : 0);
            }
            components.push_back(std::move(out));
        }
    }
}

// Forgets the resolved fields and the capacity memory together. It must not be called while a
// routine still holds a reference from st().
void reset_results_storage() { storage_state_ptr().reset(); }

void TVDirectorySpace(std::int32_t DIRECTORY, std::int32_t& CAPACITY, std::int32_t& INUSE, std::int32_t& FREE,
                      std::int32_t& STATUS) {
    response::DirectoryBracket bracket;
    // Cleared before the switch, so a failed one leaves three zeros along with its status.
    CAPACITY = INUSE = FREE = 0;
    STATUS = bracket.switch_to(DIRECTORY);
    if (STATUS != 0) return;
    std::string title(80, ' '), a(24, ' '), b(24, ' '), c(24, ' '), d(24, ' ');
    std::int32_t mxtab = 0, mxfld = 0, msdir = 0, szdir = 0, sddir = 0, nddir = 0;
    // Describes the current directory, hence the switch before it. Of what it returns, the size
    // limit and the size in use are kept; the free space is their difference.
    RQDIRQ(title, a, b, c, d, mxtab, mxfld, msdir, szdir, sddir, nddir);
    CAPACITY = msdir;
    INUSE = szdir;
    FREE = CAPACITY - INUSE;
}

// Stores a point in eight tables, in the order FS1, FS2 and the six sea-state tables. Returns 0
// when done, 1 when a directory lacks room, -1 when a directory or its fields cannot be entered,
// or else the error of the record creation. A stop on the way leaves the records already written
// in their tables.
std::int32_t TVDSPG_PUT(const ResultsKey& key, const ElementCheckResult& result) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    PointRecords own;
    if (!result.saved.built) build_point_records(result, s, own);
    // own is filled only when the result carries no built records, and has to live as long as r
    // refers to it.
    const PointRecords& r = result.saved.built ? result.saved : own;
    const fatigue::ResultsDirectories& d = s.results_directories;
    StorageState& S = st();
    response::DirectoryBracket bracket;
    const auto npos = static_cast<std::int32_t>(result.positions.size());
    const std::int32_t nfreq = s.NFREQ, npdir = s.NPDIR, ncell = s.NCELL;
    const std::array<std::int32_t, 3> idt{key.run, key.object, key.number};
    const std::string fcc = fcc_of(s);
    const std::size_t ntf = static_cast<std::size_t>(nfreq) * static_cast<std::size_t>(npdir);
    
    // FS1: the (zero) principal stresses and the extreme sea states.
    if (!enter(bracket, d.FS1, S.fs1)) return -1;
    // The size is that of the three data fields, widened to 64 bits before the multiplication.
    // With 160 transfer values, 8 directions and 4 positions it is (320 + 9) * 4 = 1316.
    if (!room_for(d.FS1, (2 * static_cast<std::int64_t>(ntf) + npdir + 1) * npos, S.first_fs1,
                  "(Stress results data I):", false, "TVDSPG", key.object))
        return 1;
    std::int32_t rec = 0;
    {
        const std::int32_t n = static_cast<std::int32_t>(ntf) * npos;
        const std::array<std::int32_t, 3> sizes{n, n, (npdir + 1) * npos};
        // Same order as sizes: SP1, SP2, SMX.
        const std::array<std::int32_t, 3> ids{S.fs1.field(3), S.fs1.field(4), S.fs1.field(5)};
        if (const std::int32_t e = create(S.fs1, sizes, ids, idt, npos, fcc, rec); e != 0) {
            creation_error("TVDSPG", d.FS1);
            return e;
        }
        const std::span<const float> zero = zeros(n);
        put_ints(S.fs1.table(), rec, S.fs1.field(5), r.extremes);
        put_reals(S.fs1.table(), rec, S.fs1.field(3), zero);
        put_reals(S.fs1.table(), rec, S.fs1.field(4), zero);
    }
    // FS2: SP3 (zero), the transfer functions of the main directions, the Weibull values.
    if (!enter(bracket, d.FS2, S.fs2)) return -1;
    {
        const std::int32_t n = static_cast<std::int32_t>(ntf) * npos;
        // Sizes of SP3, SPM, WBP and STA in this order: one value per frequency, main direction
        // and position for the first two, then 3 and 6 per position.
        const std::array<std::int32_t, 4> sizes{n, n, 3 * npos, 6 * npos};
        const std::array<std::int32_t, 4> ids{S.fs2.field(3), S.fs2.field(4), S.fs2.field(5), S.fs2.field(6)};
        if (const std::int32_t e = create(S.fs2, sizes, ids, idt, npos, fcc, rec); e != 0) {
            creation_error("TVDSPG", d.FS2);
            return e;
        }
        put_reals(S.fs2.table(), rec, S.fs2.field(3), zeros(n));
        put_reals(S.fs2.table(), rec, S.fs2.field(4), r.transfer);
        put_reals(S.fs2.table(), rec, S.fs2.field(5), r.weibull);
    }
    // The sea-state tables.
    struct SeaTable {
        TableHandles* t;
        std::int32_t dir;
        const std::vector<float>* values;
    };
    const SeaTable tables[] = {{&S.pcs, d.PCS, &r.sea[0]}, {&S.pds, d.PDS, &r.sea[1]}, {&S.mm0, d.MM0, &r.sea[2]},
                               {&S.mm1, d.MM1, &r.sea[3]}, {&S.mm2, d.MM2, &r.sea[4]}, {&S.mm4, d.MM4, &r.sea[5]}};
    for (const SeaTable& t : tables) {
        if (!enter(bracket, t.dir, *t.t)) return -1;
        // Of the six tables PCS alone is checked for room, after enter has made its directory
        // current and before its record is created.
        if (t.t == &S.pcs && !room_for(d.PCS, static_cast<std::int64_t>(ncell) * npos, S.first_pcs,
                                       "(Part Cycles of Sea States):", true, "TVDSPG", key.object))
            return 1;
        const std::array<std::int32_t, 1> sizes{ncell * npos}, ids{t.t->field(3)};
        if (const std::int32_t e = create(*t.t, sizes, ids, idt, npos, fcc, rec); e != 0) {
            creation_error("TVDSPG", t.dir);
            return e;
        }
        put_reals(t.t->table(), rec, t.t->field(3), *t.values);
    }
    return 0;
}

namespace {

// GET of a stored point; the displays' variant reads FS1, FS2, PCS and PDS only.
std::int32_t get_point(const ResultsKey& key, StoredPoint& point, bool displays) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    const fatigue::ResultsDirectories& d = s.results_directories;
    StorageState& S = st();
    response::DirectoryBracket bracket;
    const std::array<std::int32_t, 3> idt{key.run, key.object, key.number};
    const std::int32_t nfreq = s.NFREQ, npdir = s.NPDIR, ncell = s.NCELL;
    // Leaves the directory of the table current, so that the caller can read the record straight
    // away. A failure has been reported by the time it returns, and callers need only pass on -1.
    auto locate = [&](TableHandles& t, std::int32_t dir) -> std::int32_t {
        const MissingForm form = displays ? MissingForm::Displays : MissingForm::Points;
        if (!enter(bracket, dir, t)) {
            missing_report(dir, key, form);
            return -1;
        }
        const std::int32_t r = find(t, idt);
        if (r <= 0) missing_report(dir, key, form);
        return r;
    };
    std::int32_t rec = locate(S.fs1, d.FS1);
    if (rec <= 0) return -1;
    // The position count stored with FS1 sets the length of the reads from the other tables too,
    // so a point's records must have been written with the same count.
    const std::int32_t npos = get_ints(S.fs1.table(), rec, S.fs1.field(2), 1)[0];
    point.npos = npos;
    point.positions.assign(static_cast<std::size_t>(std::max(npos, 0)), {});
    const auto smx = get_ints(S.fs1.table(), rec, S.fs1.field(5), (npdir + 1) * npos);
    // Each position owns npdir + 1 consecutive values: with 8 directions, position 2 takes 18 to
    // 26, and the end iterator stands at 27.
    for (std::int32_t p = 0; p < npos; ++p)
        point.positions[static_cast<std::size_t>(p)].dir_extreme_sea.assign(
            smx.begin() + p * (npdir + 1), smx.begin() + (p + 1) * (npdir + 1));
    // Moves to another directory and overwrites rec, so the reads from FS1 have to be finished
    // before it.
    if ((rec = locate(S.fs2, d.FS2)) <= 0) return -1;
    // Kept as one flat array over the positions, in the layout of the main directions, and not
    // divided among them.
    point.transfer = get_reals(S.fs2.table(), rec, S.fs2.field(4), nfreq * npdir * npos);
    const auto wbp = get_reals(S.fs2.table(), rec, S.fs2.field(5), 3 * npos);
    for (std::int32_t p = 0; p < npos; ++p)
        std::copy_n(wbp.begin() + 3 * p, 3, point.positions[static_cast<std::size_t>(p)].weibull);
    fatigue::RunEnvironment& env = fatigue::run_environment();
    // Leads from a sea-state cell to its heading and on to the number of that heading among the
    // main directions. A cell whose heading lies outside 1 to NWDIR gives 0 and is left out of the
    // directional sums.
    auto active_of_cell = [&](std::int32_t cell) {
        const std::int32_t dir = env.CellDir(cell);
        return dir >= 1 && dir <= s.NWDIR ? env.ActiveDirectionIndex(dir) : 0;
    };
    struct SeaTable {
        TableHandles* t;
        std::int32_t dir;
        std::vector<float> PositionResults::*member;
        int sums;   // 1 cycles, 2 damage, 0 none
    };
    const SeaTable tables[] = {{&S.pcs, d.PCS, &PositionResults::sea_cycles, 1}, {&S.pds, d.PDS, &PositionResults::sea_damage, 2},
                               {&S.mm0, d.MM0, &PositionResults::m0, 0},         {&S.mm1, d.MM1, &PositionResults::m1, 0},
                               {&S.mm2, d.MM2, &PositionResults::m2, 0},         {&S.mm4, d.MM4, &PositionResults::m4, 0}};
    for (const SeaTable& t : tables) {
        // The two tables with sums stand first in the list, so the displays' variant can stop at
        // the first one without. A table needed by the displays must be placed before MM0.
        if (displays && t.sums == 0) break;
        if ((rec = locate(*t.t, t.dir)) <= 0) return -1;
        const auto v = get_reals(t.t->table(), rec, t.t->field(3), ncell * npos);
        for (std::int32_t p = 0; p < npos; ++p) {
            PositionResults& r = point.positions[static_cast<std::size_t>(p)];
            std::vector<float>& dst = r.*(t.member);
            dst.assign(v.begin() + p * ncell, v.begin() + (p + 1) * ncell);
            if (t.sums == 0) continue;
            std::vector<float>& dir_sum = t.sums == 1 ? r.dir_cycles : r.dir_damage;
            float& total = t.sums == 1 ? r.cycles : r.damage;
            // The sums are not stored but worked out again from the cells. Direction a goes to
            // entry a - 1; the loop fills the first npdir entries and the last stays 0, the
            // overall sum being kept in total.
            dir_sum.assign(static_cast<std::size_t>(npdir + 1), 0.0f);
            total = 0.0f;
            for (std::int32_t c = 1; c <= ncell; ++c) {
                const float x = dst[static_cast<std::size_t>(c - 1)];
                const std::int32_t a = active_of_cell(c);
                if (a >= 1 && a <= npdir) dir_sum[static_cast<std::size_t>(a - 1)] += x;
                // Cells without a main direction still count here. With npdir 2, cells of 0.1,
                // 0.2, 0.3 and 0.4 in directions 1, 1, 2 and 0 give sums of 0.3 and 0.3 and a
                // total of 1.0.
                total += x;
            }
        }
    }
    return 0;
}

}  // namespace

// Returns 0, or -1 after a report. On -1 the point may be partly filled, since the tables are read
// one after another into it.
std::int32_t TVDSPG_GET(const ResultsKey& key, StoredPoint& point) { return get_point(key, point, false); }

std::int32_t TVDSPD_GET(const ResultsKey& key, StoredPoint& point) { return get_point(key, point, true); }

// The displays' form of the store writes FS1, FS2, PCS and PDS and takes its values from the
// result itself, not from result.saved. Its return values are those of TVDSPG_PUT.
std::int32_t TVDSPD_PUT(const ResultsKey& key, const ElementCheckResult& result) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    const fatigue::ResultsDirectories& d = s.results_directories;
    StorageState& S = st();
    response::DirectoryBracket bracket;
    const auto npos = static_cast<std::int32_t>(result.positions.size());
    const std::int32_t nfreq = s.NFREQ, npdir = s.NPDIR, nwdir = s.NWDIR, ncell = s.NCELL;
    const std::array<std::int32_t, 3> idt{key.run, key.object, key.number};
    const std::string fcc = fcc_of(s);
    // Every table is checked against the growth of its directory since the previous
    // check; a directory never checked before is compared with the new record's size.
    auto room = [&](std::int32_t directory, std::int64_t size, std::string_view text, bool scatter) {
        // Presence in the map replaces the stored flags here, so first can be a local. Two tables
        // sharing a directory are handled as well: the second check measures what the first one's
        // record added.
        bool first = S.previous.find(directory) == S.previous.end();
        return room_for(directory, size, first, text, scatter, "TVDSPD", key.object);
    };
    std::int32_t rec = 0;
    // FS1: the (zero) principal stresses of every heading and the extreme sea states.
    if (!enter(bracket, d.FS1, S.fs1)) return -1;
    {
        // The stress fields cover all NWDIR headings here, against the NPDIR main directions in
        // TVDSPG_PUT. With 20 frequencies, 12 headings and 4 positions n is 960; the extremes keep
        // npdir + 1 values per position, as get_point expects.
        const std::int32_t n = nfreq * nwdir * npos, nsmx = (npdir + 1) * npos;
        if (!room(d.FS1, 2 * static_cast<std::int64_t>(n) + nsmx, "(Stress results data I):", false)) return 1;
        const std::array<std::int32_t, 3> sizes{n, n, nsmx};
        const std::array<std::int32_t, 3> ids{S.fs1.field(3), S.fs1.field(4), S.fs1.field(5)};
        if (const std::int32_t e = create(S.fs1, sizes, ids, idt, npos, fcc, rec); e != 0) {
            creation_error("TVDSPD", d.FS1);
            return e;
        }
        put_fs1_values(S.fs1, rec, result, npdir, n);
    }
    // FS2: SP3 (zero), the transfer functions of the main directions, the Weibull values.
    if (!enter(bracket, d.FS2, S.fs2)) return -1;
    {
        const std::int32_t n = nfreq * npdir * npos;
        // 9 * npos is the sum of the two short fields, 3 and 6 values per position.
        if (!room(d.FS2, 2 * static_cast<std::int64_t>(n) + 9 * npos, "(Stress results data II):", false)) return 1;
        const std::array<std::int32_t, 4> sizes{n, n, 3 * npos, 6 * npos};
        const std::array<std::int32_t, 4> ids{S.fs2.field(3), S.fs2.field(4), S.fs2.field(5), S.fs2.field(6)};
        if (const std::int32_t e = create(S.fs2, sizes, ids, idt, npos, fcc, rec); e != 0) {
            creation_error("TVDSPD", d.FS2);
            return e;
        }
        fatigue::RunEnvironment& env = fatigue::run_environment();
        std::vector<float> dir_prob(static_cast<std::size_t>(nwdir));
        for (std::int32_t k = 1; k <= nwdir; ++k) dir_prob[static_cast<std::size_t>(k - 1)] = env.DirProb(k);
        std::vector<float> spm = result.transfer.active_layout(dir_prob, nfreq, nwdir, false, 0);
        // Brings the values to the length the field was created with.
        spm.resize(static_cast<std::size_t>(n), 0.0f);
        std::vector<float> wbp;
        for (const PositionResults& p : result.positions) wbp.insert(wbp.end(), p.weibull, p.weibull + 3);
        put_reals(S.fs2.table(), rec, S.fs2.field(3), zeros(n));
        put_reals(S.fs2.table(), rec, S.fs2.field(4), spm);
        put_reals(S.fs2.table(), rec, S.fs2.field(5), wbp);
    }
    // PCS and PDS.
    struct SeaTable {
        TableHandles* t;
        std::int32_t dir;
        std::vector<float> PositionResults::*member;
        std::string_view text;
    };
    const SeaTable tables[] = {{&S.pcs, d.PCS, &PositionResults::sea_cycles, "(Part Cycles of Sea States):"},
                               {&S.pds, d.PDS, &PositionResults::sea_damage, "(Part Damages of Sea States):"}};
    const std::size_t nsea = static_cast<std::size_t>(std::max(ncell, 0));
    // For each table the order is enter, check, create, write: the check must come before the
    // creation, so that a full directory gets no new record.
    for (const SeaTable& t : tables) {
        if (!enter(bracket, t.dir, *t.t)) return -1;
        if (!room(t.dir, static_cast<std::int64_t>(ncell) * npos, t.text, true)) return 1;
        const std::array<std::int32_t, 1> sizes{ncell * npos}, ids{t.t->field(3)};
        if (const std::int32_t e = create(*t.t, sizes, ids, idt, npos, fcc, rec); e != 0) {
            creation_error("TVDSPD", t.dir);
            return e;
        }
        put_reals(t.t->table(), rec, t.t->field(3),
                  per_position(result, nsea, [&](const PositionResults& p) -> const std::vector<float>& { return p.*(t.member); }));
    }
    return 0;
}

// Stores the long-term components of a point, two moment records and one STA record for each.
// COMPONENT matters only when NCOMP is not positive: 0 then writes a lone static record and other
// values write nothing. Status values are as for TVDSPG_PUT.
std::int32_t TVDSLT_PUT(const ResultsKey& key, const ElementCheckResult& result, std::int32_t COMPONENT) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    const fatigue::ResultsDirectories& d = s.results_directories;
    StorageState& S = st();
    response::DirectoryBracket bracket;
    if (!s.LTSON) return 0;
    const auto npos = static_cast<std::int32_t>(result.positions.size());
    const std::int32_t npdir = s.NPDIR, ncell = s.NCELL;
    const std::string fcc = fcc_of(s);
    std::int32_t status = 0;
    auto write_component = [&](const PointRecords::Component& values) -> std::int32_t {
        const std::int32_t c = values.number;
        // build_component_records passed only entries with k from 1 to 10. KeptComponents must
        // therefore be the same now as when the records were built, or k - 1 could leave the
        // tables.
        const std::int32_t k = s.KeptComponents[static_cast<std::size_t>(c - 1)];
        // The last word is the component's slot c, not its kept number k. The reader builds the
        // same key from the slot where it finds the name.
        const std::array<std::int32_t, 4> idt{key.run, key.object, key.number, c};
        for (int which = 0; which < 2; ++which) {
            TableHandles& t = which == 0 ? *S.comp_m0[static_cast<std::size_t>(k - 1)] : *S.comp_m2[static_cast<std::size_t>(k - 1)];
            // Each kept component has a pair of neighbouring directories. With a base of 30,
            // number 3 puts M0 in 35 and M2 in 36; the reader and the deletion use the same
            // formula.
            const std::int32_t dir = d.moment_base + 2 * k - 1 + which;
            if (!enter(bracket, dir, t)) return -1;
            // The M0 record of a component is checked for room; a shortage ends the
            // storage of the point as one of TVDSPG does (status 1).
            if (which == 0 && !room_for(dir, static_cast<std::int64_t>(ncell) * npos,
                                        S.first_component[static_cast<std::size_t>(k - 1)],
                                        "(Component stress spectral moment M0):", true, "TVDSLT", key.object))
                return 1;
            const std::array<std::int32_t, 1> sizes{ncell * npos}, ids{t.field(3)};
            std::int32_t rec = 0;
            if (const std::int32_t e = create(t, sizes, ids, idt, npos, fcc, rec); e != 0) {
                creation_error("TVDSLT", dir);
                return e;
            }
            put_reals(t.table(), rec, t.field(3), which == 0 ? values.m0 : values.m2);
        }
        // One static record per component: STR has a real value per position and SMX npdir + 1
        // integers per position. The move to this directory must come after the moment records are
        // written.
        if (!enter(bracket, d.STA, S.sta)) return -1;
        const std::array<std::int32_t, 2> sizes{npos, (npdir + 1) * npos}, ids{S.sta.field(3), S.sta.field(4)};
        std::int32_t rec = 0;
        if (const std::int32_t e = create(S.sta, sizes, ids, idt, npos, fcc, rec); e != 0) {
            creation_error("TVDSLT", d.STA);
            return e;
        }
        put_ints(S.sta.table(), rec, S.sta.field(4), values.extremes);
        put_reals(S.sta.table(), rec, S.sta.field(3), values.static_stress);
        return 0;
    };
    if (s.NCOMP > 0) {
        std::vector<PointRecords::Component> own;
        if (!result.saved.built) build_component_records(result, s, own);
        // Components built in advance are used as they stand; otherwise own holds the ones built
        // just above. The first failure ends the loop, and later components are not tried.
        for (const PointRecords::Component& values : result.saved.built ? result.saved.components : own) {
            status = write_component(values);
            if (status != 0) return status;
        }
    } else if (COMPONENT == 0) {
        // The static-stress record alone, in the first slot.
        const std::array<std::int32_t, 4> idt{key.run, key.object, key.number, 1};
        if (!enter(bracket, d.STA, S.sta)) return -1;
        const std::array<std::int32_t, 2> sizes{npos, (npdir + 1) * npos}, ids{S.sta.field(3), S.sta.field(4)};
        std::int32_t rec = 0;
        if (const std::int32_t e = create(S.sta, sizes, ids, idt, npos, fcc, rec); e != 0) {
            creation_error("TVDSLT", d.STA);
            return e;
        }
        std::vector<float> str(static_cast<std::size_t>(npos), 0.0f);
        // Reads the first npos entries, which are those of component 1 in the position-first
        // layout; positions beyond the result keep 0.
        for (std::int32_t p = 0; p < npos && static_cast<std::size_t>(p) < result.component_static.size(); ++p)
            str[static_cast<std::size_t>(p)] = result.component_static[static_cast<std::size_t>(p)];
        put_ints(S.sta.table(), rec, S.sta.field(4), std::vector<std::int32_t>(static_cast<std::size_t>((npdir + 1) * npos), 0));
        put_reals(S.sta.table(), rec, S.sta.field(3), str);
    }
    return status;
}

namespace {

// The kept components of a run: their count and numbers, the name of each kept
// entry and the long-term definition's list of component names.
struct KeptLists {
    std::int32_t count = 0;
    std::array<std::int32_t, 10> numbers{};
    std::array<std::string, 10> kept_names;
    std::int32_t requested_count = 0;
    std::array<std::string, 10> requested_names;
};

// Names are compared at exactly 3 characters, so they are cut or padded alike on both sides: "P1"
// becomes "P1 ".
std::string name3(std::string_view v) {
    std::string n(v.substr(0, std::min<std::size_t>(v.size(), 3)));
    n.resize(3, ' ');
    return n;
}

// The counts are held to 0 to 10, the size of the arrays, because the search loops over them
// directly. The ten names are copied regardless of the counts.
KeptLists lists_of(const fatigue::RunStateCommon& s) {
    KeptLists k;
    k.count = std::clamp(s.NCOMP, 0, 10);
    k.numbers = s.KeptComponents;
    k.requested_count = std::clamp(s.long_term.LongTermComponentCount, 0, 10);
    for (std::size_t i = 0; i < 10; ++i) {
        k.kept_names[i] = name3(s.LTCNAM.view(i));
        k.requested_names[i] = name3(s.long_term.LongTermComponents.view(i));
    }
    return k;
}

// The lists as saved with the run in its RUN record (sizes, integers and texts);
// false when the saved state cannot be held in memory.
bool saved_lists(std::int32_t run, KeptLists& lists, bool& missing) {
    static storage::FieldHandles h{"RUN.IRZ", "RUN.IRS", "RUN.TRS"};
    missing = !h.ensure() || h.table() <= 0 || run <= 0;
    // Without a usable RUN record the lists stay as the caller set them, and the search goes on
    // with those of the current run state.
    if (missing) return true;
    std::unique_ptr<fatigue::SavedRunState> saved(new (std::nothrow) fatigue::SavedRunState{});
    // The saved state is unpacked over a copy of the current one, so the live run state is not
    // touched. The non-throwing new gives null when memory runs out, which the next line turns
    // into false.
    std::unique_ptr<fatigue::RunStateCommon> copy(new (std::nothrow) fatigue::RunStateCommon(fatigue::run_state()));
    if (!saved || !copy) return false;
    engine::read_saved_run_state(h.table(), run, {h.field(0), h.field(1), 0, h.field(2)}, *saved);
    fatigue::unpack_run_state(*saved, *copy);
    lists = lists_of(*copy);
    return true;
}

}  // namespace

// Turns a component number into its name and leaves the search to long_term_component_get. The
// number refers to the list of the current run state even when the search itself uses the lists of
// the run record; outside 1 to 10 it becomes three blanks.
std::int32_t TVDSLT_GET(const ResultsKey& key, std::int32_t COMPONENT, bool from_run_record, StoredComponent& out) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    // The requested name is the entry of the run state's component list.
    const std::string wanted = COMPONENT >= 1 && COMPONENT <= 10
                                   ? name3(s.long_term.LongTermComponents.view(static_cast<std::size_t>(COMPONENT - 1)))
                                   : std::string(3, ' ');
    return long_term_component_get(key, wanted, from_run_record, out);
}

// Finds the name among the requested components, then among the kept ones, and reads the records
// of the slot found. An unknown name also returns 0, after a message, so the caller has to look at
// out.found and out.fatigue_stress. Both are set but not cleared here, and out should come in
// fresh. Missing records give -1, failed memory -6.
std::int32_t long_term_component_get(const ResultsKey& key, std::string_view name, bool from_run_record,
                                     StoredComponent& out) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    const fatigue::ResultsDirectories& d = s.results_directories;
    StorageState& S = st();
    response::DirectoryBracket bracket;
    const std::int32_t npdir = s.NPDIR, ncell = s.NCELL;
    const std::string wanted = name3(name);
    KeptLists lists = lists_of(s);
    if (from_run_record) {
        bool missing = false;
        if (!saved_lists(key.run, lists, missing)) {
            MSGPUT("/TVSLT/ ERROR IN MEMORY ALLOCATION");
            MSGUSE(2);
            return -6;
        }
    }
    const std::array<std::int32_t, 3> idt3{key.run, key.object, key.number};
    auto locate = [&](TableHandles& t, std::int32_t dir, std::span<const std::int32_t> idt) -> std::int32_t {
        std::int32_t r = 0;
        if (enter(bracket, dir, t)) r = find(t, idt);
        if (r <= 0) missing_report(dir, key, MissingForm::LongTerm);
        return r;
    };
    for (std::int32_t e = 1; e <= lists.requested_count; ++e) {
        if (lists.requested_names[static_cast<std::size_t>(e - 1)] != wanted) continue;
        for (std::int32_t j = 1; j <= lists.count; ++j) {
            if (lists.kept_names[static_cast<std::size_t>(j - 1)] != wanted) continue;
            // The slot j goes into the key while the kept number r picks the tables. A name in
            // slot 2 with number 3 is read from XX0 and XX2 with a key ending in 2.
            const std::int32_t r = lists.numbers[static_cast<std::size_t>(j - 1)];
            const std::array<std::int32_t, 4> idt4{key.run, key.object, key.number, j};
            std::int32_t rec = 0;
            std::int32_t npos = 0;
            // The fatigue stress has no component tables: its moments come from the point's MM0
            // and MM2 and its extremes from FS1, under the three-word key. Only the static stress
            // is read from STA, under the key with the slot.
            if (r == 0) {
                out.fatigue_stress = true;
                if ((rec = locate(S.mm0, d.MM0, idt3)) <= 0) return -1;
                npos = get_ints(S.mm0.table(), rec, S.mm0.field(2), 1)[0];
                out.m0 = get_reals(S.mm0.table(), rec, S.mm0.field(3), ncell * npos);
                if ((rec = locate(S.mm2, d.MM2, idt3)) <= 0) return -1;
                out.m2 = get_reals(S.mm2.table(), rec, S.mm2.field(3), ncell * npos);
                if ((rec = locate(S.sta, d.STA, idt4)) <= 0) return -1;
                out.fcc = get_text(S.sta.table(), rec, S.sta.field(1), 8);
                out.static_stress = get_reals(S.sta.table(), rec, S.sta.field(3), npos);
                if ((rec = locate(S.fs1, d.FS1, idt3)) <= 0) return -1;
                out.extreme = get_ints(S.fs1.table(), rec, S.fs1.field(5), (npdir + 1) * npos);
            } else if (r >= 1 && r <= 10) {
                // Set before the records are read, so it means something only when the return
                // value is 0.
                out.found = true;
                out.name = wanted;
                TableHandles& t0 = *S.comp_m0[static_cast<std::size_t>(r - 1)];
                TableHandles& t2 = *S.comp_m2[static_cast<std::size_t>(r - 1)];
                if ((rec = locate(t0, d.moment_base + 2 * r - 1, idt4)) <= 0) return -1;
                npos = get_ints(t0.table(), rec, t0.field(2), 1)[0];
                out.m0 = get_reals(t0.table(), rec, t0.field(3), ncell * npos);
                if ((rec = locate(t2, d.moment_base + 2 * r, idt4)) <= 0) return -1;
                out.m2 = get_reals(t2.table(), rec, t2.field(3), ncell * npos);
                if ((rec = locate(S.sta, d.STA, idt4)) <= 0) return -1;
                out.fcc = get_text(S.sta.table(), rec, S.sta.field(1), 8);
                out.extreme = get_ints(S.sta.table(), rec, S.sta.field(4), (npdir + 1) * npos);
                out.static_stress = get_reals(S.sta.table(), rec, S.sta.field(3), npos);
            } else {
                // Leaves the loop over the kept names only; a later requested entry of the same
                // name is still tried before the message below.
                break;
            }
            out.npos = npos;
            // A successful read changes the run state: its check kind becomes the one stored with
            // the record. room_for and fcc_of read that value in later stores.
            s.CHKKND.assign(out.fcc);
            return 0;
        }
    }
    MSGPUT("Invalid name of stress component");
    MSGADD(1, wanted);
    MSGADD(0, ". Stress component is skipped.");
    MSGUSE(2);
    return 0;
}

namespace {

// Deletes the records of every results table whose key begins with the words of
// prefix. The records of each table are found by their key (their run and point are
// its first words) and deleted in the order of the table's chain, as a walk of the
// chain would find them; the pages the deletions change are journalled for every
// table before any of them is written, and made lasting with one sync. STATUS: 0, or
// the status of the last directory switch that failed.
void delete_keyed_results(std::span<const std::int32_t> prefix, std::int32_t& STATUS) {
    STATUS = 0;
    fatigue::RunStateCommon& s = fatigue::run_state();
    const fatigue::ResultsDirectories& d = s.results_directories;
    StorageState& S = st();
    response::DirectoryBracket bracket;
    std::vector<std::pair<TableHandles*, std::int32_t>> tables{
        {&S.fs1, d.FS1}, {&S.fs2, d.FS2}, {&S.pcs, d.PCS}, {&S.pds, d.PDS}, {&S.mm0, d.MM0},
        {&S.mm1, d.MM1}, {&S.mm2, d.MM2}, {&S.mm4, d.MM4}, {&S.sta, d.STA}};
    // Without a base the component directories do not exist, and the formula would give numbers
    // that belong to no component.
    if (d.moment_base > 0)
        for (std::int32_t k = 1; k <= 10; ++k) {
            tables.emplace_back(S.comp_m0[static_cast<std::size_t>(k - 1)].get(), d.moment_base + 2 * k - 1);
            tables.emplace_back(S.comp_m2[static_cast<std::size_t>(k - 1)].get(), d.moment_base + 2 * k);
        }
    // Carries the findings of the first pass to the second. The directory is kept with the records
    // because it has to be made current again before they are deleted.
    struct Doomed {
        TableHandles* table;
        std::int32_t directory;
        std::vector<std::int32_t> records;
    };
    std::vector<Doomed> work;
    bool journalled = true;
    for (auto& [t, dir] : tables) {
        if (dir <= 0) continue;
        if (const std::int32_t e = bracket.switch_to(dir); e != 0) {
            // A directory that cannot be entered is noted and the remaining tables are still
            // handled, so a non-zero STATUS does not mean that nothing was deleted.
            STATUS = e;
            continue;
        }
        if (!t->h->ensure() || t->table() <= 0) continue;
        std::vector<std::int32_t> records;
        if (!storage::key_prefix_records(t->table(), t->field(0), prefix, records)) {
            // A key tree not kept sorted: the chain is walked.
            std::int32_t rec = storage::JNOADR;
            RQADAD(t->table(), storage::JALLNX, rec);
            while (rec > 0) {
                const auto idt = get_ints(t->table(), rec, t->field(0), static_cast<std::int32_t>(prefix.size()));
                if (std::equal(prefix.begin(), prefix.end(), idt.begin(), idt.end())) records.push_back(rec);
                RQADAD(t->table(), storage::JALLNX, rec);
            }
        }
        if (records.empty()) continue;
        storage::chain_order(t->table(), records);
        // A journal that cannot be written ahead is met again, and reported, by the
        // deletion's own writes.
        if (journalled) journalled = storage::journal_deletion(t->table(), records) == 0;
        work.push_back({t, dir, std::move(records)});
    }
    if (work.empty()) return;
    // Has to stand between the two passes. Inside the first loop it would run once per table, up
    // to 29 times with the nine point tables and the twenty component tables.
    if (journalled) (void)storage::make_journals_lasting();
    for (Doomed& w : work) {
        if (const std::int32_t e = bracket.switch_to(w.directory); e != 0) {
            STATUS = e;
            continue;
        }
        storage::delete_variable_records(w.table->table(), w.records);
    }
}

}  // namespace

// The run is the first key word in each of the tables, so a prefix of one word covers the points,
// components and static records of the run.
void TVDeleteRunResults(std::int32_t RUNREC, std::int32_t& STATUS) {
    const std::array<std::int32_t, 1> run{RUNREC};
    delete_keyed_results(run, STATUS);
}

// Three words match the point's records and also the four-word keys of its components and static
// stresses. The status is dropped, so a caller does not learn of a directory that could not be
// entered.
void delete_point_results(const ResultsKey& key) {
    const std::array<std::int32_t, 3> point{key.run, key.object, key.number};
    std::int32_t status = 0;
    delete_keyed_results(point, status);
}

}  // namespace engine
