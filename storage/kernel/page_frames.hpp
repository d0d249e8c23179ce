// storage/kernel/page_frames.hpp
//
// Page frames of the work area and record addresses: translating an address of the
// current directory to a word of the work area (reading its page on a fault),
// choosing frames by least recent use (writing changed blocks back first), fixing,
// marking and touching pages, freeing frames and making a directory slot current.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// Word index of the word that IAREC addresses in the current directory, reading the
// page when needed; the undefined marker when it cannot be provided. A negative
// IAREC asks for its page only (it is made positive in place).
std::int32_t RQIADR(std::int32_t& IAREC, std::int32_t NWORDS, std::int32_t MODE);
// Acts on the frame holding the resident page of IAREC (JPF, JPRT, JPRDT, JPDT, JPT).
void RQPAGE(std::int32_t ACTION, std::int32_t IAREC);
// Allocates N consecutive frames (FLAGS bit 0: report a failure).
void RQIPAL(std::int32_t FLAGS, std::int32_t N, std::int32_t OWNER, std::int32_t CDMARK,
            std::int32_t PAGE, std::int32_t& IWORD, std::int32_t& IERR);
// Frees N frames from the frame of word IWORD, or (N = 0) all frames of |OWNER|.
void RQIPFR(std::int32_t N, std::int32_t OWNER, std::int32_t IWORD);
// Makes directory slot ISLOT current (ISLOT < 1: none).
void RQISCD(std::int32_t ISLOT);

namespace storage {
// Number of logical pages of the current directory (0 when none is current).
std::int32_t current_page_count();
// The word index of a live address of the current directory that the caller gave: a
// fatal -72 when the address lies outside the directory, -78 when its page cannot
// be provided (no free frames, a failed read).
std::int32_t word_of(std::int32_t iarec, std::int32_t nwords = 0);
// What a stored address must lead to.
enum class StoredBlock { kRecord, kReleased };
// The word index of a block whose address was read from the file (a key-index entry,
// a chain link, a free-list link): it must lead to a block that starts and ends with
// that address (negated for a released block), of a sound length and, when table is
// given, of that table. Anything else is damage (fatal -77 naming the file); a page
// that cannot be provided is -78.
std::int32_t stored_word_of(std::int32_t iarec, std::string_view routine,
                            StoredBlock kind = StoredBlock::kRecord, std::int32_t table = 0);
// The word index of an address made from stored words whose block has no head yet
// (only its page is wanted): a page outside the directory is damage (-77), one that
// cannot be provided is -78.
std::int32_t stored_page_word_of(std::int32_t iarec, std::string_view routine);
// Lets the pool of page frames grow up to that many frames (16 KiB each) in all: when
// a page whose frame was given up before is read again and every frame is in use, the
// pool grows by a quarter, up to the limit, in place of giving another frame up, so
// that the pages a command walks again and again stay in the work area once the model
// outgrows the pool RQINIT made (a page read for the first time takes a frame as in a
// fixed pool). The room for the limit is reserved now, so no word of the work area
// moves as the pool grows (the area is copied into it now: call it where nothing
// holds a word of the area, after RQINIT); RQINIT ends the growth.
// False when the kernel is not initialised or the room cannot be reserved.
bool allow_frame_growth(std::int32_t frames);
// The head words of blocks of the current directory read from their pages as they
// stand, without bringing the blocks into the work area: a resident page from its
// frame, any other from its record in the file (as pending writes leave it), the last
// page read kept at hand. For walks over many blocks that need their heads alone.
class HeadReader {
public:
    // The five head words of the block at address a (a record or a released block);
    // false when the address is outside the directory, its page has no record or the
    // page cannot be read.
    bool read(std::int32_t a, std::array<std::int32_t, 5>& head);
    // Words from..from+n-1 (from the block's head) of the block at address a, when they
    // lie in the page of its head; false otherwise, or as read.
    bool read_words(std::int32_t a, std::int32_t from, std::span<std::int32_t> words);

private:
    std::vector<std::int32_t> page_;
    std::int32_t unit_ = 0, record_ = 0;
};
// Writes word k (from the head) of the block at address a (a record of the table, or
// a released block, as kind says) straight into the page of its head, read as it
// stands and written through the kernel's page write, when the block is of more than a
// page and out of the work area: so that a link to it does not bring all its pages in.
// False (nothing done) when its page is in the work area, the block is a page or less,
// or its head is not that of such a block. A page that cannot be read or written stops
// the run as a page fault does.
bool write_head_word_in_page(std::int32_t a, std::int32_t k, std::int32_t value, StoredBlock kind,
                             std::int32_t table = 0);
// A page of the file on the unit that cannot be read or written: the stop of a page
// fault (a full disk said as such).
[[noreturn]] void page_access_failed(std::int32_t unit, std::int32_t record, std::int32_t status, bool writing);
// Marks the page of a resident address changed and touches it.
void mark_changed(std::int32_t iarec);
// The changed blocks of directory slot s, the current one: the logical page and the
// first frame of each, in page order.
std::vector<std::pair<std::int32_t, std::int32_t>> changed_blocks(std::int32_t s);
}  // namespace storage

namespace storage::detail {
// The frame search of RQIPAL: the sweep from RBPAG for a window of N frames, and
// its shortcut for one frame, which makes the same choice. -1: no window.
std::int32_t sweep_window(std::int32_t N);
std::int32_t single_frame(std::int32_t mx);
// The frame search of RQIPAL: the sweep's choice, which a large pool makes from a list
// of the oldest block heads of its last sweep, kept in the work area's state (each
// choice then costs O(1) amortized, and a new sweep comes after a quarter of the pool
// has been given up). A free window is looked for first when enough frames are free.
std::int32_t choose_window(std::int32_t N);
}  // namespace storage::detail
