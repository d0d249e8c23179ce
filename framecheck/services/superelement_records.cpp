// framecheck/services/superelement_records.cpp
//
// The superelement, loadset and results-file routines of the model database.
#include "framecheck/services/superelement_records.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "interface/superelement_lists.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;

// Lists and prints the superelements of a results file, stores loadsets, and makes a loadset or
// superelement current. SUPLST fills parallel arrays of the kind QVPRRF prints. FCSELR first marks
// loadsets as usable or not by trying to open their results files, then selects the file of the
// named loadset and calls QVSHIE to select the superelement within it. FCSELR, SUPDIR and QVSHIE
// each set up a DirectoryBracket before RSCDIR switches directory, and look records up by a name
// padded to 16 characters.
constexpr std::int32_t kBufferWords = 1100;

// The nearest integer of position k (from 0) of a record buffer.
std::int32_t position(std::span<const femdb::Word32> buffer, std::size_t k) {
    // A position beyond the buffer reads as 0, the same value as a cleared word.
    if (k >= buffer.size()) return 0;
    return femdb::round_half_away32(femdb::real_of(buffer[k]));
}

// The text cut or blank-padded to the length.
std::string padded(std::string_view text, std::size_t length) {
    std::string out(text.substr(0, std::min(text.size(), length)));
    out.resize(length, ' ');
    return out;
}

// Stores a text without its trailing blanks (at least one character).
void put_trimmed(std::int32_t table, std::int32_t record, std::int32_t field, std::string_view text) {
    const std::string_view trimmed = services::trim_trailing(text);
    std::string value = trimmed.empty() ? std::string(1, ' ') : std::string(trimmed);
    std::int32_t nchar = static_cast<std::int32_t>(value.size());
    RQXC1(JPUT, table, record, field, value, nchar);
}

// Reads a text field into a blank-padded text of the length.
std::string get_text(std::int32_t table, std::int32_t record, std::int32_t field, std::size_t length) {
    // The blanks put in first remain wherever the read fills fewer characters than the length.
    std::string value(length, ' ');
    std::int32_t nchar = static_cast<std::int32_t>(length);
    RQXC1(JGET, table, record, field, value, nchar);
    return value;
}

void fill_text(std::string_view text) { MSITXT(text); }

}  // namespace

namespace framecheck {

// Works on a copy, so the stored prefix can still be shown as it was in messages: "a\b" is opened
// as "a/b".
std::string file_prefix_for_open(std::string_view stored) {
    std::string out(stored);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// The $ fields are filled in the order of the MSI calls, so callee must come before status. The
// severity goes to MSGUSE, which ends the message.
void report_failed_call(std::string_view heading, std::string_view routine, std::string_view callee,
                        std::int32_t status, std::string_view contact, std::int32_t severity) {
    MSGPUT(heading);
    MSGPUT("Routine " + std::string(routine) + ", Call to $$$$$$, Status = $$$$$");
    MSITXT(callee);
    MSIINT(status);
    MSGPUT(contact);
    MSGUSE(severity);
}

}  // namespace framecheck

// COUNT goes in as the number of references in LIST, with 0 or less meaning a model of one level,
// and comes out as the number of finished rows. After a failure the rows before it are still
// valid.
void SUPLST(std::int32_t& COUNT, std::span<const std::int32_t> LIST, std::span<std::int32_t> KEYS,
            std::span<std::int32_t> TYPES, std::span<std::int32_t> INDEXES, std::span<std::int32_t> REFS,
            std::span<std::string> TEXTS, std::int32_t& STATUS) {
    STATUS = 0;
    // The shortest array limits the rows, since one index is used for all five.
    const std::size_t room = std::min({KEYS.size(), TYPES.size(), INDEXES.size(), REFS.size(), TEXTS.size()});
    std::vector<femdb::Word32> buffer(kBufferWords, 0);
    std::string callee = "GRES73";
    // Captures callee by reference, so the report names whichever routine was set last; callee
    // must therefore be updated before each call that can fail.
    auto fail = [&](std::int32_t status) {
        STATUS = status;
        framecheck::report_failed_call("An error occured during the reading of Results File", "SUPLST", callee,
                                       status, framecheck::kContactLocal);
    };
    if (COUNT <= 0) {
        // A model of one level: its IDENT record.
        COUNT = 0;
        // With no room for a row the result is COUNT 0 and STATUS 0.
        if (room == 0) return;
        const std::array<std::int32_t, 1> one{1};
        std::int32_t nw = 0, ierr = 0;
        GRES73("IDENT", nw, one, 1, buffer, kBufferWords, ierr);
        if (ierr != 0) {
            fail(ierr);
            return;
        }
        KEYS[0] = 1;
        TYPES[0] = position(buffer, 2);
        // Index 0 is printed as N/A by QVPRRF, and reference 0 is what selects the first
        // superelement in a model of one level.
        INDEXES[0] = 0;
        REFS[0] = 0;
        TEXTS[0] = padded("First level superelement", TEXTS[0].size());
        COUNT = 1;
        return;
    }
    const std::int32_t n = std::min<std::int32_t>({COUNT, static_cast<std::int32_t>(room),
                                                   static_cast<std::int32_t>(LIST.size())});
    COUNT = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const std::int32_t r = LIST[k];
        const std::array<std::int32_t, 1> ref{r};
        std::int32_t nw = 0, ierr = 0;
        callee = "GRES73";
        // Clears the previous row's words, which a shorter HIERARCH record would otherwise leave
        // to be read as its own.
        std::fill(buffer.begin(), buffer.end(), 0u);
        GRES73("HIERARCH", nw, ref, 1, buffer, kBufferWords, ierr);
        if (ierr != 0) {
            fail(ierr);
            return;
        }
        TYPES[k] = position(buffer, 2);
        INDEXES[k] = position(buffer, 3);
        KEYS[k] = i;
        REFS[k] = r;
        std::string text(150, ' ');
        callee = "GRROUT";
        std::array<std::int32_t, 50> route{};
        std::int32_t nroute = 0;
        GRROUT(r, position(buffer, 6), 1, route, nroute, ierr);
        if (ierr != 0) {
            fail(ierr);
            return;
        }
        // Fifty entries of three characters fill the 150-character text exactly, so the clamp also
        // keeps the replace below inside it.
        nroute = std::clamp<std::int32_t>(nroute, 0, 50);
        for (std::int32_t j = 0; j < nroute; ++j) {
            std::string field = std::to_string(route[static_cast<std::size_t>(j)]);
            // Each route entry takes three columns, set to the right: 7 becomes "  7", and 1234,
            // being too wide, becomes "***". A longer field would shift the columns after it.
            if (field.size() > 3) field = "***";
            field.insert(0, 3 - field.size(), ' ');
            text.replace(static_cast<std::size_t>(3 * j), 3, field);
        }
        // The first column shows whether the superelement can be selected: a trial CSEL73 that
        // fails turns the plus into a minus without ending the list.
        text[0] = '+';
        std::int32_t select = r, serr = 0;
        CSEL73(select, serr);
        if (serr != 0) text[0] = '-';
        // The trial moved the selection to r; reference 0 sets it to the first superelement, so
        // the listing does not leave it at whichever row came last.
        std::int32_t top = 0;
        CSEL73(top, serr);
        TEXTS[k] = padded(text, TEXTS[k].size());
        // Raised only once the row is complete, which keeps COUNT right if a later row fails.
        COUNT = i;
    }
}

void QVPRRF(std::int32_t COUNT, std::span<const std::int32_t> TYPES, std::span<const std::int32_t> INDEXES,
            std::span<const std::int32_t> REFS, std::span<const std::string> TEXTS, std::span<std::string> DATA) {
    MSGPUT(" ");
    MSGUSE(0);
    MSGPUT("---------------------------------------------------------------");
    MSGPUT("|         THE CONTENTS OF YOUR RESULTS FILE IS AS FOLLOWS     |");
    MSGPUT("--------------------------------------------------------------|");
    MSGPUT("|    S U P E R E L E M E N T                       | F I L E  |");
    MSGPUT("|-------------------------------------------------------------|");
    MSGPUT("|  Key   Type  Index  Text/Route                   |  Ref-Id  |");
    MSGPUT("|-------------------------------------------------------------|");
    MSGUSE(0);
    // A negative COUNT is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number and let the array sizes decide.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(COUNT, 0)), TYPES.size(), INDEXES.size(),
                                    REFS.size(), TEXTS.size()});
    for (std::size_t k = 0; k < n; ++k) {
        MSGPUT("|  $$$   $$$$   $$$   $$$$$$$$$$$$$$$$$$$$$$$$$$$$ |  $$$$    |");
        MSIINT(static_cast<std::int32_t>(k + 1));
        MSIINT(TYPES[k]);
        // The index is passed as text because it may be N/A, so it has to be set to the right by
        // hand: 7 becomes "  7".
        std::string index = INDEXES[k] == 0 ? std::string("N/A") : std::to_string(INDEXES[k]);
        if (index.size() < 3) index.insert(0, 3 - index.size(), ' ');
        fill_text(index);
        fill_text(TEXTS[k]);
        MSIINT(REFS[k]);
        MSGUSE(0);
    }
    MSGPUT("---------------------------------------------------------------");
    MSGPUT(" ");
    MSGUSE(0);
    // Every entry of DATA is overwritten, also those beyond the printed rows, and each keeps its
    // present length.
    for (std::string& d : DATA) d = padded("Unknown", d.size());
}

void QVCSUP(std::string_view NAME, std::int32_t TYPE, std::int32_t INDEX, std::string_view TEXT,
            std::int32_t HIERARCHY, std::int32_t DIRECTORY, std::string_view DATA, std::int32_t FILE,
            std::int32_t& STATUS) {
    // The SUP record is the one the response directories write.
    RSCSUP(NAME, TYPE, INDEX, TEXT, HIERARCHY, DIRECTORY, DATA, FILE, STATUS);
}

// Takes a record from DEVFND and writes the loadset field by field. A failure before the first
// write returns at once.
void QVNLST(std::string_view NAME, std::string_view TEXT, std::int32_t TYPE, std::int32_t COMPLEX,
            std::int32_t COUNT, std::span<const std::int32_t> RECORDS, std::int32_t& STATUS) {
    // These positions follow the order of the field names in the handle list below; changing one
    // without the other would write to the wrong fields.
    enum : std::size_t { kNam, kTxt, kTyp, kCmp, kRec, kUse, kUts };
    static FieldHandles lst{"LST.NAM", "LST.TXT", "LST.TYP", "LST.CMP", "LST.REC", "LST.USE", "LST.UTS"};
    STATUS = 0;
    if (!lst.ensure()) {
        STATUS = -1;
        return;
    }
    const std::int32_t t = lst.table();
    std::int32_t record = JNOADR;
    DEVFND(t, record, STATUS);
    if (STATUS != 0 || record <= 0) {
        // A zero status without a usable record is turned into -1, so that the caller does not
        // take it for success.
        if (STATUS == 0) STATUS = -1;
        return;
    }
    put_trimmed(t, record, lst.field(kNam), NAME.substr(0, std::min<std::size_t>(NAME.size(), 16)));
    put_trimmed(t, record, lst.field(kTxt), TEXT.substr(0, std::min<std::size_t>(TEXT.size(), 72)));
    // LST.USE starts at 0, the value FCSELR takes to mean that the loadset can be used.
    std::int32_t typ = TYPE, cmp = COMPLEX, use = 0, uts = framecheck::kModelUnitsIndex;
    RQXI1(JPUT, t, record, lst.field(kTyp), typ);
    RQXI1(JPUT, t, record, lst.field(kCmp), cmp);
    // A negative COUNT becomes 0 and one larger than RECORDS is cut to its size. With 0, LST.REC
    // is not written at all.
    std::int32_t n = std::clamp<std::int32_t>(COUNT, 0, static_cast<std::int32_t>(RECORDS.size()));
    if (n > 0) {
        // DEDYIA works in both directions on the same argument, so it gets a writable copy of the
        // read-only list.
        std::vector<std::int32_t> list(RECORDS.begin(), RECORDS.begin() + n);
        DEDYIA(JPUT, t, record, lst.field(kRec), 1, n, list);
    }
    RQXI1(JPUT, t, record, lst.field(kUse), use);
    RQXI1(JPUT, t, record, lst.field(kUts), uts);
}

// NAME is both input and output: it is overwritten with the no-loadset text when the loadset is
// not found or is marked unusable. STATUS stays 0 in those cases.
void FCSELR(std::span<char> NAME, std::int32_t& STATUS) {
    enum : std::size_t { kIdx, kPrf, kNam, kLsn, kDat };
    static FieldHandles rif{"RIF.IDX", "RIF.PRF", "RIF.NAM", "RIF.LSN", "RIF.DAT"};
    enum : std::size_t { kLnam, kLrec, kLuse };
    static FieldHandles lst{"LST.NAM", "LST.REC", "LST.USE"};
    static FieldHandles res{"RES.RIF"};
    STATUS = 0;
    response::DirectoryBracket bracket;
    std::int32_t ierr = 0;
    RSCDIR(1, ierr);
    // Leaves before any file is opened or any mark changed.
    if (ierr != 0) {
        STATUS = ierr;
        return;
    }
    // Without the LST fields every lookup gives JNOADR, so the files are still checked and
    // reported but no mark is written.
    const bool have_lst = lst.ensure();
    auto find_loadset = [&](std::string_view name) -> std::int32_t {
        if (!have_lst) return JNOADR;
        std::int32_t pos = 0, rec = JNOADR;
        RQFNDC(lst.table(), lst.field(kLnam), padded(name, 16), pos, rec);
        return rec > 0 ? rec : JNOADR;
    };
    auto set_use = [&](std::int32_t rec, std::int32_t use) {
        // A results file whose loadset is not found has nothing to mark.
        if (rec > 0) RQXI1(JPUT, lst.table(), rec, lst.field(kLuse), use);
    };

    // 1. Every results file: is it there and does it hold results?
    if (rif.ensure()) {
        const std::int32_t t = rif.table();
        std::int32_t rec = JNOADR;
        for (;;) {
            // Starting from JNOADR, each call moves rec on to the next record; a value of 0 or
            // less ends the loop.
            RQADAD(t, JALLNX, rec);
            if (rec <= 0) break;
            std::int32_t index = 0;
            RQXI1(JGET, t, rec, rif.field(kIdx), index);
            const std::string prefix = get_text(t, rec, rif.field(kPrf), 80);
            const std::string name = get_text(t, rec, rif.field(kNam), 80);
            const std::string loadset = get_text(t, rec, rif.field(kLsn), 16);
            const std::string date = get_text(t, rec, rif.field(kDat), 72);
            const std::int32_t lrec = find_loadset(loadset);
            // Carries the open mode in and the outcome out, so it has to be set afresh for each
            // file.
            std::string state = padded("READ", 8);
            std::string open_prefix = framecheck::file_prefix_for_open(services::trim_trailing(prefix));
            OPEN73(index, open_prefix, services::trim_trailing(name), ".BXN", state);
            const std::string_view s = services::trim_trailing(state);
            if (s == "RESULTS") {
                // Writing 0 also clears a mark of 1 from an earlier check, so a loadset is usable
                // again once its file is back.
                set_use(lrec, 0);
                continue;
            }
            // Here the file could not be opened; the other branch is for files that opened but
            // hold no results.
            if (s == "ERROR") {
                MSGPUT("I Cannot Find Results File associated with Loadset $$$$$$$$$$$$$$$$");
                MSITXT(loadset);
                MSGPUT("The Results File details are as follows:");
                MSGPUT("Prefix  : $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
                MSITXT(prefix);
                MSGPUT("Name    : $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
                MSITXT(name);
                MSGPUT("Created : $$$$$$$$$$$$$$ ");
                MSITXT(date);
                MSGUSE(2);
                MSGPUT(" ");
                MSGPUT("IMPORTANT : You cannot use Loadset $$$$$$$$$$$$$$$$");
                MSITXT(loadset);
                MSGPUT(" ");
                MSGUSE(0);
            } else {
                // States other than RESULTS, ERROR and EMPTY are reported as a file without
                // results.
                if (s == "EMPTY") {
                    MSGPUT("Results file associated with Loadset $$$$$$$$$$$$$$$$ is empty");
                } else {
                    MSGPUT("Results file associated with Loadset $$$$$$$$$$$$$$$$contains no Results");
                }
                MSITXT(loadset);
                MSGPUT("Someone might have tampered with the original Results File ");
                MSGPUT("The Original Results File details are as follows:");
                MSGPUT("Prefix  : $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
                MSITXT(prefix);
                MSGPUT("Name    : $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
                MSITXT(name);
                MSGUSE(2);
                MSGPUT("Created : $$$$$$$$$$$$$$ ");
                MSITXT(date);
                MSGPUT(" ");
                MSGPUT("IMPORTANT : You cannot use Loadset $$$$$$$$$$$$$$$$");
                MSITXT(loadset);
                if (s == "EMPTY") MSGPUT(" ");
                MSGUSE(0);
            }
            // Reached by all outcomes except RESULTS, which has left through continue. The second
            // step reads this mark back, so the check of the files must come first.
            set_use(lrec, 1);
        }
    }

    // 2. The named loadset becomes current.
    const std::string name(NAME.data(), NAME.size());
    // A blank NAME leaves the current selection as it is, with STATUS 0.
    if (!services::trim_trailing(name).empty()) {
        auto none = [&] {
            // Sized to NAME, so the copy fills the caller's buffer exactly and cannot run past it.
            const std::string replacement = padded(framecheck::kNoLoadset, NAME.size());
            std::copy(replacement.begin(), replacement.end(), NAME.begin());
        };
        const std::int32_t lrec = find_loadset(name);
        if (lrec <= 0) {
            MSGPUT("I cannot Find Loadset $$$$$$$$$$$$$$$$");
            MSITXT(name);
            MSGPUT("Your database is corrupted. You are advised to re-create");
            MSGPUT("your database just to be on the safe side");
            MSGUSE(1);
            none();
        } else {
            std::int32_t use = 0;
            RQXI1(JGET, lst.table(), lrec, lst.field(kLuse), use);
            // The reason was already reported when the file was checked, so the name is replaced
            // here without a second message.
            if (use != 0) {
                none();
            } else {
                // Only the first entry of LST.REC is needed: it is a RES record, whose RES.RIF
                // gives the results file. For an empty list the file number stays 0.
                std::array<std::int32_t, 1> first{JNOADR};
                std::int32_t n = 1;
                DEDYIA(JGET, lst.table(), lrec, lst.field(kLrec), 1, n, first);
                std::int32_t file = 0;
                if (n >= 1 && first[0] > 0 && res.ensure()) RQXI1(JGET, res.table(), first[0], res.field(0), file);
                std::string callee = "SRES73";
                std::int32_t fin = file, fout = file, serr = 0;
                SRES73(fin, "VEBLAN", fout, "VEBLAN", 0, serr);
                // The superelement is chosen only after the file has been selected, because its
                // reference counts within that file. The blank name makes QVSHIE use the
                // SUPERELEMENT variable.
                if (serr == 0) {
                    callee = "QVSHIE";
                    std::int32_t hierarchy = 0;
                    QVSHIE("", hierarchy, serr);
                }
                if (serr != 0) {
                    framecheck::report_failed_call("An error occured during The Loadset setting", "FCSELR", callee,
                                                   serr, framecheck::kContact);
                    // The caller gets 1 whichever of the two calls failed; the actual status
                    // appears only in the message.
                    STATUS = 1;
                }
            }
        }
    }
}

// Gives the directory stored with a superelement. DIRECTORY is unchanged when the name is not
// found.
void SUPDIR(std::string_view OPTION, std::string_view NAME, std::int32_t& DIRECTORY, std::int32_t& STATUS) {
    static FieldHandles sup{"SUP.NAM", "SUP.DDS"};
    STATUS = 0;
    response::DirectoryBracket bracket;
    std::int32_t ierr = 0;
    RSCDIR(1, ierr);
    std::int32_t rec = JNOADR;
    if (ierr == 0 && sup.ensure()) {
        std::int32_t pos = 0;
        RQFNDC(sup.table(), sup.field(0), padded(NAME, 16), pos, rec);
    }
    // A failed directory switch or missing SUP fields also arrive here, since rec is then still
    // JNOADR, and give the same message as an unknown name.
    if (rec <= 0) {
        MSGPUT("I Cannot Find Superelement $$$$$$$$$$$$$$$$");
        MSITXT(NAME);
        MSGPUT("Please try again!. If in doubt to the superelements");
        MSGPUT("stored in your database, use : PRINT SUPERELEMENTS");
        MSGUSE(1);
        STATUS = 1;
        return;
    }
    // The value is read before OPTION is tested, so DIRECTORY is filled for a wrong option as
    // well.
    RQXI1(JGET, sup.table(), rec, sup.field(1), DIRECTORY);
    if (services::trim_trailing(OPTION) == "GET") return;
    // Puts the directory back explicitly, ahead of the messages and SYSERR, because this path is
    // meant to stop the program and not to return normally.
    bracket.restore();
    MSGPUT("Programming error. Sorry!");
    MSGPUT("Routine SUPDIR with a $$$ argument.");
    MSITXT(OPTION);
    MSGPUT("Program deliberetly crashed for traceback");
    MSGPUT("Please contact your BREXO representative");
    MSGUSE(2);
    SYSERR("SUPDIR");
}

// Finds the hierarchy reference of a superelement and selects it in the current results file, so
// that file must have been selected beforehand, as FCSELR does.
void QVSHIE(std::string_view NAME, std::int32_t& HIERARCHY, std::int32_t& STATUS) {
    static FieldHandles sup{"SUP.NAM", "SUP.HIE"};
    STATUS = 0;
    response::DirectoryBracket bracket;
    std::int32_t ierr = 0;
    RSCDIR(1, ierr);
    std::string name = padded(NAME, 16);
    // A blank name stands for the superelement held in the variable SUPERELEMENT, read into the 16
    // characters the lookup uses.
    if (services::trim_trailing(name).empty()) {
        name.assign(16, ' ');
        HXGETC("SUPERELEMENT", name);
    }
    std::int32_t rec = JNOADR;
    if (ierr == 0 && sup.ensure()) {
        std::int32_t pos = 0;
        RQFNDC(sup.table(), sup.field(0), name, pos, rec);
    }
    // STATUS 1 covers a failed directory switch, missing fields and an unknown name alike;
    // HIERARCHY is then unchanged.
    if (rec <= 0) {
        STATUS = 1;
        return;
    }
    RQXI1(JGET, sup.table(), rec, sup.field(1), HIERARCHY);
    // Reference 0 (a model of one level) selects the file's first superelement.
    std::int32_t ref = HIERARCHY, serr = 0;
    // Passes a copy, so HIERARCHY keeps the stored reference whatever the call does to its
    // argument. It is also returned when the selection fails and STATUS is 1.
    CSEL73(ref, serr);
    if (serr != 0) STATUS = 1;
}
