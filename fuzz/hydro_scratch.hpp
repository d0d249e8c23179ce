// fuzz/hydro_scratch.hpp
//
// What the harnesses of the WAMIT readers share: the message module set up as the
// program sets it up with its lines dropped, and a scratch direct-access result file
// of the tests' memory word store selected as the input and the output of the
// result-file library, with the hydrodynamic data groups declared as the WAMIT path
// of FILE READ declares them; closed again at the end of the input.
#pragma once
#include <cstdlib>
#include <string>

#include "femdb/md_access.hpp"
#include "femdb/result_files.hpp"
#include "femdb/tests/memory_md_store.hpp"
#include "response/transfer/hydro_records.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"

namespace fuzz {

inline void drop_messages() {
    services::MessageBridge bridge;
    bridge.show = [](std::int32_t kind, std::int32_t, std::string_view) { return kind; };
    bridge.queue = [](std::int32_t, std::string_view) {};
    services::bind_message_bridge(std::move(bridge));
    TALVUN(0, 5, 2);
    MSGDSU(2);
}

class HydroScratch {
public:
    static constexpr std::int32_t kFile = 1;
    HydroScratch() {
        femdb::reset_result_interface();
        femdb::bind_md_access(&store_);
        std::string state = "SCRATCH";
        state.resize(20, ' ');
        store_.open(kFile, "", state);
        std::int32_t in = kFile, out = kFile, status = 0;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, status);
        if (status < 0) std::abort();
        RSWTAB(status);
        if (status != 0) std::abort();
    }
    ~HydroScratch() {
        std::int32_t in = kFile, out = kFile, status = 0;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, status);
        CLOS73(0, status);
        femdb::bind_md_access(nullptr);
        femdb::reset_result_interface();
    }
    HydroScratch(const HydroScratch&) = delete;
    HydroScratch& operator=(const HydroScratch&) = delete;

private:
    femdb_test::MemoryMdStore store_;
};

}  // namespace fuzz
