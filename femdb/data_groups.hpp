// femdb/data_groups.hpp
//
// Data groups of the result files: the built-in dictionary of card names
// (DataGroupDictionary), the table of pointer-table headers of the current files
// (HeaderTable), the look-ups LDGR73 (reading) and PDGR73 (writing), and the word
// routines the readers and writers share: HDRD73 (a text as a text piece of
// record words and back), SWPC73 and TDGR73 (character words of a byte-swapped
// file put back in order).
//
// A data-group code is 100 x precision + 10 x type digit + number of reference
// values. A header is addressed by IND = 18 x (slot - 1) + 1.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "femdb/record_words.hpp"

// One slot of the dictionary: an 8-character name (blank = free) and its code.
struct DataGroupEntry {
    std::string_view name;
    std::int32_t code = 0;
};
inline constexpr std::int32_t kDataGroupSlots = 200;
// The built-in dictionary (slots 1..200 at indexes 0..199).
extern const std::array<DataGroupEntry, kDataGroupSlots> DataGroupDictionary;

// Words of a pointer-table header (numbered 1..18).
enum PointerTableWord : int {
    kIATAB = 1,   // scratch array (registry slot) of a temporary table; 0 otherwise
    kIPTAB = 2,   // base of the table: entry k at IPTAB + k
    kNWTAB = 3,   // highest first reference value in use
    kNWALL = 4,   // allocated first dimension; -1 while the table is temporary
    kIDSEQ = 5,   // last first reference value read or written sequentially
    kIFTAB = 6,   // MD-file of the table and the records
    kNRTAB = 7,   // data-group code
    kIPSEQ = 8,   // position of the last address stored by the sequential writer
    kHSEQ = 9,    // header sequence number (creation stamp)
    kHREC = 10,   // address of the stored header record (start of its area); 0 none
    kHREF = 11,   // address of a word that refers to this group; <= 0 none
    kHSUP = 12,   // superelement reference of the header
    kNW13 = 13,   // highest second reference value in use
    kNW14 = 14,   // highest third reference value in use
    kDIM2 = 15,   // second dimension of the table
    kDIM3 = 16,   // third dimension of the table
    kSEQ2 = 17,   // last second reference value read
    kSEQ3 = 18,   // last third reference value read
};

inline constexpr std::int64_t kHeaderSlots = 200;
inline constexpr std::int64_t kHeaderWords = 18;

// Headers of the data groups of the current files.
struct HeaderTable {
    std::int64_t NPTH = 0;                                   // slots in use (highest used)
    std::array<std::string, kHeaderSlots> names;              // 8 characters, blank = free
    std::array<std::int64_t, kHeaderSlots * kHeaderWords> words{};  // header words, slot after slot
    std::int64_t ldgr_slot = 0;                              // LDGR73's last slot
    std::int64_t pdgr_slot = 0;                              // PDGR73's last slot
    std::int64_t next_sequence = 1;                          // next header sequence number
    HeaderTable() { names.fill(std::string(8, ' ')); }
};
// The one header table (inline: the readers reach header words several times a record).
inline HeaderTable& header_table() {
    static HeaderTable table;
    return table;
}

// Look-up for reading: the header of the current input file, then of the current
// output file, then the dictionary (7309) or 7331.
void LDGR73(std::string_view IDGR, std::int32_t& IND, std::int32_t& NREF, std::int32_t& IREC,
            std::int32_t& IERR);
// Look-up for writing: the header of the current output file, else the code of a
// header of that name on another file (7309), else the dictionary (7309) or 7331.
void PDGR73(std::string_view IDGR, std::int32_t& IND, std::int32_t& NREF, std::int32_t& IREC,
            std::int32_t& IERR);
// MODE 1: text to a text piece (word 1 = NCHAR x 256 + NW, four characters a word).
// MODE 2: a text piece to text (blank text and NCHAR 0 for a piece that is not valid).
void HDRD73(std::span<char> TEXT, std::int64_t& NCHAR, std::span<Word32> IBUF, std::int64_t& NW,
            std::int64_t MODE);
// Restores the character words of the text piece at IBUF on a byte-swapped file;
// returns the piece's word count, 0 for a native file.
std::int64_t SWPC73(std::int64_t IFILE, std::span<Word32> IBUF);
// Restores the text words of a text-type record read from a byte-swapped file.
void TDGR73(std::string_view IDGR, std::int64_t IFILE, std::span<Word32> IBUF, std::int32_t NW);

namespace femdb {
// Header word j (1..18) of the header at IND; an invalid index reads and writes a
// word of its own, 0 on every call. Inline: the record readers ask for several
// header words per record.
std::int64_t& header_word_outside(std::int64_t ind, int j);
inline std::int64_t& header_word(std::int64_t ind, int j) {
    const std::int64_t i = ind + j - 2;
    if (ind < 1 || j < 1 || j > kHeaderWords || i < 0 || i >= kHeaderSlots * kHeaderWords) return header_word_outside(ind, j);
    return header_table().words[static_cast<std::size_t>(i)];
}
// The slot of IND.
inline std::int64_t header_slot(std::int64_t ind) { return (ind - 1) / kHeaderWords + 1; }
inline std::int64_t header_ind(std::int64_t slot) { return kHeaderWords * (slot - 1) + 1; }
// Name of the header at IND.
std::string& header_name(std::int64_t ind);
// The dictionary code of a name; -1 when the name is not in the dictionary.
std::int32_t dictionary_code(std::string_view name);
// Packs text into a text piece at words; returns the words used.
std::int64_t pack_text(std::string_view text, std::span<Word32> words);
// Unpacks the text piece at words into text (resized to the piece's characters,
// 4 x (NW - 1)); returns the piece's NW, or 0 when the piece is not valid.
std::int64_t unpack_text(std::span<const Word32> words, std::string& text, std::int64_t& nchar);
// Sets the header table afresh.
void reset_header_table();
}  // namespace femdb
