// fatigue/timehistory/damage_records.cpp
//
// TVTimeDamageRecords: the damage records of one element and load case.
#include "fatigue/timehistory/damage_records.hpp"

#include <new>
#include <string>
#include <vector>

#include "femdb/record_words.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"
#include "femdb/text_records.hpp"

namespace {

constexpr std::int32_t kDamageFile = 4;
constexpr std::int32_t kModelFile = 1;

// A write that had to extend the group's pointer table has written its record.
std::int32_t written(std::int32_t status) { return status == 7305 ? 0 : status; }

}  // namespace

// The whole record is built in memory before the library is called, so an allocation failure
// returns with the file selection untouched.
void TVTimeDamageRecords(std::int32_t RESULT_CASE, std::int32_t REFERENCE, std::int32_t ELEMENT,
                         std::int32_t WORD5, std::int32_t WORD6, std::int32_t TYPE, std::string_view NAME,
                         std::int32_t NPT, std::int32_t LOAD_CASE, std::span<const timehistory::DamageRecordHeader> HEADER,
                         std::span<const timehistory::PointDamageEntry> POINTS, std::int32_t& STATUS) {
    STATUS = 0;
    const std::int32_t H = static_cast<std::int32_t>(HEADER.size());
    const std::int32_t npt = std::max(NPT, 0);
    // Nine leading words, two per header pair, seven per point: 6 pairs and 4 points give 9 + 12 +
    // 28 = 49. The pushes below must add up to this count, which is also passed to the write.
    const std::int32_t d = 9 + 2 * H + 7 * npt;
    std::vector<femdb::Word32> words;
    std::vector<std::string> joints;
    try {
        // Room for all d words is taken here, so no later push_back has to allocate outside the
        // try.
        words.reserve(static_cast<std::size_t>(d));
        joints.assign(static_cast<std::size_t>(npt), "joint");
    } catch (const std::bad_alloc&) {
        STATUS = -6;
        return;
    }
    // Integers become floats too: whole numbers are exact up to 16777216, and larger cycle counts
    // are rounded.
    auto put = [&](double v) { words.push_back(femdb::word_of(static_cast<float>(v))); };
    for (const double v : {double(d), double(RESULT_CASE), double(ELEMENT), double(REFERENCE), double(WORD5),
                           double(WORD6), double(TYPE), double(npt), double(H)})
        put(v);
    for (const timehistory::DamageRecordHeader& h : HEADER) {
        put(h.code);
        words.push_back(femdb::word_of(h.value));
    }
    for (std::int32_t p = 0; p < npt; ++p) {
        // A point past the end of POINTS gets a default entry (count 1, the rest 0), which keeps
        // the record at d words.
        const timehistory::PointDamageEntry e =
            static_cast<std::size_t>(p) < POINTS.size() ? POINTS[static_cast<std::size_t>(p)] : timehistory::PointDamageEntry{};
        put(e.code);
        put(e.word2);
        put(e.word3);
        put(e.count);
        put(e.point);
        words.push_back(femdb::word_of(e.damage));
        put(static_cast<double>(e.cycles));
    }
    std::int32_t in = kDamageFile, out = kDamageFile, ierr = 0;
    SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
    if (ierr == 0) PRES73("RVFATDAM", d, words, d, ierr);
    // Mapped before the test below, or an extended pointer table would suppress the text record.
    ierr = written(ierr);
    if (ierr == 0 && LOAD_CASE == 1) {
        const std::array<std::int32_t, 1> key{ELEMENT};
        std::string heading(NAME.substr(0, std::min<std::size_t>(NAME.size(), 8)));
        // Shorter names are padded with blanks, longer ones were cut to 8 characters above.
        heading.resize(8, ' ');
        const std::array<std::string, 1> names{heading};
        PTXT73("TDFATDAM", key, 1, names, 1, joints, npt, ierr);
        ierr = written(ierr);
    }
    STATUS = ierr;
    // The model's results file is selected again whatever happened.
    in = kModelFile, out = kModelFile;
    // Kept apart from STATUS so that a failed write is not hidden by a successful reselection.
    std::int32_t back = 0;
    SRES73(in, kKindVeblan, out, kKindVeblan, 0, back);
    if (STATUS == 0) STATUS = back;
}
