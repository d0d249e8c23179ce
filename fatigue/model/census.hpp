// fatigue/model/census.hpp
//
// The element-type census of a run's selection. At the start of a fatigue run the
// run record routine calls TVElementTypeCensus: it finds which of the ten fatigue
// element types occur in the run's member selection, gives each type present its
// block name and node-order table for the result export, and appends the selected
// elements' MEM record addresses to the run's member list, grouped by type in the
// census order (IHEX20, LHEX21, FQUS24, FTRS25, SCTS26, SCQS28, IPRI30, ITET31,
// TPRI32, TETR33), in batches of 5000.
//
// Its results are fields of the run state, so they are saved and restored with the
// run: NELTYP (blocks listed), ELTYPE and ELTBLK (type and 20-character block name
// of each listed block), ELTCNT (elements of each listed block), and in
// census_data the words below (from 0):
//   0 .. 199   the ten node-order tables of the census order, 20 words each
//              (export node k of a block is file node table[k]; unused words 0);
//   200 .. 204 the five family flags (-1 when an element of the family occurs);
//   205        the shell flag (-1 when any of 24, 25, 26, 28 occurs);
//   206 .. 215 the node-order table number (census order, from 1) of each listed block;
//   216        the total of listed elements;
//   217        the value given to the setting "ELEMENTS SO FAR".
//
// The member selection is walked with QVMSBG / QVMSNX / QVMSEN; the member list is
// appended to through a routine bound at start-up (the run's sub-list access TVRUNT
// kind "MEM", which sits above this folder); tests bind a recording stand-in.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// Census of the run's selection (opened with a blank selection name). status 0.
void TVElementTypeCensus(std::int32_t& status);

namespace fatigue {

// Words of census_data.
inline constexpr std::size_t kCensusTables = 0;
inline constexpr std::size_t kCensusTableWords = 20;
inline constexpr std::size_t kCensusFamilyFlags = 200;
inline constexpr std::size_t kCensusShellFlag = 205;
inline constexpr std::size_t kCensusTableNumbers = 206;
inline constexpr std::size_t kCensusTotal = 216;
inline constexpr std::size_t kCensusElementsSoFar = 217;
// Addresses handed to the member-list append at a time.
inline constexpr std::int32_t kCensusBatch = 5000;

// A walk in place of the member walk (callers' tests): begin(selection text,
// first) (first -1 when it names nothing), next(record) (-1 at the end), end().
// Bound with empty functions, the census walks the member selection itself.
struct MemberWalk {
    std::function<void(std::string_view, std::int32_t&)> begin;
    std::function<void(std::int32_t&)> next;
    std::function<void()> end;
};
void bind_census_member_walk(MemberWalk walk);
// Appends MEM record addresses to the current run's member list; its status.
using MemberListAppend = std::function<void(std::span<const std::int32_t> records, std::int32_t& status)>;
void bind_census_member_list(MemberListAppend append);

}  // namespace fatigue
