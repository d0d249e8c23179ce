// response/transfer/second_order_transfer.cpp
//
// RS2TRN, RS2DIR and RS2VAL.
#include "response/transfer/second_order_transfer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "femdb/card_files.hpp"
#include "femdb/record_reading.hpp"
#include "response/stores/transfer_functions.hpp"
#include "response/transfer/hydro_records.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

constexpr float kPi = 3.1415927f;
// The most direction pairs handled per data group; RS2TRN sizes its pair lists by it and reports
// any beyond.
constexpr std::int32_t kPairCapacity = 360;
constexpr std::int32_t kComponents = 6;

// One data group of the file and the variables made from it. The component number 1 to 6 is added
// to `short_name`, so "FRCDIF" gives FRCDIF1 to FRCDIF6, described by `descriptions` in the same
// order.
struct SecondOrderGroup {
    std::string_view card, short_name, type;
    std::array<std::string_view, 6> descriptions;
};

// The groups are handled in this order. Each description must fit in 72 characters, as RS2TRN
// places it in the first 72 of a longer text.
constexpr SecondOrderGroup kGroups[] = {
    {"W2EXFDIF", "FRCDIF", "EXCIT-FOR-DIF",
     {"2nd order excit. force at diff. freq. in x-direc.", "2nd order excit. force at diff. freq. in y-direc.",
      "2nd order excit. force at diff. freq. in z-direc.", "2nd order excit. moment at diff.freq. about x-axis",
      "2nd order excit. moment at diff.freq. about y-axis", "2nd order excit. moment at diff.freq. about z-axis"}},
    {"W2EXFSUM", "FRCSUM", "EXCIT-FOR-SUM",
     {"2nd order excit. force at sum freq. in x-direc.", "2nd order excit. force at sum freq. in y-direc.",
      "2nd order excit. force at sum freq. in z-direc.", "2nd order excit. moment at sum freq. about x-axis",
      "2nd order excit. moment at sum freq. about y-axis", "2nd order excit. moment at sum freq. about z-axis"}},
    {"W2MOTDIF", "MOTDIF", "MOTION-DIF",
     {"2nd order motion at diff. freq. in x-direc.", "2nd order motion at diff. freq. in y-direc.",
      "2nd order motion at diff. freq. in z-direc.", "2nd order ang. motion at diff.freq. about x-axis",
      "2nd order ang. motion at diff.freq. about y-axis", "2nd order ang. motion at diff.freq. about z-axis"}},
    {"W2MOTSUM", "MOTSUM", "MOTION-SUM",
     {"2nd order motion at sum freq. in x-direc.", "2nd order motion at sum freq. in y-direc.",
      "2nd order motion at sum freq. in z-direc.", "2nd order ang. motion at sum freq. about x-axis",
      "2nd order ang. motion at sum freq. about y-axis", "2nd order ang. motion at sum freq. about z-axis"}},
};

// The tolerance is in degrees, like the directions compared with it. RS2DIR and RS2VAL both fetch
// it here, so pairs are listed and matched by the same measure.
float direction_tolerance() {
    float tol = 0.005f;
    HXGERC("TOLER DIR DEG", tol);
    return tol;
}

// The records of one data group in sequence.
class GroupWalk {
public:
    // The group name is padded to eight characters and the buffer has its full size from the
    // start, so one walk reuses it for every record.
    explicit GroupWalk(std::string_view card) : name_(card), words_(response::kRecordBufferWords, 0) {
        name_.resize(8, ' ');
    }
    // Positions at the first record: 0, or the library's status.
    std::int32_t rewind() {
        std::int32_t type = 0, status = 0;
        RWND73(name_, 1, type, status);
        return status;
    }
    // The next record: 0 a record, 7303 the end, otherwise the failing status.
    std::int32_t next() {
        std::int32_t status = 0;
        count_ = 0;
        GREC73(name_, count_, words_, response::kRecordBufferWords, status);
        // Status 7304 is accepted as a record; the clamp below then keeps the word count within
        // the buffer.
        if (status == 7304) status = 0;
        count_ = std::clamp(count_, 0, response::kRecordBufferWords);
        // Only the words just read are checked, not what an earlier, longer record left behind
        // them.
        if (status == 0 && response::check_finite(std::span<const femdb::Word32>(words_).first(
                               static_cast<std::size_t>(count_))) != 0) {
            status = response::kNotFiniteWord;
            // Body and reference number are picked up for the message before the count is set to
            // 0, since `integer` gives 0 for words beyond the count.
            const std::int32_t numbers[2] = {integer(2), integer(3)};
            response::report_damaged("RS2TRN", name_, numbers, status);
            count_ = 0;
        }
        return status;
    }
    float real(std::int32_t w) const {
        // Words are numbered from 1 as in the record description. One outside the current record
        // reads as 0, so a short record gives zeros and not values of the record before.
        return w >= 1 && w <= count_ ? femdb::real_of(words_[static_cast<std::size_t>(w - 1)]) : 0.0f;
    }
    // The file holds numbers as reals, so body, reference and flag are rounded to the nearest
    // integer.
    std::int32_t integer(std::int32_t w) const { return femdb::round_half_away32(real(w)); }

private:
    std::string name_;
    std::vector<femdb::Word32> words_;
    std::int32_t count_ = 0;
};

// The second-order reference of a record: the directions (degrees) and frequencies
// of its last groups of kinds 1 and 2. Status 0, or -1 (reported when the reference
// is of first order).
struct PairReference {
    // Values whose group is missing from the reference stay 0; `has_directions` tells a real pair
    // of 0 and 0 from a missing one.
    float first = 0, second = 0, omega1 = 0, omega2 = 0;
    bool has_directions = false;
};
// With `first_only` the search ends at the first direction group, which is enough for listing
// pairs; without it all groups are read, so that the frequencies are found too.
std::int32_t pair_reference(std::string_view card, std::int32_t reference, PairReference& out, bool first_only) {
    response::HydroRecord rec;
    const std::int32_t key[1] = {reference};
    // A second-order record is of no use without its reference, so an absent reference is a
    // failure just like a damaged one.
    if (rec.read("WDRESREF", key) != 0) return -1;
    if (rec.integer(3) != 2) {
        MSGPUT("BXN file error: First order WDRESREF card");
        MSGPUT("referenced from second order response");
        MSGPUT("variable card:");
        MSGADD(1, services::trim_trailing(card));
        MSGUSE(2);
        return -1;
    }
    const std::int32_t groups = rec.integer(4);
    for (std::int32_t g = 0; g < groups; ++g) {
        // Second-order groups take five words: kind, first index, first value, second index,
        // second value. The first starts at word 5 with its values in words 7 and 9, the next at
        // word 10 with values in 12 and 14.
        const std::int32_t at = 5 + 5 * g;
        // A group that runs past the end of the record is not used, whatever the group count says;
        // a second group needs at least 14 words.
        if (at + 4 > rec.size()) break;
        const std::int32_t kind = rec.integer(at);
        if (kind == 1) {
            out.first = rec.real(at + 2) * 180.0f / kPi;
            out.second = rec.real(at + 4) * 180.0f / kPi;
            out.has_directions = true;
            if (first_only) return 0;
        } else if (kind == 2) {
            out.omega1 = rec.real(at + 2);
            out.omega2 = rec.real(at + 4);
        }
    }
    return 0;
}

void warn_skipped(std::string_view what, std::string_view short_name, const float* pair) {
    MSGPUT("Internal buffer to small to contain all");
    MSGADD(1, what);
    MSGADD(1, short_name);
    // `pair` is null when whole directions were dropped; otherwise it points to the two directions
    // whose values were cut short.
    if (pair != nullptr) {
        MSGADD(1, "for wave directions $$$$G$$$ $$$$G$$$");
        MSIREA(pair[0]);
        MSIREA(pair[1]);
        MSGADD(0, ". Some data has been skipped.");
    } else {
        MSGADD(0, ". Some directions have been skipped.");
    }
    MSGUSE(1);
}

}  // namespace

void RS2DIR(std::string_view CARD, std::int32_t BODY, std::int32_t CAPACITY, std::int32_t& COUNT,
            std::span<float> FIRST, std::span<float> SECOND, std::int32_t& COMPLEX, std::int32_t& STATUS) {
    STATUS = 0;
    COUNT = 0;
    COMPLEX = 0;
    const float tol = direction_tolerance();
    // The limit is the smallest of CAPACITY and the two list lengths: 360 asked for with lists of
    // 100 gives 100.
    const std::int32_t capacity =
        std::min<std::int32_t>(CAPACITY, static_cast<std::int32_t>(std::min(FIRST.size(), SECOND.size())));
    GroupWalk walk(CARD);
    const std::int32_t r = walk.rewind();
    // These two statuses mean that there is no such data group, which the caller may pass over;
    // any other non-zero status is a failure.
    if (r == 7303 || r == 7309) {
        STATUS = -2;
        return;
    }
    if (r != 0) {
        STATUS = -1;
        return;
    }
    bool first_record = true;
    for (;;) {
        const std::int32_t status = walk.next();
        // A data group without a record of the body is as good as absent.
        if (status == 7303) {
            if (first_record) STATUS = -2;
            return;
        }
        if (status != 0) {
            STATUS = -1;
            return;
        }
        // Records of other bodies are skipped before `first_record` is cleared, so a group holding
        // only those also ends with -2.
        if (walk.integer(2) != BODY) continue;
        if (first_record) COMPLEX = walk.integer(4);
        first_record = false;
        PairReference ref;
        if (pair_reference(CARD, walk.integer(3), ref, true) != 0) {
            STATUS = -1;
            return;
        }
        // Such a record lists no pair but has counted as one of the body, so the result can be
        // STATUS 0 with COUNT 0.
        if (!ref.has_directions) continue;
        bool listed = false;
        // Both directions must match in their order: with a tolerance of 0.005, (0, 45.003) is the
        // same as (0, 45), while (45, 0) is a pair of its own.
        for (std::int32_t i = 0; i < COUNT && !listed; ++i)
            listed = std::fabs(FIRST[static_cast<std::size_t>(i)] - ref.first) <= tol &&
                     std::fabs(SECOND[static_cast<std::size_t>(i)] - ref.second) <= tol;
        if (listed) continue;
        // Tested only for a new pair, so a list that is exactly full still ends with 0. The pairs
        // found so far remain valid with STATUS 1.
        if (COUNT >= capacity) {
            STATUS = 1;
            return;
        }
        FIRST[static_cast<std::size_t>(COUNT)] = ref.first;
        SECOND[static_cast<std::size_t>(COUNT)] = ref.second;
        ++COUNT;
    }
}

void RS2VAL(std::string_view CARD, std::int32_t BODY, float FIRST, float SECOND, std::int32_t COMPONENTS,
            std::int32_t CAPACITY, std::int32_t& COUNT, std::span<float> FREQUENCY1, std::span<float> FREQUENCY2,
            std::span<float> REAL, std::span<float> IMAGINARY, float& LOWEST, float& HIGHEST, std::int32_t& STATUS) {
    STATUS = 0;
    COUNT = 0;
    const float tol = direction_tolerance();
    // Each of the four lists must hold a block of CAPACITY places per component: 6 components of
    // 100 need 600. This is checked before anything is written.
    const std::size_t need = static_cast<std::size_t>(std::max(COMPONENTS, 0)) * static_cast<std::size_t>(std::max(CAPACITY, 0));
    if (FREQUENCY1.size() < need || FREQUENCY2.size() < need || REAL.size() < need || IMAGINARY.size() < need) {
        STATUS = -1;
        return;
    }
    GroupWalk walk(CARD);
    // Here an absent group is a failure too; RS2TRN calls this only for groups in which RS2DIR has
    // found pairs.
    if (walk.rewind() != 0) {
        STATUS = -1;
        return;
    }
    for (;;) {
        const std::int32_t status = walk.next();
        if (status == 7303) return;
        if (status != 0) {
            STATUS = -1;
            return;
        }
        if (walk.integer(2) != BODY) continue;
        PairReference ref;
        if (pair_reference(CARD, walk.integer(3), ref, false) != 0) {
            STATUS = -1;
            return;
        }
        // The range is widened before the direction test, so records of other pairs count as well.
        // LOWEST and HIGHEST are read here and must hold starting values from the caller.
        LOWEST = std::min({LOWEST, ref.omega1, ref.omega2});
        HIGHEST = std::max({HIGHEST, ref.omega1, ref.omega2});
        if (std::fabs(ref.first - FIRST) > tol || std::fabs(ref.second - SECOND) > tol) continue;
        // Further records of the pair are not stored; the COUNT entries already in the blocks stay
        // usable, and the walk ends here.
        if (COUNT >= CAPACITY) {
            STATUS = 1;
            return;
        }
        // Each record's own flag decides, not the one RS2DIR took from the first record.
        const bool complex = walk.real(4) == 1.0f;
        for (std::int32_t k = 0; k < COMPONENTS; ++k) {
            // Component k starts at k x CAPACITY and the entry number is added: k = 2, CAPACITY
            // 100 and COUNT 7 give place 207.
            const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(CAPACITY) +
                                   static_cast<std::size_t>(COUNT);
            FREQUENCY1[at] = ref.omega1;
            FREQUENCY2[at] = ref.omega2;
            // Real and imaginary parts alternate from word 5: k = 0 uses words 5 and 6, k = 5 uses
            // 15 and 16.
            REAL[at] = walk.real(5 + 2 * k);
            IMAGINARY[at] = complex ? walk.real(6 + 2 * k) : 0.0f;
        }
        ++COUNT;
    }
}

// For each data group it lists the direction pairs with RS2DIR, registers the six variables, then
// fetches the values of each pair with RS2VAL and stores them per component. A failure at any step
// ends the whole transfer.
void RS2TRN(float FROUDE, std::int32_t BODY, float DEPENDENCY, float& LOWEST, float& HIGHEST, std::int32_t& STATUS) {
    STATUS = 0;
    std::vector<float> first(kPairCapacity), second(kPairCapacity);
    const std::size_t block = response::kSecondOrderValues;
    // The four lists are allocated once and overwritten for each pair; only the first `count`
    // places of a block belong to the current one.
    std::vector<float> fr1(kComponents * block), fr2(kComponents * block), re(kComponents * block),
        im(kComponents * block);
    for (const SecondOrderGroup& g : kGroups) {
        std::int32_t npairs = 0, complex = 0, status = 0;
        RS2DIR(g.card, BODY, kPairCapacity, npairs, first, second, complex, status);
        // A group that is absent or has nothing for this body is no error, so a file may hold
        // forces without motions.
        if (status == -2) continue;
        if (status == -1) {
            STATUS = -1;
            return;
        }
        // A full list is only a warning: the pairs that fitted are still transferred.
        if (status == 1) warn_skipped("direction combinations for second order response variable", g.short_name, nullptr);
        std::string type(g.type);
        type.resize(16, ' ');
        for (std::int32_t k = 0; k < kComponents; ++k) {
            const std::string name = std::string(g.short_name) + std::to_string(k + 1);
            // Three fields of 72 characters: the description at 0, the label of the abscissa at 72
            // and that of the ordinate at 144. Each replacement has the length of the text it puts
            // in, so the total stays 216.
            std::string text(3 * 72, ' ');
            text.replace(0, g.descriptions[static_cast<std::size_t>(k)].size(), g.descriptions[static_cast<std::size_t>(k)]);
            text.replace(72, 25, "Angular Frequency (rad/s)");
            text.replace(144, 9, "Amplitude");
            // Each variable gets a fresh copy, so every call starts from the caller's value
            // whatever RS2TCA does with its argument.
            float dependency = DEPENDENCY;
            RS2TCA("PUT", name, type, text, complex, dependency, status);
            if (status != 0) {
                STATUS = -1;
                return;
            }
        }
        for (std::int32_t p = 0; p < npairs; ++p) {
            const float pair[2] = {first[static_cast<std::size_t>(p)], second[static_cast<std::size_t>(p)]};
            std::int32_t count = 0;
            // Each pair walks the data group again from its first record. `block` goes in as the
            // capacity, so the component offsets used below agree with those RS2VAL wrote to.
            RS2VAL(g.card, BODY, pair[0], pair[1], kComponents, static_cast<std::int32_t>(block), count, fr1, fr2, re,
                   im, LOWEST, HIGHEST, status);
            if (status == -1) {
                STATUS = -1;
                return;
            }
            if (status == 1) warn_skipped("data for second order response variable", g.short_name, pair);
            for (std::int32_t k = 0; k < kComponents; ++k) {
                const std::string name = std::string(g.short_name) + std::to_string(k + 1);
                const std::size_t at = static_cast<std::size_t>(k) * block;
                // A copy again, as `count` is needed unchanged for the other components and for
                // the tally.
                std::int32_t n = count;
                RS2TDS(name, pair[0], pair[1], FROUDE, n, std::span<float>(fr1).subspan(at, block),
                       std::span<float>(fr2).subspan(at, block), std::span<float>(re).subspan(at, block),
                       std::span<float>(im).subspan(at, block), status);
                if (status != 0) {
                    STATUS = -1;
                    return;
                }
                // The shared tally counts per component: a pair with 10 entries adds 60 over the
                // six variables.
                response::transfer_figures().entries += count;
            }
        }
    }
}
