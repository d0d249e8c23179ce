// fatigue/timehistory/time_history_records.hpp
//
// The stress records of a time-history run, read in the results file's own order.
// A time-domain file holds its records time step by time step, the records of one
// step element after element; the check works element by element, over every step
// of the window. Read so, nearly every record would cost a page of its own. Here
// the records of the next elements of the run are read together, step by step in
// the order of the result cases and, within a step, in the order of the elements,
// so that the records of one step come from the page in hand, and are kept by
// element until the element has been checked.
//
// The elements read together are as many of the run's next elements as the read-
// ahead room holds (kReadAheadBytes, at least one element), so that the memory of the
// run stays set by that room, not by the model. Their records are read in bulk
// (femdb/bulk_records.hpp: each run of records that lie together in one read, straight
// into the batch's room, where the check uses them in place); the records that the
// bulk read leaves out are read by the keyed read GRES73 in the same order, result
// case by result case and element by element, as every record was read before, and
// the keyed read's record position is left as those reads leave it. The bulk read of
// a batch is shared out by its cases among a few threads (kBulkReaders); which records
// it holds, and so every result and report, does not depend on their number. A record that
// cannot be read is left out: the check reads it itself and reports its failure as
// it would without the read-ahead.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "fatigue/engine/result_case_attributes.hpp"
#include "femdb/bulk_records.hpp"

namespace timehistory {

// The room of the records read ahead.
inline constexpr std::size_t kReadAheadBytes = std::size_t{64} << 20;
// The threads that read a batch in bulk, at most (never more than the run's threads,
// engine::element_loop_threads): the copy of the file's pages is shared out among them.
inline constexpr std::size_t kBulkReaders = 4;

class TimeHistoryRecords {
public:
    // A run starts: ELEMENTS are the internal element numbers of its members in the
    // order of the check, CASES the result cases of every window step, in the order
    // in which the check takes them (load case by load case). Forgets what an earlier
    // run read.
    void start(std::vector<std::int32_t> elements, std::vector<const engine::ResultCase*> cases);
    // The records of the element: when they are not held, they are read with the
    // run's next elements. The record of case index s (from 0, in the order of
    // start's CASES) is records[s]; empty when it could not be read ahead.
    std::span<const std::span<const float>> records(std::int32_t element);
    // Forgets the element's records (their room is kept for the next elements, and
    // given back after the run's last one).
    void drop(std::int32_t element);

    // The room of the records read ahead: kReadAheadBytes unless set (the tests read
    // a run in several batches so).
    void set_room(std::size_t bytes) { room_ = bytes; }

    // The cases of the run, as start received them.
    std::span<const engine::ResultCase* const> cases() const { return cases_; }

private:
    // The records of one read-ahead: those of the bulk read in the rooms of its parts
    // (each a run of the cases in file order, read on a thread of its own), those of
    // the keyed read after them in spill.
    struct Batch {
        std::vector<femdb::RecordBatch> parts;
        std::vector<std::size_t> part_end;  // the case slot after each part's last
        std::vector<float> spill;
    };
    struct Element {
        std::shared_ptr<const Batch> batch;         // holds the records
        std::vector<std::span<const float>> spans;  // per case index
    };
    void read_ahead(std::size_t first);
    static void read_bulk(std::span<const std::int32_t> numbers, std::span<const std::int32_t> elements, Batch& b);

    std::vector<std::int32_t> elements_;            // the run's elements in check order
    std::vector<const engine::ResultCase*> cases_;  // per case index
    std::size_t next_ = 0;                          // where the next read-ahead begins
    std::size_t room_ = kReadAheadBytes;
    std::unordered_map<std::int32_t, Element> held_;
    std::vector<Element> spare_;                    // their span lists kept for their room
    std::shared_ptr<Batch> last_;                   // the last batch read (its room used again when free)
};

}  // namespace timehistory
