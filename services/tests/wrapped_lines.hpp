// services/tests/wrapped_lines.hpp
//
// Test support of the message module's line wrapping: shown lines with every line that
// the module wrapped (" &" at its end, "& " at the start of the next) joined with the
// line it continues on, so that a test can look for a message text whole wherever the
// module broke it.
#pragma once
#include <string>
#include <vector>

namespace services_test {

inline std::vector<std::string> joined_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    std::string joined;
    bool continued = false;
    for (const std::string& l : lines) {
        std::string piece = l;
        if (continued) {
            const std::size_t amp = piece.find("& ");
            if (amp != std::string::npos) piece = piece.substr(amp + 2);
        }
        continued = piece.size() >= 2 && piece.compare(piece.size() - 2, 2, " &") == 0;
        if (continued) piece.resize(piece.size() - 2);
        joined += piece;
        if (continued) continue;
        out.push_back(std::move(joined));
        joined.clear();
    }
    if (continued) out.push_back(std::move(joined));
    return out;
}

}  // namespace services_test
