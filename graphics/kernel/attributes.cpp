// graphics/kernel/attributes.cpp
//
// Attribute routines of the graphics package.
#include "graphics/kernel/attributes.hpp"

#include "graphics/kernel/package_state.hpp"

void TXCSET(std::string_view text) {
    if (!G1ENTR(91, -1)) return;
    ZelgPackageState& s = graphics::zelg_state();
    s.errorRecord.argumentNumber = 1;
    const std::int32_t code = text.empty() ? 32 : static_cast<unsigned char>(text[0]);
    s.textAttr[1] = static_cast<float>(G1CHKI(code, 32, 127));
}
