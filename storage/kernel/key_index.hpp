// storage/kernel/key_index.hpp
//
// Key indexes: for every key field the addresses of its table's records in key
// order, held in a tree of blocks of LBLCK entries (the blocks are records of the
// field's index table). Locating entry n, entering a new record at the end with a
// placeholder key, searching, moving an entry when a key changes and removing a
// record. Two-way array keys keep a second tree ordered by the last word first.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Locates entry I of the tree of IDFLD (JDIRCT JREVER: the second tree).
void RQIKYL(std::int32_t IDFLD, std::int32_t JDIRCT, std::int32_t I, std::int32_t& NFIRST,
            std::int32_t& NLAST, std::int32_t& IBASE, std::int32_t& IALEAF);
// Enters record IAREC (number NREC of IDTAB, head at E) into the NKEY key indexes.
void RQIKYA(std::int32_t NKEY, std::int32_t IDTAB, std::int32_t NREC, std::int32_t E, std::int32_t IAREC,
            std::int32_t& IERR);
// Searches the first NENT entries for the key words (MODE 1 first, 2 last, 3 the record IAREC).
void RQIFND(std::int32_t MODE, std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKSIGN, std::int32_t NENT,
            std::int32_t NW, std::span<const std::int32_t> KEYW, std::int32_t& IAREC, std::int32_t& POS);
// Finds the first record with a character / integer / integer-array key.
void RQFNDC(std::int32_t IDTAB, std::int32_t IDFLD, std::string_view CKEY, std::int32_t& POS, std::int32_t& IAREC);
void RQFNDI(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t IKEY, std::int32_t& POS, std::int32_t& IAREC);
void RQKIA1(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKSIGN, std::span<const std::int32_t> IKEY,
            std::int32_t NKEY, std::int32_t& POS, std::int32_t& IAREC);
// Finds a record by the name of its key field; the result is its address or -1.
std::int32_t RQSCAN(std::string_view NAME, std::int32_t NKEY, std::span<const std::int32_t> IKEY,
                    std::string_view CKEY, std::int32_t& IERR);
// Entry IXKEY of the tree in key order.
void RQADIX(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKSIGN, std::int32_t IXKEY, std::int32_t& IAREC);
// Moves the record's entries for the new key value (the stored key is at IKLOC).
void RQIKYX(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IKLOC, std::int32_t IDFLD, std::int32_t NW,
            std::span<const std::int32_t> NEWKEY, bool LKEEP, std::int32_t& IERR);
// Moves entry IFROM to ITO, shifting the entries between.
void RQIKYM(std::int32_t IDFLD, std::int32_t JKSIGN, std::int32_t IFROM, std::int32_t ITO);
// Takes record IAREC out of the indexes of the table's NKEY key fields.
void RQIKYD(bool LFIND, std::int32_t NKEY, std::int32_t IDTAB, std::int32_t NREC, std::int32_t IAREC);

namespace storage {
// B^L in 64 bits, saturated.
std::int64_t block_power(std::int64_t b, std::int32_t l);
// The number of records of a table (NOREC); one that the directory's used space cannot
// hold is a damaged file (fatal -77 from the routine).
std::int32_t record_count(std::int32_t idtab, std::string_view routine);
// The index-block length LBLCK of a key field; one below 2 is a damaged descriptor
// (fatal -77 from the routine).
std::int32_t key_block_length(std::int32_t idfld, std::string_view routine);
// The next key field of a table after field f (0: the first), or 0.
std::int32_t next_key_field(std::int32_t idtab, std::int32_t f);
// Entry n of a tree and its store.
std::int32_t index_entry(std::int32_t idfld, std::int32_t jksign, std::int32_t n);
// Every entry of the tree in key order, as RQADIX gives them one by one: the same
// checks and messages, but the stored addresses are checked in the order of their
// pages, so that a walk of a table larger than the work area reads each page once
// instead of once for nearly every record.
std::vector<std::int32_t> key_order_records(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign);
// Takes the distinct records of idtab (nrec records in all) out of the indexes of its
// key fields, as RQIKYD taking them out one after the other leaves the trees: the
// entries of the other records close up in their order and each tree loses as many
// entries from its end. One pass over each tree for them all, where RQIKYD moves the
// entries behind each record's own one by one.
void remove_index_entries(std::int32_t idtab, std::int32_t nrec, std::span<const std::int32_t> records);
// The records of idtab whose key (field idfld, of the current directory) begins with
// the words of prefix, in key order: two searches of the forward tree and the entries
// between, so that finding them costs what they are, not what the table holds. False
// (and nothing found) when the tree is not kept sorted.
bool key_prefix_records(std::int32_t idtab, std::int32_t idfld, std::span<const std::int32_t> prefix,
                        std::vector<std::int32_t>& records);
}  // namespace storage
