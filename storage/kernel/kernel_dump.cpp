// storage/kernel/kernel_dump.cpp
//
// Sections of the kernel dump, written line by line to a stream.
#include "storage/kernel/kernel_dump.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/recio/record_io.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/rq_common.hpp"

using namespace storage;

namespace {

// Where the lines go: true when the line was written.
using LineSink = std::function<bool(std::string_view)>;

// The stream is held by reference, so it must outlive the sink. A stream that has failed stays
// failed, so later lines give false as well. With a buffered file a full disk may show only some
// lines after the one that did not fit.
LineSink stream_sink(std::ostream& out) {
    return [&out](std::string_view line) {
        out << line << '\n';
        return static_cast<bool>(out);
    };
}

// The unit must stay open for as long as the sink is used. A zero status counts as written, and
// any other status is a failure to the writer.
LineSink unit_sink(std::int32_t unit) {
    return [unit](std::string_view line) { return platform::write_line(unit, line) == 0; };
}

// An integer right-justified in w columns, asterisks when it does not fit.
std::string num(std::int64_t v, std::size_t w) {
    std::string s = std::to_string(v);
    // The sign takes a column too: in four columns 1234 just fits, while -1234 comes out as
    // "****". Digits are not cut off, so a value too wide cannot pass for a smaller one.
    if (s.size() > w) return std::string(w, '*');
    return std::string(w - s.size(), ' ') + s;
}

// w characters of a text, cut or blank-padded.
std::string txt(std::string_view s, std::size_t w) {
    std::string r(s.substr(0, std::min(w, s.size())));
    r.resize(w, ' ');
    return r;
}

// A word of the work area, 0 outside it (the dump must never fail on bad words).
std::int32_t peek(std::int64_t k) {
    auto& st = rq_common();
    // Words are counted from 1 and the vector from 0. The index arrives in 64 bits, so a base
    // taken from a damaged word plus a table offset is tested against the size before it is
    // narrowed.
    if (k < 1 || k > static_cast<std::int64_t>(st.iw.size())) return 0;
    return st.iw[static_cast<std::size_t>(k - 1)];
}

// Reads a packed text through peek, so a bad base gives zero words instead of a read outside the
// work area. A word holds four characters: 4 words make the 16 of a name, 18 the 72 of a
// description, and the 5 of a time stamp are cut to 18 characters.
std::string peek_text(std::int64_t first_word, std::int32_t words, std::size_t length) {
    std::vector<std::int32_t> w(static_cast<std::size_t>(words));
    for (std::int32_t i = 0; i < words; ++i) w[static_cast<std::size_t>(i)] = peek(first_word + i);
    return unpack_text(w, length);
}

// Lays out the lines of a dump and hands them to the sink, remembering the first failure. The
// sections write through one writer, so a failure in one of them stops those that follow on the
// same writer.
class DumpWriter {
public:
    explicit DumpWriter(LineSink sink) : sink_(std::move(sink)) {}

    void line(std::string_view text = {}) {
        if (failed_) return;
        // A line with text starts with a blank, so the whole picture stands one column to the
        // right; an empty line goes out without it.
        bool ok = text.empty() ? sink_("") : sink_(" " + std::string(text));
        if (!ok) {
            // From here on line returns at once, so one writer reports a failure a single time and
            // tries no further line. Nothing clears the flag; a later dump gets a new writer.
            failed_ = true;
            report_failure();
        }
    }
    // Labelled values num12 (or the given width), up to three to a line.
    void values(std::initializer_list<std::pair<const char*, std::int64_t>> items, std::size_t w = 12) {
        // The items of one call share a line however many there are, with five blanks between
        // them; the caller keeps the line short enough.
        std::string s;
        bool first = true;
        for (const auto& [label, v] : items) {
            if (!first) s += "     ";
            s += label;
            s += num(v, w);
            first = false;
        }
        line(s);
    }
    // Starts a block of the dump: blank lines, the title and its underline, one blank
    // line, then the column heads, if any.
    void block_title(int blank_lines, std::string_view title, std::string_view underline,
                     std::initializer_list<std::string_view> column_heads = {}) {
        for (int i = 0; i < blank_lines; ++i) line();
        line(title);
        line(underline);
        line();
        for (std::string_view head : column_heads) line(head);
    }
    bool failed() const { return failed_; }

private:
    void report_failure() {
        auto& hooks = kernel_hooks();
        // The report goes to the message hook at severity 0, not to the sink that has just failed.
        // The error text is cut to 70 characters and indented by 11 blanks to stand under the text
        // of the line before it.
        hooks.message("%RQ--------INFORMATION", 0);
        hooks.message("           Failed to write to RQDUMP file", 0);
        hooks.message(std::string(11, ' ') + txt(io_error_text(5), 70), 0);
    }
    LineSink sink_;
    bool failed_ = false;
};

// A table's entry takes 29 words, counted from the base in the control table, with the name in
// words 7 to 10 of the entry. For table 2 the entry starts 58 words past the base and its name 65
// words past it.
std::string table_name(std::int32_t t) {
    auto& st = rq_common();
    return peek_text(std::int64_t{st.cw(kOFTAB)} + 29LL * t + 7, 4, 16);
}

// Writes the compiled-in constants, the control table, the page frames and the directory slots.
// Unlike the other sections it needs no current directory, so it has something to show as soon as
// the kernel is ready.
void section_kernel(DumpWriter& d) {
    auto& st = rq_common();
    d.line();
    d.line();
    // The two buffers are sized beforehand for the services that fill them: 9 characters, a blank
    // and 8 characters make the 18 printed below. With the 29 columns of the heading this gives
    // the 47 of the underline.
    std::string date(9, ' '), time(8, ' ');
    RQIDAT(date);
    RQITIM(time);
    d.line(txt("RQ", 29) + txt(date + " " + time, 18));
    d.line(std::string(47, '#'));
    d.block_title(2, "FORTRAN PARAMETERS", "******************");
    // Seven characters of label and 34 columns make 41, the right edge of the second value in the
    // lines below: 18 for an item, 5 blanks, 18 for the next.
    d.line("JMXINT=" + num(kJMXINT, 34));
    // Width 11 goes with labels of seven characters and the default 12 with labels of six, so an
    // item takes 18 columns in both and the values line up throughout the section.
    d.values({{"JNBYIN=", kJNBYIN}, {"JNBYRE=", kJNBYRE}, {"JNBYDP=", kJNBYDP}}, 11);
    d.values({{"JNALLO=", kJNALLO}, {"JNGBTS=", kJNGBTS}, {"JMXCKY=", kJMXCKY}}, 11);
    d.values({{"JCODEW=", kJCODEW}, {"JRQVNO=", kJRQVNO}}, 11);
    d.values({{"JMXPAG=", kJMXPAG}, {"JLNPAG=", kJLNPAG}, {"JLNFRC=", kJLNFRC}}, 11);
    d.values({{"JSIZIA=", kJSIZIA}, {"JSIZRA=", kJSIZRA}, {"JSIZDA=", kJSIZDA}}, 11);
    d.values({{"MTDIR =", kMTDIR}, {"WDBCT =", kWDBCT}, {"WDBDR =", kWDBDR}}, 11);
    d.values({{"WCBCT =", kWCBCT}, {"WDDCT =", kWDDCT}}, 11);
    d.values({{"WWTAB =", kWWTAB}, {"WWFLD =", kWWFLD}, {"WWRCA =", kWWRCA}}, 11);
    d.values({{"WWHED =", kWWHED}, {"WWTAL =", kWWTAL}}, 11);
    d.block_title(2, "COMMON BLOCK CONTROL TABLE", "**************************");
    d.line("SIZIA=" + num(peek(kSIZIA), 12));
    d.values({{"MXPAG=", peek(kMXPAG)}, {"NOPAG=", peek(kNOPAG)}, {"RBPAG=", peek(kRBPAG)}});
    d.values({{"ACPAG=", peek(kACPAG)}, {"FLPAG=", peek(kFLPAG)}, {"TIMEC=", peek(kTIMEC)}});
    d.values({{"ICHCK=", peek(kICHCK)}, {"IEUNI=", peek(kIEUNI)}, {"IDUNI=", peek(kIDUNI)}});
    d.values({{"MCDIR=", peek(kMCDIR)}, {"NODIR=", peek(kNODIR)}, {"CCDIR=", peek(kCCDIR)}});
    d.values({{"OFDCT=", peek(kOFDCT)}, {"OFTAB=", peek(kOFTAB)}, {"OFFLD=", peek(kOFFLD)}});
    d.values({{"OFRCA=", peek(kOFRCA)}, {"OFDBA=", peek(kOFDBA)}, {"OFCMA=", peek(kOFCMA)}});

    d.block_title(1, "PAGES IN COMMON BLOCK", "=====================",
                  {"IDPAG  ALPAG                   CDPAG        FXPAG  TMPAG      ",
                   "-----  ----------------------  -----------  -----  ------------"});
    const std::int32_t mx = peek(kMXPAG), mcdir = peek(kMCDIR);
    for (std::int32_t f = 0; f < mx; ++f) {
        // The control table word holds the place where the column of frames begins, so two reads
        // are needed: one for the base, one for the frame's word. Frames are counted from 0.
        std::int32_t al = peek(std::int64_t{peek(kALPAG)} + f);
        std::int32_t cd = peek(std::int64_t{peek(kCDPAG)} + f);
        std::string owner;
        std::int64_t owner_no = 0, shown = al;
        bool listed_always = true;
        // The sign and size of the word tell the owner. With 10 slots, 3 is a data page of slot 3,
        // -3 an administration page of slot 3, -11 the common administration, 0 a free frame, and
        // whatever is left, such as -12, a scratch page.
        if (al > 0) {
            owner = "DATA ICDIR=";
            owner_no = al;
        } else if (al < 0 && al >= -mcdir) {
            owner = "ADM. ICDIR=";
            owner_no = -std::int64_t{al};
        } else if (al == -(mcdir + 1)) {
            owner = "ADM. COMMON";
            owner_no = mcdir + 1;
        } else if (al == 0) {
            owner = "FREE";
            listed_always = false;
        } else {
            owner = "SCRATCH";
            shown = 0;
            listed_always = false;
        }
        // Free and scratch frames are left out to keep the list short, except the last frame,
        // whose line shows how far the frames reach.
        if (!listed_always && f != mx - 1) continue;
        // The sign of the word gives the state of the page: positive is unchanged, negative is
        // changed, and zero means that the frame holds no page.
        std::string change = cd > 0 ? "CLEAN" : cd < 0 ? "DIRTY" : "FREE ";
        d.line(num(f, 5) + num(shown, 7) + " " + txt(owner, 11) + num(owner_no, 5) + num(cd, 7) + " " +
               txt(change, 5) + num(peek(std::int64_t{peek(kFXPAG)} + f), 7) +
               num(peek(std::int64_t{peek(kTMPAG)} + f), 14));
    }

    d.block_title(1, "DIRECTORIES IN COMMON BLOCK", "===========================",
                  {"ICDIR UNDIR IDDIR   CMDIR  DBDIR SZDDT SZPAV   MSDIR  TXDIR",
                   "----- ----- ----- -------- ----- ----- ----- -------- ------------------------"});
    for (std::int32_t s = 1; s <= mcdir; ++s) {
        auto col = [&](std::int32_t c) { return peek(std::int64_t{peek(c)} + s); };
        // A zero directory number marks an empty slot. Slots count from 1, and a slot's word lies
        // that many words past the base of its column.
        if (col(kIDDIR) == 0) continue;
        std::int32_t ms = col(kMSDIR);
        // Titles take 20 words a slot: slot 1 starts one word past the base, slot 2 at 21. All 80
        // characters are unpacked here, though the line below has room for 24.
        std::string title = peek_text(std::int64_t{peek(kTXDIR)} + 20LL * s - 19, 20, 80);
        // The number of pages of 4096 words that hold the words of the directory, rounded up: 4096
        // gives 1 and 4097 gives 2. The subtraction is done in 64 bits so that a damaged word
        // cannot overflow.
        d.line(num(s, 5) + num(col(kUNDIR), 6) + num(col(kIDDIR), 6) + num(col(kCMDIR), 9) +
               num(col(kDBDIR), 6) + num(col(kSZDDT), 6) + num((std::int64_t{ms} - 1) / 4096 + 1, 6) + num(ms, 9) + " " +
               txt(title, 24));
    }
    (void)st;
}

void section_directory(DumpWriter& d) {
    auto& st = rq_common();
    const std::int32_t s = st.cw(kCCDIR);
    // Slot numbers start at 1, so a smaller one means that no directory is current and there is
    // nothing to show. The other directory sections return on the same test.
    if (s < 1) return;
    auto col = [&](std::int32_t c) -> std::int64_t { return peek(std::int64_t{peek(c)} + s); };
    // Words of the directory's control area are numbered from 1, hence the subtraction; stamp
    // below counts in the same way.
    auto area = [&](std::int32_t n) -> std::int64_t { return peek(std::int64_t{st.cw(kOFDCT)} + n - 1); };
    auto stamp = [&](std::int32_t n) { return peek_text(std::int64_t{st.cw(kOFDCT)} + n - 1, 5, 18); };
    d.block_title(2, "DIRECTORY", "*********");
    d.values({{"ICDIR=", s}, {"UNDIR=", col(kUNDIR)}, {"IDDIR=", col(kIDDIR)}});
    d.values({{"DOSTA=", col(kDOSTA)}, {"XXUNI=", col(kXXUNI)}, {"PMDIR=", col(kPMDIR)}});
    d.values({{"NEDIR=", col(kNEDIR)}, {"CMDIR=", col(kCMDIR)}, {"DBDIR=", col(kDBDIR)}});
    d.values({{"SZDDT=", col(kSZDDT)}, {"MSDIR=", col(kMSDIR)}, {"LSTRC=", col(kLSTRC)}});
    d.line("TXDIR= " + peek_text(std::int64_t{peek(kTXDIR)} + 20LL * s - 19, 20, 80));
    d.line("ITIME= " + stamp(kAreaITIME));
    d.line("CTIME= " + stamp(kAreaCTIME));
    d.line("WTIME= " + stamp(kAreaWTIME));
    d.line("RTIME= " + stamp(kAreaRTIME));
    d.values({{"MXTAB=", area(kAreaMXTAB)}, {"MXFLD=", area(kAreaMXFLD)}});
    d.values({{"IDTBC=", area(kAreaIDTBC)}, {"IDFLC=", area(kAreaIDFLC)}});
    d.values({{"SZDIR=", area(kAreaSZDIR)}, {"SDDIR=", area(kAreaSDDIR)}, {"NDDIR=", area(kAreaNDDIR)}});
    d.values({{"SZMIN=", area(kAreaSZMIN)}, {"MXDEL=", area(kAreaMXDEL)}, {"IADEL=", area(kAreaIADEL)}});
}

void section_tables(DumpWriter& d) {
    auto& st = rq_common();
    if (st.cw(kCCDIR) < 1) return;
    d.block_title(2, "TABLES TABLE", "============",
                  {"IDTAB NMTAB        INIST ICODE ILTAB IFFLD IVFLD NOKEY IFKEY",
                   "----- ------------ ----- ----- ----- ----- ----- ----- -----"});
    const std::int32_t mxtab = st.area(kAreaMXTAB);
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        std::int64_t b = std::int64_t{st.cw(kOFTAB)} + 29LL * t;
        // A zero first word marks an entry not in use. Numbers may have gaps, so the loop goes on
        // to the highest number instead of stopping here.
        if (peek(b) == 0) continue;
        std::string row = num(t, 5) + " " + txt(table_name(t), 12);
        for (std::int32_t j = 0; j < 7; ++j) row += num(peek(b + j), 6);
        d.line(row);
    }
}

void section_fields(DumpWriter& d) {
    auto& st = rq_common();
    if (st.cw(kCCDIR) < 1) return;
    d.block_title(2, "FIELDS TABLE", "============",
                  {"IDFLD NMFLD        KDFLD IOFLD IPFLD INFLD IDTBF LAFLD LSFLD IKTAB LBLCK",
                   "----- ------------ ----- ----- ----- ----- ----- ----- ----- ----- -----"});
    const std::int32_t mxfld = st.area(kAreaMXFLD);
    for (std::int32_t f = 1; f <= mxfld; ++f) {
        // A field's entry takes 31 words: nine numbers, a name of four words and a description of
        // 18. The numbers are printed in stored order under the heads above, so the two must
        // change together.
        std::int64_t b = std::int64_t{st.cw(kOFFLD)} + 31LL * f;
        if (peek(b) == 0) continue;
        std::string row = num(f, 5) + " " + txt(peek_text(b + 9, 4, 16), 12);
        for (std::int32_t j = 0; j < 9; ++j) row += num(peek(b + j), 6);
        d.line(row);
    }
}

void section_record_access(DumpWriter& d) {
    auto& st = rq_common();
    if (st.cw(kCCDIR) < 1) return;
    d.block_title(2, "RECORD ACCESS TABLE", "===================",
                  {"IDTAB   NMTAB         NOREC    IAFST     IALST     SZREC     NDREC     NAREC",
                   "-----  ------------  ------  --------  --------  --------  --------  --------"});
    const std::int32_t mxtab = st.area(kAreaMXTAB);
    // Ten words a table: the record count, five words for the first list, and four about its keys
    // for the second. The lists are written in two passes because their heads differ.
    auto rca = [&](std::int32_t t, std::int32_t j) { return peek(std::int64_t{st.cw(kOFRCA)} + 10LL * t + j); };
    auto defined = [&](std::int32_t t) { return peek(std::int64_t{st.cw(kOFTAB)} + 29LL * t) != 0; };
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        if (!defined(t)) continue;
        std::string row = num(t, 5) + "  " + txt(table_name(t), 12) + num(rca(t, 0), 8);
        for (std::int32_t j = 1; j < 6; ++j) row += num(rca(t, j), 10);
        d.line(row);
    }
    d.block_title(2, "RECORD ACCESS TABLE  -  KEY INFORMATION", "=======================================",
                  {"IDTAB   NMTAB         ISKEY   NLEVL    IATBL     IATB2 ",
                   "-----  ------------  ------  ------  --------  --------"});
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        // A -1 in the first key word leaves the table out of this second list, though it does
        // appear in the first.
        if (!defined(t) || rca(t, 6) == -1) continue;
        d.line(num(t, 5) + "  " + txt(table_name(t), 12) + num(rca(t, 6), 8) + num(rca(t, 7), 8) +
               num(rca(t, 8), 10) + num(rca(t, 9), 10));
    }
}

// The words checked are the file's: any of them may be damaged, so they are taken in
// 64 bits (the most negative word has no 32-bit magnitude).
std::string check_text(std::int64_t e, std::int64_t v, std::int32_t head, std::int32_t len) {
    // An address is eight times the block's offset plus a number from 0 to 7, shown in column G: a
    // head of 803 belongs at offset 100 with 3 in G. The sign is dropped for this test.
    const std::int64_t a = std::abs(std::int64_t{head});
    if (a / 8 != v) return "HEAD-ADR";
    // The shortest block has five head words and a tail. The length must be tested before the tail
    // is read, as it tells where the tail lies.
    if (len < 6) return "ALLO-LEN";
    // The last word of a block repeats its head, sign included. A difference means that the block
    // was overrun or that its length is wrong.
    if (peek(e + len - 1) != head) return "TAIL-ADR";
    return "";
}

void section_record_space(DumpWriter& d) {
    auto& st = rq_common();
    if (st.cw(kCCDIR) < 1) return;
    d.block_title(2, "VIRTUAL DATA ARRAY", "==================",
                  {"VIRTUAL   IARR                  ALLOC.            PREV.     NEXT      ERROR",
                   "INDEX     INDEX     ADDRESS  G  LENGTH    TABLE   ADDRESS   ADDRESS   TEXT",
                   "--------  --------  -------- -  --------  ------  --------  --------  --------"});
    const std::int64_t szdir = st.area(kAreaSZDIR);
    const std::int32_t pages = current_page_count();
    const std::int32_t mxtab = st.area(kAreaMXTAB);
    std::int64_t v = 0;
    // Walks the space block by block: the length of one block gives the offset of the next, so the
    // listing is in storage order and not in the order of the links.
    while (v < szdir - 1) {
        std::int32_t p = static_cast<std::int32_t>(v / 4096);
        // A page with a negative base is not in the work area. It is passed over, not read in, and
        // the walk goes on at the start of the next page: from offset 5000, in page 1, to 8192.
        std::int32_t base = p < pages ? st.cma(p) : kUndefined;
        if (base < 0) {
            v = (v / 4096 + 1) * 4096;
            continue;
        }
        std::int64_t e = base + v % 4096;
        std::int32_t head = peek(e);
        std::int32_t len = peek(e + 4);
        std::int32_t table = peek(e + 3);
        // The table number comes from the block and may be damaged, so it is held against the
        // highest number before it is used for a name. A negative head also shows as "######".
        std::string name = head < 0 || table < 1 || table > mxtab ? "######" : table_name(table);
        d.line(num(v, 8) + num(e, 10) + num(std::abs(std::int64_t{head}), 10) + num(std::abs(std::int64_t{head}) % 8, 2) +
               num(len, 10) + "  " + txt(name, 6) + num(peek(e + 1), 10) + num(peek(e + 2), 10) + "  " +
               txt(check_text(e, v, head, len), 8));
        // Without a usable length the next block cannot be found, and a zero length would keep the
        // walk on this block for ever. The line with the error has been written by now.
        if (len < 6) break;
        v += len;
    }
}

void section_deleted(DumpWriter& d) {
    auto& st = rq_common();
    if (st.cw(kCCDIR) < 1) return;
    d.block_title(2, "DELETED AREA LIST", "=================");
    std::int32_t iadel = st.area(kAreaIADEL), nddir = st.area(kAreaNDDIR);
    d.line("IADEL=" + num(iadel, 12) + "     SDDIR=" + num(st.area(kAreaSDDIR), 12) + "     NDDIR=" + num(nddir, 12));
    d.line("MXDEL=" + num(st.area(kAreaMXDEL), 12));
    d.line();
    d.line("HEAD      PREC.     SUCC.     TABLE         ALLOC.    TAIL      ERROR");
    d.line("ADDRESS   ADDRESS   ADDRESS   IDENT.        LENGTH    ADDRESS   TEXT ");
    d.line("--------  --------  --------  ------------  --------  --------  --------");
    // -1 stands for an empty list, which leaves the heads with no lines under them.
    if (iadel == -1) return;
    const std::int32_t mxtab = st.area(kAreaMXTAB);
    std::int64_t a = iadel;
    const std::int64_t first = std::abs(std::int64_t{iadel});
    // The count of deleted areas bounds the walk, so a damaged chain that circles without coming
    // back to its first area still ends.
    for (std::int32_t rows = 0; rows < nddir; ++rows) {
        if (std::abs(a) > kJMXINT) break;  // no address: the chain is damaged
        std::int32_t addr = static_cast<std::int32_t>(std::abs(a));
        std::int32_t e = RQIADR(addr, 0, 0);
        if (e == kUndefined) break;
        std::int32_t head = peek(e), len = peek(e + 4), table = peek(e + 3);
        std::string name = table < 1 || table > mxtab ? "######" : table_name(table);
        // The tail is read only when the length is at least 1; otherwise the place worked out for
        // it would lie before the block, and 0 is shown.
        d.line(num(head, 8) + num(peek(e + 1), 10) + num(peek(e + 2), 10) + "  " + txt(name, 12) +
               num(len, 10) + num(len >= 1 ? peek(std::int64_t{e} + len - 1) : 0, 10) + "  " +
               txt(check_text(e, address_offset(addr), head, len), 8));
        a = std::abs(std::int64_t{peek(e + 2)});
        // The list is a ring, so coming back to the first address ends it. Both sides are compared
        // without their signs.
        if (a == first) break;
    }
}

void section_names(DumpWriter& d) {
    auto& st = rq_common();
    if (st.cw(kCCDIR) < 1) return;
    d.block_title(2, "NAME and DESCRIPTION ", "============", {"NMTAB            TXTAB ", "    NMFLD        TXFLD "});
    d.line("--- ------------ ------------------------" + std::string("-----------------------------"));
    const std::int32_t mxfld = st.area(kAreaMXFLD);
    std::int32_t previous = -1;
    for (std::int32_t f = 1; f <= mxfld; ++f) {
        std::int64_t b = std::int64_t{st.cw(kOFFLD)} + 31LL * f;
        if (peek(b) == 0) continue;
        std::int32_t t = peek(b + 4);
        // A table's line is written whenever the owner changes from one field to the next, so
        // fields of two tables that alternate by number repeat the table lines. The start value -1
        // gives the first field its table line.
        if (t != previous) {
            std::int64_t tb = std::int64_t{st.cw(kOFTAB)} + 29LL * t;
            d.line();
            d.line(txt(peek_text(tb + 7, 4, 16), 16) + " " + txt(peek_text(tb + 11, 18, 72), 72));
            previous = t;
        }
        d.line(txt(peek_text(b + 9, 4, 16), 16) + " " + txt(peek_text(b + 13, 18, 72), 72));
    }
}

// A dump that could not be written is left at its first failed line (said once): the
// rest would fail alike, on a full disk line by line.
void write_section(DumpWriter& d, std::int32_t section) {
    if (d.failed()) return;
    switch (section) {
        case 1: section_kernel(d); break;
        case 2: section_directory(d); break;
        case 3: section_tables(d); break;
        case 4: section_fields(d); break;
        case 5: section_record_access(d); break;
        case 6: section_record_space(d); break;
        case 7: section_deleted(d); break;
        case 8: section_names(d); break;
        default: break;
    }
}

void write_dump(LineSink sink, std::int32_t section) {
    auto& st = rq_common();
    if (!st.ready) return;
    bool was_dumping = st.dumping;
    // The former value is put back at the end instead of false, so a dump started within another
    // leaves the flag set for the outer one.
    st.dumping = true;
    DumpWriter d(std::move(sink));
    if (section > 0) {
        write_section(d, section);
    } else {
        write_section(d, 1);
        // The sections read the current directory, so the full dump makes the directories current
        // one after another. The slot in use before is kept to be restored, and the count of open
        // directories ends the search once all of them are done.
        const std::int32_t current = st.cw(kCCDIR), nodir = st.cw(kNODIR);
        std::int32_t done = 0;
        for (std::int32_t s = 1; s <= st.cw(kMCDIR) && done < nodir; ++s) {
            if (st.slot(kIDDIR, s) == 0) continue;
            RQISCD(s);
            // Section 7, the list of deleted areas, is not part of the full dump; it is written
            // when asked for by number.
            for (std::int32_t sec : {2, 3, 4, 5, 6, 8}) write_section(d, sec);
            ++done;
        }
        if (current > 0) RQISCD(current);
    }
    st.dumping = was_dumping;
}

}  // namespace

namespace storage {

void set_dump_path(std::string path) { rq_common().dump_path = std::move(path); }

void dump_to(std::ostream& out, std::int32_t section) {
    write_dump(stream_sink(out), section);
    // Pushes out what the stream still buffers, so the dump is complete before the caller goes on.
    out.flush();
}

}  // namespace storage

void RQDUMP(std::int32_t UNIT, std::int32_t SECTION) {
    auto& st = rq_common();
    // Tested before the file is touched, so a call on a kernel that is not ready leaves an earlier
    // dump file in place.
    if (!st.ready) return;
    if (UNIT > 0) {
        const std::string& path = st.dump_path;
        std::error_code ec;
        // Keeps the previous dump under a second name. An error goes into ec and is not acted on:
        // if the renaming fails, opening the file below overwrites the old dump.
        if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".bak", ec);
        std::ofstream file(path);
        if (!file) return;
        write_dump(stream_sink(file), SECTION);
        return;
    }
    // The sign is taken off to get the unit: -7 writes to unit 7. For a positive unit, above, the
    // number does no more than choose the file.
    write_dump(unit_sink(-UNIT), SECTION);
}

void RQIDMP(std::int32_t UNIT, std::int32_t SECTION) {
    auto& st = rq_common();
    if (!st.ready || SECTION < 1 || SECTION > 8) return;
    bool was = st.dumping;
    st.dumping = true;
    // The sign of the unit does not matter here, since this entry opens no file. The one section
    // is written for the directory that is current at the call.
    DumpWriter d(unit_sink(std::abs(UNIT)));
    write_section(d, SECTION);
    st.dumping = was;
}
