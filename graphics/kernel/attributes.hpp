// graphics/kernel/attributes.hpp
//
// Points, markers, colours, attributes and inquiries: the numbered package routines
// with which an application sets and inquires the attributes that drawing uses.
// Built so far: the text control character (TXCSET); the drawing routines and the
// other attribute setters and inquiries are still to come.
#pragma once
#include <string_view>

// The code of the text's first character (checked 32..127) becomes the text control
// character textAttr[1], which starts the in-band control sequences of drawn texts
// (routine 91).
void TXCSET(std::string_view text);
