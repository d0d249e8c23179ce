// filestore/file_catalogue.cpp
//
// File catalogue and unit transfers of the file store.
#include "filestore/file_catalogue.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <set>
#include <string>
#include <vector>

#include "filestore/buffer_area.hpp"
#include "filestore/cio_primitives.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_messages.hpp"
#include "filestore/dhs_parameters.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "services/environment/environment_store.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/environment/system_services.hpp"
#include "services/print/print_module.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using filestore::dhs_print;
using filestore::fi;
using filestore::word;

// Descriptors and sequential units the catalogue has opened and not yet closed, and
// the pad buffer for the last sector of a write.
struct CatalogueState {
    // ICAT00 adds a descriptor or unit after a successful open and ICLO00 removes it on closing,
    // so close_all_catalogued() finds just what is still open.
    std::set<std::int64_t> descriptors;
    std::set<std::int64_t> sequential_units;
    // Kept between calls so that its memory can be reused; transfer() sets it to one zeroed sector
    // before each use.
    std::vector<std::int64_t> pad;
    filestore::FailedOpen failed;  // the last direct-access open that failed
};

CatalogueState& catalogue_state() {
    static CatalogueState state;
    return state;
}

// Indexed by ISTAT on entry to ICAT00. Slots 0 and 4 are blank because these values are refused as
// input; ICAT00 hands them back only as results.
const char* const kStatusText[] = {"", "NEW", "OLD", "UNKNOWN", "", "SCRATCH", "READ"};

// Identification word of an interface file: "VEBL" and four blanks.
std::int64_t identification_word() {
    std::int64_t w;
    std::memcpy(&w, "VEBL    ", 8);
    return w;
}

// Whether the first 16 bytes of a file are the control packet head that this store
// writes (at the head of every MD-file: the name item of "VEBLAN", or of "SCRATCH",
// "UNKNOWN", "EMPTY", with its header unit 2051) as a machine of the other byte order
// writes it: the header unit reversed, the characters as they are. Such a file does
// not carry the identification word in word 1, so the identification test alone
// would take it for a native file whose packet cannot be read.
bool foreign_packet_head(const std::array<std::int64_t, 2>& head) {
    unsigned char bytes[16];
    std::memcpy(bytes, head.data(), sizeof bytes);
    // The header unit 2051 (8 characters, 3 units) with its most significant byte first.
    const unsigned char reversed_header[4] = {0, 0, 8, 3};
    if (std::memcmp(bytes, reversed_header, 4) != 0) return false;
    // The name starts at byte 4, so it covers the second half of word 1 and the first half of word
    // 2. It is compared as bytes because the other byte order leaves characters in place; the last
    // four bytes are not looked at.
    const std::string_view name(reinterpret_cast<const char*>(bytes + 4), 8);
    return name == "VEBLAN  " || name == "SCRATCH " || name == "UNKNOWN " || name == "EMPTY   ";
}

// One message line: to the message routine and to the print module.
void message(const std::string& line) {
    CMSG00(line);
    // WRLINE takes a span of writable characters, hence the copy. An empty line becomes one blank
    // so that the span is not empty.
    std::string copy = line.empty() ? std::string(" ") : line;
    WRLINE(std::span<char>(copy.data(), copy.size()));
}

std::string errno_text(std::int64_t err) {
    std::array<char, 120> text{};
    UxStrError(static_cast<std::int32_t>(err), std::span<char>(text.data(), text.size()),
               static_cast<std::int32_t>(text.size()));
    std::string s(text.data(), text.size());
    // The text ends at the first zero byte; the buffer starts zeroed, so a short text leaves no
    // filler behind.
    s.erase(std::find(s.begin(), s.end(), '\0'), s.end());
    return std::string(services::trim_trailing(s));
}

std::string upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Hands the status back so that ICAT00 can report and return in one statement, before it has
// opened anything or touched the unit entry.
std::int64_t argument_error(std::int64_t status, const char* text, std::int64_t value) {
    message(std::string(text) + fi(value, 10));
    message("  ** ERROR **, ICAT00 has detected an error ");
    return status;
}

// Direction 1 writes, 2 reads; the common body of IOUT00 and IINP00.
std::int64_t transfer(std::int64_t indu, std::int64_t direction, std::int64_t nw,
                      void* data, std::int64_t iadr) {
    // Addresses, counts and lengths are in 8-byte words; the byte pointer is used only to step
    // through the caller's memory, at 8 bytes a word.
    auto* buf = static_cast<char*>(data);
    const bool writing = direction == 1;
    const std::string tail = writing ? " ** ERROR ** : Error detected in IOUT00 "
                                     : " ** ERROR ** : Error detected in IOUT00( module IINP00) ";
    if (indu == 0) {
        message("     INDU equal 0 " + fi(indu, 10));
        message(tail);
        return -1;
    }
    // A reference into the unit entry, so the updates at the end of a write are stored there. Zero
    // or more is a known file length; a negative value is an unconfirmed length whose magnitude is
    // the furthest end written so far, and it does not limit reads.
    std::int64_t& length = word(indu);
    // The lower limit of 1 prevents a division by zero in the sector test. With 64 words a sector,
    // address 128 is accepted and 100 is refused.
    const std::int64_t nws = std::max<std::int64_t>(word(indu + 3), 1);
    const std::int64_t org = word(indu + 4);
    const std::int64_t fd = word(indu + 6);
    if (iadr < 0 || iadr % nws != 0) {
        message("     Transfer address not at start of sector : " + fi(iadr, 10));
        message(tail);
        return -1;
    }
    if (nw == 0) {
        message("     Warning: Called with zero words");
        message(tail);
        return 0;
    }
    // IOUT00 and IINP00 pass -1 when the caller's buffer is shorter than the requested count, so
    // that case ends here before any data moves.
    if (nw < 0) {
        message(tail);
        return -1;
    }
    if (org == 1) {
        // A sequential unit moves one record of nw words, wherever iadr points.
        const std::int32_t unit = static_cast<std::int32_t>(fd);
        std::int32_t st;
        if (writing) {
            st = platform::write_record(
                unit, std::span<const std::byte>(reinterpret_cast<const std::byte*>(buf),
                                                 static_cast<std::size_t>(nw) * 8));
        } else {
            st = platform::read_record(unit, std::span<std::byte>(reinterpret_cast<std::byte*>(buf),
                                                                  static_cast<std::size_t>(nw) * 8));
        }
        word(indu + 5) = st == 0 ? nw : -st;
        // End of file on a sequential read is returned as -3, the same code the direct path uses
        // for end of data.
        if (st == -1 && !writing) return -3;
        if (st != 0) return -std::abs(st);
        return nw;
    }
    std::int64_t count = nw;
    // A read across the known end is shortened: with length 100, address 64 and 64 words asked
    // for, 36 are read. At address 128 the count would be -28, which is reported as end of data.
    if (!writing && length >= 0 && iadr + count > length) {
        count = length - iadr;
        if (count <= 0) {
            message("     END of DATA");
            word(indu + 5) = -3;
            return -3;
        }
    }
    std::int64_t err = 0, moved = 0;
    if (writing) {
        // Whole sectors from the caller's buffer, then the last, partial sector from
        // the store's own pad buffer, so that nothing past the caller's words is read.
        const std::int64_t whole = (count / nws) * nws;
        const std::int64_t rest = count - whole;
        moved = 0;
        if (whole > 0) CioTransfer(fd, 1, iadr, whole, buf, err, moved);
        // The last sector is written only after the whole sectors have gone out completely, so a
        // short first write is not followed by data beyond the gap.
        if (moved == whole && rest > 0) {
            auto& pad = catalogue_state().pad;
            pad.assign(static_cast<std::size_t>(nws), 0);
            std::memcpy(pad.data(), buf + whole * 8, static_cast<std::size_t>(rest) * 8);
            std::int64_t moved_rest = 0;
            CioTransfer(fd, 1, iadr + whole, nws, pad.data(), err, moved_rest);
            // A failed last sector after good whole ones counts as a partial write; without whole
            // sectors it is a plain failure, -1.
            moved = moved_rest < 0 ? (whole > 0 ? whole : -1) : whole + moved_rest;
        }
        // The padded count is what the success test and the error message compare with, since
        // moved includes the padding too.
        count = whole + (rest > 0 ? nws : 0);
    } else {
        CioTransfer(fd, 2, iadr, count, buf, err, moved);
    }
    std::int64_t status = moved;
    if (!writing && moved == 0) {
        word(indu + 5) = -3;
        return -3;
    }
    // A write must move everything, while a read may come back short and still succeed; the caller
    // sees the shortage in the returned count.
    const bool failed = writing ? moved < count : moved < 0;
    if (failed) {
        if (writing) {
            message("     Error status from direct access CIO write:" + fi(moved, 5) + " File" +
                    fi(fd, 10) + " Pointer" + fi(iadr, 15) + " Length" + fi(count, 10) +
                    " Errno:" + fi(err, 10));
            message(" *** ERROR ***  Error detected in IOUT00 ");
            if (moved <= 0 || err != 0) message(errno_text(err));
            status = moved < 0 ? -1 : -100;
        } else {
            message("     Error status from direct access CIO read:" + fi(moved, 5) + " File" +
                    fi(fd, 5) + " Pointer" + fi(iadr, 15) + " Length" + fi(count, 10) +
                    " Errno:" + fi(err, 10));
            message(" *** ERROR ***  Error detected in IOUT00( module IINP00) ");
            message(errno_text(err));
            status = -1;
        }
        // This error replaces the -1 or -100 chosen above and also raises the store's error flag.
        // The control-data routines return at once while that flag is negative, so the failure
        // reaches beyond this one transfer.
        if (err == 28) {
            status = -7;
            dhs_parameters().IERR = -7;
        }
        word(indu + 5) = status;
        return status;
    }
    const std::int64_t end = iadr + moved;
    if (writing) {
        // A known length only grows. An unconfirmed one keeps its negative sign: from -1, a write
        // ending at 192 stores -192, and ISIZ00 then gives 192.
        if (length >= 0) {
            if (end > length) length = end;
        } else if (-length < end) {
            length = -end;
        }
    }
    word(indu + 5) = moved;
    return moved;
}

}  // namespace

// Works in a fixed order: check the arguments, build the name, open, settle the byte order of an
// MD-file, and only then fill the unit entry. A failed open therefore leaves the entry as it was.
// ISTAT is both input and result, so a caller that opens again must set it anew.
std::int64_t ICAT00(std::int64_t indu, std::int64_t nws, std::int64_t& mxphys, std::int64_t iu,
                    std::string_view cname, std::int64_t& istat, std::int64_t iorg) {
    DhsParameters& p = dhs_parameters();
    if (indu <= 0) return argument_error(-1, "     INDU less equal 0 ", indu);
    if (nws <= 0) return argument_error(-2, "     NWS less equal 0 ", nws);
    if (istat != 1 && istat != 2 && istat != 3 && istat != 5 && istat != 6)
        return argument_error(-3, "     Illegal ISTAT :", istat);
    if (iorg != 1 && iorg != 2) return argument_error(-4, "     Illegal IORG : ", iorg);
    if (iu < 0) return argument_error(-5, "     Negative unit number :", iu);

    // Taken before ISTAT is overwritten with the result; the later decisions test this text and
    // not the number.
    std::string status_text = kStatusText[istat];
    std::string name(services::trim_trailing(cname.substr(0, std::min<std::size_t>(cname.size(), 260))));
    // A blank name is made from the unit number padded to four digits: unit 7 gives SCR0007 for a
    // scratch file and DHS0007 otherwise.
    if (name.empty())
        name = (istat == 5 ? "SCR" : "DHS") + platform::edit_i(iu, 4, 4);
    // Only a bare scratch name gets the temporary-directory prefix; one that already holds a path
    // separator or a colon is used as given.
    if (istat == 5 && name.find_first_of("/\\:") == std::string::npos) {
        std::array<char, 80> prefix{};
        TMPDIR(std::span<char>(prefix.data(), prefix.size()));
        name = std::string(services::trim_trailing(std::string_view(prefix.data(), prefix.size()))) + name;
    }

    std::int64_t size = 0;
    std::int64_t descriptor = 0;
    if (iorg == 2) {
        std::int64_t err = 0;
        CioOpen(istat, err, descriptor, size, name);
        // Each newly opened descriptor starts without swapping, so the head words tested further
        // down arrive as they are stored.
        if (descriptor >= 0) CioSetSwap(descriptor, 0);
        if (descriptor < 0) {
            catalogue_state().failed = {name, err};
            message("     Direct access CIO OPEN failed, IOSTAT = " + fi(err, 10));
            message(" *** ERROR ***, ICAT00 has detected CIO I/O  error:");
            message(errno_text(err));
            return -1;
        }
        catalogue_state().descriptors.insert(descriptor);
        // On return 3 means the file holds data and 4 that it is empty; a scratch file keeps 5.
        if (istat != 5) istat = size > 0 ? 3 : 4;
        // An existing file that turns out empty gets length -1, an unconfirmed length in the sense
        // used by transfer(), and ISTAT 0.
        if ((status_text == "OLD" || status_text == "READ") && size == 0) {
            size = -1;
            istat = 0;
        }
        mxphys = kDirectMaxWords;
        if (p.IPSWMD >= 0) {
            dhs_print(" Direct file opened: " + name);
            dhs_print(" (IUINP,NWS,IUIDNT,MXPHYS,STATUS) : " + fi(iu, 6) + fi(nws, 6) +
                      fi(descriptor, 6) + fi(size, 14) + " " + status_text);
        }
    } else {
        platform::OpenSpec spec;
        spec.access = platform::FileAccess::kSequential;
        spec.form = platform::FileForm::kUnformatted;
        if (istat == 5) {
            spec.status = platform::FileStatus::kScratch;
        } else {
            spec.name = name;
            if (status_text == "READ") {
                // From here on a read-only open counts as OLD, both in the trace line and in the
                // choice of length -1; the restriction itself lives in spec.action.
                status_text = "OLD";
                spec.action = platform::FileAction::kRead;
            }
            // A named old file is moved aside to .bak first, since an open with status NEW expects
            // that no such file exists. A generated name is not backed up.
            if (status_text == "NEW" && !services::trim_trailing(cname).empty()) {
                std::int32_t st = 0;
                FRENAM(name, name + ".bak", st);
            }
            spec.status = status_text == "NEW"   ? platform::FileStatus::kNew
                          : status_text == "OLD" ? platform::FileStatus::kOld
                                                 : platform::FileStatus::kUnknown;
        }
        const std::int32_t ios = platform::open_unit(static_cast<std::int32_t>(iu), spec);
        if (istat != 5) istat = 0;
        if (ios != 0) {
            std::array<char, 80> text{};
            FIOERR(ios, std::span<char>(text.data(), text.size()));
            message("    Seq. FORTRAN OPEN failed, IOSTAT = " + fi(ios, 10));
            message(" *** ERROR *** ICAT00 has detected Fortran I/O  error:");
            message(std::string(services::trim_trailing(std::string_view(text.data(), text.size()))));
            return -std::abs(static_cast<std::int64_t>(ios));
        }
        catalogue_state().sequential_units.insert(iu);
        descriptor = iu;
        size = status_text == "OLD" ? -1 : 0;
        mxphys = kSequentialMaxWords;
        if (p.IPSWSA >= 0)
            dhs_print(" Sequential file opened (CNAME,IU,NWS,STATUS) : " + name + fi(iu, 6) +
                      fi(nws, 6) + " " + status_text);
    }

    // Byte order: only the head entries of MD-files carry a swap mode.
    const std::int64_t f = (indu + filestore::kLfte - 1) / filestore::kLfte;
    const bool md_entry = f >= 1 && f <= p.NMDF && indu == filestore::entry_index(f, 1);
    if (md_entry) {
        std::int64_t mode = CDWD01(0, f);
        // Mode 2 is the finding for a file opened earlier under this number, so it goes back to -2
        // and the new file is tested afresh. A forced mode 1 is kept.
        if (mode == 2) {
            mode = -2;
            CDWD01(mode, f);
        }
        const std::string uname = upper(name);
        const bool bxn = uname.size() >= 4 && uname.compare(uname.size() - 4, 4, ".BXN") == 0;
        if (iorg == 2 && (status_text == "READ" || status_text == "OLD") && bxn && mode == -2) {
            std::array<std::int64_t, 2> head{};
            std::int64_t err = 0, moved = 0;
            CioTransfer(descriptor, 2, 0, 2, head.data(), err, moved);
            // The identification characters read the same in either byte order, but a small
            // integer in word 1 does not: a 1 with its bytes reversed reads as 2^56, far above
            // 65535. The second test covers files that start with a control packet.
            if (moved == 2 && ((head[1] == identification_word() && head[0] > 65535) || foreign_packet_head(head))) {
                mode = 2;
                CDWD01(mode, f);
                CioSetSwap(descriptor, 1);
            }
        }
        // A file in the other byte order is only ever read: writing native words into
        // it would leave a file of mixed order.
        if (mode > 0 && iorg == 2 && status_text == "OLD") {
            istat = 6;
            dhs_print(" File is swapped, only read access is allowed.");
        }
        if (p.IPSWMD >= 0) {
            if (mode == 1) dhs_print(" File is swapped (forced)");
            else if (mode == 2) dhs_print(" File is swapped (autodetect)");
            else if (mode < 0) dhs_print(" File is native");
        }
    }

    // The seven words are, in order, length, open flag, unit number, sector size, organisation,
    // last transfer status and handle. Status -1 means nothing is waiting to be collected. The
    // handle is a descriptor for direct files and the unit number for sequential ones.
    word(indu) = size;
    word(indu + 1) = 1;
    word(indu + 2) = iu;
    word(indu + 3) = nws;
    word(indu + 4) = iorg;
    word(indu + 5) = -1;
    word(indu + 6) = descriptor;
    return 0;
}

std::int64_t ICAW00(std::int64_t indu, std::int64_t nws, std::int64_t& mxphys, std::int64_t iu,
                    std::string_view cname, std::int64_t& istat, std::int64_t iorg) {
    return ICAT00(indu, nws, mxphys, iu, cname, istat, iorg);
}

std::int64_t IOPN00(std::int64_t& iu, std::int64_t nws, std::int64_t& mxphys) {
    // The scratch file takes the unit entry at index_word. The sign of iu picks the organisation,
    // negative for sequential and otherwise direct, and iu comes back as the entry index even when
    // the open fails.
    const std::int64_t indu = buffer_area().index_word;
    std::int64_t istat = 5;
    const std::int64_t st = iu < 0 ? ICAT00(indu, nws, mxphys, -iu, "", istat, 1)
                                   : ICAT00(indu, nws, mxphys, iu, "", istat, 2);
    iu = indu;
    return st;
}

std::int64_t IOUT00(std::int64_t indu, std::int64_t nw, std::span<const std::int64_t> buf,
                    std::int64_t iadr) {
    if (nw > static_cast<std::int64_t>(buf.size())) nw = -1;
    // Dropping const is allowed here because direction 1 only reads from the buffer.
    return transfer(indu, 1, nw, const_cast<std::int64_t*>(buf.data()), iadr);
}

namespace filestore {
// Without a span there is no size to check: the caller must supply nw * 8 readable bytes, and
// unit_read_raw likewise needs that many writable ones.
std::int64_t unit_write_raw(std::int64_t indu, std::int64_t nw, const void* buf, std::int64_t iadr) {
    return transfer(indu, 1, nw, const_cast<void*>(buf), iadr);
}
std::int64_t unit_read_raw(std::int64_t indu, std::int64_t nw, void* buf, std::int64_t iadr) {
    return transfer(indu, 2, nw, buf, iadr);
}
}  // namespace filestore

std::int64_t IINP00(std::int64_t indu, std::int64_t nw, std::span<std::int64_t> buf,
                    std::int64_t iadr) {
    if (nw > static_cast<std::int64_t>(buf.size())) nw = -1;
    return transfer(indu, 2, nw, buf.data(), iadr);
}

std::int64_t ICOM00(std::int64_t indu) {
    // Only direct files are committed; a sequential unit or an invalid index gives 0.
    if (indu <= 0 || word(indu + 4) != 2) return 0;
    std::int64_t err = 0, result = 0;
    CioCommit(word(indu + 6), err, result);
    return result;
}

std::int64_t ICLO00(std::int64_t indu) {
    // The open flag makes a second close harmless: it returns 0 and does not touch the handle,
    // which may by then belong to another file.
    if (indu <= 0 || word(indu + 1) != 1) return 0;
    std::int64_t result = 0;
    if (word(indu + 4) == 2) {
        std::int64_t err = 0;
        CioClose(word(indu + 6), err, result);
        catalogue_state().descriptors.erase(word(indu + 6));
    } else {
        result = platform::close_unit(static_cast<std::int32_t>(word(indu + 6)));
        catalogue_state().sequential_units.erase(word(indu + 6));
    }
    // Cleared whatever the close returned, so a failed close is not tried again through this
    // entry.
    word(indu + 1) = 0;
    return result;
}

std::int64_t IRST00(std::int64_t indu) {
    // Zero counts as a collectable status: the next ICHK00 returns 0 and sets the word back to -1.
    word(indu + 5) = 0;
    return 0;
}

std::int64_t IWAT00(std::int64_t indu) {
    // The outcome is already known when a transfer returns, so there is nothing to wait for; this
    // just drops the stored status.
    word(indu + 5) = -1;
    return 0;
}

std::int64_t ICHK00(std::int64_t indu, std::int64_t /*slot*/) {
    const std::int64_t st = word(indu + 5);
    // A word count is handed out once, after which the word is back at -1 and a second call gives
    // 0. Negative statuses also give 0 but stay in place, where ISIZ00 can report them.
    if (st < 0) return 0;
    word(indu + 5) = -1;
    return st;
}

std::int64_t ISIZ00(std::int64_t indu) {
    const std::int64_t st = word(indu + 5);
    // An error below -1 comes back once in place of the size: after a read past the end the first
    // call gives -3 and the next one the length. Since -1 is the idle mark, it leads straight to
    // the length.
    if (st < -1) {
        word(indu + 5) = -1;
        return st;
    }
    return std::abs(word(indu));
}

std::int64_t DAOP00(std::string_view cname, std::int64_t istat) {
    const std::string_view name = services::trim_trailing(cname);
    // Only a named file about to be created anew (status 1) is moved to .bak. This must run before
    // ICAT00, which makes such a backup for sequential files only.
    if (istat != 1 || name.empty()) return 0;
    std::int64_t err = 0, status = 0;
    CioRename(name, std::string(name) + ".bak", err, status);
    if (status < 0) {
        message(" *** ERROR ***, DAOP00 has detected CIO Rename  error:");
        message(errno_text(err));
        return -205;
    }
    return 0;
}

namespace filestore {

void close_all_catalogued() {
    CatalogueState& s = catalogue_state();
    for (const std::int64_t fd : s.descriptors) {
        std::int64_t err = 0, result = 0;
        CioClose(fd, err, result);
    }
    for (const std::int64_t unit : s.sequential_units) platform::close_unit(static_cast<std::int32_t>(unit));
    // Emptied after both loops, so the sets do not change while they are walked and a repeated
    // call closes nothing twice.
    s.descriptors.clear();
    s.sequential_units.clear();
}

// A later successful open does not erase the record; it stays until another direct open fails or
// clear_failed_open() is called.
const FailedOpen& last_failed_open() { return catalogue_state().failed; }
void clear_failed_open() { catalogue_state().failed = FailedOpen{}; }

}  // namespace filestore
