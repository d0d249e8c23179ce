// fatigue/engine/stress_record_store.hpp
//
// The stress records of the elements to come, read ahead result case by result case
// in batches of elements: the records of one result case lie together in the file,
// so that a batch is read in file order with one read of each case's run of records
// (femdb/bulk_records.hpp), straight into the batch's room, where the reading of an
// element finds them and the deferred extraction of its records on a worker uses
// them in place (the batch stays while anything shares it).
//
// A run's loop asks for the batches it will need (request) and takes each one when
// its reading reaches it (take). Started with reader threads, the store reads the
// batches asked for on them, ahead of their use, each reader with its own handle of
// the results file; without, take reads the batch on the calling thread. Either way
// the records that the bulk read leaves out are read at take, on the calling thread,
// by the keyed read GRES73 in result-case and element order, as the one-thread
// reading always read them (what the library says of them is for the caller to hold
// or drop), and the keyed read's record position is left as those reads would leave
// it. So the records found here, and the reports of those that are not, do not depend
// on the readers: a record that is not here is read again, and reported, by its
// element's own reading.
//
// What each thread may touch: request, take, read_ahead, find, holds, share and drop
// are the calling thread's (the run's reader); the reader threads read only the file
// through their own handles and the batches given to them.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

struct TransferEnvironment;
class ResultCaseCache;

class StressRecordStore {
public:
    StressRecordStore();
    ~StressRecordStore();
    StressRecordStore(const StressRecordStore&) = delete;
    StressRecordStore& operator=(const StressRecordStore&) = delete;

    // The result cases of the environment, looked up in the model database (the
    // calling thread's), and readers reader threads (0: none) for the batches asked
    // for. Without a call the first read_ahead looks the cases up.
    void start(const TransferEnvironment& env, ResultCaseCache& cases, std::int32_t readers);
    // Asks for the records of the elements, for every result case of the environment.
    void request(std::vector<std::int32_t> elements);
    // Batches asked for and not yet taken.
    std::size_t requested() const;
    // Takes the oldest batch asked for in: its records are here for its elements that
    // were not here before (those keep theirs).
    void take();
    // Reads the records of the elements for every result case of the environment now
    // (a request taken at once); a case or record that cannot be read is left out.
    void read_ahead(std::span<const std::int32_t> elements, const TransferEnvironment& env, ResultCaseCache& cases);

    // The record of (result case number, element); false when it is not here.
    bool find(std::int32_t case_number, std::int32_t element, std::span<const float>& record) const;
    bool holds(std::int32_t element) const;
    // What keeps the element's records (those that find gives) beyond the element's
    // drop; null when it is not here.
    std::shared_ptr<const void> share(std::int32_t element) const;
    // Forgets the element's records (the room of its batch is used again when
    // nothing else holds it).
    void drop(std::int32_t element);

    // Records taken so far from the bulk read and from the keyed read, the seconds of
    // the bulk reads (on whatever thread) and the seconds the calling thread waited for
    // its readers (for the whole-run benchmark). Read on the calling thread.
    struct Counts {
        std::int64_t bulk = 0, keyed = 0;
        double bulk_seconds = 0.0, waited = 0.0;
    };
    Counts counts() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
