// femdb/bulk_records.hpp
//
// Records of a data group with two reference values on the current input file (the
// stress records RVSTRESS by result case and element) read in bulk, on a thread of
// their own if need be. The group's pointer table and the file under it are looked
// up once, on the thread that owns the library (keyed_group_view); a reader with a
// file handle of its own (BulkRecordReader) then reads the records of many pairs of
// reference values in file order: the pointer-table entries of each first reference
// value in one read, and each run of records that lie close together in the file in
// one read, straight into the batch that keeps them (RecordBatch). No record passes
// through the file store's pages or is copied after it is read.
//
// The bulk read stands beside GRES73, not in its place. A record that it does not
// take as GRES73 would give it without complaint (no pointer-table entry, a length
// that is not positive or above the caller's limit, stored reference values that do
// not match, words beyond the data written, a read that fails) is left out, so that
// the caller reads it with GRES73 on the library's thread, which reports it. A group
// the bulk read does not serve (double precision, linked records, a temporary
// pointer table, another count of reference values, a file in the foreign byte order
// or with pages changed in the cache, a traced library or store, a store other than
// the file store) has a view that is not usable.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace femdb {

// What a bulk reader needs of a data group and its file.
struct KeyedGroupView {
    bool usable = false;
    std::int32_t irec = 0;        // the group's record type digit (stored reference values)
    bool check_references = false;// its records hold the reference values they are filed under
    std::int64_t base = 0;        // the entry of (r1, r2) is word base + (r1 - 1) dim2 + r2
    std::int64_t nwall = 0;       // first reference values 1..nwall
    std::int64_t dim2 = 0;        // second reference values 1..dim2
    std::int64_t descriptor = -1; // the file store's descriptor of the file
    std::int64_t written = 0;     // 8-byte words of the file written
};

// The view of data group name of the current input file (on the library's thread).
KeyedGroupView keyed_group_view(std::string_view name);

// Sets the record position of data group name (the reference values that GRES73
// keeps and a sequential read goes on from) as GRES73 with the reference values
// (r1, r2) sets it: false, with nothing set, when GRES73 would refuse them before
// (a value below 1 or outside the pointer table). On the library's thread.
bool keep_keyed_position(std::string_view name, std::int32_t r1, std::int32_t r2);

// The records of the last read of a reader: the record of first reference value i
// and second reference value j (indexes into the lists read) lies in words().
class RecordBatch {
public:
    // The record's words (single-precision reals; word 1 its length); empty when it
    // was left out.
    std::span<const float> record(std::size_t i, std::size_t j) const {
        const Place& p = places_[i * seconds_ + j];
        return {words_.get() + p.at, p.length};
    }
    // Whether the record at place k = i seconds() + j was taken.
    bool taken(std::size_t k) const { return places_[k].length != 0; }
    std::size_t firsts() const { return firsts_; }
    std::size_t seconds() const { return seconds_; }
    // The words read, in their runs (for the bench: the bytes the batch read).
    std::size_t words_read() const { return used_; }

private:
    friend class BulkRecordReader;
    struct Place {
        std::size_t at = 0;
        std::uint32_t length = 0;
    };
    std::vector<Place> places_;
    std::unique_ptr<float[]> words_;
    std::size_t capacity_ = 0, used_ = 0, firsts_ = 0, seconds_ = 0;
};

// A reader of one view with a handle of its own on the file (so that several readers
// and the file store's own reads do not share the system's read-ahead state). Any
// thread may use it, one at a time; the view's file must stay open and unchanged
// while it reads.
class BulkRecordReader {
public:
    explicit BulkRecordReader(const KeyedGroupView& view);
    ~BulkRecordReader();
    BulkRecordReader(const BulkRecordReader&) = delete;
    BulkRecordReader& operator=(const BulkRecordReader&) = delete;
    // Its handle is open (else every record is left out).
    bool ok() const { return fd_ >= 0; }
    // Reads the records of every pair (firsts[i], seconds[j]) of at most max_words
    // words into batch, which keeps its room from read to read. The seconds may come
    // in any order and more than once.
    void read(std::span<const std::int32_t> firsts, std::span<const std::int32_t> seconds, std::int64_t max_words,
              RecordBatch& batch);

private:
    // Reads bytes [offset, offset + n) of the file into to; the bytes beyond the end of
    // the file are zeros. False when the system's read fails.
    bool read_bytes(std::int64_t offset, std::size_t n, void* to) const;

    KeyedGroupView view_;
    int fd_ = -1;
    std::int64_t tail_ = 0;   // half-word units read past the last record of a run (the longest record seen)
    // Work kept from read to read.
    std::vector<std::int64_t> entries_, addresses_;
    std::vector<std::int32_t> sorted_;
    std::vector<std::size_t> order_;
};

}  // namespace femdb
