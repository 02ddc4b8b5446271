#pragma once
#include <QStringView>

namespace practica {

// A line break of the raw text: the paragraph and line separators, and the frame marks a
// pasted table leaves (the plain text shows each as a line break). Each stands for a
// CR LF pair.
constexpr bool esSaltoDeLinea(char16_t c)
{
    return c == 0x2029 || c == 0x2028 || c == 0xFDD0 || c == 0xFDD1;
}

// Characters of the typing box's text that "Total caracteres" shows: everything but spaces,
// tabs and line breaks, leaving out control characters at the very start and end.
//
// The text is the document's raw text, in which a paragraph break is U+2029 and a soft
// break U+2028; each counts as the CR LF pair a line break is made of. A CR drops the
// character after it (its LF), so a CR typed in by other means swallows what follows it,
// just as the step-by-step stripping of the pairs does. A surrogate pair is one character.
qsizetype cuentaCaracteres(QStringView texto);

} // namespace practica
