// fatigue/engine/run_environment_reads.hpp
//
// Reads of the wave data that the pre-run check and the wave environment of a run
// share: the fields of the wave directions (FWD), wave statistics (WST) and
// functions (FUN) resolved once per database and directory, record walks in table
// order, whole-array reads of the fixed and dynamic array fields, and the message
// pieces of the engine's messages. All of them work in the current directory.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "storage/schema/field_handles.hpp"

namespace fatigue::envread {

// Field handles of FWD, WST and FUN (indices below).
enum Fwd : std::size_t { kFwdDir, kFwdAng, kFwdPrb, kFwdSta, kFwdOmg, kFwdRes };
enum Wst : std::size_t { kWstNam, kWstTxt, kWstTyp, kWstPar, kWstHsi, kWstTzi, kWstPrb, kWstSpc, kWstSpr };
enum Fun : std::size_t { kFunNam, kFunTxt, kFunTyp, kFunScl, kFunPar, kFunFrq, kFunAmp };
storage::FieldHandles& fwd();
storage::FieldHandles& wst();
storage::FieldHandles& fun();

// The records of a table in table order.
std::vector<std::int32_t> records_of(std::int32_t table);
// The record whose text key field holds the name (blank-padded to length), or 0.
std::int32_t find_by_name(storage::FieldHandles& h, std::size_t key, std::string_view name, std::size_t length);

// Field values of one record.
float real_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec);
std::int32_t integer_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec);
std::string text_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec, std::size_t length);
// A fixed or variable real / integer array field, at most capacity values.
std::vector<float> reals_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec, std::int32_t capacity);
std::vector<std::int32_t> integers_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec, std::int32_t capacity);
// A dynamic real array field (JRARD), at most capacity values.
std::vector<float> dynamic_reals_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec, std::int32_t capacity);
// A dynamic text array field (JCARD) of entries of length characters, at most capacity.
std::vector<std::string> dynamic_texts_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec,
                                          std::int32_t capacity, std::size_t length);

// The dynamic arrays of the wave-statistics records that one pass over the wave
// directions reads, each read once: the directions of a model mostly share one
// scatter diagram, whose cell arrays are long chains in the store. Holds what the
// reads above return for the same arguments, so it must not outlive a write to WST.
class StatisticsReads {
public:
    const std::vector<float>& reals(std::size_t f, std::int32_t rec, std::int32_t capacity);
    const std::vector<std::string>& texts(std::size_t f, std::int32_t rec, std::int32_t capacity, std::size_t length);

private:
    using Key = std::tuple<std::size_t, std::int32_t, std::int32_t, std::size_t>;
    std::map<Key, std::vector<float>> reals_;
    std::map<Key, std::vector<std::string>> texts_;
};

// The wave frequencies of the FWD record: one per result case of FWD.RES, the first
// values of FWD.OMG (which holds the frequencies and then one further value per
// case); a record without result cases takes FWD.OMG whole.
std::vector<float> direction_frequencies(std::int32_t rec);

// "NONE" or "$NONE" (trailing blanks ignored).
bool is_none(std::string_view name);
// Trailing blanks removed.
std::string trimmed(std::string_view text);
// Angle in degrees as "(F7.2)", left-justified (leading blanks removed).
std::string degrees_f72(float degrees);

// Message pieces: a further piece of the current line goes after one blank, or
// directly when it begins with a point, comma, colon or equals sign.
void piece(std::string_view text);
// A real in the message module's free format with that many digits, as a piece.
void real_piece(float value, std::int32_t digits);

}  // namespace fatigue::envread
