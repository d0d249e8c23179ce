// storage/kernel/page_frames.hpp
//
// Page frames of the work area and record addresses: translating an address of the
// current directory to a word of the work area (reading its page on a fault),
// choosing frames by least recent use (writing changed blocks back first), fixing,
// marking and touching pages, freeing frames and making a directory slot current.
#pragma once
#include <cstdint>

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
// The word index of a live address of the current directory, or a fatal -72 when
// the address lies outside the directory or its page cannot be read.
std::int32_t word_of(std::int32_t iarec, std::int32_t nwords = 0);
// Marks the page of a resident address changed and touches it.
void mark_changed(std::int32_t iarec);
}  // namespace storage
