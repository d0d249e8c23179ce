// interface/typed_records.cpp
//
// Typed sequential reading and record writing. The bodies are the library's own
// (its card reader and writer and its record writer are written for either
// precision); what differs here is the direct-access reading in double precision,
// the control cards on interface files and the routine names in the messages.
#include "interface/typed_records.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "femdb/card_files.hpp"
#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/record_access.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"

namespace {

using femdb::Word32;
using femdb::Word64;

// Transfers of a record in the other precision go through a scratch array of at
// most this many words.
constexpr std::int32_t kTransferWords = 1028;

std::string_view name_of(std::span<const char> name) {
    return std::string_view(name.data(), std::min<std::size_t>(name.size(), 8));
}

template <typename W>
void grec_body(std::string_view routine, std::span<char> DGNAME, std::int32_t& NW, std::span<W> BUF,
               std::int32_t MAXBUF, std::int32_t& IERR) {
    IERR = 0;
    ResultFileSlot* in = current_input_slot();
    if (in != nullptr && (in->is(kKindFormatted) || in->is(kKindUnformatted))) {
        IERR = femdb::read_interface_record<W>(*in, DGNAME, NW, BUF, MAXBUF);
        if (IERR < 0 && IERR != -7301) femdb::error_return(routine, IERR);
        return;
    }
    if (in == nullptr || !in->is(kKindVeblan)) {
        IERR = -7308;
        femdb::print_line("     Impossible file type for operation. " + (in != nullptr ? in->kind : std::string(11, ' ')));
        femdb::error_return(routine, IERR);
        return;
    }
    const std::string_view name = name_of(DGNAME);
    const std::int32_t cap = std::clamp<std::int32_t>(MAXBUF, 0, static_cast<std::int32_t>(BUF.size()));
    if constexpr (sizeof(W) == 4) {
        femdb::read_result_file_sequential(name, NW, BUF, cap, IERR);
    } else {
        std::int32_t ind = 0, nref = 0, irec = 0, status = 0;
        LDGR73(name, ind, nref, irec, status);
        // The sequential step itself (position, pointer, checks) in single precision.
        std::vector<Word32> single(static_cast<std::size_t>(std::max(cap, 1)));
        femdb::read_result_file_sequential(name, NW, single, cap, IERR);
        const bool record_read = IERR == 0 || IERR == 7304 || IERR == 7351 || IERR == 7352;
        if (!record_read) return;
        const std::int32_t n = std::clamp<std::int32_t>(NW, 0, cap);
        if (ind <= 0 || !femdb::group_is_double(ind)) {
            for (std::int32_t i = 0; i < n; ++i) BUF[static_cast<std::size_t>(i)] = femdb::convert_word<Word64>(single[static_cast<std::size_t>(i)]);
            return;
        }
        // A double-precision group: the same record again, in its own precision,
        // by its reference values, in transfers of at most 1028 words.
        std::int64_t ref[3] = {0, 0, 0};
        femdb::reference_values(single, irec, std::max(nref, 1), ref);
        if (nref == 0) ref[0] = femdb::header_word(ind, kIDSEQ);
        const std::array<std::int32_t, 3> iref{static_cast<std::int32_t>(ref[0]), static_cast<std::int32_t>(ref[1]),
                                               static_cast<std::int32_t>(ref[2])};
        std::int32_t pos = 1;
        while (pos <= n) {
            const std::int32_t want = std::min(kTransferWords, n - pos + 1);
            std::int32_t got = 0, nwr = want, st = 0;
            GREM73_D(name, got, iref, std::max(nref, 1), pos,
                     BUF.subspan(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(want)), nwr, st);
            if (st < 0) {
                IERR = st;
                return;
            }
            const std::int32_t moved = std::min(got, want);
            if (moved <= 0) break;
            pos += moved;
        }
    }
}

bool is_control(std::string_view name) {
    const std::string n = femdb::name8(name);
    return femdb::same_name(n, "IEND") || n.compare(0, 6, "FORMAT") == 0;
}

template <typename W>
void pres_body(std::string_view IDGR, std::int32_t NW, std::span<const W> RECARR, std::int32_t NWR,
               std::int32_t& IERR) {
    constexpr bool kDouble = sizeof(W) == 8;
    IERR = 0;
    ResultFileSlot* out = current_output_slot();
    const bool interface_file = out != nullptr && (out->is(kKindFormatted) || out->is(kKindUnformatted));
    if (interface_file && is_control(IDGR)) {
        const std::string name = femdb::name8(IDGR);
        const std::size_t count = static_cast<std::size_t>(
            std::clamp<std::int32_t>(std::min(NW, NWR), 0, std::min<std::int32_t>(4, static_cast<std::int32_t>(RECARR.size()))));
        if (out->is(kKindFormatted)) {
            // The control line: name, then per value 8 blanks and F8.2 (single) or F16.8
            // (double): 16-column fields at either width of the file, the layout in
            // which the reader reads control cards (a card laid out in 24 columns
            // would read back with a blank first field, its end code lost).
            std::string text = name;
            for (std::size_t i = 0; i < count; ++i) {
                const double v = static_cast<double>(femdb::real_of(RECARR[i]));
                text += kDouble ? platform::edit_f(v, 16, 8) : std::string(8, ' ') + platform::edit_f(v, 8, 2);
            }
            if (platform::write_line(static_cast<std::int32_t>(out->file), text) != 0) {
                IERR = -7316;
                femdb::print_line("     Error writing to formatted results file.");
                femdb::error_return("PRES73", IERR);
                return;
            }
        } else {
            std::array<W, 4> four{};
            std::copy_n(RECARR.begin(), count, four.begin());
            femdb::write_record<W>("PRES73", name, 4, std::span<const W>(four), 4, IERR);
            if (IERR < 0) return;
            const double word2 = RECARR.size() > 1 && NW > 1 ? static_cast<double>(femdb::real_of(RECARR[1])) : 0.0;
            if (name.compare(0, 6, "FORMAT") == 0) {
                out->precision = kDouble ? femdb::round_half_away(word2) : static_cast<std::int64_t>(std::trunc(word2));
            }
        }
    } else {
        femdb::write_record<W>("PRES73", IDGR, NW, RECARR, NWR, IERR);
    }
    if (interface_file && IERR >= 0 && femdb::same_name(out->pending_name, "IEND")) {
        out->pending_name = std::string(8, ' ');
    }
}

}  // namespace

void GREC73_R(std::span<char> DGNAME, std::int32_t& NW, std::span<Word32> BUF, std::int32_t MAXBUF,
              std::int32_t& IERR) {
    grec_body<Word32>("GREC73_R", DGNAME, NW, BUF, MAXBUF, IERR);
}

void GREC73_D(std::span<char> DGNAME, std::int32_t& NW, std::span<Word64> BUF, std::int32_t MAXBUF,
              std::int32_t& IERR) {
    grec_body<Word64>("GREC73", DGNAME, NW, BUF, MAXBUF, IERR);
}

void PRES73_R(std::string_view IDGR, std::int32_t NW, std::span<const Word32> RECARR, std::int32_t NWR,
              std::int32_t& IERR) {
    pres_body<Word32>(IDGR, NW, RECARR, NWR, IERR);
}

void PRES73_D(std::string_view IDGR, std::int32_t NW, std::span<const Word64> RECARR, std::int32_t NWR,
              std::int32_t& IERR) {
    pres_body<Word64>(IDGR, NW, RECARR, NWR, IERR);
}
