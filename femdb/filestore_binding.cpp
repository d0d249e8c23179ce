// femdb/filestore_binding.cpp
//
// The binding of the result-file interface to the direct-access file store: each
// operation of MdAccess is the store's routine of that name. It is the binding in
// force unless another one is bound (tests bind a store of their own).
#include <algorithm>
#include <bit>
#include <cstring>
#include <array>
#include <string>
#include <vector>

#include "femdb/md_access.hpp"
#include "filestore/allocation_accounts.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/md_files.hpp"
#include "filestore/page_cache.hpp"
#include "filestore/word_transfers.hpp"

namespace femdb {
namespace {

// Passes each operation of the result-file interface on to the file store and fits arguments at
// the border: status texts are padded and trimmed, word buffers are re-typed or copied. The two
// reads for short items, read_single_record and read_int, first try to look straight into a page
// of the store, and fall back on the base class forms, which come back here through read_singles
// and read_ints. The object holds no state of its own; failures travel in the store's shared error
// flag, so callers test that flag and not a return value.
class FileStoreAccess final : public MdAccess {
public:
    void open(std::int64_t ifile, std::string_view name, std::string& status) override {
        // The status crosses as a text of exactly 20 characters, blank-padded or cut, and comes
        // back without its trailing blanks, so callers can compare it with a plain word such as
        // "EMPTY". An all-blank text comes back as an empty string.
        std::string text = status;
        text.resize(20, ' ');
        std::int64_t nws = 1;
        MAOP02(ifile, nws, 1, name, text);
        const std::size_t end = text.find_last_not_of(' ');
        status = end == std::string::npos ? std::string() : text.substr(0, end + 1);
    }
    void close(std::int64_t ifile) override { MACL02(ifile); }
    bool is_open(std::int64_t ifile) override { return filestore::md_file_open(ifile); }
    void flush(std::int64_t ifile) override { FLSH02(ifile); }
    std::int64_t max_files() override {
        std::int64_t n = 0;
        IDHS00("NMDF", n, 2);
        return n;
    }
    std::int64_t file_class(std::int64_t ifile) override { return MDIP02(ifile); }
    std::int64_t swap_state(std::int64_t ifile) override { return CDWD01(0, ifile); }

    // Single-precision words go to and from the caller's buffer as they are: a 32-bit
    // word may be reached as its signed type, so no copy (and no allocation) is needed
    // on this path, which every record read and written takes.
    void read_singles(std::int64_t ifile, std::int64_t& ipt, std::span<Word32> buf) override {
        MARS02(ifile, ipt, static_cast<std::int64_t>(buf.size()),
               std::span<std::int32_t>(reinterpret_cast<std::int32_t*>(buf.data()), buf.size()));
    }
    std::int64_t read_single_record(std::int64_t ifile, std::int64_t ipt, std::span<Word32> buf,
                                    std::int64_t (*length_of)(Word32)) override {
        // Without room for word 1 the store is not touched and the length counts as 0.
        if (buf.empty()) return 0;
        std::int64_t in_page = 0;
        const std::int32_t* at = filestore::view_singles(ifile, ipt, in_page);
        // No view has two meanings: with the flag negative the access failed and the length is 0;
        // otherwise the record is read by the base form's two transfers. The call is qualified
        // with MdAccess because an unqualified one would come back to this override without end.
        if (at == nullptr) {
            if (dhs_parameters().IERR < 0) return 0;
            return MdAccess::read_single_record(ifile, ipt, buf, length_of);
        }
        const std::int64_t length = length_of(static_cast<Word32>(at[0]));
        // Word 1 is stored even when the length is 0 or negative, as the base form does, so the
        // caller finds the same buffer contents on either path.
        if (length <= 1) {
            buf[0] = static_cast<Word32>(at[0]);
            return length;
        }
        // Example: a length of 50, a buffer of 30 words and 12 words left in the page give count
        // 30 and here 12; the other 18 words are then read from ipt + 12.
        const std::int64_t count = std::min<std::int64_t>(length, static_cast<std::int64_t>(buf.size()));
        const std::int64_t here = std::min(count, in_page);
        // The view is used for the last time here, before the next transfer, so that transfer may
        // change which pages are in memory.
        std::memcpy(buf.data(), at, static_cast<std::size_t>(here) * sizeof(Word32));
        if (here < count) {
            // The rest of a record that runs into the next pages.
            std::int64_t p = ipt + here;
            read_singles(ifile, p, buf.subspan(static_cast<std::size_t>(here), static_cast<std::size_t>(count - here)));
        }
        // This is the record's full length, even when the buffer was shorter; a caller finds a cut
        // record by comparing it with the buffer's size. It is also returned when the second
        // transfer failed, which only the flag tells.
        return length;
    }
    std::int64_t read_int(std::int64_t ifile, std::int64_t ipt) override {
        std::int64_t in_page = 0;
        // A view counts only if at least one whole integer lies in the page; otherwise the
        // ordinary one-word transfer does the read.
        if (const std::int64_t* at = filestore::view_ints(ifile, ipt, in_page); at != nullptr && in_page >= 1) return *at;
        if (dhs_parameters().IERR < 0) return 0;
        return MdAccess::read_int(ifile, ipt);
    }
    void write_singles(std::int64_t ifile, std::int64_t& ipt, std::span<const Word32> buf) override {
        MAWS02(ifile, ipt, static_cast<std::int64_t>(buf.size()),
               std::span<const std::int32_t>(reinterpret_cast<const std::int32_t*>(buf.data()), buf.size()));
    }
    void read_ints(std::int64_t ifile, std::int64_t& ipt, std::span<std::int64_t> buf) override {
        MARI02(ifile, ipt, static_cast<std::int64_t>(buf.size()), buf);
    }
    void write_ints(std::int64_t ifile, std::int64_t& ipt, std::span<const std::int64_t> buf) override {
        MAWI02(ifile, ipt, static_cast<std::int64_t>(buf.size()), buf);
    }
    void read_doubles(std::int64_t ifile, std::int64_t& ipt, std::span<Word64> buf) override {
        // The words pass through real doubles and are taken over bit by bit, not converted by
        // value. The work array starts at zero, so if the store moves nothing, buf is filled with
        // zeros rather than left as it was.
        std::vector<double> work(buf.size());
        MARD02(ifile, ipt, static_cast<std::int64_t>(buf.size()), std::span<double>(work));
        for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = std::bit_cast<Word64>(work[i]);
    }
    void write_doubles(std::int64_t ifile, std::int64_t& ipt, std::span<const Word64> buf) override {
        std::vector<std::int64_t> work(buf.size());
        // The cast keeps the 64-bit pattern, so no floating-point value is formed on the way to
        // the store.
        for (std::size_t i = 0; i < buf.size(); ++i) work[i] = static_cast<std::int64_t>(buf[i]);
        MAWT02(ifile, ipt, static_cast<std::int64_t>(buf.size()), std::span<const std::int64_t>(work));
    }
    void set_ints(std::int64_t ifile, std::int64_t iaddr, std::int64_t n, std::int64_t value) override {
        MDCI02(ifile, iaddr, n, value);
    }
    std::int64_t allocate_singles(std::int64_t ifile, std::int64_t n) override { return IAMS03(ifile, n); }
    std::int64_t allocate_doubles(std::int64_t ifile, std::int64_t n) override { return IAMD03(ifile, n); }
    std::int64_t allocate_ints(std::int64_t ifile, std::int64_t n) override { return IAMI03(ifile, n); }
    void release_singles(std::int64_t ifile, std::int64_t addr, std::int64_t n) override { REMS03(ifile, addr, n); }
    void release_doubles(std::int64_t ifile, std::int64_t addr, std::int64_t n) override { REMD03(ifile, addr, n); }
    void release_ints(std::int64_t ifile, std::int64_t addr, std::int64_t n) override { REMI03(ifile, addr, n); }
};

}  // namespace

// The one instance is built at the first call and lives until the program ends, so md_access may
// hand out its address as the default binding.
MdAccess& file_store_access() {
    static FileStoreAccess access;
    return access;
}

}  // namespace femdb
