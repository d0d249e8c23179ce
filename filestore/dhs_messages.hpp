// filestore/dhs_messages.hpp
//
// The message routine of the file store's lowest level: every error line of the
// catalogue goes to the print unit IW through CMSG00. The store keeps no message log
// of its own.
#pragma once
#include <cstdint>
#include <string_view>

// Writes a line of three blanks, then one blank and the text, on IW.
void CMSG00(std::string_view text);
// Writes " ROUTINE MSGA00 CALLED:" and the text on IW.
void MSGA00(std::string_view text);
// Writes " DUMMY ROUTINE MSGW00 CALLED:" on IW; returns 0.
std::int64_t MSGW00();
