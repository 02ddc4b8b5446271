#pragma once
// What a screen reader is told each of the program's own controls is. A panel reads its
// caption (or its accessible name) as its value and is labelled by its description; a
// lamp reads as a check box that is lit or not; a label that speaks for a joined value
// (lector/Anuncios.h) reads as that value.

namespace accesible {

// Puts the program's accessibility interfaces in place. It runs by itself as the
// application starts, in every program that links this file; more calls are harmless.
void instala();

} // namespace accesible
