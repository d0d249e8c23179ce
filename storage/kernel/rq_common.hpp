// storage/kernel/rq_common.hpp
//
// The model database kernel's work area: one array of 32-bit words holding the
// control table, the frame tables, the directory slot table, the unit table and
// the page frames into which directory pages are read. Every other kernel file
// reaches it through rq_common(); RQINIT sets it afresh. The layout of the control
// words is fixed: other subsystems read OFDCT, OFTAB, OFFLD and OFRCA directly.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The named constants that callers pass to the kernel (global, as the callers use
// them by these names).
inline constexpr std::int32_t JNONE = -2;
inline constexpr std::int32_t JNOADR = -1;
inline constexpr std::int32_t JPUT = 1;
inline constexpr std::int32_t JGET = 2;
inline constexpr std::int32_t JINS = 3;
inline constexpr std::int32_t JREM = 4;
inline constexpr std::int32_t JAPP = 6;
inline constexpr std::int32_t JIARR = 1;
inline constexpr std::int32_t JRARR = 2;
inline constexpr std::int32_t JDARR = 3;
inline constexpr std::int32_t JALLNX = 11;
inline constexpr std::int32_t JALLPV = 12;
inline constexpr std::int32_t JINIT = 21;
inline constexpr std::int32_t JAPPL = 22;
inline constexpr std::int32_t JSTOFF = 31;
inline constexpr std::int32_t JSTON = 32;
inline constexpr std::int32_t JSTONL = 33;
inline constexpr std::int32_t JSTONR = 34;
inline constexpr std::int32_t JFORWD = 35;
inline constexpr std::int32_t JREVER = 36;
inline constexpr std::int32_t JPF = 41;
inline constexpr std::int32_t JPRT = 42;
inline constexpr std::int32_t JPRDT = 43;
inline constexpr std::int32_t JPDT = 44;
inline constexpr std::int32_t JPT = 45;
inline constexpr std::int32_t JCOMON = 51;
inline constexpr std::int32_t JPARAM = 52;
inline constexpr std::int32_t JNEW = 53;
inline constexpr std::int32_t JOLD = 54;
inline constexpr std::int32_t JNEWRW = 55;
inline constexpr std::int32_t JOLDRW = 56;
inline constexpr std::int32_t JOLDR = 57;
inline constexpr std::int32_t JSCR = 58;
inline constexpr std::int32_t JICHCK = 61;
inline constexpr std::int32_t JIEUNI = 62;
inline constexpr std::int32_t JIDUNI = 63;
inline constexpr std::int32_t JFALMD = 64;
inline constexpr std::int32_t JFIOMD = 65;
inline constexpr std::int32_t JFSWMD = 66;
inline constexpr std::int32_t JFIODP = 67;
inline constexpr std::int32_t JFSWDP = 68;
inline constexpr std::int32_t JMXINT = 2147483647;

// Field kinds (RqFieldKind).
enum RqFieldKind : std::int32_t {
    JIVAR = 101, JIARF, JIARV, JIARD, JIKEY, JIAKY, JIAK2,
    JAVAR, JAARF, JAARV, JAARD, JAKEY, JAAKY, JAAK2,
    JRVAR, JRARF, JRARV, JRARD,
    JDVAR, JDARF, JDARV, JDARD,
    JCVAF, JCVAV, JCAFF, JCAVF, JCKEY, JCARD
};

namespace storage {

// The named constants and field kinds are global; they are also reachable here.
using ::JNONE;
using ::JNOADR;
using ::JPUT;
using ::JGET;
using ::JINS;
using ::JREM;
using ::JAPP;
using ::JIARR;
using ::JRARR;
using ::JDARR;
using ::JALLNX;
using ::JALLPV;
using ::JINIT;
using ::JAPPL;
using ::JSTOFF;
using ::JSTON;
using ::JSTONL;
using ::JSTONR;
using ::JFORWD;
using ::JREVER;
using ::JPF;
using ::JPRT;
using ::JPRDT;
using ::JPDT;
using ::JPT;
using ::JCOMON;
using ::JPARAM;
using ::JNEW;
using ::JOLD;
using ::JNEWRW;
using ::JOLDRW;
using ::JOLDR;
using ::JSCR;
using ::JICHCK;
using ::JIEUNI;
using ::JIDUNI;
using ::JFALMD;
using ::JFIOMD;
using ::JFSWMD;
using ::JFIODP;
using ::JFSWDP;
using ::JMXINT;
using ::RqFieldKind;
using ::JIVAR;
using ::JIARF;
using ::JIARV;
using ::JIARD;
using ::JIKEY;
using ::JIAKY;
using ::JIAK2;
using ::JAVAR;
using ::JAARF;
using ::JAARV;
using ::JAARD;
using ::JAKEY;
using ::JAAKY;
using ::JAAK2;
using ::JRVAR;
using ::JRARF;
using ::JRARV;
using ::JRARD;
using ::JDVAR;
using ::JDARF;
using ::JDARV;
using ::JDARD;
using ::JCVAF;
using ::JCVAV;
using ::JCAFF;
using ::JCAVF;
using ::JCKEY;
using ::JCARD;

// Kernel parameters (fixed; the dump prints them).
inline constexpr std::int32_t kJMXINT = 2147483647;
inline constexpr std::int32_t kJNBYIN = 4;
inline constexpr std::int32_t kJNBYRE = 4;
inline constexpr std::int32_t kJNBYDP = 8;
inline constexpr std::int32_t kJNALLO = 2;
inline constexpr std::int32_t kJNGBTS = 3;
inline constexpr std::int32_t kJMXCKY = 80;
inline constexpr std::int32_t kJCODEW = -13579;
inline constexpr std::int32_t kJRQVNO = 941101;
inline constexpr std::int32_t kJMXPAG = 512;
inline constexpr std::int32_t kJLNPAG = 4096;
inline constexpr std::int32_t kJLNFRC = 4096;
inline constexpr std::int32_t kJSIZIA = 2097152;
inline constexpr std::int32_t kJSIZRA = 2097152;
inline constexpr std::int32_t kJSIZDA = 1048576;
inline constexpr std::int32_t kMTDIR = 80;
inline constexpr std::int32_t kWDBCT = 28;
inline constexpr std::int32_t kWDBDR = 23;
inline constexpr std::int32_t kWCBCT = 48;
inline constexpr std::int32_t kWDDCT = 30;
inline constexpr std::int32_t kWWTAB = 29;
inline constexpr std::int32_t kWWFLD = 31;
inline constexpr std::int32_t kWWRCA = 10;
inline constexpr std::int32_t kWWHED = 5;
inline constexpr std::int32_t kWWTAL = 1;
// The undefined marker: no current directory, page not resident, base not set.
inline constexpr std::int32_t kUndefined = -2147483647;
// Largest directory in words, so that 8 x word offset stays within 31 bits.
inline constexpr std::int32_t kMaxDirectoryWords = 268435456;

// Control words of the work area (1-based word indices).
inline constexpr std::int32_t kSIZIA = 1;
inline constexpr std::int32_t kMXPAG = 2;
inline constexpr std::int32_t kNOPAG = 3;
inline constexpr std::int32_t kRBPAG = 4;
inline constexpr std::int32_t kACPAG = 5;
inline constexpr std::int32_t kFLPAG = 6;
inline constexpr std::int32_t kALPAG = 7;   // base of the frame owner table
inline constexpr std::int32_t kFXPAG = 8;   // base of the frame fix counts
inline constexpr std::int32_t kCDPAG = 9;   // base of the frame change marks
inline constexpr std::int32_t kTMPAG = 10;  // base of the frame LRU stamps
inline constexpr std::int32_t kTIMEC = 11;
inline constexpr std::int32_t kICHCK = 12;
inline constexpr std::int32_t kIEUNI = 13;
inline constexpr std::int32_t kIDUNI = 14;
inline constexpr std::int32_t kMCDIR = 27;
inline constexpr std::int32_t kNODIR = 28;
inline constexpr std::int32_t kCCDIR = 29;
inline constexpr std::int32_t kOFDCT = 30;
inline constexpr std::int32_t kOFTAB = 31;
inline constexpr std::int32_t kOFFLD = 32;
inline constexpr std::int32_t kOFRCA = 33;
inline constexpr std::int32_t kOFDBA = 34;
inline constexpr std::int32_t kOFCMA = 35;
inline constexpr std::int32_t kUNDIR = 36;  // bases of the directory slot columns
inline constexpr std::int32_t kIDDIR = 37;
inline constexpr std::int32_t kDOSTA = 38;
inline constexpr std::int32_t kXXUNI = 39;
inline constexpr std::int32_t kPMDIR = 40;
inline constexpr std::int32_t kNEDIR = 41;
inline constexpr std::int32_t kTXDIR = 42;
inline constexpr std::int32_t kCMDIR = 43;
inline constexpr std::int32_t kDBDIR = 44;
inline constexpr std::int32_t kSZDDT = 45;
inline constexpr std::int32_t kMSDIR = 46;
inline constexpr std::int32_t kLSTRC = 47;
inline constexpr std::int32_t kUNITB = 48;  // base of the unit table

// Words of a directory area (counted from 1 at OFDCT).
inline constexpr std::int32_t kAreaMXTAB = 1;
inline constexpr std::int32_t kAreaMXFLD = 2;
inline constexpr std::int32_t kAreaIDTBC = 3;
inline constexpr std::int32_t kAreaIDFLC = 4;
inline constexpr std::int32_t kAreaSZDIR = 5;
inline constexpr std::int32_t kAreaIADEL = 6;
inline constexpr std::int32_t kAreaSDDIR = 7;
inline constexpr std::int32_t kAreaNDDIR = 8;
inline constexpr std::int32_t kAreaMXDEL = 9;
inline constexpr std::int32_t kAreaSZMIN = 10;
inline constexpr std::int32_t kAreaITIME = 11;
inline constexpr std::int32_t kAreaCTIME = 16;
inline constexpr std::int32_t kAreaWTIME = 21;
inline constexpr std::int32_t kAreaRTIME = 26;

// One row of the named-constant table looked up by RQCNST.
struct RqNamedConstant {
    std::string_view name;
    std::int32_t value;
};
std::span<const RqNamedConstant> named_constants();

// The kernel's error handler buffer (kept between calls for the recursion flag).
struct RqMessageBuffer {
    std::array<std::string, 7> lines;  // 79 characters each
    std::int32_t message_class = 0;    // 1..5
    std::int32_t line_count = 0;       // lines to issue, 1..7
    std::int32_t value_count = 0;
    bool fatal = false;
    bool recursion = false;            // set by the first fatal message
};

// Why the last address translation gave no word (RQIADR answers only the undefined
// marker; the callers that must stop say why).
enum class PageFault : std::uint8_t {
    kNone,
    kOutside,     // not an address of the current directory
    kNoRecord,    // the page has never been given a record of the file
    kNoFrames,    // no free frames (message -10 has been issued)
    kReadFailed,  // the page's record could not be read (status in fault_status)
    kWriteFailed, // a changed page could not be written to make room (status in fault_status)
};

// The allocator of the work area: words it adds to the area are not written until
// their frames are used (RQINIT writes its own; a frame is read or filled before it is
// used), so that a pool that grows takes memory only as its frames are used.
template <class T>
struct UnwrittenWords : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnwrittenWords<U>;
    };
    UnwrittenWords() = default;
    template <class U>
    UnwrittenWords(const UnwrittenWords<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// State of the kernel: the work area and what the kernel keeps beside it.
struct RqCommon {
    std::vector<std::int32_t, UnwrittenWords<std::int32_t>> iw;  // the work area, word k at iw[k-1]
    RqMessageBuffer message;
    bool ready = false;                // RQINIT has completed
    bool dumping = false;              // a dump is being written
    std::string dump_path = "rqdump.dmp";  // file of a dump to a positive unit
    std::int64_t space_needed = 0;     // bytes the work in progress was estimated to need (0: none)
    std::vector<std::uint64_t> slot_serial;   // per slot: which opening of a directory it holds
    std::uint64_t next_serial = 1;
    PageFault fault = PageFault::kNone;  // cause of the last failed translation
    std::int32_t fault_status = 0;       // its input/output status, for kReadFailed and kWriteFailed
    std::int32_t frame_limit = 0;        // frames the pool may grow to (0: it keeps the size RQINIT gave)
    // Per slot: the logical pages of its directory whose frames were given up for
    // others since it was opened (by the opening's serial); a fault on one of them is
    // a read again, which alone lets the pool grow.
    struct GivenUp {
        std::uint64_t serial = 0;
        std::vector<bool> pages;
    };
    std::vector<GivenUp> given_up;
    bool read_again = false;             // the page fault in progress reads a page given up before
    // The frame search's candidates for eviction in a large pool (page_frames.cpp): the
    // block heads that could be given up when the pool was last swept, oldest first, with
    // their stamps then, the clock and the pool size of that sweep, and the first entry
    // not yet known to be spent.
    struct EvictionCandidates {
        std::vector<std::pair<std::int32_t, std::int32_t>> heads;  // frame, stamp
        std::size_t next = 0;
        std::int32_t clock = 0;
        std::int32_t pool = 0;
        bool complete = false;           // every head stamped before the clock then is one
        std::uint64_t frees = 0;         // frames made free so far (a count that only grows)
        std::int32_t no_free_window = 0; // no window of this many free frames (0: not known)
        std::uint64_t no_free_since = 0; // ... as long as frees stays at this count
    };
    EvictionCandidates eviction;

    // Word k of the work area (1-based, bounds-checked).
    std::int32_t& w(std::int64_t k) {
        if (k < 1 || k > static_cast<std::int64_t>(iw.size())) [[unlikely]] bad_index(k);
        return iw[static_cast<std::size_t>(k - 1)];
    }
    [[noreturn]] void bad_index(std::int64_t k) const;

    // Control words and tables.
    std::int32_t& cw(std::int32_t k) { return w(k); }
    std::int32_t& frame(std::int32_t table, std::int32_t f) { return w(std::int64_t{iw[table - 1]} + f); }
    std::int32_t& slot(std::int32_t column, std::int32_t s) { return w(std::int64_t{iw[column - 1]} + s); }
    // Word n (from 1) of the current directory area.
    std::int32_t& area(std::int32_t n) { return w(std::int64_t{iw[kOFDCT - 1]} + n - 1); }
    // Word j (from 0) of the descriptor of table t / field f, record-control word j of t.
    std::int32_t& tab(std::int32_t t, std::int32_t j) { return w(std::int64_t{iw[kOFTAB - 1]} + 29LL * t + j); }
    std::int32_t& fld(std::int32_t f, std::int32_t j) { return w(std::int64_t{iw[kOFFLD - 1]} + 31LL * f + j); }
    std::int32_t& rca(std::int32_t t, std::int32_t j) { return w(std::int64_t{iw[kOFRCA - 1]} + 10LL * t + j); }
    // Entry of logical page p in the current directory's file-page map and frame map.
    std::int32_t& dba(std::int32_t p) { return w(std::int64_t{iw[kOFDBA - 1]} + p); }
    std::int32_t& cma(std::int32_t p) { return w(std::int64_t{iw[kOFCMA - 1]} + p); }

    float real(std::int64_t k);
    void set_real(std::int64_t k, float v);
    // Double number u of the work area (words 2u-1 and 2u).
    double dbl(std::int64_t u);
    void set_dbl(std::int64_t u, double v);
};

// The kernel state; RQINIT sets it afresh.
RqCommon& rq_common();

// A number that identifies the opening of the current directory (0 when none):
// handles that callers cache are valid while it stays the same.
std::uint64_t current_directory_serial();

// Word offset / logical page of an address, and the address of an offset.
inline std::int32_t address_offset(std::int32_t a) { return a / 8; }
inline std::int32_t address_page(std::int32_t a) { return a / 32768; }
inline std::int32_t make_address(std::int32_t offset, std::int32_t guard) { return 8 * offset + guard; }
// Words for n characters.
inline std::int32_t words_for_chars(std::int32_t n) { return (n - 1) / 4 + 1; }
// A count of events (openings, closings, accesses, deletions) raised by one. Such
// counts only ever matter as equal or not, or as statistics, so they wrap round in 32
// bits instead of overflowing (a file opened and closed 2^31 times stays a properly
// closed file).
inline std::int32_t count_up(std::int32_t count) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}

}  // namespace storage

// Sets up the work area (MCDIR slots, byte sizes, check level, error and dump units,
// size in words; SIZIA < 1 gives the default size).
void RQINIT(std::int32_t MCDIR, std::int32_t NBYIN, std::int32_t NBYRE, std::int32_t NBYDP,
            std::int32_t ICHCK, std::int32_t IEUNI, std::int32_t IDUNI, std::int32_t SIZIA);
// Looks up a named constant; 0 when the name is not in the table.
void RQCNST(std::string_view NAME, std::int32_t& IVAL);
// The kernel's fixed parameters.
void RQPARM(std::int32_t& IVERS, std::int32_t& NBYIN, std::int32_t& NBYRE, std::int32_t& NBYDP,
            std::int32_t& MXCKY, std::int32_t& NPAG, std::int32_t& LNPAG);
// The module's version texts.
void VERSION_17(std::span<char> NAME, std::span<char> SUBTTL, std::span<char> VERS,
                std::span<char> TEXT1, std::span<char> TEXT2, std::span<char> DATE);
