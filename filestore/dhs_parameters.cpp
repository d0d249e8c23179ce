// filestore/dhs_parameters.cpp
//
// The parameter block of the file store and its set-and-read routine IDHS00.
#include "filestore/dhs_parameters.hpp"

#include "filestore/buffer_area.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// Keeps the one parameter block of the store and gives access to its values by name. IDHS00 trims
// the name, looks it up in a table of member pointers, falls back to the numbered print switches,
// and then stores or reads through the pointer it found. Other code of the store changes the same
// block directly through dhs_parameters(), so a new value takes effect at the next read. The print
// helpers take their unit from this block too, which means that setting IW also moves the
// confirmation line of that very call.
DhsParameters g_parameters;

// Decides how IDHS00 treats the value: kValue passes it unchanged, kLogical converts between the
// caller's 1/0 and the stored -1/0, and kReadOnly can be read but not set.
enum class Kind { kValue, kLogical, kReadOnly };

// The member pointer ties a name to a field without a branch for each parameter; a new one needs a
// row here, and a line in confirm() if setting it should be reported.
struct Entry {
    const char* name;
    Kind kind;
    std::int64_t DhsParameters::*field;
};

// Settable names in the order they are tried; the read-only counts last.
const Entry kEntries[] = {
    {"IERR", Kind::kValue, &DhsParameters::IERR},
    {"IW", Kind::kValue, &DhsParameters::IW},
    {"MAXSUB", Kind::kValue, &DhsParameters::MAXSUB},
    {"NWORK", Kind::kValue, &DhsParameters::NWORK},
    {"NIWORK", Kind::kValue, &DhsParameters::NIWORK},
    {"IPSWCD", Kind::kValue, &DhsParameters::IPSWCD},
    {"IPSWMD", Kind::kValue, &DhsParameters::IPSWMD},
    {"IPSWAL", Kind::kValue, &DhsParameters::IPSWAL},
    {"IPSWSA", Kind::kValue, &DhsParameters::IPSWSA},
    {"LENGT", Kind::kValue, &DhsParameters::LENGT},
    {"NWR", Kind::kValue, &DhsParameters::NWR},
    {"NWS", Kind::kValue, &DhsParameters::NWS},
    {"NIPRL", Kind::kValue, &DhsParameters::NIPRL},
    {"LENEXT", Kind::kValue, &DhsParameters::LENEXT},
    {"NBYIN", Kind::kValue, &DhsParameters::NBYIN},
    {"LMASY", Kind::kLogical, &DhsParameters::LMASY},
    {"LASY", Kind::kLogical, &DhsParameters::LASY},
    {"LZERO", Kind::kLogical, &DhsParameters::LZERO},
    {"IZERO", Kind::kValue, &DhsParameters::IZERO},
    {"DIRTRA", Kind::kValue, &DhsParameters::DIRTRA},
    {"FSAVE", Kind::kValue, &DhsParameters::FSAVE},
    {"MEMA", Kind::kValue, &DhsParameters::MEMA},
    {"MEMH", Kind::kValue, &DhsParameters::MEMH},
    {"MEMR", Kind::kValue, &DhsParameters::MEMR},
    {"MEMP", Kind::kValue, &DhsParameters::MEMP},
    {"MEMV", Kind::kValue, &DhsParameters::MEMV},
    {"NMDF", Kind::kReadOnly, &DhsParameters::NMDF},
    {"NSF", Kind::kReadOnly, &DhsParameters::NSF},
    {"NCDF", Kind::kReadOnly, &DhsParameters::NCDF},
    {"NCDA", Kind::kReadOnly, &DhsParameters::NCDA},
};

// The print switch IPSWnn (n 01..09), or null.
std::int64_t* print_switch(std::string_view name) {
    // The length test comes first, so that indexing characters 4 and 5 stays inside the name. The
    // last digit less one is the array index: "IPSW03" gives IPSW[2], while "IPSW00" and "IPSW10"
    // give null.
    if (name.size() == 6 && name.substr(0, 4) == "IPSW" && name[4] == '0' && name[5] >= '1' &&
        name[5] <= '9')
        return &g_parameters.IPSW[static_cast<std::size_t>(name[5] - '1')];
    return nullptr;
}

void trace_line(const char* head, std::string_view cpar, std::int64_t ipar, std::int64_t iop) {
    filestore::dhs_blank();
    filestore::dhs_print(std::string("     ") + head + std::string(cpar) + " IPAR=" +
                         filestore::fi(ipar, 10) + " IOP=" + filestore::fi(iop, 4));
}

// The confirmation line written after a successful set.
void confirm(std::string_view name, std::int64_t value) {
    // Names without a branch below are set silently. LZERO needs the block as well as the value,
    // because its line shows IZERO when clearing is on.
    DhsParameters& p = g_parameters;
    using filestore::fi;
    std::string line;
    if (name == "IERR") line = "Error Flag:        IERR =" + fi(value, 3);
    else if (name == "IW") line = "Print unit:        IW     =" + fi(value, 6);
    else if (name == "MAXSUB") line = "Submatrix size:    MAXSUB =" + fi(value, 6);
    else if (name == "NWORK") line = "Real work area:    NWORK  =" + fi(value, 8);
    else if (name == "NIWORK") line = "Integer work area: NIWORK =" + fi(value, 8);
    else if (name == "LENGT") line = "Buffer area:       LENGT  =" + fi(value, 12);
    else if (name == "NWR") line = "Buffer size:       NWR    =" + fi(value, 6);
    else if (name == "DIRTRA") line = "Direct transfer:   IDRTRA =" + fi(value, 6);
    else if (name == "LZERO") {
        line = p.LZERO != 0 ? "Zeroing of files:  IZERO =" + fi(p.IZERO, 6)
                            : "Files Not cleared: LZERO =" + platform::edit_l(false, 8);
    } else if (name == "LENEXT") {
        if (p.IPSWAL < 3) return;
        // With 8-byte words, 134217728 words make 2^30 bytes, so a LENEXT of 268435456 prints as
        // 2.00 GB.
        const float gigabytes = static_cast<float>(value) * (1.0f / 134217728.0f);
        line = "Extended buffer:   LENEXT =" + fi(value, 12) + " Numbers" +
               filestore::ff(gigabytes, 8, 2) + " GB";
    } else {
        return;
    }
    filestore::dhs_print("     " + line);
}

}  // namespace

DhsParameters& dhs_parameters() { return g_parameters; }

void reset_dhs_parameters() { g_parameters = DhsParameters{}; }

void IDHS00(std::string_view cpar, std::int64_t& ipar, std::int64_t iop) {
    DhsParameters& p = g_parameters;
    // Callers may pass blank-padded names. Case is kept, so the name must be in capitals to match
    // the table.
    const std::string_view name = services::trim_trailing(cpar);
    // The trace level is tested again on leaving. A call that raises IPSWAL from 0 to 3 therefore
    // prints the leaving line but no entering line.
    if (p.IPSWAL >= 3) trace_line("Entering IDHS00: CPAR=", cpar, ipar, iop);
    if (iop == 1 || iop == 2) {
        const Entry* found = nullptr;
        for (const Entry& e : kEntries) {
            if (name == e.name) {
                found = &e;
                break;
            }
        }
        std::int64_t* target = found ? &(p.*(found->field)) : nullptr;
        // Reached only when the table has no match, so IPSWCD and the other lettered switches
        // never get here. The length is limited to the name's own size, which keeps substr valid
        // for short names.
        if (!target && name.substr(0, std::min<std::size_t>(4, name.size())) == "IPSW")
            target = print_switch(name);
        const bool logical = found && found->kind == Kind::kLogical;
        if (iop == 1) {
            if (!target || (found && found->kind == Kind::kReadOnly)) {
                filestore::dhs_blank();
                filestore::dhs_print("     Not allowed to change parameter: " + std::string(cpar));
                filestore::dhs_blank(2);
                filestore::dhs_print("      *** ERROR return from IDHS00 ***");
            } else if (logical) {
                // A logical takes 1 or 0 only and is stored as -1 or 0; another value leaves the
                // parameter as it was, with no confirmation.
                if (ipar == 1 || ipar == 0) {
                    *target = ipar == 1 ? -1 : 0;
                    confirm(name, *target);
                }
            } else {
                *target = ipar;
                confirm(name, ipar);
            }
        } else {
            if (!target) {
                filestore::dhs_blank();
                filestore::dhs_print("     Parameter name not recognized :" + std::string(cpar));
                filestore::dhs_blank(2);
                filestore::dhs_print("      *** ERROR return from IDHS00 ***");
            } else {
                // Any nonzero stored logical reads back as 1, so a caller gets the same 1 it set
                // although the block holds -1.
                ipar = logical ? (*target != 0 ? 1 : 0) : *target;
            }
        }
    } else {
        filestore::dhs_blank();
        filestore::dhs_print("     Option value not recognized :" + filestore::fi(iop, 10));
    }
    if (p.IPSWAL >= 3) trace_line("Leaving IDHS00: CPAR=", cpar, ipar, iop);
}

std::int64_t CDSP00(std::int64_t k, std::int64_t s) {
    // M is a unit-table index of the control-data level and D its stride; the words
    // read are those of the unit entry at M. Without a current entry there is nothing
    // to count.
    const filestore::ControlDataCursor cursor = filestore::control_data_cursor();
    const std::int64_t m = cursor.m;
    const std::int64_t d = cursor.d;
    const std::int64_t nwr = g_parameters.NWR;
    // M must be at least 5 so that M - 4 is a valid 1-based index. NWR must exceed 3, which keeps
    // the divisor and the factor NWR - 3 positive.
    if (m < 5 || nwr <= 3) return 0;
    if (!filestore::word_index_valid(m - 4) || !filestore::word_index_valid(m + d * k)) return 0;
    // The integer division drops a partial block. With NWR 1024, word(m - 4) 2100 and word(m) 50,
    // 2049 / 1024 gives 2, hence 2 * 1021 = 2042; with word(m + d * k) 10 and s 4 the result is
    // 2042 + 10 - 4 + 1 = 2049.
    return ((filestore::word(m - 4) - filestore::word(m) - 1) / nwr) * (nwr - 3) +
           filestore::word(m + d * k) - s + 1;
}

namespace filestore {

void dhs_print(std::string_view line) {
    platform::write_line(static_cast<std::int32_t>(g_parameters.IW), line);
}

void dhs_blank(int n) {
    for (int i = 0; i < n; ++i) dhs_print("");
}

std::string fi(std::int64_t value, int width) { return platform::edit_i(value, width); }

std::string ff(double value, int width, int decimals) {
    return platform::edit_f(value, width, decimals);
}

}  // namespace filestore
