// fuzz/bxf_fuzzer.cpp
//
// The formatted interface file (".BXF" cards): read with GREC73 and copied into a
// direct-access file with MRES73 (fuzz/interface_file_fuzzer.hpp).
#include "fuzz/interface_file_fuzzer.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::interface_file_input(data, size, true);
}
