#pragma once
// The typing box's own font skips text shaping where shaping changes nothing.
//
// Qt shapes a paragraph (HarfBuzz: ligatures, kerning, accents placed on their letters) as a
// whole, again after every edit of it: in a practice typed without Enter, most of a key's
// cost. A fixed-pitch font has no kerning, and for the characters a Spanish keyboard types
// most such fonts draw the same glyphs at the same places shaped or not; Qt then lays the
// text out from the font's own advances, without HarfBuzz. That holds only while the box
// holds nothing but those characters: a combining accent, an emoji sequence or any other
// script needs shaping, so the first one brings it back until the box is emptied. Text
// given its own font (the format at the caret) is shaped as always, and so is a box whose
// paragraphs are all short, where shaping costs next to nothing.
#include <QString>

class QFont;
class QTextEdit;

namespace letra {

// Whether `c` is one of the characters that fonts draw alike shaped or not: Latin-1, the
// euro sign and the typographer's quotes and dashes.
bool esLlano(char32_t c);

// Whether `fuente` draws those characters, and every pair of printable ASCII ones, with the
// same glyphs at the same places shaped and unshaped. Tried once for each font.
bool formaSobra(const QFont &fuente);

// From now on, for as long as the box lives.
void sinFormaDondeSobra(QTextEdit *caja);

} // namespace letra
