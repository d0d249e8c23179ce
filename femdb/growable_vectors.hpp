// femdb/growable_vectors.hpp
//
// Growable one-dimensional vectors of 64-bit integers, 64-bit reals and texts of
// one fixed length. A vector keeps two buffers, A and B, of which at most one is
// allocated (the active one); growing allocates the other with the larger extent,
// copies the elements, releases the old one, so every element keeps its value and
// the two buffers alternate. Each kind also has one module-level instance with
// operations of its own; the environment commands use the text instance as a list
// of eight-character names.
//
// Status words: 0 success; kVectorNoMemory when an allocation fails (the old buffer
// stays active); -1 the buffers are inconsistent; -2 no single active buffer, or an
// active buffer of extent 0 or less, when doubling; -3 the module-level vector is not
// allocated.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace femdb {

inline constexpr std::int64_t kVectorNoMemory = 41;

// One growable vector of elements T (std::string for the text kind).
template <typename T>
class GrowableVector {
public:
    // Releases both buffers, then allocates A with max(n, 0) elements (texts of len
    // characters) and returns its view.
    void VALLOC(std::int64_t n, std::int64_t len, std::span<T>& view, std::int64_t& ierr);
    void VALLOC(std::int64_t n, std::span<T>& view, std::int64_t& ierr) { VALLOC(n, 0, view, ierr); }
    // The active buffer's view; -1 and an empty view unless exactly one is allocated.
    void VDATA(std::span<T>& view, std::int64_t& ierr);
    // Grows the active buffer to twice its extent.
    void VDOUBL(std::span<T>& view, std::int64_t& ierr);
    // Nothing when the view has at least n elements; otherwise grows to max(n, 0).
    void VRESRV(std::span<T>& view, std::int64_t n, std::int64_t& ierr);
    // Releases both buffers.
    void VFINAL();

    bool allocated() const { return a_.has_value() || b_.has_value(); }
    std::int64_t element_length() const { return len_; }

private:
    void grow(std::int64_t m, std::span<T>& view, std::int64_t& ierr);
    std::vector<T>* active();
    std::optional<std::vector<T>> a_, b_;
    std::int64_t len_ = 0;
};

using IntegerVector = GrowableVector<std::int64_t>;
using RealVector = GrowableVector<double>;
using TextVector = GrowableVector<std::string>;

}  // namespace femdb

namespace VECTOR064INTEGER {
using VECTOR = femdb::IntegerVector;
// The module-level vector's elements (empty when not allocated).
std::span<std::int64_t> data();
// Allocates 2,000,000 elements at the first call; later calls grow to 2,000,000.
void VIVINI(std::int64_t& ierr);
void VIVRES(std::int64_t n, std::int64_t& ierr);
void VIVFRE();
}  // namespace VECTOR064INTEGER

namespace VECTOR064REAL {
using VECTOR = femdb::RealVector;
std::span<double> data();
// Allocates 20,000,000 elements at the first call; later calls grow to that size.
void VRVINI(std::int64_t& ierr);
// Reserves max(min(n, NRVMAX), 20,000,000).
void VRVRES(std::int64_t n, std::int64_t& ierr);
void VRVFRE();
// NRVMAX = nbytes / 16; the two further values are kept.
void VRVSET(std::int64_t nbytes, std::int64_t value2, std::int64_t value3);
}  // namespace VECTOR064REAL

namespace VECTOR064CHARACTER {
using VECTOR = femdb::TextVector;
std::span<std::string> data();
// Not yet allocated: 1024 elements of len characters; allocated: nothing.
void VECRST(std::int64_t len, std::int64_t& ierr);
// Doubles once, then until the length is n or more; returns length - n.
std::int64_t VECGRW(std::int64_t n, std::int64_t& ierr);
// The length; 0 when not allocated.
std::int64_t VECLEN();
void VECINI(std::int64_t len, std::int64_t n, std::int64_t& ierr);
void VECIDB(std::int64_t len, std::int64_t& ierr);
void VECDBL(std::int64_t& ierr);
void VECFRE();
}  // namespace VECTOR064CHARACTER
