// fatigue/model/run_state.cpp
//
// The run state, its save-slot table and the packing of its saved form.
//
// The saved format fixes some slots one by one (WBLOPT 1 and 25, NSPEXP 26 and the
// exponents 28-32, the census 33-306, the results directories 328-336, CURREC 382,
// NRUNEL 383, NRUNHS 384, the kept components 405-415 and 418-428, SAVRES logical
// 10, SPEXOK 40, SPEXON 85, LTSON 91, the long-term component names texts 69-78,
// RUNCPU real 13, "FATIGUE LIFE" real 43) and others by block only; within a block
// the table below places the fields, and a slot that holds no field stays 0 (1 for
// a logical).
#include "fatigue/model/run_state.hpp"

#include <algorithm>

namespace fatigue {
namespace {

using Words = std::span<std::int32_t> (*)(RunStateCommon&);
using Reals = std::span<float> (*)(RunStateCommon&);
using Flags = std::span<bool> (*)(RunStateCommon&);
using Texts = std::span<char> (*)(RunStateCommon&);

// A slot entry carries four accessors in the order words, reals, flags, texts, and the builders
// fill just the one that suits the field. The others stay null, so code may call an accessor only
// after choosing by block, and for logicals by which one is set.
constexpr SaveSlot integers(std::int32_t first, std::int32_t count, std::string_view field, Words words) {
    return {SlotBlock::Integer, first, count, field, words, nullptr, nullptr, nullptr, 0};
}
constexpr SaveSlot reals(std::int32_t first, std::int32_t count, std::string_view field, Reals reals) {
    return {SlotBlock::Real, first, count, field, nullptr, reals, nullptr, nullptr, 0};
}
// For switches kept as bool. Their entries share the Logical block with those of logical_words,
// and a non-null flags accessor is what tells the two apart in packing and unpacking.
constexpr SaveSlot flags(std::int32_t first, std::int32_t count, std::string_view field, Flags flags) {
    return {SlotBlock::Logical, first, count, field, nullptr, nullptr, flags, nullptr, 0};
}
// For switches kept as 32-bit words: the words accessor is set although the block is Logical.
// Packing reduces such a word to on or off, so a field whose exact number matters must be entered
// through integers instead.
constexpr SaveSlot logical_words(std::int32_t first, std::int32_t count, std::string_view field, Words words) {
    return {SlotBlock::Logical, first, count, field, words, nullptr, nullptr, nullptr, 0};
}
// Here count is the number of texts and length the characters of each one in the field. The length
// in the saved slot is kTextLength for each text, whatever the field uses.
constexpr SaveSlot texts(std::int32_t first, std::int32_t count, std::string_view field, std::int32_t length,
                         Texts texts) {
    return {SlotBlock::Text, first, count, field, nullptr, nullptr, nullptr, texts, length};
}

// The span refers to the field itself and copies nothing, which lets one accessor serve both
// directions: packing reads through it and unpacking writes through it.
template <class T>
std::span<T> one(T& value) {
    return std::span<T>(&value, 1);
}
template <class T, std::size_t N>
std::span<T> all_of(std::array<T, N>& values) {
    return std::span<T>(values);
}

// clang-format off
constexpr SaveSlot kSlots[] = {
    // Integers.
    integers(1, 1, "WBLOPT", [](RunStateCommon& s) { return one(s.WBLOPT); }),
    integers(3, 1, "NCOMP", [](RunStateCommon& s) { return one(s.NCOMP); }),
    integers(11, 1, "units.print", [](RunStateCommon& s) { return one(s.units.print); }),
    integers(12, 1, "units.time_stress", [](RunStateCommon& s) { return one(s.units.time_stress); }),
    integers(13, 1, "units.vtf", [](RunStateCommon& s) { return one(s.units.vtf); }),
    integers(14, 1, "units.vtf_second", [](RunStateCommon& s) { return one(s.units.vtf_second); }),
    integers(15, 1, "units.long_term", [](RunStateCommon& s) { return one(s.units.long_term); }),
    integers(16, 1, "units.screen", [](RunStateCommon& s) { return one(s.units.screen); }),
    integers(17, 1, "units.graphics", [](RunStateCommon& s) { return one(s.units.graphics); }),
    integers(18, 1, "units.response", [](RunStateCommon& s) { return one(s.units.response); }),
    integers(19, 1, "DBSUNI", [](RunStateCommon& s) { return one(s.DBSUNI); }),
    integers(25, 1, "WBLOPT", [](RunStateCommon& s) { return one(s.WBLOPT); }),
    integers(26, 1, "NSPEXP", [](RunStateCommon& s) { return one(s.NSPEXP); }),
    integers(28, 5, "stress_range_exponents", [](RunStateCommon& s) { return all_of(s.stress_range_exponents); }),
    integers(33, 1, "NELTYP", [](RunStateCommon& s) { return one(s.NELTYP); }),
    integers(34, 10, "ELTYPE", [](RunStateCommon& s) { return all_of(s.ELTYPE); }),
    integers(44, 253, "census_data", [](RunStateCommon& s) { return all_of(s.census_data); }),
    integers(297, 10, "ELTCNT", [](RunStateCommon& s) { return all_of(s.ELTCNT); }),
    integers(307, 1, "long_term.ProbabilityCount", [](RunStateCommon& s) { return one(s.long_term.ProbabilityCount); }),
    integers(308, 1, "long_term.ReturnPeriodCount", [](RunStateCommon& s) { return one(s.long_term.ReturnPeriodCount); }),
    integers(309, 5, "long_term.ProbabilityExponents", [](RunStateCommon& s) { return all_of(s.long_term.ProbabilityExponents); }),
    integers(314, 1, "long_term.ExceedanceLevels", [](RunStateCommon& s) { return one(s.long_term.ExceedanceLevels); }),
    integers(315, 1, "long_term.LongTermComponentCount", [](RunStateCommon& s) { return one(s.long_term.LongTermComponentCount); }),
    integers(316, 10, "long_term.LongTermComponentIndex", [](RunStateCommon& s) { return all_of(s.long_term.LongTermComponentIndex); }),
    integers(328, 1, "results_directories.PCS", [](RunStateCommon& s) { return one(s.results_directories.PCS); }),
    integers(329, 1, "results_directories.PDS", [](RunStateCommon& s) { return one(s.results_directories.PDS); }),
    integers(330, 1, "results_directories.MM0", [](RunStateCommon& s) { return one(s.results_directories.MM0); }),
    integers(331, 1, "results_directories.MM1", [](RunStateCommon& s) { return one(s.results_directories.MM1); }),
    integers(332, 1, "results_directories.MM2", [](RunStateCommon& s) { return one(s.results_directories.MM2); }),
    integers(333, 1, "results_directories.MM4", [](RunStateCommon& s) { return one(s.results_directories.MM4); }),
    integers(334, 1, "results_directories.FS1", [](RunStateCommon& s) { return one(s.results_directories.FS1); }),
    integers(335, 1, "results_directories.FS2", [](RunStateCommon& s) { return one(s.results_directories.FS2); }),
    integers(336, 1, "results_directories.STA", [](RunStateCommon& s) { return one(s.results_directories.STA); }),
    integers(382, 1, "CURREC", [](RunStateCommon& s) { return one(s.CURREC); }),
    integers(383, 1, "NRUNEL", [](RunStateCommon& s) { return one(s.NRUNEL); }),
    integers(384, 1, "NRUNHS", [](RunStateCommon& s) { return one(s.NRUNHS); }),
    integers(388, 1, "RDOKND", [](RunStateCommon& s) { return one(s.RDOKND); }),
    integers(389, 1, "NPOS", [](RunStateCommon& s) { return one(s.NPOS); }),
    integers(391, 1, "NRUNBK", [](RunStateCommon& s) { return one(s.NRUNBK); }),
    integers(393, 1, "NRUNS", [](RunStateCommon& s) { return one(s.NRUNS); }),
    integers(397, 1, "vtf.parameterCode", [](RunStateCommon& s) { return one(s.vtf.parameterCode); }),
    integers(398, 1, "vtf.directionIndex", [](RunStateCommon& s) { return one(s.vtf.directionIndex); }),
    integers(399, 1, "vtf.frequencyIndex", [](RunStateCommon& s) { return one(s.vtf.frequencyIndex); }),
    integers(400, 1, "vtf.seaStateNumber", [](RunStateCommon& s) { return one(s.vtf.seaStateNumber); }),
    integers(401, 1, "vtf.longTermParameterCount", [](RunStateCommon& s) { return one(s.vtf.longTermParameterCount); }),
    integers(402, 1, "vtf.longTermDirectionSelector", [](RunStateCommon& s) { return one(s.vtf.longTermDirectionSelector); }),
    integers(403, 1, "StaticLoadCase", [](RunStateCommon& s) { return one(s.StaticLoadCase); }),
    integers(404, 1, "StaticAddMethod", [](RunStateCommon& s) { return one(s.StaticAddMethod); }),
    integers(405, 1, "NCOMP", [](RunStateCommon& s) { return one(s.NCOMP); }),
    integers(406, 10, "KeptComponents", [](RunStateCommon& s) { return all_of(s.KeptComponents); }),
    integers(418, 1, "NCOMP", [](RunStateCommon& s) { return one(s.NCOMP); }),
    integers(419, 10, "KeptComponents", [](RunStateCommon& s) { return all_of(s.KeptComponents); }),
    integers(430, 1, "dump_units.dump", [](RunStateCommon& s) { return one(s.dump_units.dump); }),
    integers(431, 1, "dump_units.exceedance", [](RunStateCommon& s) { return one(s.dump_units.exceedance); }),
    integers(432, 1, "dump_units.csv", [](RunStateCommon& s) { return one(s.dump_units.csv); }),
    integers(433, 1, "dump.LevelCount", [](RunStateCommon& s) { return one(s.dump.LevelCount); }),
    integers(434, 1, "dump.TimeCheckWord", [](RunStateCommon& s) { return one(s.dump.TimeCheckWord); }),
    // Reals.
    reals(1, 5, "long_term.ReturnPeriods", [](RunStateCommon& s) { return all_of(s.long_term.ReturnPeriods); }),
    reals(6, 1, "long_term.VtfProbabilityExponent", [](RunStateCommon& s) { return one(s.long_term.VtfProbabilityExponent); }),
    reals(7, 1, "long_term.VtfReturnPeriod", [](RunStateCommon& s) { return one(s.long_term.VtfReturnPeriod); }),
    reals(13, 1, "RUNCPU", [](RunStateCommon& s) { return one(s.RUNCPU); }),
    reals(14, 1, "vtf.directionDegrees", [](RunStateCommon& s) { return one(s.vtf.directionDegrees); }),
    reals(15, 1, "vtf.frequency", [](RunStateCommon& s) { return one(s.vtf.frequency); }),
    reals(16, 1, "vtf.lifeUpperLimit", [](RunStateCommon& s) { return one(s.vtf.lifeUpperLimit); }),
    reals(38, 1, "PHMAXS", [](RunStateCommon& s) { return one(s.PHMAXS); }),
    reals(39, 1, "PHMFRC", [](RunStateCommon& s) { return one(s.PHMFRC); }),
    reals(40, 1, "StaticLoadFactor", [](RunStateCommon& s) { return one(s.StaticLoadFactor); }),
    reals(41, 1, "ReductionLimitCompression", [](RunStateCommon& s) { return one(s.ReductionLimitCompression); }),
    reals(42, 1, "ReductionLimitTension", [](RunStateCommon& s) { return one(s.ReductionLimitTension); }),
    // Logicals.
    flags(1, 1, "DumpRequested", [](RunStateCommon& s) { return one(s.DumpRequested); }),
    flags(2, 1, "DumpFileNew", [](RunStateCommon& s) { return one(s.DumpFileNew); }),
    flags(9, 1, "ELMSAV", [](RunStateCommon& s) { return one(s.ELMSAV); }),
    flags(10, 1, "SAVRES", [](RunStateCommon& s) { return one(s.SAVRES); }),
    flags(11, 1, "WNLON", [](RunStateCommon& s) { return one(s.WNLON); }),
    flags(12, 1, "PHMAXF", [](RunStateCommon& s) { return one(s.PHMAXF); }),
    logical_words(17, 1, "vtf.vtfOn", [](RunStateCommon& s) { return one(s.vtf.vtfOn); }),
    logical_words(18, 1, "vtf.elementResults", [](RunStateCommon& s) { return one(s.vtf.elementResults); }),
    logical_words(19, 1, "vtf.pointResults", [](RunStateCommon& s) { return one(s.vtf.pointResults); }),
    logical_words(20, 1, "vtf.accumulatedDamage", [](RunStateCommon& s) { return one(s.vtf.accumulatedDamage); }),
    logical_words(21, 1, "vtf.partDamage", [](RunStateCommon& s) { return one(s.vtf.partDamage); }),
    logical_words(22, 1, "vtf.partDamageByDirection", [](RunStateCommon& s) { return one(s.vtf.partDamageByDirection); }),
    logical_words(23, 1, "vtf.partDamageBySeaState", [](RunStateCommon& s) { return one(s.vtf.partDamageBySeaState); }),
    logical_words(24, 1, "vtf.longTermResponse", [](RunStateCommon& s) { return one(s.vtf.longTermResponse); }),
    logical_words(25, 1, "vtf.newFile", [](RunStateCommon& s) { return one(s.vtf.newFile); }),
    logical_words(26, 1, "vtf.longTermByExponent", [](RunStateCommon& s) { return one(s.vtf.longTermByExponent); }),
    logical_words(27, 1, "vtf.definedForRun", [](RunStateCommon& s) { return one(s.vtf.definedForRun); }),
    logical_words(28, 1, "vtf.printInProgress", [](RunStateCommon& s) { return one(s.vtf.printInProgress); }),
    flags(40, 1, "SPEXOK", [](RunStateCommon& s) { return one(s.SPEXOK); }),
    flags(41, 10, "THKCRV", [](RunStateCommon& s) { return all_of(s.THKCRV); }),
    logical_words(64, 1, "dump.WeibullParameters", [](RunStateCommon& s) { return one(s.dump.WeibullParameters); }),
    logical_words(65, 1, "dump.ExceedanceProbabilities", [](RunStateCommon& s) { return one(s.dump.ExceedanceProbabilities); }),
    logical_words(66, 1, "dump.StressTransferFunctions", [](RunStateCommon& s) { return one(s.dump.StressTransferFunctions); }),
    logical_words(67, 1, "dump.SpectrumMoments", [](RunStateCommon& s) { return one(s.dump.SpectrumMoments); }),
    logical_words(68, 1, "dump.DamagePerSeaState", [](RunStateCommon& s) { return one(s.dump.DamagePerSeaState); }),
    logical_words(69, 1, "dump.DamagePerHotspot", [](RunStateCommon& s) { return one(s.dump.DamagePerHotspot); }),
    logical_words(70, 1, "dump.DamagePerDirection", [](RunStateCommon& s) { return one(s.dump.DamagePerDirection); }),
    logical_words(71, 1, "dump.HotspotStressRange", [](RunStateCommon& s) { return one(s.dump.HotspotStressRange); }),
    logical_words(72, 1, "dump.DetDamagePerDirection", [](RunStateCommon& s) { return one(s.dump.DetDamagePerDirection); }),
    logical_words(73, 1, "dump.DetDamagePerHotspot", [](RunStateCommon& s) { return one(s.dump.DetDamagePerHotspot); }),
    logical_words(74, 1, "dump.DetStressRangeDistribution", [](RunStateCommon& s) { return one(s.dump.DetStressRangeDistribution); }),
    logical_words(75, 1, "dump.StressRangeDistribution", [](RunStateCommon& s) { return one(s.dump.StressRangeDistribution); }),
    logical_words(76, 1, "dump.AnyPrint", [](RunStateCommon& s) { return one(s.dump.AnyPrint); }),
    logical_words(77, 1, "dump.TimeDamage", [](RunStateCommon& s) { return one(s.dump.TimeDamage); }),
    logical_words(78, 1, "dump.TimeStressDump", [](RunStateCommon& s) { return one(s.dump.TimeStressDump); }),
    logical_words(79, 1, "dump.TimeStressRanges", [](RunStateCommon& s) { return one(s.dump.TimeStressRanges); }),
    logical_words(82, 1, "long_term.StaticCaseOn", [](RunStateCommon& s) { return one(s.long_term.StaticCaseOn); }),
    logical_words(83, 1, "long_term.GlobalSystem", [](RunStateCommon& s) { return one(s.long_term.GlobalSystem); }),
    logical_words(84, 1, "long_term.LongTermOn", [](RunStateCommon& s) { return one(s.long_term.LongTermOn); }),
    flags(85, 1, "SPEXON", [](RunStateCommon& s) { return one(s.SPEXON); }),
    logical_words(86, 1, "long_term.ProbabilityOn", [](RunStateCommon& s) { return one(s.long_term.ProbabilityOn); }),
    logical_words(87, 1, "long_term.ReturnPeriodOn", [](RunStateCommon& s) { return one(s.long_term.ReturnPeriodOn); }),
    logical_words(88, 1, "long_term.ProbabilityWeibullFit", [](RunStateCommon& s) { return one(s.long_term.ProbabilityWeibullFit); }),
    logical_words(89, 1, "long_term.ReturnPeriodWeibullFit", [](RunStateCommon& s) { return one(s.long_term.ReturnPeriodWeibullFit); }),
    flags(91, 1, "LTSON", [](RunStateCommon& s) { return one(s.LTSON); }),
    logical_words(92, 1, "long_term.IncludeStatic", [](RunStateCommon& s) { return one(s.long_term.IncludeStatic); }),
    logical_words(93, 1, "long_term.ApplyScf", [](RunStateCommon& s) { return one(s.long_term.ApplyScf); }),
    logical_words(94, 1, "long_term.MaxOverDirections", [](RunStateCommon& s) { return one(s.long_term.MaxOverDirections); }),
    flags(95, 1, "LongTermRequested", [](RunStateCommon& s) { return one(s.LongTermRequested); }),
    flags(96, 1, "COSSPR", [](RunStateCommon& s) { return one(s.COSSPR); }),
    flags(97, 1, "OTHSPR", [](RunStateCommon& s) { return one(s.OTHSPR); }),
    flags(98, 1, "EQFREQ", [](RunStateCommon& s) { return one(s.EQFREQ); }),
    flags(99, 1, "EQSPAC", [](RunStateCommon& s) { return one(s.EQSPAC); }),
    flags(100, 1, "FWDSPD", [](RunStateCommon& s) { return one(s.FWDSPD); }),
    flags(101, 1, "SAMEFQ", [](RunStateCommon& s) { return one(s.SAMEFQ); }),
    flags(102, 1, "SAMEWS", [](RunStateCommon& s) { return one(s.SAMEWS); }),
    logical_words(107, 1, "StaticLoadCaseOn", [](RunStateCommon& s) { return one(s.StaticLoadCaseOn); }),
    logical_words(108, 1, "WideBandCorrection", [](RunStateCommon& s) { return one(s.WideBandCorrection); }),
    // Texts.
    texts(1, 1, "program_name", 11, [](RunStateCommon& s) { return s.program_name.all(); }),
    texts(2, 1, "program_version", 11, [](RunStateCommon& s) { return s.program_version.all(); }),
    texts(3, 1, "program_date", 11, [](RunStateCommon& s) { return s.program_date.all(); }),
    texts(4, 1, "program_title", 72, [](RunStateCommon& s) { return s.program_title.all(); }),
    texts(7, 10, "ELTBLK", 20, [](RunStateCommon& s) { return s.ELTBLK.all(); }),
    texts(17, 1, "DumpFileName", 72, [](RunStateCommon& s) { return s.DumpFileName.all(); }),
    texts(18, 1, "ExceedanceFileName", 72, [](RunStateCommon& s) { return s.ExceedanceFileName.all(); }),
    texts(19, 1, "vtf.fileName", 72, [](RunStateCommon& s) { return s.vtf.fileName.all(); }),
    texts(20, 1, "vtf.printRunName", 16, [](RunStateCommon& s) { return s.vtf.printRunName.all(); }),
    texts(21, 1, "vtf.longTermDirectionText", 8, [](RunStateCommon& s) { return s.vtf.longTermDirectionText.all(); }),
    texts(22, 1, "vtf.processKind", 3, [](RunStateCommon& s) { return s.vtf.processKind.all(); }),
    texts(23, 11, "vtf.longTermParameters", 20, [](RunStateCommon& s) { return s.vtf.longTermParameters.all(); }),
    texts(34, 10, "long_term.LongTermComponents", 3, [](RunStateCommon& s) { return s.long_term.LongTermComponents.all(); }),
    texts(44, 1, "RUNNAM", 8, [](RunStateCommon& s) { return s.RUNNAM.all(); }),
    texts(45, 1, "CHKKND", 8, [](RunStateCommon& s) { return s.CHKKND.all(); }),
    texts(46, 1, "CHKSID", 8, [](RunStateCommon& s) { return s.CHKSID.all(); }),
    texts(47, 1, "PRGMOD", 3, [](RunStateCommon& s) { return s.PRGMOD.all(); }),
    texts(48, 1, "LTSCMP", 3, [](RunStateCommon& s) { return s.LTSCMP.all(); }),
    texts(69, 10, "LTCNAM", 3, [](RunStateCommon& s) { return s.LTCNAM.all(); }),
};
// clang-format on

constexpr std::int32_t written(SlotBlock block) {
    // Gives the last slot a field may take in each block. Slot numbers count from 1, so this is
    // also the number of slots written.
    switch (block) {
        case SlotBlock::Integer: return kSavedIntegers;
        case SlotBlock::Real: return kSavedReals;
        case SlotBlock::Logical: return kSavedLogicals;
        case SlotBlock::Text: return kTextCapacity;
    }
    // Reached only for a value outside the enumeration. A limit of 0 makes slots_fit reject such
    // an entry, since its last slot is at least 1.
    return 0;
}

// These slots get their content from pack_run_state after the table has been copied. A field
// placed on one would be overwritten in packing and would take a foreign value in unpacking. The
// Text block has no such slot.
constexpr bool is_fixed_slot(SlotBlock block, std::int32_t slot) {
    if (block == SlotBlock::Integer)
        return slot == kRunCountSlot || slot == kLayoutSlot || slot == kSwitchBlockSlot;
    if (block == SlotBlock::Real) return slot == kFatigueLifeSlot;
    if (block == SlotBlock::Logical) return slot == kFalseLogicalSlot;
    return false;
}

// Every entry lies inside the part of its field that is written, no two entries
// share a slot unless they hold the same field, no entry takes a slot of fixed
// content, and a text fits a text of the field.
constexpr bool slots_fit(std::span<const SaveSlot> slots) {
    // Runs at compile time through the static_assert below, so comparing each pair of entries
    // costs nothing when the program runs. It does not check that a field really has count
    // elements; that remains for whoever adds an entry.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SaveSlot& a = slots[i];
        // The last slot is first + count - 1. For census_data that is 44 + 253 - 1 = 296, which
        // leaves 297 free for ELTCNT.
        if (a.first < 1 || a.count < 1 || a.first + a.count - 1 > written(a.block)) return false;
        // A text longer than its saved slot would run into the next slot when packed.
        if (a.block == SlotBlock::Text && (a.text_length < 1 || a.text_length > kTextLength)) return false;
        for (std::int32_t k = a.first; k < a.first + a.count; ++k)
            if (is_fixed_slot(a.block, k)) return false;
        for (std::size_t j = i + 1; j < slots.size(); ++j) {
            const SaveSlot& b = slots[j];
            // Entries of one field may repeat, because the format keeps copies: WBLOPT stands in
            // slots 1 and 25, NCOMP in 3, 405 and 418. The test goes by the field text, so two
            // different fields must never be given the same one.
            if (a.block != b.block || a.field == b.field) continue;
            // Two ranges overlap when each starts before the other ends. For census_data (44 to
            // 296) and ELTCNT (297 to 306), 44 < 307 holds but 297 < 297 does not, so they are
            // accepted as neighbours.
            if (a.first < b.first + b.count && b.first < a.first + a.count) return false;
        }
    }
    return true;
}

// Unpacking accepts no more than kSavedIntegerWork integers. If more than that were written, the
// tail of a record packed here would be dropped on reading.
static_assert(kSavedIntegers <= kSavedIntegerWork && kSavedIntegerWork < kSavedIntegerRoom);
static_assert(kSavedReals <= kRealCapacity && kSavedLogicals <= kLogicalCapacity);
// Pins the size of the text area and the four size words. Both packing and unpacking rely on
// exactly one size word for each block.
static_assert(kTextCapacity * kTextLength == 100 * 72 && kSizeWords == 4);
// A misplaced entry in kSlots stops the build here. The assertion does not say which entry is at
// fault, so add entries a few at a time.
static_assert(slots_fit(kSlots), "a saved field lies outside RUN.IRS, RUN.RRS, RUN.LRS or RUN.TRS");

// The saved coding is the reverse of the usual one: 1 is false and 0 is true. A logical area
// filled with zeros would read as every switch on, which is why packing fills it with this value
// first.
constexpr std::int32_t kFalseSaved = 1;  // a logical slot holding false (or no switch)
constexpr std::int32_t kTrueSaved = 0;

// Compares the first seven characters only, so the blank that pads the eight-character CHKKND does
// not matter. The comparison is case-sensitive, and a shorter or different kind counts as an
// element run.
bool hotspot_run(const RunStateCommon& s) { return s.CHKKND.view().substr(0, 7) == "HOTSPOT"; }

}  // namespace

// The one state shared by its callers, built on the first call. The language makes that
// construction safe between threads, but later reads and writes through the reference are not
// synchronised here.
RunStateCommon& run_state() {
    static RunStateCommon state;
    return state;
}

// Assigns defaults into the existing object, so references obtained earlier stay valid and see the
// reset values. Spans into its arrays keep pointing at the same storage.
void reset_run_state() { run_state() = RunStateCommon{}; }

// The position in the array is the only label a count has, so the order must stay as it is for
// callers that index it. None of these nine counts has an entry in kSlots, so packing and
// unpacking do not carry them.
std::array<std::int32_t, 9> environment_counts(const RunStateCommon& s) {
    return {s.NWDIR, s.NPDIR, s.NFREQ, s.NWFREQ, s.NCELL, s.NCELLA, s.NPAIR, s.NSPROW, s.MAXCEL};
}

std::span<const SaveSlot> save_slots() { return kSlots; }

// Matches the whole field text, including a prefix as in "vtf.frequency". For a field saved more
// than once the first entry of the table is returned: "WBLOPT" gives slot 1, not 25, and
// "KeptComponents" gives 406, not 419.
const SaveSlot* find_save_slot(std::string_view field) {
    for (const SaveSlot& s : kSlots)
        if (s.field == field) return &s;
    // A field that is not saved gives null, which the caller has to test before using the result.
    return nullptr;
}

// Works in three steps whose order matters: fill the areas with their empty values, copy the
// fields by the table, then set the slots of fixed or derived content. One of those is computed
// from a logical already packed.
void pack_run_state(const RunStateCommon& state, float fatigue_life, SavedRunState& saved) {
    // Clearing first makes the record independent of what saved held before, so slots without a
    // field come out the same each time.
    saved.irs.fill(0);
    saved.rrs.fill(0.0f);
    saved.lrs.fill(kFalseSaved);
    // The blanks also pad the texts, because the copy below writes only text_length characters of
    // a slot. RUNNAM fills 8 characters and the rest of its slot stays blank.
    saved.trs.fill(' ');
    // The accessors hand out writable views; packing only reads through them.
    auto& s = const_cast<RunStateCommon&>(state);
    for (const SaveSlot& slot : kSlots) {
        // Slots count from 1 and the arrays from 0, so CURREC in slot 382 goes to irs[381].
        const auto at = static_cast<std::size_t>(slot.first - 1);
        const auto n = static_cast<std::size_t>(slot.count);
        switch (slot.block) {
            // Exactly count values are copied without a look at the size of the span, so an
            // entry's count must not exceed the number of elements in its field.
            case SlotBlock::Integer: std::copy_n(slot.words(s).begin(), n, saved.irs.begin() + at); break;
            case SlotBlock::Real: std::copy_n(slot.reals(s).begin(), n, saved.rrs.begin() + at); break;
            case SlotBlock::Logical:
                for (std::size_t k = 0; k < n; ++k) {
                    // The null test picks the accessor that was set: flags for bool fields, words
                    // for switches held as integers. Calling the other one would call a null
                    // pointer.
                    const bool value = slot.flags ? slot.flags(s)[k] : is_on(slot.words(s)[k]);
                    saved.lrs[at + k] = value ? kTrueSaved : kFalseSaved;
                }
                break;
            case SlotBlock::Text: {
                const auto chars = slot.texts(s);
                const auto length = static_cast<std::size_t>(slot.text_length);
                // The texts lie close together in the field but kTextLength apart in the record.
                // For the third LTCNAM, k = 2 reads from character 6 and writes from character (68
                // + 2) * kTextLength, which is slot 71.
                for (std::size_t k = 0; k < n; ++k)
                    std::copy_n(chars.begin() + static_cast<std::ptrdiff_t>(k * length), length,
                                saved.trs.begin() + static_cast<std::ptrdiff_t>((at + k) * kTextLength));
                break;
            }
        }
    }
    // A derived count: hot spots for a hot spot run, elements otherwise. NRUNEL and NRUNHS are
    // saved in slots of their own as well, and unpacking restores them from there and ignores this
    // one.
    saved.irs[kRunCountSlot - 1] = hotspot_run(state) ? state.NRUNHS : state.NRUNEL;
    saved.irs[kLayoutSlot - 1] = kLayoutValue;
    // Takes its value from the packed logical, so it has to stay after the loop. It follows the
    // same coding: 0 when that logical is true, 1 when it is false.
    saved.irs[kSwitchBlockSlot - 1] = saved.lrs[kSwitchBlockLogical - 1] == kTrueSaved ? 0 : 1;
    // The life is no field of the state, so the caller passes it in. Unpacking does not hand it
    // back; a reader takes it from this slot.
    saved.rrs[kFatigueLifeSlot - 1] = fatigue_life;
    saved.lrs[kFalseLogicalSlot - 1] = kFalseSaved;
    // The order is integers, reals, logicals, texts. Unpacking picks a size by the numeric value
    // of the slot's block, so this order and that of the SlotBlock enumerators must agree.
    saved.irz = {kSavedIntegers, kSavedReals, kSavedLogicals, kTextCapacity};
}

// Overwrites the fields whose slots the record holds and leaves the rest of the state as it was. A
// caller that wants defaults in the remaining fields has to reset the state beforehand.
void unpack_run_state(const SavedRunState& saved, RunStateCommon& state) {
    // The sizes come from the record and bound the reads below, so they are forced into range: a
    // negative size becomes 0 and restores nothing of that block, and one that is too large is cut
    // to the limit.
    const std::int32_t held[4] = {std::clamp(saved.irz[0], 0, kSavedIntegerWork),
                                  std::clamp(saved.irz[1], 0, kRealCapacity),
                                  std::clamp(saved.irz[2], 0, kLogicalCapacity),
                                  std::clamp(saved.irz[3], 0, kTextCapacity)};
    for (const SaveSlot& slot : kSlots) {
        const std::int32_t limit = held[static_cast<std::size_t>(slot.block)];
        // The limit is tested for each element, so a field may be restored in part. With 320
        // integers held, LongTermComponentIndex (slots 316 to 325) gets its first five elements
        // and keeps the other five.
        for (std::int32_t k = 0; k < slot.count && slot.first + k <= limit; ++k) {
            const auto at = static_cast<std::size_t>(slot.first - 1 + k);
            const auto i = static_cast<std::size_t>(k);
            switch (slot.block) {
                // A field with several slots is assigned once for each slot held, and the last one
                // in table order wins. NCOMP ends with the value of slot 418, or with that of slot
                // 3 if the record holds only 400 integers.
                case SlotBlock::Integer: slot.words(state)[i] = saved.irs[at]; break;
                case SlotBlock::Real: slot.reals(state)[i] = saved.rrs[at]; break;
                case SlotBlock::Logical: {
                    // Anything other than 1 counts as true, so values such as 2 or -1 also switch
                    // a field on.
                    const bool value = saved.lrs[at] != kFalseSaved;
                    if (slot.flags) slot.flags(state)[i] = value;
                    else slot.words(state)[i] = logical_word(value);
                    break;
                }
                case SlotBlock::Text: {
                    const auto length = static_cast<std::size_t>(slot.text_length);
                    // Copies only as many characters as the field has for one text. The source
                    // advances by whole slots and the target by the field's own text length,
                    // mirroring the packing.
                    std::copy_n(saved.trs.begin() + static_cast<std::ptrdiff_t>(at * kTextLength), length,
                                slot.texts(state).begin() + static_cast<std::ptrdiff_t>(i * length));
                    break;
                }
            }
        }
    }
    // Keeps the sizes as they stood in the record, not the limited ones used above, so code that
    // reads saved_sizes must not take them as valid array bounds.
    state.saved_sizes = saved.irz;
}

}  // namespace fatigue
