// femdb/growable_vectors.cpp
//
// The growable vectors and their module-level instances.
#include "femdb/growable_vectors.hpp"

#include <algorithm>
#include <new>

namespace femdb {

// Keeps the elements in one of two optional buffers and gives callers a span over it. VRESRV and
// VDOUBL decide whether more room is needed, and grow moves the elements into the idle buffer and
// switches over. The span points into the active buffer, so earlier copies of it are invalid after
// a growth or release and must be taken again. The namespaces at the end wrap one shared vector
// per element kind together with its current span, which data() returns.
template <typename T>
std::vector<T>* GrowableVector<T>::active() {
    if (a_.has_value() && !b_.has_value()) return &*a_;
    if (b_.has_value() && !a_.has_value()) return &*b_;
    return nullptr;
}

template <typename T>
void GrowableVector<T>::VALLOC(std::int64_t n, std::int64_t len, std::span<T>& view,
                               std::int64_t& ierr) {
    // The old buffers go first, so their elements are lost even if the new allocation fails.
    VFINAL();
    // The text length is kept because later growth pads new and copied elements to it.
    len_ = len;
    ierr = 0;
    try {
        // Texts start as len blanks, numbers as zero.
        if constexpr (std::is_same_v<T, std::string>) {
            a_.emplace(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)),
                       std::string(static_cast<std::size_t>(std::max<std::int64_t>(len, 0)), ' '));
        } else {
            a_.emplace(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
        }
    } catch (const std::bad_alloc&) {
        // With nothing allocated any more, the caller's span has to be emptied too, since its old
        // buffer is already released.
        a_.reset();
        ierr = kVectorNoMemory;
        view = {};
        return;
    }
    view = std::span<T>(*a_);
}

template <typename T>
void GrowableVector<T>::VDATA(std::span<T>& view, std::int64_t& ierr) {
    std::vector<T>* act = active();
    if (act == nullptr) {
        ierr = -1;
        view = {};
        return;
    }
    ierr = 0;
    view = std::span<T>(*act);
}

template <typename T>
void GrowableVector<T>::grow(std::int64_t m, std::span<T>& view, std::int64_t& ierr) {
    std::vector<T>* act = active();
    if (act == nullptr) {
        ierr = -1;
        return;
    }
    // The idle buffer becomes the target; the active one stays untouched until the copy is
    // complete.
    const bool in_a = a_.has_value();
    std::optional<std::vector<T>>& target = in_a ? b_ : a_;
    try {
        target.emplace();
        // Reserving the final extent first means the assign and resize below need no second
        // allocation of the element array.
        target->reserve(static_cast<std::size_t>(m));
        target->assign(act->begin(), act->end());
        if constexpr (std::is_same_v<T, std::string>) {
            // Callers can change a text's length through the span, so copied elements are cut or
            // blank-padded again: with length 8, "AB" gets six blanks.
            for (std::string& s : *target) s.resize(static_cast<std::size_t>(len_), ' ');
            target->resize(static_cast<std::size_t>(m), std::string(static_cast<std::size_t>(len_), ' '));
        } else {
            target->resize(static_cast<std::size_t>(m));
        }
    } catch (const std::bad_alloc&) {
        // Dropping the half-built target restores the rule of one active buffer; the caller's span
        // still fits the old one.
        target.reset();
        ierr = kVectorNoMemory;
        return;
    }
    if (in_a) {
        a_.reset();
        view = std::span<T>(*b_);
    } else {
        b_.reset();
        view = std::span<T>(*a_);
    }
    ierr = 0;
}

template <typename T>
void GrowableVector<T>::VDOUBL(std::span<T>& view, std::int64_t& ierr) {
    std::vector<T>* act = active();
    // An extent of 0 stays 0 when doubled, so it is refused; a caller that doubles in a loop, as
    // VECGRW does, would otherwise never finish.
    if (act == nullptr || act->empty()) {
        ierr = -2;
        return;
    }
    const std::int64_t extent = static_cast<std::int64_t>(act->size());
    if (static_cast<std::int64_t>(view.size()) >= 2 * extent) {
        ierr = 0;
        return;
    }
    grow(2 * extent, view, ierr);
}

template <typename T>
void GrowableVector<T>::VRESRV(std::span<T>& view, std::int64_t n, std::int64_t& ierr) {
    ierr = 0;
    std::vector<T>* act = active();
    // A request that already fits only renews the span; the vector never shrinks here.
    if (act != nullptr && static_cast<std::int64_t>(act->size()) >= n) {
        view = std::span<T>(*act);
        return;
    }
    if (act == nullptr) {
        // The length used is that of the last VALLOC, since VFINAL leaves it in place; before any
        // VALLOC it is 0.
        VALLOC(std::max<std::int64_t>(n, 0), len_, view, ierr);
        return;
    }
    grow(std::max<std::int64_t>(n, 0), view, ierr);
}

template <typename T>
void GrowableVector<T>::VFINAL() {
    a_.reset();
    b_.reset();
}

// The member definitions are in this source file, so an element type not instantiated here fails
// at link time. These lines must follow the definitions.
template class GrowableVector<std::int64_t>;
template class GrowableVector<double>;
template class GrowableVector<std::string>;

}  // namespace femdb

namespace {

// A module-level vector and its view.
template <typename T>
struct ModuleVector {
    femdb::GrowableVector<T> vector;
    std::span<T> view;
};
ModuleVector<std::int64_t>& integer_module() {
    static ModuleVector<std::int64_t> m;
    return m;
}
ModuleVector<double>& real_module() {
    static ModuleVector<double> m;
    return m;
}
ModuleVector<std::string>& text_module() {
    static ModuleVector<std::string> m;
    return m;
}

struct RealLimits {
    std::int64_t nrvmax = 0;
    std::int64_t value2 = 0;
    std::int64_t value3 = 0;
};
RealLimits& real_limits() {
    static RealLimits l;
    return l;
}

// Counts of elements, not bytes: at 8 bytes each the integer vector starts with 16 MB and the real
// one with 160 MB.
constexpr std::int64_t kIntegerInitial = 2000000;
constexpr std::int64_t kRealInitial = 20000000;
constexpr std::int64_t kTextInitial = 1024;

}  // namespace

namespace VECTOR064INTEGER {
std::span<std::int64_t> data() { return integer_module().view; }
void VIVINI(std::int64_t& ierr) {
    auto& m = integer_module();
    if (!m.vector.allocated()) {
        m.vector.VALLOC(kIntegerInitial, m.view, ierr);
    } else {
        m.vector.VRESRV(m.view, kIntegerInitial, ierr);
    }
}
void VIVRES(std::int64_t n, std::int64_t& ierr) {
    auto& m = integer_module();
    m.vector.VRESRV(m.view, n, ierr);
}
void VIVFRE() {
    integer_module().vector.VFINAL();
    // The span is cleared along with the buffer so that data() does not return released memory.
    integer_module().view = {};
}
}  // namespace VECTOR064INTEGER

namespace VECTOR064REAL {
std::span<double> data() { return real_module().view; }
void VRVINI(std::int64_t& ierr) {
    auto& m = real_module();
    if (!m.vector.allocated()) {
        m.vector.VALLOC(kRealInitial, m.view, ierr);
    } else {
        m.vector.VRESRV(m.view, kRealInitial, ierr);
    }
}
void VRVRES(std::int64_t n, std::int64_t& ierr) {
    auto& m = real_module();
    // After VRVSET(640000000, ...) the limit is 40,000,000: a request for 50,000,000 is cut to
    // that, and one for 5,000 is raised to 20,000,000. A cut request still reports 0, so the size
    // of data() tells what was obtained. Before any VRVSET the limit is 0 and the result is
    // 20,000,000.
    m.vector.VRESRV(m.view, std::max(std::min(n, real_limits().nrvmax), kRealInitial), ierr);
}
void VRVFRE() {
    real_module().vector.VFINAL();
    real_module().view = {};
}
void VRVSET(std::int64_t nbytes, std::int64_t value2, std::int64_t value3) {
    real_limits() = RealLimits{nbytes / 16, value2, value3};
}
}  // namespace VECTOR064REAL

namespace VECTOR064CHARACTER {
std::span<std::string> data() { return text_module().view; }
void VECRST(std::int64_t len, std::int64_t& ierr) {
    auto& m = text_module();
    ierr = 0;
    if (m.vector.allocated()) return;
    m.vector.VFINAL();
    m.vector.VALLOC(kTextInitial, len, m.view, ierr);
}
std::int64_t VECGRW(std::int64_t n, std::int64_t& ierr) {
    auto& m = text_module();
    if (!m.vector.allocated()) {
        ierr = -3;
        return 0;
    }
    // The first doubling happens even if n already fits. From 1024 with n = 5000 the sizes are
    // 2048, 4096 and 8192, and 3192 is returned. A failed doubling ends the loop, and the result
    // may then be negative.
    m.vector.VDOUBL(m.view, ierr);
    while (ierr == 0 && static_cast<std::int64_t>(m.view.size()) < n) m.vector.VDOUBL(m.view, ierr);
    return static_cast<std::int64_t>(m.view.size()) - n;
}
std::int64_t VECLEN() {
    auto& m = text_module();
    return m.vector.allocated() ? static_cast<std::int64_t>(m.view.size()) : 0;
}
void VECINI(std::int64_t len, std::int64_t n, std::int64_t& ierr) {
    auto& m = text_module();
    if (!m.vector.allocated()) {
        m.vector.VALLOC(std::max<std::int64_t>(n, 0), len, m.view, ierr);
    } else {
        // On an allocated vector len is ignored; the elements keep the length they were allocated
        // with.
        m.vector.VRESRV(m.view, n, ierr);
    }
}
void VECIDB(std::int64_t len, std::int64_t& ierr) {
    auto& m = text_module();
    if (!m.vector.allocated()) {
        m.vector.VALLOC(kTextInitial, len, m.view, ierr);
    } else {
        m.vector.VDOUBL(m.view, ierr);
    }
}
void VECDBL(std::int64_t& ierr) {
    auto& m = text_module();
    // Without a buffer this gives -2 from VDOUBL, not the -3 of VECGRW.
    m.vector.VDOUBL(m.view, ierr);
}
void VECFRE() {
    text_module().vector.VFINAL();
    text_module().view = {};
}
}  // namespace VECTOR064CHARACTER
