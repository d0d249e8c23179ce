// storage/kernel/rq_common.cpp
//
// The kernel state, its initialisation, the named constants and the fixed
// parameters and version of the kernel.
#include "storage/kernel/rq_common.hpp"

#include <bit>
#include <cstring>
#include <string>

#include "services/versions/version_registry.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/page_frames.hpp"

namespace storage {

namespace {

// Holds the kernel's one state object and the checked ways into its words. RQINIT closes what is
// open, replaces the state, lays out control words, frame tables, slot columns and unit table at
// the low end of the work area, and sets ready last. RQCNST searches the table below, whose values
// repeat the header's constants and must change with them. Values may occur twice (JPUT and JIARR
// are both 1), so only the name identifies an entry.
constexpr RqNamedConstant kNamedConstants[] = {
    {"JNONE", -2},     {"JNOADR", -1},    {"JPUT", 1},       {"JGET", 2},       {"JINS", 3},
    {"JREM", 4},       {"JAPP", 6},       {"JIARR", 1},      {"JRARR", 2},      {"JDARR", 3},
    {"JALLNX", 11},    {"JALLPV", 12},    {"JINIT", 21},     {"JAPPL", 22},     {"JSTOFF", 31},
    {"JSTON", 32},     {"JSTONL", 33},    {"JSTONR", 34},    {"JFORWD", 35},    {"JREVER", 36},
    {"JPF", 41},       {"JPRT", 42},      {"JPRDT", 43},     {"JPDT", 44},      {"JPT", 45},
    {"JCOMON", 51},    {"JPARAM", 52},    {"JNEW", 53},      {"JOLD", 54},      {"JNEWRW", 55},
    {"JOLDRW", 56},    {"JOLDR", 57},     {"JSCR", 58},      {"JICHCK", 61},    {"JIEUNI", 62},
    {"JIDUNI", 63},    {"JFALMD", 64},    {"JFIOMD", 65},    {"JFSWMD", 66},    {"JFIODP", 67},
    {"JFSWDP", 68},    {"JIVAR", 101},    {"JIARF", 102},    {"JIARV", 103},    {"JIARD", 104},
    {"JIKEY", 105},    {"JIAKY", 106},    {"JIAK2", 107},    {"JAVAR", 108},    {"JAARF", 109},
    {"JAARV", 110},    {"JAARD", 111},    {"JAKEY", 112},    {"JAAKY", 113},    {"JAAK2", 114},
    {"JRVAR", 115},    {"JRARF", 116},    {"JRARV", 117},    {"JRARD", 118},    {"JDVAR", 119},
    {"JDARF", 120},    {"JDARV", 121},    {"JDARD", 122},    {"JCVAF", 123},    {"JCVAV", 124},
    {"JCAFF", 125},    {"JCAVF", 126},    {"JCKEY", 127},    {"JCARD", 128},    {"JMXINT", 2147483647},
};
static_assert(std::size(kNamedConstants) == 70);

}  // namespace

std::span<const RqNamedConstant> named_constants() { return kNamedConstants; }

// Built on the first call and never moved: RQINIT assigns over it, so a reference to the state
// outlives RQINIT, while a reference to one of its words does not.
RqCommon& rq_common() {
    static RqCommon state;
    return state;
}

void RqCommon::bad_index(std::int64_t k) const {
    // An index outside the work area is a kernel fault; report it as an addressing error.
    auto n = static_cast<std::int32_t>(iw.size());
    // The index arrives in 64 bits and is clamped to fit a 32-bit message value, so 3000000000 is
    // reported as 2147483647.
    rq_fatal(-3, "RQCOMN", {static_cast<std::int32_t>(std::clamp<std::int64_t>(k, -kJMXINT, kJMXINT)), n});
}

float RqCommon::real(std::int64_t k) { return std::bit_cast<float>(w(k)); }
void RqCommon::set_real(std::int64_t k, float v) { w(k) = std::bit_cast<std::int32_t>(v); }

double RqCommon::dbl(std::int64_t u) {
    // Double 50 is words 99 and 100. Copying two checked words avoids reading an integer array as
    // a double, which the aliasing rules forbid.
    std::int32_t pair[2] = {w(2 * u - 1), w(2 * u)};
    double d;
    std::memcpy(&d, pair, sizeof d);
    return d;
}

void RqCommon::set_dbl(std::int64_t u, double v) {
    std::int32_t pair[2];
    std::memcpy(pair, &v, sizeof v);
    w(2 * u - 1) = pair[0];
    w(2 * u) = pair[1];
}

std::uint64_t current_directory_serial() {
    auto& st = rq_common();
    if (!st.ready) return 0;
    std::int32_t s = st.cw(kCCDIR);
    if (s < 1 || static_cast<std::size_t>(s) >= st.slot_serial.size()) return 0;
    return st.slot_serial[static_cast<std::size_t>(s)];
}

}  // namespace storage

using namespace storage;

void RQINIT(std::int32_t MCDIR, std::int32_t NBYIN, std::int32_t NBYRE, std::int32_t NBYDP,
            std::int32_t ICHCK, std::int32_t IEUNI, std::int32_t IDUNI, std::int32_t SIZIA) {
    auto& st = rq_common();
    // Files left open are ended as at a stop: without a commit point, their journals
    // kept for the next opening.
    abandon_databases_at_reset();
    recfile::close_all();
    note_kernel_reset();
    std::string dump_path = st.dump_path;
    const std::uint64_t serial = st.next_serial;
    // What is not carried over by hand returns to its default, ready included, so a fatal error
    // below leaves the kernel marked as not initialised.
    st = RqCommon{};
    st.dump_path = dump_path;
    st.next_serial = serial;  // serials stay unique across initialisations

    if (NBYIN != kJNBYIN) rq_fatal(-21, "RQINIT", {NBYIN, kJNBYIN});
    if (NBYRE != kJNBYRE) rq_fatal(-22, "RQINIT", {NBYRE, kJNBYRE});
    if (NBYDP != kJNBYDP) rq_fatal(-23, "RQINIT", {NBYDP, kJNBYDP});
    if (MCDIR < 1) rq_fatal(-24, "RQINIT", {MCDIR});

    std::int32_t size = SIZIA < 1 ? kJSIZIA : SIZIA;
    std::int32_t frames = SIZIA < 1 ? kJMXPAG : SIZIA / kJLNPAG;
    // At least 48 words even for a tiny SIZIA, so that the control words can be written before the
    // size test further down.
    st.iw.assign(static_cast<std::size_t>(std::max(size, kWCBCT)), 0);
    const std::int32_t d = MCDIR, p = frames;
    st.cw(kSIZIA) = size;
    st.cw(kMXPAG) = p;
    // The four frame tables follow the control words, p words each: with p = 512 their bases are
    // 49, 561, 1073 and 1585.
    st.cw(kALPAG) = 49;
    st.cw(kFXPAG) = p + 49;
    st.cw(kCDPAG) = 2 * p + 49;
    st.cw(kTMPAG) = 3 * p + 49;
    st.cw(kTIMEC) = 1;
    st.cw(kICHCK) = std::clamp(ICHCK, 1, 5);
    st.cw(kIEUNI) = IEUNI;
    st.cw(kIDUNI) = IDUNI;
    st.cw(20) = 1;
    for (std::int32_t k = 0; k < 5; ++k) st.cw(22 + k) = 4 * p + 48 + k;
    st.cw(kMCDIR) = d;
    st.slot_serial.assign(static_cast<std::size_t>(d) + 1, 0);
    st.cw(kNODIR) = 0;
    st.cw(kCCDIR) = 0;
    // An unset base is so far below zero that adding an ordinary offset gives an index under 1,
    // which w() rejects.
    for (std::int32_t k = kOFDCT; k <= kOFCMA; ++k) st.cw(k) = kUndefined;

    // Formed in 64 bits because a large MCDIR would overflow 32. With MCDIR = 20 and 512 frames it
    // is 620 + 2048 + 153 = 2821. Once the test passes, the bases below fit 32 bits.
    const std::int64_t table_end = 31LL * d + 4LL * p + 153;
    if (table_end + 1 > size) {
        rq_fatal(-25, "RQINIT",
                 {MCDIR, static_cast<std::int32_t>(std::min<std::int64_t>(table_end + 1, kJMXINT)), size});
    }
    const std::int32_t base = 4 * p + 53;
    // The column at offset 6 takes 20 words a slot, the others one. Slots count from 1, so the
    // last slot of the last column ends just before the unit table.
    constexpr std::int32_t kColumnOffsets[12] = {0, 1, 2, 3, 4, 5, 6, 26, 27, 28, 29, 30};
    for (std::int32_t c = 0; c < 12; ++c) st.cw(kUNDIR + c) = base + kColumnOffsets[c] * d;
    st.cw(kUNITB) = 31 * d + 4 * p + 54;
    for (std::int64_t k = 49; k <= table_end; ++k) st.w(k) = 0;

    std::int32_t iword = 0, ierr = 0;
    // Claims the frames the tables already occupy, 2821 words rounding up to one frame of 4096;
    // the answer must therefore be word 1.
    RQIPAL(1, static_cast<std::int32_t>((table_end + 4095) / 4096), -(d + 1), 1, -1, iword, ierr);
    if (ierr != 0 || iword != 1) rq_fatal(-2, "RQINIT");
    st.ready = true;
}

void RQCNST(std::string_view NAME, std::int32_t& IVAL) {
    std::string_view name = trim_trailing_blanks(NAME);
    for (const auto& c : named_constants()) {
        if (c.name == name) {
            IVAL = c.value;
            return;
        }
    }
    // No entry has the value 0, so it cannot be mistaken for a constant.
    IVAL = 0;
}

void RQPARM(std::int32_t& IVERS, std::int32_t& NBYIN, std::int32_t& NBYRE, std::int32_t& NBYDP,
            std::int32_t& MXCKY, std::int32_t& NPAG, std::int32_t& LNPAG) {
    IVERS = kJRQVNO;
    NBYIN = kJNBYIN;
    NBYRE = kJNBYRE;
    NBYDP = kJNBYDP;
    MXCKY = kJMXCKY;
    auto& st = rq_common();
    // Before the first RQINIT the area is empty and has no word 2 to read; NPAG then falls back to
    // 512, its lowest answer.
    std::int32_t mx = st.iw.size() >= 2 ? st.cw(kMXPAG) : 0;
    NPAG = std::max(mx, kJMXPAG);
    LNPAG = kJLNPAG;
}

void VERSION_17(std::span<char> NAME, std::span<char> SUBTTL, std::span<char> VERS,
                std::span<char> TEXT1, std::span<char> TEXT2, std::span<char> DATE) {
    versions::answer_version("RQ", "", "6.5-09", __DATE__, NAME, SUBTTL, VERS, TEXT1, TEXT2, DATE);
}
