// fuzz/bxn_fuzzer.cpp
//
// The direct-access file store's open of a damaged ".BXN" and the reading of what
// it holds: the file is opened with OPEN73 on a file store started afresh as the
// program starts it, selected as input, every data group read through to its end
// with GREC73, the stress records read in bulk as a run's readers read them (each
// record the bulk read takes must be the one GRES73 gives, word for word; the harness
// stops on one that is not), and closed. A small result file is made once from a generated model;
// an input is either a whole file (first byte 'R', the file follows) or a list of
// 8-byte damages applied to a copy of that file: 4 bytes little-endian, a byte
// offset (taken modulo the file's size, on a 4-byte boundary), and 4 bytes written
// there. Every input must end with a status; never a crash, a sanitizer report, a
// hang or a blow-up of memory.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "femdb/bulk_records.hpp"
#include "femdb/card_files.hpp"
#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/result_files.hpp"
#include "filestore/buffer_area.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/filestore_startup.hpp"
#include "fuzz/fuzz_support.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/element_data.hpp"
#include "interface/integer_stack.hpp"
#include "interface/model_generator.hpp"
#include "interface/result_copy.hpp"
#include "interface/toolkit_startup.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "services/messages/message_module.hpp"

namespace {

constexpr std::int32_t kPrintUnit = 77;
constexpr std::int64_t kBufferWords = 8192;

std::vector<std::uint8_t>& base() {
    static std::vector<std::uint8_t> b;
    return b;
}

// Every module of the road set afresh and the toolkit and file store started as the
// program starts them, with the store's lines on a file of the scratch folder.
void start_clean() {
    femdb::reset_result_interface();
    platform::close_all_units();
    services::reset_message_module();
    TALVUN(0, 5, 2);
    reset_dhs_parameters();
    // A buffer area for the pages of a small file, not the program's million words:
    // the store clears its whole area at each start.
    dhs_parameters().LENGT = kBufferWords;
    reset_buffer_area(0);
    filestore::reset_control_data();
    platform::OpenSpec spec;
    spec.name = (fuzz::scratch() / "print.txt").string();
    spec.status = platform::FileStatus::kReplace;
    if (platform::open_unit(kPrintUnit, spec) == 0) dhs_parameters().IW = kPrintUnit;
    interface::reset_toolkit();
    interface::reset_element_data();
    interface::reset_result_copy();
    ISCLR();
    // The toolkit starts only once in a run unless its restart flag is set: set it,
    // so the store is started afresh on the state just reset.
    FLGS00(1);
    std::int32_t msg = kPrintUnit, print = -1, ncda = 10, nmd = 4, ierr = 0;
    std::array<std::int32_t, 2> cd{10, 11};
    const std::vector<std::int32_t> md{12, 13, 14, 15};
    BXFTOL(msg, print, ncda, cd, nmd, md, ierr);
    FLGS00(0);
}

// The stress records of (up to) the first 8 result cases and 16 elements of the
// pointer table read in bulk, each one taken checked against GRES73.
void check_bulk_read() {
    const femdb::KeyedGroupView view = femdb::keyed_group_view("RVSTRESS");
    if (!view.usable) return;
    std::vector<std::int32_t> cases, elements;
    for (std::int32_t c = 1; c <= std::min<std::int64_t>(view.nwall, 8); ++c) cases.push_back(c);
    // The elements in an order of their own, one twice, and one outside the table.
    for (std::int32_t e = static_cast<std::int32_t>(std::min<std::int64_t>(view.dim2, 16)); e >= 1; --e) elements.push_back(e);
    if (!elements.empty()) elements.push_back(elements.front());
    elements.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(view.dim2 + 1, 1 << 30)));
    femdb::BulkRecordReader reader(view);
    femdb::RecordBatch batch;
    for (int pass = 0; pass < 2; ++pass) {   // the second with the length learnt in the first
        reader.read(cases, elements, 2048, batch);
        std::vector<femdb::Word32> words(2048);
        for (std::size_t i = 0; i < cases.size(); ++i)
            for (std::size_t j = 0; j < elements.size(); ++j) {
                const std::span<const float> bulk = batch.record(i, j);
                if (bulk.empty()) continue;
                // A run takes no record once the store's error flag is set (no keyed
                // read succeeds then).
                if (femdb::dhs_error_flag() < 0) return;
                std::int32_t nw = 0, ierr = 0;
                const std::array<std::int32_t, 2> keys{cases[i], elements[j]};
                GRES73("RVSTRESS", nw, keys, 2, words, 2048, ierr);
                bool same = ierr == 0 && static_cast<std::size_t>(nw) == bulk.size();
                for (std::size_t w = 0; same && w < bulk.size(); ++w)
                    same = std::bit_cast<femdb::Word32>(bulk[w]) == words[w];
                if (!same) {
                    std::fprintf(stderr, "bxn harness: the bulk read took record (%d, %d), which GRES73 answers %d\n",
                                 keys[0], keys[1], ierr);
                    std::abort();
                }
            }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    platform::set_env("TMPDIR", fuzz::scratch().string());
    start_clean();
    interface::ModelOptions options;
    options.nx = 1;
    options.ny = 1;
    options.directions = 1;
    options.frequencies = 2;
    const std::string bxf = (fuzz::scratch() / "base.BXF").string();
    const std::string bxn = (fuzz::scratch() / "base.BXN").string();
    (void)interface::write_bxf(interface::generate_model(options), bxf);
    std::string report;
    (void)interface::convert_bxf_to_bxn(bxf, bxn, report);
    std::ifstream in(bxn, std::ios::binary);
    base().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (base().empty()) {
        std::fprintf(stderr, "bxn harness: no result file was made (%s)\n", report.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file;
    if (size >= 1 && data[0] == 'R') {
        file.assign(data + 1, data + size);
    } else {
        file = base();
        for (std::size_t at = 0; at + 8 <= size && at < 8 * 64 && file.size() >= 4; at += 8) {
            std::uint32_t offset = 0;
            std::memcpy(&offset, data + at, 4);
            const std::size_t where = (offset % (file.size() / 4)) * 4;
            std::memcpy(file.data() + where, data + at + 4, 4);
        }
    }
    fuzz::clear_scratch();
    const auto path = fuzz::write_input("input.BXN", file.data(), file.size());
    start_clean();
    std::string status = "OLD";
    status.resize(20, ' ');
    OPEN73(1, "", path.string(), "", status);
    if (status.compare(0, 5, "ERROR") != 0) {
        std::int32_t in = 1, none = 0, ierr = 0;
        SRES73(in, kKindVeblan, none, kSelectDefault, 0, ierr);
        if (ierr >= 0) {
            HeaderTable& t = header_table();
            std::vector<femdb::Word32> buf(4096);
            for (std::int64_t k = 1; k <= t.NPTH && k <= 200; ++k) {
                std::string name = femdb::name8(femdb::header_name(femdb::header_ind(k)));
                if (femdb::trimmed(name).empty()) continue;
                for (int n = 0; n < 100000; ++n) {
                    std::int32_t nw = 0;
                    GREC73(name, nw, buf, static_cast<std::int32_t>(buf.size()), ierr);
                    if (ierr != 0 && ierr != 7304 && ierr != 7351 && ierr != 7352) break;
                }
            }
            check_bulk_read();
        }
        CLOS73(0, ierr);
    }
    femdb::reset_result_interface();
    platform::close_all_units();
    return 0;
}
