// environment/commands/command_support.cpp
//
// The shared pieces of the environment command routines.
#include "environment/commands/command_support.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "environment/library/function_table.hpp"
#include "environment/library/name_lists.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace envcmd {

ModuleBracket::ModuleBracket() : unwinding_(std::uncaught_exceptions()) { QVSDIR("QV", status_); }

ModuleBracket::~ModuleBracket() noexcept(false) {
    std::int32_t st = 0;
    if (std::uncaught_exceptions() > unwinding_) {
        try {
            QVSDIR("RESET", st);
        } catch (...) {
        }
        return;
    }
    QVSDIR("RESET", st);
}

void illegal_callback(std::string_view routine, std::string_view action, std::int32_t& status) {
    MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
    MSGPUT(action);
    MSGUSE(5);
    status = 1;
}

std::string object_code(std::string_view action) {
    if (action.size() < 5) return "   ";
    return padded(action.substr(4, 3), 3);
}

std::string get_text(std::string_view key, std::size_t length, std::int32_t& status) {
    std::string text(length, ' ');
    XSGTXT(key, text, status);
    return text;
}

std::string get_alternative(std::string_view key, std::size_t length, std::int32_t& status) {
    std::string text(length, ' ');
    XSGALT(key, text, status);
    return text;
}

std::string trimmed(std::string_view text) { return std::string(services::trim_trailing(text)); }

std::string padded(std::string_view text, std::size_t length) {
    std::string out(text.substr(0, std::min(text.size(), length)));
    out.resize(length, ' ');
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::int32_t position_of(std::string_view text, const std::vector<std::string_view>& choices) {
    const std::string_view t = services::trim_trailing(text);
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (t == choices[i]) return static_cast<std::int32_t>(i + 1);
    return 0;
}

bool ready(storage::FieldHandles& handles) { return handles.ensure(true) && handles.table() > 0; }

std::int32_t find_by_name(const storage::FieldHandles& handles, std::size_t key_field, std::string_view name,
                          std::size_t length) {
    if (handles.table() < 1 || !handles.has(key_field)) return storage::JNOADR;
    std::int32_t pos = 0, rec = storage::JNOADR;
    RQFNDC(handles.table(), handles.field(key_field), padded(name, length), pos, rec);
    return rec > 0 ? rec : storage::JNOADR;
}

std::string read_text(const storage::FieldHandles& handles, std::size_t field, std::int32_t record,
                      std::size_t length) {
    std::string text(length, ' ');
    if (!handles.has(field)) return text;
    std::int32_t n = static_cast<std::int32_t>(length);
    RQXC1(storage::JGET, handles.table(), record, handles.field(field), text, n);
    return text;
}

void write_text(const storage::FieldHandles& handles, std::size_t field, std::int32_t record, std::string_view text,
                std::size_t length) {
    if (!handles.has(field)) return;
    std::string value = padded(text, length);
    std::int32_t n = static_cast<std::int32_t>(length);
    RQXC1(storage::JPUT, handles.table(), record, handles.field(field), value, n);
}

std::vector<std::string> list_names(std::string_view field, std::string_view type, std::size_t length,
                                    std::int32_t capacity) {
    std::vector<std::string> names(static_cast<std::size_t>(capacity), std::string(length, ' '));
    std::int32_t n = 0;
    QVFLNA(field, type, capacity, n, names, 0);
    names.resize(static_cast<std::size_t>(std::clamp(n, 0, capacity)));
    return names;
}

std::int32_t put_names(std::string_view key, const std::vector<std::string>& names) {
    std::int32_t nout = 0, status = 0;
    XSAPST(key, names, static_cast<std::int32_t>(names.size()), nout, status);
    return status;
}

void new_try() { (void)XSNEWT(1); }

std::int32_t held_entries(const storage::FieldHandles& handles, std::size_t field, std::int32_t record) {
    if (!handles.has(field) || record <= 0) return 0;
    std::int32_t laalc = 0, lause = 0, lsalc = 0, lsuse = 0;
    DEVLKP(handles.table(), record, handles.field(field), laalc, lause, lsalc, lsuse);
    return std::max(lause, 0);
}

std::vector<float> read_reals(const storage::FieldHandles& handles, std::size_t field, std::int32_t record,
                              std::int32_t capacity) {
    std::int32_t n = std::min(held_entries(handles, field, record), capacity);
    std::vector<float> v(static_cast<std::size_t>(n));
    if (n > 0) DEDYAR(storage::JGET, handles.table(), record, handles.field(field), 1, n, v);
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<std::int32_t>(v.size()))));
    return v;
}

std::vector<std::string> read_names(const storage::FieldHandles& handles, std::size_t field, std::int32_t record,
                                    std::size_t length, std::int32_t capacity) {
    std::int32_t n = std::min(held_entries(handles, field, record), capacity);
    std::vector<std::string> out;
    if (n <= 0) return out;
    std::string buffer(static_cast<std::size_t>(n) * length, ' ');
    DEDYAC(storage::JGET, handles.table(), record, handles.field(field), 1, n,
           storage::TextArray{buffer, static_cast<std::int32_t>(length)});
    for (std::int32_t i = 0; i < n; ++i) out.push_back(buffer.substr(static_cast<std::size_t>(i) * length, length));
    return out;
}

void write_reals(const storage::FieldHandles& handles, std::size_t field, std::int32_t record,
                 const std::vector<float>& values, std::int32_t pos) {
    if (!handles.has(field) || values.empty()) return;
    std::vector<float> v = values;
    std::int32_t n = static_cast<std::int32_t>(v.size());
    DEDYAR(storage::JPUT, handles.table(), record, handles.field(field), pos, n, v);
}

void write_names(const storage::FieldHandles& handles, std::size_t field, std::int32_t record,
                 const std::vector<std::string>& names, std::size_t length, std::int32_t pos) {
    if (!handles.has(field) || names.empty()) return;
    const auto len = static_cast<std::int32_t>(length);
    const std::int32_t held = held_entries(handles, field, record);
    // Entries that exist are overwritten in place; the rest are appended one array
    // write at a time, so that the array is built in entry order.
    std::int32_t k = 0;
    const auto n = static_cast<std::int32_t>(names.size());
    if (pos <= held) {
        const std::int32_t in_place = std::min(n, held - pos + 1);
        std::string buffer;
        for (std::int32_t i = 0; i < in_place; ++i) buffer += padded(names[static_cast<std::size_t>(i)], length);
        std::int32_t m = in_place;
        DEDYAC(storage::JPUT, handles.table(), record, handles.field(field), pos, m, storage::TextArray{buffer, len});
        k = in_place;
    }
    if (k < n) {
        std::string buffer;
        for (std::int32_t i = k; i < n; ++i) buffer += padded(names[static_cast<std::size_t>(i)], length);
        std::int32_t m = n - k;
        const std::int32_t at = pos + k;
        if (held == 0 && at == 1) {
            std::string first = buffer.substr(0, length);
            std::int32_t one = 1;
            DEDYAC(storage::JPUT, handles.table(), record, handles.field(field), 1, one, storage::TextArray{first, len});
            if (m > 1) {
                std::string rest = buffer.substr(length);
                std::int32_t r = m - 1;
                DEDYAC(storage::JAPP, handles.table(), record, handles.field(field), 2, r, storage::TextArray{rest, len});
            }
        } else {
            DEDYAC(storage::JAPP, handles.table(), record, handles.field(field), at, m, storage::TextArray{buffer, len});
        }
    }
}

bool get_function(std::string_view name, FunctionData& data, std::int32_t capacity) {
    data.name = padded(name, 8);
    data.parameters.assign(static_cast<std::size_t>(capacity), 0.0f);
    std::int32_t npar = capacity, ierr = 0;
    QVFUNC("GET", data.name, data.type, data.texts, data.scales, npar, data.parameters, ierr);
    if (ierr != 0) return false;
    data.parameters.resize(static_cast<std::size_t>(std::clamp(npar, 0, capacity)));
    return true;
}

bool function_exists(std::string_view name) {
    std::int32_t t = 0, f = 0, k = 0, st = 0, pos = 0, rec = storage::JNOADR;
    RQFNAM("FUN.NAM", t, f, k, st);
    if (st == 0 && t > 0) RQFNDC(t, f, padded(name, 8), pos, rec);
    return rec > 0;
}

bool put_function(const FunctionData& data) {
    FunctionData d = data;
    d.type = padded(d.type, 16);
    d.scales.resize(2, 0);
    std::int32_t npar = static_cast<std::int32_t>(d.parameters.size()), ierr = 0;
    std::vector<float> par = d.parameters;
    if (par.empty()) par.push_back(0.0f);
    QVFUNC("PUT", padded(d.name, 8), d.type, d.texts, d.scales, npar, par, ierr);
    return ierr == 0;
}

std::int32_t nearest(double value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace envcmd
