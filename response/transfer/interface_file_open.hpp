// response/transfer/interface_file_open.hpp
//
// Opening the result interface file that FILE READ reads, in any of its three forms,
// as the current input and output file of the result-file library. A direct-access
// file (".BXN") is read directly; a formatted (".BXF") or unformatted (".BXU")
// sequential file is copied record by record, after the hydrodynamic data groups are
// declared, into a scratch direct-access file, so that all later reading is keyed
// reading of one kind of file. The sequential file is read on the unit of the setting
// "SCRATCH RIF" and closed again after the copy and on every failure.
//
// The file is opened under the first MD-file number that no open file holds, so that
// the results file of the fatigue part (opened under its own number by FILE OPEN)
// stays open beside it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Opens PREFIX + NAME + "." + the first three characters of FORM ("BXN", "BXF",
// "BXU"). FILE returns the file's number. STATUS 0 when the file is open and
// selected, -1 otherwise (after a message naming the file).
void RSOPIF(std::string_view PREFIX, std::string_view NAME, std::string_view FORM, std::int32_t& FILE,
            std::int32_t& STATUS);

namespace response {

// The first MD-file number that no open file holds (1 when the store says nothing).
std::int32_t free_file_number();
// Closes the direct-access result file opened under the number.
void close_result_file(std::int32_t file);

// The input and output files that the result-file library had selected when a FILE
// READ began (the results file of the fatigue part, for one): selected again when
// this goes out of scope, after the command has closed its own file.
class ResultFileSelection {
public:
    ResultFileSelection();
    ~ResultFileSelection();
    ResultFileSelection(const ResultFileSelection&) = delete;
    ResultFileSelection& operator=(const ResultFileSelection&) = delete;

private:
    std::int32_t input_ = 0, output_ = 0;
    std::string input_kind_, output_kind_;
};

}  // namespace response
