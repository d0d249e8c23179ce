// femdb/result_files.cpp
//
// The file slots of the result-file interface, their selection, the opening of a
// direct-access result file and the close of the current files.
#include "femdb/result_files.hpp"

#include <algorithm>
#include <filesystem>

#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/result_status.hpp"
#include "filestore/dhs_parameters.hpp"
#include "platform/recio/record_io.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/environment/message_log.hpp"

namespace {

// Cuts or pads to the fixed width of 11 in which slots keep their kind, and which the message
// lines rely on.
std::string kind11(std::string_view kind) {
    std::string k(kind.substr(0, std::min<std::size_t>(kind.size(), 11)));
    k.resize(11, ' ');
    return k;
}

ResultFileState& state() { return result_file_state(); }

// Slots are numbered from 1, and 0 stands for no selection, so callers must test for a number of
// at least 1 before asking.
ResultFileSlot& slot_at(std::int64_t n) { return state().slots[static_cast<std::size_t>(n - 1)]; }

void release_slot(ResultFileSlot& s) {
    s = ResultFileSlot{};
}

// Everything in the slot is set back except its superelement, which is saved over the reset and
// stays with the slot when another file takes it.
void take_slot(ResultFileSlot& s, std::int64_t number, std::string_view kind) {
    const std::int64_t superelement = s.superelement;
    s = ResultFileSlot{};
    s.file = number;
    s.kind = kind11(kind);
    s.superelement = superelement;
}

// Walk of the control records of a "VEBLAN" file at its first selection; true when
// a "RESULTS" record was met.
bool file_has_results(std::int64_t file, bool trace, std::int64_t number) {
    bool found = false;
    std::int64_t version = 2;
    const femdb::WalkEnd end = femdb::walk_control_records(file, version, [&](const femdb::ControlRecord& r) {
        if (femdb::same_name(r.name, "RESULTS")) {
            // Answering false ends the walk at the first match; the rest of the file is not
            // needed.
            found = true;
            return false;
        }
        return true;
    });
    // A new or empty file may have no readable control records. That only means no results here,
    // so the flag is cleared before it can make later store calls fail.
    if (end == femdb::WalkEnd::kReadError || end == femdb::WalkEnd::kBadRecord) femdb::dhs_error_flag() = 0;
    if (trace) {
        femdb::print_line("     MD-file:" + femdb::fi(number, 5) +
                          (found ? " is direct access Results file." : " is empty."));
    }
    return found;
}

// A header_limit of 0 marks a header table not yet set up. The first selection of a "VEBLAN" file
// sets it, and later ones must not, as emptying the table would lose the headers in use.
void first_veblan_selection() {
    ResultFileState& st = state();
    if (st.header_limit != 0) return;
    HeaderTable& t = header_table();
    t.NPTH = 0;
    t.next_sequence = 1;
    st.header_limit = kHeaderSlots;
}

}  // namespace

// Both parts must be empty: a slot with a kind but no file number, or the reverse, is not given to
// another file.
bool ResultFileSlot::free() const { return file == 0 && femdb::trimmed(kind).empty(); }


namespace femdb {

// State, headers, scratch arrays and record pool refer to each other by number, so they are reset
// together.
void reset_result_interface() {
    state() = ResultFileState{};
    reset_header_table();
    reset_scratch_arrays();
    reset_record_pool();
    reset_timing();
}

// Steps through the chain of control records from address 1 and shows each to visit, which ends
// the walk by answering false. A record is a name of 2 to 4 words, a count word and its data.
// version is an output: it is set to 1 at the start and replaced when a file-type record carries
// another value.
WalkEnd walk_control_records(std::int64_t file, std::int64_t& version,
                             const std::function<bool(const ControlRecord&)>& visit,
                             std::int64_t* iend_address) {
    MdAccess* md = md_access();
    // Cleared first, so the caller finds 0 unless an "IEND" record was really met.
    if (iend_address != nullptr) *iend_address = 0;
    if (md == nullptr) return WalkEnd::kReadError;
    version = 1;
    std::int64_t address = 1;
    for (int step = 0; step < 100000; ++step) {
        ControlRecord r;
        r.address = address;
        std::int64_t ipt = address;
        // Six words cover the longest accepted name of four words and the count that follows it.
        std::array<Word32, 6> head{};
        md->read_singles(file, ipt, head);
        if (dhs_error_flag() < 0) return WalkEnd::kReadError;
        std::copy(head.begin(), head.end(), r.head.begin());
        SWPC73(file, r.head);
        std::int64_t nchar = 0;
        const std::int64_t nw = unpack_text(std::span<const Word32>(r.head.data(), 6), r.name, nchar);
        // The name's length in words tells where the count stands, so a length outside 2 to 4
        // makes the rest unreadable and ends the walk.
        if (nw < 2 || nw > 4) return WalkEnd::kBadRecord;
        r.name = name8(r.name.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(nchar, 8))));
        r.name_words = nw;
        r.count = bits_of(r.head[static_cast<std::size_t>(nw)]);
        // The range check also keeps the walk moving forward, since the count is part of the step
        // to the next record.
        if (r.count < 1 || r.count > 1000000) return WalkEnd::kBadRecord;
        if (same_name(r.name, "IEND")) {
            if (iend_address != nullptr) *iend_address = address;
            // The visitor still sees "IEND", but its answer no longer matters because the walk
            // ends here in either case.
            visit(r);
            return WalkEnd::kIend;
        }
        if (same_name(r.name, "VEBLAN") || same_name(r.name, "SCRATCH") || same_name(r.name, "UNKNOWN") ||
            same_name(r.name, "EMPTY")) {
            // The count includes its own word, so a count of 3 or less has no fourth word from
            // which a version could be read.
            if (r.count <= 3) {
                version = 1;
            } else {
                std::array<Word32, 4> data{};
                std::int64_t p = address + nw;
                md->read_singles(file, p, data);
                if (dhs_error_flag() < 0) return WalkEnd::kReadError;
                version = bits_of(data[3]);
            }
        }
        // The visitor is asked before an "IEXT" jump is followed, so it sees the jump records too
        // and can stop ahead of them.
        if (!visit(r)) return WalkEnd::kStopped;
        if (same_name(r.name, "IEXT")) {
            std::array<Word32, 3> data{};
            std::int64_t p = address + nw;
            md->read_singles(file, p, data);
            if (dhs_error_flag() < 0) return WalkEnd::kReadError;
            // From version 2 on the address of the continuation spans two words, the low half
            // first: data[1] = 5 and data[2] = 1 give 4294967301. Earlier versions keep it in one
            // word.
            std::int64_t next = version >= 2
                                    ? static_cast<std::int64_t>(static_cast<std::uint64_t>(data[1]) |
                                                                static_cast<std::uint64_t>(data[2]) << 32)
                                    : bits_of(data[1]);
            if (next < 1) return WalkEnd::kBadRecord;
            address = next;
            continue;
        }
        // The count includes the count word: a record at address 1 with a name of 2 words and a
        // count of 5 fills words 1 to 7, and the next one starts at 1 + 2 + 5 = 8.
        address += nw + r.count;
    }
    // The limit on steps ends a walk whose "IEXT" records lead back to places already visited.
    return WalkEnd::kTooLong;
}

}  // namespace femdb

using namespace femdb;

// Selects the current input and output slots, input first. A side may name a file to take, the
// default (leave as it is) or the current one, whose number is then returned in IFIN or IFOUT. A
// negative number releases that file's slot.
void SRES73(std::int32_t& IFIN, std::string_view CKIN, std::int32_t& IFOUT, std::string_view CKOUT,
            std::int32_t IPRINT, std::int32_t& IERR) {
    ResultFileState& st = state();
    IERR = 0;
    st.trace = IPRINT;
    if (IPRINT > 2) {
        print_line("     Maintenance file is fortran unit" + fi(dhs_parameters().IW, 4) + " Printswitch" +
                   fi(IPRINT, 4));
        print_line("     Input  result file is " + kind11(CKIN) + " Fortran unit" + fi(IFIN, 4));
        print_line("     Output result file is " + kind11(CKOUT) + " Fortran unit" + fi(IFOUT, 4));
    }
    if (st.first_use) {
        for (ResultFileSlot& s : st.slots) release_slot(s);
        st.first_use = false;
    }
    // One side of the selection; answers false when the routine must return.
    auto select = [&](std::int32_t& number, std::string_view kind, bool input) -> bool {
        std::int64_t& current = input ? st.input : st.output;
        const char* side = input ? "     Input  result file is " : "     Output result file is ";
        if (same_name(kind, kSelectDefault)) return true;
        if (same_name(kind, kSelectCurrent)) {
            // Without a current file the caller's number is left unchanged.
            if (current >= 1) number = static_cast<std::int32_t>(slot_at(current).file);
            return true;
        }
        const bool known_kind =
            same_name(kind, kKindVeblan) || same_name(kind, kKindFormatted) || same_name(kind, kKindUnformatted);
        // Selecting the current file again changes nothing, and in particular does not complete
        // its temporary pointer tables.
        if (current >= 1 && slot_at(current).is(kind) && slot_at(current).file == number && number > 0) {
            return true;
        }
        std::int64_t found = 0;
        std::int64_t first_free = 0;
        // The sign only carries the wish to release: -12 looks for the slot of file 12.
        const std::int64_t wanted = number < 0 ? -static_cast<std::int64_t>(number) : number;
        for (std::int64_t k = 1; k <= kResultFileSlotCount; ++k) {
            ResultFileSlot& s = slot_at(k);
            if (known_kind && s.is(kind) && s.file == wanted && wanted != 0) {
                found = k;
                break;
            }
            // The first free slot is noted during the same pass, so it is at hand if the file
            // turns out to have none yet.
            if (first_free == 0 && s.free()) first_free = k;
        }
        if (found != 0) {
            if (number < 0) {
                // The tables are completed before the release, because the file number is taken
                // from the slot that is about to be emptied.
                if (!input && slot_at(found).is(kKindVeblan)) complete_temporary_tables(slot_at(found).file);
                release_slot(slot_at(found));
                current = 0;
            } else {
                // When output moves to another file, the temporary tables of the file being left
                // are completed first, while it is still the current output.
                if (!input && current != found && current >= 1 && slot_at(current).is(kKindVeblan)) {
                    complete_temporary_tables(slot_at(current).file);
                }
                current = found;
            }
            return true;
        }
        // A kind that is none of the three known ones empties the current slot of this side; its
        // number stays selected, and its other fields are kept.
        if (!known_kind) {
            if (current >= 1) {
                slot_at(current).file = 0;
                slot_at(current).kind = std::string(11, ' ');
            }
            return true;
        }
        if (number <= 0) return true;  // nothing to release, no file to take
        if (first_free == 0) {
            // The printed line depends on the trace setting; the status 7399 reaches the caller
            // regardless.
            if (st.trace > 0) print_line("     All result file slots are in use.");
            IERR = 7399;
            return false;
        }
        if (!input && current >= 1 && slot_at(current).is(kKindVeblan)) {
            complete_temporary_tables(slot_at(current).file);
        }
        current = first_free;
        ResultFileSlot& s = slot_at(first_free);
        if (same_name(kind, kKindVeblan)) {
            // Must be read before first_veblan_selection, which sets the limit and would hide that
            // this is the first selection.
            const bool first = st.header_limit == 0;
            take_slot(s, number, kind);
            if (first) {
                first_veblan_selection();
                const bool results = file_has_results(number, st.trace > 0, number);
                // A notice that the input file holds no "RESULTS" record; the file stays selected.
                // As the walk belongs to the first "VEBLAN" selection, later ones do not give this
                // status.
                if (input && !results) IERR = 7341;
            }
            if (st.trace > 0) print_line(std::string(side) + kind11(kind) + " MD-file" + fi(number, 4));
        } else {
            take_slot(s, number, kind);
            if (!input && same_name(kind, kKindUnformatted)) s.record_size = 1024;
            if (st.trace > 0) print_line(std::string(side) + kind11(kind) + " Fortran unit" + fi(number, 4));
        }
        return true;
    };
    if (!select(IFIN, CKIN, true)) return;
    // The current output file becoming input: its open temporary tables are closed.
    ResultFileSlot* in = current_input_slot();
    ResultFileSlot* out = current_output_slot();
    if (in != nullptr && out != nullptr && in->is(kKindVeblan) && out->is(kKindVeblan) && in->file == out->file) {
        const std::int32_t status = complete_temporary_tables(in->file);
        if (status < 0) IERR = status;
    }
    // A status set on the input side, or by completing the tables, survives an output selection
    // that has nothing to report. A full slot table returns 7399 instead.
    const std::int32_t keep = IERR;
    if (!select(IFOUT, CKOUT, false)) return;
    if (IERR == 0) IERR = keep;
}

// Opens a direct-access file and makes it the current input or output. STATUS works both ways: it
// brings the wanted mode and returns the outcome, "ERROR" on failure and "RESULTS" for a file read
// that has such a record.
void OPEN73(std::int32_t IFILE, std::string_view PREFIX, std::string_view NAME, std::string_view EXT,
            std::span<char> STATUS) {
    ResultFileState& st = state();
    // A file opened for reading is found whatever the case of its extension's letters.
    const std::string requested_status = name8(std::string_view(STATUS.data(), std::min<std::size_t>(STATUS.size(), 7)));
    const bool for_reading = same_name(requested_status, "OLD") || same_name(requested_status, "READ");
    const std::string extension = for_reading ? services::found_extension(PREFIX, NAME, EXT) : std::string(EXT);
    forget_group_counts();
    ENVFLD(PREFIX, NAME, extension, st.last_name);
    const std::string file_name(trimmed(st.last_name));
    auto set_status = [&](std::string_view text) {
        // The whole buffer is blanked first, so no letters of the requested mode remain behind a
        // shorter answer. Text longer than the buffer is cut.
        std::fill(STATUS.begin(), STATUS.end(), ' ');
        std::copy_n(text.begin(), std::min(text.size(), STATUS.size()), STATUS.begin());
    };
    auto could_not_open = [&] {
        print_line(" Error from OPEN73: Could not open file.");
        print_line(" File name: " + file_name);
    };
    MdAccess* md = md_access();
    // A file to read that does not exist is answered with "ERROR" alone: the caller
    // names the file it looked for, and the store's report of a failed open would
    // only stand before that line.
    std::error_code missing;
    // The number is tested here as well, so that an illegal one falls through to its own message.
    // If the existence test itself fails, the store's open decides.
    if (for_reading && md != nullptr && IFILE >= 1 && IFILE <= md->max_files() &&
        !std::filesystem::exists(file_name, missing) && !missing) {
        set_status("ERROR");
        return;
    }
    if (md == nullptr || IFILE < 1 || IFILE > md->max_files()) {
        could_not_open();
        print_line(" Illegal MD-file number=" + fi(IFILE, 5));
        set_status("ERROR");
        return;
    }
    // A file still open under this number is closed first, after the unused record
    // space kept for it is given back to it (not to the file opened next). Only an
    // open one: the store's close of a file that is not open answers with a warning
    // line, which every open of a fresh number would otherwise print.
    if (md->is_open(IFILE)) {
        if (record_pool_file() == IFILE) {
            std::int64_t addr = 0;
            std::int32_t status = 0;
            CHNK73("        ", 0, 0, 0, addr, 0, status);
        }
        md->close(IFILE);
    }
    // A positive flag left by the close is dropped, so the flag tested after the open speaks of
    // the open.
    if (dhs_error_flag() > 0) dhs_error_flag() = 0;
    std::string status(trimmed(std::string_view(STATUS.data(), STATUS.size())));
    md->open(IFILE, file_name, status);
    if (dhs_error_flag() < 0) {
        set_status("ERROR");
        could_not_open();
        // The failure has been reported in STATUS; a flag left negative would make the next store
        // calls fail as well.
        dhs_error_flag() = 0;
        return;
    }
    const bool reading = for_reading;
    std::int32_t ierr = 0;
    if (reading) {
        bool warned = false;
        if (same_name(status, "EMPTY")) {
            print_line(" Warning from OPEN73: Old file is empty.");
            print_line(" File name: " + file_name);
            warned = true;
        }
        std::int32_t in = IFILE;
        std::int32_t out = 0;
        SRES73(in, kKindVeblan, out, kSelectDefault, 0, ierr);
        if (!warned) {
            // SRES73 walks the file at the first "VEBLAN" selection only and does not return what
            // it found as a text, so the search is made here for each file read that is not empty.
            std::int64_t version = 2;
            bool results = false;
            const WalkEnd end = walk_control_records(IFILE, version, [&](const ControlRecord& r) {
                if (same_name(r.name, "RESULTS")) {
                    results = true;
                    return false;
                }
                return true;
            });
            if (end == WalkEnd::kReadError || end == WalkEnd::kBadRecord) dhs_error_flag() = 0;
            status = results ? "RESULTS" : status;
        }
    } else {
        // A file not opened for reading becomes the output; the default on the other side keeps
        // the current input.
        std::int32_t in = 0;
        std::int32_t out = IFILE;
        SRES73(in, kSelectDefault, out, kKindVeblan, 0, ierr);
    }
    set_status(status);
    // Positive statuses, such as 7341 for a file without results, are notices and leave STATUS as
    // set above.
    if (ierr < 0) {
        set_status("ERROR");
        could_not_open();
    }
}

// Closes the current files in a fixed order: unused record space is given back, the headers of
// these files are released, then the files are closed and their slots freed. The first step needs
// the file still open, and the second needs the file numbers from the slots.
void CLOS73(std::int32_t IFLAG, std::int32_t& IERR) {
    ResultFileState& st = state();
    forget_group_counts();
    IERR = 0;
    ResultFileSlot* in = current_input_slot();
    ResultFileSlot* out = current_output_slot();
    const bool in_veblan = in != nullptr && in->is(kKindVeblan);
    const bool out_veblan = out != nullptr && out->is(kKindVeblan);
    if (in_veblan || out_veblan) {
        // A failed transfer that an earlier call has already answered leaves the store's
        // error flag negative, and the store then refuses every call, its close included:
        // the file would stay open with its pages unwritten and its MD-file number taken.
        // The flag is cleared so that the file is closed; -7349 speaks of this close only.
        if (dhs_error_flag() < 0) dhs_error_flag() = 0;
        std::int64_t addr = 0;
        std::int32_t status = 0;
        CHNK73("        ", 0, 0, 0, addr, 0, status);
        // The failure is remembered and the flag cleared, so that the files are closed all the
        // same; -7349 is reported after that.
        const bool completion_failed = dhs_error_flag() < 0;
        if (completion_failed) dhs_error_flag() = 0;
        HeaderTable& t = header_table();
        // A side that is not a "VEBLAN" file gets -1, so its number is not compared with the
        // headers by mistake.
        const std::int64_t in_file = in_veblan ? in->file : -1;
        const std::int64_t out_file = out_veblan ? out->file : -1;
        // Going downward lets NPTH shrink as the topmost headers are released. Headers of other
        // files keep their places, so a released one below them stays as a blank entry.
        for (std::int64_t k = t.NPTH; k >= 1; --k) {
            const std::int64_t ind = header_ind(k);
            std::string& nm = header_name(ind);
            if (trimmed(nm).empty()) continue;
            const std::int64_t file = header_word(ind, kIFTAB);
            if (file != in_file && file != out_file) continue;
            if (st.trace > 2) {
                std::string line = "     CLOS73, Release of data group, IDGR: " + nm;
                for (int j = 1; j <= 8; ++j) line += fi(header_word(ind, j), 8);
                print_line(line);
            }
            // The scratch array's number must be taken from the header before the header words are
            // zeroed below.
            const std::int64_t slot = header_word(ind, kIATAB);
            if (slot > 0 && scratch_free(slot) < 0) {
                IERR = -7311;
                print_line(" *** ERROR CLOS73, FLAG=" + fi(IERR, 6) + " Scratch array not located.");
                return;
            }
            for (int j = 1; j <= kHeaderWords; ++j) header_word(ind, j) = 0;
            nm = std::string(8, ' ');
            if (k == t.NPTH) --t.NPTH;
        }
        while (t.NPTH > 0 && trimmed(t.names[static_cast<std::size_t>(t.NPTH - 1)]).empty()) --t.NPTH;
        // The remembered lookup positions may name a header just released, so the next lookup must
        // start without them.
        t.ldgr_slot = 0;
        t.pdgr_slot = 0;
        MdAccess* md = md_access();
        auto close_side = [&](ResultFileSlot* s) {
            if (md != nullptr) md->close(s->file);
            if (dhs_error_flag() > 0) dhs_error_flag() = 0;
            release_slot(*s);
        };
        // Input and output may be the same file in one slot or in two. It is closed once, and a
        // second slot is only emptied, since closing an unopened file draws a warning from the
        // store.
        if (in_veblan && out_veblan && in->file == out->file) {
            close_side(in);
            if (out != in) release_slot(*out);
        } else {
            if (in_veblan) close_side(in);
            if (out_veblan) close_side(out);
        }
        if (completion_failed || dhs_error_flag() < 0) {
            IERR = -7349;
            print_line(" *** ERROR CLOS73, FLAG=" + fi(IERR, 6) + " Error closing result file.");
            return;
        }
    }
    // When both sides share one slot, the first pass empties it, so the second no longer finds the
    // formatted kind and the unit is closed once.
    for (ResultFileSlot* s : {in, out}) {
        if (s != nullptr && s->is(kKindFormatted)) {
            platform::close_unit(static_cast<std::int32_t>(s->file));
            release_slot(*s);
        }
    }
    // Reached only if the closing above had no error. At most seven characters of the identifier
    // are handed on, and none when it is empty.
    if (IFLAG < 0) {
        const std::string id = toolkit_module_identifier();
        if (!id.empty()) ENDINP(std::string_view(id).substr(0, std::min<std::size_t>(7, id.size())));
    }
}
