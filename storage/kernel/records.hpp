// storage/kernel/records.hpp
//
// Records of the tables of the current directory: creating them (fixed and variable
// length), deleting them, counting and walking them in creation order, and checking
// record addresses. A record is a block of the record space (RqRecordBlock): head
// address, predecessor, successor, table, length, field data, tail address.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

// Words of a record block (RqRecordBlock), from 0 at the head.
struct RqRecordBlock {
    static constexpr std::int32_t kHead = 0, kPrevious = 1, kNext = 2, kTable = 3, kLength = 4;
};

// Creates a record of a fixed-length table.
void RQRECN(std::int32_t IDTAB, std::int32_t& IAREC, std::int32_t& IERR);
// Creates a record of a variable-length table with the sizes of its variable fields.
void RQRECV(std::int32_t IDTAB, std::int32_t NVFLD, std::span<const std::int32_t> ASZFLD,
            std::span<const std::int32_t> AIDFLD, std::int32_t& IAREC, std::int32_t& IERR);
// Deletes a record.
void RQRECD(std::int32_t IDTAB, std::int32_t IAREC);
namespace storage {
// Deletes the distinct records of IDTAB as RQRECD deletes them one after the other,
// taking them out of the key indexes in one pass over each tree (so that deleting
// many records of a large table does not take a pass over its trees per record).
void delete_records(std::int32_t IDTAB, std::span<const std::int32_t> records);
// Puts the distinct records of IDTAB in the order of the table's chain (the order of
// their creation), so that deleting records found by key leaves the record space as
// deleting them in chain order does: each run of them that follows one another in the
// chain is followed from its first record, and runs apart from one another are put in
// order by a walk of the chain. The head words are read from the records' pages (the
// work area's frame, or the file's record) without bringing whole records in. Records
// whose heads are not those of live records of the table are left in the order given.
void chain_order(std::int32_t IDTAB, std::vector<std::int32_t>& records);
// Journals ahead (commit_points.hpp) the records of the file that deleting the records
// of IDTAB changes: the pages of their heads and tails, the heads of their neighbours
// in the chain and of the free list's entry, and the blocks of the table's key indexes.
// Without a sync. 0, or the input/output status of the failed step.
std::int32_t journal_deletion(std::int32_t IDTAB, std::span<const std::int32_t> records);
}  // namespace storage
// Number of records of a table.
void RQNREC(std::int32_t IDTAB, std::int32_t& NREC);
// Steps through the records of a table (JALLNX forward, JALLPV backward).
void RQADAD(std::int32_t IDTAB, std::int32_t JDIRCT, std::int32_t& IAREC);
// True when IAREC denotes a live record (of IDTAB when IDTAB is positive).
bool RQVADR(std::int32_t IAREC, std::int32_t IDTAB);
// The fifth value of a six-integer descriptor field.
void RQGW5(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t& IVAL);
// Checks a record address (messages -71, -74, -75).
void RQICAD(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t& IERR);
// Takes the record at word E out of its table's chain.
void RQIRCD(std::int32_t IDTAB, std::int32_t E, std::int32_t IAREC);
// Enters a new block of N words into the table's chain.
void RQILNK(std::int32_t IDTAB, std::int32_t N, std::int32_t E, std::int32_t IAREC);
// Sets the address fields of a new record to JNOADR.
void RQIINA(std::int32_t IDTAB, std::int32_t E);
