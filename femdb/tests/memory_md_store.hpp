// femdb/tests/memory_md_store.hpp
//
// A small word store for the tests of the result-file interface: MD-files of
// 8-byte words kept in memory and saved to / loaded from real files on disk at
// close and open, with a bump allocator and a record of the areas handed out and
// given back. It follows the units of the store's integer-width-2 files (single
// words in half-word units, integers and doubles in words) and its error flag.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

#include "femdb/data_groups.hpp"
#include "femdb/md_access.hpp"

namespace femdb_test {

using femdb::Word32;
using femdb::Word64;

// A read or write first gets its File from file_for_read or file_for_write. A null result means
// the error flag is negative, and the call returns with the caller's address and buffer untouched.
// On success the address moves past the data, so consecutive calls carry on where the last one
// ended. The flag is shared with the library: while it is negative, opens, closes, transfers,
// allocations and releases do nothing.
class MemoryMdStore : public femdb::MdAccess {
public:
    struct File {
        std::string name;
        std::unordered_map<std::int64_t, std::uint64_t> words;  // word address to word (sparse)
        // Reads are refused beyond this word and save writes up to it. set_ints can raise it
        // without storing anything, so the map need not hold an entry here.
        std::int64_t end = 0;              // highest word written
        // Creates an absent word as 0 and raises end, so merely looking at a word must go through
        // get, or the file would grow.
        std::uint64_t& at(std::int64_t w) {
            if (w > end) end = w;
            return words[w];
        }
        std::uint64_t get(std::int64_t w) const {
            const auto it = words.find(w);
            return it == words.end() ? 0 : it->second;
        }
        // Starts above the 1024 words that open sets aside in a new file, so areas handed out
        // cannot overlap the packet at the front.
        std::int64_t next = 1025;          // next free word
        bool read_only = false;
        bool scratch = false;
        std::int64_t swap = 0;
    };
    std::map<std::int64_t, File> open_files;
    // Releases only add to these three totals, this one in half-word units and the other two in
    // words. The space is not handed out again.
    std::int64_t released_single_units = 0;
    std::int64_t released_double_words = 0;
    std::int64_t released_int_words = 0;
    // With 2, two allocations succeed and the third is refused. The value then stays at 0, so
    // later ones are refused as well until a test sets it again.
    std::int64_t fail_allocation_after = -1;  // allocations left before a refusal; -1 never
    std::int64_t int_reads = 0;               // calls of read_ints (pointer-table entries among them)

    std::int64_t& flag() { return femdb::dhs_error_flag(); }

    // The status goes in as the kind of open and comes back as EMPTY or ERROR. It is left as it
    // was when an old file holds words beyond 1024, or when the flag was already negative.
    void open(std::int64_t ifile, std::string_view name, std::string& status) override {
        if (flag() < 0) return;
        if (open_files.count(ifile)) {
            flag() = -208;
            status = "ERROR";
            return;
        }
        File f;
        f.name = std::string(name);
        // Cuts the blank padding. For an all-blank status the search gives npos, npos + 1 wraps to
        // 0, and the empty result takes the new-file branch.
        const std::string st = status.substr(0, status.find_last_not_of(' ') + 1);
        if (st == "OLD" || st == "READ") {
            std::ifstream in(f.name, std::ios::binary);
            if (!in) {
                flag() = -11;
                status = "ERROR";
                return;
            }
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Bytes 0 to 7 become word 1, bytes 8 to 15 word 2. A tail shorter than 8 bytes is
            // dropped.
            for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
                std::uint64_t w = 0;
                std::memcpy(&w, bytes.data() + i, 8);
                f.at(static_cast<std::int64_t>(i / 8) + 1) = w;
            }
            f.read_only = st == "READ";
            // New areas must start behind the loaded data: end = 1100 gives 1101, while end = 1024
            // gives 1025.
            f.next = std::max<std::int64_t>(f.end + 1, 1025);
            if (f.end <= 1024) status = "EMPTY";
        } else {
            f.scratch = st == "SCRATCH";
            // Raises end to 1024, so the whole front block is readable. A file saved with nothing
            // more has 8192 bytes and is reported as EMPTY when reopened.
            f.at(1024) = 0;
            write_packet(f, st == "NEW" ? "VEBLAN" : st);
            status = "EMPTY";
        }
        open_files[ifile] = std::move(f);
    }
    void close(std::int64_t ifile) override {
        if (flag() < 0) return;
        auto it = open_files.find(ifile);
        if (it == open_files.end()) {
            // This value is positive, so it does not block later calls, which stop only on a
            // negative flag.
            flag() = 209;
            return;
        }
        // The disk file is written here or in flush, not by the single writes. Scratch, read-only
        // and nameless files are dropped unsaved.
        if (!it->second.scratch && !it->second.read_only && !it->second.name.empty()) save(it->second);
        open_files.erase(it);
    }
    bool is_open(std::int64_t ifile) override { return open_files.count(ifile) != 0; }
    void flush(std::int64_t ifile) override {
        auto it = open_files.find(ifile);
        if (it != open_files.end() && !it->second.read_only && !it->second.name.empty()) save(it->second);
    }
    std::int64_t max_files() override { return 20; }
    std::int64_t file_class(std::int64_t) override { return 2; }
    std::int64_t swap_state(std::int64_t ifile) override {
        auto it = open_files.find(ifile);
        return it == open_files.end() ? -2 : it->second.swap;
    }

    void read_singles(std::int64_t ifile, std::int64_t& ipt, std::span<Word32> buf) override {
        File* f = file_for_read(ifile, ipt, static_cast<std::int64_t>(buf.size()), true);
        if (f == nullptr) return;
        for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = get_half(*f, ipt + static_cast<std::int64_t>(i));
        ipt += static_cast<std::int64_t>(buf.size());
    }
    void write_singles(std::int64_t ifile, std::int64_t& ipt, std::span<const Word32> buf) override {
        File* f = file_for_write(ifile, ipt, (ipt + static_cast<std::int64_t>(buf.size())) / 2 + 1);
        if (f == nullptr) return;
        for (std::size_t i = 0; i < buf.size(); ++i) set_half(*f, ipt + static_cast<std::int64_t>(i), buf[i]);
        ipt += static_cast<std::int64_t>(buf.size());
    }
    void read_ints(std::int64_t ifile, std::int64_t& ipt, std::span<std::int64_t> buf) override {
        // Counted before the checks, so refused reads are included.
        ++int_reads;
        File* f = file_for_read(ifile, ipt, static_cast<std::int64_t>(buf.size()), false);
        if (f == nullptr) return;
        for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<std::int64_t>(f->get(ipt + static_cast<std::int64_t>(i)));
        ipt += static_cast<std::int64_t>(buf.size());
    }
    void write_ints(std::int64_t ifile, std::int64_t& ipt, std::span<const std::int64_t> buf) override {
        File* f = file_for_write(ifile, ipt, ipt + static_cast<std::int64_t>(buf.size()));
        if (f == nullptr) return;
        for (std::size_t i = 0; i < buf.size(); ++i) f->at(ipt + static_cast<std::int64_t>(i)) = static_cast<std::uint64_t>(buf[i]);
        ipt += static_cast<std::int64_t>(buf.size());
    }
    void read_doubles(std::int64_t ifile, std::int64_t& ipt, std::span<Word64> buf) override {
        File* f = file_for_read(ifile, ipt, static_cast<std::int64_t>(buf.size()), false);
        if (f == nullptr) return;
        for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = f->get(ipt + static_cast<std::int64_t>(i));
        ipt += static_cast<std::int64_t>(buf.size());
    }
    void write_doubles(std::int64_t ifile, std::int64_t& ipt, std::span<const Word64> buf) override {
        File* f = file_for_write(ifile, ipt, ipt + static_cast<std::int64_t>(buf.size()));
        if (f == nullptr) return;
        for (std::size_t i = 0; i < buf.size(); ++i) f->at(ipt + static_cast<std::int64_t>(i)) = buf[i];
        ipt += static_cast<std::int64_t>(buf.size());
    }
    void set_ints(std::int64_t ifile, std::int64_t iaddr, std::int64_t n, std::int64_t value) override {
        File* f = file_for_write(ifile, iaddr, iaddr + n);
        if (f == nullptr) return;
        for (std::int64_t i = 0; i < n; ++i) {
            // A zero for an absent word is not stored, since get returns 0 for it anyway. Clearing
            // a large table therefore takes no memory.
            if (value != 0 || f->words.count(iaddr + i)) f->at(iaddr + i) = static_cast<std::uint64_t>(value);
        }
        // Covers the zeros skipped above, which would otherwise be refused as beyond the end.
        // Clearing 10 words from 1025 in a new file gives end = 1034.
        if (iaddr + n - 1 > f->end) f->end = iaddr + n - 1;
    }
    // Rounds up to whole words and turns the word address into that of its first unit: 5 units
    // take 3 words, and word 1025 gives unit 2 * 1025 - 1 = 2049. A refusal stays 0.
    std::int64_t allocate_singles(std::int64_t ifile, std::int64_t n) override {
        const std::int64_t w = allocate_words(ifile, (n + 1) / 2);
        return w > 0 ? 2 * w - 1 : 0;
    }
    std::int64_t allocate_doubles(std::int64_t ifile, std::int64_t n) override { return allocate_words(ifile, n); }
    std::int64_t allocate_ints(std::int64_t ifile, std::int64_t n) override { return allocate_words(ifile, n); }
    void release_singles(std::int64_t ifile, std::int64_t, std::int64_t n) override {
        if (flag() < 0 || !open_files.count(ifile)) return;
        released_single_units += n;
    }
    void release_doubles(std::int64_t ifile, std::int64_t, std::int64_t n) override {
        if (flag() < 0 || !open_files.count(ifile)) return;
        released_double_words += n;
    }
    void release_ints(std::int64_t ifile, std::int64_t, std::int64_t n) override {
        if (flag() < 0 || !open_files.count(ifile)) return;
        released_int_words += n;
    }

private:
    // Rewrites the whole file from word 1, filling gaps in the sparse map with zeros, so that
    // position in the file equals word address when open loads it.
    static void save(const File& f) {
        std::ofstream out(f.name, std::ios::binary | std::ios::trunc);
        for (std::int64_t w = 1; w <= f.end; ++w) {
            const std::uint64_t v = f.get(w);
            out.write(reinterpret_cast<const char*>(&v), 8);
        }
    }
    // Units count from 1, with the odd one in the low half: units 1 and 2 are the low and high
    // halves of word 1.
    static Word32 get_half(const File& f, std::int64_t u) {
        const std::uint64_t w = f.get((u + 1) / 2);
        return static_cast<Word32>(u % 2 == 1 ? (w & 0xffffffffu) : (w >> 32));
    }
    // Replaces one half and keeps the other, so neighbouring single words can be written in any
    // order.
    static void set_half(File& f, std::int64_t u, Word32 v) {
        std::uint64_t& w = f.at((u + 1) / 2);
        if (u % 2 == 1) {
            w = (w & 0xffffffff00000000ull) | v;
        } else {
            w = (w & 0xffffffffull) | (static_cast<std::uint64_t>(v) << 32);
        }
    }
    // Each name takes 3 units, so the packet has 3 + 7 + 3 + 5 = 18 units and fills words 1 to 9.
    void write_packet(File& f, std::string_view first) {
        std::vector<Word32> units;
        auto name = [&](std::string_view n) {
            std::array<Word32, 3> piece{};
            femdb::pack_text(femdb::name8(n), piece);
            units.insert(units.end(), piece.begin(), piece.end());
        };
        name(first);
        for (const std::int32_t v : {7, 0, 1, 2, 0, 0, 0}) units.push_back(femdb::word_of_bits(v));
        name("IEND");
        for (const std::int32_t v : {5, 0, 0, 0, 0}) units.push_back(femdb::word_of_bits(v));
        for (std::size_t i = 0; i < units.size(); ++i) set_half(f, static_cast<std::int64_t>(i) + 1, units[i]);
    }
    File* file_for_read(std::int64_t ifile, std::int64_t ipt, std::int64_t n, bool half) {
        if (flag() < 0) return nullptr;
        auto it = open_files.find(ifile);
        if (it == open_files.end() || ipt < 1 || n < 0) {
            flag() = -2;
            return nullptr;
        }
        // The last unit is ipt + n - 1, which lies in word (ipt + n) / 2: units 3 to 5 end in word
        // 6 / 2 = 3.
        const std::int64_t last = half ? (ipt + n) / 2 : ipt + n - 1;
        if (last > it->second.end) {
            flag() = -3;
            return nullptr;
        }
        return &it->second;
    }
    // Writes have no upper limit, as File::at extends the file. The pointer returned stays valid
    // until the file is closed.
    File* file_for_write(std::int64_t ifile, std::int64_t ipt, std::int64_t last_word) {
        if (flag() < 0) return nullptr;
        auto it = open_files.find(ifile);
        if (it == open_files.end()) {
            flag() = -218;
            return nullptr;
        }
        if (it->second.read_only) {
            flag() = -219;
            return nullptr;
        }
        if (ipt < 1) {
            flag() = -2;
            return nullptr;
        }
        (void)last_word;
        return &it->second;
    }
    std::int64_t allocate_words(std::int64_t ifile, std::int64_t n) {
        if (flag() < 0) return 0;
        auto it = open_files.find(ifile);
        if (it == open_files.end()) {
            flag() = -218;
            return 0;
        }
        if (it->second.read_only) {
            flag() = -319;
            return 0;
        }
        if (fail_allocation_after == 0) {
            flag() = -7;
            return 0;
        }
        if (fail_allocation_after > 0) --fail_allocation_after;
        const std::int64_t a = it->second.next;
        // A request for 0 words still uses one, so two areas cannot share an address. As end is
        // not raised, an area past it cannot be read before something is written there.
        it->second.next += std::max<std::int64_t>(n, 1);  // words appear when written
        return a;
    }
};

}  // namespace femdb_test
