// response/transfer/matrix_transfer.cpp
//
// RSTMAT.
#include "response/transfer/matrix_transfer.hpp"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "response/stores/result_stores.hpp"
#include "response/transfer/hydro_records.hpp"

namespace {

struct MatrixKind {
    std::int32_t code;
    std::string_view name, description, unit;
    bool by_frequency;  // the frequency comes from the record's result reference
    bool with_length;   // the control record's parameter is the characteristic length
};

constexpr MatrixKind kKinds[] = {
    {11, response::kBodyMass, "Body mass and inertia matrix", "Mass", false, false},
    {12, response::kAddedMass, "Added mass matrix", "Mass", true, true},
    {21, response::kPotentialDamping, "Potential damping matrix", "Damping", true, true},
    {22, response::kViscousDamping, "Viscous damping matrix", "Damping", false, true},
    {31, response::kRestoring, "Hydrostatic restoring matrix", "Force", false, false},
    {32, response::kAnchoring, "Anchoring restoring matrix", "Force", false, true},
};
constexpr MatrixKind kTotal = {0, response::kTotalDamping, "Total damping matrix", "Damping", false, true};

const MatrixKind* kind_of(std::int32_t code) {
    for (const MatrixKind& k : kKinds)
        if (k.code == code) return &k;
    return nullptr;
}

// Stores the control record of the kind; its status.
std::int32_t control(std::string_view body, const MatrixKind& k, float length) {
    std::string text(2 * 72, ' ');
    text.replace(0, k.description.size(), k.description);
    text.replace(72, k.unit.size(), k.unit);
    std::array<float, 1> par{k.with_length ? length : 0.0f};
    std::int32_t npar = 1, status = 0;
    RSMACA("PUT", body, k.name, text, par, npar, status);
    return status;
}

// The frequency of a result reference: the value of its last group of kind 2;
// status 0, absent or damaged as the read gives it.
std::int32_t frequency_of(std::int32_t reference, float& omega) {
    response::HydroRecord ref;
    const std::int32_t key[1] = {reference};
    const std::int32_t status = ref.read("WDRESREF", key);
    if (status != 0) return status;
    const std::int32_t groups = ref.integer(4);
    for (std::int32_t g = 0; g < groups; ++g)
        if (ref.integer(5 + 3 * g) == 2) omega = ref.real(7 + 3 * g);
    return 0;
}

}  // namespace

void RSTMAT(std::string_view BODY, std::int32_t ROW, std::int32_t COLUMN, float LENGTH, std::int32_t& STATUS) {
    STATUS = 0;
    const response::GroupSize size = response::group_size("W1MATRIX");
    if (response::is_absent(size.status) || size.records == 0) return;
    if (size.status != 0) {
        response::report_damaged("RSTMAT", "W1MATRIX", {}, size.status);
        STATUS = -1;
        return;
    }
    std::set<std::int32_t> stored;
    response::HydroRecord rec;
    std::array<float, 36> values{};
    for (std::int32_t r = 1; r <= size.highest[0]; ++r) {
        const std::int32_t key[1] = {r};
        const std::int32_t status = rec.read("W1MATRIX", key);
        if (response::is_absent(status)) continue;
        if (status != 0) {
            response::report_damaged("RSTMAT", "W1MATRIX", key, status);
            STATUS = -1;
            return;
        }
        // Word 3 is the column body, word 4 the row body.
        if (rec.integer(4) != ROW || rec.integer(3) != COLUMN) continue;
        const MatrixKind* k = kind_of(rec.integer(6));
        if (k == nullptr) continue;
        float omega = 0.0f;
        if (k->by_frequency) {
            const std::int32_t read = frequency_of(rec.integer(5), omega);
            if (response::is_absent(read)) continue;  // a frequency that cannot be read: the record is skipped
            if (read != 0) {
                const std::int32_t ref[1] = {rec.integer(5)};
                response::report_damaged("RSTMAT", "WDRESREF", ref, read);
                STATUS = -1;
                return;
            }
        }
        if (!k->by_frequency || !stored.contains(k->code)) {
            STATUS = control(BODY, *k, LENGTH);
            if (STATUS != 0) return;
        }
        stored.insert(k->code);
        for (std::int32_t v = 0; v < 36; ++v) values[static_cast<std::size_t>(v)] = rec.real(7 + v);
        RSMADS(BODY, k->name, omega, 6, 6, values, STATUS);
        if (STATUS != 0) return;
    }
    if (!stored.contains(21) || !stored.contains(22)) return;
    STATUS = control(BODY, kTotal, LENGTH);
    if (STATUS != 0) return;
    std::array<float, 36> viscous{}, potential{}, total{};
    std::int32_t nrow = 6, ncol = 6;
    RSMADF(BODY, response::kViscousDamping, 0.0f, nrow, ncol, viscous, STATUS);
    if (STATUS != 0) return;
    std::vector<float> frequencies(response::kMaxMatrixFrequencies);
    std::int32_t n = response::kMaxMatrixFrequencies;
    RSMACK(BODY, response::kPotentialDamping, n, frequencies, STATUS);
    if (STATUS != 0) return;
    for (std::int32_t f = 0; f < n; ++f) {
        const float omega = frequencies[static_cast<std::size_t>(f)];
        nrow = 6;
        ncol = 6;
        RSMADF(BODY, response::kPotentialDamping, omega, nrow, ncol, potential, STATUS);
        if (STATUS != 0) return;
        for (std::size_t v = 0; v < 36; ++v) total[v] = potential[v] + viscous[v];
        RSMADS(BODY, response::kTotalDamping, omega, 6, 6, total, STATUS);
        if (STATUS != 0) return;
    }
}
