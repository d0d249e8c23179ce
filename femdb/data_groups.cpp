// femdb/data_groups.cpp
//
// The data-group dictionary, the header table and its look-ups, and the text-piece
// and byte-swap routines of record words.
#include "femdb/data_groups.hpp"

#include <algorithm>
#include <vector>

#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/result_files.hpp"

// Resolves a data-group name to its header position, reference count and type digit, and moves
// short texts in and out of record words. LDGR73 and PDGR73 both retry the slot they found last,
// then scan the one shared header table, and fall back on this dictionary when no header supplies
// the code. The text routines all rest on word 1 of a piece, which holds the character count and
// the word count together. pack_text builds that word, unpack_text checks it, SWPC73 takes from it
// how many words to reverse, and TDGR73 steps by it from piece to piece. On a byte-swapped file
// the reversal has to come before the unpacking.
const std::array<DataGroupEntry, kDataGroupSlots> DataGroupDictionary = {{
    {"IDENT   ", 20},  // 1
    {"CPDATA  ", 0},  // 2
    {"DATE    ", 40},  // 3
    {"TEXT    ", 40},  // 4
    {"GNODE   ", 31},  // 5
    {"GCOORD  ", 21},  // 6
    {"GELMNT1 ", 31},  // 7
    {"GELREF1 ", 21},  // 8
    {"GELTH   ", 21},  // 9
    {"GBEAMG  ", 20},  // 10
    {"GIORH   ", 20},  // 11
    {"GUSYI   ", 20},  // 12
    {"GCHAN   ", 20},  // 13
    {"GBOX    ", 20},  // 14
    {"GPIPE   ", 20},  // 15
    {"GBARM   ", 20},  // 16
    {"GTONP   ", 20},  // 17
    {"MISOSEL ", 20},  // 18
    {"MISOPL  ", 20},  // 19
    {"MISOHL  ", 20},  // 20
    {"MISOHNL ", 20},  // 21
    {"MISOEML ", 20},  // 22
    {"MISOAL  ", 20},  // 23
    {"MORSMEL ", 20},  // 24
    {"MORSSEL ", 20},  // 25
    {"MAXSPR  ", 20},  // 26
    {"MAXDMP  ", 20},  // 27
    {"MGSPRNG ", 20},  // 28
    {"MGDAMP  ", 20},  // 29
    {"ADDATA  ", 21},  // 30
    {"AMDSTIFF", 3},  // 31
    {"AMDMASS ", 3},  // 32
    {"AMDDAMP ", 3},  // 33
    {"AMDLOAD ", 3},  // 34
    {"AME     ", 22},  // 35
    {"BNBCD   ", 21},  // 36
    {"BLDEP   ", 51},  // 37
    {"BQDP    ", 21},  // 38
    {"BNDOF   ", 21},  // 39
    {"BNTRCOS ", 21},  // 40
    {"BNDISPL ", 52},  // 41
    {"BNLOAD  ", 52},  // 42
    {"BEUSLO  ", 52},  // 43
    {"        ", 0},  // 44
    {"BEUVLO  ", 52},  // 45
    {"BELLO2  ", 52},  // 46
    {"BELOAD1 ", 52},  // 47
    {"BNMASS  ", 51},  // 48
    {"GELMNT2 ", 21},  // 49
    {"GGELDES ", 0},  // 50
    {"BSELL   ", 22},  // 51
    {"CADATA  ", 0},  // 52
    {"GELINT  ", 21},  // 53
    {"GCROINT ", 21},  // 54
    {"GECCEN  ", 21},  // 55
    {"GUNIVEC ", 21},  // 56
    {"        ", 0},  // 57
    {"GLMASS  ", 20},  // 58
    {"GELSTRP ", 21},  // 59
    {"ASTR    ", 0},  // 60
    {"BGRAV   ", 51},  // 61
    {"BROT    ", 20},  // 62
    {"BEISTE  ", 52},  // 63
    {"BELFIX  ", 21},  // 64
    {"BNTEMP  ", 52},  // 65
    {"BNINCO  ", 52},  // 66
    {"BNACCLO ", 52},  // 67
    {"MORSSOL ", 20},  // 68
    {"MTRSOL  ", 21},  // 69
    {"MTRMEL  ", 21},  // 70
    {"MTRSEL  ", 21},  // 71
    {"BNWALO  ", 22},  // 72
    {"BEWALO1 ", 22},  // 73
    {"BEMASS1 ", 31},  // 74
    {"ACFD    ", 20},  // 75
    {"BELLAX  ", 52},  // 76
    {"BNLOAX  ", 52},  // 77
    {"GDOBO   ", 20},  // 78
    {"GLSEC   ", 20},  // 79
    {"GIORHR  ", 20},  // 80
    {"GCHANR  ", 20},  // 81
    {"GLSECR  ", 20},  // 82
    {"MSHGLSP ", 20},  // 83
    {"MGLMASS ", 20},  // 84
    {"MGLDAMP ", 20},  // 85
    {"MGMASS  ", 20},  // 86
    {"MCNT    ", 20},  // 87
    {"AMATRIX ", 1},  // 88
    {"        ", 0},  // 89
    {"GSETMEMB", 3},  // 90
    {"TDNODE  ", 41},  // 91
    {"TDELEM  ", 41},  // 92
    {"TDRESREF", 41},  // 93
    {"TDSERIES", 41},  // 94
    {"TDSUPNAM", 41},  // 95
    {"TDSETNAM", 41},  // 96
    {"TDLOAD  ", 41},  // 97
    {"TDSECT  ", 41},  // 98
    {"TDMATER ", 41},  // 99
    {"TSLAYER ", 41},  // 100
    {"HIERARCH", 1},  // 101
    {"HSUPTRAN", 1},  // 102
    {"HSUPSTAT", 1},  // 103
    {"GSLAYER ", 21},  // 104
    {"GSLPLATE", 21},  // 105
    {"GSLSTIFF", 21},  // 106
    {"GSEPSPEC", 21},  // 107
    {"GECC    ", 21},  // 108
    {"GSLSOLID", 21},  // 109
    {"        ", 0},  // 110
    {"BRIGDI  ", 21},  // 111
    {"BRIGVE  ", 21},  // 112
    {"BRIGAC  ", 51},  // 113
    {"BEDRAG1 ", 31},  // 114
    {"BNIEQ   ", 51},  // 115
    {"        ", 0},  // 116
    {"        ", 0},  // 117
    {"        ", 0},  // 118
    {"        ", 0},  // 119
    {"        ", 0},  // 120
    {"AMDDISP ", 3},  // 121
    {"AMDACCL ", 3},  // 122
    {"AMDVELO ", 3},  // 123
    {"AMDFREQ ", 1},  // 124
    {"        ", 0},  // 125
    {"        ", 0},  // 126
    {"        ", 0},  // 127
    {"        ", 0},  // 128
    {"        ", 0},  // 129
    {"        ", 0},  // 130
    {"TDSCONC ", 41},  // 131
    {"SCONCEPT", 1},  // 132
    {"SCONMESH", 1},  // 133
    {"SCONPLIS", 1},  // 134
    {"SPROSELE", 1},  // 135
    {"SPROSECT", 1},  // 136
    {"SPROMATR", 1},  // 137
    {"SPROSEGM", 1},  // 138
    {"SPROHYDR", 1},  // 139
    {"SPROCODE", 1},  // 140
    {"SPROORIE", 1},  // 141
    {"SPROECCE", 1},  // 142
    {"SPROPILE", 1},  // 143
    {"SPROSOIL", 1},  // 144
    {"        ", 0},  // 145
    {"        ", 0},  // 146
    {"        ", 0},  // 147
    {"        ", 0},  // 148
    {"        ", 0},  // 149
    {"        ", 0},  // 150
    {"RSUMLOAD", 1},  // 151
    {"RSUMREAC", 1},  // 152
    {"RSUMMASS", 0},  // 153
    {"        ", 0},  // 154
    {"        ", 0},  // 155
    {"        ", 0},  // 156
    {"        ", 0},  // 157
    {"        ", 0},  // 158
    {"        ", 0},  // 159
    {"        ", 0},  // 160
    {"WDRESREF", 1},  // 161
    {"        ", 0},  // 162
    {"        ", 0},  // 163
    {"        ", 0},  // 164
    {"        ", 0},  // 165
    {"        ", 0},  // 166
    {"        ", 0},  // 167
    {"        ", 0},  // 168
    {"        ", 0},  // 169
    {"        ", 0},  // 170
    {"W1PANPRE", 3},  // 171
    {"W1PANEL ", 2},  // 172
    {"W1MOTION", 2},  // 173
    {"W1VELOCI", 2},  // 174
    {"W1ACCELE", 2},  // 175
    {"        ", 0},  // 176
    {"        ", 0},  // 177
    {"        ", 0},  // 178
    {"        ", 0},  // 179
    {"        ", 0},  // 180
    {"RVFATDAM", 2},  // 181
    {"TDFATDAM", 41},  // 182
    {"        ", 0},  // 183
    {"        ", 0},  // 184
    {"        ", 0},  // 185
    {"        ", 0},  // 186
    {"        ", 0},  // 187
    {"        ", 0},  // 188
    {"        ", 0},  // 189
    {"        ", 0},  // 190
    {"        ", 0},  // 191
    {"        ", 0},  // 192
    {"        ", 0},  // 193
    {"        ", 0},  // 194
    {"        ", 0},  // 195
    {"        ", 0},  // 196
    {"        ", 0},  // 197
    {"        ", 0},  // 198
    {"        ", 0},  // 199
    {"        ", 0},  // 200
}};

namespace femdb {


std::int64_t& header_word_outside(std::int64_t, int) {
    static std::int64_t sink = 0;  // an invalid header index reads and writes nothing
    // Cleared on every call, so a value written through an earlier invalid reference is not read
    // back by the next one. All invalid indexes share this one word.
    sink = 0;
    return sink;
}

std::string& header_name(std::int64_t ind) {
    HeaderTable& t = header_table();
    const std::int64_t slot = header_slot(ind);
    if (slot < 1 || slot > kHeaderSlots) {
        static std::string sink;
        // Refilled with eight blanks on each call, so a name assigned through an invalid index
        // does not persist.
        sink = std::string(8, ' ');
        return sink;
    }
    return t.names[static_cast<std::size_t>(slot - 1)];
}

// Linear search in which the first match wins. Absence is -1 and not 0, because named entries such
// as CPDATA carry code 0.
std::int32_t dictionary_code(std::string_view name) {
    for (const DataGroupEntry& e : DataGroupDictionary) {
        if (same_name(name, e.name)) return e.code;
    }
    return -1;
}

// Assigns over the one static table, so references already handed out still refer to its storage
// but now see cleared values. Both remembered slots return to 0 and the sequence numbers restart
// at 1.
void reset_header_table() { header_table() = HeaderTable{}; }

namespace {

// Puts the first character in the lowest byte whatever the byte order of the host: "DATE" becomes
// 0x45544144. The casts through unsigned char keep characters above 127 from sign-extending into
// the other bytes.
Word32 pack4(const char* c) {
    return static_cast<Word32>(static_cast<unsigned char>(c[0])) |
           static_cast<Word32>(static_cast<unsigned char>(c[1])) << 8 |
           static_cast<Word32>(static_cast<unsigned char>(c[2])) << 16 |
           static_cast<Word32>(static_cast<unsigned char>(c[3])) << 24;
}
void unpack4(Word32 w, char* c) {
    for (int i = 0; i < 4; ++i) c[i] = static_cast<char>((w >> (8 * i)) & 0xffu);
}
// Example: 0x11223344 becomes 0x44332211. Applying it twice restores the word.
Word32 reverse_bytes(Word32 w) {
    return (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
}

// The number of the file of the current input (reading) or output slot, when it
// is a direct-access result file; 0 otherwise.
std::int64_t veblan_file(bool input) {
    const ResultFileSlot* slot = input ? current_input_slot() : current_output_slot();
    // An interface file yields 0 as well, and slot_matches rejects file 0, so no header can match
    // through such a slot.
    if (slot == nullptr || !slot->is(kKindVeblan)) return 0;
    return slot->file;
}

// Drops the precision in the hundreds: 2452 and 52 both give NREF 2 and IREC 5.
void set_from_code(std::int64_t code, std::int32_t& NREF, std::int32_t& IREC) {
    NREF = static_cast<std::int32_t>(code % 10);
    IREC = static_cast<std::int32_t>((code % 100) / 10);
}

// Also revalidates a remembered slot, which may be 0 or may since have been given to another name
// or file.
bool slot_matches(std::int64_t slot, std::string_view idgr, std::int64_t file) {
    if (slot < 1 || slot > kHeaderSlots || file <= 0) return false;
    HeaderTable& t = header_table();
    const std::string& nm = t.names[static_cast<std::size_t>(slot - 1)];
    // A free slot has a blank name and must not match, even when IDGR itself is blank.
    if (trimmed(nm).empty()) return false;
    // The same group can have a header on several files, so the name alone does not identify the
    // slot.
    return same_name(idgr, nm) && header_word(header_ind(slot), kIFTAB) == file;
}

// Leaves the caller's IERR alone; both look-ups have already set it to 0, which together with a
// positive IND means a header was found.
void take_slot(std::int64_t slot, std::string_view idgr, std::int32_t& IND, std::int32_t& NREF,
               std::int32_t& IREC) {
    IND = static_cast<std::int32_t>(header_ind(slot));
    set_from_code(header_word(IND, kNRTAB), NREF, IREC);
    if (trace_level() >= 4) {
        print_line("     Pointer table, IDGR: " + std::string(idgr) + "  IND:" + fi(IND, 4) +
                   "  NREF:" + fi(NREF, 2) + "  IREC:" + fi(IREC, 2));
    }
}

void dictionary_lookup(std::string_view idgr, std::int32_t& IND, std::int32_t& NREF,
                       std::int32_t& IREC, std::int32_t& IERR) {
    const std::int32_t code = dictionary_code(idgr);
    // Code 0 counts as found and gives NREF 0 and IREC 0 with status 7309. Only -1 leads to 7331.
    if (code >= 0) {
        IND = 0;
        set_from_code(code, NREF, IREC);
        IERR = 7309;
        if (trace_level() >= 4) {
            print_line("     Predefined data group, IDGR: " + std::string(idgr) + "  NREF:" + fi(NREF, 2) +
                       "  IREC:" + fi(IREC, 2));
        }
        return;
    }
    IND = 0;
    NREF = 0;
    IREC = 0;
    IERR = 7331;
    if (trace_level() >= 4) print_line("     Unknown data group type, IDGR: " + std::string(idgr));
}

}  // namespace

// The result is the word count the piece needs, even when words is shorter and only part of it was
// stored. Text beyond 80 characters is cut, so a piece has at most 21 words.
std::int64_t pack_text(std::string_view text, std::span<Word32> words) {
    std::string work(text.substr(0, std::min<std::size_t>(text.size(), 80)));
    const std::int64_t nchar = static_cast<std::int64_t>(work.size());
    // One word for the counts plus the characters rounded up to whole words: 10 characters give 9
    // / 4 + 2 = 4. An empty text still takes 2 words, the second one blank.
    const std::int64_t nw = nchar <= 0 ? 2 : (nchar - 1) / 4 + 2;
    // Pads the last word with blanks, so pack4 can read four characters for every word.
    work.resize(static_cast<std::size_t>(4 * (nw - 1)), ' ');
    // For 10 characters in 4 words this is 10 x 256 + 4 = 2564. The word count stays below 256, so
    // the two numbers separate again by division and remainder.
    if (!words.empty()) words[0] = word_of_bits(static_cast<std::int32_t>(nchar * 256 + nw));
    for (std::int64_t i = 1; i < nw && static_cast<std::size_t>(i) < words.size(); ++i) {
        words[static_cast<std::size_t>(i)] = pack4(work.data() + 4 * (i - 1));
    }
    return nw;
}

std::int64_t unpack_text(std::span<const Word32> words, std::string& text, std::int64_t& nchar) {
    text.clear();
    nchar = 0;
    if (words.empty()) return 0;
    const std::int32_t h = bits_of(words[0]);
    const std::int64_t nw = h % 256;
    const std::int64_t nc = h / 256;
    // For 2564, nw is 4 and nc is 10, and 3 <= 10 <= 12 holds. A negative word 1 fails because its
    // remainder is not positive. An empty text from pack_text fails on nc > 0 and so reads back as
    // no piece. The size test keeps the loop below inside words.
    const bool valid = nw >= 2 && nc > 0 && nw - 1 <= nc && nc <= 4 * (nw - 1) && nw - 1 <= 20 &&
                       static_cast<std::size_t>(nw) <= words.size();
    if (!valid) return 0;
    // The text keeps its padding: 10 characters come back as a string of 12, and only nchar tells
    // where the real text ends.
    text.resize(static_cast<std::size_t>(4 * (nw - 1)));
    for (std::int64_t i = 1; i < nw; ++i) unpack4(words[static_cast<std::size_t>(i)], text.data() + 4 * (i - 1));
    nchar = nc;
    return nw;
}

}  // namespace femdb

using namespace femdb;


void LDGR73(std::string_view IDGR, std::int32_t& IND, std::int32_t& NREF, std::int32_t& IREC,
            std::int32_t& IERR) {
    IND = 0;
    NREF = 0;
    IREC = 0;
    IERR = 0;
    HeaderTable& t = header_table();
    const std::int64_t in_file = veblan_file(true);
    // Only the input file is tried here. A remembered slot that belongs to a different output file
    // fails the test, so a header on the input file still takes precedence in the scan.
    if (slot_matches(t.ldgr_slot, IDGR, in_file)) {
        take_slot(t.ldgr_slot, IDGR, IND, NREF, IREC);
        return;
    }
    // The order matters: a group present on both files is read through the input file's header.
    for (const std::int64_t file : {in_file, veblan_file(false)}) {
        for (std::int64_t k = 1; k <= t.NPTH; ++k) {
            if (slot_matches(k, IDGR, file)) {
                t.ldgr_slot = k;
                take_slot(k, IDGR, IND, NREF, IREC);
                return;
            }
        }
    }
    dictionary_lookup(IDGR, IND, NREF, IREC, IERR);
}

// IERR 0 means IND addresses a header on the output file. With 7309 only NREF and IREC are usable,
// since IND stays 0 and the output file has no header for the group yet.
void PDGR73(std::string_view IDGR, std::int32_t& IND, std::int32_t& NREF, std::int32_t& IREC,
            std::int32_t& IERR) {
    IND = 0;
    NREF = 0;
    IREC = 0;
    IERR = 0;
    HeaderTable& t = header_table();
    const std::int64_t out_file = veblan_file(false);
    if (slot_matches(t.pdgr_slot, IDGR, out_file)) {
        take_slot(t.pdgr_slot, IDGR, IND, NREF, IREC);
        return;
    }
    std::int64_t other = 0;
    for (std::int64_t k = 1; k <= t.NPTH; ++k) {
        if (slot_matches(k, IDGR, out_file)) {
            t.pdgr_slot = k;
            take_slot(k, IDGR, IND, NREF, IREC);
            return;
        }
        const std::string& nm = t.names[static_cast<std::size_t>(k - 1)];
        // The scan goes on after this, because a later slot may belong to the output file. If none
        // does, the highest slot with the name supplies the code.
        if (!trimmed(nm).empty() && same_name(IDGR, nm)) other = k;
    }
    if (other > 0) {
        // Takes only the layout from the other file's header. Because this comes before the
        // dictionary, a group the dictionary lacks, or lists with a different code, keeps the
        // layout it has on that file. pdgr_slot is not changed.
        set_from_code(header_word(header_ind(other), kNRTAB), NREF, IREC);
        IERR = 7309;
        if (trace_level() >= 4) {
            print_line("     Predefined data group, IDGR: " + std::string(IDGR) + "  NREF:" + fi(NREF, 2) +
                       "  IREC:" + fi(IREC, 2));
        }
        return;
    }
    dictionary_lookup(IDGR, IND, NREF, IREC, IERR);
}

void HDRD73(std::span<char> TEXT, std::int64_t& NCHAR, std::span<Word32> IBUF, std::int64_t& NW,
            std::int64_t MODE) {
    if (MODE == 1) {
        // The whole span counts as text, trailing blanks included; a caller that wants a shorter
        // count passes a shorter span.
        const std::string_view text(TEXT.data(), TEXT.size());
        NW = pack_text(text, IBUF);
        NCHAR = std::min<std::int64_t>(static_cast<std::int64_t>(TEXT.size()), 80);
    } else if (MODE == 2) {
        std::string work;
        std::int64_t nchar = 0;
        if (!IBUF.empty()) {
            const std::int32_t h = bits_of(IBUF[0]);
            // Set before the piece is checked, so a rejected piece still reports the word count it
            // states. With an empty IBUF, NW keeps the caller's value.
            NW = h % 256;
        }
        const std::int64_t nw = unpack_text(IBUF, work, nchar);
        // Blanks the whole field first, so nothing of its old content remains behind a shorter
        // text or after a rejected piece.
        std::fill(TEXT.begin(), TEXT.end(), ' ');
        if (nw == 0) {
            NCHAR = 0;
            return;
        }
        // A TEXT shorter than the piece receives only the leading characters, while NCHAR still
        // gives the full count.
        std::copy_n(work.begin(), std::min(work.size(), TEXT.size()), TEXT.begin());
        NCHAR = nchar;
    }
}

// Not repeatable: a second call on the same piece reverses its characters again.
std::int64_t SWPC73(std::int64_t IFILE, std::span<Word32> IBUF) {
    MdAccess* md = md_access();
    if (md == nullptr || IBUF.empty() || md->swap_state(IFILE) <= 0) return 0;
    // Word 1 is used as a number here, so it must already be in native order; the loop below
    // therefore starts at the second word.
    const std::int64_t n = bits_of(IBUF[0]) % 256;
    if (n < 2) return n;
    // Stops at the end of IBUF if the piece claims more words, but the stated count is still
    // returned.
    for (std::int64_t i = 1; i < n && static_cast<std::size_t>(i) < IBUF.size(); ++i) {
        IBUF[static_cast<std::size_t>(i)] = reverse_bytes(IBUF[static_cast<std::size_t>(i)]);
    }
    return n;
}

void TDGR73(std::string_view IDGR, std::int64_t IFILE, std::span<Word32> IBUF, std::int32_t NW) {
    MdAccess* md = md_access();
    if (md == nullptr || md->swap_state(IFILE) <= 0) return;
    std::int64_t e = 0;
    // These two have type digit 4 but no reference value (code 40), so they are told apart by
    // name, and their first piece starts one word later than in the code 41 groups. The words
    // before e are left as they are.
    if (same_name(IDGR, "DATE") || same_name(IDGR, "TEXT")) {
        e = 6;
    } else if (dictionary_code(IDGR) == 41) {
        e = 5;
    } else {
        return;
    }
    // e counts words from 1, so e <= last keeps the subspan start inside the buffer even if NW is
    // larger than IBUF.
    const std::int64_t last = std::min<std::int64_t>(NW, static_cast<std::int64_t>(IBUF.size()));
    while (e <= last) {
        const std::int64_t n = SWPC73(IFILE, IBUF.subspan(static_cast<std::size_t>(e - 1)));
        // A count of 0 or less would keep e from advancing and the loop would not end. Otherwise a
        // piece of 4 words at word 5 puts the next one at word 9.
        if (n < 1) break;
        e += n;
    }
}
