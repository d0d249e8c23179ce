// femdb/bulk_records.cpp
//
// The bulk read of keyed records: the view of a group, the record position GRES73
// keeps, and the reader with its own handle of the file.
#include "femdb/bulk_records.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <string>

#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/record_access.hpp"
#include "femdb/record_words.hpp"
#include "femdb/result_files.hpp"
#include "filestore/word_transfers.hpp"

namespace femdb {

namespace {

// Pointer-table entries between two second reference values of a batch that are
// read with them rather than apart, and half-word units of the file between two
// records that are read with them (a read of the gap costs less than another call).
constexpr std::int64_t kEntryGap = 64;
constexpr std::int64_t kRecordGap = 1024;

std::int64_t int_of_real(float f) { return int_of(std::bit_cast<Word32>(f)); }

}  // namespace

KeyedGroupView keyed_group_view(std::string_view name) {
    KeyedGroupView v;
    ResultFileSlot* in = current_input_slot();
    if (in == nullptr || !in->is(kKindVeblan) || trace_level() > 0 || md_access() != &file_store_access()) return v;
    std::int32_t ind = 0, n = 0, irec = 0, status = 0;
    LDGR73(name, ind, n, irec, status);
    // Linked records (type digit 5) are answered with a status by GRES73 itself.
    if (ind == 0 || n != 2 || irec == 5) return v;
    if (header_word(ind, kIATAB) > 0 || group_is_double(ind)) return v;
    const std::int64_t nwall = header_word(ind, kNWALL), dim2 = header_word(ind, kDIM2);
    if (nwall <= 0 || dim2 <= 0) return v;
    filestore::OwnReading own;
    if (!filestore::own_reading(header_word(ind, kIFTAB), own)) return v;
    v.usable = true;
    v.irec = irec;
    v.check_references = holds_reference_values(name, irec);
    v.base = header_word(ind, kIPTAB);
    v.nwall = nwall;
    v.dim2 = dim2;
    v.descriptor = own.descriptor;
    v.written = own.written;
    return v;
}

BulkRecordReader::BulkRecordReader(const KeyedGroupView& view) : view_(view) {
    if (!view.usable) return;
    // A new open of the file under the store's descriptor: a handle with its own offset
    // and read-ahead state, that stays with the file the store has open.
    const std::string path = "/proc/self/fd/" + std::to_string(view.descriptor);
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

BulkRecordReader::~BulkRecordReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool BulkRecordReader::read_bytes(std::int64_t offset, std::size_t n, void* to) const {
    auto* p = static_cast<char*>(to);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    std::memset(p + done, 0, n - done);
    return true;
}

void BulkRecordReader::read(std::span<const std::int32_t> firsts, std::span<const std::int32_t> seconds,
                            std::int64_t max_words, RecordBatch& batch) {
    const std::size_t C = firsts.size(), E = seconds.size();
    batch.firsts_ = C;
    batch.seconds_ = E;
    batch.places_.assign(C * E, RecordBatch::Place{});
    batch.used_ = 0;
    if (!ok() || C == 0 || E == 0 || max_words < 1) return;
    const std::int64_t written_units = 2 * view_.written;   // half-word units 1..written_units hold data

    // The pointer-table entries: the second reference values in runs that are read
    // together, the same runs for every first reference value.
    sorted_.clear();
    for (const std::int32_t r2 : seconds)
        if (r2 >= 1 && r2 <= view_.dim2) sorted_.push_back(r2);
    std::sort(sorted_.begin(), sorted_.end());
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
    struct EntryRun {
        std::int64_t lo = 0, hi = 0, at = 0;   // second reference values lo..hi, at word at of the entry buffer
    };
    std::vector<EntryRun> entry_runs;
    for (const std::int32_t r2 : sorted_) {
        if (!entry_runs.empty() && r2 - entry_runs.back().hi <= kEntryGap) {
            entry_runs.back().hi = r2;
        } else {
            const std::int64_t at = entry_runs.empty() ? 0 : entry_runs.back().at + entry_runs.back().hi - entry_runs.back().lo + 1;
            entry_runs.push_back({r2, r2, at});
        }
    }
    const std::int64_t entry_words = entry_runs.empty() ? 0 : entry_runs.back().at + entry_runs.back().hi - entry_runs.back().lo + 1;
    // Where the entry of each second reference value lies in the entry buffer (-1: none).
    std::vector<std::int64_t> entry_of(E, -1);
    for (std::size_t j = 0; j < E; ++j) {
        const std::int32_t r2 = seconds[j];
        if (r2 < 1 || r2 > view_.dim2) continue;
        const auto run = std::upper_bound(entry_runs.begin(), entry_runs.end(), r2,
                                          [](std::int64_t v, const EntryRun& r) { return v < r.lo; }) - 1;
        entry_of[j] = run->at + (r2 - run->lo);
    }
    std::vector<std::int64_t> table(static_cast<std::size_t>(entry_words));
    addresses_.assign(C * E, 0);
    for (std::size_t i = 0; i < C && entry_words > 0; ++i) {
        const std::int64_t r1 = firsts[i];
        if (r1 < 1 || r1 > view_.nwall) continue;
        bool read_all = true;
        for (const EntryRun& run : entry_runs) {
            // Words first..last (from 1) of the file; those beyond the data written stay 0.
            const std::int64_t first = view_.base + (r1 - 1) * view_.dim2 + run.lo;
            const std::int64_t last = std::min(first + run.hi - run.lo, view_.written);
            std::int64_t* to = table.data() + run.at;
            std::fill(to, to + (run.hi - run.lo + 1), 0);
            if (first < 1 || last < first) continue;
            read_all = read_bytes((first - 1) * 8, static_cast<std::size_t>(last - first + 1) * 8, to) && read_all;
        }
        if (!read_all) continue;
        for (std::size_t j = 0; j < E; ++j)
            if (entry_of[j] >= 0) addresses_[i * E + j] = table[static_cast<std::size_t>(entry_of[j])];
    }

    // The records in file order, and the runs of them read together: a run ends at
    // its last record's address plus the longest record seen (the first read takes
    // the limit for it), no further than the data written.
    order_.clear();
    for (std::size_t k = 0; k < C * E; ++k)
        if (addresses_[k] > 0 && addresses_[k] <= written_units) order_.push_back(k);
    const auto earlier = [this](std::size_t a, std::size_t b) { return addresses_[a] < addresses_[b]; };
    if (!std::is_sorted(order_.begin(), order_.end(), earlier)) std::stable_sort(order_.begin(), order_.end(), earlier);
    const std::int64_t tail = tail_ > 0 ? std::min(tail_, max_words) : max_words;
    struct RecordRun {
        std::int64_t first = 0, end = 0;   // half-word units first..end - 1
        std::size_t from = 0, to = 0;      // records order_[from..to - 1]
        std::size_t at = 0;                // where the run lies in the batch's words
    };
    std::vector<RecordRun> runs;
    for (std::size_t x = 0; x < order_.size(); ++x) {
        const std::int64_t a = addresses_[order_[x]];
        const std::int64_t end = std::min(a + tail, written_units + 1);
        if (!runs.empty() && a < runs.back().end + kRecordGap) {
            runs.back().end = std::max(runs.back().end, end);
            runs.back().to = x + 1;
        } else {
            const std::size_t at =
                runs.empty() ? 0 : runs.back().at + static_cast<std::size_t>(runs.back().end - runs.back().first);
            runs.push_back({a, end, x, x + 1, at});
        }
    }
    const std::size_t total = runs.empty() ? 0 : runs.back().at + static_cast<std::size_t>(runs.back().end - runs.back().first);
    if (total > batch.capacity_) {
        // Room with a margin, so that batches of slightly varying size reuse it.
        batch.capacity_ = total + total / 4;
        batch.words_.reset(new float[batch.capacity_]);
    }
    batch.used_ = total;
    const std::size_t first_word = view_.irec == 3 ? 3 : 2;
    const bool check_references = view_.check_references;
    std::int64_t longest = tail_;
    for (const RecordRun& run : runs) {
        float* words = batch.words_.get() + run.at;
        if (!read_bytes((run.first - 1) * 4, static_cast<std::size_t>(run.end - run.first) * 4, words)) continue;
        for (std::size_t x = run.from; x < run.to; ++x) {
            const std::size_t k = order_[x];
            const std::int64_t a = addresses_[k];
            const float* record = words + (a - run.first);
            const std::int64_t length = int_of_real(record[0]);
            if (length < 1 || length > max_words) continue;
            longest = std::max(longest, length);
            if (a + length > run.end) continue;   // longer than the run read: GRES73 takes it
            if (check_references) {
                const std::int64_t refs[2] = {firsts[k / E], seconds[k % E]};
                bool match = true;
                for (std::size_t r = 0; r < 2; ++r) {
                    const std::size_t word = first_word + r;
                    if (word <= static_cast<std::size_t>(length) && int_of_real(record[word - 1]) != refs[r]) match = false;
                }
                if (!match) continue;
            }
            batch.places_[k] = {run.at + static_cast<std::size_t>(a - run.first), static_cast<std::uint32_t>(length)};
        }
    }
    tail_ = longest;
}

}  // namespace femdb
