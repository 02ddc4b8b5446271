#pragma once
// The paragraph being typed in keeps what Qt worked out to lay it out.
//
// Qt throws a paragraph's shaping, script analysis and break analysis away after laying it
// out, so that each key press in a paragraph costs that work several times over: once to lay
// it out, again for the cursor's place, again to paint it and again to paint the cursor.
// Kept, it is done once a key. Only the paragraph that holds the cursor keeps it, so that a
// long text costs memory for one paragraph, not for all of them. Nothing else changes: the
// paragraph's layout still starts afresh on every edit.
class QTextEdit;

namespace parrafo {

// From now on, for as long as the box lives.
void conservaEnCurso(QTextEdit *caja);

} // namespace parrafo
