// filestore/dhs_parameters.hpp
//
// The parameter block of the direct-access file store: tuning values, limits,
// trace switches and the store's one error flag. Every layer of the store reads the
// block directly; callers outside the store set and read single values by name with
// IDHS00. The block holds its defaults from program start and keeps every change
// (reset_dhs_parameters() puts the defaults back, for tests).
//
// Also here: the print helpers of the store (every message line goes to the print
// unit IW) and CDSP00, a small helper of the control-data accounts.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Parameter block of the file store. Logical values are -1 (true) and 0 (false).
struct DhsParameters {
    std::int64_t IERR = 0;          // error flag: 0 ok, negative error, positive warning
    std::int64_t IW = 6;            // print unit of all store messages
    std::int64_t MAXSUB = 36;       // submatrix size
    std::int64_t NWORK = 1000000;   // real work area, words
    std::int64_t NIWORK = 1000000;  // integer work area, words
    std::array<std::int64_t, 9> IPSW{};  // print switches IPSW01..IPSW09 (stored only)
    std::int64_t IPSWCD = 0;        // trace switch of the control-data level
    std::int64_t IPSWMD = 0;        // trace switch of the MD-files and the catalogue
    std::int64_t IPSWAL = 0;        // trace level of the allocation accounts and set-up
    std::int64_t IPSWSA = 0;        // trace switch of save files and sequential opens
    std::int64_t LENGT = 1000000;   // buffer (work) area, words
    std::int64_t NWR = 1024;        // page size, words
    std::int64_t NWS = 64;          // words per sector
    std::int64_t NIPRL = 1;         // integers per real value of MD-files
    std::int64_t LENEXT = 0;        // extended buffer area, words
    std::int64_t NBYIN = 8;         // bytes per word
    std::int64_t LMASY = 0;         // logical, read by the word transfers
    std::int64_t LASY = 0;          // logical, read by the page transfers
    std::int64_t LZERO = -1;        // logical: files are cleared when true
    std::int64_t IZERO = 0;         // zeroing value
    std::int64_t DIRTRA = 16000;    // direct-transfer threshold, words
    std::int64_t FSAVE = 0, MEMA = 0, MEMH = 0, MEMR = 0, MEMP = 0, MEMV = 0;  // kept for callers
    std::int64_t NMDF = 0;          // number of MD-files (set by the start-up)
    std::int64_t NSF = 0;           // number of save files (set by the start-up)
    std::int64_t NCDF = 0;          // number of CD-files (set by the start-up)
    std::int64_t NCDA = 0;          // number of CD-arrays (set by the start-up)
};

// The store's parameter block.
DhsParameters& dhs_parameters();
// Puts every parameter back to its default (for tests).
void reset_dhs_parameters();

// Sets (IOP 1) or reads (IOP 2) the parameter named CPAR.
void IDHS00(std::string_view cpar, std::int64_t& ipar, std::int64_t iop);

// Helper of the control-data accounts: data words between two places of the
// control-data level's current unit entry (see control_data.cpp).
std::int64_t CDSP00(std::int64_t k, std::int64_t s);

namespace filestore {

// Writes one line on the store's print unit IW.
void dhs_print(std::string_view line);
// Writes n empty lines on IW.
void dhs_blank(int n = 1);
// Iw edit of an integer (asterisks when it does not fit).
std::string fi(std::int64_t value, int width);
// Fw.d edit of a real.
std::string ff(double value, int width, int decimals);
}  // namespace filestore
