// fatigue/engine/run_record.cpp
//
// TVRUNR, TVRESV, TVIntArrayLength and TVRUNT: the RUN record of a fatigue run and
// the saved copy of the run state in it.
#include "fatigue/engine/run_record.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "fatigue/engine/run_environment.hpp"
#include "fatigue/model/census.hpp"
#include "fatigue/model/model_hooks.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/work_arrays.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

// The order here must match the list of names in run_fields() exactly, because each enumerator is
// the position of its field in that list: kNam is 0 for "RUN.NAM" and kLcs is 25 for "RUN.LCS". A
// field added in only one of the two places shifts every later access to a wrong field.
enum Run : std::size_t { kNam, kTxt, kCod, kTyp, kLsn, kStr, kKey, kFcm, kWsp, kWbl, kDfl, kCrs, kFlv, kChk, kFcp,
                         kFcs, kSpe, kIrz, kIrs, kRrs, kLrs, kTrs, kRes, kMem, kHot, kLcs };
// One shared set of handles for the RUN table. Callers switch to directory 2 and call ensure()
// before they use a table or field number from it.
storage::FieldHandles& run_fields() {
    static storage::FieldHandles h{"RUN.NAM", "RUN.TXT", "RUN.COD", "RUN.TYP", "RUN.LSN", "RUN.STR", "RUN.KEY",
                                   "RUN.FCM", "RUN.WSP", "RUN.WBL", "RUN.DFL", "RUN.CRS", "RUN.FLV", "RUN.CHK",
                                   "RUN.FCP", "RUN.FCS", "RUN.SPE", "RUN.IRZ", "RUN.IRS", "RUN.RRS", "RUN.LRS",
                                   "RUN.TRS", "RUN.RES", "RUN.MEM", "RUN.HOT", "RUN.LCS"};
    return h;
}
storage::FieldHandles& admin_fields() {
    static storage::FieldHandles h{"ADM.INX"};
    return h;
}

// The name right-adjusted in 8 characters, the form of the keys of run records.
std::string right_adjusted(std::string_view name) {
    // Blanks and NULs are cut from the end and blanks from the front, then the rest is padded on
    // the left: "AB  " gives six blanks and "AB". A longer name keeps its first 8 characters, so
    // two names that differ only after the eighth share one key. A blank name gives 8 blanks.
    std::string t(name);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
    const auto first = t.find_first_not_of(' ');
    t = first == std::string::npos ? std::string() : t.substr(first);
    if (t.size() >= 8) return t.substr(0, 8);
    return std::string(8 - t.size(), ' ') + t;
}

// Text field access with the buffer's length, cut to the field's width.
void text_field(std::int32_t op, storage::FieldHandles& h, std::size_t f, std::int32_t rec, std::span<char> value,
                std::size_t width) {
    // A field the table does not have is passed over, and on a read the caller's text then keeps
    // what it held.
    if (!h.has(f)) return;
    // The buffer starts blank, so a value shorter than the field is stored padded with blanks and
    // a longer one is cut at the width.
    std::string buffer(width, ' ');
    if (op == storage::JPUT)
        for (std::size_t i = 0; i < width && i < value.size(); ++i) buffer[i] = value[i];
    std::int32_t n = static_cast<std::int32_t>(width);
    RQXC1(op, h.table(), rec, h.field(f), buffer, n);
    // The whole of the caller's text is set: positions beyond the field's width and NUL characters
    // become blanks, so no remains of an earlier value stay behind.
    if (op == storage::JGET)
        for (std::size_t i = 0; i < value.size(); ++i) value[i] = i < width && buffer[i] != '\0' ? buffer[i] : ' ';
}

// The key must have the form right_adjusted() gives. A result of 0 means that no run has that
// name; a found record is above 0.
std::int32_t find_run(storage::FieldHandles& h, const std::string& key) {
    std::int32_t pos = 0, rec = storage::JNOADR;
    RQFNDC(h.table(), h.field(kNam), key, pos, rec);
    return rec > 0 ? rec : 0;
}

// Only the first 7 characters are compared, since the check kind is kept in a field of 8 and comes
// back with a trailing blank.
bool hotspot_run(const fatigue::RunStateCommon& s) { return s.CHKKND.view().substr(0, 7) == "HOTSPOT"; }

// The session index of the model: the number of administration records.
std::int32_t session_index() {
    // The administration records are counted in directory 1, while the run record lives in
    // directory 2. TVRUNR therefore takes this number before it opens its own bracket.
    response::DirectoryBracket bracket;
    bracket.switch_to(1);
    auto& h = admin_fields();
    h.ensure();
    std::int32_t n = 0;
    if (h.table() > 0) RQNREC(h.table(), n);
    return n;
}

// Writes the values into an array field of the record unless it holds them already,
// so that a state saved again unchanged writes nothing: a field of fixed size (RUN.RRS,
// RUN.LRS, RUN.IRZ) holds them when its first words are the values, a variable one
// (RUN.IRS) when it holds those words and no more.
template <class T>
void put_unless_stored(std::int32_t t, std::int32_t rec, std::int32_t f, std::span<T> values, bool fixed_size) {
    const std::int32_t n = static_cast<std::int32_t>(values.size());
    // There is room for one value more than is to be stored, and n + 1 are asked for, so that a
    // longer stored array shows itself: with 3 new values and 4 stored, got is 4 and a variable
    // field is written again even if the first 3 agree.
    std::vector<T> stored(values.size() + 1);
    std::int32_t got = 0;
    if constexpr (std::is_same_v<T, float>) RQXRA1(storage::JGET, t, rec, f, stored, n + 1, got);
    else RQXIA1(storage::JGET, t, rec, f, stored, n + 1, got);
    const bool count_held = fixed_size ? got >= n : got == n;
    // The bytes are compared rather than the numbers, so a NaN equals the same NaN and is not
    // rewritten each time, while 0.0 and -0.0 count as different.
    if (count_held && std::equal(values.begin(), values.end(), stored.begin(),
                                 [](T a, T b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }))
        return;
    std::int32_t nval = n;
    if constexpr (std::is_same_v<T, float>) RQXRA1(storage::JPUT, t, rec, f, values, n, nval);
    else RQXIA1(storage::JPUT, t, rec, f, values, n, nval);
}

// The same for the texts of RUN.TRS (fixed size): count texts of the length.
void put_texts_unless_stored(std::int32_t t, std::int32_t rec, std::int32_t f, std::span<char> texts,
                             std::int32_t count, std::int32_t length) {
    std::vector<char> stored(texts.size() + static_cast<std::size_t>(length), ' ');
    std::int32_t got = 0, chars = length;
    RQXCA1(storage::JGET, t, rec, f, storage::TextArray{stored, length}, count + 1, got, chars);
    // The stored texts count as the same only if their element length agrees too; equal characters
    // split at another length would be another array.
    if (got >= count && chars == length && std::equal(texts.begin(), texts.end(), stored.begin())) return;
    std::int32_t nval = count;
    chars = length;
    RQXCA1(storage::JPUT, t, rec, f, storage::TextArray{texts, length}, count, nval, chars);
}

}  // namespace

// Takes the length of an integer array from the header in its first six words, without reading the
// members. A second word of -1 means an empty array, otherwise the fifth word is the length, and a
// negative one counts as 0. An invalid table, record or field number also gives 0.
std::int32_t TVIntArrayLength(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD) {
    if (IDTAB < 1 || IAREC < 1 || IDFLD < 1) return 0;
    std::int32_t header[6] = {0, 0, 0, 0, 0, 0};
    std::int32_t nval = 6;
    RQXIA1(storage::JGET, IDTAB, IAREC, IDFLD, header, 6, nval);
    if (header[1] == -1) return 0;
    return std::max(header[4], 0);
}

// Appends the values to one of the four lists of a run record. Only the first three characters of
// KIND count, in capitals, and an unknown kind is ignored. The values are added behind those
// already there and are not checked for duplicates, so a repeated call lengthens the list.
void TVRUNT(std::string_view KIND, std::int32_t IAREC, std::int32_t N, std::span<const std::int32_t> VALUES) {
    const std::string_view kind = KIND.substr(0, std::min<std::size_t>(3, KIND.size()));
    std::size_t f = 0;
    if (kind == "RES") f = kRes;
    else if (kind == "MEM") f = kMem;
    else if (kind == "HOT") f = kHot;
    else if (kind == "LCS") f = kLcs;
    else return;
    // The count is held to what VALUES really contains: N = 10 with 4 values appends 4.
    const std::int32_t n = std::min<std::int32_t>(N, static_cast<std::int32_t>(VALUES.size()));
    if (n < 1 || IAREC < 1) return;
    response::DirectoryBracket bracket;
    bracket.switch_to(2);
    auto& h = run_fields();
    h.ensure();
    if (!h.has(f)) return;
    // A copy that may be written to, because VALUES is read-only and the access routine takes its
    // array as a changeable one.
    std::vector<std::int32_t> values(VALUES.begin(), VALUES.begin() + n);
    std::int32_t count = n;
    DEDYIA(storage::JAPP, h.table(), IAREC, h.field(f), 1, count, values);
}

// Reads the sizes first and then only as many integers, logicals and texts as they announce. The
// caller can pass 0 as the logicals field to leave those out. The reals are not read here;
// TVRESV("GET") reads them as well.
void engine::read_saved_run_state(std::int32_t table, std::int32_t run, const SavedStateFields& fields,
                                  fatigue::SavedRunState& saved) {
    std::int32_t n = fatigue::kSizeWords;
    RQXIA1(storage::JGET, table, run, fields.irz, saved.irz, n, n);
    // Each count from the record is clamped to the capacity of its buffer before it is used, so a
    // damaged or foreign size cannot make the read run past the end of the array.
    n = std::clamp(saved.irz[0], 0, fatigue::kSavedIntegerWork);
    if (n > 0) RQXIA1(storage::JGET, table, run, fields.irs, saved.irs, n, n);
    std::int32_t logicals = fields.lrs > 0 ? std::clamp(saved.irz[2], 0, fatigue::kLogicalCapacity) : 0;
    if (logicals > 0) RQXIA1(storage::JGET, table, run, fields.lrs, saved.lrs, logicals, logicals);
    const std::int32_t texts = std::clamp(saved.irz[3], 0, fatigue::kTextCapacity);
    std::int32_t m = texts, length = fatigue::kTextLength;
    if (texts > 0)
        RQXCA1(storage::JGET, table, run, fields.trs, storage::TextArray{saved.trs, fatigue::kTextLength}, texts, m,
               length);
    // The sizes are replaced by what was read, so unpacking does not rely on parts that were not
    // filled. The second one is 0 because no reals were fetched.
    saved.irz = {n, 0, logicals, texts};
}

// Returns the member list of the current run, empty when no run is current or the field cannot be
// found. Unlike TVRUNT it does not switch the directory itself.
std::vector<std::int32_t> engine::current_run_members() {
    std::vector<std::int32_t> members;
    std::int32_t rt = 0, rf = 0, rk = 0, st = 0;
    RQFNAM("RUN.MEM", rt, rf, rk, st);
    const std::int32_t run = fatigue::run_state().CURREC;
    if (st != 0 || run <= 0) return members;
    std::int32_t n = TVIntArrayLength(rt, run, rf);
    members.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
    if (n > 0) DEDYIA(storage::JGET, rt, run, rf, 1, n, members);
    // The read may hand back a smaller count than the header announced; the list is cut to it so
    // that no filler zeros pass as member records.
    members.resize(static_cast<std::size_t>(std::max(n, 0)));
    return members;
}

namespace fatigue {
// Status is 0 in every case, as TVRUNT reports nothing. The records go to the run in CURREC, and
// with no current run they are dropped.
void append_run_members(std::span<const std::int32_t> records, std::int32_t& status) {
    status = 0;
    ::TVRUNT("MEM", run_state().CURREC, static_cast<std::int32_t>(records.size()), records);
}

// Gives the model code its way back into the run engine: saving and restoring the run state, the
// wave environment, and the member list of the census. It has to be called before a run is
// created, since the census that TVRUNR starts delivers its members through this binding.
void bind_run_engine_hooks() {
    auto& hooks = model_hooks();
    hooks.run_state = [](std::string_view mode, std::int32_t address, std::int32_t& status) {
        ::TVRESV(mode, address, status);
    };
    hooks.wave_environment = [](std::string_view mode, std::int32_t& status) {
        // The separate error code of the wave environment ends here; the caller of the hook sees
        // only the status.
        std::int32_t enverr = 0;
        ::TVGENV(mode, 0, enverr, status);
    };
    bind_census_member_list(append_run_members);
}
}  // namespace fatigue

// Saves the run state into a run record (PUT) or restores it from one (GET). Another operation, a
// missing table, a table without records or an address below 1 leaves everything as it is with
// STATUS 0. STATUS is -6 when memory cannot be had.
void TVRESV(std::string_view OPER, std::int32_t IAREC, std::int32_t& STATUS) {
    STATUS = 0;
    const std::string op(OPER.substr(0, std::min<std::size_t>(3, OPER.size())));
    const bool put = op == "PUT" || op == "Put";
    const bool get = op == "GET" || op == "Get";
    if (!put && !get) return;
    response::DirectoryBracket bracket;
    bracket.switch_to(2);
    auto& h = run_fields();
    h.ensure();
    if (h.table() < 1) return;
    std::int32_t records = 0;
    RQNREC(h.table(), records);
    if (records < 1 || IAREC < 1) return;
    fatigue::WorkArray<std::int32_t, 1> work;
    if (!work.allocate({fatigue::upto(fatigue::kSavedIntegerWork)})) {
        MSGPUT("/TVRESV/ ERROR IN MEMORY ALLOCATION");
        MSGPUT(" ");
        MSGUSE(2);
        STATUS = -6;
        return;
    }
    auto& state = fatigue::run_state();
    auto saved = std::make_unique<fatigue::SavedRunState>();
    const std::int32_t t = h.table();
    if (put) {
        // A record holds the state of its own run: its address, name, check kind and
        // shell side are the record's, whichever run the prints and exports selected
        // last. A record that is no longer there (its run deleted) is not written.
        if (!RQVADR(IAREC, t)) return;
        // The record's own values go into a copy, so saving an older run does not change which run
        // is selected in memory.
        auto as_saved = std::make_unique<fatigue::RunStateCommon>(state);
        as_saved->CURREC = IAREC;
        text_field(storage::JGET, h, kNam, IAREC, as_saved->RUNNAM.all(), 8);
        text_field(storage::JGET, h, kChk, IAREC, as_saved->CHKKND.all(), 8);
        text_field(storage::JGET, h, kFcs, IAREC, as_saved->CHKSID.all(), 8);
        if (hotspot_run(*as_saved)) {
            // The number of hot spots is counted from the list in the record. The state in memory
            // takes it over only when the record belongs to the current run.
            as_saved->NRUNHS = TVIntArrayLength(t, IAREC, h.field(kHot));
            if (IAREC == state.CURREC) state.NRUNHS = as_saved->NRUNHS;
        }
        // The fatigue life is not part of the run state but a named variable, so it is fetched
        // here and packed along with it.
        float life = 0.0f;
        HXGERC("FATIGUE LIFE", life);
        fatigue::pack_run_state(*as_saved, life, *saved);
        saved->irz = {fatigue::kSavedIntegers, fatigue::kSavedReals, fatigue::kSavedLogicals, fatigue::kTextCapacity};
        // This is the one array of variable size, so it must match in length as well; the others
        // may have unused words behind the values.
        put_unless_stored(t, IAREC, h.field(kIrs), std::span<std::int32_t>(saved->irs).first(fatigue::kSavedIntegers),
                          false);
        put_unless_stored(t, IAREC, h.field(kRrs), std::span<float>(saved->rrs).first(fatigue::kSavedReals), true);
        put_unless_stored(t, IAREC, h.field(kLrs), std::span<std::int32_t>(saved->lrs).first(fatigue::kSavedLogicals),
                          true);
        put_texts_unless_stored(t, IAREC, h.field(kTrs), saved->trs, fatigue::kTextCapacity, fatigue::kTextLength);
        // The sizes tell a later reader how much of each array is valid, so they have to agree
        // with the counts used in the writes above.
        put_unless_stored(t, IAREC, h.field(kIrz), std::span<std::int32_t>(saved->irz), true);
        // TVRUNR uses the first of these sizes to reserve room for the integers of the next run
        // record.
        state.saved_sizes = saved->irz;
        state.saved_record = IAREC;
        return;
    }
    std::int32_t n = fatigue::kSizeWords;
    RQXIA1(storage::JGET, t, IAREC, h.field(kIrz), saved->irz, n, n);
    n = fatigue::kSavedIntegerWork;
    RQXIA1(storage::JGET, t, IAREC, h.field(kIrs), saved->irs, n, n);
    // The announced count is lowered to the number of integers obtained: a size of 500 with 480
    // words read becomes 480.
    saved->irz[0] = std::min(saved->irz[0], std::max(n, 0));
    n = fatigue::kRealCapacity;
    RQXRA1(storage::JGET, t, IAREC, h.field(kRrs), saved->rrs, n, n);
    n = fatigue::kLogicalCapacity;
    RQXIA1(storage::JGET, t, IAREC, h.field(kLrs), saved->lrs, n, n);
    n = fatigue::kTextCapacity;
    std::int32_t length = fatigue::kTextLength;
    RQXCA1(storage::JGET, t, IAREC, h.field(kTrs), storage::TextArray{saved->trs, fatigue::kTextLength}, n, n, length);
    // Unlike the census step of TVRUNR, this replaces the state in memory directly, with
    // everything the saved copy provides.
    fatigue::unpack_run_state(*saved, state);
    state.saved_record = IAREC;
}

// PUT creates a new run record from the arguments and the run state; any other operation looks the
// run up by name and fills the arguments and the state from it. STATUS is -1 when PUT finds no
// table or cannot create the record, and 1 when the run to be read, or the table, does not exist.
// After a PUT it can also carry the status of TVRESV.
void TVRUNR(std::string_view OPER, std::span<char> NAME, std::span<char> TEXT, std::span<char> CHKPNT,
            std::span<char> FATCHK, std::span<char> CHKTYP, std::span<char> LSNAME, float& THRESH,
            std::span<char> METHOD, std::span<char> SPECTRA, float& FLIFE, std::span<char> CRS, float& DFC,
            std::int32_t& STATUS) {
    STATUS = 0;
    auto& state = fatigue::run_state();
    const bool put = OPER.substr(0, std::min<std::size_t>(3, OPER.size())) == "PUT";
    const std::string key = right_adjusted(std::string_view(NAME.data(), NAME.size()));
    const std::int32_t session = put ? session_index() : 0;
    response::DirectoryBracket bracket;
    bracket.switch_to(2);
    auto& h = run_fields();
    h.ensure();
    if (h.table() < 1) {
        STATUS = put ? -1 : 1;
        return;
    }
    const std::int32_t t = h.table();
    // SPECTRA holds four names of equal length end to end: 80 characters make four of 20, 64 make
    // four of 16.
    const std::size_t spectrum_length = SPECTRA.size() / 4;
    auto spectrum = [&](std::size_t i) { return SPECTRA.subspan(i * spectrum_length, spectrum_length); };

    if (put) {
        RQNREC(t, state.NRUNS);
        // The room is at least the standard one, and one word more than the last saved state took
        // if that is larger.
        const std::int32_t room = std::max(fatigue::kSavedIntegerRoom, state.saved_sizes[0] + 1);
        const std::int32_t sizes[1] = {room}, ids[1] = {h.field(kIrs)};
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 1, sizes, ids, rec, ierr);
        if (ierr != 0 || rec <= 0) {
            MSGPUT("TVRUNR: RQ database error in creating new record");
            MSGPUT("for the run");
            MSGADD(1, key);
            MSGUSE(2);
            STATUS = -1;
            return;
        }
        // The new record must be current before the census runs, because append_run_members adds
        // the members to the record in CURREC.
        state.CURREC = rec;
        // Counted again so that the number includes the new record; after a failed creation the
        // count from before stands.
        RQNREC(t, state.NRUNS);
        std::string k = key;
        text_field(storage::JPUT, h, kNam, rec, k, 8);
        text_field(storage::JPUT, h, kTxt, rec, TEXT, 72);
        text_field(storage::JPUT, h, kCod, rec, FATCHK, 20);
        text_field(storage::JPUT, h, kTyp, rec, CHKTYP, 16);
        text_field(storage::JPUT, h, kLsn, rec, LSNAME, 16);
        RQXR1(storage::JPUT, t, rec, h.field(kStr), THRESH);
        std::int32_t session_word = session;
        RQXI1(storage::JPUT, t, rec, h.field(kKey), session_word);
        text_field(storage::JPUT, h, kFcm, rec, METHOD, 20);
        {
            // In the record each name has a fixed 20 characters. With names of 16, the second one
            // still starts at position 20 and positions 16 to 19 stay blank.
            std::string wsp(80, ' ');
            for (std::size_t i = 0; i < 4; ++i)
                for (std::size_t c = 0; c < 20 && c < spectrum_length; ++c) wsp[i * 20 + c] = spectrum(i)[c];
            std::int32_t n = 4, length = 20;
            RQXCA1(storage::JPUT, t, rec, h.field(kWsp), storage::TextArray{wsp, 20}, 4, n, length);
        }
        RQXI1(storage::JPUT, t, rec, h.field(kWbl), state.WBLOPT);
        RQXR1(storage::JPUT, t, rec, h.field(kDfl), FLIFE);
        text_field(storage::JPUT, h, kCrs, rec, CRS, 72);
        RQXR1(storage::JPUT, t, rec, h.field(kFlv), DFC);
        text_field(storage::JPUT, h, kChk, rec, state.CHKKND.all(), 8);
        text_field(storage::JPUT, h, kFcp, rec, CHKPNT, 15);
        text_field(storage::JPUT, h, kFcs, rec, state.CHKSID.all(), 8);
        if (state.NSPEXP > 0) {
            std::int32_t n = 5;
            RQXIA1(storage::JPUT, t, rec, h.field(kSpe), state.stress_range_exponents, 5, n);
        }
        // The census walks the members of the superelement directory and appends the
        // selected ones to the new record's member list.
        std::int32_t st = 0;
        TVElementTypeCensus(st);
        // The state is saved last: TVRESV reads the name, check kind and shell side back from this
        // record, and the census results have to be in the state by then.
        TVRESV("PUT", rec, STATUS);
        return;
    }

    // A name that is not found returns before any argument or the current run is changed.
    const std::int32_t rec = find_run(h, key);
    if (rec == 0) {
        STATUS = 1;
        return;
    }
    state.CURREC = rec;
    text_field(storage::JGET, h, kTxt, rec, TEXT, 72);
    text_field(storage::JGET, h, kCod, rec, FATCHK, 20);
    text_field(storage::JGET, h, kTyp, rec, CHKTYP, 16);
    text_field(storage::JGET, h, kLsn, rec, LSNAME, 16);
    RQXR1(storage::JGET, t, rec, h.field(kStr), THRESH);
    text_field(storage::JGET, h, kFcm, rec, METHOD, 20);
    {
        std::string wsp(80, ' ');
        std::int32_t n = 4, length = 20;
        RQXCA1(storage::JGET, t, rec, h.field(kWsp), storage::TextArray{wsp, 20}, 4, n, length);
        // The reverse of the packing in the PUT branch. The test c < 20 comes before the access,
        // so names longer than 20 in the caller's text are filled up with blanks and do not run
        // into the next name.
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t c = 0; c < spectrum_length; ++c)
                spectrum(i)[c] = c < 20 && wsp[i * 20 + c] != '\0' ? wsp[i * 20 + c] : ' ';
    }
    RQXI1(storage::JGET, t, rec, h.field(kWbl), state.WBLOPT);
    RQXR1(storage::JGET, t, rec, h.field(kDfl), FLIFE);
    text_field(storage::JGET, h, kCrs, rec, CRS, 72);
    RQXR1(storage::JGET, t, rec, h.field(kFlv), DFC);
    text_field(storage::JGET, h, kChk, rec, state.CHKKND.all(), 8);
    text_field(storage::JGET, h, kFcp, rec, CHKPNT, 15);
    text_field(storage::JGET, h, kFcs, rec, state.CHKSID.all(), 8);
    {
        std::int32_t n = 5;
        RQXIA1(storage::JGET, t, rec, h.field(kSpe), state.stress_range_exponents, 5, n);
    }
    // The census of the run, taken straight from the saved integers and texts.
    {
        auto saved = std::make_unique<fatigue::SavedRunState>();
        engine::read_saved_run_state(t, rec, {h.field(kIrz), h.field(kIrs), 0, h.field(kTrs)}, *saved);
        // The saved state is unpacked into a copy and only the five census items are taken over.
        // Unpacking into the state itself would also replace the values just read from the
        // record's own fields.
        auto copy = std::make_unique<fatigue::RunStateCommon>(state);
        fatigue::unpack_run_state(*saved, *copy);
        state.NELTYP = copy->NELTYP;
        state.ELTYPE = copy->ELTYPE;
        state.census_data = copy->census_data;
        state.ELTCNT = copy->ELTCNT;
        state.ELTBLK = copy->ELTBLK;
    }
    // With exponents switched on but none counted, the option is switched off again. Otherwise the
    // count becomes the number of leading positive exponents: 3, 4, 0, 5, 0 with a count of 5
    // gives 2. If the first is not positive, the count is left alone.
    if (state.SPEXON) {
        if (state.NSPEXP <= 0) {
            state.NSPEXP = 0;
            state.SPEXOK = false;
            state.SPEXON = false;
        } else {
            state.SPEXOK = true;
            if (state.stress_range_exponents[0] > 0) {
                std::int32_t leading = 0;
                // The limit of 5 is the number of exponents the record field holds, so a larger
                // count does not read beyond them.
                while (leading < std::min(state.NSPEXP, 5) &&
                       state.stress_range_exponents[static_cast<std::size_t>(leading)] > 0)
                    ++leading;
                state.NSPEXP = leading;
            }
        }
    }
    // The element count comes from the length of the member list in the record, and the number of
    // blocks follows from it.
    state.NRUNEL = TVIntArrayLength(t, rec, h.field(kMem));
    state.NRUNBK = fatigue::run_blocks(state.NRUNEL);
    // A hot-spot run is divided by its hot spots, so its block count replaces the one derived from
    // the elements; NRUNEL keeps the element count.
    if (hotspot_run(state)) {
        state.NRUNHS = TVIntArrayLength(t, rec, h.field(kHot));
        state.NRUNBK = fatigue::run_blocks(state.NRUNHS);
    }
}
