#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// A line or block of text. Drawn, a text wider than its rectangle or holding line breaks wraps
// to the rectangle's width, its lines aligned as the text is.
class Text : public Graphic {
  public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    int fontSize = 14;
    Alignment alignment = Alignment::Left;
};

}  // namespace engine
