// fatigue/engine/element_transfer_functions.hpp
//
// Stress transfer functions of the check positions of one element (TVSTOM): for every
// wave heading and frequency the element's complex stresses of the result case are
// read from the results interface file, taken to the element's check points by the
// stress extraction, and reduced by the phase search to the amplitude of the fatigue
// stress at each position (and to one amplitude per kept long-term component).
//
// Every heading keeps its transfer functions, whether or not it is a main direction:
// the spreading sums send a main direction's sea through every heading. The arrays
// of the results records, the capacity estimate and the dumps keep the layout of the
// main directions (active directions), which active_layout gives.
#pragma once
#include <array>
#include <memory>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "femdb/record_reading.hpp"

#include "fatigue/engine/message_list.hpp"
#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/engine/result_case_attributes.hpp"
#include "fatigue/engine/stress_record_store.hpp"
#include "fatigue/stress/extraction_setup.hpp"

namespace fatigue {
struct RunStateCommon;
}

namespace engine {

// The phase grid of the fatigue stress: five levels of 72, 24, 8, 2 and 2 degrees.
struct PhaseSearchGrid {
    std::array<float, 5> steps{1.2566371f, 0.41887903f, 0.13962634f, 0.034906585f, 0.034906585f};
    std::array<std::int32_t, 5> counts{5, 3, 3, 4, 1};
    std::int32_t levels = 5;
};

// What the builder reads of the run's environment.
struct TransferEnvironment {
    std::int32_t nwdir = 0, nfreq = 0;
    std::span<const float> dir_prob;                  // (NWDIR)
    std::span<const std::int32_t> dir_response_ref;   // (NFREQ, NWDIR) RES record of each result case
};

// Stress records kept as read for an extraction on another thread: where each lies
// (in the records of its element read ahead, which shared keeps, or copied here),
// its result case, heading and frequency, and its component codes.
struct DeferredRecords {
    struct Record {
        const float* in_shared = nullptr;        // the record where it was read ahead; null: in words
        std::size_t at = 0, length = 0;          // offset in words, and words
        std::int32_t case_number = 0, complex = 0, k = 1, i = 1;
        std::size_t codes = 0;                   // index in code_sets
    };
    bool pending = false;                        // records wait for their extraction
    std::vector<float> words;                    // records copied, one after another
    std::shared_ptr<const void> shared;          // keeps the records read ahead that are used in place
    std::vector<Record> records;                 // in heading and frequency order
    std::vector<std::vector<std::int32_t>> code_sets;

    void clear() {
        pending = false;
        words.clear();
        shared.reset();
        records.clear();
        code_sets.clear();
    }
    // Keeps record of result case rc (heading k, frequency i) with its codes; in_shared:
    // it lies in shared, else it is copied.
    void keep(std::span<const float> record, bool in_shared, std::span<const std::int32_t> codes, const ResultCase& rc,
              std::int32_t k, std::int32_t i);
    std::span<const float> record(const Record& r) const {
        return {r.in_shared != nullptr ? r.in_shared : words.data() + r.at, r.length};
    }
};

// The next record for a reading that defers its extraction: in place where the
// element's records were read ahead and are shared (in_shared), else read by the
// reader (its record()). Status and reason as StressRecordReader::read's.
std::int32_t read_deferred_record(StressRecordReader& reader, const ResultCase& rc, std::int32_t element,
                                  const StressRecordStore* ahead, const DeferredRecords& deferred, bool defer,
                                  std::string_view object, std::string& reason, std::span<const float>& record,
                                  bool& in_shared);

// The element and the check.
struct ElementTransferInputs {
    std::int32_t element = 1;        // internal element number (second RVSTRESS key)
    std::int32_t member_type = 0;    // element type number
    std::int32_t P = 1;              // positions of the layout (partner offset P/2)
    std::int32_t member_record = 0;  // MEM record of the member
    std::string_view kind;           // "FATIGUE CHECK POINTS" (15 characters)
    std::int32_t result_point_code = 2;
    std::int32_t l0 = 1, l1 = 0;     // kept long-term components l0..l1
    std::span<const std::int32_t> positions;  // check point of each position (n of them)
    std::int32_t element_kind = 0;   // class of the element type
    PhaseSearchGrid grid;
    std::span<const float> long_term_static;  // (6, P)
    std::string_view member_name;    // 8 characters
    std::array<float, 3> k_factors{1.0f, 1.0f, 1.0f};
    float stress_scaling = 1.0f;     // "STRESS SCALING FACTOR"; 0 is taken as 1
    const StressRecordStore* records = nullptr;  // records read ahead, when any
    StressRecordReader* reader = nullptr;         // the reader's buffers, kept from element to element; null: its own
    // Per heading, 1 for a heading whose transfer functions change no result (the
    // silent headings of PreparedSpectra, where the check may leave them): their
    // amplitudes are not searched and stay 0. Empty: every heading is formed.
    std::span<const std::uint8_t> skipped_headings;
};

struct ElementTransferFunctions {
    std::vector<float> tf;            // (NFREQ, NWDIR, n): every heading
    std::vector<float> component_tf;  // (NFREQ, NWDIR, n, NCOMP)
    std::int32_t n = 0;
    // The layout of the main directions: (NFREQ, NPDIR, n[, NCOMP]).
    std::vector<float> active_layout(std::span<const float> dir_prob, std::int32_t nfreq, std::int32_t nwdir,
                                     bool components, std::int32_t ncomp) const;
};

// The stresses of one element as read for its transfer functions: for every heading
// and frequency the complex stress tensor of each position taken from the result
// file by the stress extraction (and, for the long-term components, the tensor of the
// unscaled stresses), with the weld-normal-line directions of the element. Reading
// them needs the result file and the extraction's element set-up (one thread);
// forming the transfer functions from them does not.
struct ElementStressInput {
    static constexpr std::size_t kTensor = 12;   // values kept per tensor (6 real or 12 complex)
    std::int32_t n = 0;                          // positions
    std::int32_t nfreq = 0, nwdir = 0;
    bool long_term = false;                      // the long-term tensors were read
    std::vector<std::uint8_t> complex;           // (NFREQ, NWDIR): the result case is complex
    std::vector<float> tensors;                  // (12, n, NFREQ, NWDIR)
    std::vector<float> lt_tensors;               // (12, n, NFREQ, NWDIR) when long_term
    std::vector<std::int32_t> points;            // the check point read at each position
    std::int32_t wnl_flag = 0;                   // weld normal lines apply
    float sector = 0.0f;
    std::vector<float> wnl_dirs;                 // (3, P)

    // The extraction left to the checking thread (read_element_stresses with
    // deferral): the reader extracts the first record, which sets the element up
    // in setup, and keeps the others as read; extract_deferred_stresses places them.
    DeferredRecords deferred;
    fatigue::StressExtractionSetup setup;        // the element's set-up, made by the reader
    // What the extraction of each record is asked (the reader's request).
    std::int32_t element = 1, member_type = 0, member_record = 0, P = 1;
    std::string kind, object;
    std::array<float, 3> k_factors{1.0f, 1.0f, 1.0f};
    float scaling = 1.0f;
    bool halves = false;
    PointStresses work;                          // the extraction's buffers, kept from element to element
};

// The reading half of TVSTOM: fills stresses. Status and messages as TVSTOM's.
// With defer, only the first record is extracted (it sets the element up in
// stresses.setup, with the weld normal lines); the others are kept as read for
// extract_deferred_stresses, which may run on another thread. The reader still
// extracts them itself, in their order, where that thread could not: a record of
// another element or stress-point alternative than the first one, or a record that
// cannot be read after records left for later (an earlier extraction failure is the
// one reported, as without deferral).
std::int32_t read_element_stresses(ElementTransferInputs& in, const TransferEnvironment& env,
                                   fatigue::RunStateCommon& state, ResultCaseCache& cases,
                                   ElementStressInput& stresses, MessageList& messages, bool defer = false);

// The extraction of the records left by read_element_stresses, in their order, with
// the element's set-up frozen (the result file is not read): status 0, or 1 with
// the reason in messages, as TVSTOM's. The extraction's own reports go through the
// message module of the calling thread. Nothing is done when nothing is pending.
std::int32_t extract_deferred_stresses(ElementStressInput& stresses, MessageList& messages);

// The computing half of TVSTOM: the amplitudes of the fatigue stress (and of the kept
// long-term components l0..l1) from the stresses read. Reads the run state only.
void form_element_transfer_functions(const ElementTransferInputs& in, const ElementStressInput& stresses,
                                     const fatigue::RunStateCommon& state, ElementTransferFunctions& out);

// Status 0, or 1 with "Error in TVSTOM" and the reason (a record that cannot be read,
// a result case that does not exist, a record without or with too many component
// codes, a stress that is not a finite number or overflows after the scaling and the
// K-factors, a refusal or failure of the stress extraction: point_stresses.hpp). The
// scaling factor 0 comes back as 1.
std::int32_t TVSTOM(ElementTransferInputs& in, const TransferEnvironment& env, fatigue::RunStateCommon& state,
                    ResultCaseCache& cases, ElementTransferFunctions& out, MessageList& messages);

// Reads the RVSTRESS record of the keys (result case, element) into words, growing
// them to the record's length: GRES73's status, and in nw the record's words.
std::int32_t read_stress_words(const std::array<std::int32_t, 2>& keys, std::vector<femdb::Word32>& words,
                               std::int32_t& nw);

// Reads the RVSTRESS record of the keys (result case, element) into record as reals,
// growing words to the record's length. Returns 0, or the interface's status with
// its text in error.
std::int32_t read_stress_record(const std::array<std::int32_t, 2>& keys, std::vector<femdb::Word32>& words,
                                std::vector<float>& record, std::string& error);

// Reads the stress-component codes of an RDSTRESS description into codes (those the
// filter keeps) and answers how many the description holds: 0 where it could not be
// read; a count outside 1..20 leaves codes as they were.
std::int32_t read_component_codes(std::int32_t description, std::span<std::int32_t, 20> codes);

}  // namespace engine
