// femdb/md_access.hpp
//
// The road from the result-file interface to the direct-access file store: the
// MD-file open and close, the word transfers, the allocation accounts and the
// file-table queries that the layer calls. The layer reaches them only through
// this table of operations, bound once at start-up to the file store (or, in
// tests, to a store of their own), so that the layer's logic does not depend on
// how the store is built.
//
// Units, as on the store's files of integer-width code 2: single-precision words
// (and the control packet) are addressed in half-word units, two to an 8-byte
// word; integers and double-precision words in whole words. Every operation reads
// and sets the store's one error flag (DhsParameters::IERR): while it is negative
// the operation returns at once; a failure leaves it negative. The transfers
// advance their address argument past the words moved.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "femdb/record_words.hpp"

namespace femdb {

class MdAccess {
public:
    virtual ~MdAccess() = default;
    // MAOP02: opens MD-file ifile under name with the open status (rewritten to
    // "EMPTY", "RESULTS" or "ERROR" as the store does).
    virtual void open(std::int64_t ifile, std::string_view name, std::string& status) = 0;
    // MACL02: writes back and closes MD-file ifile (209 in the flag when not open).
    virtual void close(std::int64_t ifile) = 0;
    // Whether MD-file ifile is open (a query: no message, the flag unchanged).
    virtual bool is_open(std::int64_t ifile) = 0;
    // FLSH02: writes back the changed pages of the file.
    virtual void flush(std::int64_t ifile) = 0;
    // NMDF: the largest MD-file number.
    virtual std::int64_t max_files() = 0;
    // MDIP02: the file's integer-width code (class).
    virtual std::int64_t file_class(std::int64_t ifile) = 0;
    // CDWD01(0, ifile): the byte-swap state of the file (positive = swapped).
    virtual std::int64_t swap_state(std::int64_t ifile) = 0;

    // MARS02 / MAWS02: single-precision words, half-word units.
    virtual void read_singles(std::int64_t ifile, std::int64_t& ipt, std::span<Word32> buf) = 0;
    virtual void write_singles(std::int64_t ifile, std::int64_t& ipt, std::span<const Word32> buf) = 0;
    // A record of single-precision words at ipt whose word 1 holds its length (as
    // length_of reads it): word 1, then the rest of the record as far as buf holds,
    // so that buf[0 .. min(length, buf.size()) - 1] is the record's start. Returns the
    // length; nothing past word 1 is read when it is not positive. The store's flag
    // tells of a failure as for read_singles. The file store takes the length and the
    // words from the page in hand in one pass; this form reads them in two transfers.
    virtual std::int64_t read_single_record(std::int64_t ifile, std::int64_t ipt, std::span<Word32> buf,
                                            std::int64_t (*length_of)(Word32)) {
        if (buf.empty()) return 0;
        std::int64_t p = ipt;
        read_singles(ifile, p, buf.first(1));
        const std::int64_t length = length_of(buf[0]);
        if (length <= 1) return length;
        const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(length, static_cast<std::int64_t>(buf.size())));
        if (count > 1) read_singles(ifile, p, buf.subspan(1, count - 1));
        return length;
    }
    // One 64-bit integer at word ipt (a pointer-table entry), as read_ints reads it.
    virtual std::int64_t read_int(std::int64_t ifile, std::int64_t ipt) {
        std::int64_t value = 0;
        read_ints(ifile, ipt, std::span<std::int64_t>(&value, 1));
        return value;
    }
    // MARI02 / MAWI02: 64-bit integers, word units.
    virtual void read_ints(std::int64_t ifile, std::int64_t& ipt, std::span<std::int64_t> buf) = 0;
    virtual void write_ints(std::int64_t ifile, std::int64_t& ipt, std::span<const std::int64_t> buf) = 0;
    // MARD02 / MAWT02: double-precision words, word units.
    virtual void read_doubles(std::int64_t ifile, std::int64_t& ipt, std::span<Word64> buf) = 0;
    virtual void write_doubles(std::int64_t ifile, std::int64_t& ipt, std::span<const Word64> buf) = 0;
    // MDCI02: sets n integer words from iaddr on to value.
    virtual void set_ints(std::int64_t ifile, std::int64_t iaddr, std::int64_t n, std::int64_t value) = 0;

    // IAMS03 / IAMD03 / IAMI03: allocate n single (half-word address returned),
    // double or integer words (word address returned).
    virtual std::int64_t allocate_singles(std::int64_t ifile, std::int64_t n) = 0;
    virtual std::int64_t allocate_doubles(std::int64_t ifile, std::int64_t n) = 0;
    virtual std::int64_t allocate_ints(std::int64_t ifile, std::int64_t n) = 0;
    // REMS03 / REMD03 / REMI03: release such areas.
    virtual void release_singles(std::int64_t ifile, std::int64_t addr, std::int64_t n) = 0;
    virtual void release_doubles(std::int64_t ifile, std::int64_t addr, std::int64_t n) = 0;
    virtual void release_ints(std::int64_t ifile, std::int64_t addr, std::int64_t n) = 0;
};

// Binds the layer to a store (nullptr: back to the file store). The object must
// outlive its use.
void bind_md_access(MdAccess* access);
// The bound store; the direct-access file store unless another one is bound.
MdAccess* md_access();
// The binding to the direct-access file store.
MdAccess& file_store_access();

// The store's error flag.
std::int64_t& dhs_error_flag();

}  // namespace femdb
