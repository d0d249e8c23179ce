// fatigue/model/load_case_transfer.cpp
//
// TVCRES.
#include "fatigue/model/load_case_transfer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "environment/library/environment_settings.hpp"
#include "environment/library/text_helpers.hpp"
#include "fatigue/model/model_transfer.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "femdb/card_files.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "femdb/text_records.hpp"
#include "framecheck/services/superelement_records.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using namespace storage;
using fatigue::kRecordBufferWords;

// The enumerators are positions in the name list of res_fields(), so the two lists must keep the
// same order: kNam picks "RES.NAM" and kCph, the last, picks "RES.CPH". A field added in the
// middle of one list alone shifts every later one to the wrong column.
enum : std::size_t { kNam, kTxt, kRif, kIrs, kErs, kCal, kCpx, kLim, kFac, kAtr, kIdr, kRef, kCnb, kCnm, kCfc, kCph };
// One handle set is kept between calls. TVCRES calls ensure() on it only after it has selected
// directory 1, and takes the table number from it.
FieldHandles& res_fields() {
    static FieldHandles h{"RES.NAM", "RES.TXT", "RES.RIF", "RES.IRS", "RES.ERS", "RES.CAL", "RES.CPX", "RES.LIM",
                          "RES.FAC", "RES.ATR", "RES.IDR", "RES.REF", "RES.CNB", "RES.CNM", "RES.CFC", "RES.CPH"};
    return h;
}

// One record as read from the file, with words numbered from 1 as in the record descriptions, so
// word k sits at words[k - 1]. The count set by a read is not taken to fit the buffer, which is
// why it is clamped or compared with kRecordBufferWords wherever it is used.
struct Buffer {
    std::vector<femdb::Word32> words = std::vector<femdb::Word32>(kRecordBufferWords, 0);
    std::int32_t count = 0;
    // A word number outside the buffer gives 0 instead of reading beyond the vector.
    float real(std::int32_t k) const {
        return k >= 1 && k <= kRecordBufferWords ? femdb::real_of(words[static_cast<std::size_t>(k - 1)]) : 0.0f;
    }
    // Numbers and codes are held as reals on the record. Rounding rather than cutting makes a
    // stored 6.9999995 come out as 7, not 6.
    std::int32_t integer(std::int32_t k) const { return femdb::round_half_away32(real(k)); }
    // The buffers are reused from case to case, so a 10-word record read after a 16-word one would
    // still show the old words 11 to 16. This sets every word above the count to zero.
    void clear_above() { std::fill(words.begin() + std::clamp(count, 0, kRecordBufferWords), words.end(), 0u); }
};

// Only reports: the callee and the status fill the two $ fields of the third line in that order.
// The caller still has to mark the transfer as failed.
void error_report(std::string_view callee, std::int32_t status) {
    MSGPUT(" ");
    MSGPUT("An error occurred during the reading of loadcases");
    MSGPUT("Routine TVCRES, Call to $$$$$$, Status = $$$$$");
    MSITXT(callee);
    MSIINT(status);
    MSGPUT("Please contact your local BREXO representative");
    MSGUSE(0);
}

// The text naming the first wave frequency (code 7), wave period (code 21) or extra
// frequency entry of a case that is not a finite number greater than 0 (the extra
// entry may be 0: the case has none); empty when every one is sound. The record is
// RDRESREF, or WDRESREF when its wave references gave the frequencies.
std::string bad_frequency(std::span<const std::int32_t> codes, std::span<const float> values, std::int32_t n,
                          bool wave_references) {
    const std::string record = wave_references ? "RDRESREF/WDRESREF" : "RDRESREF";
    auto number = [](float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", double(v));
        return std::string(b);
    };
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t code = codes[static_cast<std::size_t>(k)];
        const float v = values[static_cast<std::size_t>(k)];
        // Written as a negated "finite and above 0" so that NaN, for which each comparison is
        // false, is caught together with infinities, zero and negative values. Attributes with
        // other codes are not checked.
        if ((code == 7 || code == 21) && !(std::isfinite(v) && v > 0.0f))
            return std::string(code == 7 ? "the wave frequency " : "the wave period ") + number(v) + " (attribute " +
                   std::to_string(k + 1) + " of its " + record + " record)";
    }
    // The extra entry sits just after the n attributes, so values must hold n + 1 numbers while
    // only the first n codes are read.
    const float extra = values[static_cast<std::size_t>(n)];
    if (!std::isfinite(extra) || extra < 0.0f)
        return "the extra frequency entry " + number(extra) + " (of its " + record + " record)";
    return {};
}

void put_text(std::int32_t t, std::int32_t rec, std::int32_t field, std::string_view text) {
    // Empty text is stored as a single blank, so the length handed to RQXC1 is at least 1.
    std::string value(text.empty() ? std::string_view(" ") : text);
    std::int32_t nchar = static_cast<std::int32_t>(value.size());
    RQXC1(JPUT, t, rec, field, value, nchar);
}

}  // namespace

// Works in one pass over the RDRESREF records: each is checked, named and given a RES record, its
// attributes are merged with the wave references, checked and written, and a combination then gets
// its basic cases. RECORDS[0 .. COUNT-1] is at once the result list and the list of records to
// delete if the pass fails. The settings are touched only after a pass without failure.
void TVCRES(std::int32_t FILE, std::int32_t& COUNT, std::span<std::int32_t> RECORDS, std::int32_t& STATUS) {
    STATUS = 0;
    COUNT = 0;
    auto& run = fatigue::run_state();
    auto& h = res_fields();
    std::int32_t load_cases = 0, mode_shapes = 0, time_steps = 0;
    float start_time = 0, time_step = 0;
    std::int32_t series = 0;
    std::int32_t first_case = 0, last_named = 0;
    MSGPUT("Transferring Loadcases............... : Please wait");
    MSGUSE(0);
    std::int32_t earlier_time_steps = 0;  // the time-step cases of an earlier transfer
    // Read before anything else because the same setting is overwritten with this transfer's count
    // near the end, where the last branch still needs the old value.
    HXGEIC("TIME NOF STEPS", earlier_time_steps);
    response::DirectoryBracket bracket;
    std::int32_t ierr = 0;
    // RES belongs to directory 1, so the directory is selected before the handles are looked up;
    // the bracket gives the caller its own directory back on every way out.
    RSCDIR(1, ierr);
    h.ensure();
    const std::int32_t t = h.table();

    std::array<std::int32_t, 6> ranges{};
    std::int32_t nrec = 0, nref = 0;
    GNRC73("WDRESREF", nrec, ranges, nref, ierr);
    // The flag is settled once here and then governs every case of the pass. It stays as it was
    // when the count is nonzero but the call returned an error.
    if (ierr == 0 && nrec > 0) run.has_wave_references = fatigue::kTrueWord;
    else if (nrec == 0) run.has_wave_references = fatigue::kFalseWord;
    const bool wave_references = fatigue::is_on(run.has_wave_references);
    GNRC73("RDRESREF", nrec, ranges, nref, ierr);
    // Status 7321 lets the transfer go on whatever the count says. Another nonzero status is
    // turned into a count of 0 and so ends in the same report as a file without the records.
    if (ierr != 0 && ierr != 7321) nrec = 0;
    if (nrec == 0 && ierr != 7321) {
        MSGPUT(" ");
        MSGPUT(" ");
        MSGUSE(0);
        MSGPUT("No RDRESREF cards found on the interface");
        MSGADD(0, " file.");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    std::int32_t type = 0;
    // The pass must start at the first record of the group. With status 7309 the loop is skipped,
    // COUNT stays 0 and the routine ends with STATUS 1.
    RWND73("RDRESREF", 0, type, ierr);
    Buffer r, w, c;
    const bool case_names = fatigue::group_exists("TDRESREF");
    // The smaller of the caller's list and the program's limit: a list of 500 entries gives room
    // for 500 cases, and storing at RECORDS[COUNT] stays within it.
    const std::int32_t room = static_cast<std::int32_t>(std::min<std::size_t>(RECORDS.size(), fatigue::kMaxResultCases));
    bool failed = false;
    if (ierr != 7309) {
        for (;;) {
            std::string group = "RDRESREF";
            GREC73(group, r.count, r.words, kRecordBufferWords, ierr);
            // These two codes end the pass normally; any other nonzero status fails the whole
            // transfer.
            if (ierr == 7303 || ierr == 7309) break;
            if (ierr != 0) {
                error_report("GREC73", ierr);
                failed = true;
                break;
            }
            r.clear_above();
            // Word 7 holds the number of attributes, and from word 8 each attribute takes three
            // words: code, identifier and value.
            const std::int32_t reference = r.integer(2), external = r.integer(4), kind = r.integer(5),
                               complex = r.integer(6);
            const std::int32_t n = r.integer(7);
            // The record must really hold the triples it announces: 3 attributes need 7 + 9 = 16
            // words, so a record of 15 words is refused. The limit on n is tested first, so the
            // product stays small.
            if (n < 0 || n > fatigue::kMaxAttributes || 7 + 3 * n > std::min(r.count, kRecordBufferWords)) {
                MSGPUT("Result case $$$$$$$$ has $$$$$$ attributes; at most $$ can be transferred.");
                MSIINT(reference);
                MSIINT(n);
                MSIINT(fatigue::kMaxAttributes);
                MSGUSE(2);
                failed = true;
                break;
            }
            // Tested before a RES record is created, so a case beyond the room leaves nothing
            // behind that RECORDS does not list.
            if (COUNT >= room) {
                MSGPUT("More than $$$$$$ result cases on the results file:");
                MSIINT(room);
                MSGPUT("the load cases are not transferred.");
                MSGUSE(2);
                failed = true;
                break;
            }
            (kind == 1 ? mode_shapes : load_cases) += 1;
            // The name and text of the case.
            std::string name(8, ' ');
            std::vector<std::string> lines(1, std::string(72, ' '));
            std::int32_t nname = 0, ntext = 0;
            const std::array<std::int32_t, 1> key{reference};
            // Preset to one of the codes accepted below as "no name", so a file without a TDRESREF
            // group takes the same path as a case whose name is not found.
            ierr = 7309;
            if (case_names) GTXT73("TDRESREF", key, 1, name, nname, 1, lines, ntext, ierr);
            bool named = false;
            // Both 0 and 7304 let the name and the text be used. The four codes of the next branch
            // leave the case unnamed, and any other one fails the transfer.
            if (ierr == 0 || ierr == 7304) {
                named = nname > 0 && !services::trim_trailing(name).empty();
            } else if (ierr != 7305 && ierr != 7306 && ierr != 7309 && ierr != 7331) {
                error_report("GTXT73", ierr);
                failed = true;
                break;
            }
            std::string stored(8, ' ');
            std::string text = "NONE";
            if (named) {
                const std::string core(services::trim_white(name));
                // The name is right-justified in eight characters: "LC1" gets five blanks in
                // front, and a longer name keeps its first eight characters.
                stored = std::string(8 - std::min<std::size_t>(core.size(), 8), ' ') + core.substr(0, 8);
                if ((ierr == 0 || ierr == 7304) && ntext > 0 && !services::trim_trailing(lines[0]).empty())
                    text = std::string(services::trim_trailing(lines[0]));
                // Ends up as the reference of the last named case on the file, which closes the
                // time-history series set at the end.
                last_named = reference;
            } else {
                // An unnamed case takes its reference number as its name, in the same
                // eight-character width.
                QVRADJ(reference, stored, 8);
                if ((ierr == 0 || ierr == 7304) && ntext > 0 && !services::trim_trailing(lines[0]).empty())
                    text = std::string(services::trim_trailing(lines[0]));
            }
            // One slot more than the file's attributes: with n = 3, slots 0 to 2 hold those and
            // slot 3 the extra frequency entry.
            const std::int32_t entries = n + 1;
            const std::int32_t sizes[3] = {entries, entries, entries};
            const std::int32_t fields[3] = {h.field(kAtr), h.field(kIdr), h.field(kRef)};
            std::int32_t rec = JNOADR;
            DEVREC(t, 3, sizes, fields, rec, ierr);
            // A zero status without a usable address also counts as a failure and is reported as
            // -1.
            if (ierr != 0 || rec <= 0) {
                error_report("DEVREC", ierr != 0 ? ierr : -1);
                failed = true;
                break;
            }
            // Listed as soon as it exists, before its fields are written, so that a failure later
            // in this same case still removes it.
            RECORDS[static_cast<std::size_t>(COUNT++)] = rec;
            put_text(t, rec, h.field(kNam), stored);
            put_text(t, rec, h.field(kTxt), text);
            std::int32_t file = FILE, irs = reference, ers = external, cal = kind, cpx = complex;
            RQXI5(JPUT, t, rec, h.field(kRif), file, h.field(kIrs), irs, h.field(kErs), ers, h.field(kCal), cal,
                  h.field(kCpx), cpx);
            put_text(t, rec, h.field(kLim), "NORMAL");
            float factor = 1.0f;
            RQXR1(JPUT, t, rec, h.field(kFac), factor);
            std::vector<std::int32_t> atr(static_cast<std::size_t>(entries), 0), idr(static_cast<std::size_t>(entries), 0);
            std::vector<float> ref(static_cast<std::size_t>(entries), 0.0f);
            // Zero-based positions of the case's code 5 and code 7 attributes, -1 while there is
            // none and the last one if there are several. The wave references need them to find
            // the entry they replace.
            std::int32_t at5 = -1, at7 = -1;
            for (std::int32_t k = 0; k < n; ++k) {
                atr[static_cast<std::size_t>(k)] = r.integer(8 + 3 * k);
                idr[static_cast<std::size_t>(k)] = r.integer(9 + 3 * k);
                ref[static_cast<std::size_t>(k)] = r.real(10 + 3 * k);
                const std::int32_t code = atr[static_cast<std::size_t>(k)];
                if (code == 5) at5 = k;
                if (code == 7) {
                    at7 = k;
                    // The extra entry starts as a copy of the wave frequency. Without a code 7
                    // attribute it stays 0 unless a wave reference fills it.
                    idr[static_cast<std::size_t>(n)] = idr[static_cast<std::size_t>(k)];
                    ref[static_cast<std::size_t>(n)] = ref[static_cast<std::size_t>(k)];
                }
                if (code == 2) {
                    // The first code 2 value is the start time and the second gives the step: 10.0
                    // followed by 10.5 gives 0.5. Later values are only counted, so the step is
                    // that between the first two.
                    if (time_steps == 0) {
                        start_time = ref[static_cast<std::size_t>(k)];
                        first_case = reference;
                        series = 1;
                    } else if (time_steps == 1) {
                        time_step = ref[static_cast<std::size_t>(k)] - start_time;
                    }
                    ++time_steps;
                }
            }
            atr[static_cast<std::size_t>(n)] = 4;
            if (wave_references) {
                std::int32_t werr = 0;
                w.count = 0;
                GRES73("WDRESREF", w.count, key, 1, w.words, kRecordBufferWords, werr);
                // A nonzero status here is not a failure: the case keeps the attributes of its
                // RDRESREF record.
                if (werr == 0) {
                    w.clear_above();
                    const std::int32_t k = std::clamp(w.integer(4), 0, (std::min(w.count, kRecordBufferWords) - 4) / 3);
                    for (std::int32_t e = 0; e < k; ++e) {
                        const std::int32_t code = w.integer(5 + 3 * e);
                        const std::int32_t id = w.integer(6 + 3 * e);
                        const float value = w.real(7 + 3 * e);
                        std::int32_t at = -1;
                        // Code 1 replaces the direction attribute, code 2 the frequency attribute
                        // and code 4 the extra entry. Code 2 leaves the extra entry alone, so the
                        // copy made above keeps the RDRESREF value unless a code 4 comes too.
                        if (code == 1) at = at5;
                        else if (code == 2) at = at7;
                        else if (code == 4) at = n;
                        else continue;
                        if (at < 0) {
                            MSGPUT("Wave reference of result case $$$$$$$$ ignored: the case has no");
                            MSIINT(reference);
                            MSGPUT(code == 1 ? "wave direction attribute." : "wave frequency attribute.");
                            MSGUSE(1);
                            continue;
                        }
                        // Changed in the arrays, not in the table, so the frequency check and the
                        // single write below both see the final values.
                        idr[static_cast<std::size_t>(at)] = id;
                        ref[static_cast<std::size_t>(at)] = value;
                    }
                }
            }
            // A wave frequency or period that is not a finite positive number is damage
            // of the file: no check can be run on it (a negative frequency gave every
            // element a pass).
            if (const std::string bad = bad_frequency(atr, ref, n, wave_references); !bad.empty()) {
                MSGPUT("Result case $$$$$$$$ of the results file has an unusable wave frequency:");
                MSIINT(reference);
                MSGPUT(bad + ";");
                MSGPUT("a frequency or period must be a finite number greater than 0.");
                MSGPUT("The results file is damaged; its load cases are not transferred.");
                MSGUSE(2);
                failed = true;
                break;
            }
            std::int32_t na = entries, ni = entries, nr = entries;
            RQXIA2(JPUT, t, rec, h.field(kAtr), atr, entries, na, h.field(kIdr), idr, entries, ni);
            RQXRA1(JPUT, t, rec, h.field(kRef), ref, entries, nr);
            // Kinds from 100 up are combinations, whose basic cases, factors and phases are on a
            // second record with the same reference as key.
            if (kind >= 100) {
                ierr = 0;
                c.count = 0;
                GRES73("RDRESCMB", c.count, key, 1, c.words, kRecordBufferWords, ierr);
                if (ierr != 0) {
                    error_report("GRES73", ierr);
                    failed = true;
                    break;
                }
                c.clear_above();
                const std::int32_t m = c.integer(4);
                // From word 5 each basic case takes three words, so 2 of them need 4 + 6 = 10
                // words.
                if (m < 0 || 2 * m > kRecordBufferWords || 4 + 3 * m > std::min(c.count, kRecordBufferWords)) {
                    // The number shown as status is the record's count of basic cases, not a
                    // return code.
                    error_report("GRES73", m);
                    failed = true;
                    break;
                }
                std::vector<std::int32_t> addresses(static_cast<std::size_t>(m), -1);
                std::vector<float> factors(static_cast<std::size_t>(m)), phases(static_cast<std::size_t>(m));
                for (std::int32_t b = 0; b < m; ++b) {
                    const std::int32_t basic = c.integer(5 + 3 * b);
                    factors[static_cast<std::size_t>(b)] = c.real(6 + 3 * b);
                    phases[static_cast<std::size_t>(b)] = c.real(7 + 3 * b);
                    std::int32_t pos = 0, brec = JNOADR;
                    // The search covers the RES records that exist now. A basic case further down
                    // the file has no record from this transfer yet, so combinations must follow
                    // their basic cases.
                    RQFNDI(t, h.field(kIrs), basic, pos, brec);
                    if (brec <= 0) {
                        MSGPUT("Error in load combination from Results file.");
                        MSGPUT("Combination: $$$$$$$$  Resultcase: $$$$$$$$ ");
                        MSIINT(reference);
                        MSIINT(basic);
                        MSGUSE(2);
                        // A basic case that is not found is reported and keeps its slot with
                        // address -1, so that addresses, factors and phases stay parallel; the
                        // transfer goes on.
                        brec = -1;
                    }
                    addresses[static_cast<std::size_t>(b)] = brec;
                }
                std::int32_t mm = m;
                RQXI1(JPUT, t, rec, h.field(kCnb), mm);
                if (m > 0) {
                    // Set again before each call, so that each one is given the full length
                    // whatever the call before did with it.
                    std::int32_t k = m;
                    DEDYIA(JPUT, t, rec, h.field(kCnm), 1, k, addresses);
                    k = m;
                    DEDYAR(JPUT, t, rec, h.field(kCfc), 1, k, factors);
                    k = m;
                    DEDYAR(JPUT, t, rec, h.field(kCph), 1, k, phases);
                }
            }
        }
    }
    if (failed) {
        // A failed load-case step transfers no load case: the records it made are
        // removed, so that no count, list or grouping ever sees a part of the file.
        for (std::int32_t k = 0; k < COUNT; ++k) {
            // Includes a record that was only partly filled when its case failed. The list entry
            // is zeroed too, so the caller is not left with the address of a deleted record.
            DEDELV(t, RECORDS[static_cast<std::size_t>(k)]);
            RECORDS[static_cast<std::size_t>(k)] = 0;
        }
        COUNT = 0;
        MSGPUT("No load cases are transferred.");
        MSGPUT(" ");
        MSGUSE(0);
        STATUS = 1;
        // Leaving here keeps the time-history settings and the application state of before the
        // call.
        return;
    }
    MSGPUT("Number of Loadcases Transferred...... :");
    MSGINT(1, load_cases);
    if (mode_shapes > 0) {
        MSGPUT("Number of Modeshapes Transferred..... :");
        MSGINT(1, mode_shapes);
    }
    MSGPUT(" ");
    MSGUSE(0);
    // A pass that met no case gives status 1 but still goes on to the settings, with 0 time steps.
    if (COUNT == 0) STATUS = 1;
    HXCHIC("TIME NOF STEPS", time_steps);
    HXCHIC("TIME HISTORY LOAD CASES", series);
    auto& data = fatigue::wave_direction_data();
    std::vector<std::string> state;
    if (time_steps > 0) {
        HXCHTC("FATIGUE CHECK", "TIME HISTORY");
        HXCHIC("RAINFLOW OPTION", 1);
        HXCHRC("RAINFLOW TIME STEPS", time_step);
        HXCHIC("DAMAGE FACTORS OPTION", 0);
        HXCHIC("FATIGUE TIME OPTION", 1);
        // The series is a pair of references: the first time-step case and the last named case.
        // When no case has a name, both are the first one.
        data.time_history_series = {first_case, last_named > 0 ? last_named : first_case};
        state = {"TIMEH"};
    } else {
        data.time_history_series.clear();
        state = {"AUTO"};
        // A time-history transfer that went before in this model (one whose grouping
        // failed, so that the model took a new transfer) switched rainflow counting
        // on: a stochastic transfer gives the option back the value of a new model.
        if (earlier_time_steps > 0) HXCHIC("RAINFLOW OPTION", environment::initial_integer_setting("RAINFLOW OPTION"));
    }
    std::int32_t nout = 0, st = 0;
    XSAPST("SetAppState", state, 1, nout, st);
}
