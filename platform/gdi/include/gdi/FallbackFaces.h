// The faces that lend glyphs to a face that lacks them: fontconfig's list of installed faces in
// the order that best suits a family and style, searched for the first that holds a character.
// The list is sorted once per style and the faces are opened once, for the life of the process.
#pragma once

#include <cairo.h>
#include <string>

class FallbackFaces {
public:
    // The face nearest to the style that holds `codePoint`, or null when none does. The face
    // belongs to the cache.
    static cairo_font_face_t* For(const std::string& family, int fcWeight, int fcSlant,
                                  char32_t codePoint);
};
