// fatigue/model/results_file_commands.cpp
//
// TVRESF and TVRIFS.
#include "fatigue/model/results_file_commands.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "fatigue/model/load_case_transfer.hpp"
#include "fatigue/model/model_schema.hpp"
#include "fatigue/model/model_transfer.hpp"
#include "fatigue/model/results_directories.hpp"
#include "fatigue/model/session_end.hpp"
#include "fatigue/model/state_refusal.hpp"
#include "fatigue/model/transfer_restart.hpp"
#include "fatigue/model/wave_direction_grouping.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "filestore/dhs_parameters.hpp"
#include "framecheck/services/superelement_records.hpp"
#include "interface/superelement_lists.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/command_status.hpp"

namespace {

using namespace storage;

constexpr std::int32_t kCapacity = 1000;
constexpr std::int32_t kMaxFiles = 1;
constexpr std::int32_t kTables = 96, kFields = 288, kLargestDirectory = 268435456;

// What the routine keeps from one call to the next.
struct ResfState {
    std::vector<std::int32_t> keys;        // keys kept by the last listing
    std::vector<std::int32_t> all_refs;    // per listed position: reference, type, index, text
    std::vector<std::int32_t> all_types;
    std::vector<std::int32_t> all_indexes;
    std::vector<std::string> all_texts;
    std::vector<std::string> names;        // per listed position: the transferred name
    std::string loadset;                   // "NONE" after an open; empty before the first
    std::string description = std::string(72, ' ');
    bool opened = false;                   // a results file was opened in this program run
};
ResfState& resf() {
    static ResfState s;
    return s;
}

std::string padded(std::string_view text, std::size_t length) {
    std::string out(text.substr(0, std::min(text.size(), length)));
    out.resize(length, ' ');
    return out;
}
std::string trimmed(std::string_view text) { return std::string(services::trim_trailing(text)); }

storage::FieldHandles& rif_fields() {
    static storage::FieldHandles h{"RIF.IDX", "RIF.PRF", "RIF.NAM", "RIF.DAT", "RIF.LSN"};
    return h;
}
enum : std::size_t { kIdx, kPrf, kNam, kDat, kLsn };

std::int32_t rif_count() {
    auto& h = rif_fields();
    if (!h.ensure()) return 0;
    std::int32_t n = 0;
    RQNREC(h.table(), n);
    return n;
}

// The status of a dialog text cut to the length read.
constexpr std::int32_t kTextCut = -4;

void error_report(std::string_view callee, std::int32_t status) {
    fatigue::stop_on_full_disk(status);
    framecheck::report_failed_call("An error occured during the reading of Results File", "TVRESF", callee, status,
                                   framecheck::kContactLocal);
}

// The refusals for the model's state (a results file already connected, none opened,
// a superelement already transferred): the command is refused, and a command-file run
// goes on.
void only_one_file(bool final_point) {
    fatigue::refuse_in_model_state();
    MSGPUT("Only");
    MSGINT(1, kMaxFiles);
    MSGADD(1, "Results File may be connected to the");
    MSGADD(1, "database. The FILE OPEN command you");
    MSGADD(1, final_point ? "have just issued is ignored." : "have just issued is ignored");
    MSGUSE(3);
}

void no_file_open() {
    fatigue::refuse_in_model_state();
    MSGPUT("No interface file is open.");
    MSGPUT("Use command File Open to identify file.");
    MSGUSE(3);
}

void already_present(bool one_line) {
    fatigue::refuse_in_model_state();
    if (one_line) {
        MSGPUT("A Superelement is already present in database.");
    } else {
        MSGPUT("A Superelement is already present in");
        MSGADD(1, "database.");
    }
    MSGUSE(3);
}

void set_flag(std::string_view what, std::string_view flag) {
    const std::vector<std::string> list{std::string(flag)};
    std::int32_t nout = 0, st = 0;
    XSAPST(what, list, 1, nout, st);
}

// True when FILE OPEN may connect a results file to a model that holds one: the
// model's transfer did not complete, and either that transfer left its superelement
// directory (a failed transfer, in this run or an earlier one) or the file was not
// opened in this program run (a model entered again before its transfer).
bool reconnect_allowed(std::int32_t unit) {
    if (fatigue::transfer_complete()) return false;
    return fatigue::transfer_incomplete(unit) || !resf().opened;
}

// Why a results file that exists could not be opened: truncated (not a whole number
// of the file store's pages) or damaged control information; empty when the file
// is not there (the Part's text says all).
std::string damage_reason(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return {};
    const std::uintmax_t page = static_cast<std::uintmax_t>(std::max<std::int64_t>(dhs_parameters().NWR, 1)) * 4;
    if (size % page != 0)
        return "is truncated: its " + std::to_string(size) + " bytes are not a whole number of " +
               std::to_string(page) + "-byte pages";
    return "is damaged: its control information is not that of a results file";
}

// The fill step; false when refused.
bool fill_step() {
    std::string prefix(80, ' '), name(80, ' ');
    HXGETC("FIL RIF PRFX", prefix);
    HXGETC("FIL RIF NAME", name);
    std::int32_t st = 0;
    XSPTXT("Prefix", trimmed(prefix), st);
    if (st != 0) {
        error_report("XSPTXT", st);
        return false;
    }
    XSPTXT("Name", trimmed(name), st);
    if (st != 0) {
        error_report("XSPTXT", st);
        return false;
    }
    std::int32_t unit = 0;
    HXGEIC("FIL DBS UNIT", unit);
    if (rif_count() >= kMaxFiles && !reconnect_allowed(unit)) {
        only_one_file(false);
        return false;
    }
    return true;
}

// The open step; false when refused. file_index is set on success.
bool open_step(std::int32_t& file_index) {
    std::string prefix(72, ' '), name(72, ' '), format(72, ' ');
    std::int32_t st = 0;
    // A prefix or a name longer than its 72 characters is refused as such: a cut one
    // would name another file.
    auto too_long = [](std::string_view what) {
        MSGPUT("The file " + std::string(what) + " has more than 72 characters, the most that FILE OPEN takes.");
        MSGUSE(2);
        return false;
    };
    XSGTXT("Prefix", prefix, st);
    if (st == kTextCut) return too_long("prefix");
    if (st < 0) {
        error_report("XSGTXT", st);
        return false;
    }
    XSGTXT("Name", name, st);
    if (st == kTextCut) return too_long("name");
    if (st != 0) {
        error_report("XSGTXT", st);
        return false;
    }
    XSGALT("Format", format, st);
    if (st != 0) {
        error_report("XSGALT", st);
        return false;
    }
    std::string extension = trimmed(format);
    const std::string first = extension.substr(0, 3);
    if (first == "BXN") extension = ".BXN";
    else if (first == "BXU") extension = ".BXU";
    else if (first == "BXF") extension = ".BXF";
    // Only the direct-access form can be opened: a formatted or unformatted file is
    // refused before anything is stored.
    if (extension == ".BXU" || extension == ".BXF") {
        MSGPUT("Only a direct-access results interface file (.BXN) can be opened.");
        MSGPUT("Please convert the file to .BXN first and open the .BXN file.");
        MSGUSE(3);
        return false;
    }
    HXCHTC("FIL RIF PRFX", prefix);
    HXCHTC("FIL RIF NAME", name);
    HXCHTC("FIL RIF EXT ", extension);

    auto& h = rif_fields();
    const std::int32_t count = rif_count();
    std::int32_t unit = 0;
    HXGEIC("FIL DBS UNIT", unit);
    // A model whose transfer did not complete takes the file in place of the one
    // recorded: the file is opened (again) and its record replaced.
    const bool reconnect = count >= kMaxFiles && reconnect_allowed(unit);
    if (h.ensure() && !reconnect) {
        std::int32_t rec = JNOADR;
        for (;;) {
            RQADAD(h.table(), JALLNX, rec);
            if (rec <= 0) break;
            std::string p(72, ' '), n(72, ' ');
            std::int32_t np = 72, nn = 72;
            RQXC1(JGET, h.table(), rec, h.field(kPrf), p, np);
            RQXC1(JGET, h.table(), rec, h.field(kNam), n, nn);
            if (padded(p, 72) == prefix && padded(n, 72) == name) {
                RQXI1(JGET, h.table(), rec, h.field(kIdx), file_index);
                MSGPUT("The file");
                MSGADD(1, trimmed(prefix));
                MSGADD(1, trimmed(name));
                MSGADD(1, "is already open.");
                MSGUSE(0);
                return true;
            }
        }
    }
    if (count >= kMaxFiles && !reconnect) {
        only_one_file(true);
        return false;
    }
    const std::int32_t index = reconnect ? 1 : count + 1;
    std::string state = padded("READ", 8);
    OPEN73(index, framecheck::file_prefix_for_open(trimmed(prefix)), trimmed(name), extension, state);
    const std::string_view s = services::trim_trailing(state);
    if (s == "ERROR") {
        const std::string file = trimmed(result_file_state().last_name);
        const std::string why = damage_reason(file);
        if (why.empty()) {
            MSGPUT("Results file cannot be found: " + file);
        } else {
            MSGPUT("Results file cannot be found");
            MSGPUT("The file " + file + " is there but cannot be read:");
            MSGPUT("it " + why + ".");
            MSGPUT("Please convert or copy the results file again.");
        }
        MSGPUT(" ");
        MSGUSE(3);
        return false;
    }
    if (s == "EMPTY") {
        MSGPUT(" ");
        MSGPUT("Results file is empty");
        MSGPUT("Please try again");
        MSGPUT(" ");
        MSGUSE(0);
        return false;
    }
    if (s != "RESULTS") {
        MSGPUT(" ");
        MSGPUT("Results File does not contain any Results");
        MSGPUT("You cannot use this File");
        MSGPUT(" ");
        MSGUSE(0);
        return false;
    }
    resf().loadset = "NONE";
    if (reconnect && h.ensure()) {
        std::vector<std::int32_t> old_records;
        for (std::int32_t rec = JNOADR;;) {
            RQADAD(h.table(), JALLNX, rec);
            if (rec <= 0) break;
            old_records.push_back(rec);
        }
        for (std::int32_t rec : old_records) RQRECD(h.table(), rec);
    }
    TVRIFS(index, prefix, name, "  Uknown  ", st);
    if (st != 0) return false;
    file_index = index;
    resf().opened = true;
    storage::note_model_change();
    MSGPUT("Use command FILE TRANSFER in order to select");
    MSGADD(1, "ONE superelement");
    MSGUSE(0);
    return true;
}

// The listing step; false when refused.
bool listing_step(std::int32_t entry_directory, std::int32_t file_index) {
    std::int32_t unit = 0;
    HXGEIC("FIL DBS UNIT", unit);
    if (entry_directory > 1 && !fatigue::transfer_incomplete(unit)) {
        already_present(false);
        return false;
    }
    // The file of the model must be open in this run: a model entered again opens it
    // with FILE OPEN first.
    if ((rif_count() == 0 || !resf().opened) && file_index == 0) {
        no_file_open();
        return false;
    }
    std::int32_t ref = 0, st = 0;
    CSEL73(ref, st);
    if (st != 0) {
        error_report("CSEL73", st);
        return false;
    }
    std::vector<std::int32_t> list(1152, 0);
    std::int32_t n = 0;
    GESLST(1, list, n, st);
    if (st != 0) {
        error_report("GESLST", st);
        return false;
    }
    n = std::clamp(n, 0, kCapacity);
    const std::size_t room = static_cast<std::size_t>(std::max(n, 1));
    auto& r = resf();
    r.all_refs.assign(room, 0);
    r.all_types.assign(room, 0);
    r.all_indexes.assign(room, 0);
    r.all_texts.assign(room, std::string(72, ' '));
    r.names.assign(room, std::string(16, ' '));
    std::vector<std::int32_t> keys(room, 0);
    std::int32_t count = n;
    SUPLST(count, list, keys, r.all_types, r.all_indexes, r.all_refs, r.all_texts, st);
    if (st != 0) {
        // SUPLST has reported the failed call.
        r.keys.clear();
        return false;
    }
    count = std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(room));
    r.all_refs.resize(static_cast<std::size_t>(count));
    r.all_types.resize(static_cast<std::size_t>(count));
    r.all_indexes.resize(static_cast<std::size_t>(count));
    r.all_texts.resize(static_cast<std::size_t>(count));
    std::vector<std::string> data(static_cast<std::size_t>(count), std::string(72, ' '));
    QVPRRF(count, r.all_types, r.all_indexes, r.all_refs, r.all_texts, data);
    r.keys.clear();
    for (std::int32_t k = 1; k <= count; ++k)
        if (r.all_texts[static_cast<std::size_t>(k - 1)].front() != '-') r.keys.push_back(k);
    return true;
}

// What a transfer that did not succeed left: partial when it failed after storing
// part of its work (the command then answers 0 with the failure mark), discarded when
// it removed what an earlier incomplete transfer left.
struct TransferOutcome {
    bool partial = false;
    bool discarded = false;
};

// Says that the model has no wave data after a failed load-case step, and what to do.
void no_wave_data(std::string_view what) {
    MSGPUT(what);
    MSGPUT("the model has no wave data, and no fatigue check can be run on it.");
    MSGPUT("The results file must be transferred again, corrected, into a new");
    MSGPUT("model database or into this one (FILE OPEN and FILE TRANSFER");
    MSGPUT("replace what this transfer left).");
    MSGUSE(2);
}

// The transfer; false when refused or failed. new_directory is the directory to restore.
bool transfer_step(bool all_keys, std::int32_t entry_directory, std::int32_t& file_index,
                   std::int32_t& new_directory, TransferOutcome& outcome) {
    auto& r = resf();
    std::int32_t st = 0;
    XSGTXT("Text", r.description, st);
    file_index = rif_count();
    if (file_index == 0 || !r.opened) {
        no_file_open();
        return false;
    }
    std::int32_t unit = 0;
    HXGEIC("FIL DBS UNIT", unit);
    const bool incomplete = fatigue::transfer_incomplete(unit);
    if (entry_directory > 1 && !incomplete) {
        already_present(true);
        return false;
    }
    std::vector<std::int32_t> chosen;
    std::string name(16, ' ');
    if (all_keys) {
        chosen = r.keys;
    } else {
        std::int32_t key = 0;
        XSGINT("Super", key, st);
        if (st == 0) {
            chosen = {key};
            XSGTXT("SupNam", name, st);
        } else if (st == 1) {
            MSGPUT("Superelement is undefined.");
            MSGPUT("Please select superelement to transfer.");
            MSGUSE(1);
            return false;
        } else {
            std::vector<std::int32_t> keys(kCapacity, 0);
            std::int32_t n = 0;
            XSGIVC("Super", keys, kCapacity, n, st);
            if (st != 0) {
                error_report("XSGINT", st);
                return false;
            }
            chosen.assign(keys.begin(), keys.begin() + std::clamp(n, 0, kCapacity));
            // One key chosen in the list: its name is read as for a single key (a
            // superelement is never stored without a name).
            if (chosen.size() == 1) XSGTXT("SupNam", name, st);
        }
    }
    // A model database holds one superelement: exactly one key is transferred.
    if (chosen.size() != 1) {
        MSGPUT(chosen.empty() ? "No superelement is selected for the transfer."
                              : "Only ONE superelement can be transferred into a model database.");
        MSGPUT("Please select one superelement to transfer.");
        MSGUSE(1);
        return false;
    }
    const std::int32_t key = chosen.front();
    if (key < 1 || key > static_cast<std::int32_t>(r.all_refs.size())) {
        MSGPUT("Selected Superelement with key");
        MSGINT(1, key);
        MSGADD(1, "does not exist in BXN file");
        MSGUSE(2);
        return false;
    }
    const std::int32_t directory = fatigue::kSuperelementDirectory;
    // A directory left by a completed transfer is never defined anew.
    if (response::directory_in_use(unit, directory) && !incomplete) {
        already_present(true);
        return false;
    }
    std::int32_t ref = r.all_refs[static_cast<std::size_t>(key - 1)];
    CSEL73(ref, st);
    if (st == 7345) {
        MSGPUT("Selected Superelement with key");
        MSGINT(1, key);
        MSGADD(1, "does not exist in BXN file");
        MSGUSE(2);
        return false;
    }
    if (st != 0) return false;
    // What a transfer that did not complete left goes before the new transfer.
    if (incomplete) {
        fatigue::discard_incomplete_transfer(unit, st);
        outcome.discarded = true;
        if (st != 0) {
            outcome.partial = true;
            return false;
        }
    }
    // From here on the model keeps what each step stores: a failure is marked and
    // the command journalled, so that its journal replays the same partial work.
    outcome.partial = true;
    const std::string shown = trimmed(name);
    MSGPUT(" ");
    MSGPUT("Transferring Geometry of Superelement   " + shown);
    MSGPUT(" ");
    MSGUSE(0);
    std::string title = padded("Superelement directory", 80);
    std::int32_t mxtab = kTables, mxfld = kFields, msdir = kLargestDirectory;
    RQDIRO(unit, directory, JNEWRW, 0, JCOMON, title, mxtab, mxfld, msdir, st);
    if (st != 0) {
        error_report("RQDIRO", st);
        return false;
    }
    using Step = void (*)(std::int32_t&);
    for (const auto& [callee, step] : {std::pair<const char*, Step>{"DEDIDT", DEDIDT},
                                       std::pair<const char*, Step>{"DEDYDT", DEDYDT},
                                       std::pair<const char*, Step>{"TVIUST", TVIUST}}) {
        step(st);
        if (st != 0) {
            error_report(callee, st);
            return false;
        }
    }
    RQDIRU(unit, directory, 0, "      ", st);
    if (st != 0) {
        error_report("RQDIRU", st);
        return false;
    }
    DEDCID(st);
    if (st != 0) {
        error_report("DEDCID", st);
        return false;
    }
    TVTransferModel(st);
    if (st != 0) {
        MSGPUT("The model of the results file could not be transferred: FILE OPEN");
        MSGPUT("and FILE TRANSFER of a corrected file replace what this transfer left.");
        MSGUSE(2);
        return false;
    }
    std::int32_t ierr = 0;
    RSCDIR(1, ierr);
    r.names[static_cast<std::size_t>(key - 1)] = name;
    QVCSUP(name, r.all_types[static_cast<std::size_t>(key - 1)], r.all_indexes[static_cast<std::size_t>(key - 1)],
           "NONE", r.all_refs[static_cast<std::size_t>(key - 1)], directory, "UNKNOWN", file_index, st);
    HXCHTC("SUPERELEMENT", name);
    MSGPUT("Transfer of Superelement Geometry Completed");
    MSGPUT(" ");
    MSGUSE(0);
    new_directory = directory;
    MSGPUT(" ");
    MSGPUT("Your current superelement is......... : " + shown);
    MSGUSE(0);
    TVDSRS("NEW", directory, st);
    if (st != 0) return false;
    TVDLTD("NEW", st);
    if (st != 0) return false;

    // The load cases.
    auto& h = rif_fields();
    if (h.ensure()) {
        std::int32_t pos = 0, rec = JNOADR;
        RQFNDI(h.table(), h.field(kIdx), file_index, pos, rec);
        if (rec > 0) {
            std::string lsn = trimmed(r.loadset);
            if (lsn.empty()) lsn.assign(1, ' ');
            std::int32_t nchar = static_cast<std::int32_t>(lsn.size());
            RQXC1(JPUT, h.table(), rec, h.field(kLsn), lsn, nchar);
        }
    }
    std::vector<std::int32_t> records(fatigue::kMaxResultCases, 0);
    std::int32_t count = 0;
    TVCRES(file_index, count, records, st);
    bool failed = st != 0;
    if (failed) {
        no_wave_data("The load cases of the results file could not be transferred:");
    } else {
        QVNLST(padded(r.loadset, 16), r.description, 0, 0, count, records, st);
        if (st != 0) {
            failed = true;
            MSGPUT("The load set of the results file could not be stored (status $$$$$$).");
            MSIINT(st);
            MSGUSE(2);
        } else {
            TVDIRL(st);
            if (st != 0) {
                failed = true;
                no_wave_data("The load cases could not be grouped into wave directions:");
            }
            HXCHTC("LOADSET", padded(r.loadset, 16));
            MSGPUT("Your current loadset is.............. : " + trimmed(r.loadset));
            MSGPUT(" ");
            MSGUSE(0);
        }
    }
    storage::note_model_change();
    MSGPUT(" ");
    MSGUSE(0);
    // The model stays; the command did not do its work.
    if (failed) return false;
    outcome.partial = false;
    return true;
}

}  // namespace

namespace fatigue {
void reset_results_file_commands() {
    resf() = ResfState{};
    rif_fields().reset();
}
}  // namespace fatigue

void TVRIFS(std::int32_t INDEX, std::string_view PREFIX, std::string_view NAME, std::string_view DATE,
            std::int32_t& STATUS) {
    auto& h = rif_fields();
    STATUS = 0;
    if (!h.ensure()) {
        STATUS = -1;
        return;
    }
    std::int32_t rec = JNOADR;
    RQRECN(h.table(), rec, STATUS);
    if (STATUS != 0) return;
    std::int32_t index = INDEX;
    RQXI1(JPUT, h.table(), rec, h.field(kIdx), index);
    for (const auto& [field, text] : {std::pair{kPrf, PREFIX}, std::pair{kNam, NAME}, std::pair{kDat, DATE}}) {
        std::string value = padded(text, 72);
        std::int32_t nchar = 72;
        RQXC1(JPUT, h.table(), rec, h.field(field), value, nchar);
    }
}

void TVRESF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    auto contains = [&](std::string_view t) { return ACTION.find(t) != std::string_view::npos; };
    auto& r = resf();
    // The list fills answer at once.
    if (contains("Tra+Sup+Fil") || contains("Rea+Sel+Sup+Fil")) {
        std::int32_t nout = 0, st = 0;
        XSPIVC("Super", r.keys, static_cast<std::int32_t>(r.keys.size()), nout, st);
        if (st != 0) {
            error_report("XSPIVC", st);
            STATUS = 1;
        }
        return;
    }
    enum class Event { Fill, Open, ReadAll, ReadSelectAll, ReadSelectUpdate, ReadSelectAccept, TransferUpdate,
                       TransferAccept, None };
    Event event = Event::None;
    if (contains("Opn+Upd") || contains("Rea+Upd")) event = Event::Fill;
    else if (contains("Opn+Acc")) event = Event::Open;
    else if (contains("Rea+Acc")) event = Event::ReadAll;
    else if (contains("Rea+Sal+Acc")) event = Event::ReadSelectAll;
    else if (contains("Rea+Sel+Upd")) event = Event::ReadSelectUpdate;
    else if (contains("Rea+Sel+Acc")) event = Event::ReadSelectAccept;
    else if (contains("Tra+Upd")) event = Event::TransferUpdate;
    else if (contains("Tra+Acc")) event = Event::TransferAccept;
    if (event == Event::None) {
        MSGPUT("Sorry, feature not implemented");
        MSGPUT("Action code :");
        MSGADD(1, ACTION);
        MSGPUT(" ");
        MSGUSE(1);
        STATUS = 1;
        return;
    }

    // Common start: the database unit, directory 1 current.
    std::int32_t unit = 0;
    HXGEIC("FIL DBS UNIT", unit);
    response::DirectoryBracket bracket;
    const std::int32_t entry_directory = bracket.saved();
    std::int32_t ierr = 0;
    RSCDIR(1, ierr);
    std::int32_t file_index = 0, new_directory = 0;
    TransferOutcome outcome;
    bool ok = true;
    switch (event) {
        case Event::Fill:
            ok = fill_step();
            break;
        case Event::Open:
            set_flag("SetAppFlag", "BxnTran");
            ok = open_step(file_index);
            break;
        case Event::ReadAll:
            ok = open_step(file_index) && transfer_step(true, entry_directory, file_index, new_directory, outcome);
            break;
        case Event::ReadSelectUpdate:
            ok = open_step(file_index) && listing_step(entry_directory, file_index);
            break;
        case Event::TransferUpdate:
            ok = listing_step(entry_directory, file_index);
            break;
        case Event::TransferAccept:
            set_flag("SetAppFlag", "Model");
            set_flag("ClrAppFlag", "BxnTran");
            ok = transfer_step(false, entry_directory, file_index, new_directory, outcome);
            break;
        case Event::ReadSelectAll:
        case Event::ReadSelectAccept:
            ok = transfer_step(false, entry_directory, file_index, new_directory, outcome);
            break;
        case Event::None:
            break;
    }
    if (new_directory > 0) {
        bracket.dismiss();
        RSCDIR(new_directory, ierr);
    } else if (outcome.discarded) {
        // The directory of the removed superelement is gone: directory 1 stays current.
        bracket.dismiss();
        RSCDIR(1, ierr);
    } else {
        ierr = bracket.restore();
    }
    if (!ok && outcome.partial) {
        toolkit::mark_command_failure();
        STATUS = ierr;
        return;
    }
    STATUS = ok ? ierr : 1;
}
