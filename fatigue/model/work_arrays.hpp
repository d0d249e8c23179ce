// fatigue/model/work_arrays.hpp
//
// The work arrays of a fatigue run, RunResultArrays: one program-wide store of
// allocatable arrays whose shapes follow from the run's counts (check points of the
// current element, wave directions, frequencies, sea states, exceedance levels,
// stress components). Eight routines TVALL1 to TVALL8 each own one set of them and
// rebuild a group of a set, whole, when one of the counts it was built with has
// changed; a call with unchanged counts leaves the arrays and their contents alone
// (TVALL2 then only resets its words). Nothing releases the arrays between runs.
//
// The counts are read from the run state: NDIR is NWDIR, NDIRR NPDIR, NFREQ NFREQ,
// NOMEG NWFREQ, NSEA NCELL, NCOMB NSPROW and NPT NPOS; L, NCMP, N and P are the
// routines' arguments. An allocation that fails, or a size that cannot be
// represented, issues "/TVALLn/ ERROR IN MEMORY ALLOCATION" (severity 2), answers
// -6 and leaves the group's build record as it was, so the next call builds the
// group again.
//
// A WorkArray is column-major (the first index runs fastest) with a lower bound and
// an extent per dimension; an extent below 1 makes it empty. Element access is
// bounds-checked in debug builds; at() is always checked.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace fatigue {

// One dimension of a work array: its lower bound and number of indices.
struct Extent {
    std::int32_t lower = 1;
    std::int32_t count = 0;
};
// The dimension lower..upper (empty when upper < lower).
constexpr Extent range(std::int32_t lower, std::int32_t upper) {
    return {lower, upper >= lower ? upper - lower + 1 : 0};
}
// The dimension 1..n.
constexpr Extent upto(std::int32_t n) { return range(1, n); }

// Largest number of elements of one work array (indices are 32-bit words).
inline constexpr std::int64_t kMaxWorkArrayElements = 2147483647;

namespace detail {
// Asks for the room of one array; false when the allocation is to fail (tests).
bool allocation_allowed();
}  // namespace detail

template <class T, std::size_t Rank>
class WorkArray {
public:
    // Allocates anew with the given dimensions (contents undefined); false, leaving
    // the array unallocated, when the size cannot be represented or the memory
    // cannot be obtained.
    bool allocate(const std::array<Extent, Rank>& dims) {
        release();
        std::int64_t total = 1;
        for (const Extent& d : dims) {
            const std::int64_t n = d.count > 0 ? d.count : 0;
            if (n != 0 && total > kMaxWorkArrayElements / n) return false;
            total *= n;
        }
        if (!detail::allocation_allowed()) return false;
        try {
            values_.resize(static_cast<std::size_t>(total));
        } catch (const std::bad_alloc&) {
            values_ = {};
            return false;
        }
        dims_ = dims;
        for (Extent& d : dims_) d.count = d.count > 0 ? d.count : 0;
        allocated_ = true;
        return true;
    }
    void release() {
        values_ = {};
        dims_ = {};
        allocated_ = false;
    }
    bool allocated() const { return allocated_; }
    std::int64_t size() const { return static_cast<std::int64_t>(values_.size()); }
    const Extent& extent(std::size_t d) const { return dims_[d]; }
    std::int32_t lower(std::size_t d) const { return dims_[d].lower; }
    std::int32_t upper(std::size_t d) const { return dims_[d].lower + dims_[d].count - 1; }
    std::span<T> values() { return values_; }
    std::span<const T> values() const { return values_; }

    template <class... I>
    T& operator()(I... index) {
        static_assert(sizeof...(I) == Rank);
#ifndef NDEBUG
        return values_.at(offset({static_cast<std::int32_t>(index)...}, true));
#else
        return values_[offset({static_cast<std::int32_t>(index)...}, false)];
#endif
    }
    template <class... I>
    T& at(I... index) {
        static_assert(sizeof...(I) == Rank);
        return values_.at(offset({static_cast<std::int32_t>(index)...}, true));
    }

private:
    std::size_t offset(const std::array<std::int32_t, Rank>& index, bool checked) const {
        std::size_t at = 0, stride = 1;
        for (std::size_t d = 0; d < Rank; ++d) {
            const std::int64_t k = std::int64_t{index[d]} - dims_[d].lower;
            if (checked && (k < 0 || k >= dims_[d].count)) throw std::out_of_range("work array index out of bounds");
            at += static_cast<std::size_t>(k) * stride;
            stride *= static_cast<std::size_t>(dims_[d].count);
        }
        return at;
    }

    std::vector<T> values_;
    std::array<Extent, Rank> dims_{};
    bool allocated_ = false;
};

// The counts a group was last built with completely; empty before its first build.
template <std::size_t K>
using BuildRecord = std::optional<std::array<std::int32_t, K>>;

// Elements of the arrays whose kind is left to the routines that fill them (4 bytes:
// single-precision reals here).
using Word4 = float;

struct RunResultArrays {
    // Set 1. Group 1a (L, NDIRR): probability levels and values per level.
    WorkArray<float, 1> W1A, W1B, W1C;
    WorkArray<std::int32_t, 2> W1D;
    // Group 1b (NCOMB, NOMEG, NFREQ, NDIR).
    WorkArray<Word4, 3> W1E;
    WorkArray<float, 3> W1F;
    WorkArray<Word4, 3> W1G, W1H;
    WorkArray<float, 3> W1I;  // fixed: 0:4, 7500, 36
    // Group 1c (NFREQ, NOMEG).
    WorkArray<Word4, 1> W1J, W1K, W1L;
    WorkArray<double, 1> W1M;
    WorkArray<double, 2> W1N;
    // Set 2. Group 2a (NPT, NDIRR, NFREQ, NDIR).
    WorkArray<Word4, 3> W2A, W2B, W2C, W2D;
    WorkArray<std::int32_t, 2> W2E;
    WorkArray<Word4, 2> W2F;
    WorkArray<std::int32_t, 2> W2G;
    WorkArray<Word4, 2> W2H;
    WorkArray<Word4, 1> W2I;
    // Group 2b (NPT, NSEA).
    WorkArray<Word4, 2> W2J, W2K, W2L, W2M, W2N, W2O;
    // Set 4 (NPT, NSEA, NDIRR).
    WorkArray<float, 1> W4A, W4B;
    WorkArray<Word4, 2> W4C;
    WorkArray<std::int32_t, 2> W4D;
    WorkArray<Word4, 2> W4E, W4F;
    // Set 5 (NCMP, NFREQ, NDIRR, NDIR, NPT, NSEA).
    WorkArray<Word4, 3> W5A, W5B;
    WorkArray<Word4, 4> W5C;
    WorkArray<Word4, 2> W5D;
    WorkArray<Word4, 3> W5E, W5F;
    // Set 6 (NCMP, NFREQ, NDIR).
    WorkArray<Word4, 2> W6A;
    WorkArray<Word4, 3> W6B;
    // Set 7 (N, NDIRR).
    WorkArray<Word4, 1> W7A;
    WorkArray<Word4, 2> W7B, W7C, W7D, W7E, W7F, W7G, W7H;
    WorkArray<Word4, 3> W7I, W7J, W7K, W7L, W7M, W7N, W7O, W7P, W7Q, W7R;
    // Set 8 (P): W8A ... W8K.
    WorkArray<std::int32_t, 2> W8A, W8B;
    WorkArray<float, 2> W8C;
    WorkArray<std::int32_t, 2> W8D;
    WorkArray<float, 2> W8E;
    WorkArray<std::int32_t, 2> W8F, W8G, W8H, W8I, W8J;
    WorkArray<float, 2> W8K;

    // Build records of the groups (group 1a is shared by TVALL1 and TVALL3).
    BuildRecord<2> built_1a;
    BuildRecord<4> built_1b;
    BuildRecord<2> built_1c;
    BuildRecord<4> built_2a;
    BuildRecord<2> built_2b;
    BuildRecord<3> built_4;
    BuildRecord<6> built_5;
    BuildRecord<3> built_6;
    BuildRecord<2> built_7;
    BuildRecord<1> built_8;
};

// The one store of the program.
RunResultArrays& run_result_arrays();
// Releases every array and forgets the build records (tests).
void reset_run_result_arrays();
// Makes the allocation after `allowed` more successful ones fail, once (tests);
// -1 switches the failure off.
void fail_work_array_allocation_after(std::int32_t allowed);
// Number of array allocations tried since program start (tests follow rebuilds by it).
std::int64_t work_array_allocations();

// Fixed capacities of the run's environment that the work arrays are laid out for.
inline constexpr std::int32_t kMaxSeaStates = 7500;        // NSEA
inline constexpr std::int32_t kMaxDirectionPairs = 72;     // NDSP
inline constexpr std::int32_t kW1IDirections = 36;         // directions of W1I

}  // namespace fatigue

// The eight routines; status 0, or -6 when an allocation failed.
void TVALL1(std::int32_t L, std::int32_t& status);
void TVALL2(std::int32_t& status);
void TVALL3(std::int32_t L, std::int32_t& status);
void TVALL4(std::int32_t& status);
void TVALL5(std::int32_t NCMP, std::int32_t& status);
void TVALL6(std::int32_t NCMP, std::int32_t& status);
void TVALL7(std::int32_t N, std::int32_t& status);
void TVALL8(std::int32_t P, std::int32_t& status);
