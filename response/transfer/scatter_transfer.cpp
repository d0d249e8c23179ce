// response/transfer/scatter_transfer.cpp
//
// RSTSCD.
#include "response/transfer/scatter_transfer.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/scatter_diagrams.hpp"
#include "femdb/text_records.hpp"
#include "response/transfer/hydro_records.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

// The words of a diagram part before its rows.
constexpr std::int32_t kRowsStart = 9;

// "The scatter diagram NAME read from the interface" and the further lines.
void pass_over(std::string_view name, std::initializer_list<std::string_view> lines) {
    // The eight places of the template take the name at its padded width, so callers hand over the
    // eight-character name and not the trimmed one kept in the diagram.
    MSGPUT("The scatter diagram $$$$$$$$ read from the interface");
    MSITXT(name);
    for (const std::string_view l : lines) MSGPUT(l);
    MSGUSE(2);
}

// The name and text of diagram k (its text record, else made from k and the direction).
bool name_and_text(std::int32_t k, std::int32_t reference, float degrees, std::string& name, std::string& text,
                   std::int32_t& status) {
    // Both buffers are blank-filled to full width, 8 characters for the name and 72 for the text,
    // and room is given for one line of each.
    std::string n(8, ' ');
    std::vector<std::string> lines(1, std::string(72, ' '));
    std::int32_t nname = 0, ntext = 0;
    const std::int32_t key[1] = {k};
    GTXT73("TDSCATTE", key, 1, n, nname, 1, lines, ntext, status);
    if (status == 0 && nname > 0) {
        name = n;
        text = ntext > 0 ? lines[0] : std::string();
    } else if (response::is_absent(status) || status == 7331) {
        // A missing text record is no failure: the status is cleared and the name made from the
        // number, so diagram 7 becomes "SCAT7" and is padded below.
        status = 0;
        name = "SCAT" + std::to_string(k);
        if (reference <= 0) {
            text = "Omnidirectional scatter diagram for";
        } else {
            std::string d = std::to_string(std::lround(degrees));
            // The direction is padded to at least four characters: 45.2 degrees rounds to 45 and
            // gives "45  ".
            d.resize(std::max<std::size_t>(d.size(), 4), ' ');
            text = "Scatter diagram for global wave direction: " + d;
        }
    } else {
        return false;
    }
    // Either source ends as exactly eight upper-case characters; the messages and the attachment
    // to a wave direction rely on that width.
    name.resize(8, ' ');
    UPCASE(name);
    return true;
}

// Attaches the diagram to the wave direction whose key is v; the first in key order.
void attach(std::string_view name, std::int32_t v) {
    // When the table or its fields cannot be had, the function returns quietly; the diagram stays
    // stored but unattached.
    storage::FieldHandles fwd{"FWD.DIR", "FWD.STA"};
    if (!fwd.ensure()) return;
    std::int32_t count = 0;
    RQNREC(fwd.table(), count);
    for (std::int32_t i = 1; i <= count; ++i) {
        std::int32_t record = JNOADR;
        // Asks the index on the direction key for its i-th entry, so the walk runs in key order;
        // an entry without a record address is skipped.
        RQADIX(fwd.table(), fwd.field(0), JNONE, i, record);
        if (record <= 0) continue;
        std::int32_t key = 0;
        RQXI1(JGET, fwd.table(), record, fwd.field(0), key);
        if (key != v) continue;
        std::string sta(name.substr(0, std::min<std::size_t>(name.size(), 8)));
        sta.resize(8, ' ');
        std::int32_t n8 = 8;
        RQXC1(JPUT, fwd.table(), record, fwd.field(1), sta, n8);
        // Leaves after the first match, so later records with the same key keep their statistics
        // name. Without a match nothing is written.
        return;
    }
}

}  // namespace

// Takes the diagrams one by one: part 1, the direction, the name, the column count, the further
// parts, the values, then storing and attaching. A `continue` gives up one diagram, while a return
// with STATUS -1 ends the transfer at a record that cannot be read.
void RSTSCD(std::int32_t& STATUS) {
    STATUS = 0;
    float orientation = 0.0f;
    HXGERC("STRUCT ORIENT", orientation);
    response::HydroRecord part;
    for (std::int32_t k = 1;; ++k) {
        const std::int32_t first[2] = {k, 1};
        std::int32_t status = part.read("WSCATTER", first);
        // The first number without a part 1 ends the transfer with STATUS 0, so diagrams must be
        // numbered from 1 without a gap.
        if (response::is_absent(status)) return;
        if (status != 0) {
            response::report_damaged("RSTSCD", "WSCATTER", first, status);
            STATUS = -1;
            return;
        }
        const std::int32_t reference = part.integer(4);
        const bool occurrences = part.real(5) == 2.0f;
        const std::int32_t rows = std::max(part.integer(6), 0);
        // The rows said to be in part 1 are kept between 0 and the total. With 10 rows in all and
        // 12 claimed, 10 are taken.
        const std::int32_t held = std::clamp(part.integer(7), 0, rows);
        const std::int32_t columns = part.integer(8);
        std::vector<float> words;
        // Three words per row from word 9: 4 rows held means words 9 to 20. The record's own
        // length ends the copy earlier if it is shorter. The words are copied because `part` is
        // read again for the further parts.
        for (std::int32_t w = kRowsStart; w < kRowsStart + 3 * held && w <= part.size(); ++w) words.push_back(part.real(w));

        // The direction of the diagram.
        float degrees = 0.0f;
        // An omnidirectional diagram needs no direction and counts as found from the start, which
        // keeps it clear of the rejection further down.
        bool direction_found = reference <= 0;
        bool unreadable = false;
        if (reference >= 1) {
            response::HydroRecord ref;
            const std::int32_t key[1] = {reference};
            status = ref.read("WDRESREF", key);
            if (response::is_absent(status)) {
                unreadable = true;
            } else if (status != 0) {
                response::report_damaged("RSTSCD", "WDRESREF", key, status);
                STATUS = -1;
                return;
            } else {
                // First-order groups take three words each (kind, index, value) from word 5, so
                // the second starts at word 8. The first group of kind 1 gives the direction and
                // ends the search.
                for (std::int32_t g = 0; g < ref.integer(4) && !direction_found; ++g) {
                    const std::int32_t at = 5 + 3 * g;
                    if (ref.integer(at) == 1) {
                        // Radians to degrees, using 45 degrees = 0.7853982 radians; 1.5707964
                        // becomes 90.
                        degrees = ref.real(at + 2) * 45.0f / 0.7853982f;
                        direction_found = true;
                    }
                }
            }
        }
        if (unreadable) continue;  // a direction that cannot be read: the diagram is passed over
        std::string name, text;
        // The name is settled before the remaining checks because their messages print it. On
        // failure `status` holds the code that is reported.
        if (!name_and_text(k, reference, degrees, name, text, status)) {
            const std::int32_t key[1] = {k};
            response::report_damaged("RSTSCD", "TDSCATTE", key, status);
            STATUS = -1;
            return;
        }
        if (!direction_found) {
            pass_over(name, {"file refers to a wave reference without a wave direction.", "It is not stored."});
            continue;
        }
        environment::ScatterDiagram d;
        d.name = std::string(services::trim_trailing(name));
        d.text = text;
        d.type = "SCATTER";
        // The existence test uses the trimmed name and comes before the further parts are read, so
        // nothing more is read for a diagram already there.
        if (environment::scatter_diagram_exists(d)) continue;
        if (columns != 3) {
            MSGPUT("The scatter diagram $$$$$$$$ read from the interface");
            MSITXT(name);
            MSGPUT("file containts $$$ columns. It shall have 3 columns, ");
            MSIINT(columns);
            MSGPUT("the first for Hs, second for Tz and third for");
            MSGPUT("probablities or occurencies");
            MSGUSE(2);
            continue;
        }
        // The further parts.
        bool complete = true;
        // Parts are read from number 2 until three words per row are gathered. For 10 rows with 4
        // in part 1, the list starts at 12 words and must reach 30.
        for (std::int32_t p = 2; static_cast<std::int32_t>(words.size()) < 3 * rows; ++p) {
            const std::int32_t key[2] = {k, p};
            status = part.read("WSCATTER", key);
            // A part missing before the rows are complete spoils only this diagram, not the
            // transfer.
            if (response::is_absent(status)) {
                complete = false;
                break;
            }
            if (status != 0) {
                response::report_damaged("RSTSCD", "WSCATTER", key, status);
                STATUS = -1;
                return;
            }
            // When word 7 gives no row count, it is worked out from the record length less the 8
            // leading words: 29 words give (29 - 8) / 3 = 7 rows.
            const std::int32_t in_part = part.integer(7) > 0 ? part.integer(7) : (part.size() - 8) / 3;
            // Never takes more than is still lacking, so surplus rows in the last part are
            // ignored.
            const std::int32_t take = std::min(3 * std::max(in_part, 0), 3 * rows - static_cast<std::int32_t>(words.size()));
            // A part that adds nothing ends the loop; otherwise empty parts would be read on
            // without progress.
            if (take <= 0) {
                complete = false;
                break;
            }
            for (std::int32_t w = kRowsStart; w < kRowsStart + take; ++w) words.push_back(part.real(w));
        }
        if (!complete || static_cast<std::int32_t>(words.size()) < 3 * rows) {
            pass_over(name, {"file lacks rows of the diagram. It is not stored."});
            continue;
        }
        // The words lie row by row as Hs, Tz, value and are split into three parallel lists with
        // the same index.
        for (std::int32_t r = 0; r < rows; ++r) {
            d.hs.push_back(words[static_cast<std::size_t>(3 * r)]);
            d.tz.push_back(words[static_cast<std::size_t>(3 * r + 1)]);
            d.prb.push_back(words[static_cast<std::size_t>(3 * r + 2)]);
        }
        if (occurrences) {
            double sum = 0;
            for (const float v : d.prb) sum += v;
            // The sum is rounded to a whole number, which is the divisor below. A sum that rounds
            // to 0 is turned away first, so there is no division by zero.
            const std::int64_t total = std::llround(sum);
            if (total == 0) {
                pass_over(name, {"file holds numbers of occurrences that sum to 0.", "It is not stored."});
                continue;
            }
            MSGPUT("Total number occurencies in the scatter diagram: $$$$$$$$");
            // The message takes a 32-bit integer, so a larger total is limited for printing only;
            // the division uses the full one.
            MSIINT(static_cast<std::int32_t>(std::clamp<std::int64_t>(total, -2147483647, 2147483647)));
            MSGUSE(0);
            double quotients = 0;
            // Occurrences become probabilities in place: 20, 30 and 50 give 0.2, 0.3 and 0.5. The
            // stored total is the sum of these quotients, not the number of occurrences.
            for (float& v : d.prb) {
                v = static_cast<float>(double(v) / double(total));
                quotients += v;
            }
            d.total = static_cast<float>(quotients);
        } else {
            double sum = 0;
            for (const float v : d.prb) sum += v;
            d.total = static_cast<float>(sum);
        }
        // The bounds are tested after the conversion, so one test serves both value kinds. The
        // loop stops at the first bad cell and reports that one alone.
        bool inside = true;
        for (std::int32_t r = 0; r < rows && inside; ++r) {
            const std::size_t i = static_cast<std::size_t>(r);
            inside = d.hs[i] > 0.0f && d.tz[i] > 0.0f && d.prb[i] >= 0.0f && d.prb[i] <= 1.0f;
            if (!inside) {
                MSGPUT("The scatter diagram $$$$$$$$ read from the interface");
                MSITXT(name);
                MSGPUT("file has the cell Hs $$$$G$$$, Tz $$$$G$$$, probability $$$$G$$$:");
                MSIREA(d.hs[i]);
                MSIREA(d.tz[i]);
                MSIREA(d.prb[i]);
                MSGPUT("Hs and Tz must be above 0 and the probability from 0 to 1.");
                MSGPUT("It is not stored.");
                MSGUSE(2);
            }
        }
        if (!inside) continue;
        // The total of a probability diagram is printed only once its cells have passed; that of
        // occurrences was printed before the division.
        if (!occurrences) {
            MSGPUT("Total probability of the scatter diagram: $$$$$$G$$$");
            MSIREA(d.total);
            MSGUSE(0);
        }
        d.n_hs = static_cast<float>(environment::count_classes(d.hs));
        d.n_tz = static_cast<float>(environment::count_classes(d.tz));
        std::int32_t stored = 0;
        environment::store_scatter_record(d, stored);
        // A diagram that could not be stored is left without ending the transfer, and skipping the
        // rest keeps its name from being attached to a direction.
        if (stored != 0) continue;
        environment::ensure_pm_shape();
        // Every diagram of a global wave direction is attached to it, the one of
        // reference 1 (the file's first direction) too: left unattached, the first
        // direction would have no wave statistics after a file read.
        if (reference >= 1) {
            // The key is in hundredths of a degree, with 360 added and the structure's orientation
            // taken off: orientation 30 and direction 45 give 375 degrees and key 37500. Rounding
            // lets it be compared as an integer.
            const std::int32_t v = static_cast<std::int32_t>(std::lround((360.0 - double(orientation) + double(degrees)) * 100.0));
            attach(name, v);
        }
    }
}
