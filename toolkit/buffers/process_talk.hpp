// toolkit/buffers/process_talk.hpp
//
// Process talk with a parent program: a table of processes with text and integer
// attributes, and the exchange of keyed messages (40-byte headers: code, count and a
// key of at most 31 characters with its terminator) and typed data transfers with
// the data buffer of the same name.
//
// The network transport is a stub: connect always yields channel 0 and every
// transfer moves nothing, so no connection ever opens and every operation takes its
// "not connected" path: commands are read from standard input and data are listed
// on standard output. The PASSWORD attribute is never written to the debug file.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The unit of every exchange.
struct PrTlkHeader {
    std::int32_t code = 0;
    std::int32_t count = 0;
    std::array<char, 32> key{};  // at most 31 characters, terminated
};
static_assert(sizeof(PrTlkHeader) == 40);

// Fills a header; the key is cut to 31 characters and terminated.
PrTlkHeader PrTlkMakeHeader(std::int32_t code, std::int32_t count, std::string_view key);

void PrTlkSet(std::string_view name);
void PrTlkSetInt(std::string_view attribute, std::int32_t value);
void PrTlkSetText(std::string_view attribute, std::string_view text);
std::int32_t PrTlkGetInt(std::string_view attribute);
std::optional<std::string> PrTlkGetText(std::string_view attribute);
void PrTlkOpen();
void PrTlkClose();
void PrTlkDelete(std::string_view name);
// 1 when the event was delivered, else 0.
std::int32_t PrTlkSendEvent(std::int32_t event, std::int32_t with_data);
// The event code received, 999 on failure.
std::int32_t PrTlkReceiveEvent(std::int32_t wanted);
// A new command text, or none (an empty text at the end of standard input).
std::optional<std::string> PrTlkReceiveCommand(std::string_view prompt);
void PrBufSendData(std::string_view key, std::int32_t data_code);
void PrBufReceiveData(std::string_view key, std::int32_t data_code, std::int32_t count);

namespace toolkit {

// The transport: connect (node, address) → channel (0: none), disconnect (channel)
// → channel after the call, transfer (kind, channel, buffer, count) → elements moved.
std::int32_t transport_connect(std::string_view node, std::int32_t address);
std::int32_t transport_disconnect(std::int32_t channel);
std::int32_t transport_transfer(char kind, std::int32_t channel, void* buffer, std::int32_t count);

// Whether a process of that name exists, and whether it is open.
bool process_exists(std::string_view name);
bool process_open(std::string_view name);
// Where PrTlkReceiveCommand reads (tests replace standard input).
void set_command_input(std::FILE* input);
void reset_process_talk();

}  // namespace toolkit
