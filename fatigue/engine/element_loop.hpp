// fatigue/engine/element_loop.hpp
//
// The element loop of a fatigue run, on several threads. The stress records of the
// elements to come are read in batches of elements, in file order, by reader threads
// with handles of their own on the results file (stress_record_store.hpp), a few
// batches ahead of their use. One reader (the calling thread) takes the elements in
// file order, sets up their member data and takes their stress records from the
// batches (the result file's library and the model database serve one thread): it
// extracts the first record of an element, which sets the stress extraction up for
// the element in the element's own set-up, and leaves the others where they were
// read. A
// pool of worker threads completes the extraction of the elements read (with the
// element's set-up, reading no file) and checks them (check_element), each worker
// with its own ElementCheckRun, and builds the records of their saved results; the
// calling thread, as committer, takes the checked elements in file order and does
// for each what the one-thread loop does: the capacity check, the VTF records, the
// results storage (writing the records the workers built), the dump print, the
// messages, the usage row and the progress line. The reader runs at most a few
// elements ahead of the committer, so memory stays bounded. On one thread the
// reader extracts every record itself, as before.
//
// What each thread may touch: the reader and the committer (the calling thread)
// the result file, the model database, the message module and the run state; a
// worker only its slot, its own ElementCheckRun and the run state read-only (its
// message module is a buffer of its own whose messages are held with the slot); a
// record reader only the results file through its own handle and the batch it reads.
//
// An interrupt of the user (the toolkit's interrupt flag) is looked at before the
// first element and after each one committed but the last, on one thread as on
// several: the loop ends there as it ends on a stop, before anything of the next
// element is given out.
//
// The output is the same whatever the thread count: messages that the reader issues
// while it is ahead, and those of a worker's stress extraction, are held and issued
// when the committer reaches their element, where the one-thread loop issues them;
// a capacity stop or a failing element ends the loop there, and the elements read
// or checked after it are discarded whole. The once-per-run warnings of the checks
// come out at the element of the one-thread run: an element checked ahead whose
// warning state proves out of date is checked again by the committer.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "fatigue/engine/element_check.hpp"
#include "fatigue/model/run_state.hpp"

namespace engine {

// The thread count of a run's element loop: the hardware's, or fewer when the
// environment variable TARVIK_THREADS names a positive count below it; at least 1.
std::int32_t element_loop_threads();

// The run-state fields that the set-up and the reading of an element or read-out
// point write (and a run record saves): the committer of a loop puts back the
// values of the object it is at, so that the state after the loop is that of the
// one-thread run however far the reader went ahead.
struct ReaderState {
    std::int32_t NPOS = 0, RDOKND = 0;
    std::array<bool, 10> THKCRV{};
    static ReaderState of(const fatigue::RunStateCommon& s) { return {s.NPOS, s.RDOKND, s.THKCRV}; }
    void put(fatigue::RunStateCommon& s) const {
        s.NPOS = NPOS;
        s.RDOKND = RDOKND;
        s.THKCRV = THKCRV;
    }
};

// One element of the loop, as the driver sets it up.
struct ElementJob {
    std::int32_t member = 0;          // MEM record
    std::int32_t number = 0;          // element number (from its name)
    std::int32_t setup_status = 0;    // non-zero: the member set-up failed; the run fails with it
    ElementUnderCheck element;        // sn and fact point into the vectors below
    std::vector<float> sn, fact;
    std::int32_t npos = 1;                // check points of the member type's layout
    std::vector<std::int32_t> points;     // the layout's indices
};

// How the committer goes on after an element.
enum class ElementStep { kNext, kCapacityStop, kFail };

// The driver's parts of the loop.
struct ElementLoopSteps {
    // Reader side, in file order: the member data of the element. Answer false to
    // pass over the member (nothing of it is checked or committed).
    std::function<bool(ElementJob&)> set_up;
    // Committer side, before the element's check is taken: answer false to end the
    // loop on a shortage of database space.
    std::function<bool(ElementJob&)> before;
    // Committer side, after the element's outputs and messages, with the status of
    // its check and outputs; kFail ends the loop with fail_status.
    std::function<ElementStep(ElementJob&, const ElementCheckResult&, std::int32_t status)> after;
    // Reader side: the internal element number of a member, so that the stress
    // records of the elements to come can be read ahead result case by result case.
    // Unbound: each element's records are read with its own reading.
    std::function<std::int32_t(std::int32_t member)> element_of;
    // When bound, each element is checked by this routine on the calling thread in
    // place of the stochastic check (no reading ahead, no workers); it fills the
    // result that the committer's step after reads.
    std::function<std::int32_t(ElementJob&, ElementCheckResult&)> serial_check;
};

// How the loop ended.
struct ElementLoopEnd {
    std::int32_t status = 0;       // non-zero: a set-up or a check failed
    bool capacity_stop = false;
    bool interrupted = false;      // the user's interrupt ended the loop after an element
};

// Where the loops of the process spent their time, in seconds (summed over the
// threads for the checks), for the whole-run benchmark.
struct ElementLoopTimes {
    double set_up = 0.0;        // member data (reader)
    double reading = 0.0;       // static stresses and stresses of every result case (reader)
    double extraction = 0.0;    // the stress extraction of the records the reader left (workers)
    double transfer = 0.0;      // transfer functions (workers)
    double checks = 0.0;        // moments, damage and extremes of the positions (workers)
    double outputs = 0.0;       // results storage, dump and VTF records (committer)
    double waiting = 0.0;       // the committer waiting for a check
    double wall = 0.0;          // the loops from start to end
    double fill = 0.0;          // from a loop's start until its window was first full (or its reading done)
    double drain = 0.0;         // from the end of a loop's reading to its end
    double hotspot_wall = 0.0;  // the hot-spot loops from start to end
    double bulk_reading = 0.0;  // the stress records' bulk reads (on the reader threads, or the reader)
    double reader_waiting = 0.0;  // the reader waiting for a batch of stress records
    std::int64_t records = 0;   // stress records read ahead (bulk and keyed)
    std::int64_t keyed_records = 0;  // of them, read by the keyed read (left out by the bulk read)
    std::int64_t elements = 0;  // elements committed
    std::int64_t points = 0;    // check points committed
    std::int32_t threads = 0;   // threads of the last loop
};
ElementLoopTimes& element_loop_times();

// Runs the loop over the members (records <= 0 are passed over) with the run's
// objects (copied for each worker) on the given number of threads; 1 runs it on
// the calling thread alone, element by element.
ElementLoopEnd run_element_loop(std::span<const std::int32_t> members, ElementCheckRun& run,
                                fatigue::RunStateCommon& state, const ElementLoopSteps& steps,
                                std::int32_t threads);

}  // namespace engine
